// The mask panel's composite and texture pages: the composite picture with its switches and sliders,
// the texture with its sliders, the defaults button of both, and their part of the panel's refresh.
#include "windows/selectivepainter/controls/CSePa_MaskControls.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QSpacerItem>

#include <cstdio>
#include <iterator>

#include "windows/selectivepainter/CSelectivePainter.h"
#include "services/CDialogAnswerer.h"
#include "kit/GUISlider.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "windows/selectivepainter/masks/CSePa_ImageContainer.h"
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"
#include "windows/selectivepainter/CSePa_Painter.h"
#include "windows/selectivepainter/CSePa_Thumbnail.h"
#include "windows/selectivepainter/masks/ISePa_CompositeImageHost.h"
#include "windows/selectivepainter/masks/SSePa_Param.h"

namespace
{
// The loader's result as the console line names it.
const char* MaskPagesLoadResultName(int result)
{
    // Zero has no case here because LoadImage handles success before asking for a name. A code
    // outside the four, such as -3, gives "___UNKNOWN___", so the console line still gets a text.
    switch (result)
    {
    case -1:
        return "MP_OUTOFMEMORY";
    case -2:
        return "MP_ZEROPOINTER";
    case -7:
        return "MP_NORESOLUTION";
    case -8:
        return "MP_NOPATH";
    default:
        return "___UNKNOWN___";
    }
}

// A 1 x 1 spacer that takes the row's free width.
QSpacerItem* MaskPagesSpacer()
{
    // Each call has to return a new item: addItem hands it to the layout, which deletes it, so one
    // spacer cannot be used twice in a row.
    return new QSpacerItem(1, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
}
} // namespace

// ---- building the pages -------------------------------------------------------------------------------

void CSePa_MaskControls::AddPageSliders(QBoxLayout* pLayout, const SPageSlider* pSliders, int iCount)
{
    // The table's order is the order on the page. The keys are only marked with QT_TR_NOOP in the
    // tables and are translated here, so a new row needs that mark for its texts to be collected
    // for translation.
    for (int i = 0; i < iCount; ++i)
    {
        const SPageSlider& s = pSliders[i];
        *s.ppSlider = CreateSlider(this, tr(s.pName), tr(s.pToolTip), s.fReset);
        // The member behind ppSlider has to be filled before this line, since the connection is
        // made on the slider it points to. The slots take no arguments and read the value back
        // from their slider member instead.
        connect(*s.ppSlider, &GUI::CSlider::SigValueChanged, this, s.pSlot);
        pLayout->addWidget(*s.ppSlider);
    }
}

void CSePa_MaskControls::CreateCompositeControls(QBoxLayout* pLayout)
{
    // Without a layout the page's members stay null. UpdateCompositeControls uses them without a
    // check, so the page has to be built before the first refresh that reaches it.
    if (!pLayout)
        return;
    // Made without a parent: the layout it is added to places it under the widget that carries the
    // layout, which then owns it.
    m_pCOM_Thumbnail = new CSePa_Thumbnail(true, nullptr);
    m_pCOM_Thumbnail->SetFixedSize(Helper::CSize(165, 123));
    m_pCOM_Thumbnail->setToolTip(ToolTip(tr("tooltip Selective Painter Window Composite Image Selector")));
    connect(m_pCOM_Thumbnail, &QPushButton::clicked, this, &CSePa_MaskControls::COM_OnImageClicked);
    pLayout->addWidget(m_pCOM_Thumbnail, 0, Qt::AlignHCenter);

    // A spacer on either side shares the row's free width, so the two switches stay together in
    // the middle of the page.
    auto* switches = new QHBoxLayout();
    switches->addItem(MaskPagesSpacer());
    m_pCOM_TilingButton =
        CreateButton(this, "SP_Tiling", tr("tooltip Selective Painter Window Composite Image Tiling"), true);
    connect(m_pCOM_TilingButton, &QPushButton::clicked, this, &CSePa_MaskControls::COM_OnTiling);
    switches->addWidget(m_pCOM_TilingButton, 0, Qt::AlignLeft);
    m_pCOM_AutoAspectButton = CreateButton(
        this, "SP_AspectLock", tr("tooltip Selective Painter Window Composite Image Auto Aspect"), true);
    connect(m_pCOM_AutoAspectButton, &QPushButton::clicked, this, &CSePa_MaskControls::COM_OnAutoAspect);
    switches->addWidget(m_pCOM_AutoAspectButton, 0, Qt::AlignLeft);
    switches->addItem(MaskPagesSpacer());
    pLayout->addLayout(switches);

    // The aspect row comes first so that its slider sits directly under the auto aspect switch,
    // which decides whether it can be used. The reset values come from SSePa_MaskParam's own
    // default functions, so they are not repeated as numbers here.
    const SPageSlider sliders[] = {
        {&m_pCOM_AspectSlider, QT_TR_NOOP("Aspect"),
         QT_TR_NOOP("tooltip Selective Painter Window Composite Image Aspect"),
         SSePa_MaskParam::sCOM_DefaultAspectRel(), &CSePa_MaskControls::COM_OnAspect},
        {&m_pCOM_ZoomSlider, QT_TR_NOOP("Zoom"),
         QT_TR_NOOP("tooltip Selective Painter Window Composite Image Zoom"),
         SSePa_MaskParam::sCOM_DefaultZoomRel(), &CSePa_MaskControls::COM_OnZoom},
        {&m_pCOM_ScrollHSlider, QT_TR_NOOP("Scroll horizontal"),
         QT_TR_NOOP("tooltip Selective Painter Window Composite Image Scroll Horizontal"),
         SSePa_MaskParam::sCOM_DefaultScrollHRel(), &CSePa_MaskControls::COM_OnScrollH},
        {&m_pCOM_ScrollVSlider, QT_TR_NOOP("Scroll vertical"),
         QT_TR_NOOP("tooltip Selective Painter Window Composite Image Scroll Vertical"),
         SSePa_MaskParam::sCOM_DefaultScrollVRel(), &CSePa_MaskControls::COM_OnScrollV},
        {&m_pCOM_LuminanceSlider, QT_TR_NOOP("Luminance"),
         QT_TR_NOOP("tooltip Selective Painter Window Composite Image Luminance"),
         SSePa_MaskParam::sCOM_DefaultLuminanceRel(), &CSePa_MaskControls::COM_OnLuminance},
    };
    // The count follows the table, so a row can be added or taken out without another change here.
    // The table may be local because AddPageSliders has read all of it by the time it returns.
    AddPageSliders(pLayout, sliders, static_cast<int>(std::size(sliders)));
    // Each page passes the address of its own button member, because the two refresh methods
    // enable their defaults buttons by different conditions.
    CreateCommonControls(pLayout, &m_pCOM_DefaultsButton);
}

void CSePa_MaskControls::CreateTextureControls(QBoxLayout* pLayout)
{
    if (!pLayout)
        return;
    m_pTXT_Thumbnail = new CSePa_Thumbnail(true, nullptr);
    m_pTXT_Thumbnail->SetFixedSize(Helper::CSize(123, 123));
    m_pTXT_Thumbnail->setToolTip(ToolTip(tr("tooltip Selective Painter Window Texture Selector")));
    connect(m_pTXT_Thumbnail, &QPushButton::clicked, this, &CSePa_MaskControls::TXT_OnTextureClicked);
    pLayout->addWidget(m_pTXT_Thumbnail, 0, Qt::AlignHCenter);

    // Same scheme as the composite table. A slider added here also needs a line in
    // UpdateTextureControls, both for its value and in the list that enables the sliders.
    const SPageSlider sliders[] = {
        {&m_pTXT_ScaleSlider, QT_TR_NOOP("Scale"),
         QT_TR_NOOP("tooltip Selective Painter Window Texture Scale"),
         SSePa_MaskParam::sTXT_DefaultScaleRel(), &CSePa_MaskControls::TXT_OnScale},
        {&m_pTXT_SpecularitySlider, QT_TR_NOOP("Specularity"),
         QT_TR_NOOP("tooltip Selective Painter Window Texture Specularity"),
         SSePa_MaskParam::sTXT_DefaultSpecularityRel(), &CSePa_MaskControls::TXT_OnSpecularity},
        {&m_pTXT_LuminanceSlider, QT_TR_NOOP("Luminance"),
         QT_TR_NOOP("tooltip Selective Painter Window Texture Luminance"),
         SSePa_MaskParam::sTXT_DefaultLuminanceRel(), &CSePa_MaskControls::TXT_OnLuminance},
        {&m_pTXT_ImageStructureSlider, QT_TR_NOOP("Image structure"),
         QT_TR_NOOP("tooltip Selective Painter Window Texture Image Structure"),
         SSePa_MaskParam::sTXT_DefaultImageStructureRel(), &CSePa_MaskControls::TXT_OnImageStructure},
        {&m_pTXT_DistortHSlider, QT_TR_NOOP("Distortion horizontal"),
         QT_TR_NOOP("tooltip Selective Painter Window Texture Distortion Horizontal"),
         SSePa_MaskParam::sTXT_DefaultDistortHRel(), &CSePa_MaskControls::TXT_OnDistortH},
        {&m_pTXT_DistortVSlider, QT_TR_NOOP("Distortion vertical"),
         QT_TR_NOOP("tooltip Selective Painter Window Texture Distortion Vertical"),
         SSePa_MaskParam::sTXT_DefaultDistortVRel(), &CSePa_MaskControls::TXT_OnDistortV},
        {&m_pTXT_ColorSourceSlider, QT_TR_NOOP("Color source"),
         QT_TR_NOOP("tooltip Selective Painter Window Texture Color source"),
         SSePa_MaskParam::sTXT_DefaultColorSourceRel(), &CSePa_MaskControls::TXT_OnColorSource},
    };
    AddPageSliders(pLayout, sliders, static_cast<int>(std::size(sliders)));
    CreateCommonControls(pLayout, &m_pTXT_DefaultsButton);
}

// ---- values of the selected mask ------------------------------------------------------------------------

void CSePa_MaskControls::COM_OnZoom()
{
    // The other value slots follow this pattern. The value has to be in the parameters before
    // Recalculate, otherwise the result would be made with the previous one, and the signal comes
    // last so that listeners find the new result. With no parameters the write is skipped, but the
    // recalculation and the signal still take place.
    if (SSePa_MaskParam* param = SelectedMaskParam())
        param->fCOM_ZoomRel = m_pCOM_ZoomSlider->GetValueFloat();
    Recalculate();
    emit SigUpdate(1);
}

void CSePa_MaskControls::COM_OnScrollH()
{
    if (SSePa_MaskParam* param = SelectedMaskParam())
        param->fCOM_ScrollHRel = m_pCOM_ScrollHSlider->GetValueFloat();
    Recalculate();
    emit SigUpdate(1);
}

void CSePa_MaskControls::COM_OnScrollV()
{
    if (SSePa_MaskParam* param = SelectedMaskParam())
        param->fCOM_ScrollVRel = m_pCOM_ScrollVSlider->GetValueFloat();
    Recalculate();
    emit SigUpdate(1);
}

void CSePa_MaskControls::COM_OnLuminance()
{
    // The composite and texture pages each have a luminance slider with a field of its own, so a
    // change here leaves fTXT_LuminanceRel as it is.
    if (SSePa_MaskParam* param = SelectedMaskParam())
        param->fCOM_LuminanceRel = m_pCOM_LuminanceSlider->GetValueFloat();
    Recalculate();
    emit SigUpdate(1);
}

void CSePa_MaskControls::COM_OnAspect()
{
    // The slider is enabled only while auto aspect is off, so user input normally reaches this
    // slot in that state.
    if (SSePa_MaskParam* param = SelectedMaskParam())
        param->fCOM_AspectRel = m_pCOM_AspectSlider->GetValueFloat();
    Recalculate();
    emit SigUpdate(1);
}

void CSePa_MaskControls::COM_OnTiling()
{
    // Qt emits clicked() after a checkable button has changed over, so isChecked() already gives
    // the new state.
    if (SSePa_MaskParam* param = SelectedMaskParam())
        param->bCOM_Tiling = m_pCOM_TilingButton->isChecked();
    Recalculate();
    emit SigUpdate(1);
}

void CSePa_MaskControls::COM_OnAutoAspect()
{
    // Only the switch is stored; this slot leaves fCOM_AspectRel alone, so the value set by hand
    // is there again once auto aspect is turned off. The aspect slider is greyed or released by
    // UpdateCompositeControls, not here.
    if (SSePa_MaskParam* param = SelectedMaskParam())
        param->bCOM_AutoAspect = m_pCOM_AutoAspectButton->isChecked();
    Recalculate();
    emit SigUpdate(1);
}

void CSePa_MaskControls::TXT_OnScale()
{
    if (SSePa_MaskParam* param = SelectedMaskParam())
        param->fTXT_ScaleRel = m_pTXT_ScaleSlider->GetValueFloat();
    Recalculate();
    emit SigUpdate(1);
}

void CSePa_MaskControls::TXT_OnSpecularity()
{
    if (SSePa_MaskParam* param = SelectedMaskParam())
        param->fTXT_SpecularityRel = m_pTXT_SpecularitySlider->GetValueFloat();
    Recalculate();
    emit SigUpdate(1);
}

void CSePa_MaskControls::TXT_OnLuminance()
{
    if (SSePa_MaskParam* param = SelectedMaskParam())
        param->fTXT_LuminanceRel = m_pTXT_LuminanceSlider->GetValueFloat();
    Recalculate();
    emit SigUpdate(1);
}

void CSePa_MaskControls::TXT_OnImageStructure()
{
    if (SSePa_MaskParam* param = SelectedMaskParam())
        param->fTXT_ImageStructureRel = m_pTXT_ImageStructureSlider->GetValueFloat();
    Recalculate();
    emit SigUpdate(1);
}

void CSePa_MaskControls::TXT_OnDistortH()
{
    if (SSePa_MaskParam* param = SelectedMaskParam())
        param->fTXT_DistortHRel = m_pTXT_DistortHSlider->GetValueFloat();
    Recalculate();
    emit SigUpdate(1);
}

void CSePa_MaskControls::TXT_OnDistortV()
{
    if (SSePa_MaskParam* param = SelectedMaskParam())
        param->fTXT_DistortVRel = m_pTXT_DistortVSlider->GetValueFloat();
    Recalculate();
    emit SigUpdate(1);
}

void CSePa_MaskControls::TXT_OnColorSource()
{
    if (SSePa_MaskParam* param = SelectedMaskParam())
        param->fTXT_ColorSourceRel = m_pTXT_ColorSourceSlider->GetValueFloat();
    Recalculate();
    emit SigUpdate(1);
}

void CSePa_MaskControls::Common_OnDefaults()
{
    std::printf("CSePa_MaskControls::Common_OnDefaults()\n");
    std::fflush(stdout);
    CSePa_MaskContainer* masks = m_pSelectivePainter ? m_pSelectivePainter->m_pMaskContainer : nullptr;
    // Stricter than the value slots, which go through SelectedMaskParam and so may write to the
    // spare record: with no mask selected nothing is reset, recalculated or signalled.
    if (!masks || !masks->IsMaskSelected())
        return;
    // The sliders and switches are not touched here. They take the restored values when the page's
    // update method next copies the parameters into them.
    if (SSePa_MaskParam* param = masks->GetSelectedMaskParam())
        param->SetParamDefaults();
    Recalculate();
    emit SigUpdate(1);
}

// ---- the texture ----------------------------------------------------------------------------------------

void CSePa_MaskControls::TXT_OnTextureClicked()
{
    // The slot only announces the current index and changes nothing; a new choice is written by
    // OnTextureSelected. Without parameters it sends -1, which fits the refresh, where an index
    // below 0 counts as no texture.
    const SSePa_MaskParam* param = SelectedMaskParam();
    emit SigSelectTexture(param ? param->iTXT_TextureIdx : -1);
}

void CSePa_MaskControls::OnTextureSelected(int iTextureIdx)
{
    SSePa_MaskParam* param = SelectedMaskParam();
    // Choosing the texture already in use costs no recalculation: with index 4 set, another 4
    // returns here, while 7 is stored and signalled. A negative index is not turned away; it is
    // stored and leaves the page's sliders disabled.
    if (!param || param->iTXT_TextureIdx == iTextureIdx)
        return;
    param->iTXT_TextureIdx = iTextureIdx;
    Recalculate();
    emit SigUpdate(1);
}

// ---- the composite picture ------------------------------------------------------------------------------

void CSePa_MaskControls::SetCompositeImageHost(ISePa_CompositeImageHost* pHost)
{
    // Only the pointer is kept, so the host has to stay alive as long as the picture can be
    // clicked, or be replaced by null first.
    m_pCompositeImageHost = pHost;
}

void CSePa_MaskControls::COM_OnImageClicked()
{
    // False covers a cancelled dialog, a mask that takes no picture and a failed load alike. The
    // mask's parameters are unchanged in these cases, so there is nothing to recalculate or to
    // announce.
    if (!LoadImage())
        return;
    // The buffer may keep its address and size: emptied, the thumbnail draws the new picture.
    m_pCOM_Thumbnail->Clear();
    Recalculate();
    emit SigUpdate(1);
}

bool CSePa_MaskControls::LoadImage()
{
    CSePa_MaskContainer* masks = m_pSelectivePainter ? m_pSelectivePainter->m_pMaskContainer : nullptr;
    CSePa_ImageContainer* images = m_pSelectivePainter ? m_pSelectivePainter->m_pImageContainer : nullptr;
    // These checks and the type check below come before the file dialog, so the user is not asked
    // for a file that could not be used.
    if (!masks || !images || !m_pCompositeImageHost)
        return false;
    const CSePa_MaskDescription mask = masks->GetSelectedMask();
    if (!mask.IsValid() || mask.Type() != CSePa_MaskDescription::eCOMPOSITE)
        return false;
    const QString path = m_pCompositeImageHost->ImageFileDialog();
    // An empty path is taken as a cancelled dialog and ends quietly, with neither a console line
    // nor a message box.
    if (path.isEmpty())
        return false;

    // The path and the picture's size are the mask's only once the picture is in its buffer: a file
    // that does not load leaves the mask as it was, with the picture it had.
    CSePa_ImageBuffer* image = images->AccessCompositeImage(mask.SubTypeIdx());
    // This value stands when the loader is not reached because the buffer is missing, has no data
    // or has no capacity, and is then printed as MP_ZEROPOINTER.
    int result = -2;
    int originalWidth = 0;
    int originalHeight = 0;
    QString reason;
    if (image && image->Data() && image->GetCapacity() != 0)
    {
        // A buffer with no extent is refused before the host is called: 0 x 600 gives -7, printed
        // as MP_NORESOLUTION. Otherwise the host is given the buffer's size to fill, and the
        // file's own size comes back separately in the two original values.
        result = image->Width() < 1 || image->Height() < 1
                     ? -7
                     : m_pCompositeImageHost->LoadImageToRGB48Buffer(path, image->Width(), image->Height(),
                                                                     image->Data(), &originalWidth,
                                                                     &originalHeight, &reason);
    }
    QString line = QStringLiteral("CSePa_MaskControls::LoadImage() -> ");
    // The path goes in last because each arg() call replaces the lowest marker left in the text.
    // Put in earlier, a file name containing "%2" would have that part replaced by the height.
    if (result == 0)
        line += QStringLiteral("Size: %1 / %2   File: %3").arg(originalWidth).arg(originalHeight).arg(path);
    else
        line += QLatin1String(MaskPagesLoadResultName(result));
    // The line is passed as an argument and not as the format, so a percent sign in the path is
    // printed as it is.
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);

    if (result != 0)
    {
        // The early results -2 and -7 end here too. They bring no reason, so the box then shows
        // just the first sentence; a reason given by the host follows after an empty line.
        QString text = tr("Das Bild %1 konnte nicht geladen werden.").arg(QFileInfo(path).fileName());
        if (!reason.isEmpty())
            text += QStringLiteral("\n\n") + reason;
        HDRMessageBox box(this, QMessageBox::Warning, tr("Bild einladen"), text, QString(), tr("Ok"));
        CDialogAnswerer::ExecMessageBox(&box);
        return false;
    }
    // From here on image cannot be null, since a result of 0 comes only from the loader call
    // inside the block that checked it. Storing the path is also what releases the page's sliders
    // and switches, because the refresh takes an empty path to mean no picture.
    SSePa_MaskParam* param = masks->GetSelectedMaskParam();
    param->strCOM_ImagePath = path;
    param->iCOM_OriginalWidth = originalWidth;
    param->iCOM_OriginalHeight = originalHeight;
    image->SetOccupied(true);
    return true;
}

// ---- the pages' part of the panel's refresh ---------------------------------------------------------------

void CSePa_MaskControls::InitTypeControls()
{
    // Before the first choice the index is -1, and nothing is emptied. The type is looked up in
    // s_pType and not compared by index, so the order of that table does not matter here. A
    // standard mask matches neither branch, as its page has no thumbnail.
    const int typeIdx = CurrentTypeIdx();
    if (!IsTypeIdxValid(typeIdx))
        return;
    if (s_pType[typeIdx] == CSePa_MaskDescription::eCOMPOSITE)
        m_pCOM_Thumbnail->Clear();
    else if (s_pType[typeIdx] == CSePa_MaskDescription::eTEXTURE)
        m_pTXT_Thumbnail->Clear();
}

void CSePa_MaskControls::UpdateCompositeControls(const CSePa_MaskDescription& mask,
                                                 const SSePa_MaskParam& param)
{
    CSePa_ImageContainer* images = m_pSelectivePainter ? m_pSelectivePainter->m_pImageContainer : nullptr;
    // The path decides whether there is a picture, not the buffer: a buffer may exist for a mask
    // that has no picture, and its contents must not be shown then.
    if (!param.strCOM_ImagePath.isEmpty() && images)
    {
        const CSePa_ImageBuffer* image = images->AccessCompositeImage(mask.SubTypeIdx());
        // A buffer without usable pixels still passes on its size, with a null data pointer; a
        // missing buffer gives null and 0 x 0.
        const bool pixels = image && image->Data() && image->GetCapacity() != 0;
        m_pCOM_Thumbnail->Set(Helper::SImageMetric(pixels ? image->Data() : nullptr,
                                                   image ? Helper::CSize(image->Width(), image->Height())
                                                         : Helper::CSize(0, 0)));
    }
    else
        m_pCOM_Thumbnail->Clear();

    // The values are set whether or not the mask is active, so a mask that is switched off still
    // shows its settings, greyed out.
    m_pCOM_ZoomSlider->SetValueFloat(param.fCOM_ZoomRel, true);
    m_pCOM_ScrollHSlider->SetValueFloat(param.fCOM_ScrollHRel, true);
    m_pCOM_ScrollVSlider->SetValueFloat(param.fCOM_ScrollVRel, true);
    m_pCOM_TilingButton->SetChecked(param.bCOM_Tiling, true);
    m_pCOM_LuminanceSlider->SetValueFloat(param.fCOM_LuminanceRel, true);
    m_pCOM_AutoAspectButton->SetChecked(param.bCOM_AutoAspect, true);
    m_pCOM_AspectSlider->SetValueFloat(param.fCOM_AspectRel, true);

    const bool active = param.bActive;
    // The thumbnail needs only an active mask, because clicking it is how the first picture gets
    // in; the rest waits for that picture. An active mask with an empty path therefore has its
    // thumbnail enabled and its sliders disabled.
    const bool ready = active && !param.strCOM_ImagePath.isEmpty();
    m_pCOM_Thumbnail->setEnabled(active);
    m_pCOM_ZoomSlider->SetEnabled(ready);
    m_pCOM_ScrollHSlider->SetEnabled(ready);
    m_pCOM_ScrollVSlider->SetEnabled(ready);
    m_pCOM_LuminanceSlider->SetEnabled(ready);
    m_pCOM_TilingButton->setEnabled(ready);
    m_pCOM_AutoAspectButton->setEnabled(ready);
    // With a picture loaded and auto aspect on, the zoom and scroll sliders can be used while this
    // one stays grey.
    m_pCOM_AspectSlider->SetEnabled(ready && !param.bCOM_AutoAspect);
    // The comparison is made with a freshly built record, so the button is offered only when
    // AreParamModified reports a difference from it and a picture is present.
    m_pCOM_DefaultsButton->setEnabled(
        ready && param.AreParamModified(SSePa_MaskParam(SSePa_ParamBase::eNONE, 0xFFFFFFFFu)));
}

void CSePa_MaskControls::UpdateTextureControls(const CSePa_MaskDescription& mask,
                                               const SSePa_MaskParam& param)
{
    Q_UNUSED(mask);
    // Unlike the composite page, the index in the parameters is enough to name the texture, so the
    // mask itself is not needed. The index is passed on even when it is negative.
    m_pTXT_Thumbnail->Set(param.iTXT_TextureIdx, false);

    m_pTXT_ScaleSlider->SetValueFloat(param.fTXT_ScaleRel, true);
    m_pTXT_SpecularitySlider->SetValueFloat(param.fTXT_SpecularityRel, true);
    m_pTXT_LuminanceSlider->SetValueFloat(param.fTXT_LuminanceRel, true);
    m_pTXT_ImageStructureSlider->SetValueFloat(param.fTXT_ImageStructureRel, true);
    m_pTXT_DistortHSlider->SetValueFloat(param.fTXT_DistortHRel, true);
    m_pTXT_DistortVSlider->SetValueFloat(param.fTXT_DistortVRel, true);
    m_pTXT_ColorSourceSlider->SetValueFloat(param.fTXT_ColorSourceRel, true);

    const bool active = param.bActive;
    // Index 0 is a valid texture, hence the test for >= 0. As on the composite page, the thumbnail
    // stays usable without a texture so that one can be chosen.
    const bool ready = active && param.iTXT_TextureIdx >= 0;
    m_pTXT_Thumbnail->setEnabled(active);
    // A slider left out of this list would keep its enabled state when the mask is switched off or
    // has no texture.
    GUI::CSlider* const sliders[] = {
        m_pTXT_ScaleSlider,    m_pTXT_SpecularitySlider, m_pTXT_LuminanceSlider,  m_pTXT_ImageStructureSlider,
        m_pTXT_DistortHSlider, m_pTXT_DistortVSlider,    m_pTXT_ColorSourceSlider};
    for (GUI::CSlider* slider : sliders)
        slider->SetEnabled(ready);
    m_pTXT_DefaultsButton->setEnabled(
        ready && param.AreParamModified(SSePa_MaskParam(SSePa_ParamBase::eNONE, 0xFFFFFFFFu)));
}
