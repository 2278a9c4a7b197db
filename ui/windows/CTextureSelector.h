// The modal texture selector: the effect textures a texture slider offers, as a grid of thumbnail
// buttons; a click returns the texture's number. Textures are numbered by their engine slots; the
// slider's range is the set offered and its value the texture in use.
#pragma once

#include <QDialog>
#include <QSize>

#include "kit/support/HelperBuffers.h"

class HDRSlider;
class QButtonGroup;
class QPushButton;
class QVBoxLayout;

// One grid layout: columns, rows, the thumbnail's side and the margin around it inside its button.
struct SGridData
{
    SGridData() { Reset(); }
    void Reset() { iNumX = iNumY = iThumbnailSize = iFrameSize = 0; }
    void Set(int columns, int rows, int margin, const QSize& area);
    int GetNumX() const { return iNumX; }
    int GetNumY() const { return iNumY; }
    int MaxThumbnails() const { return iNumX * iNumY; }
    QSize GetThumbnailSize() const { return QSize(iThumbnailSize, iThumbnailSize); }
    QSize GetFrameSize() const { return QSize(iThumbnailSize + 2 * iFrameSize, iThumbnailSize + 2 * iFrameSize); }

    int iNumX;
    int iNumY;
    int iThumbnailSize;
    int iFrameSize;
};

class CTextureSelector : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kGrids = 17;
    static constexpr int kRows = 5;
    static constexpr int kColumns = 10;

    explicit CTextureSelector(QWidget* parent);

    // The texture chosen for the slider, or the slider's value when none was chosen or the slider's
    // range or value cannot be offered (-1 without a slider).
    int Show(const HDRSlider* slider);

    unsigned GetGridIdx(int count) const;
    const SGridData& GetGridData() const;
    bool ParameterValid() const;
    QPushButton* Button(int row, int column) const { return m_apButtons[row][column]; }

    unsigned m_uiGridIdx = 0;
    int m_iAreaWidth = 0;
    int m_iAreaHeight = 0;
    int m_iValue = -1;
    int m_iMinimum = -1;
    int m_iMaximum = -1;
    int m_iCount = 0;
    // Runs of the dialog so far (tests).
    int m_iShown = 0;

public slots:
    void OnTextureSelected(int iTextureIdx);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateGrid(QVBoxLayout* layout);
    void SetupGrids();
    void RemoveThumbnails();
    void SetThumbnails();

    Helper::CGrowingBuffer<unsigned int> m_Thumbnail;
    SGridData m_aGrids[kGrids];
    QPushButton* m_apButtons[kRows][kColumns] = {};
    QButtonGroup* m_pButtonGroup = nullptr;
};
