// The smaller parts of the RAW adjustment window: the strip of exposure thumbnails, the category
// selector, the histogram section and the view options.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVarLengthArray>

#include "kit/GUIBaseWidgets.h"
#include "kit/support/HelperBuffers.h"
#include "windows/raw/CRawModuleImage.h"

class CDocument;
class CRawModuleExposure;
class CRawModuleExposureSeries;
class CRawModuleGroupButton;
class QButtonGroup;
class QPushButton;
class QSignalMapper;
class QVBoxLayout;

namespace GUI
{
class CSlider;
}

// Thumbnail of one exposure. Calculation state, pictures and progress display are inherited; this
// class adds the shared buffer, painting fitted to the contents, and the selection frame.
class CRawModuleExposureLabel : public CRawModuleLabel
{
    Q_OBJECT
public:
    explicit CRawModuleExposureLabel(CRawModuleExposure* exposure);

    // Drops the shown pixmap and the inherited pictures while the label itself lives on. It runs
    // through the owning entry, at its Init as well as its destruction.
    void Exit()
    {
        setPixmap(QPixmap());
        ReleasePictures();
    }
    void Update(bool calc, const SRawModuleData& data);
    Helper::CGrowingBuffer<unsigned short>* GetCalcBuffer() override { return &g_usImageBuffer; }
    void SpecialUpdate(const SRawModuleImageParam&) override {}

    static Helper::CGrowingBuffer<unsigned short> g_usImageBuffer;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawSelectedFrame(QPainter& painter) const;

    // The entry that contains this label, and its Qt parent, so it isn't deleted here. The source
    // index and the selected state are read from it at each use.
    CRawModuleExposure* m_pExposure;
};

// One entry of the strip: a framed thumbnail with title and master mark. The setters only store
// values; the screen follows at the next repaint or show.
class CRawModuleExposure : public QGroupBox
{
    Q_OBJECT
public:
    explicit CRawModuleExposure(CRawModuleExposureSeries* series);
    // The child labels still exist at this point, since Qt deletes children later, in the base
    // destructor. That is why Exit may still use m_pLabel.
    ~CRawModuleExposure() override { Exit(); }

    void Init();
    void Exit();
    void SetMaster(bool master) { m_bMaster = master; }
    void SetSourceIdx(unsigned int idx) { m_iSourceIdx = static_cast<int>(idx); }
    void Select(bool selected) { m_bSelected = selected; }
    bool IsSelected() const { return m_bSelected; }
    bool IsMaster() const { return m_bMaster; }
    int SourceIdx() const { return m_iSourceIdx; }
    bool NeedsCalc() const { return m_pLabel->NeedsCalc(); }
    void Update(bool calc, const SRawModuleData& data) { m_pLabel->Update(calc, data); }
    void UpdateTitle();

    CRawModuleExposureSeries* m_pExposureSeries;
    bool m_bSelected = false;
    bool m_bMaster = false;
    // Index into the series' exposures, not the position in the strip; -1 while unassigned.
    int m_iSourceIdx = -1;
    CRawModuleExposureLabel* m_pLabel = nullptr;
    QLabel* m_pMasterLabel = nullptr;

signals:
    void SigClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

// Scrolling list of exposures with at most one selected. Entries belong to the strip and are
// replaced at each Init, so pointers to them must not be kept across it.
class CRawModuleExposureSeries : public QScrollArea
{
    Q_OBJECT
public:
    explicit CRawModuleExposureSeries(QWidget* parent);
    ~CRawModuleExposureSeries() override { Exit(); }

    // The document whose series the strip lists (from the next Init); null: an empty strip.
    void setDocument(CDocument* document);
    void Init();
    void Exit();
    void Update(bool calc, const SRawModuleData& data);
    int GetNumExposures() const { return static_cast<int>(m_aExposures.size()); }
    int GetNumNeedsCalc() const;
    void SelectExposure(int idx);
    int GetSelectedExposureIdx() const;
    int GetSelectedExposureSourceIdx() const;
    // Gives null for an index out of range.
    CRawModuleExposure* Exposure(int idx) const { return m_aExposures.value(idx, nullptr); }
    void AdjustScrollAera();

    QVBoxLayout* m_pLayout = nullptr;
    QSignalMapper* m_pSignalMapper = nullptr;
    // The order matches the positions used by the signal mapper. The 256 is the space held without
    // heap allocation, not a limit on the number of entries.
    QVarLengthArray<CRawModuleExposure*, 256> m_aExposures;

signals:
    void SigUpdate(quint32 flags);

public slots:
    void OnExposureClicked(int idx);
    void OnSliderValueChanged(int value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DeselectAll();

    // Becomes null by itself when the document is destroyed, after which Init builds an empty
    // strip rather than using a dangling pointer.
    QPointer<CDocument> m_pDocument;
};

// Row of exclusive buttons that choose which group of controls is wanted. It only announces the
// choice through SigGroupSelected; a button can also be marked to show that its group was
// modified.
class CRawModuleSelector : public GUI::CSectionFrame
{
    Q_OBJECT
public:
    explicit CRawModuleSelector(QWidget* parent);

    void Init();
    void Update();
    CRawModuleGroupButton* Button(int group) const;

    QVarLengthArray<CRawModuleGroupButton*, 256> m_aButtons;
    QButtonGroup* m_pButtonGroup = nullptr;

signals:
    void SigGroupSelected(int group);

public slots:
    void OnSelection(int group) { emit SigGroupSelected(group); }
};

// Label of fixed size showing a histogram that the engine draws into m_uiBuffer. The shown pixmap
// is separate from that buffer.
class CRawModuleHistogramm : public QLabel
{
    Q_OBJECT
public:
    CRawModuleHistogramm(const QSize& size, QWidget* parent);

    void Init();
    void Update(const SRawModuleImageParam& param);

    QSize m_sizeHistogramm;
    // One 32-bit pixel per element, row after row without padding; kept between refreshes so it
    // can be reused.
    Helper::CGrowingBuffer<unsigned int> m_uiBuffer;

private:
    void ShowBuffer();
};

class CRawModuleTopControls : public GUI::CSectionFrame
{
    Q_OBJECT
public:
    explicit CRawModuleTopControls(QWidget* parent);

    void Init();
    void Update() {}
    void UpdateHistogramm(const SRawModuleImageParam& param) { m_pHistogramm->Update(param); }

    CRawModuleHistogramm* m_pHistogramm = nullptr;

signals:
    void SigUpdate(quint32 flags);
};

// Buttons for preview mode and display quality, plus the zoom slider. The two flags are the state,
// and the buttons are brought into line with them by UpdateControls.
class CRawModuleOptions : public GUI::CSectionFrame
{
    Q_OBJECT
public:
    explicit CRawModuleOptions(QWidget* parent);

    void Init();
    void Update() { UpdateControls(); }
    void UpdateControls();

    // Both flags start as false, matching the unchecked buttons and the icon set in the
    // constructor; Init turns them on.
    bool m_bPreviewMode = false;
    bool m_bSmoothTransform = false;
    QPushButton* m_pPreviewModeButton = nullptr;
    QPushButton* m_pSmoothTransformButton = nullptr;
    GUI::CSlider* m_pZoomSlider = nullptr;

signals:
    void SigResetZoom();
    void SigUpdate(quint32 flags);

public slots:
    void OnPreviewModeEnable(bool on);
    void OnSmoothTransformEnable(bool on);
    void OnZoom();
};
