/*
 * Shows a document's undo points as a scrolling row of entries and keeps that row in step with
 * numbered point folders reached through ITimelineDockHost. An entry's position in the parallel
 * lists is also the number of its folder, so deleting a point renames the folders behind it down
 * by one. When a folder step fails, the row is built again from what is on disk. The disk space
 * shown in the title also drives the automatic deletion, which drops points from the oldest end.
 * Loading a point raises a flag that lets one Reset pass without emptying the row.
 */
#include "docks/HDRTimelineDockWidget.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "services/CDialogAnswerer.h"
#include "kit/HDRProgressThread.h"
#include "docks/exposure/HDRExposureLabel.h"
#include "docks/ITimelineDockHost.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "MP_calc.h"
#include "sampling/MP_zoom.h"
#include "project/CUndoPoint.h"
#include "settings/CSettingsFile.h"

namespace HDRTimelineDockWidget_local
{
constexpr int kReserved = 100;
constexpr double kGiB = 1073741824.0;

// One query serves all timeline docks of the process. The function-local static is built at first
// use, so SetDiskQuery works before a dock exists. While the slot is empty, FreeGB uses the
// built-in measurement.
HDRTimelineDockWidget::DiskQuery& DiskQuerySlot()
{
    static HDRTimelineDockWidget::DiskQuery query;
    return query;
}

// As with the disk query, an empty slot means the default: DeleteItem then renames with QDir.
HDRTimelineDockWidget::FolderRenamer& RenamerSlot()
{
    static HDRTimelineDockWidget::FolderRenamer renamer;
    return renamer;
}

QString ButtonToolTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}
} // namespace HDRTimelineDockWidget_local

using namespace HDRTimelineDockWidget_local;

void HDRTimelineDockWidget::SetDiskQuery(DiskQuery query)
{
    DiskQuerySlot() = std::move(query);
}

void HDRTimelineDockWidget::SetFolderRenamer(FolderRenamer renamer)
{
    RenamerSlot() = std::move(renamer);
}

HDRTimelineDockWidget::HDRTimelineDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags)
{
    setObjectName(QStringLiteral("timeline_window"));
    setAllowedAreas(Qt::BottomDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setContentsMargins(0, 0, 0, 0);
    setMinimumWidth(640);
    setFixedHeight(193);

    m_pRowLayout = new QHBoxLayout();
    m_pRowLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pRowLayout->setContentsMargins(10, 20, 10, 0);
    m_pContainer = new QWidget(this);
    m_pContainer->setLayout(m_pRowLayout);

    m_pScrollArea = new QScrollArea(this);
    // The container already has its layout here, which QScrollArea needs before setWidget;
    // resizable mode lets the container grow with the row.
    m_pScrollArea->setWidget(m_pContainer);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pScrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollArea->setWidgetResizable(true);
    setWidget(m_pScrollArea);

    // This is capacity, not a limit: the lists grow when a document has more points.
    m_vLabels.reserve(kReserved);
    m_vLoadButtons.reserve(kReserved);
    m_vDeleteButtons.reserve(kReserved);
    m_vGroupBoxes.reserve(kReserved);
    m_vToolTips.reserve(kReserved);
    m_iLastIndex = -1;
    m_strBaseTitle = title;
    // No host is set yet, but with no entries SetTitle shows the plain base title and asks for no
    // disk space.
    SetTitle();
    m_bLoadingUndo = false;
}

HDRTimelineDockWidget::~HDRTimelineDockWidget() = default;

// Takes undo.png if the point's folder has one and otherwise names undo.jpg without checking for
// it. The path contains the point's number, so a tip has to be made again once its folder is
// renumbered. Without a host the image source stays empty.
QString HDRTimelineDockWidget::ToolTipFor(int number, const QString& title) const
{
    QString picture;
    if (m_pHost)
    {
        const QString folder = m_pHost->UndoPointFolder(number) + QLatin1Char('/');
        picture = QFileInfo(folder + QStringLiteral("undo.png")).exists() ? folder + QStringLiteral("undo.png")
                                                                          : folder + QStringLiteral("undo.jpg");
        picture = QFileInfo(picture).absoluteFilePath();
    }
    return QStringLiteral("<H3>") + title + QStringLiteral("<br/>") + QStringLiteral("</H3>") +
           QStringLiteral("<img src = '") + picture + QStringLiteral("'") + QStringLiteral(">");
}

// Appends to all five lists in step, so one index reaches the label, buttons, group box and tool
// tip of a point. The number becomes the last index, so points have to be added in ascending
// order. Callers that list many points pass false for retitle, because SetTitle walks the point
// folders on each call.
void HDRTimelineDockWidget::AddItem(const unsigned short* rgb, int width, int height, int number,
                                    const QString& title, bool retitle)
{
    QHBoxLayout* box = new QHBoxLayout();
    box->setContentsMargins(1, 1, 1, 1);
    box->setSpacing(4);
    QGroupBox* group = new QGroupBox(title, this);
    group->setLayout(box);
    m_pRowLayout->addWidget(group);
    m_vGroupBoxes.append(group);

    HDRExposureLabel* label = new HDRExposureLabel(this);
    box->addWidget(label);
    label->SetFixedSize(kThumbWidth, kThumbHeight);
    label->SetChecked(false);

    QString tip;
    // Missing samples or a side outside 1 to 4096 leave the entry without a picture and with an
    // empty tip; it still gets its buttons and its place in the lists.
    if (rgb && width > 0 && height > 0 && width <= 4096 && height <= 4096)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        if (!image.isNull())
        {
            std::vector<uint32_t> argb(static_cast<size_t>(width) * static_cast<size_t>(height));
            MP_UI_ConvertRGB48toARGB8888(width, height, rgb, argb.data());
            // The converted pixels are packed, so row y starts at pixel y * width (row 2 of a 160
            // wide picture at 320), while scanLine gives the image's own row address.
            for (int y = 0; y < height; ++y)
                std::memcpy(image.scanLine(y), argb.data() + static_cast<size_t>(y) * width,
                            static_cast<size_t>(width) * 4);
            label->setPixmap(QPixmap::fromImage(image));
            label->setScaledContents(true);
            label->m_iBorderWidth = 2;
            label->m_bIgnoreClicks = true;
            label->m_bKeepChecked = true;
            tip = ToolTipFor(number, title);
            label->setToolTip(tip);
        }
    }
    m_vLabels.append(label);
    m_vToolTips.append(tip);

    QVBoxLayout* column = new QVBoxLayout();
    box->addLayout(column);
    QPushButton* load = new QPushButton(this);
    load->setIcon(QIcon::fromTheme(QStringLiteral("TimelineLoad")));
    load->setFixedSize(24, 24);
    load->setCheckable(false);
    load->setToolTip(ButtonToolTip(tr("tooltip Timeline-Punkt einladen")));
    column->addWidget(load, 0, Qt::AlignHCenter | Qt::AlignTop);
    QPushButton* remove = new QPushButton(this);
    remove->setIcon(QIcon::fromTheme(QStringLiteral("TimelineDelete")));
    remove->setFixedSize(24, 24);
    remove->setCheckable(false);
    remove->setToolTip(ButtonToolTip(tr("tooltip Timeline-Punkt löschen")));
    column->addWidget(remove, 0, Qt::AlignHCenter | Qt::AlignBottom);
    connect(load, &QPushButton::clicked, this, &HDRTimelineDockWidget::loadButtonClicked);
    connect(remove, &QPushButton::clicked, this, &HDRTimelineDockWidget::deleteButtonClicked);
    m_vLoadButtons.append(load);
    m_vDeleteButtons.append(remove);

    SetAllUnselected();
    label->SetChecked(true);

    m_pContainer->adjustSize();
    // The scroll bar learns its new maximum only when the pending layout events have run; without
    // this the row would stop short of the new entry. Other queued events run here too.
    QApplication::processEvents();
    m_pScrollArea->horizontalScrollBar()->setValue(m_pScrollArea->horizontalScrollBar()->maximum());

    m_iLastIndex = number;
    if (retitle)
        SetTitle();
}

// The label and buttons became children of the group box when they entered its layout, so the
// group box goes last; deleted first, it would take them along and leave dangling pointers in the
// lists. The index must be valid, and m_iLastIndex and the folders are left to the caller.
void HDRTimelineDockWidget::RemoveEntry(int index)
{
    delete m_vLabels.takeAt(index);
    delete m_vLoadButtons.takeAt(index);
    delete m_vDeleteButtons.takeAt(index);
    delete m_vGroupBoxes.takeAt(index);
    m_vToolTips.removeAt(index);
}

// Deletes the point on disk first and in the row afterwards. With index 1 and last index 4, folder
// 1 is removed, then 2, 3 and 4 become 1, 2 and 3, and both the undo level and the last index drop
// by one.
void HDRTimelineDockWidget::DeleteItem(int index)
{
    if (index < 0 || index >= m_vLabels.size() || !m_pHost)
        return;
    bool ok = m_pHost->RemoveFolder(m_pHost->UndoPointFolder(index));
    // The order has to ascend: each target name was freed by the removal or by the rename before
    // it. The first failure ends the loop.
    for (int d = index; ok && d < m_iLastIndex; ++d)
    {
        const QString from = QFileInfo(m_pHost->UndoPointFolder(d + 1)).absoluteFilePath();
        const QString to = QFileInfo(m_pHost->UndoPointFolder(d)).absoluteFilePath();
        ok = RenamerSlot() ? RenamerSlot()(from, to) : QDir().rename(from, to);
    }
    if (!ok)
    {
        // The folders no longer match the entries: the timeline follows what is on disk.
        RebuildFromFolders();
        return;
    }
    RemoveEntry(index);
    m_pHost->SetUndoLevel(m_pHost->UndoLevel() - 1);
    m_iLastIndex = m_iLastIndex - 1;
    // The entries behind moved one folder down: their tool tips name their new folders.
    for (int i = index; i < m_vLabels.size(); ++i)
    {
        // An empty tip marks an entry without a picture, which keeps none.
        if (m_vToolTips[i].isEmpty())
            continue;
        m_vToolTips[i] = ToolTipFor(i, m_vGroupBoxes[i]->title());
        m_vLabels[i]->setToolTip(m_vToolTips[i]);
    }
    SetTitle();
}

// Needs a host and a buffer of 160 x 120 x 3 samples, since AddItem reads that many. The buffer is
// cleared first so that the previous point's picture cannot show up when nothing is read for this
// one.
void HDRTimelineDockWidget::AddItemFromFolder(int n, std::vector<unsigned short>* thumb)
{
    const QString folder = m_pHost->UndoPointFolder(n) + QLatin1Char('/');
    std::fill(thumb->begin(), thumb->end(), 0);
    CUndoPoint::ReadThumbnail(folder + QStringLiteral("undo.dat"), thumb);
    const QString when = CSettingsFile(folder + QStringLiteral("datetime.ini"), CSettingsFile::eRead)
                             ->value(QStringLiteral("datetime"))
                             .toString();
    AddItem(thumb->data(), kThumbWidth, kThumbHeight, n, when, false);
}

// Lowers the loading flag around Reset, which would otherwise keep the old entries, and restores
// it afterwards. Folders count from 0 to the first gap: with 0, 1 and 3 on disk the row gets two
// entries and the undo level becomes 1; with none it becomes -1.
void HDRTimelineDockWidget::RebuildFromFolders()
{
    const bool loading = m_bLoadingUndo;
    m_bLoadingUndo = false;
    Reset();
    m_bLoadingUndo = loading;
    std::vector<unsigned short> thumb(static_cast<size_t>(kThumbWidth) * kThumbHeight * 3);
    int n = 0;
    for (; n < 50000 && QFileInfo(m_pHost->UndoPointFolder(n)).isDir(); ++n)
        AddItemFromFolder(n, &thumb);
    m_pHost->SetUndoLevel(n - 1);
    SetTitle();
}

// The undo level is the number of the last point, so level 4 calls for 5 entries. Unlike
// RebuildFromFolders, this leaves the host's level alone, even when a missing folder ends the
// listing early.
void HDRTimelineDockWidget::ListHostPoints()
{
    if (!m_pHost || m_bLoadingUndo || m_vLabels.size() == m_pHost->UndoLevel() + 1)
        return;
    // The entries no longer match the document's points (a point whose picture could not be made, a
    // list emptied while hidden): the timeline lists the points from their folders.
    Reset();
    std::vector<unsigned short> thumb(static_cast<size_t>(kThumbWidth) * kThumbHeight * 3);
    for (int n = 0; n <= m_pHost->UndoLevel() && QFileInfo(m_pHost->UndoPointFolder(n)).isDir(); ++n)
        AddItemFromFolder(n, &thumb);
    SetTitle();
}

// While a point is being loaded the entries stay. The flag is cleared here, so it spares the row
// from one call only.
void HDRTimelineDockWidget::Reset()
{
    ++m_iResetCalls;
    if (!m_bLoadingUndo)
    {
        while (!m_vLabels.isEmpty())
            RemoveEntry(m_vLabels.size() - 1);
    }
    m_iLastIndex = -1;
    m_bLoadingUndo = false;
    SetTitle();
}

// Both values start at -1, so a query that writes nothing reads as a failure and SetTitle leaves
// the free space out. The folder asked about is the parent of point 0's folder.
double HDRTimelineDockWidget::FreeGB() const
{
    double total = -1.0, free = -1.0;
    const QByteArray path = m_pHost ? QFile::encodeName(m_pHost->UndoPointFolder(0) + QStringLiteral("/..")) : "";
    if (DiskQuerySlot())
        DiskQuerySlot()(path.constData(), &total, &free);
    else
        MP_UI_GetDiskSpaceInformationInGB(path.constData(), &total, &free);
    return free;
}

// Builds, for example, the base title followed by " - 3 Undo-Eintrag(e) - 1.25 GB (40.00 GB
// verfügbar)", with wording and decimal sign depending on the language. Each disk figure is left
// out when it could not be measured.
void HDRTimelineDockWidget::SetTitle()
{
    QString title = m_strBaseTitle;
    const int count = static_cast<int>(m_vLabels.size());
    if (count > 0)
    {
        // The catalogues word the plural; the source reads right in German for any count.
        title += QStringLiteral(" - ") + tr("%n Undo-Eintrag(e)", nullptr, count);
        const double used = GetUsedHDDMemoryInGB();
        if (used > 0.0)
            title += QStringLiteral(" - ") + QLocale().toString(used, 'f', 2) + tr(" GB") + QLatin1Char(' ');
        const double free = FreeGB();
        if (free >= 0.0)
            title += QStringLiteral("(") + QLocale().toString(free, 'f', 2) + tr(" GB") + QLatin1Char(' ') +
                     tr("verfügbar") + QStringLiteral(")");
    }
    setWindowTitle(title);
}

void HDRTimelineDockWidget::SetAllUnselected()
{
    ++m_iSetAllUnselectedCalls;
    for (HDRExposureLabel* label : m_vLabels)
        label->SetChecked(false);
}

void HDRTimelineDockWidget::SetSelectedByIndex(int index)
{
    if (index >= 0 && index < m_vLabels.size())
        m_vLabels[index]->SetChecked(true);
}

// Adds up the files of folders 0 to m_iLastIndex, including hidden ones and subfolders. The sum
// starts at -1, so without any file the result is negative and the callers' tests for a value
// above 0 fail.
double HDRTimelineDockWidget::GetUsedHDDMemoryInGB() const
{
    double bytes = -1.0;
    for (int i = 0; m_pHost && i <= m_iLastIndex; ++i)
    {
        QDirIterator it(m_pHost->UndoPointFolder(i), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
        {
            it.next();
            bytes += static_cast<double>(it.fileInfo().size());
        }
    }
    return bytes / kGiB;
}

// Returns the larger of two needs. With last 9 and maxCount 8, two points are beyond the limit,
// which leaves 8. With 5 GB used by those 10 points, each averages 0.5 GB, so 8 GB free against a
// minimum of 10 asks for 4 points; the result is 4. A single remaining point is never offered for
// deletion.
int HDRTimelineDockWidget::AutoDeleteAmount(int last, int maxCount, double minFreeGB, double usedGB, double freeGB)
{
    if (usedGB <= 0.0 || freeGB <= 0.0)
        return -1;
    if (freeGB >= minFreeGB && last < maxCount)
        return -1;
    if (last <= 0)
        return -1;
    const int beyond = last >= maxCount ? last - maxCount + 1 : 0;
    int shortage = 0;
    if (freeGB < minFreeGB)
    {
        const double points = (minFreeGB - freeGB) / (usedGB / static_cast<double>(last + 1));
        // The limit is tested before the cast because converting a double beyond the int range is
        // undefined.
        shortage = points >= 2147483647.0 ? 2147483647 : static_cast<int>(points);
    }
    return std::max(beyond, shortage);
}

int HDRTimelineDockWidget::GetAutoDeleteAmount(int maxCount, double minFreeGB) const
{
    return AutoDeleteAmount(m_iLastIndex, maxCount, minFreeGB, GetUsedHDDMemoryInGB(), FreeGB());
}

// Measures again before each deletion, so the loop ends as soon as both limits are met, whatever
// the amount says. The amount only decides whether to start at all and scales the progress
// messages.
void HDRTimelineDockWidget::AutoDeleteCheck(int maxCount, double minFreeGB, int amount)
{
    if (amount < 1)
        return;
    int k = 0;
    while (true)
    {
        const double used = GetUsedHDDMemoryInGB();
        const double free = FreeGB();
        if (!(used > 0.0 && free > 0.0 && m_iLastIndex > 0 && (free < minFreeGB || m_iLastIndex >= maxCount)))
            break;
        const int before = m_iLastIndex;
        DeleteItem(0);
        // A failed deletion rebuilds the row from disk; if the last index has not dropped by then,
        // a further round could repeat without end.
        if (m_iLastIndex >= before)
            break; // nothing could be deleted
        ++k;
        HDRProgressThread::AddMessage(17, static_cast<float>(k) / static_cast<float>(amount));
    }
    HDRProgressThread::AddMessage(17, 1.0f);
}

// One slot serves the load buttons of all entries; the sender's position in the list is the
// point's number. A change count above 3 means edits since the last undo point, so the document is
// stored before another point replaces it.
void HDRTimelineDockWidget::loadButtonClicked()
{
    const int index = static_cast<int>(m_vLoadButtons.indexOf(qobject_cast<QPushButton*>(sender())));
    if (m_pHost && m_pHost->ChangeCount() > 3)
        m_pHost->SaveUndoPoint();
    if (index < 0 || !m_pHost)
        return;
    // Has to be set before the restore, so that a Reset during it keeps the row.
    m_bLoadingUndo = true;
    m_pHost->RestoreUndoPoint(index);
    SetAllUnselected();
    SetSelectedByIndex(index);
}

// Finds the entry by its button, as loading does. The question appears only if the host wants
// safety questions, and any answer but yes leaves the point in place.
void HDRTimelineDockWidget::deleteButtonClicked()
{
    const int index = static_cast<int>(m_vDeleteButtons.indexOf(qobject_cast<QPushButton*>(sender())));
    if (index < 0)
        return;
    if (m_pHost && m_pHost->SafetyQuestions())
    {
        HDRMessageBox box(this, QMessageBox::Question, tr("Löschen eines Undo-Punktes"),
                          tr("Soll dieser Undo-Punkt wirklich gelöscht werden?"), tr("Ja"), tr("Nein"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        CDialogAnswerer::ExecMessageBox(&box);
        if (!box.YesClicked())
            return;
    }
    DeleteItem(index);
}

void HDRTimelineDockWidget::labelEntered()
{
}

void HDRTimelineDockWidget::labelLeft()
{
}

void HDRTimelineDockWidget::hideEvent(QHideEvent* event)
{
    QDockWidget::hideEvent(event);
    // Hidden itself, by any means; a minimised window hides it along without that.
    if (isHidden())
        emit SigClosed();
}

void HDRTimelineDockWidget::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    // A window shown again from the task bar is no showing of the timeline's own.
    if (!event->spontaneous())
        emit SigShown();
}
