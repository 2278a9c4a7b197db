// The selective painter's window over a picture the test hands in: a 16-bit picture with a
// hard vertical edge (dark left half, bright right half), the same picture as the merged one, and a
// standard mask selected through the mask container. Real mouse events for the painting view.
#pragma once

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/CDialogAnswerer.h"
#include "kit/GUIOpacityWidgets.h"
#include "kit/GUISlider.h"
#include "paint/MP_paint.h"
#include "windows/selectivepainter/CSelectivePainter.h"
#include "windows/selectivepainter/CSePa_Image.h"
#include "windows/selectivepainter/masks/CSePa_ImageContainer.h"
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"
#include "windows/selectivepainter/masks/CSePa_MaskDescription.h"
#include "windows/selectivepainter/controls/CSePa_MaskDisplayControls.h"
#include "windows/selectivepainter/controls/CSePa_PaintControls.h"
#include "windows/selectivepainter/CSePa_Painter.h"
#include "windows/selectivepainter/masks/SSePa_Param.h"
#include "window_grab_support.h"

namespace painter_support
{
using D = CSePa_MaskDescription;

// Dark blue left of the edge column, bright orange from it on (apart in luminance and in colour); a
// little texture so that the brush has something to follow besides the edge.
inline std::vector<unsigned short> EdgePicture(int w, int h, int edge)
{
    static const int kDark[3] = {6000, 9000, 24000};
    static const int kBright[3] = {58000, 42000, 12000};
    std::vector<unsigned short> p(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                p[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    static_cast<unsigned short>((x < edge ? kDark[c] : kBright[c]) + ((x + y) & 7) * 16);
    return p;
}

// A move as the system sends it (QTest moves only the cursor for moves without a button): the event
// with the buttons held, and the cursor put there too, which the view reads for its cursor shape.
inline void Move(QWidget* w, const QPoint& pos, Qt::MouseButtons buttons = Qt::NoButton)
{
    QCursor::setPos(w->mapToGlobal(pos));
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

inline void Wheel(QWidget* w, const QPoint& pos, int delta)
{
    QWheelEvent wheel(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &wheel);
}

inline void Leave(QWidget* w)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w, &leave);
}

class CPainterFixture : public ::testing::Test
{
protected:
    static constexpr int kW = 400;
    static constexpr int kH = 300;
    static constexpr int kEdge = 200;

    void SetUp() override
    {
        m_Source = EdgePicture(kW, kH, kEdge);
        m_HDR = m_Source;
        m_pWindow = std::make_unique<CSelectivePainter>(nullptr);
        Window()->HandInImages(Helper::SImageMetric(m_Source.data(), Helper::CSize(kW, kH)),
                               Helper::SImageMetric(m_HDR.data(), Helper::CSize(kW, kH)));
        ASSERT_TRUE(Window()->Init());
        Masks()->OnSelectMask(m_Kind);
        ASSERT_TRUE(Masks()->IsMaskSelected());
    }
    void TearDown() override
    {
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        m_pWindow.reset();
    }

    CSelectivePainter* Window() const { return m_pWindow.get(); }
    CSePa_Painter* Painter() const { return m_pWindow->m_pPainter; }
    CSePa_Image* View() const { return m_pWindow->GetImageView(); }
    CSePa_MaskContainer* Masks() const { return m_pWindow->m_pMaskContainer; }
    CSePa_PaintParam* Param() const { return m_pWindow->AccessPaintParam(); }
    CSePa_MaskBuffer* Mask() const { return Masks()->AccessSelectedMask(); }
    std::vector<unsigned short> MaskCopy() const
    {
        return std::vector<unsigned short>(Mask()->Data(), Mask()->Data() + Mask()->SampleCount());
    }
    std::vector<unsigned short> ResultCopy() const
    {
        const Helper::SImageMetric r = Painter()->GetDestImage();
        return std::vector<unsigned short>(r.buffer, r.buffer + static_cast<size_t>(kW) * kH * 3);
    }
    unsigned short MaskAt(int x, int y) const { return Mask()->Data()[static_cast<size_t>(y) * kW + x]; }

    // The brush size range reaches 1024 pixels; the relative size that gives `size` pixels.
    void SetBrushSize(int size)
    {
        Param()->Init(1.0f);
        Param()->SetBrushSizeRel(static_cast<float>(size - 2) / 1022.0f);
        ASSERT_EQ(Param()->GetBrushSize(), size);
    }

    // Shows the window and waits for it; the view then shows the painter's picture.
    void ShowWindow()
    {
        Window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
        QCoreApplication::processEvents();
    }

    // The view alone as a window of the given size (the window's size follows the screen).
    void ShowViewAlone(int w, int h)
    {
        View()->setParent(nullptr);
        View()->setFixedSize(w, h);
        View()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(View()));
        Window()->Update(1);
    }

    std::vector<unsigned short> m_Source;
    std::vector<unsigned short> m_HDR;
    std::unique_ptr<CSelectivePainter> m_pWindow;
    const D m_Kind{D::eSTANDARD, D::eEXPOSE_POS};
};

// Counts the lines of captured output that contain the text.
inline int CountLines(const std::string& out, const std::string& text)
{
    int n = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1))
        ++n;
    return n;
}
} // namespace painter_support
