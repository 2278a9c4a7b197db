// The selective painter's texture selector: an 8 x 8 grid of thumbnails of the engine's texture slots
// 800 to 863. Releasing the mouse over a thumbnail chooses its texture; the page then asks to be closed.
#pragma once

#include <QVarLengthArray>
#include <QWidget>

class CSePa_Thumbnail;

class CSePa_Selector : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFirstSlot = 800;
    static constexpr int kLastSlot = 863;

    explicit CSePa_Selector(QWidget* parent = nullptr);

    void CreateGrid();
    void ResizeGrid();
    // Shows the slots and frames the selected one.
    void Init(int selectedSlot);

    int ThumbnailCount() const { return m_vThumbnails.size(); }
    CSePa_Thumbnail* Thumbnail(int index) const
    {
        return index >= 0 && index < m_vThumbnails.size() ? m_vThumbnails[index] : nullptr;
    }

signals:
    void SigTextureSelected(int slot);
    void SigClose();

public slots:
    void OnThumbnailSelected(int iIdx);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_iRows = 8;
    int m_iColumns = 8;
    QVarLengthArray<CSePa_Thumbnail*, 256> m_vThumbnails;
};
