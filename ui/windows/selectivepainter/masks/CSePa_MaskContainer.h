// Every mask of the selective painter at the size of the source image: one per mask kind with the
// kind's parameters, and a clipboard, a one-step undo copy and the overlay of a pick. Keeps the
// selection and renders the selected mask and the overlay as tinted pictures for the painting view.
#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

#include "windows/selectivepainter/masks/CSePa_BufferContainer.h"
#include "windows/selectivepainter/masks/CSePa_MaskDescription.h"
#include "windows/selectivepainter/masks/SSePa_Data.h"
#include "windows/selectivepainter/masks/SSePa_Param.h"

class QSettings;
class ISePa_MaskFileHost;

using CSePa_MaskBuffer = CSePa_Buffer<Helper::CMono16Buffer>;

class CSePa_MaskContainer : public QObject, public CSePa_BufferContainer<CSePa_MaskBuffer>
{
    Q_OBJECT

public:
    static const QString ID_RESOLUTION;
    static const QString ID_STANDARD_MASK;
    static const QString ID_COMPOSITE_MASK;
    static const QString ID_TEXTURE_MASK;
    static constexpr int kStandard = 12;
    static constexpr int kComposite = 4;
    static constexpr int kTexture = 16;

    explicit CSePa_MaskContainer(CSelectivePainter* painter, QObject* parent = nullptr);
    ~CSePa_MaskContainer() override;

    // Until the window provides them: the mask colour is white and a selection recalculates nothing.
    void SetMaskColourHook(std::function<QColor()> hook) { m_fnMaskColour = std::move(hook); }
    void SetRecalculateHook(std::function<void()> hook) { m_fnRecalculate = std::move(hook); }
    void SetMaskFileHost(ISePa_MaskFileHost* host) { m_pFileHost = host; }

    void tCreateMasks(const Helper::CSize& size);
    void DestroyMasks();
    void tInit();
    void Exit();
    void Reset();
    bool IsInitialised() const { return m_bInitialised; }

    CSePa_MaskBuffer* AccessMask(const CSePa_MaskDescription& kind);
    const CSePa_MaskBuffer* AccessMask(const CSePa_MaskDescription& kind) const;
    CSePa_MaskBuffer* AccessSelectedMask() { return AccessMask(m_SelectedMask); }
    const CSePa_MaskBuffer* AccessSelectedMask() const { return AccessMask(m_SelectedMask); }
    CSePa_MaskBuffer* AccessOverlayMask() { return m_pOverlay; }
    const CSePa_MaskBuffer* AccessOverlayMask() const { return m_pOverlay; }
    CSePa_MaskBuffer* AccessClipboardMask() { return m_pClipboard; }
    CSePa_MaskBuffer* AccessUndoMask() { return m_pUndo; }
    SSePa_MaskParam* GetParam(const CSePa_MaskDescription& kind);
    const SSePa_MaskParam* GetParam(const CSePa_MaskDescription& kind) const;
    SSePa_MaskParam* GetSelectedMaskParam() { return GetParam(m_SelectedMask); }
    const SSePa_MaskParam* GetSelectedMaskParam() const { return GetParam(m_SelectedMask); }
    void SetParam(const CSePa_MaskDescription& kind, const SSePa_MaskParam& param);
    void SetSelectedMaskParam(const SSePa_MaskParam& param) { SetParam(m_SelectedMask, param); }
    bool IsMaskSelected() const { return m_bInitialised && m_SelectedMask.IsValid(); }
    CSePa_MaskDescription GetSelectedMask() const { return m_SelectedMask; }
    // The pictures share the container's pixel buffers: a copy shows the current rendering and is
    // good until the masks change size, Exit or the container's end.
    QImage GetSelectedMaskImage() const;
    QImage GetOverlayMaskImage() const;
    // The selected mask's picture is fully transparent (the mask held only zeros when last drawn in
    // full): drawing it changes nothing.
    bool IsSelectedMaskImageBlank() const { return m_bSelectedMaskBufferBlank; }

    void CopySelectedMaskToUndo();
    bool CopyUndoToSelectedMask();
    bool IsUndoAvailable() const;
    void ClearUndo() { m_UndoMask.Reset(); }
    void CopySelectedMaskToClipboard();
    bool CopyClipboardToSelectedMask();
    bool IsClipboardAvailable() const;
    bool ClearSelectedMask();
    bool InvertSelectedMask();
    bool UtilizeSelectedMask(const SSePa_Brush& brush);
    void GenerateSelectedMaskImage(const SSePa_Brush& brush);
    void RefreshSelectedMaskImage() { GenerateSelectedMaskImage(SSePa_Brush()); }
    void GenerateOverlayMaskImage();
    void UtilizeOverlayMask();
    void ClearOverlayMask();
    bool LoadToSelectedMask();
    void SaveSelectedMask() const;

    // A save or load of this container's files alone.
    void tSave(QSettings& settings, const QString& folder) const;
    void tLoad(QSettings& settings, const QString& folder);
    // The steps of a save or load whose files go into a batch shared with other containers: the
    // save writes the settings and adds the occupied buffers; the load first checks everything it
    // will read (a refused project leaves the buffers as they were), then makes the buffers, reads
    // the settings and adds the occupied buffers. The caller runs the batch.
    void tQueueSave(QSettings& settings, const QString& folder, Helper::CImageBufferIOBatch& batch) const;
    void tCheckLoad(QSettings& settings, const QString& folder) const;
    void tQueueLoad(QSettings& settings, const QString& folder, Helper::CImageBufferIOBatch& batch);
    QString FilePath(const QString& folder, const QString& id, unsigned index) const;

    void tPerformTask(ETask task, const Helper::CRect& rect, CSePa_MaskBuffer& work);

signals:
    void SigUpdate(quint32 flags);

public slots:
    // Public so that tests and the window can reach it without a connection.
    void OnSelectMask(const CSePa_MaskDescription& rMask);

protected:
    void tPerformCrop(const Helper::CRect& rect, CSePa_MaskBuffer& work) override;
    void tPerformMirror(CSePa_MaskBuffer& work) override;
    void tPerformFlip(CSePa_MaskBuffer& work) override;
    void tPerformRotateLeft(CSePa_MaskBuffer& work) override;
    void tPerformRotateRight(CSePa_MaskBuffer& work) override;
    void CollectTaskBuffers(QVarLengthArray<CSePa_MaskBuffer*, 64>& list) override;

private:
    void CreateStructures();
    void DestroyStructures();
    // The kind's mask and parameters (null for an invalid kind).
    CSePa_MaskBuffer* KindMask(const CSePa_MaskDescription& kind) const;
    SSePa_MaskParam* KindParam(const CSePa_MaskDescription& kind) const;
    // The display buffers follow the masks' size; a change drops both pictures.
    void FitDisplayBuffers();
    void ConvertMask(const CSePa_MaskBuffer& mask, int x0, int y0, int x1, int y1, Helper::CARGB32Buffer& dst,
                     int dstPitch, int dstHeight) const;
    QColor MaskColour() const;
    void CreateSelectedMaskBuffer();
    // Copies one mask buffer into another of the same capacity; false, and nothing copied, otherwise.
    static bool CopyMaskData(CSePa_MaskBuffer& to, const CSePa_MaskBuffer& from);
    template <typename F> void ForEachEnabledKind(F&& f) const;

    CSelectivePainter* m_pSelectivePainter = nullptr;
    bool m_bInitialised = false;
    bool m_bSelectedMaskImageValid = false;
    // m_SelectedMaskBuffer holds only zeros (a fresh block, or the rendering of a mask of zeros).
    bool m_bSelectedMaskBufferBlank = false;
    bool m_bOverlayMaskImageValid = false;
    CSePa_MaskDescription m_SelectedMask;
    CSePa_MaskDescription m_ClipboardMask;
    CSePa_MaskDescription m_UndoMask;
    QImage m_SelectedMaskImage;
    QImage m_OverlayMaskImage;
    QImage m_EmptyImage;
    Helper::CARGB32Buffer m_SelectedMaskBuffer;
    Helper::CARGB32Buffer m_OverlayMaskBuffer;
    Helper::CARGB32Buffer m_BrushAreaBuffer;
    CSePa_MaskBuffer* m_pClipboard = nullptr;
    CSePa_MaskBuffer* m_pUndo = nullptr;
    CSePa_MaskBuffer* m_pOverlay = nullptr;
    CSePa_MaskBuffer* m_apStandardMask[kStandard] = {};
    CSePa_MaskBuffer* m_apCompositeMask[kComposite] = {};
    CSePa_MaskBuffer* m_apTextureMask[kTexture] = {};
    CSePa_MaskBuffer* m_pSpareMask = nullptr;
    SSePa_MaskParam* m_apStandardParam[kStandard] = {};
    SSePa_MaskParam* m_apCompositeParam[kComposite] = {};
    SSePa_MaskParam* m_apTextureParam[kTexture] = {};
    SSePa_MaskParam* m_pSpareParam = nullptr;

    std::function<QColor()> m_fnMaskColour;
    std::function<void()> m_fnRecalculate;
    ISePa_MaskFileHost* m_pFileHost = nullptr;
};
