/*
 * Walks a saved QMainWindow layout number by number and gives the first reason to refuse it, or an
 * empty text. Problem tests the byte size and hands the blob to a reader, whose Run takes the
 * header and then sends each section to the walk for dock areas, a floating group or tool bars.
 * These walks consume one stream, so fields must be read in stored order even when their values
 * are not judged. They also share the names already met and one problem text, which ends the walk
 * once it is filled.
 */
#include "mainwindow/HDRWindowStateCheck.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QRect>
#include <QSet>
#include <QSize>

namespace WindowStateCheck
{
namespace
{
// The markers QMainWindow writes (its layout's private enumerations).
constexpr quint8 kDockAreasMarker = 0xfd;
constexpr quint8 kFloatingTabsMarker = 0xf9;
constexpr quint8 kToolBarsMarker = 0xfe;
constexpr quint8 kToolBarsMarkerEx = 0xfc;
constexpr quint8 kTabMarker = 0xfa;
// The same byte as kToolBarsMarkerEx. The two do not clash: Run looks for the tool-bar marker only
// between sections, Area looks for this one only inside a dock tree.
constexpr quint8 kSequenceMarker = 0xfc;
constexpr quint8 kWidgetMarker = 0xfb;
constexpr qint32 kVersionMarker = 0xff;

// Good for one pass: the stream position, the seen names and the problem are not reset between
// calls of Run.
class CReader
{
public:
    CReader(const QByteArray& blob, const QStringList& docks, const QStringList& toolBars)
        : m_stream(blob), m_docks(docks), m_toolBars(toolBars)
    {
        // The version QMainWindow writes its state with.
        m_stream.setVersion(QDataStream::Qt_5_0);
    }

    QString Run()
    {
        // The header is two 32-bit numbers. Version 0 is the default of saveState, so a layout
        // saved under another version number is refused.
        qint32 marker = 0, version = -1;
        m_stream >> marker >> version;
        if (!Ok() || marker != kVersionMarker || version != 0)
            return Unreadable();
        // No section is required, so a blob that ends right after its header passes. After a
        // problem the stream may stand in the middle of a section, where the next byte is no
        // section marker, so the loop must stop.
        while (m_problem.isEmpty() && !m_stream.atEnd())
        {
            quint8 section = 0;
            m_stream >> section;
            switch (section)
            {
            case kDockAreasMarker:
                DockAreas();
                break;
            case kFloatingTabsMarker:
            {
                QRect geometry;
                m_stream >> geometry;
                // Ok comes first so that a cut-off geometry is not judged as a position; Area then
                // meets the failed stream and reports it as unreadable. A good geometry is
                // followed by a tree of the same form as a docked area, so its depth starts at 0.
                if (Ok() && !WithinScreens(geometry.x(), geometry.y(), geometry.width(), geometry.height()))
                    Fail(QCoreApplication::translate(
                        "HDRMainWindow",
                        "Layoutzustand mit einer schwebenden Dockgruppe außerhalb jeder Bildschirmgröße"));
                else
                    Area(0);
                break;
            }
            case kToolBarsMarker:
            case kToolBarsMarkerEx:
                // The extended form stores one more 32-bit word per tool bar. Taking one form for
                // the other would shift the reads that follow by four bytes.
                ToolBars(section == kToolBarsMarkerEx);
                break;
            default:
                return Unreadable();
            }
            if (m_problem.isEmpty() && !Ok())
                return Unreadable();
        }
        return m_problem;
    }

private:
    // A QDataStream error stays until it is reset, so one test after a chain of reads covers the
    // whole chain.
    bool Ok() const { return m_stream.status() == QDataStream::Ok; }
    QString Unreadable() const
    {
        return QCoreApplication::translate("HDRMainWindow", "Layoutzustand nicht lesbar");
    }
    void Fail(const QString& problem)
    {
        // The first problem is kept, since later ones may only follow from it.
        if (m_problem.isEmpty())
            m_problem = problem;
    }
    // The test to make after reading and before using the values. It turns a stream error into a
    // problem text, so callers can simply return and Run still has a message to give back.
    bool Failed()
    {
        if (!m_problem.isEmpty())
            return true;
        if (!Ok())
        {
            Fail(Unreadable());
            return true;
        }
        return false;
    }

    static bool Extent(qint32 v) { return v >= 0 && v <= kMaxExtent; }
    // Both limits are inclusive: x = -65536 passes and -65537 does not, while a width may be 0 to
    // 16384. The right and bottom edges are not added up.
    static bool WithinScreens(qint32 x, qint32 y, qint32 w, qint32 h)
    {
        return x >= -kMaxCoordinate && x <= kMaxCoordinate && y >= -kMaxCoordinate && y <= kMaxCoordinate &&
               Extent(w) && Extent(h);
    }

    // Reads the area count, each area with its size and dock tree, then the central widget's size
    // and four corner owners. A problem at any step leaves the rest unread.
    void DockAreas()
    {
        qint32 count = 0;
        m_stream >> count;
        if (Failed())
            return;
        if (count < 0 || count > 4)
            return Fail(QCoreApplication::translate("HDRMainWindow",
                                                    "Layoutzustand mit %1 Dockbereichen (höchstens 4)")
                            .arg(count));
        QSet<qint32> seen;
        for (qint32 i = 0; i < count; ++i)
        {
            qint32 area = -1;
            QSize size;
            m_stream >> area >> size;
            if (Failed())
                return;
            // Qt indexes its table of four areas with this number unchecked.
            if (area < 0 || area > 3 || seen.contains(area))
                return Fail(QCoreApplication::translate(
                                "HDRMainWindow", "Layoutzustand mit dem Dockbereich %1 (erlaubt 0 bis 3)")
                                .arg(area));
            // Remembered so that a second entry for the same area is refused. With the range test
            // this lets each of the four areas appear once at most.
            seen.insert(area);
            if (!Size(size))
                return;
            // The tree follows its area's size directly in the stream and has to be consumed
            // before the next area number can be read.
            Area(0);
            if (Failed())
                return;
        }
        QSize central;
        m_stream >> central;
        if (Failed() || !Size(central))
            return;
        for (int corner = 0; corner < 4; ++corner)
        {
            qint32 area = 0;
            m_stream >> area;
            if (Failed())
                return;
            // Each corner belongs to exactly one area. The Qt values are single bits (1, 2, 4, 8),
            // so a combination such as 3 is refused as well as 0.
            if (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea &&
                area != Qt::TopDockWidgetArea && area != Qt::BottomDockWidgetArea)
                return Fail(QCoreApplication::translate("HDRMainWindow",
                                                        "Layoutzustand mit einer ungültigen Ecke (%1)")
                                .arg(area));
        }
    }

    // The size of an area or of the central widget: empty areas store -1 or 0.
    bool Size(const QSize& size)
    {
        // The -1 is allowed because a default QSize is -1 x -1. Thus -1 and 16384 pass, -2 and
        // 16385 do not.
        if (size.width() < -1 || size.height() < -1 || size.width() > kMaxExtent ||
            size.height() > kMaxExtent)
        {
            Fail(QCoreApplication::translate("HDRMainWindow",
                                             "Layoutzustand mit einem Bereich von %1 x %2 Pixeln")
                     .arg(size.width())
                     .arg(size.height()));
            return false;
        }
        return true;
    }

    // A docked position and size along its row: from 0, the size -1 when none was set.
    bool Place(qint32 pos, qint32 size)
    {
        if (!Extent(pos) || size < -1 || size > kMaxExtent)
        {
            Fail(QCoreApplication::translate("HDRMainWindow",
                                             "Layoutzustand mit einem Dock bei %1 mit der Größe %2")
                     .arg(pos)
                     .arg(size));
            return false;
        }
        return true;
    }

    // Reads one tree level: a tab group or a sequence, its orientation and its entries. Nested
    // sequences call it again one level deeper, so each stored level costs a stack frame.
    void Area(int depth)
    {
        // Tested before anything is read, which bounds the recursion. Depths 0 to 7 are read; a
        // sequence inside depth 7 would be depth 8 and is refused.
        if (depth >= kMaxDepth)
            return Fail(QCoreApplication::translate("HDRMainWindow",
                                                    "Layoutzustand mit mehr als %1 verschachtelten Ebenen")
                            .arg(kMaxDepth));
        quint8 marker = 0;
        m_stream >> marker;
        if (Failed())
            return;
        if (marker != kTabMarker && marker != kSequenceMarker)
            return Fail(Unreadable());
        // Only a tab group stores a current index. For a sequence it stays -1, which passes the
        // range test below.
        qint32 current = -1;
        if (marker == kTabMarker)
            m_stream >> current;
        quint8 orientation = 0;
        qint32 count = 0;
        m_stream >> orientation >> count;
        if (Failed())
            return;
        if (orientation != Qt::Horizontal && orientation != Qt::Vertical)
            return Fail(Unreadable());
        // Has to come before the loop, which would otherwise run as often as the blob says.
        if (count < 0 || count > kMaxItems)
            return Fail(
                QCoreApplication::translate(
                    "HDRMainWindow", "Layoutzustand mit %1 Einträgen in einem Dockbereich (höchstens %2)")
                    .arg(count)
                    .arg(kMaxItems));
        // The index must name an entry, or be -1 for none. With 3 entries 0 to 2 pass; with no
        // entries qMax still lets a stored 0 through.
        if (current < -1 || current >= qMax(count, 1))
            return Fail(Unreadable());
        for (qint32 i = 0; i < count; ++i)
        {
            quint8 kind = 0;
            m_stream >> kind;
            if (Failed())
                return;
            if (kind == kWidgetMarker)
            {
                QString name;
                quint8 flags = 0;
                qint32 a = 0, b = 0, c = 0, d = 0;
                // The four numbers are stored for docked and floating docks alike and are read
                // before the name is judged, so that skipping an unnamed entry leaves the stream
                // at the next one.
                m_stream >> name >> flags >> a >> b >> c >> d;
                if (Failed())
                    return;
                // An entry without a name is skipped by the restore.
                if (name.isEmpty())
                    continue;
                if (!m_docks.contains(name) || m_seenDocks.contains(name))
                    return Fail(QCoreApplication::translate(
                        "HDRMainWindow", "Layoutzustand nennt ein unbekanntes oder doppeltes Dock"));
                // The set lasts for the whole blob, so a dock named in one area cannot appear
                // again in another area, a nested sequence or a floating group.
                m_seenDocks.insert(name);
                if (flags > 3)
                    return Fail(Unreadable());
                const bool floating = flags & 2;
                // The flag decides what the numbers mean: for a floating dock they are x, y, width
                // and height, and x and y may be negative.
                if (floating && !WithinScreens(a, b, c, d))
                    return Fail(QCoreApplication::translate(
                                    "HDRMainWindow",
                                    "Layoutzustand mit einem schwebenden Dock bei %1, %2 der Größe %3 x %4")
                                    .arg(a)
                                    .arg(b)
                                    .arg(c)
                                    .arg(d));
                // Docked: position and size, then the minimum and maximum the restore does not read.
                if (!floating && !Place(a, b))
                    return;
            }
            else if (kind == kSequenceMarker)
            {
                qint32 pos = 0, size = 0, minimum = 0, maximum = 0;
                m_stream >> pos >> size >> minimum >> maximum;
                // Minimum and maximum are read only to move the stream on; their values are not
                // tested.
                if (Failed() || !Place(pos, size))
                    return;
                Area(depth + 1);
                if (Failed())
                    return;
            }
            else
                return Fail(Unreadable());
        }
    }

    // Reads the tool-bar lines, each with an area, a count and its bars. Several lines may share
    // an area, so unlike dock areas a repeated number is accepted.
    void ToolBars(bool withGeometry)
    {
        qint32 lines = 0;
        m_stream >> lines;
        if (Failed())
            return;
        if (lines < 0 || lines > kMaxToolBarLines)
            return Fail(QCoreApplication::translate(
                            "HDRMainWindow", "Layoutzustand mit %1 Werkzeugleistenzeilen (höchstens %2)")
                            .arg(lines)
                            .arg(kMaxToolBarLines));
        for (qint32 line = 0; line < lines; ++line)
        {
            qint32 area = -1, count = 0;
            m_stream >> area >> count;
            if (Failed())
                return;
            if (area < 0 || area > 3)
                return Fail(
                    QCoreApplication::translate(
                        "HDRMainWindow", "Layoutzustand mit dem Werkzeugleistenbereich %1 (erlaubt 0 bis 3)")
                        .arg(area));
            if (count < 0 || count > kMaxItems)
                return Fail(
                    QCoreApplication::translate(
                        "HDRMainWindow", "Layoutzustand mit %1 Werkzeugleisten in einer Zeile (höchstens %2)")
                        .arg(count)
                        .arg(kMaxItems));
            for (qint32 k = 0; k < count; ++k)
            {
                QString name;
                quint8 shown = 0;
                qint32 pos = 0, size = 0;
                quint32 geometry0 = 0, geometry1 = 0;
                // Without the second word geometry1 stays 0, so the height worked out below is 0
                // and passes.
                m_stream >> name >> shown >> pos >> size >> geometry0;
                if (withGeometry)
                    m_stream >> geometry1;
                if (Failed())
                    return;
                // An empty name is not skipped here as it is for docks: it is refused like any
                // other name the window does not list.
                if (!m_toolBars.contains(name) || m_seenToolBars.contains(name))
                    return Fail(QCoreApplication::translate(
                        "HDRMainWindow", "Layoutzustand nennt eine unbekannte oder doppelte Werkzeugleiste"));
                m_seenToolBars.insert(name);
                if (shown > 3 || !Extent(pos) || size < -1 || size > kMaxExtent)
                    return Fail(
                        QCoreApplication::translate(
                            "HDRMainWindow", "Layoutzustand mit einer Werkzeugleiste bei %1 mit der Größe %2")
                            .arg(pos)
                            .arg(size));
                // A floating tool bar packs its width and height into the upper halves of the two words.
                const quint32 width = (geometry0 >> 17) & 0xffffu, height = (geometry1 >> 16) & 0xffffu;
                // Bit 0 marks a floating bar; for others the words are not judged. Example:
                // 39321601 is 300 * 131072 + 1, so the bit is set and the width is 300, which
                // passes.
                if ((geometry0 & 1u) && (width > quint32(kMaxExtent) || height > quint32(kMaxExtent)))
                    return Fail(QCoreApplication::translate(
                                    "HDRMainWindow",
                                    "Layoutzustand mit einer schwebenden Werkzeugleiste von %1 x %2 Pixeln")
                                    .arg(width)
                                    .arg(height));
            }
        }
    }

    QDataStream m_stream;
    // The name lists are held by reference, so the caller's lists must outlive the reader. Problem
    // keeps to this by using a temporary within one statement.
    const QStringList& m_docks;
    const QStringList& m_toolBars;
    QSet<QString> m_seenDocks;
    QSet<QString> m_seenToolBars;
    QString m_problem;
};
} // namespace

QString Problem(const QByteArray& blob, const QStringList& dockNames, const QStringList& toolBarNames)
{
    // Tested before any parsing, so the work and the memory for names stay bounded whatever counts
    // the blob holds. Exactly 32768 bytes still pass.
    if (blob.size() > kMaxBytes)
        return QCoreApplication::translate("HDRMainWindow", "Layoutzustand mit %1 Bytes (höchstens %2)")
            .arg(blob.size())
            .arg(kMaxBytes);
    return CReader(blob, dockNames, toolBarNames).Run();
}
} // namespace WindowStateCheck
