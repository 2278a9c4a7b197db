/*
 * Builds the paint strip and turns each choice of the user into a changed parameter or painter
 * mode plus an update signal. The paint-mode buttons go through a table to the painter's mode,
 * while the brush, pick and slider slots write into m_PaintParam. In each case the new state is
 * stored before SigUpdate goes out, so a receiver already reads the new value. The other way
 * round, Init checks the brush and pick buttons from the parameters and Update sets the sliders
 * from them. EnableControls then chooses from the painter's mode which object each capsule shows.
 */
#include "windows/selectivepainter/controls/CSePa_PaintControls.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QSpacerItem>

#include <cstdio>

#include "windows/selectivepainter/controls/CSePa_ControlBase.h"
#include "windows/selectivepainter/CSelectivePainter.h"
#include "kit/GUIHideCapsule.h"
#include "kit/GUISlider.h"
#include "paint/MP_paint.h"
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"
#include "windows/selectivepainter/CSePa_Painter.h"
#include "windows/selectivepainter/masks/SePa_Log.h"

namespace
{
// One row per paint-mode button id: whether the button exists, its icon and tooltip key, the painter's
// mode and the update flags its choice sends.
struct SPaintModeRow
{
    // A row without a button still has to stay in the table, because the button id is the index of
    // its row.
    bool bCreated;
    const char* pIcon;
    const char* pToolTip;
    CSePa_Painter::EMode eMode;
    // OnEdit passes these flags to SigUpdate unchanged.
    quint32 uiFlags;
};

// The rows must stand in the order of EPaintButton: id 3, for instance, reads the fourth row and
// gives eSUBTRACT_CLIP. The tooltip keys are only marked for translation here and translated by
// tr() in the constructor, so their context has to remain the class name. A row with a null
// tooltip must keep bCreated false, since the constructor translates the tooltip of each row it
// creates.
const SPaintModeRow kPaintModeRows[CSePa_PaintControls::eBUTTON_COUNT] = {
    {true, "SP_paint_add",
     QT_TRANSLATE_NOOP("CSePa_PaintControls", "tooltip Selective Painter Window Paint Mode Add"),
     CSePa_Painter::eADD, 4},
    {true, "SP_paint_add_clip",
     QT_TRANSLATE_NOOP("CSePa_PaintControls", "tooltip Selective Painter Window Paint Mode Add Clip"),
     CSePa_Painter::eADD_CLIP, 4},
    {true, "SP_paint_sub",
     QT_TRANSLATE_NOOP("CSePa_PaintControls", "tooltip Selective Painter Window Paint Mode Subtract"),
     CSePa_Painter::eSUBTRACT, 4},
    {true, "SP_paint_sub_clip",
     QT_TRANSLATE_NOOP("CSePa_PaintControls", "tooltip Selective Painter Window Paint Mode Subtract Clip"),
     CSePa_Painter::eSUBTRACT_CLIP, 4},
    {false, "SP_paint_smooth", nullptr, CSePa_Painter::eSMOOTH, 4},
    {false, "SP_create_mask", nullptr, CSePa_Painter::ePICK, 8},
    {true, "SP_fill_mask",
     QT_TRANSLATE_NOOP("CSePa_PaintControls", "tooltip Selective Painter Window Paint Mode Fill"),
     CSePa_Painter::eFILL, 0},
};

QString PaintControlsToolTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}

GUI::CPushButton* PaintControlsButton(QWidget* parent, const char* icon, const QString& toolTip)
{
    auto* button = new GUI::CPushButton(parent);
    button->setFixedSize(30, 30);
    button->setCheckable(true);
    button->setChecked(false);
    // The empty fallback icon means that a name missing from the icon theme leaves the button
    // without a picture but still usable.
    button->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
    button->setToolTip(PaintControlsToolTip(toolTip));
    return button;
}
} // namespace

CSePa_PaintControls::CSePa_PaintControls(CSelectivePainter* pSelectivePainter)
    : GUI::CSectionFrame(pSelectivePainter), m_pSelectivePainter(pSelectivePainter)
{
    // The width is read once, while the strip is built, so a later change of it does not alter the
    // spacing. A width of 1499 gives spacings of 0 and 10, a width of 1500 gives 30 and 20; a null
    // painter counts as narrow.
    const bool narrow = !pSelectivePainter || pSelectivePainter->m_iWidth < 1500;
    m_iGroupSpacing = narrow ? 0 : 30;
    m_iSliderSpacing = narrow ? 10 : 20;

    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    auto* layout = new QHBoxLayout(this);
    layout->addItem(new QSpacerItem(10, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));

    // The paint modes.
    auto* paintModes = new QHBoxLayout();
    paintModes->setContentsMargins(0, 0, 0, 0);
    m_pPaintModeGroup = new GUI::CButtonGroup(this);
    for (int id = 0; id < eBUTTON_COUNT; ++id)
    {
        const SPaintModeRow& row = kPaintModeRows[id];
        // The skipped ids 4 and 5 keep their null entries in m_apPaintModeButtons.
        if (!row.bCreated)
            continue;
        GUI::CPushButton* button = PaintControlsButton(this, row.pIcon, tr(row.pToolTip));
        m_apPaintModeButtons[static_cast<size_t>(id)] = button;
        paintModes->addWidget(button);
        m_pPaintModeGroup->AddButton(button, id);
        // The gap after ids 1 and 3 sets the add pair, the subtract pair and the fill button
        // apart.
        if (id == eBUTTON_ADD_CLIP || id == eBUTTON_SUBTRACT_CLIP)
            paintModes->addItem(new QSpacerItem(10, 1, QSizePolicy::Maximum, QSizePolicy::Fixed));
    }
    layout->addLayout(paintModes, 1);
    connect(m_pPaintModeGroup, &GUI::CButtonGroup::SigButtonPressed, this, &CSePa_PaintControls::OnEdit);
    layout->addSpacing(m_iGroupSpacing);

    // The brush kind in draw modes, the pick source in pick mode, one capsule for each pair.
    auto* modes = new QHBoxLayout();
    modes->setContentsMargins(0, 0, 0, 0);
    modes->setSpacing(2);
    m_pBrushModeGroup = new QButtonGroup(this);
    m_pBrushModeGroup->setExclusive(true);
    m_pPickModeGroup = new QButtonGroup(this);
    m_pPickModeGroup->setExclusive(true);
    const char* const brushIcons[2] = {"SP_mode_fill", "SP_mode_raycast"};
    const QString brushTips[2] = {tr("tooltip Selective Painter Window Brush Mode Fill"),
                                  tr("tooltip Selective Painter Window Brush Mode Raycast")};
    const char* const pickIcons[2] = {"SP_create_fromcolor", "SP_create_fromluminance"};
    const QString pickTips[2] = {tr("tooltip Selective Painter Window Pick Mode Color"),
                                 tr("tooltip Selective Painter Window Pick Mode Luminanz")};
    for (int i = 0; i < 2; ++i)
    {
        auto* capsule = new GUI::CPushButtonHideCapsule(this);
        GUI::CPushButton* brush = PaintControlsButton(capsule, brushIcons[i], brushTips[i]);
        GUI::CPushButton* pick = PaintControlsButton(capsule, pickIcons[i], pickTips[i]);
        // The brush button is added before the pick button to match m_iBrushModeObject (0) and
        // m_iPickModeObject (1), the numbers EnableControls hands to ShowObject. The group ids
        // below are the loop index instead, and the slots compare them with 1.
        capsule->AddObject(brush);
        capsule->AddObject(pick);
        m_pBrushModeGroup->addButton(brush, i);
        m_pPickModeGroup->addButton(pick, i);
        m_apModeCapsules[static_cast<size_t>(i)] = capsule;
        m_apBrushModeButtons[static_cast<size_t>(i)] = brush;
        m_apPickModeButtons[static_cast<size_t>(i)] = pick;
        modes->addWidget(capsule, 0, Qt::AlignVCenter);
    }
    // idPressed comes from a press and not from setChecked, which is why Init can check buttons
    // without changing parameters or sending updates. It also fires when the button already
    // checked is pressed again.
    connect(m_pBrushModeGroup, &QButtonGroup::idPressed, this, &CSePa_PaintControls::OnBrushMode);
    connect(m_pPickModeGroup, &QButtonGroup::idPressed, this, &CSePa_PaintControls::OnPickMode);
    layout->addLayout(modes, 1);
    layout->addSpacing(m_iGroupSpacing);

    // The sliders.
    auto* sliders = new QHBoxLayout();
    sliders->setContentsMargins(0, 0, 0, 0);
    sliders->setSpacing(2);
    m_pSizeToleranceCapsule = new GUI::CSliderHideCapsule(this);
    m_pSizeSlider = CreateSlider(tr("Size"), tr("tooltip Selective Painter Window Brush Size"));
    m_pToleranceSlider = CreateSlider(tr("Toleranz"), tr("tooltip Selective Painter Window Pick Tolerance"));
    // As with the mode buttons, the order counts: size is object 0 and tolerance object 1 of the
    // shared capsule.
    m_pSizeToleranceCapsule->AddObject(m_pSizeSlider);
    m_pSizeToleranceCapsule->AddObject(m_pToleranceSlider);
    m_pOpacityCapsule = new GUI::CSliderHideCapsule(this);
    m_pOpacitySlider = CreateSlider(tr("Opacity"), tr("tooltip Selective Painter Window Brush Opacity"));
    m_pOpacityCapsule->AddObject(m_pOpacitySlider);
    m_pEdgeDetectCapsule = new GUI::CSliderHideCapsule(this);
    m_pEdgeDetectSlider =
        CreateSlider(tr("Edgedetect"), tr("tooltip Selective Painter Window Brush Edgedetect"));
    m_pEdgeDetectCapsule->AddObject(m_pEdgeDetectSlider);
    m_pSoftnessCapsule = new GUI::CSliderHideCapsule(this);
    m_pSoftnessSlider = CreateSlider(tr("Softness"), tr("tooltip Selective Painter Window Brush Softness"));
    m_pSoftnessCapsule->AddObject(m_pSoftnessSlider);
    GUI::CSliderHideCapsule* const capsules[4] = {m_pSizeToleranceCapsule, m_pOpacityCapsule,
                                                  m_pEdgeDetectCapsule, m_pSoftnessCapsule};
    for (int i = 0; i < 4; ++i)
    {
        if (i > 0)
            sliders->addSpacing(m_iSliderSpacing);
        sliders->addWidget(capsules[i], 0, Qt::AlignVCenter);
    }
    connect(m_pSizeSlider, &GUI::CSlider::SigValueChanged, this, &CSePa_PaintControls::OnBrushSize);
    connect(m_pToleranceSlider, &GUI::CSlider::SigValueChanged, this, &CSePa_PaintControls::OnTolerance);
    connect(m_pOpacitySlider, &GUI::CSlider::SigValueChanged, this, &CSePa_PaintControls::OnOpacity);
    connect(m_pEdgeDetectSlider, &GUI::CSlider::SigValueChanged, this, &CSePa_PaintControls::OnEdgeDetect);
    connect(m_pSoftnessSlider, &GUI::CSlider::SigValueChanged, this, &CSePa_PaintControls::OnSoftness);
    layout->addLayout(sliders, 1);

    layout->addItem(new QSpacerItem(10, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
    // This resets the parameters only. The sliders and the checked buttons take their state from
    // Init and Update, which have to run afterwards.
    Clear();
}

GUI::CSlider* CSePa_PaintControls::CreateSlider(const QString& name, const QString& toolTip)
{
    // All five sliders are made alike, with a range of 0 to 100 and a reset value of 0.5; what
    // differs is the name, the tooltip and the slot connected to each.
    auto* slider = new GUI::CSlider(this, name, tr("-"), tr("+"), QStringLiteral("%"), 0, 100, -1);
    slider->SetSingleStep(-1);
    slider->SetResetValueFloat(0.5f);
    slider->SetStyleSheet(QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"));
    slider->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    slider->setMinimumWidth(110);
    slider->setMaximumWidth(220);
    slider->setToolTip(PaintControlsToolTip(toolTip));
    return slider;
}

GUI::CPushButton* CSePa_PaintControls::PaintModeButton(int iId) const
{
    // Null comes back for an id outside 0 to 6 and also for ids 4 and 5, which have no button, so
    // a caller has to test the result.
    if (iId < 0 || iId >= eBUTTON_COUNT)
        return nullptr;
    return m_apPaintModeButtons[static_cast<size_t>(iId)];
}

void CSePa_PaintControls::Init()
{
    const Helper::SImageMetric source =
        m_pSelectivePainter ? m_pSelectivePainter->GetSourceImage() : Helper::SImageMetric();
    // The brush size is matched to the image's width and height when there is a valid source
    // image; otherwise Init gets the fixed value 0.5.
    if (source.IsValid())
        m_PaintParam.Init(
            MP_UI_MatchSPBrushSizeToReferenceSize(source.size.width(), source.size.height(), 1.0f));
    else
        m_PaintParam.Init(0.5f);

    // Checking a button of an exclusive group unchecks its partner; no slot runs.
    m_apBrushModeButtons[m_PaintParam.IsRayCast() ? 1 : 0]->setChecked(true);
    m_apPickModeButtons[m_PaintParam.IsPickLuminance() ? 1 : 0]->setChecked(true);
    m_pPaintModeGroup->ReleaseButtons(true);
}

void CSePa_PaintControls::Update()
{
    SePa_TraceUpdate("paint", -1);
    // The second argument keeps the sliders silent. With signals, each line would run its slot,
    // write the value back into the parameters and send SigUpdate(20) in the middle of an update.
    m_pSizeSlider->SetValueFloat(m_PaintParam.GetBrushSizeRel(), true);
    m_pToleranceSlider->SetValueFloat(m_PaintParam.GetToleranceRel(), true);
    m_pOpacitySlider->SetValueFloat(m_PaintParam.GetOpacityRel(), true);
    m_pEdgeDetectSlider->SetValueFloat(m_PaintParam.GetEdgeDetectRel(), true);
    m_pSoftnessSlider->SetValueFloat(m_PaintParam.GetSoftnessRel(), true);
    EnableControls();
}

void CSePa_PaintControls::EnableControls()
{
    // Without a painter all three mode flags are false, so each capsule gets -1, which selects no
    // object.
    const CSePa_Painter* painter = m_pSelectivePainter ? m_pSelectivePainter->m_pPainter : nullptr;
    const bool draw = painter && painter->IsDrawMode();
    const bool pick = painter && painter->IsPickMode();
    const bool fill = painter && painter->IsFillMode();

    if (m_pSelectivePainter && m_pSelectivePainter->IsImageActive())
    {
        const CSePa_MaskContainer* masks = m_pSelectivePainter->m_pMaskContainer;
        // The paint modes can be chosen only with an active image and a selected mask.
        m_pPaintModeGroup->SetEnabled(masks && masks->IsMaskSelected());
        // A draw mode gives 0 and shows both brush buttons, pick mode gives 1 and shows both pick
        // buttons, and fill mode gives -1.
        const int shown = draw ? m_iBrushModeObject : (pick ? m_iPickModeObject : -1);
        for (GUI::CPushButtonHideCapsule* capsule : m_apModeCapsules)
            capsule->ShowObject(shown);
    }
    else
    {
        m_pPaintModeGroup->SetEnabled(false);
        for (GUI::CPushButtonHideCapsule* capsule : m_apModeCapsules)
            capsule->ShowObject(-1);
    }
    // The slider capsules depend on the painter's mode alone, not on the active image. Pick mode
    // leaves just the tolerance slider, fill mode just the opacity slider, and a draw mode shows
    // size, opacity, edge detection and softness.
    m_pSizeToleranceCapsule->ShowObject(draw ? m_iSizeObject : (pick ? m_iToleranceObject : -1));
    m_pOpacityCapsule->ShowObject(draw || fill ? m_iOpacityObject : -1);
    m_pEdgeDetectCapsule->ShowObject(draw ? m_iEdgeDetectObject : -1);
    m_pSoftnessCapsule->ShowObject(draw ? m_iSoftnessObject : -1);
}

void CSePa_PaintControls::Clear()
{
    // The sliders follow at the next Update; the checked brush and pick buttons are not touched
    // there but in Init.
    m_PaintParam.Reset();
}

void CSePa_PaintControls::OnEdit(int iButtonId)
{
    std::printf("CSePa_PaintControls::OnEdit() -> Button id: %d\n", iButtonId);
    std::fflush(stdout);
    // An id outside the table keeps these defaults, so the painter is set to eNONE and the signal
    // carries 0. Id 1 gives eADD_CLIP with 4, id 6 gives eFILL with 0.
    CSePa_Painter::EMode mode = CSePa_Painter::eNONE;
    quint32 flags = 0;
    if (iButtonId >= 0 && iButtonId < eBUTTON_COUNT)
    {
        mode = kPaintModeRows[iButtonId].eMode;
        flags = kPaintModeRows[iButtonId].uiFlags;
    }
    // The mode has to be set before the signal, because EnableControls asks the painter for it.
    if (m_pSelectivePainter && m_pSelectivePainter->m_pPainter)
        m_pSelectivePainter->m_pPainter->SetActive(mode);
    emit SigUpdate(flags);
}

void CSePa_PaintControls::OnStopPainting()
{
    SePa_LogLine("CSePa_PaintControls::OnStopPainting()");
    // Init passes true here for a silent release, this slot passes false. The painter's mode is
    // not set in this method itself.
    m_pPaintModeGroup->ReleaseButtons(false);
}

void CSePa_PaintControls::OnBrushMode(int iId)
{
    SePa_LogLine("CSePa_PaintControls::OnBrushMode()");
    // Id 1 is the ray cast button and id 0 the fill button, as numbered in the constructor's loop.
    m_PaintParam.EnableRayCast(iId == 1);
    emit SigUpdate(4);
}

void CSePa_PaintControls::OnPickMode(int iId)
{
    SePa_LogLine("CSePa_PaintControls::OnPickMode()");
    m_PaintParam.EnablePickLuminance(iId == 1);
    // The pick source is stored but the signal carries no flag, unlike the brush kind with its 4.
    emit SigUpdate(0);
}

void CSePa_PaintControls::OnBrushSize()
{
    SePa_LogLine("CSePa_PaintControls::OnBrushSize()");
    // The slider signal is used only as a trigger and the value is read back from the slider. The
    // 20 sent next is 16 + 4, so it includes the bit that the draw modes send.
    m_PaintParam.SetBrushSizeRel(m_pSizeSlider->GetValueFloat());
    emit SigUpdate(20);
}

void CSePa_PaintControls::OnTolerance()
{
    SePa_LogLine("CSePa_PaintControls::OnTolerance()");
    // This slider shares its capsule with the size slider and is shown in pick mode.
    m_PaintParam.SetToleranceRel(m_pToleranceSlider->GetValueFloat());
    emit SigUpdate(20);
}

void CSePa_PaintControls::OnOpacity()
{
    SePa_LogLine("CSePa_PaintControls::OnOpacity()");
    // Draw and fill modes show the same opacity slider, so both work with this one stored value.
    m_PaintParam.SetOpacityRel(m_pOpacitySlider->GetValueFloat());
    emit SigUpdate(20);
}

void CSePa_PaintControls::OnEdgeDetect()
{
    SePa_LogLine("CSePa_PaintControls::OnEdgeDetect()");
    m_PaintParam.SetEdgeDetectRel(m_pEdgeDetectSlider->GetValueFloat());
    emit SigUpdate(20);
}

void CSePa_PaintControls::OnSoftness()
{
    SePa_LogLine("CSePa_PaintControls::OnSoftness()");
    m_PaintParam.SetSoftnessRel(m_pSoftnessSlider->GetValueFloat());
    emit SigUpdate(20);
}
