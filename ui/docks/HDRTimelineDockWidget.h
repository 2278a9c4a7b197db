// The undo timeline: one entry per undo point of the open document, oldest on the left, each with its
// time stamp, thumbnail, load and delete button. It also renumbers the point folders when a point
// goes and measures their disk space for the automatic deletion.
#pragma once

#include <QDockWidget>
#include <QString>
#include <QVector>

#include <functional>
#include <vector>

class HDRExposureLabel;
class ITimelineDockHost;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QHideEvent;
class QShowEvent;

class HDRTimelineDockWidget : public QDockWidget
{
    Q_OBJECT
public:
    static constexpr int kThumbWidth = 160;
    static constexpr int kThumbHeight = 120;

    HDRTimelineDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRTimelineDockWidget() override;

    void SetHost(ITimelineDockHost* host) { m_pHost = host; }

    // rgb: width x height 16-bit RGB samples; number: the undo point; title: its time stamp.
    void AddItem(const unsigned short* rgb, int width, int height, int number, const QString& title, bool retitle);
    void DeleteItem(int index);
    void Reset();
    void SetTitle();
    void SetAllUnselected();
    // As the user opens the timeline: one entry per undo point of the host's document, listed again
    // from the point folders when the entries do not match them.
    void ListHostPoints();
    void SetSelectedByIndex(int index);

    double GetUsedHDDMemoryInGB() const;
    int GetAutoDeleteAmount(int maxCount, double minFreeGB) const;
    void AutoDeleteCheck(int maxCount, double minFreeGB, int amount);
    // The deletion amount from the last index L, the limits M and G, the used space U and the free
    // space F (GB): -1 when nothing is to go.
    static int AutoDeleteAmount(int last, int maxCount, double minFreeGB, double usedGB, double freeGB);

    // The disk query (total and free GB of a folder, -1 when it fails); tests install their own.
    using DiskQuery = std::function<void(const char* path, double* totalGB, double* freeGB)>;
    static void SetDiskQuery(DiskQuery query);
    // Renames a point folder; tests install one that fails.
    using FolderRenamer = std::function<bool(const QString& from, const QString& to)>;
    static void SetFolderRenamer(FolderRenamer renamer);

    // Calls of Reset and SetAllUnselected, as the document's users of the dock are observed.
    int m_iResetCalls = 0;
    int m_iSetAllUnselectedCalls = 0;

    int m_iLastIndex = -1;
    bool m_bLoadingUndo = false;
    QString m_strBaseTitle;
    QHBoxLayout* m_pRowLayout = nullptr;
    QWidget* m_pContainer = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QVector<HDRExposureLabel*> m_vLabels;
    QVector<QPushButton*> m_vLoadButtons;
    QVector<QPushButton*> m_vDeleteButtons;
    QVector<QGroupBox*> m_vGroupBoxes;
    QVector<QString> m_vToolTips;

signals:
    // The timeline was closed or hidden, by its close button or by the program (a new document hides
    // it), or shown: the menu's check mark follows. Making it floating or docking it hides and shows it.
    void SigClosed();
    void SigShown();

public slots:
    void labelEntered();
    void labelLeft();
    void loadButtonClicked();
    void deleteButtonClicked();

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString ToolTipFor(int number, const QString& title) const;
    double FreeGB() const;
    void RemoveEntry(int index);
    // After a failed removal or rename: the entries again as the point folders on disk are.
    void RebuildFromFolders();
    // The entry of point n as its folder keeps it (thumbnail and time stamp); thumb is scratch.
    void AddItemFromFolder(int n, std::vector<unsigned short>* thumb);

    ITimelineDockHost* m_pHost = nullptr;
};
