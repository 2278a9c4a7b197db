// The crop of the whole series from the series-mode crop window.
#include "windows/crop/CSeriesCropCommands.h"

#include <algorithm>
#include <cmath>

#include "document/CDocument.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "kit/HDRProgressThread.h"
#include "kit/crop/SCropData.h"
#include "MP_calc.h"
#include "preview/HDRImagePreview.h"
#include "series/CExposureSeries.h"
#include "services/CDialogAnswerer.h"
#include "windows/crop/CCropWindow.h"
#include "windows/geometry/ISeriesCommandsHost.h"
#include "windows/selectivepainter/CSelectivePainter.h"
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"

namespace SeriesCropParts
{
// The loader's minimum for the first image of a series, in each direction.
constexpr int kMinCropSize = 500;

// One edge in pixels: the product in single precision, truncated, held inside 0..side (a value that
// is not a number counts as 0).
int Edge(float fraction, int side)
{
    const float v = std::fmin(std::fmax(fraction * static_cast<float>(side), 0.0f), static_cast<float>(side));
    return static_cast<int>(v);
}

// Widens lo..hi one pixel on each side per step up to the minimum; a side at the edge stays there.
// A series side below the minimum ends at the whole side. True when it widened.
bool Widen(int& lo, int& hi, int side)
{
    bool widened = false;
    while (hi - lo < kMinCropSize && (lo > 0 || hi < side))
    {
        lo = std::max(lo - 1, 0);
        hi = std::min(hi + 1, side);
        widened = true;
    }
    return widened;
}

void Write(int* target, int value)
{
    if (target)
        *target = value;
}

// The series' crop x1..x2, y1..y2 (right and bottom exclusive, in full-size pixels of a series of
// w x h) in pixels of masks of the given size: the same fractions of each side, at least one pixel.
Helper::CRect ScaleCropToMasks(int x1, int y1, int x2, int y2, int w, int h, const Helper::CSize& masks)
{
    const auto scale = [](int v, int side, int target)
    {
        if (side < 1)
            return 0;
        return static_cast<int>(std::lround(static_cast<double>(v) * target / side));
    };
    int mx1 = std::clamp(scale(x1, w, masks.width()), 0, std::max(masks.width() - 1, 0));
    int my1 = std::clamp(scale(y1, h, masks.height()), 0, std::max(masks.height() - 1, 0));
    int mx2 = std::clamp(scale(x2, w, masks.width()), mx1 + 1, std::max(masks.width(), mx1 + 1));
    int my2 = std::clamp(scale(y2, h, masks.height()), my1 + 1, std::max(masks.height(), my1 + 1));
    Helper::CRect rect;
    rect.setLeft(mx1);
    rect.setTop(my1);
    rect.setRight(mx2);
    rect.setBottom(my2);
    return rect;
}
} // namespace SeriesCropParts

using namespace SeriesCropParts;

CSeriesCropCommands::CSeriesCropCommands(CDocument* document, ISeriesCommandsHost* host, QObject* parent)
    : QObject(parent), m_pDocument(document), m_pHost(host)
{
}

int CSeriesCropCommands::CalcCropRectCoordsFromCropData(const SCropData* cropData, int* x1, int* x2, int* y1,
                                                        int* y2) const
{
    const CExposureSeries* series = m_pDocument->Series();
    if (!cropData || !series)
    {
        Write(x1, 0);
        Write(x2, kMinCropSize);
        Write(y1, 0);
        Write(y2, kMinCropSize);
        return -2;
    }
    const int W = static_cast<int>(series->m_uiWidth);
    const int H = static_cast<int>(series->m_uiHeight);
    const Helper::SRangedRect<float>& r = cropData->rcSelection;
    int left = Edge(r.Left(), W), right = Edge(r.Right(), W);
    int top = Edge(r.Top(), H), bottom = Edge(r.Bottom(), H);
    const bool widenedX = Widen(left, right, W);
    const bool widenedY = Widen(top, bottom, H);
    Write(x1, left);
    Write(x2, right);
    Write(y1, top);
    Write(y2, bottom);
    return widenedX || widenedY ? -9 : 0;
}

void CSeriesCropCommands::CropExposureSeriesFromCropData(const SCropData* cropData)
{
    CExposureSeries* series = m_pDocument->Series();
    if (!cropData || !series)
        return;
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    const int r = CalcCropRectCoordsFromCropData(cropData, &x1, &x2, &y1, &y2);
    if (r == -2)
        return;
    if (r == -9)
    {
        // The German text holds no place marker; a translation may.
        QString text = tr("Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst");
        if (text.contains(QLatin1Char('%')))
            text = text.arg(kMinCropSize, 0, 10, QLatin1Char(' '));
        HDRMessageBox box(m_parts.pDialogParent, QMessageBox::Warning, tr("Warnung"), text, QString(),
                          tr("Ok"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        CDialogAnswerer::ExecMessageBox(&box);
    }
    const int seriesWidth = static_cast<int>(series->m_uiWidth);
    const int seriesHeight = static_cast<int>(series->m_uiHeight);
    if (series->Resize(x1, y1, x2, y2, true) != 0)
        return;
    // The painted masks and pictures are cut to the same part, in their own pixels.
    CSelectivePainter* painter = m_parts.pPainter;
    if (painter && painter->m_pMaskContainer->IsCreated())
        painter->Crop(ScaleCropToMasks(x1, y1, x2, y2, seriesWidth, seriesHeight,
                                       painter->m_pMaskContainer->GetSize()));
    series->UpdateSynthetics();
    if (m_parts.pPreview)
        m_parts.pPreview->SetPreviewModeButtonVisible(MP_UI_GetPreviewScalingFactor() < 1.0f);
}

void CSeriesCropCommands::OnImageCrop()
{
    if (!m_pDocument->Series() || !m_parts.pCropWindow)
        return;
    m_pHost->CountToolUsage("m_iOriginalImageCropOpened");
    SCropResult result = m_parts.pCropWindow->Show();
    if (result.bInvalid)
        return;
    // The series is rewritten: the queued renders that read it stop first.
    m_pDocument->StopRenders();
    {
        HDRProgressThread progress(1, 0);
        HDRProgressThread::OpenCategory(24, false);
        HDRProgressThread::SetTitle(tr("Bilddaten werden zugeschnitten"));
        HDRProgressThread::AddMessage(24, 0.0f);
        HDRProgressThread::AddMessage(24, 0.01f);
        CropExposureSeriesFromCropData(&result.sData);
        HDRProgressThread::AddMessage(24, 0.5f);
        HDRProgressThread::AddMessage(24, 1.0f);
        emit seriesCropped();
    }
}
