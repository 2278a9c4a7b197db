// One tile of the preset gallery: the preset's picture on the current image and a column of small
// buttons that manage the preset. The tile owns its preset, bound to one preset file for its life; it
// asks for renders through its signals and renders itself only when told.
#pragma once

#include <QGroupBox>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <memory>

class CDocument;
class CPostProcessing;
class CRenderBuffers;
class HDRExposureLabel;
class QPushButton;

class HDRPresetGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    // The picture's size.
    static constexpr int kLabelWidth = 230;
    static constexpr int kLabelHeight = 160;

    explicit HDRPresetGroupBox(QWidget* parent);
    ~HDRPresetGroupBox() override;

    // Binds the tile to a preset file: user flag and buttons from the path, the preset loaded, the
    // invalid flag from the load, the title from the preset.
    void SetSettingsPath(const QString& path);
    void SetReloadButtonEnabledState(bool enabled);
    void UpdateMoveButtons(bool up, bool down);
    void SetLabelHighlight(bool on);
    // The document whose series' preview image the tile renders on; null: the tile renders nothing.
    void setDocument(CDocument* document);
    // Renders the preset on the document's series' preview image at the picture's size and shows it.
    void UpdatePostProcessingInternal();
    // The working buffers the tile's renders take (the gallery's tiles share one set); without a
    // set every render takes a buffer of its own.
    void SetRenderBuffers(std::shared_ptr<CRenderBuffers> buffers) { m_pRenderBuffers = std::move(buffers); }
    void ClearLabel();
    void HideAllButtons();
    // The tile's picture as a render returned it.
    void SetLabelPixmap(const QPixmap& pixmap);
    bool IsLabelHighlighted() const;

    HDRExposureLabel* m_pLabel = nullptr;
    QPushButton* m_pRenameButton = nullptr;
    QPushButton* m_pReloadButton = nullptr;
    QPushButton* m_pSaveButton = nullptr;
    QPushButton* m_pCopyButton = nullptr;
    QPushButton* m_pDeleteButton = nullptr;
    QPushButton* m_pMoveUpButton = nullptr;
    QPushButton* m_pMoveDownButton = nullptr;
    CPostProcessing* m_pPostProcessing = nullptr;
    bool m_bUserPreset = false;
    bool m_bCalculated = false;
    bool m_bPreviewCalculated = false;
    bool m_bVisibleState = true;
    bool m_bInvalid = false;
    QPixmap m_LabelPixmap;
    std::shared_ptr<CRenderBuffers> m_pRenderBuffers;
    QPointer<CDocument> m_pDocument;

signals:
    void labelClicked(HDRPresetGroupBox* pPresetGroupBox);
    void copyPresetClicked(HDRPresetGroupBox* pPresetGroupBox, QString DisplayName);
    void deletePresetClicked(HDRPresetGroupBox* pPresetGroupBox);
    void movePresetUpClicked(HDRPresetGroupBox* pPresetGroupBox);
    void movePresetDownClicked(HDRPresetGroupBox* pPresetGroupBox);

public slots:
    void labelClicked();
    void renameClicked();
    void reloadButtonClicked();
    void reloadClicked(bool bForceUpdate, bool askforreload);
    void saveClicked();
    void copyClicked();
    void deleteClicked();
    void moveUpClicked();
    void moveDownClicked();

private:
    QPushButton* AddButton(const QString& icon, const QString& tooltip);
};
