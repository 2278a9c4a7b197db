// The preview's status bar: the bracket, the position under the pointer in source-file pixels and the
// colour there.
#include "preview/HDRImagePreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "document/CDocument.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "MP_calc.h"

// Builds one row of two groups, the picture data at the left edge and the position with the colour
// at the right. The widgets are children of m_pStatusBar, so Qt deletes them with it. It has to
// run before setDocument, updateStatusBar and clearStatusBar, which use the labels without a null
// check.
void HDRImagePreview::CreateStatusBar(QVBoxLayout* layout)
{
    m_pStatusBar = new QWidget(this);
    QHBoxLayout* bar = new QHBoxLayout(m_pStatusBar);
    bar->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout* left = new QHBoxLayout();
    left->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout* right = new QHBoxLayout();
    right->setContentsMargins(0, 0, 0, 0);

    QLabel* spacing = new QLabel(m_pStatusBar);
    spacing->setFixedWidth(4);
    left->addWidget(spacing);
    auto text = [this](QHBoxLayout* group, Qt::Alignment alignment, int minimumWidth) -> QLabel*
    {
        QLabel* label = new QLabel(m_pStatusBar);
        label->setAlignment(alignment | Qt::AlignVCenter);
        label->setMinimumWidth(minimumWidth);
        group->addWidget(label);
        return label;
    };
    m_pImageInfoLabel = text(left, Qt::AlignLeft, 20);
    m_pExifInfoLabel = text(left, Qt::AlignLeft, 20);
    m_pPositionCaptionLabel = text(right, Qt::AlignRight, 20);
    m_pPositionLabel = text(right, Qt::AlignRight, 70);
    // The colour labels get a fixed size, so the row does not shift while the numbers change
    // between one and three digits.
    for (QLabel** value : {&m_pRedLabel, &m_pGreenLabel, &m_pBlueLabel, &m_pColourSwatchLabel})
    {
        *value = text(right, Qt::AlignRight, 0);
        (*value)->setFixedSize(25, 20);
    }
    bar->addLayout(left);
    bar->setAlignment(left, Qt::AlignLeft | Qt::AlignVCenter);
    bar->addLayout(right);
    bar->setAlignment(right, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_pStatusBar);
}

// Moves the status bar to another document. The former series connection is cut first, otherwise a
// release in the old document would still empty the bar. The final clear removes text that
// described the former document.
void HDRImagePreview::setDocument(CDocument* document)
{
    if (document == m_pDocument)
        return;
    disconnect(m_seriesConnection);
    m_pDocument = document;
    if (document)
        m_seriesConnection = connect(document, &CDocument::seriesChanged, this,
                                     [this](CExposureSeries* series)
                                     {
                                         if (!series)
                                             clearStatusBar();
                                     });
    clearStatusBar();
}

// Fills the bar for one pointer position. pos counts pixels of the preview buffer in preview mode
// and of the full series otherwise; without a series the bar keeps its text.
void HDRImagePreview::updateStatusBar(QPoint pos, QRgb rgb)
{
    const CExposureSeries* series = m_pDocument ? m_pDocument->Series() : nullptr;
    if (!series)
        return;
    const unsigned W = series->m_uiWidth, H = series->m_uiHeight;
    // 6000 x 4000 pixels give 24000000 / 1000000 = 24.00, written with the decimal sign of the
    // user's locale.
    const float mp = static_cast<float>(static_cast<quint32>(W * H)) / 1000000.0f;
    const QString suffix = QStringLiteral(" (") + QLocale().toString(static_cast<double>(mp), 'f', 2) +
                           QLatin1Char(' ') + tr("Abkürzung Megapixel") + QStringLiteral(")");
    const CExposure* master = series->m_pMaster;
    const QString size = QStringLiteral("%1x%2 ").arg(W).arg(H) + tr("Pixel") + suffix;
    // Without a master (or with neither ISO nor model) the short form names the size only.
    if (!master || (master->m_iISOSpeedRatings < 0 && master->m_strCameraModel.isEmpty()))
    {
        m_pImageInfoLabel->setText(size);
        m_pExifInfoLabel->setText(QString());
    }
    else
    {
        QString info = master->m_strFilePath;
        // The path is the master's; the other exposures appear as a number, so a series of three
        // adds (+2).
        const int count = series->m_vecExposures.size();
        if (count > 1)
            info += QStringLiteral(" (+%1)").arg(count - 1);
        m_pImageInfoLabel->setText(info + QStringLiteral(" - ") + size);
        QString exif;
        // A negative ISO means there is none to show; zero is still printed.
        if (master->m_iISOSpeedRatings >= 0)
            exif += QStringLiteral(" - ") + tr("ISO") + QStringLiteral(" %1").arg(master->m_iISOSpeedRatings);
        if (!master->m_strCameraModel.isEmpty())
            exif += QStringLiteral(" - ") + master->m_strCameraModel;
        m_pExifInfoLabel->setText(exif);
    }
    m_pPositionCaptionLabel->setText(tr("Position"));

    // The divisor must be the size pos was measured in, or the position would be off by the ratio
    // of preview to full size.
    const bool preview = COptions::getInstance()->m_bPreviewMode;
    const unsigned wr = preview ? series->m_uiPreviewWidth : W;
    const unsigned hr = preview ? series->m_uiPreviewHeight : H;
    if (wr > 0 && hr > 0)
    {
        // Half a pixel is added to take the centre of the pixel. With a preview 1024 wide and a
        // series 4096 wide, x = 100 gives 100.5 / 1024 * 4096 = 402, the middle of the source
        // pixels 400 to 403.
        const float rx = (static_cast<float>(pos.x()) + 0.5f) / static_cast<float>(wr);
        const float ry = (static_cast<float>(pos.y()) + 0.5f) / static_cast<float>(hr);
        // The size mode enters as a plain factor: with 2, the 402 from above would be shown as
        // 804.
        const float f = static_cast<float>(MP_UI_GetImageSizeMode());
        const int x = static_cast<int>(f * (static_cast<float>(W) * rx));
        const int y = static_cast<int>(f * (static_cast<float>(H) * ry));
        m_pPositionLabel->setText(QStringLiteral("(%1,%2)").arg(x).arg(y) + QStringLiteral(" -"));
    }
    const int red = qRed(rgb), green = qGreen(rgb), blue = qBlue(rgb);
    m_pRedLabel->setText(QStringLiteral("%1").arg(red));
    m_pRedLabel->setStyleSheet(QStringLiteral("QLabel { color: #ff3f3f; }"));
    m_pGreenLabel->setText(QStringLiteral("%1").arg(green));
    m_pGreenLabel->setStyleSheet(QStringLiteral("QLabel { color: #3fff3f; }"));
    m_pBlueLabel->setText(QStringLiteral("%1").arg(blue));
    m_pBlueLabel->setStyleSheet(QStringLiteral("QLabel { color: #4f4fff; }"));
    m_pColourSwatchLabel->setStyleSheet(
        QStringLiteral("QLabel { background: rgb(%1, %2, %3); border: 1px solid; border-color: #6f6f7f; }")
            .arg(red)
            .arg(green)
            .arg(blue));
}

// Empties the texts but keeps the labels in the layout. The swatch has no text; its fill and
// border come from the style sheet, so that is removed instead.
void HDRImagePreview::clearStatusBar()
{
    for (QLabel* label : {m_pImageInfoLabel, m_pExifInfoLabel, m_pPositionCaptionLabel, m_pPositionLabel,
                          m_pRedLabel, m_pGreenLabel, m_pBlueLabel})
        label->setText(QString());
    m_pColourSwatchLabel->setStyleSheet(QString());
}
