// The painter of the selective painter window: holds the painting mode, opens and closes the block in
// which one mouse gesture draws, picks or fills, computes the brush at the cursor, lays brush stamps
// onto the selected mask, and has the effects engine render the masks into its destination image.
//
// GUI thread only. The engine keeps the brush and the pick state in globals; every engine step the
// painter runs holds the engine lock, so a worker running engine operations is waited for.
#pragma once

#include <QObject>

#include "kit/support/Helper.h"
#include "kit/support/HelperBuffers.h"
#include "windows/selectivepainter/masks/SSePa_Data.h"

class CSelectivePainter;

class CSePa_Painter : public QObject
{
    Q_OBJECT

public:
    enum EMode : int
    {
        eNONE = 0,
        eADD = 1,
        eADD_CLIP = 2,
        eSUBTRACT = 3,
        eSUBTRACT_CLIP = 4,
        eSMOOTH = 5,
        ePICK = 6,
        eFILL = 7
    };

    // The block a gesture has open.
    enum EBlock : int
    {
        eBLOCK_NONE = 0,
        eBLOCK_DRAW = 1,
        eBLOCK_PICK = 2,
        eBLOCK_FILL = 3
    };

    explicit CSePa_Painter(CSelectivePainter* window);
    ~CSePa_Painter() override;

    // The mode is taken as it is given.
    void SetActive(EMode mode) { m_eMode = mode; }
    void SetMode(EMode mode) { SetActive(mode); }
    EMode GetMode() const { return m_eMode; }
    bool IsActive() const { return m_eMode != eNONE; }
    bool IsDrawMode() const { return m_eMode >= eADD && m_eMode <= eSMOOTH; }
    bool IsClipMode() const { return m_eMode == eADD_CLIP || m_eMode == eSUBTRACT_CLIP; }
    bool IsPickMode() const { return m_eMode == ePICK; }
    bool IsFillMode() const { return m_eMode == eFILL; }
    EBlock GetOpenBlock() const { return m_eBlock; }
    bool IsDrawBlockOpen() const { return m_eBlock == eBLOCK_DRAW; }
    unsigned GetCommittedStamps() const { return m_uiCommitted; }

    // The current brush in a draw mode, else the (never valid) empty brush.
    const SSePa_Brush& GetBrush() const;
    // The rendered picture (null buffer while stopped) and its size.
    Helper::SImageMetric GetDestImage() const;

    // Stamp spacing: brush size / 4, clamped to 1 .. 5; a position is free when it lies at least that
    // far from the last stamp of the block (any position before the first).
    int MinAddDistance() const;
    bool IsPositionAvailable(const Helper::CPoint& imagePos) const;

    // The brush at an image position; empty outside a draw mode, without a source image or outside it.
    void GenerateBrush(const Helper::CPoint& viewPos, const Helper::CPoint& imagePos);

    void BeginDrawBlock();
    // Lays the current brush onto the selected mask, inside an open draw block only.
    void CommitBrush();
    // True when the block changed the picture (at least one stamp).
    bool EndDrawBlock();
    void BeginFillBlock();
    void Fill(const Helper::CPoint& imagePos);
    bool EndFillBlock();
    void BeginPickBlock();
    // Without overlay: adds the pick to the selected mask (pick block open). With overlay: replaces the
    // container's overlay mask by the pick at the position, clears it outside the image.
    void Pick(const Helper::CPoint& imagePos, bool overlay);
    bool EndPickBlock();

    // Renders the effects into the destination image: within the brush's square for a valid brush,
    // else over the whole image.
    void CalcResult(const SSePa_Brush& brush);
    // Fills the engine's record from the masks, their parameters and (internal) the images.
    void PrepareData(bool internal);
    SSePa_Data* GetData() { return &m_Data; }
    const SSePa_Data* GetData() const { return &m_Data; }

    // Starts on the window's images: throws CSePa_ExceptionMasksNotAvailable without masks and
    // Helper::CExceptionInvalidParameter without images of one size; the painter is then reset and
    // holds no destination image.
    void tInit();
    void Exit();
    void Reset();
    void ResetData() { m_Data.Reset(); }

signals:
    // Declared for the window's wiring; the painter reports through its callers.
    void SigUpdate(quint32 flags);

private:
    // The brush picture behind the preview: 1024 x 1024 pixels.
    void FitBrushImage();
    bool IsSelectedMaskUsable() const;
    unsigned short Level() const;

    CSelectivePainter* m_pSelectivePainter = nullptr;
    EMode m_eMode = eNONE;
    EBlock m_eBlock = eBLOCK_NONE;
    bool m_bMaskWasInactive = false;
    unsigned m_uiCommitted = 0;
    Helper::CPoint m_LastStampPos{-1, -1};
    SSePa_Data m_Data;
    SSePa_Brush m_Brush;
    SSePa_Brush m_EmptyBrush;
    Helper::CRGB48Buffer m_DestImage;
    Helper::CSize m_DestSize{0, 0};
    Helper::CARGB32Buffer m_BrushImage;
};
