// Shared pieces of the image tool tests: a host of a flat result image, the program's icon theme, a
// label of the crop editor on its own record, and the folder the windows' pictures are saved in.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

#include "window_grab_support.h"
#include "windows/crop/CCropLabel.h"
#include "windows/IResultImageHost.h"

namespace tools_support
{
// A 16-bit RGB result image with a gradient, so that the preview shows its letterbox.
class CFlatResultHost : public IResultImageHost
{
public:
    explicit CFlatResultHost(int w = 300, int h = 200) { SetSize(w, h); }
    void SetSize(int w, int h)
    {
        m_iW = w;
        m_iH = h;
        m_image.assign(static_cast<size_t>(w) * h * 3, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                unsigned short* p = &m_image[(static_cast<size_t>(y) * w + x) * 3];
                p[0] = static_cast<unsigned short>(65535 * x / (w > 1 ? w - 1 : 1));
                p[1] = static_cast<unsigned short>(65535 * y / (h > 1 ? h - 1 : 1));
                p[2] = 30000;
            }
    }
    unsigned short* GetActualResultBuffer(int* width, int* height) const override
    {
        ++m_iFetches;
        *width = m_bPresent ? m_iW : 0;
        *height = m_bPresent ? m_iH : 0;
        return m_bPresent ? const_cast<unsigned short*>(m_image.data()) : nullptr;
    }

    int m_iW = 0, m_iH = 0;
    std::vector<unsigned short> m_image;
    bool m_bPresent = true;
    mutable int m_iFetches = 0;
};

using window_grab_support::CProgramIcons;
using window_grab_support::UseProgramIcons;

// Saves the widget's picture under the test binary's folder.
inline void Grab(QWidget* w, const QString& name)
{
    window_grab_support::GrabInto(QStringLiteral("ui_tools-grabs"), w, name);
}

// A mouse move without a pressed button, delivered to the widget at once (QTest moves the cursor for
// such a move and leaves the event to the platform, which may deliver it late or not at all).
inline void Hover(QWidget* w, const QPoint& pos)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// A crop label on a record of its own, shown with a grey pixmap, whose image frame is the whole inset:
// a label of (w + 12) x (h + 12) has a frame w x h at (6, 6), and a selection frame one pixel less.
class CCropEditorFixture : public ::testing::Test
{
protected:
    void Build(int w, int h)
    {
        label = std::make_unique<CCropLabel>(nullptr, &data);
        label->resize(w + 2 * CCropLabel::iMARGIN, h + 2 * CCropLabel::iMARGIN);
        QPixmap grey(label->size());
        grey.fill(QColor(90, 90, 90));
        label->setPixmap(grey);
        // The window's part: every change sets the frame up again and places the handles.
        QObject::connect(label.get(), &CCropLabel::SigUpdate, label.get(), [this](quint32) { Frame(); });
        label->show();
        QCoreApplication::processEvents();
        Frame();
    }
    void Frame()
    {
        Helper::SRangedRectRel whole;
        whole.Set(0.0f, 0.0f, 1.0f, 1.0f);
        label->SetImageFrameRel(whole);
        label->Update();
    }
    CCropSelection* Sel() const { return label->m_pSelection; }
    // The selection as left, top, right, bottom.
    QRect Edges() const
    {
        const auto& s = Sel()->m_Selection;
        return QRect(QPoint(s.Left(), s.Top()), QPoint(s.Right(), s.Bottom()));
    }
    void SetSelection(int l, int t, int r, int b)
    {
        Sel()->m_Selection.Set(l, t, r, b);
        Sel()->Update();
    }
    QPoint HandlePos(int index) const { return Sel()->m_pHandles[index]->GetPos(); }
    // Hover, press, move and release with the left button, as a user drags.
    void Drag(const QPoint& from, const QPoint& to)
    {
        Hover(label.get(), from);
        QTest::mousePress(label.get(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(label.get(), to);
        QTest::mouseRelease(label.get(), Qt::LeftButton, Qt::NoModifier, to);
    }

    SCropData data;
    std::unique_ptr<CCropLabel> label;
};
} // namespace tools_support
