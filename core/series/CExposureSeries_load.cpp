// Loading a bracket into the series: decode in parallel (the frames' pixel buffers made ready on the
// processors the decoders leave idle), bring every image to the series' size, one exposure per image
// (checked one after the other, their pixels made side by side on the task pool), master, order,
// synthetic exposures on the first load, after-load steps, merge. Every decoded bitmap either becomes
// part of an exposure or is released here.
#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "series/CExposureSeries.h"
#include "exposure/CFrameBufferReserve.h"
#include "exposure/CImageLoader.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"

namespace
{
void ReleaseBitmap(FIBITMAP* bitmap)
{
    if (bitmap)
        FreeImage_Unload(bitmap);
}

int BitmapWidth(FIBITMAP* bitmap)
{
    return bitmap ? static_cast<int>(FreeImage_GetWidth(bitmap)) : 0;
}

int BitmapHeight(FIBITMAP* bitmap)
{
    return bitmap ? static_cast<int>(FreeImage_GetHeight(bitmap)) : 0;
}
} // namespace

void CExposureSeries::AddSeries(QVector<SExposure>& entries)
{
    const double start = MP_UI_GetActualTime();
    IHostServices* host = HostServices();
    host->OpenCategory(1, false);
    host->SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Ladevorgang"));

    if (!CreateDummyBuffer())
    {
        host->AddMessage(2, IExposure::tr("Es steht nicht genug Arbeitsspeicher zur Verfügung."), 2, -1.0f);
        ClearDummyBuffer();
        return;
    }
    // The reserve is released once, after the synthetics or at the end.
    bool reserveHeld = true;
    const int countBefore = m_vecExposures.size();

    CImageLoader loader;
    QStringList paths;
    for (const SExposure& entry : entries)
    {
        if (!entry.strFilePath.isEmpty())
        {
            loader.Enqueue(entry.strFilePath, true);
            paths << entry.strFilePath;
        }
    }
    // A decoder takes one frame on one processor: one more thread takes the frames' pixel buffers and
    // clears their pages meanwhile, which the conversion would otherwise do right after the decoding.
    // One: several clearing at once took the decoders' memory bandwidth and slowed them down.
    CFrameBufferReserve reserve;
    reserve.Begin(paths, 1);
    loader.Load();
    QVector<FIBITMAP*> bitmaps = loader.m_vecBitmaps;
    const QVector<float> luminances = loader.m_vecLuminances;

    host->OpenCategory(2, false);
    host->SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Bildvorbereitung"));

    // The frames that pass their checks are prepared together after the loop: their conversion, preview
    // and luminance side by side on the task pool.
    SPreparation preparation;
    preparation.pReserve = &reserve;
    int fixedWidth = -1, fixedHeight = -1;
    int next = 0; // the next loader result
    const int count = entries.size();
    for (int i = 0; i < count; ++i)
    {
        SExposure& entry = entries[i];
        if (entry.strFilePath.isEmpty())
            continue;
        host->AddMessage(2,
                         CExposure::ExtractFileName(entry.strFilePath) + QStringLiteral(": ") +
                             tr("Bild wird vorbereitet"),
                         0, static_cast<float>(i) / static_cast<float>(count));

        FIBITMAP* bitmap = next < bitmaps.size() ? bitmaps[next] : nullptr;
        const float previewLuminance = next < luminances.size() ? luminances[next] : -1.0f;
        if (next < bitmaps.size())
            bitmaps[next] = nullptr; // handed on below
        ++next;

        const int w = BitmapWidth(bitmap), h = BitmapHeight(bitmap);
        const bool fixed = fixedWidth > 0 && fixedHeight > 0;
        double quotient = 1.0, fixedAspect = 1.0, aspect = 1.0;
        if (fixed)
        {
            const double area = static_cast<double>(w) * h;
            quotient = area > 0.0 ? static_cast<double>(fixedWidth) * fixedHeight / area : 0.0;
            fixedAspect = static_cast<double>(fixedWidth) / std::max(1, fixedHeight);
            aspect = static_cast<double>(w) / std::max(1, h);
        }
        std::printf("Size Fixed: %d,%d - Actual: %d,%d\n", fixedWidth, fixedHeight, w, h);
        std::printf("  Quotient: %f -> Scale: %d -> Aspect fixed: %f - Actual: %f\n", quotient, -1, fixedAspect,
                    aspect);
        if (fixed && quotient >= 0.5 && quotient <= 2.0 && std::fabs(fixedAspect - aspect) < 0.25)
            bitmap = RescaleFreeImage(bitmap, -1.0f, fixedWidth, fixedHeight);
        else
            bitmap = RescaleFreeImage(bitmap, -1.0f, -1, -1);
        if (fixedWidth == -1)
        {
            fixedWidth = BitmapWidth(bitmap);
            fixedHeight = BitmapHeight(bitmap);
        }

        entry.pBitmap = bitmap;
        entry.fPreviewLuminance = previewLuminance;
        const bool full = Add(entry, &preparation);
        entry.pBitmap = nullptr; // taken over by the exposure or released by Add
        if (full)
        {
            host->AddMessage(2, tr("Die maximale Anzahl ladbarer Bilddateien ist erreicht."), 1, -1.0f);
            const int remaining = bitmaps.size() - next;
            for (int k = next; k < bitmaps.size(); ++k)
            {
                ReleaseBitmap(bitmaps[k]);
                bitmaps[k] = nullptr;
            }
            if (remaining > 0)
                host->AddMessage(2, tr("Es konnten nicht alle Bilder geladen werden."), 2, -1.0f);
            break;
        }
    }
    // Results without an entry (none when the loader answers one per queued file).
    for (FIBITMAP*& b : bitmaps)
    {
        ReleaseBitmap(b);
        b = nullptr;
    }
    // Buffers no exposure took (a frame refused or rescaled) go before the conversion takes memory.
    reserve.Release();
    preparation.pReserve = nullptr;
    CExposure::FinishPrepare(preparation);

    UpdateMaster();

    if (m_vecExposures.size() > countBefore)
    {
        Sort();
        if (m_bFirstLoad)
        {
            m_bFirstLoad = false;
            if (!MP_UI_GetLoadedIsHDRMode())
            {
                const int n = m_vecExposures.size();
                if (n == 1)
                {
                    AddSynthetic(nullptr, 0.0f, false, false);
                    AddSynthetic(nullptr, 0.75f, true, false);
                }
                else if (n == 2)
                {
                    if (m_vecExposures[1] == m_pMaster)
                        AddSynthetic(nullptr, 0.75f, true, false);
                    else if (m_vecExposures[0] == m_pMaster)
                        AddSynthetic(nullptr, 0.0f, false, false);
                }
            }
        }
        ClearDummyBuffer();
        reserveHeld = false;

        AlignAndOptimizeFromDialog(nullptr, true);
        host->HandleStatistic(QStringLiteral("m_iLargestImageLoaded"),
                              static_cast<double>(m_uiWidth) * static_cast<double>(m_uiHeight));
        std::printf("%11.4f ms AddSeries: load, preparation and after-load steps\n",
                    MP_UI_CalcTimeDifference(start));
        HDR(false, true);
    }

    if (reserveHeld)
        ClearDummyBuffer();
}

bool CExposureSeries::Add(const SExposure& entry)
{
    return Add(entry, nullptr);
}

bool CExposureSeries::Add(const SExposure& entry, SPreparation* preparation)
{
    IHostServices* host = HostServices();
    FIBITMAP* bitmap = entry.pBitmap;
    if (m_vecExposures.size() >= kMaxExposures)
    {
        host->AddMessage(0, tr("Die maximale Anzahl ladbarer Bilddateien ist erreicht."), 1, -1.0f);
        ReleaseBitmap(bitmap); // the entry is refused: nothing else would release it
        return true;
    }

    CExposure* exposure = new CExposure();
    if (!exposure->Load(entry.strFilePath, bitmap))
    {
        delete exposure;
        ReleaseBitmap(bitmap);
        return m_vecExposures.size() >= kMaxExposures;
    }

    const QString name = CExposure::ExtractFileName(entry.strFilePath);
    if (!m_vecExposures.isEmpty())
    {
        std::printf("Size Match (Series - New Image): %u,%u - %u,%u\n", m_uiWidth, m_uiHeight, exposure->m_uiWidth,
                    exposure->m_uiHeight);
        if (exposure->m_uiWidth != m_uiWidth || exposure->m_uiHeight != m_uiHeight)
        {
            host->AddMessage(1,
                             name + QStringLiteral(": ") +
                                 tr("Die geladene Bilddatei hat nicht die passene Auflösung."),
                             2, -1.0f);
            ReleaseBitmap(bitmap);
            delete exposure;
            return m_vecExposures.size() >= kMaxExposures;
        }
    }
    else
    {
        if (exposure->m_uiWidth < 500 || exposure->m_uiHeight < 500)
        {
            host->AddMessage(1,
                             name + QStringLiteral(": ") +
                                 tr("Die geladene Bilddatei hat eine zu geringe Auflösung."),
                             2, -1.0f);
            ReleaseBitmap(bitmap);
            delete exposure;
            return m_vecExposures.size() >= kMaxExposures;
        }
        m_uiWidth = exposure->m_uiWidth;
        m_uiHeight = exposure->m_uiHeight;
        m_uiPreviewWidth = exposure->m_uiPreviewWidth;
        m_uiPreviewHeight = exposure->m_uiPreviewHeight;
    }

    if (preparation && preparation->pReserve)
        exposure->AdoptPixelBuffer(preparation->pReserve->Take(exposure->m_uiWidth, exposure->m_uiHeight),
                                   exposure->m_uiWidth, exposure->m_uiHeight);
    // Prepare takes the bitmap over and releases it whether or not it succeeds; BeginPrepare keeps it
    // for FinishPrepare when it succeeds.
    if (preparation ? exposure->BeginPrepare(bitmap) : exposure->Prepare(bitmap, entry.fPreviewLuminance))
    {
        m_vecExposures.append(exposure);
        if (preparation)
        {
            preparation->vecExposures.append(exposure);
            preparation->vecBitmaps.append(bitmap);
            preparation->vecPreviewLuminances.append(entry.fPreviewLuminance);
        }
    }
    else
    {
        host->AddMessage(2, IExposure::tr("Es steht nicht genug Arbeitsspeicher zur Verfügung."), 2, -1.0f);
        delete exposure;
    }
    return m_vecExposures.size() >= kMaxExposures;
}

QString CExposureSeries::GetMergedFilename(int maxLength) const
{
    QStringList names;
    for (const CExposure* e : m_vecExposures)
    {
        if (!e || e->m_bSynthetic)
            continue;
        QString name = e->m_strFileName;
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            name.truncate(dot);
        names << name;
    }
    if (names.isEmpty())
        return QString();

    if (DocumentSettings()->ImportApplication() == QLatin1String("Lightroom"))
        std::sort(names.begin(), names.end(), caseInsensitiveGreaterThan);
    else
        std::sort(names.begin(), names.end(), caseInsensitiveLessThan);

    int shortest = names.first().length();
    for (const QString& n : names)
        shortest = std::min(shortest, static_cast<int>(n.length()));
    int prefix = 0;
    for (int i = 1; i <= shortest; ++i)
    {
        const QString head = names.first().left(i);
        bool same = true;
        for (const QString& n : names)
            same = same && n.left(i) == head;
        if (same)
            prefix = i;
    }
    for (int k = 1; k < names.size(); ++k)
        names[k] = names[k].mid(prefix);

    QString result = names.join(QLatin1Char('_'));
    if (result.length() > maxLength)
    {
        result = names.first();
        if (names.size() >= 2)
            result += QLatin1Char('_') + names[1];
        if (names.size() >= 3)
            result += QStringLiteral("___") + names.last();
    }
    return result;
}

bool CExposureSeries::caseInsensitiveLessThan(const QString& a, const QString& b)
{
    return a.toLower() < b.toLower();
}

bool CExposureSeries::caseInsensitiveGreaterThan(const QString& a, const QString& b)
{
    return caseInsensitiveLessThan(b, a);
}
