// One row of the exposure dock: a checkable group box for one exposure of the bracket with its image
// and weight-map thumbnails and its global weight; while selected, also the buttons to make it the
// master, to mark it synthetic and to delete it, and its exposure value. Every action but setting the
// master is a signal that the dock hands to its host.
#pragma once

#include <QGroupBox>
#include <QPointer>

class CDocument;
class CExposure;
class HDRExposureLabel;
class HDRSlider;
class IExposureDockHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QShowEvent;

class HDRExposureGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    static constexpr int kWidth = 261;

    explicit HDRExposureGroupBox(QWidget* parent);

    // Binds, rebinds or empties the row; refreshOnly only redraws the two pictures of a bound row.
    void SetExposure(CExposure* exposure, bool refreshOnly);
    void SetLabelHighlights(bool image, bool weightmap);
    // The exposure the row's exposure value is measured against (the bracket's master; may be null) and
    // the bracket's exposures, whose order of brightness labels frames without exposure times.
    void SetReference(CExposure* reference, const QVector<CExposure*>& bracket = {})
    {
        m_pReference = reference;
        m_vecBracket = bracket;
    }
    // The row's title: the file name ("Synthetisch" for a synthetic exposure), "* " in front for the
    // master, and the exposure value against the reference in EV: from the exposure times where both
    // images have one, else measured on the pixels, along the bracket's order of brightness when the
    // bracket holds both images.
    static QString Title(const CExposure* exposure, const CExposure* reference,
                         const QVector<CExposure*>& bracket = {});
    // The window that takes the master change and the clearing of the selection, and the preset combo
    // whose choice recomputes the weights when the master changes. Either may be null.
    void SetHost(IExposureDockHost* host, QComboBox* presets);
    // The document whose series the row's checks and master change act on; null: none.
    void setDocument(CDocument* document);

    CExposure* m_pExposure = nullptr;
    QPushButton* m_pMasterButton = nullptr;
    QLabel* m_pMasterLabel = nullptr;
    QCheckBox* m_pSyntheticCheckBox = nullptr;
    QPushButton* m_pDeleteButton = nullptr;
    HDRExposureLabel* m_pImageLabel = nullptr;
    HDRExposureLabel* m_pWeightmapLabel = nullptr;
    HDRSlider* m_pWeightSlider = nullptr;
    HDRSlider* m_pExposureValueSlider = nullptr;
    QWidget* m_pPlaceholder = nullptr;
    // The row shows its master, synthetic, delete and exposure-value controls.
    bool m_bExtended = false;
    bool m_bShownOnce = false;

signals:
    void activateExposure(CExposure* pExposure, bool bActive);
    void syntheticExposure(CExposure* pExposure);
    void deleteExposure(CExposure* pExposure);
    void displayExposureColour(CExposure* pExposure);
    void displayExposureWeightmap(CExposure* pExposure);
    void globalWeightChanged(CExposure* pExposure, float fGlobalWeight);
    void synExposureValueChanged(CExposure* pExposure, float fExposureValue);

public slots:
    void activateClicked(bool checked);
    void setMasterClicked();
    void syntheticClicked();
    void deleteClicked();
    void labelClicked();
    void sliderWeightValueChanged();
    void sliderSynExposureValueChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DrawPictures(CExposure* exposure);
    void SetBorder(bool master);
    // The delete button and both sliders follow the active state.
    void EnableEdits(bool enabled);

    CExposure* m_pReference = nullptr;
    QVector<CExposure*> m_vecBracket;
    IExposureDockHost* m_pHost = nullptr;
    QPointer<CDocument> m_pDocument;
    QComboBox* m_pPresetComboBox = nullptr;
};
