// The selective painter's keys: they come from the shortcut registry, which lives with the main
// window, in its category "SelectivePainter".
#include <QShortcut>

#include "windows/selectivepainter/CSelectivePainter.h"

#include "kit/GUIBaseWidgets.h"
#include "kit/GUISlider.h"
#include "windows/selectivepainter/controls/CSePa_CentralControls.h"
#include "windows/selectivepainter/controls/CSePa_MaskControls.h"
#include "kit/CShortcutHelper.h"
#include "windows/selectivepainter/controls/CSePa_MaskDisplayControls.h"
#include "windows/selectivepainter/controls/CSePa_PaintControls.h"

// The category is set before the first panel asks for a key, so the names passed by the panels are
// looked up under it. The four panels must already exist here, because their pointers are used
// unchecked; without a helper the window simply gets no keys.
void CSelectivePainter::CreateShortcuts(CShortcutHelper* pShortcuts)
{
    if (!pShortcuts)
        return;
    pShortcuts->SetCategory(QStringLiteral("SelectivePainter"));
    m_pMaskDisplayControls->CreateShortcuts(pShortcuts);
    m_pCentralControls->CreateShortcuts(pShortcuts);
    m_pPaintControls->CreateShortcuts(pShortcuts);
    m_pMaskControls->CreateShortcuts(pShortcuts);
}

void CSePa_PaintControls::CreateShortcuts(CShortcutHelper* pShortcuts)
{
    if (!pShortcuts)
        return;
    // The paint modes by button id; smooth and pick have no button and so no key.
    static const char* const paintModeNames[eBUTTON_COUNT] = {
        "paintModeAdd",    "paintModeAddClip", "paintModeSubtract", "paintModeSubtractClip",
        "paintModeSmooth", "paintModePick",    "paintModeFill"};
    // The id indexes both the name table and m_apPaintModeButtons, so the names must stay in the
    // order of the button ids. Id 4, for example, finds "paintModeSmooth" but no button, and is
    // skipped before a shortcut is requested.
    for (int id = 0; id < eBUTTON_COUNT; ++id)
    {
        GUI::CPushButton* button = m_apPaintModeButtons[static_cast<size_t>(id)];
        if (!button)
            continue;
        // The key clicks the button instead of setting the mode itself, so it takes the same path
        // as the mouse, and a disabled button ignores it. A null shortcut leaves the mode without
        // a key.
        if (QShortcut* s = pShortcuts->CreateShortcut(this, QLatin1String(paintModeNames[id]), 0))
            connect(s, &QShortcut::activated, button, &QAbstractButton::click);
    }
    static const char* const brushModeNames[2] = {"brushModeFill", "brushModeRaycast"};
    for (int i = 0; i < 2; ++i)
        if (QShortcut* s = pShortcuts->CreateShortcut(this, QLatin1String(brushModeNames[i]), 0))
            connect(s, &QShortcut::activated, m_apBrushModeButtons[static_cast<size_t>(i)],
                    &QAbstractButton::click);

    // The table reads the slider members when it is built, so the sliders must exist by now. The
    // size slider has an A and a B name for each direction, which allows two separate keys for the
    // same step.
    const struct
    {
        const char* pName;
        GUI::CSlider* pSlider;
        bool bPlus;
    } steps[] = {{"brushSizePlusA", m_pSizeSlider, true},
                 {"brushSizePlusB", m_pSizeSlider, true},
                 {"brushSizeMinusA", m_pSizeSlider, false},
                 {"brushSizeMinusB", m_pSizeSlider, false},
                 {"brushOpacityPlus", m_pOpacitySlider, true},
                 {"brushOpacityMinus", m_pOpacitySlider, false},
                 {"brushEdgeDetectPlus", m_pEdgeDetectSlider, true},
                 {"brushEdgeDetectMinus", m_pEdgeDetectSlider, false},
                 {"brushSoftnessPlus", m_pSoftnessSlider, true},
                 {"brushSoftnessMinus", m_pSoftnessSlider, false}};
    for (const auto& step : steps)
    {
        QShortcut* s = pShortcuts->CreateShortcut(this, QLatin1String(step.pName), 0);
        if (!s)
            continue;
        if (step.bPlus)
            connect(s, &QShortcut::activated, step.pSlider, &GUI::CSlider::SingleStepPlus);
        else
            connect(s, &QShortcut::activated, step.pSlider, &GUI::CSlider::SingleStepMinus);
    }
}

void CSePa_MaskDisplayControls::CreateShortcuts(CShortcutHelper* pShortcuts)
{
    if (!pShortcuts)
        return;
    // One name serves two shortcuts: requested with modifier 0 it leads to the minimum overwrite,
    // requested with Shift to the maximum. Either may come back null without affecting the other.
    const QString name = QStringLiteral("toggleMaskOpacity");
    if (QShortcut* s = pShortcuts->CreateShortcut(this, name, 0))
        connect(s, &QShortcut::activated, this, &CSePa_MaskDisplayControls::OnOpacityOverwriteMin);
    if (QShortcut* s = pShortcuts->CreateShortcut(this, name, Qt::ShiftModifier))
        connect(s, &QShortcut::activated, this, &CSePa_MaskDisplayControls::OnOpacityOverwriteMax);
}
