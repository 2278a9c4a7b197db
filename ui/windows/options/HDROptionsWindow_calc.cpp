// The options window's calculation page (kernel and curve previews, luminance weights), its file-format
// page (save options of result images) and its automatics page. The first two are never shown: their
// defaults are what the program runs with.
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "kit/GUIBaseWidgets.h"
#include "windows/options/HDROptionsWindow.h"
#include "kit/HDRSlider.h"
#include "theme/HDRTheme.h"
#include "MP_calc.h"
#include "views/MP_painters.h"

namespace
{
// Installs the page's vertical layout, which NewGroup later reaches through page->layout(). Each
// builder here therefore calls this before its first NewGroup and can ignore the returned pointer,
// because the page owns the layout. The width equals the 798 pixels NewGroup gives its groups.
QVBoxLayout* NewCalcPageLayout(QWidget* page)
{
    page->setFixedWidth(798);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(20);
    // The page takes its size from the layout's hint, so its height follows the groups that are
    // visible; a hidden group takes no room.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return layout;
}

// Passing the group to the constructor installs the column as the group's layout. A widget holds
// just one layout, so call this once per group and keep the result when several rows are needed.
QVBoxLayout* GroupColumn(QGroupBox* group)
{
    auto* column = new QVBoxLayout(group);
    column->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return column;
}

QHBoxLayout* NewRow(QBoxLayout* parent)
{
    auto* row = new QHBoxLayout();
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The parent takes ownership of the row here, so callers never delete it; widgets added to it
    // later become children of the widget that carries the outermost layout.
    parent->addLayout(row);
    return row;
}

// Returns a new item on each call because the layout that receives it also deletes it; one spacer
// shared between two places would be freed twice.
QSpacerItem* SmallSpacer()
{
    return new QSpacerItem(10, 1, QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The theme's codes resolved as the application's theme has them; the default theme without it.
QString StyleCodes(const QString& sheet)
{
    return Theme::ResolveCurrent(sheet);
}
} // namespace

// Makes the framed field a painted pixmap is shown in. The fixed size matters beyond looks: the
// update slots read width() and height() to size their pixel buffers, and these must be right even
// while the page has never been shown.
QLabel* HDROptionsWindow::NewPreviewLabel(QWidget* parent, int width, int height, const char* tipKey)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(width, height);
    label->setAlignment(Qt::AlignCenter);
    // The label itself does not stretch its pixmap, so an image smaller than the field, such as
    // the kernel from qualityChanged, can sit centred at its own size.
    label->setScaledContents(false);
    // One arg() call fills all three %1 markers, giving rgb(46,46,46). The number goes in first,
    // then StyleCodes resolves the #STYLE_ code in the finished text.
    label->setStyleSheet(StyleCodes(QStringLiteral("border-style: inset; border-width: 2px; border-color: "
                                                   "#STYLE_BORDERCOLOR; background: rgb(%1,%1,%1);")
                                        .arg(46)));
    if (tipKey)
        label->setToolTip(Tip(tipKey));
    return label;
}

// Creates the widgets of four groups and hides each group once it is complete. Hidden widgets
// still hold their values, and the slots below read and write them without checking for null, so
// this has to run before any of those slots. Signals are connected after the starting values are
// set, which keeps the construction itself from reporting changes.
void HDROptionsWindow::BuildCalcPage()
{
    m_pCalcPage = new QWidget();
    m_pCalcPage->setObjectName(QStringLiteral("properties_calc"));
    NewCalcPageLayout(m_pCalcPage);
    // Shared recipe for the sliders of this page. Name, captions and tip are untranslated source
    // strings: callers mark them with QT_TR_NOOP so they can be extracted, and Tr and Tip look
    // them up here at run time. An empty left or right caption stays an empty QString and skips
    // the lookup.
    const auto slider = [this](QWidget* parent, const char* name, const char* left, const char* right,
                               const QString& unit, int minimum, int maximum, int step, const char* stops,
                               int centre, const char* tip)
    {
        auto* s =
            new HDRSlider(parent, Tr(name), left[0] ? Tr(left) : QString(), right[0] ? Tr(right) : QString(),
                          unit, minimum, maximum, step, 1, true, QLatin1String(stops), false);
        s->SetCenterValueInt(centre);
        s->setFixedWidth(320);
        s->setToolTip(Tip(tip));
        return s;
    };

    // Quality: kernel preview and sample rate.
    QGroupBox* quality = NewGroup(m_pCalcPage, tr("Qualität"));
    auto* qualityRow = new QHBoxLayout(quality);
    qualityRow->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* qualityColumn = new QVBoxLayout();
    qualityRow->addLayout(qualityColumn);
    qualityRow->addSpacing(131);
    auto* warning = new QLabel(tr("Warnung CalcOptions"), quality);
    warning->setAlignment(Qt::AlignLeft);
    qualityColumn->addWidget(warning);
    auto* gap = new QLabel(QStringLiteral(" "), quality);
    gap->setFixedSize(10, 6);
    qualityColumn->addWidget(gap);
    QHBoxLayout* row = NewRow(qualityColumn);
    auto* sliders = new QVBoxLayout();
    row->addLayout(sliders);
    // The range goes up to 200, but the preview stops growing earlier, because qualityChanged
    // clamps the kernel to the label's size.
    m_pQualitySlider =
        slider(quality, QT_TR_NOOP("Berechnungsqualität"), QT_TR_NOOP("minimal"), QT_TR_NOOP("maximal"),
               tr("%"), 1, 200, 5, "stop:0 #3f3f3f, stop:1 #bfbfbf", 100, QT_TR_NOOP("m_pQualitySlider"));
    m_pSuperquadricSlider =
        slider(quality, QT_TR_NOOP("Superquadrik"), QT_TR_NOOP("klein"), QT_TR_NOOP("groß"), tr("%"), 1, 100,
               5, "stop:0 #3f3f3f, stop:1 #bfbfbf", 50, QT_TR_NOOP("m_pSuperquadricSlider"));
    sliders->addWidget(m_pQualitySlider);
    sliders->addWidget(m_pSuperquadricSlider);
    row->addSpacing(10);
    // The odd side length of 101 gives the field a middle pixel; qualityChanged takes 101 as the
    // upper limit for the kernel's width and height.
    m_pQualityLabel = NewPreviewLabel(quality, 101, 101, QT_TR_NOOP("m_pQualityLabel"));
    row->addWidget(m_pQualityLabel);
    row->addSpacing(10);
    auto* rates = new QVBoxLayout();
    rates->setSpacing(13);
    row->addLayout(rates);
    auto* rateLabel = new QLabel(tr("Abtastrate"), quality);
    rateLabel->setFixedSize(160, 18);
    rateLabel->setAlignment(Qt::AlignTop);
    rates->addWidget(rateLabel, 0, Qt::AlignLeft);
    // The position in this list is the sample-rate index that sampleRateClicked works with, so
    // reordering the names changes which button triggers which notice.
    const char* const rateNames[6] = {QT_TR_NOOP("niedrig"), QT_TR_NOOP("normal"), QT_TR_NOOP("hoch"),
                                      QT_TR_NOOP("ultra"),   QT_TR_NOOP("extrem"), QT_TR_NOOP("ultimativ")};
    for (int i = 0; i < 6; ++i)
    {
        m_pSampleRateButtons[i] = new QPushButton(Tr(rateNames[i]), quality);
        m_pSampleRateButtons[i]->setCheckable(true);
        m_pSampleRateButtons[i]->setFixedSize(181, 18);
        m_pSampleRateButtons[i]->setToolTip(Tip("Tooltip Abtastrate low"));
        rates->addWidget(m_pSampleRateButtons[i], 0, Qt::AlignLeft);
        // Connected to clicked, not toggled: the slot calls setChecked on all six buttons, which
        // emits toggled but not clicked, so it does not call itself again.
        connect(m_pSampleRateButtons[i], &QPushButton::clicked, this, &HDROptionsWindow::sampleRateClicked);
    }
    // The two highest rates are built but hidden. They must still exist, because sampleRateClicked
    // walks all six array entries.
    for (int i = 4; i < 6; ++i)
    {
        m_pSampleRateButtons[i]->setFlat(true);
        m_pSampleRateButtons[i]->hide();
    }
    connect(m_pQualitySlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::qualityChanged);
    connect(m_pSuperquadricSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::qualityChanged);
    quality->hide();

    // HDR options: smoothing mode and exposure curve.
    QGroupBox* hdr = NewGroup(m_pCalcPage, tr("HDR Optionen"));
    QVBoxLayout* hdrColumn = GroupColumn(hdr);
    row = NewRow(hdrColumn);
    m_pBlurModeLabel = new QLabel(tr("Glättungsmodus"), hdr);
    m_pBlurModeLabel->setFixedWidth(160);
    m_pBlurModeComboBox = new GUI::CComboBox(hdr);
    m_pBlurModeComboBox->setFixedWidth(150);
    const char* const blurModes[4] = {QT_TR_NOOP("Linear"), QT_TR_NOOP("Bilinear"), QT_TR_NOOP("Trilinear"),
                                      QT_TR_NOOP("Quadlinear")};
    // Each entry carries its own index as data, so the mode can be read without depending on the
    // translated caption.
    for (int i = 0; i < 4; ++i)
        m_pBlurModeComboBox->addItem(Tr(blurModes[i]), i);
    m_pBlurModeComboBox->setToolTip(Tip("m_pBlurModeComboBox"));
    row->addWidget(m_pBlurModeLabel);
    row->addWidget(m_pBlurModeComboBox);
    hdrColumn->addSpacing(5);
    auto* separator = new QWidget(hdr);
    separator->setFixedHeight(1);
    separator->setStyleSheet(StyleCodes(QStringLiteral("border: 1px solid #STYLE_BORDERCOLOR+3;")));
    hdrColumn->addWidget(separator);
    hdrColumn->addSpacing(5);
    row = NewRow(hdrColumn);
    // The range is symmetric around 0, the centre value; optimizeChanged turns the position into
    // an exponent that falls as the slider moves towards the bright end.
    m_pOptimizeSlider =
        slider(hdr, QT_TR_NOOP("Belichtungskurve"), QT_TR_NOOP("dunkel"), QT_TR_NOOP("hell"), tr("%"), -100,
               100, 5, "stop:0 #0f0f0f, stop:1 #efefef", 0, QT_TR_NOOP("m_pOptimizeSlider"));
    row->addWidget(m_pOptimizeSlider);
    row->addSpacing(10);
    m_pOptimizeLabel = NewPreviewLabel(hdr, 101, 51, QT_TR_NOOP("m_pOptimizeLabel"));
    row->addWidget(m_pOptimizeLabel);
    // Connected after the entries are in: adding the first item to an empty combo box moves its
    // index from -1 to 0, which would otherwise count as a change.
    connect(m_pBlurModeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HDROptionsWindow::anythingChanged);
    connect(m_pOptimizeSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::optimizeChanged);
    hdr->hide();

    // Tone-mapping iterations.
    QGroupBox* tm = NewGroup(m_pCalcPage, tr("Tonemapping Optionen"));
    QVBoxLayout* tmColumn = GroupColumn(tm);
    m_pTM3dRSlider =
        slider(tm, QT_TR_NOOP("Iterationen"), QT_TR_NOOP("keine"), QT_TR_NOOP("maximal"), QStringLiteral(" "),
               0, 20, 1, "stop:0 #1f1f1f, stop:1 #dfdfdf", 0, QT_TR_NOOP("Tooltip Options m_pTM3dRSlider"));
    tmColumn->addWidget(m_pTM3dRSlider);
    connect(m_pTM3dRSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::TM3dChanged);
    tm->hide();

    // Luminance conversion.
    QGroupBox* lum = NewGroup(m_pCalcPage, tr("Luminanzkonvertierung"));
    QVBoxLayout* lumColumn = GroupColumn(lum);
    row = NewRow(lumColumn);
    m_pLuminancePresetsLabel = new QLabel(tr("Voreinstellungen"), lum);
    m_pLuminancePresetsLabel->setFixedWidth(160);
    m_pLuminancePresetsComboBox = new GUI::CComboBox(lum);
    m_pLuminancePresetsComboBox->setFixedWidth(150);
    // The user-defined entry has to stay at index 0, since luminancePresetSelected ignores that
    // index and luminanceSliderUpdated selects it. The data of the other entries is the type
    // number passed to MP_UI_GetLuminanzConvFromType; it does not follow the list order, as SDTV
    // has 3 and HDTV 2.
    m_pLuminancePresetsComboBox->addItem(tr("Benutzer"), -1);
    m_pLuminancePresetsComboBox->addItem(tr("Linear"), 1);
    m_pLuminancePresetsComboBox->addItem(tr("SDTV"), 3);
    m_pLuminancePresetsComboBox->addItem(tr("HDTV"), 2);
    m_pLuminancePresetsComboBox->setToolTip(Tip("m_pLuminancePresetsComboBox"));
    row->addWidget(m_pLuminancePresetsLabel);
    row->addWidget(m_pLuminancePresetsComboBox);
    row = NewRow(lumColumn);
    auto* weights = new QVBoxLayout();
    row->addLayout(weights);
    m_pLuminanceRSlider = slider(lum, QT_TR_NOOP("Rot"), "", "", tr("%"), 0, 100, 5,
                                 "stop:0 #080000, stop:1 #f80000", 50, QT_TR_NOOP("m_pLuminanceRSlider"));
    m_pLuminanceGSlider = slider(lum, QT_TR_NOOP("Grün"), "", "", tr("%"), 0, 100, 5,
                                 "stop:0 #000800, stop:1 #00f800", 50, QT_TR_NOOP("m_pLuminanceGSlider"));
    m_pLuminanceBSlider = slider(lum, QT_TR_NOOP("Blau"), "", "", tr("%"), 0, 100, 5,
                                 "stop:0 #000008, stop:1 #0000f8", 50, QT_TR_NOOP("m_pLuminanceBSlider"));
    // All three sliders share one slot, which finds out through sender() which of them moved and
    // adjusts the other two.
    for (HDRSlider* s : {m_pLuminanceRSlider, m_pLuminanceGSlider, m_pLuminanceBSlider})
    {
        weights->addWidget(s);
        connect(s, &HDRSlider::valueUpdated, this, &HDROptionsWindow::luminanceSliderUpdated);
    }
    row->addSpacing(10);
    m_pLuminanceColorLabel = NewPreviewLabel(lum, 101, 101, QT_TR_NOOP("m_pLuminanceColorLabel"));
    row->addWidget(m_pLuminanceColorLabel);
    row->addSpacing(10);
    m_pLuminanceArrowLabel = new QLabel(lum);
    m_pLuminanceArrowLabel->setFixedSize(34, 101);
    m_pLuminanceArrowLabel->setAlignment(Qt::AlignCenter);
    // If the icon theme lacks this name, the icon is empty, its pixmap is null and the field
    // between the two previews stays blank.
    m_pLuminanceArrowLabel->setPixmap(QIcon::fromTheme(QStringLiteral("PfeilRechts")).pixmap(QSize(32, 16)));
    row->addWidget(m_pLuminanceArrowLabel);
    row->addSpacing(10);
    // Takes its size from the colour field because luminanceUpdated measures only that one and
    // uses the result for both images. The width is already valid here, as setFixedSize resizes
    // the label at once.
    m_pLuminanceGrayLabel =
        NewPreviewLabel(lum, m_pLuminanceColorLabel->width(), m_pLuminanceColorLabel->height(),
                        QT_TR_NOOP("m_pLuminanceGrayLabel"));
    row->addWidget(m_pLuminanceGrayLabel);
    connect(m_pLuminancePresetsComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HDROptionsWindow::luminancePresetSelected);
    lum->hide();
}

// Turns the two quality sliders into a kernel image and the exponent kept in
// m_fQualityKernelExponent. The quality value sets how large the kernel is, the superquadric value
// sets its shape. The member is updated before anythingChanged, so whatever that call triggers
// finds the new exponent.
void HDROptionsWindow::qualityChanged()
{
    // Maps the slider fraction to a share of the label's side. A value of 1.0 gives 0.95, and 101
    // * 0.95 is cut to 95 pixels; 2.0 gives 1.5, which the clamp below brings back to 101.
    const float q = m_pQualitySlider->GetValueF() * 0.55f + 0.4f;
    const float s = m_pSuperquadricSlider->GetValueF();
    const int W = m_pQualityLabel->width();
    const int H = m_pQualityLabel->height();
    // The lower bound of 5 keeps the buffer from ever being empty, the upper bound keeps the
    // kernel inside the field.
    const int w = MP_iclamp(static_cast<int>(static_cast<float>(W) * q), 5, W);
    const int h = MP_iclamp(static_cast<int>(static_cast<float>(H) * q), 5, H);
    // The pixels are stored without gaps, so the row length handed to the painter is w, the
    // kernel's width, and not W, the label's. The buffer lives only until this slot returns.
    std::vector<uint32_t> buffer(static_cast<size_t>(w) * static_cast<size_t>(h));
    // A larger superquadric value lowers the exponent: 0.5 gives 3.5, 1.0 gives 0, and 0.01 gives
    // 6.93.
    m_fQualityKernelExponent = (1.0f - s) * 7.0f;
    MP_UI_argb_paintSuperquadricKernel(buffer.data(), w, h, w, m_fQualityKernelExponent);
    ShowPixmap(m_pQualityLabel, buffer.data(), w, h);
    anythingChanged();
}

// Redraws the exposure curve and keeps its exponent in m_fOptimizeExponent. Unlike the kernel
// preview, the image fills the whole label, so no clamping is needed.
void HDROptionsWindow::optimizeChanged()
{
    // Linear map from slider to exponent, reversed so that brighter means smaller: -1 gives 7.75,
    // the centre 0 gives 4.0 and +1 gives 0.25. Over this range the exponent stays above zero.
    m_fOptimizeExponent = (1.0f - m_pOptimizeSlider->GetValueF()) * 3.75f + 0.25f;
    const int W = m_pOptimizeLabel->width();
    const int H = m_pOptimizeLabel->height();
    std::vector<uint32_t> buffer(static_cast<size_t>(W) * static_cast<size_t>(H));
    MP_UI_argb_paintOptimizeLatitudeExponent(buffer.data(), W, H, W, m_fOptimizeExponent);
    ShowPixmap(m_pOptimizeLabel, buffer.data(), W, H);
    anythingChanged();
}

void HDROptionsWindow::TM3dChanged()
{
    // The engine's iterations follow the options record.
    anythingChanged();
}

// Makes the six independent checkable buttons act as a radio group. Clicking the button that is
// already on first switches it off; the loop then switches it on again, so one rate stays
// selected. The slot depends on sender(): called directly, it matches no button and unchecks all
// of them.
void HDROptionsWindow::sampleRateClicked()
{
    QObject* from = sender();
    int clicked = -1;
    for (int i = 0; i < 6; ++i)
    {
        const bool isSender = m_pSampleRateButtons[i] == from;
        m_pSampleRateButtons[i]->setChecked(isSender);
        if (isSender)
            clicked = i;
    }
    // The notices belong to the two highest rates; the index counts from 0 while the text counts
    // from 1, so index 4 is step 5.
    if (clicked == 4)
        ShowNotice(tr("Achtung: Abtastdichte Stufe 5"));
    else if (clicked == 5)
        ShowNotice(tr("Achtung: Abtastdichte Stufe 6"));
    anythingChanged();
}

// Copies a preset's three weights into the sliders, then redraws through luminanceUpdated. It is
// also reached when luminanceSliderUpdated switches the box to index 0, and the early return is
// what keeps the weights the user has just set.
void HDROptionsWindow::luminancePresetSelected()
{
    if (m_pLuminancePresetsComboBox->currentIndex() == 0)
        return;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Passes the entry's stored type number, not its position in the list.
    MP_UI_GetLuminanzConvFromType(m_pLuminancePresetsComboBox->currentData().toInt(), &r, &g, &b);
    m_pLuminanceRSlider->SetValueF(r);
    m_pLuminanceGSlider->SetValueF(g);
    m_pLuminanceBSlider->SetValueF(b);
    luminanceUpdated();
}

// Keeps the three weights adding up to 1 when one slider moves. The moved slider keeps its value
// as far as possible, the other two are scaled to fill the remainder, and the preset box falls
// back to the user-defined entry.
void HDROptionsWindow::luminanceSliderUpdated()
{
    // When a preset was selected, this runs luminancePresetSelected at once, which returns at
    // index 0. Qt restores the sender after the nested call, so sender() below still names the
    // slider.
    m_pLuminancePresetsComboBox->setCurrentIndex(0);
    // The cast gives null when the slot is not called by a slider; the chain below then ends in
    // its last branch and treats red as the moved one.
    HDRSlider* moved = qobject_cast<HDRSlider*>(sender());
    // Green and blue are the right partners when red moved; the branches below only replace them
    // for the other two cases.
    HDRSlider* a = m_pLuminanceGSlider;
    HDRSlider* b = m_pLuminanceBSlider;
    if (moved == m_pLuminanceGSlider)
        a = m_pLuminanceRSlider;
    else if (moved == m_pLuminanceBSlider)
    {
        a = m_pLuminanceRSlider;
        b = m_pLuminanceGSlider;
    }
    else
        moved = m_pLuminanceRSlider;
    // The other two share what the moved one leaves, in their previous proportion.
    const float rest = 1.0f - moved->GetValueF();
    // Example: red moves to 0.4 while green is 0.5 and blue 0.25. The rest is 0.6 and the sum
    // 0.75, so the shares are 2/3 and 1/3, and green becomes 0.4 and blue 0.2.
    const float sum = a->GetValueF() + b->GetValueF();
    // Equal halves apply when both other weights are practically zero, where their proportion
    // means nothing and the division could be by zero. With red going from 1.0 to 0.8 and the
    // others at 0, each gets 0.1.
    float shareA = 0.5f;
    float shareB = 0.5f;
    if (sum > 0.01f)
    {
        shareA = a->GetValueF() / sum;
        shareB = b->GetValueF() / sum;
    }
    a->SetValueF(rest * shareA);
    b->SetValueF(rest * shareB);
    // Uses the values the other two sliders report after being set, so a rounding in them is
    // absorbed by the moved slider instead of shifting the total away from 1.
    moved->SetValueF(1.0f - (a->GetValueF() + b->GetValueF()));
    luminanceUpdated();
}

// Common last step of the preset and slider slots. It takes the weights from the sliders, so both
// callers must set all three before calling it.
void HDROptionsWindow::luminanceUpdated()
{
    const float r = m_pLuminanceRSlider->GetValueF();
    const float g = m_pLuminanceGSlider->GetValueF();
    const float b = m_pLuminanceBSlider->GetValueF();
    const int W = m_pLuminanceColorLabel->width();
    const int H = m_pLuminanceColorLabel->height();
    const size_t area = static_cast<size_t>(W) * static_cast<size_t>(H);
    // The colour wheel never changes: painted once and kept.
    if (m_pColorCircleBuffer.empty())
    {
        m_pColorCircleBuffer.assign(area, 0u);
        MP_UI_argb_paintColorCircle(m_pColorCircleBuffer.data(), W, H, W);
        ++m_iColorCirclePaints;
        ShowPixmap(m_pLuminanceColorLabel, m_pColorCircleBuffer.data(), W, H);
    }
    // The grey version depends on the three weights and is therefore painted again on each call,
    // into a buffer that is dropped afterwards.
    std::vector<uint32_t> grey(area);
    MP_UI_argb_paintColorCircleGreyscale(grey.data(), W, H, W, r, g, b);
    ShowPixmap(m_pLuminanceGrayLabel, grey.data(), W, H);
    anythingChanged();
}

// Builds one group each for Jpeg, Tiff and Png. All signals are connected at the end, after the
// starting values, so filling the boxes does not run anythingChanged.
void HDROptionsWindow::BuildFileFormatPage()
{
    m_pFileFormatPage = new QWidget();
    m_pFileFormatPage->setObjectName(QStringLiteral("properties_fileformat"));
    NewCalcPageLayout(m_pFileFormatPage);

    QGroupBox* jpeg = NewGroup(m_pFileFormatPage, tr("Jpeg"));
    QHBoxLayout* row = NewRow(GroupColumn(jpeg));
    // The range starts at 10, so lower qualities cannot be chosen; 95 is passed as the centre
    // value.
    m_pJpegQualitySlider =
        new HDRSlider(jpeg, tr("Qualität"), tr("kleine Datei"), tr("hoch"), tr("%"), 10, 100, 1, 1, true,
                      QStringLiteral("stop:0 #bf3f3f, stop:1 #3fbf3f"), false);
    m_pJpegQualitySlider->SetCenterValueInt(95);
    m_pJpegQualitySlider->setFixedWidth(250);
    m_pJpegQualitySlider->setToolTip(Tip("Tooltip jpg qualität"));
    m_pJpegOptimizeCheckBox = new QCheckBox(tr("Optimiertes Jpeg"), jpeg);
    m_pJpegOptimizeCheckBox->setToolTip(Tip("Tooltip Jpeg optimize"));
    m_pJpegProgressiveCheckBox = new QCheckBox(tr("Progressive Jpeg speichern"), jpeg);
    m_pJpegProgressiveCheckBox->setToolTip(Tip("Tooltip Jpeg progressive"));
    row->addWidget(m_pJpegQualitySlider);
    row->addSpacerItem(SmallSpacer());
    row->addWidget(m_pJpegOptimizeCheckBox);
    row->addSpacerItem(SmallSpacer());
    row->addWidget(m_pJpegProgressiveCheckBox);
    row->addSpacerItem(SmallSpacer());

    QGroupBox* tiff = NewGroup(m_pFileFormatPage, tr("Tiff"));
    row = NewRow(GroupColumn(tiff));
    m_pTiffCompressionLabel = new QLabel(tr("Kompression"), tiff);
    m_pTiffCompressionLabel->setFixedWidth(120);
    m_pTiffCompressionComboBox = new GUI::CComboBox(tiff);
    m_pTiffCompressionComboBox->setFixedWidth(200);
    // The entries carry no data, so the index is the only identification that does not depend on
    // the language: 0 is uncompressed, 3 is LZW. New entries belong at the end.
    for (const char* item :
         {QT_TR_NOOP("nicht komprimiert"), QT_TR_NOOP("Packbits"), QT_TR_NOOP("Deflate"), QT_TR_NOOP("LZW")})
        m_pTiffCompressionComboBox->addItem(Tr(item));
    m_pTiffCompressionComboBox->setToolTip(Tip("Tooltip Fileformat Tif Compression Type"));
    row->addWidget(m_pTiffCompressionLabel);
    row->addWidget(m_pTiffCompressionComboBox);

    QGroupBox* png = NewGroup(m_pFileFormatPage, tr("Png"));
    row = NewRow(GroupColumn(png));
    m_pPngCompressionLabel = new QLabel(tr("Kompression"), png);
    m_pPngCompressionLabel->setFixedWidth(120);
    m_pPngCompressionComboBox = new GUI::CComboBox(png);
    m_pPngCompressionComboBox->setFixedWidth(200);
    // As with Tiff, position stands for meaning, here from 0 for no compression to 3 for the
    // strongest.
    for (const char* item : {QT_TR_NOOP("nicht komprimiert"), QT_TR_NOOP("png compress schnell"),
                             QT_TR_NOOP("png compress normal"), QT_TR_NOOP("png compress maximal")})
        m_pPngCompressionComboBox->addItem(Tr(item));
    m_pPngCompressionComboBox->setToolTip(Tip("Tooltip Fileformat Png Compression Type"));
    m_pPngInterlacedCheckBox = new QCheckBox(tr("Interlaced"), png);
    m_pPngInterlacedCheckBox->setToolTip(Tip("Tooltip png interlace"));
    row->addWidget(m_pPngCompressionLabel);
    row->addWidget(m_pPngCompressionComboBox);
    row->addSpacerItem(SmallSpacer());
    row->addWidget(m_pPngInterlacedCheckBox);
    row->addSpacerItem(SmallSpacer());

    // toggled also fires when code changes a box, so a later setChecked with a different state
    // reaches anythingChanged just like a click.
    for (QCheckBox* box : {m_pJpegOptimizeCheckBox, m_pJpegProgressiveCheckBox, m_pPngInterlacedCheckBox})
    {
        box->setChecked(false);
        connect(box, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    }
    connect(m_pJpegQualitySlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::anythingChanged);
    for (QComboBox* combo : {static_cast<QComboBox*>(m_pTiffCompressionComboBox),
                             static_cast<QComboBox*>(m_pPngCompressionComboBox)})
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &HDROptionsWindow::anythingChanged);
}

// Builds the automatics groups. The first-display and undo groups are hidden after construction,
// yet their widgets exist and keep their state, so code that reads them needs no special case.
void HDROptionsWindow::BuildAutomaticsPage()
{
    m_pAutomaticsPage = new QWidget();
    m_pAutomaticsPage->setObjectName(QStringLiteral("properties_automatics"));
    NewCalcPageLayout(m_pAutomaticsPage);

    QGroupBox* first = NewGroup(m_pAutomaticsPage, tr("Primäre Anzeige"));
    QHBoxLayout* row = NewRow(GroupColumn(first));
    m_pAutoFirstImageLabel = new QLabel(tr("Erste Bildanzeige:"), first);
    m_pAutoFirstImageLabel->setFixedWidth(150);
    m_pAutoFirstImageComboBox = new GUI::CComboBox(first);
    m_pAutoFirstImageComboBox->setFixedWidth(300);
    m_pAutoFirstImageComboBox->addItem(tr("HDR-Bild"));
    m_pAutoFirstImageComboBox->addItem(tr("Tonemapping/Post-Processing"));
    m_pAutoFirstImageComboBox->setToolTip(Tip("Tooltip AutoFirstImage ComboBox"));
    row->addWidget(m_pAutoFirstImageLabel);
    row->addWidget(m_pAutoFirstImageComboBox);
    first->hide();
    connect(m_pAutoFirstImageComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HDROptionsWindow::anythingChanged);

    // Creates a check box, puts it in the given layout and connects it to anythingChanged. The
    // layout parameter accepts a row as well as a column, which lets the undo group stack several
    // boxes while the others use a row of their own.
    const auto box = [this](QGroupBox* group, QBoxLayout* layout, const char* caption, const char* tip)
    {
        auto* b = new QCheckBox(Tr(caption), group);
        b->setToolTip(Tip(tip));
        layout->addWidget(b);
        connect(b, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
        return b;
    };
    QGroupBox* reset = NewGroup(m_pAutomaticsPage, tr("HDR-Algorithmen"));
    m_pResetHDRAlgorithmCheckBox =
        box(reset, NewRow(GroupColumn(reset)), QT_TR_NOOP("HDR-Algorithmen zurücksetzen"),
            QT_TR_NOOP("Tooltip HDRAlgorithmReset CheckBox"));
    QGroupBox* safety = NewGroup(m_pAutomaticsPage, tr("Sicherheitsabfragen"));
    m_pAutoSafeBoxCheckBox =
        box(safety, NewRow(GroupColumn(safety)), QT_TR_NOOP("Sicherheitsabfragen immer anzeigen"),
            QT_TR_NOOP("Tooltip Sicherheitsabfragen CheckBox"));
    QGroupBox* undo = NewGroup(m_pAutomaticsPage, tr("automatische Undo-Punkte"));
    // The column is kept in a variable because four boxes go into it; calling GroupColumn again
    // would try to give the group a second layout.
    QVBoxLayout* undoColumn = GroupColumn(undo);
    undoColumn->setSpacing(20);
    m_pAutoUndoRAWCheckBox =
        box(undo, undoColumn, QT_TR_NOOP("automatischen Undo-Punkt vor der RAW-Entwicklung"),
            QT_TR_NOOP("Tooltip AutoUndoRAW CheckBox"));
    m_pAutoUndoHDRpaintCheckBox =
        box(undo, undoColumn, QT_TR_NOOP("automatischen Undo-Punkt vor dem HDR-Painter"),
            QT_TR_NOOP("Tooltip AutoUndoHDRpaint CheckBox"));
    m_pAutoUndoStencilCheckBox =
        box(undo, undoColumn, QT_TR_NOOP("automatischen Undo-Punkt vor der Sensorfehlerkorrektur"),
            QT_TR_NOOP("Tooltip AutoUndoStencil CheckBox"));
    m_pAutoUndoSelectivePaintCheckBox =
        box(undo, undoColumn, QT_TR_NOOP("automatischen Undo-Punkt vor dem selektiven Zeichnen"),
            QT_TR_NOOP("Tooltip AutoUndoSelectivePaint CheckBox"));
    // Hides the whole group, including the RAW box. The three boxes below are hidden individually
    // as well, so showing the group again would bring back the RAW box alone.
    undo->hide();
    m_pAutoUndoHDRpaintCheckBox->hide();
    m_pAutoUndoStencilCheckBox->hide();
    m_pAutoUndoSelectivePaintCheckBox->hide();
    QGroupBox* import = NewGroup(m_pAutomaticsPage, tr("Bildvorbereitung"));
    m_pAutoRawDevOnImportCheckBox =
        box(import, NewRow(GroupColumn(import)), QT_TR_NOOP("Bildvorbereitung bei Import anzeigen"),
            QT_TR_NOOP("Tooltip BildvorbereitungImport CheckBox"));
}
