// Strokes at every edge and corner of the picture with the largest brush, fitted and at ten times
// zoom, dragged out of the view and released outside the window: every write stays inside the mask,
// the view's picture and the brush picture (the sanitizer watches), the repainted squares inside the
// view, and the release closes the block. The view's keys from a user's shortcut file.
#include <QFile>
#include <QShortcut>
#include <QTemporaryDir>

#include "kit/CShortcutHelper.h"
#include "painter_support.h"

namespace paint_bad_input_test
{
using namespace painter_support;
using P = CSePa_Painter;

class SePaPaintBadInput : public CPainterFixture
{
};

TEST_F(SePaPaintBadInput, StrokesOffEveryEdgeWithTheLargestBrush)
{
    ShowWindow();
    CSePa_Image* v = View();
    SetBrushSize(1024);
    Painter()->SetActive(P::eADD);
    Masks()->GetSelectedMaskParam()->bActive = true;
    struct SEdge
    {
        double cx, cy; // zoom centre: the edge in view
        int dx, dy;    // direction out of the picture
    };
    const SEdge edges[] = {{0, 0, -1, -1}, {0.5, 0, 0, -1}, {1, 0, 1, -1}, {1, 0.5, 1, 0},
                           {1, 1, 1, 1},   {0.5, 1, 0, 1},  {0, 1, -1, 1}, {0, 0.5, -1, 0}};
    for (const float scale : {0.0f, 10.0f})
        for (const SEdge& e : edges)
        {
            const float factor = scale > 0.0f ? v->SizeToZoomFactor(scale) : 1.0f;
            v->SetZoomParam(QPointF(e.cx, e.cy), factor);
            const QRect r = v->iPaintingRect();
            ASSERT_FALSE(r.isEmpty());
            // The visible point of the picture's edge or corner.
            const QPoint edge(e.dx < 0 ? r.left() : (e.dx > 0 ? r.right() : r.center().x()),
                              e.dy < 0 ? r.top() : (e.dy > 0 ? r.bottom() : r.center().y()));
            Move(v, edge);
            QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, edge);
            ASSERT_EQ(Painter()->GetOpenBlock(), P::eBLOCK_DRAW);
            // Just over the edge, then far out of the view.
            for (const int step : {60, 600})
            {
                Move(v, edge + QPoint(e.dx, e.dy) * step, Qt::LeftButton);
                EXPECT_TRUE(v->rect().contains(v->GetPartialRepaintRegion()) ||
                            v->GetPartialRepaintRegion().isEmpty());
            }
            // Released far outside the window.
            const QPoint outside =
                v->mapFrom(Window(), QPoint(-400, -400)) +
                QPoint(e.dx > 0 ? Window()->width() + 800 : 0, e.dy > 0 ? Window()->height() + 800 : 0);
            QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, outside);
            EXPECT_EQ(Painter()->GetOpenBlock(), P::eBLOCK_NONE) << scale << " " << e.cx << "," << e.cy;
            Leave(v);
            QCoreApplication::processEvents();
        }
    // The corners got paint.
    EXPECT_GT(MaskAt(0, 0), 0);
    EXPECT_GT(MaskAt(kW - 1, kH - 1), 0);
}

// The user's shortcut file is outside input: empty, unknown or doubled keys give no shortcut or one,
// never another group's key.
TEST_F(SePaPaintBadInput, TheViewsKeysFromABadShortcutFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shortcuts.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[SelectivePainter]\n"
            "zoomIn=\n"
            "zoomOut=Qt::Key_Nonsense\n"
            "zoom1To1=1\n"
            "zoom1To1=1\n"
            "[RawModule]\n"
            "zoomIn=+\n"
            "zoomOut=-\n");
    f.close();
    CShortcutHelper shortcuts(path);
    shortcuts.SetCategory(QStringLiteral("SelectivePainter"));
    View()->CreateShortcuts(&shortcuts);
    const QList<QShortcut*> made = View()->findChildren<QShortcut*>();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.first()->key(), QKeySequence(Qt::Key_1));
    for (QShortcut* s : made)
    {
        EXPECT_NE(s->key(), QKeySequence(Qt::Key_Plus));
        EXPECT_NE(s->key(), QKeySequence(Qt::Key_Minus));
    }
    View()->CreateShortcuts(nullptr);
    EXPECT_EQ(View()->findChildren<QShortcut*>().size(), made.size());
}
} // namespace paint_bad_input_test
