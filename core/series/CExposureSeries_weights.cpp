// Global merge weights set by preset, and how well a candidate image fits the series.
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <vector>

#include "series/CExposureSeries.h"
#include "MP_calc.h"
#include "align/MP_calc_hdr_mtb.h"
#include "views/MP_stats.h"

namespace
{
const char* const kRule = "_____________________________________________________________";

// The three threshold-bitmap planes of a congruence computation: all allocated or unusable.
class CBitmapPlanes
{
public:
    // A failed allocation leaves a null entry instead of throwing, and the loop still fills all
    // three slots, so the destructor can delete each one. The bytes are not initialised.
    explicit CBitmapPlanes(size_t bytes)
    {
        for (unsigned char*& p : m_planes)
            p = new (std::nothrow) unsigned char[bytes];
    }
    ~CBitmapPlanes()
    {
        for (unsigned char* p : m_planes)
            delete[] p;
    }
    // Two copies would delete the same planes twice.
    CBitmapPlanes(const CBitmapPlanes&) = delete;
    CBitmapPlanes& operator=(const CBitmapPlanes&) = delete;

    // Has to be checked before a plane is used, since the index operator returns the pointer as it
    // is, even if null.
    bool Valid() const { return m_planes[0] && m_planes[1] && m_planes[2]; }
    unsigned char* operator[](int i) const { return m_planes[i]; }

private:
    unsigned char* m_planes[3];
};

// Reads the preview with the series' preview size, not the exposure's own, so both must match.
float PreviewLuminance(const CExposureSeries& s, const CExposure* e)
{
    return MP_UI_GetAverageLuminance(e->m_pusPreviewBuffer, static_cast<float>(s.m_uiPreviewWidth),
                                     static_cast<float>(s.m_uiPreviewHeight));
}

double ElapsedMs(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// An exposure's luminance thumbnail: `columns` cells across, as many down as keep the preview's
// aspect, each the mean luminance (0 .. 65535) of the preview pixels it covers. Empty without a preview.
std::vector<float> LuminanceThumbnail(const CExposure& e, int columns, int* rows)
{
    const int pw = static_cast<int>(e.m_uiPreviewWidth), ph = static_cast<int>(e.m_uiPreviewHeight);
    *rows = 0;
    // With at least as many pixels as cells in each direction, no cell of the grid stays empty.
    if (!e.m_pusPreviewBuffer || pw < columns || ph < 2)
        return {};
    // For 32 columns and a preview of 320 x 213 the exact value is 21.3, which gives 21 rows. The
    // limits keep at least two rows, so that vertical neighbours exist, and no more rows than
    // pixels.
    const int th = std::max(2, std::min(ph, static_cast<int>(std::lround(static_cast<double>(columns) * ph / pw))));
    std::vector<double> sum(static_cast<size_t>(columns) * th, 0.0);
    std::vector<int> count(sum.size(), 0);
    for (int y = 0; y < ph; ++y)
    {
        const unsigned short* p = e.m_pusPreviewBuffer + static_cast<size_t>(y) * pw * 3;
        // Integer scaling assigns each pixel row to one cell row: with 213 pixel rows and 21 cell
        // rows, y = 10 gives 0 and y = 11 gives 1. The last pixel row stays below th.
        const size_t row = static_cast<size_t>(y * th / ph) * columns;
        for (int x = 0; x < pw; ++x, p += 3)
        {
            const size_t cell = row + static_cast<size_t>(x * columns / pw);
            // The three factors add up to 1, so the mean keeps the 16-bit range of the samples.
            sum[cell] += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            ++count[cell];
        }
    }
    std::vector<float> thumbnail(sum.size());
    for (size_t i = 0; i < sum.size(); ++i)
        thumbnail[i] = static_cast<float>(sum[i] / std::max(1, count[i]));
    *rows = th;
    return thumbnail;
}

// The text after the last "."; the whole path when there is none.
QString Extension(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path : path.mid(dot + 1);
}

// Weights c^2 (withLuminance: times the luminance factor) from each exposure's congruence with the
// master's threshold bitmap; the master and the synthetic exposures get 1.
void CongruenceWeights(CExposureSeries& s, bool withLuminance, const char* timingName)
{
    QElapsedTimer timer;
    timer.start();
    std::printf("%s\n%s\n", kRule, "Global HDR Weights");
    const int pw = static_cast<int>(s.m_uiPreviewWidth), ph = static_cast<int>(s.m_uiPreviewHeight);
    CBitmapPlanes planes(static_cast<size_t>(pw) * static_cast<size_t>(ph));
    // If the planes cannot be allocated, all weights keep their previous values and only the
    // timing is printed.
    if (planes.Valid())
    {
        const int count = s.m_vecExposures.size();
        int reference = -1;
        for (int i = 0; i < count; ++i)
        {
            // No break here: if several exposures carry the flag, the last one becomes the
            // reference.
            if (s.m_vecExposures[i]->m_bMaster)
                reference = i;
        }
        // Without a master the first real exposure stands in for it, so no comparison reads an
        // unfilled reference plane.
        if (reference < 0)
        {
            for (int i = 0; i < count && reference < 0; ++i)
            {
                if (!s.m_vecExposures[i]->m_bSynthetic)
                    reference = i;
            }
            if (reference >= 0)
                std::printf("No master exposure: Pic %d is the reference\n", reference);
        }
        if (reference >= 0)
        {
            // Plane 0 keeps the reference bitmap for the whole loop, so it must be filled first.
            // Plane 1 is refilled for each exposure, and plane 2 goes to the smoothing calls as
            // their second buffer.
            MP_convertToMTB(s.m_vecExposures[reference]->m_pusPreviewBuffer, planes[0], pw, ph, nullptr,
                            nullptr, nullptr);
            MP_smoothMTB(2, pw, ph, planes[0], planes[2]);
        }
        for (int i = 0; i < count; ++i)
        {
            CExposure* e = s.m_vecExposures[i];
            float c = 1.0f, factor = 1.0f;
            if (!e->m_bSynthetic && !e->m_bMaster && i != reference)
            {
                MP_convertToMTB(e->m_pusPreviewBuffer, planes[1], pw, ph, nullptr, nullptr, nullptr);
                MP_smoothMTB(2, pw, ph, planes[1], planes[2]);
                c = MP_calcMTBcongruence(planes[0], planes[1], pw, ph);
                if (withLuminance)
                {
                    const float L = PreviewLuminance(s, e);
                    // Favours exposures far from middle brightness: L = 0.5 gives 0.5, L = 0.25
                    // gives about 0.92, and L = 0 or 1 gives 1. With a congruence of 0.9 and L =
                    // 0.25 the weight becomes 0.81 x 0.92, about 0.75.
                    factor = 0.5f + 0.5f * MP_pow(2.0f * MP_fabs(0.5f - L), 0.25f);
                }
            }
            const float c2 = c * c;
            if (withLuminance)
            {
                e->m_fGlobalWeight = c2 * factor;
                std::printf("GlobalWeight of Pic %d is %f * %f = %f\n", i, c2, factor, e->m_fGlobalWeight);
            }
            else
            {
                e->m_fGlobalWeight = c2;
                std::printf("GlobalWeight of Pic %d is %f\n", i, e->m_fGlobalWeight);
            }
        }
    }
    std::printf("%11.4f ms %s\n", ElapsedMs(timer), timingName);
}
} // namespace

// Each preset overwrites m_fGlobalWeight of the exposures. The presets that judge brightness or
// congruence read the previews, so these must be up to date first.
void CExposureSeries::CalcGlobalHDRWeights(int mode)
{
    switch (mode)
    {
    case 1:
        CalcGlobalHDRWeightsEqual();
        break;
    case 2:
        CalcGlobalHDRWeightsLuminance();
        break;
    case 3:
        CalcGlobalHDRWeightsCongruence();
        break;
    case 4:
        CalcGlobalHDRWeightsLuminanceCongruence();
        break;
    case 5:
        CalcGlobalHDRWeightsMasterDominant();
        break;
    case 6:
        CalcGlobalHDRWeightsLightDominant();
        break;
    case 7:
        CalcGlobalHDRWeightsDarkDominant();
        break;
    default:
        // 0 is the user's own weights; anything else is not a preset.
        break;
    }
}

void CExposureSeries::CalcGlobalHDRWeightsEqual()
{
    for (CExposure* e : m_vecExposures)
        e->m_fGlobalWeight = 0.5f;
}

void CExposureSeries::CalcGlobalHDRWeightsLuminance()
{
    QElapsedTimer timer;
    timer.start();
    std::printf("%s\n%s\n", kRule, "Global Luminance HDR Weights");
    for (int i = 0; i < m_vecExposures.size(); ++i)
    {
        CExposure* e = m_vecExposures[i];
        const float L = PreviewLuminance(*this, e);
        // Peaks at L = 0.4 with sqrt(1.2), about 1.1, so weights above 1 are possible. A black
        // preview still gets sqrt(0.4), about 0.63, while a white one drops to about 0.
        e->m_fGlobalWeight = MP_pow((0.6f - MP_fabs(0.4f - L)) * 2.0f, 0.5f);
        std::printf("GlobalWeight of Pic %d is %f\n", i, e->m_fGlobalWeight);
    }
    std::printf("%11.4f ms CalcGlobalHDRWeightsLuminance()\n", ElapsedMs(timer));
}

void CExposureSeries::CalcGlobalHDRWeightsCongruence()
{
    CongruenceWeights(*this, false, "CalcGlobalHDRWeightsCongruence()");
}

void CExposureSeries::CalcGlobalHDRWeightsLuminanceCongruence()
{
    CongruenceWeights(*this, true, "CalcGlobalHDRWeights()");
}

void CExposureSeries::CalcGlobalHDRWeightsMasterDominant()
{
    // A lone exposure is the master in practice; should it lack the flag it still gets a finite weight.
    const float others = 1.0f / static_cast<float>(std::max(1, static_cast<int>(m_vecExposures.size()) - 1));
    // With five exposures the master gets 1 and the other four 0.25 each, so together they weigh
    // as much as the master. Synthetic exposures count among the others.
    for (CExposure* e : m_vecExposures)
        e->m_fGlobalWeight = e->m_bMaster ? 1.0f : others;
}

// The root lifts dark exposures without changing the order: a luminance of 0.25 gives 0.5, and
// 0.81 gives 0.9. The dark variant below does the same with 1 - L.
void CExposureSeries::CalcGlobalHDRWeightsLightDominant()
{
    for (CExposure* e : m_vecExposures)
        e->m_fGlobalWeight = MP_sqrt(PreviewLuminance(*this, e));
}

void CExposureSeries::CalcGlobalHDRWeightsDarkDominant()
{
    for (CExposure* e : m_vecExposures)
        e->m_fGlobalWeight = MP_sqrt(1.0f - PreviewLuminance(*this, e));
}

// Compares the two pictures by the brightness steps between neighbouring cells of their thumbnails
// and returns the best correlation over nine small shifts, from -1 to 1. When nothing can be
// compared it returns 1, so a lack of evidence does not reject a candidate.
float CExposureSeries::ContentAgreement(const CExposure& a, const CExposure& b)
{
    const int columns = kAgreementColumns;
    int rowsA = 0, rowsB = 0;
    const std::vector<float> ta = LuminanceThumbnail(a, columns, &rowsA);
    const std::vector<float> tb = LuminanceThumbnail(b, columns, &rowsB);
    if (ta.empty() || tb.empty() || rowsA != rowsB)
        return 1.0f;
    const int rows = rowsA;
    // Exposure normalisation: in log-luminance an exposure change is an offset, which the local
    // differences drop; the gamma of the response only scales them, which the correlation drops.
    // Cells clipped in either picture say nothing about the scene.
    const auto clipped = [](float v) { return v < 0.01f * 65535.0f || v > 0.97f * 65535.0f; };
    // The added 64 keeps the logarithm finite at zero and damps differences between very dark
    // cells.
    const auto logOf = [](float v) { return std::log(v + 64.0f); };
    float best = -1.0f;
    // Tells a true correlation of -1 apart from the case where no shift could be judged.
    bool judged = false;
    std::vector<float> da, db;
    // Room for a right and a lower neighbour per cell. clear() keeps the capacity, so the nine
    // shifts reuse the same memory.
    da.reserve(static_cast<size_t>(2 * columns * rows));
    db.reserve(da.capacity());
    // Tries offsets of one cell in each direction, which tolerates slightly different framing.
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox)
        {
            da.clear();
            db.clear();
            // Takes two neighbouring cells in a and the same two in b, moved by the shift. It adds
            // a difference to both lists or to neither, so the entries stay matched by index.
            const auto pair = [&](int x0, int y0, int x1, int y1)
            {
                const int u0 = x0 + ox, v0 = y0 + oy, u1 = x1 + ox, v1 = y1 + oy;
                if (u0 < 0 || v0 < 0 || u1 < 0 || v1 < 0 || u0 >= columns || u1 >= columns || v0 >= rows || v1 >= rows)
                    return;
                const float a0 = ta[static_cast<size_t>(y0 * columns + x0)], a1 = ta[static_cast<size_t>(y1 * columns + x1)];
                const float b0 = tb[static_cast<size_t>(v0 * columns + u0)], b1 = tb[static_cast<size_t>(v1 * columns + u1)];
                if (clipped(a0) || clipped(a1) || clipped(b0) || clipped(b1))
                    return;
                da.push_back(logOf(a1) - logOf(a0));
                db.push_back(logOf(b1) - logOf(b0));
            };
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < columns; ++x)
                {
                    if (x + 1 < columns)
                        pair(x, y, x + 1, y);
                    if (y + 1 < rows)
                        pair(x, y, x, y + 1);
                }
            const size_t n = da.size();
            // With fewer pairs than one row has cells, a high correlation could be mere chance, so
            // this shift is not judged.
            if (n < static_cast<size_t>(columns))
                continue;
            double ma = 0.0, mb = 0.0;
            for (size_t i = 0; i < n; ++i)
            {
                ma += da[i];
                mb += db[i];
            }
            ma /= static_cast<double>(n);
            mb /= static_cast<double>(n);
            double sab = 0.0, saa = 0.0, sbb = 0.0;
            for (size_t i = 0; i < n; ++i)
            {
                sab += (da[i] - ma) * (db[i] - mb);
                saa += (da[i] - ma) * (da[i] - ma);
                sbb += (db[i] - mb) * (db[i] - mb);
            }
            // Differences below a thousandth in log-luminance: a flat picture, nothing to compare.
            const double flat = 1e-6 * static_cast<double>(n);
            // Also keeps the divisor below away from zero.
            if (saa <= flat || sbb <= flat)
                continue;
            judged = true;
            best = std::max(best, static_cast<float>(sab / std::sqrt(saa * sbb)));
        }
    return judged ? best : 1.0f;
}

// Scores a candidate from its average bitmap congruence with the series, lowered by its distance
// in capture time. The early checks return 0, which means it does not fit; they run before any
// plane is allocated.
float CExposureSeries::CalcCongruence(CExposure* candidate)
{
    const int count = m_vecExposures.size();
    if (!candidate || count == 0)
        return 0.0f;
    if (candidate->m_uiWidth != m_uiWidth || candidate->m_uiHeight != m_uiHeight)
        return 0.0f;
    // The comparison is case-sensitive, so "jpg" and "JPG" count as different types. The first
    // exposure stands for the whole series.
    if (Extension(candidate->m_strFilePath) != Extension(m_vecExposures.first()->m_strFilePath))
        return 0.0f;
    // The candidate's bitmap is built at the series' preview size from its own preview.
    if (!candidate->m_pusPreviewBuffer || candidate->m_uiPreviewWidth != m_uiPreviewWidth ||
        candidate->m_uiPreviewHeight != m_uiPreviewHeight)
        return 0.0f;

    float t = 1.0f;
    const qint64 h = candidate->m_iDateTime;
    // With one or two exposures, or without a capture time for the candidate, t stays 1 and time
    // does not lower the score.
    if (h >= 0 && count > 2)
    {
        qint64 lo = std::numeric_limits<qint64>::max(), hi = 0;
        for (const CExposure* e : m_vecExposures)
        {
            if (e->m_iDateTime >= 0)
            {
                lo = std::min(lo, e->m_iDateTime);
                hi = std::max(hi, e->m_iDateTime);
            }
        }
        qint64 d = 0;
        if (h < lo && hi >= h)
            d = lo - h;
        else if (h > hi)
            d = h - hi;
        // A gap of 300 outside the series' time span gives t = 0.75, which the root at the end
        // softens to 0.87. From 1200 on, t and with it the result are 0.
        t = std::max(0.0f, 1.0f - static_cast<float>(d) / 1200.0f);
    }

    const int pw = static_cast<int>(m_uiPreviewWidth), ph = static_cast<int>(m_uiPreviewHeight);
    CBitmapPlanes planes(static_cast<size_t>(pw) * static_cast<size_t>(ph));
    if (!planes.Valid())
        return 0.0f;
    // The candidate's bitmap is built once, before the loop, and then compared with one exposure
    // after another.
    MP_convertToMTB(candidate->m_pusPreviewBuffer, planes[0], pw, ph, nullptr, nullptr, nullptr);
    MP_smoothMTB(2, pw, ph, planes[0], planes[1]);

    // Limits the work on long series: up to 39 exposures are all compared, while 40 give a step of
    // 2 and 20 comparisons.
    const int step = std::max(1, count / 20);
    float sum = 0.0f;
    for (int i = 0; i < count; i += step)
        sum += MP_UI_CalcImageCongruenceConstantSrc(planes[0], planes[1], planes[2],
                                                    m_vecExposures[i]->m_pusPreviewBuffer, pw, ph);
    const float mean = sum / static_cast<float>(count / step);

    // Without capture times, a threshold bitmap of another scene of the same layout (sky above,
    // street below) still matches more than half of this one's: the content must agree as well,
    // measured against the series' exposure nearest in brightness.
    bool timed = false;
    for (const CExposure* e : m_vecExposures)
        timed = timed || e->m_iDateTime >= 0;
    if (h < 0 || !timed)
    {
        const auto brightness = [this](const CExposure* e)
        { return e->m_fAvgLuminance > 0.0f ? e->m_fAvgLuminance : PreviewLuminance(*this, e); };
        const float own = brightness(candidate);
        const CExposure* nearest = nullptr;
        float nearestDistance = std::numeric_limits<float>::max();
        for (const CExposure* e : m_vecExposures)
        {
            const float distance = std::fabs(brightness(e) - own);
            // The first exposure is accepted unconditionally, so nearest cannot be null below; the
            // series was checked for being empty above. A similar brightness also leaves more
            // cells unclipped in both pictures.
            if (!nearest || distance < nearestDistance)
            {
                nearest = e;
                nearestDistance = distance;
            }
        }
        // Acts as a veto only: a sufficient agreement does not raise the score.
        if (ContentAgreement(*candidate, *nearest) < kMinContentAgreement)
            return 0.0f;
    }
    return MP_sqrt(t) * mean;
}
