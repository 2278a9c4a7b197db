// Small value types and math shared by the widget kit, the image tools and the plug-ins. Header-only
// and built on Qt Core alone, so any target can include it without linking the window library.
#pragma once

#include <QMetaType>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <thread>

namespace Helper {

// ---------------------------------------------------------------------------------------------------
// Math
// ---------------------------------------------------------------------------------------------------

// Half away from zero; truncation after the shift.
inline int MathRound(float x)
{
    // The shift follows the sign: 2.5 gives 3 and -2.5 gives -3, where adding 0.5 to both would
    // turn -2.5 into -2. The result has to fit an int, since the cast is undefined beyond it.
    return x >= 0.0f ? static_cast<int>(x + 0.5f) : static_cast<int>(x - 0.5f);
}

inline float MathRound(float x, unsigned digits)
{
    if (digits > 8)
        return x;
    // Zero digits goes through the int form, so here x has to lie within the range of int; the
    // path below has no such limit.
    if (digits == 0)
        return static_cast<float>(MathRound(x));
    double p = 1.0;
    for (unsigned i = 0; i < digits; ++i)
        p *= 10.0;
    // In double so that 1.25 at one digit does not lose its half to float error.
    const double s = static_cast<double>(x) * p;
    // 1.25 at one digit becomes 12.5, then 13.0 after the shift, and 1.3 after the division.
    const double t = s >= 0.0 ? std::trunc(s + 0.5) : std::trunc(s - 0.5);
    return static_cast<float>(t / p);
}

// Both ends count as inside; with min above max nothing is in range.
inline bool MathIsInRange(int v, int min, int max) { return min <= max && min <= v && v <= max; }

inline bool MathIsIndexValid(int index, int count)
{
    // The test for a positive count comes first, so count - 1 cannot overflow; a count of 3
    // accepts 0 to 2.
    return count > 0 && MathIsInRange(index, 0, count - 1);
}

// The tolerance is absolute, not relative to the values. Above 16 neighbouring floats already lie
// about 1.9e-6 apart, so there only identical values pass.
inline bool MathIsEqualFlt(float a, float b) { return std::fabs(a - b) < 1.1920929e-6f; }

template <typename T> inline T MathClamp(T v, T min, T max)
{
    // The lower limit is tested first: with min above max, a v below min gives min and any other
    // number gives max. A NaN fails both tests and comes back unchanged.
    if (v < min)
        return min;
    if (v > max)
        return max;
    return v;
}

inline QPoint MathClamp(const QPoint& v, const QPoint& min, const QPoint& max)
{
    return QPoint(MathClamp(v.x(), min.x(), max.x()), MathClamp(v.y(), min.y(), max.y()));
}

inline QPointF MathClamp(const QPointF& v, const QPointF& min, const QPointF& max)
{
    return QPointF(MathClamp(v.x(), min.x(), max.x()), MathClamp(v.y(), min.y(), max.y()));
}

template <typename T> inline T MathMin(T a, T b) { return b < a ? b : a; }
template <typename T> inline T MathMax(T a, T b) { return a < b ? b : a; }
inline float MathMax(float a, float b, float c) { return MathMax(MathMax(a, b), c); }

// The lowest value of a signed integer type has no positive counterpart and must not be passed.
template <typename T> inline T MathAbs(T v) { return v < 0 ? -v : v; }

// Integer division drops the half towards zero: 1 and 2 give 1, -1 and -2 give -1. The sum has to
// fit an int.
inline int MathMean(int a, int b) { return (a + b) / 2; }
inline float MathMean(float a, float b) { return (a + b) * 0.5f; }

template <typename T> inline void Swap(T& a, T& b)
{
    T t = a;
    a = b;
    b = t;
}

// Linear interpolation that never leaves the pair, whatever t is.
template <typename T> T MathLerp(T a, T b, float t);

template <> inline int MathLerp<int>(int a, int b, float t)
{
    // MathClamp needs the lower end first, so a falling pair is swapped and t mirrored. From 10 to
    // 0 at 0.25 this becomes 0 to 10 at 0.75, and 7.5 rounds to 8.
    if (a > b) {
        Swap(a, b);
        t = 1.0f - t;
    }
    return MathClamp(a + MathRound(static_cast<float>(b - a) * t), a, b);
}

template <> inline unsigned short MathLerp<unsigned short>(unsigned short a, unsigned short b, float t)
{
    // The int form clamps its result between a and b, so the cast back loses nothing.
    return static_cast<unsigned short>(MathLerp<int>(a, b, t));
}

template <> inline float MathLerp<float>(float a, float b, float t)
{
    if (a > b) {
        Swap(a, b);
        t = 1.0f - t;
    }
    // The clamp also catches a last-digit rounding error that would carry the sum just past b.
    return MathClamp((b - a) * t + a, a, b);
}

// There and back: a at 0, b at 0.5, a again at 1.
inline float MathCycleParameter(float t)
{
    const float c = MathClamp(t, 0.0f, 1.0f);
    // The second half runs back down: 0.75 gives 0.25 * -2 + 1 = 0.5, and 1 gives 0.
    return c <= 0.5f ? 2.0f * c : (c - 0.5f) * -2.0f + 1.0f;
}

// From 0 to 100, t = 0.25 and t = 0.75 both give 50, and t = 0.5 gives 100.
inline int MathCycle(int a, int b, float t) { return MathLerp<int>(a, b, MathCycleParameter(t)); }

inline int MathLoop(int v, int min, int max)
{
    // Both ends belong to the loop, so 0 to 359 has 360 steps. There -30 gains one turn and
    // becomes 330, while 725 loses two (-366 / 360 rounded down is -2) and becomes 5.
    const int n = max - min + 1;
    if (n > 0 && v < min)
        v = v + n * static_cast<int>(std::ceil(static_cast<float>(min - v) / static_cast<float>(n)));
    else if (n > 0 && v > max)
        v = v + n * static_cast<int>(std::floor(static_cast<float>(max - v) / static_cast<float>(n)));
    // Covers the case n <= 0, where nothing was wrapped, and any inexactness of the float division
    // above.
    return MathClamp(v, min, max);
}

inline float MathLimitToMax(float a, float b, float offset)
{
    // Written as a negated test so that a NaN also ends here, as does a zero b before the
    // division.
    if (!(a > 0.0f && b > 0.0f))
        return 0.0f;
    float r = a / b;
    // With an offset only the fraction is kept: 3 / 4 plus 0.5 is 1.25 and gives 0.25. Without
    // one, a ratio above 1 is not wrapped but cut to 1 below.
    if (offset > 0.0f)
        r = (r + offset) - std::floor(r + offset);
    return MathClamp(r, 0.0f, 1.0f);
}

inline float MathLogB(float base, float v)
{
    // Within these limits the logarithm is never negative; base 2 and v = 8 give about 3. Anything
    // else yields 0.
    if (base > 1.0f && v >= 1.0f)
        return std::log(v) / std::log(base);
    return 0.0f;
}

template <typename T> inline float MathPos(T min, T max, T v)
{
    // Each value is converted before subtracting, so an unsigned v below min gives a negative
    // number instead of wrapping round. In 10 to 20, 15 gives 0.5; an empty or reversed range
    // gives 0.
    const float d = static_cast<float>(max) - static_cast<float>(min);
    if (d > 0.0f)
        return MathClamp((static_cast<float>(v) - static_cast<float>(min)) / d, 0.0f, 1.0f);
    return 0.0f;
}

// Declared without a body, so a type that has no specialisation fails when the program is linked.
template <typename T> T MathQuantise(T v, T step);

template <> inline int MathQuantise<int>(int v, int step)
{
    if (step <= 0)
        return v;
    // Goes to the nearest multiple: with step 5, 17 gives 3.4 and so 15, while 18 gives 3.6 and so
    // 20.
    return step * MathRound(static_cast<float>(v) / static_cast<float>(step));
}

// The largest size of the aspect's ratio that fits into the given size.
inline QSizeF MathAdjustAspect(const QSizeF& size, const QSizeF& aspect)
{
    if (size.width() <= 0 || size.height() <= 0 || aspect.width() <= 0 || aspect.height() <= 0)
        return size;
    // The ratios are compared as floats, so a difference too small for a float leaves the size as
    // it is. For 1920 x 1080 and a 4:3 aspect, 1.78 is above 1.33 and the width shrinks to 1440;
    // 100 x 100 at 16:9 keeps its width and gets the height 56.25.
    const float r = static_cast<float>(size.width() / size.height());
    const float a = static_cast<float>(aspect.width() / aspect.height());
    QSizeF out = size;
    if (r > a)
        out.setWidth(static_cast<double>(a) * size.height());
    else if (r < a)
        out.setHeight(size.width() / static_cast<double>(a));
    return out;
}

inline QSize MathAdjustAspect(const QSize& size, const QSize& aspect)
{
    // toSize rounds to the nearest whole number, so 56.25 becomes 56.
    return MathAdjustAspect(QSizeF(size), QSizeF(aspect)).toSize();
}

// Assigns element by element, so T may be any assignable type; p has to have room for n elements,
// and a null p is skipped.
template <typename T> inline void MemFill(T* p, unsigned n, const T& v)
{
    if (!p)
        return;
    for (unsigned i = 0; i < n; ++i)
        p[i] = v;
}

// Taking the array by reference lets the compiler supply N; a bare pointer does not match.
template <typename T, std::size_t N> inline void ArrFill(T (&a)[N], const T& v)
{
    MemFill(a, static_cast<unsigned>(N), v);
}

template <typename T, std::size_t N, std::size_t M> inline void ArrFill(T (&a)[N][M], const T& v)
{
    // The rows of a built-in array lie one after another, so the whole array is filled as a single
    // run.
    MemFill(&a[0][0], static_cast<unsigned>(N * M), v);
}

class CSleep
{
public:
    // Blocks the calling thread for at least this time; on the GUI thread no events are handled
    // meanwhile.
    static void msleep(unsigned long ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

// ---------------------------------------------------------------------------------------------------
// Ranges and ranged values
// ---------------------------------------------------------------------------------------------------

template <typename T> struct SRange
{
    T min = T(0);
    T max = T(0);

    SRange() = default;
    SRange(T mn, T mx) : min(mn), max(mx) {}

    // Stores the ends as given, without ordering them; users that clamp to the range rely on min
    // not exceeding max.
    void Set(T mn, T mx)
    {
        min = mn;
        max = mx;
    }
    void Set(const SRange& r) { *this = r; }
    void Clr() { Set(T(0), T(0)); }
    T Min() const { return min; }
    T Max() const { return max; }
    bool operator==(const SRange& o) const { return min == o.min && max == o.max; }
    bool operator!=(const SRange& o) const { return !(*this == o); }
};

template <typename T> struct SRange2D
{
    SRange<T> x;
    SRange<T> y;

    SRange2D() = default;
    SRange2D(const SRange<T>& xr, const SRange<T>& yr) : x(xr), y(yr) {}
    void Set(const SRange<T>& xr, const SRange<T>& yr)
    {
        x = xr;
        y = yr;
    }
    void Clr()
    {
        x.Clr();
        y.Clr();
    }
    const SRange<T>& X() const { return x; }
    const SRange<T>& Y() const { return y; }
};

// A number kept within its range: setting the value and setting the range both end in Normalise.
// The default range is 0 to 0, which forces every value to 0, so SetRange has to come before the
// first Set.
template <typename T> class SRangedValue
{
public:
    SRangedValue() = default;

    T Get() const { return m_value; }
    operator T() const { return m_value; }
    void Set(T v)
    {
        m_value = v;
        Normalise();
    }
    SRangedValue& operator=(T v)
    {
        Set(v);
        return *this;
    }
    // Clears to the allowed value nearest to 0: in a range of 5 to 10 the result is 5.
    void Clr() { Set(T(0)); }
    // Narrowing the range changes the value for good: 80 cut to 50 by a range of 0 to 50 stays 50
    // when the range widens again.
    void SetRange(const SRange<T>& r)
    {
        m_range = r;
        Normalise();
    }
    const SRange<T>& GetRange() const { return m_range; }
    void Normalise() { m_value = MathClamp(m_value, m_range.min, m_range.max); }

private:
    T m_value = T(0);
    SRange<T> m_range;
};

template <typename T> class SRangedPoint
{
public:
    SRangedPoint() = default;

    T X() const { return m_x.Get(); }
    T Y() const { return m_y.Get(); }
    void SetX(T v) { m_x.Set(v); }
    void SetY(T v) { m_y.Set(v); }
    void Set(T x, T y)
    {
        SetX(x);
        SetY(y);
    }
    void Clr() { Set(T(0), T(0)); }
    void SetXRange(const SRange<T>& r) { m_x.SetRange(r); }
    void SetYRange(const SRange<T>& r) { m_y.SetRange(r); }
    const SRange<T>& GetXRange() const { return m_x.GetRange(); }
    const SRange<T>& GetYRange() const { return m_y.GetRange(); }

    // Integer form only.
    void SetRange(const SRange2D<T>& r)
    {
        SetXRange(r.x);
        SetYRange(r.y);
    }
    void SetRange(T xmin, T xmax, T ymin, T ymax)
    {
        SetXRange(SRange<T>(xmin, xmax));
        SetYRange(SRange<T>(ymin, ymax));
    }
    // Fractions are cut towards zero, not rounded: 0.9 becomes 0.
    operator QPoint() const { return QPoint(static_cast<int>(X()), static_cast<int>(Y())); }
    // Compares positions only; two points with different ranges can be equal.
    bool operator==(const SRangedPoint& o) const { return X() == o.X() && Y() == o.Y(); }
    bool operator!=(const SRangedPoint& o) const { return !(*this == o); }

private:
    SRangedValue<T> m_x;
    SRangedValue<T> m_y;
};

// Two ranged corners that share one pair of ranges. Each edge is clamped on its own and nothing
// keeps left below right; Width and Height report 0 for a reversed pair.
template <typename T> class SRangedRect
{
public:
    SRangedRect() = default;

    T Left() const { return m_tl.X(); }
    T Top() const { return m_tl.Y(); }
    T Right() const { return m_br.X(); }
    T Bottom() const { return m_br.Y(); }
    void SetLeft(T v) { m_tl.SetX(v); }
    void SetTop(T v) { m_tl.SetY(v); }
    void SetRight(T v) { m_br.SetX(v); }
    void SetBottom(T v) { m_br.SetY(v); }
    void Set(T l, T t, T r, T b)
    {
        SetLeft(l);
        SetTop(t);
        SetRight(r);
        SetBottom(b);
    }
    void Clr() { Set(T(0), T(0), T(0), T(0)); }
    void SetXRange(const SRange<T>& r)
    {
        // Both corners get the same range, which is why GetXRange can answer from the top-left
        // corner alone.
        m_tl.SetXRange(r);
        m_br.SetXRange(r);
    }
    void SetYRange(const SRange<T>& r)
    {
        m_tl.SetYRange(r);
        m_br.SetYRange(r);
    }
    void SetRange(const SRange<T>& xr, const SRange<T>& yr)
    {
        SetXRange(xr);
        SetYRange(yr);
    }

    // Integer form only.
    const SRange<T>& GetXRange() const { return m_tl.GetXRange(); }
    const SRange<T>& GetYRange() const { return m_tl.GetYRange(); }
    SRange2D<T> GetRange() const { return SRange2D<T>(GetXRange(), GetYRange()); }
    // Takes over the limits only; the edges keep their values unless the new limits cut them.
    void CopyRange(const SRangedRect& o) { SetRange(o.GetXRange(), o.GetYRange()); }
    // The current edges become the limits.
    void InheritRange() { SetRange(SRange<T>(Left(), Right()), SRange<T>(Top(), Bottom())); }
    void Maximise()
    {
        // Sets the edges to the limits, so the ranges must be set beforehand; with the default
        // ranges the rectangle stays empty.
        m_tl.Set(GetXRange().min, GetYRange().min);
        m_br.Set(GetXRange().max, GetYRange().max);
    }
    T Width() const { return MathMax(Right() - Left(), T(0)); }
    T Height() const { return MathMax(Bottom() - Top(), T(0)); }
    bool IsEmpty() const { return Width() == T(0) || Height() == T(0); }
    operator QRect() const
    {
        // QRect counts both corners as inside, so edges 0 and 100 give a QRect 101 wide while
        // Width() says 100.
        return QRect(QPoint(static_cast<int>(Left()), static_cast<int>(Top())),
                     QPoint(static_cast<int>(Right()), static_cast<int>(Bottom())));
    }
    bool operator==(const SRangedRect& o) const { return m_tl == o.m_tl && m_br == o.m_br; }
    bool operator!=(const SRangedRect& o) const { return !(*this == o); }

private:
    SRangedPoint<T> m_tl;
    SRangedPoint<T> m_br;
};

class SRangedValueRel : public SRangedValue<float>
{
public:
    SRangedValueRel() { SetRange(SRange<float>(0.0f, 1.0f)); }
    // Runs the default constructor first so that the range 0 to 1 is in place; under the base's
    // range of 0 to 0 the value would be clamped to 0.
    SRangedValueRel(float v) : SRangedValueRel() { Set(v); }
    // Declared again because the class's own implicit copy assignment hides the base's operator
    // taking a plain value.
    SRangedValueRel& operator=(float v)
    {
        Set(v);
        return *this;
    }
};

class SRangedPointRel : public SRangedPoint<float>
{
public:
    SRangedPointRel()
    {
        SetXRange(SRange<float>(0.0f, 1.0f));
        SetYRange(SRange<float>(0.0f, 1.0f));
    }
    SRangedPointRel(float x, float y) : SRangedPointRel() { Set(x, y); }
};

class SRangedRectRel : public SRangedRect<float>
{
public:
    SRangedRectRel() { SetRange(SRange<float>(0.0f, 1.0f), SRange<float>(0.0f, 1.0f)); }
};

// Places a rectangle given in fractions of the frame onto the frame.
template <typename T> SRangedRect<T> CombineRects(const SRangedRect<T>& frame, const SRangedRect<float>& rel);

template <>
inline SRangedRect<int> CombineRects<int>(const SRangedRect<int>& frame, const SRangedRect<float>& rel)
{
    SRangedRect<int> out;
    // The limits have to come before the edges, which the default range would otherwise clamp to
    // 0. They also confine the result to the frame's range.
    out.CopyRange(frame);
    const float w = static_cast<float>(frame.Width());
    const float h = static_cast<float>(frame.Height());
    // A frame from 100 to 300 with fractions 0.25 and 0.75 gives 150 and 250. Right and bottom are
    // measured from the frame's origin too, not from the rounded left and top, so rectangles that
    // share a fraction share the edge.
    out.SetLeft(frame.Left() + MathRound(rel.Left() * w));
    out.SetTop(frame.Top() + MathRound(rel.Top() * h));
    out.SetRight(frame.Left() + MathRound(rel.Right() * w));
    out.SetBottom(frame.Top() + MathRound(rel.Bottom() * h));
    return out;
}

// ---------------------------------------------------------------------------------------------------
// Thin extensions of Qt's geometry types
// ---------------------------------------------------------------------------------------------------

class CSize : public QSize
{
public:
    // Inherits QSize's default of -1 x -1, which is an invalid size, not an empty one.
    CSize() = default;
    CSize(int w, int h) : QSize(w, h) {}
    CSize(const QSize& s) : QSize(s) {}
};

// Takes the larger of each dimension, so the result may be neither input: 10 x 50 and 40 x 20 give
// 40 x 50.
inline CSize MathMax(const CSize& a, const CSize& b)
{
    return CSize(MathMax(a.width(), b.width()), MathMax(a.height(), b.height()));
}

class CSizeF : public QSizeF
{
public:
    CSizeF() = default;
    CSizeF(double w, double h) : QSizeF(w, h) {}
    CSizeF(const QSizeF& s) : QSizeF(s) {}
    // 2.7 becomes 3 with round set and 2 without.
    CSize ToCSize(bool round) const
    {
        if (round)
            return CSize(MathRound(static_cast<float>(width())), MathRound(static_cast<float>(height())));
        return CSize(static_cast<int>(width()), static_cast<int>(height()));
    }
};

class CPoint : public QPoint
{
public:
    CPoint() = default;
    CPoint(int x, int y) : QPoint(x, y) {}
    CPoint(const QPoint& p) : QPoint(p) {}
};

class CRect : public QRect
{
public:
    CRect() = default;
    CRect(int x, int y, int w, int h) : QRect(x, y, w, h) {}
    CRect(const QPoint& tl, const QPoint& br) : QRect(tl, br) {}
    CRect(const QRect& r) : QRect(r) {}

    // Both dimensions have to be larger; a rectangle wider but equally high does not count.
    bool IsGreater(const QSize& s) const
    {
        return IsOrdered() && width() > s.width() && height() > s.height();
    }
    bool IsGreaterOrEqual(const QSize& s) const
    {
        return IsOrdered() && width() >= s.width() && height() >= s.height();
    }
    void Clamp(const QRect& r)
    {
        // Each setter moves one edge and leaves the opposite one. A rectangle wholly outside
        // collapses onto the border: 20 to 30 clamped to 0 to 10 becomes 10 to 10, still one pixel
        // wide.
        setLeft(MathClamp(left(), r.left(), r.right()));
        setRight(MathClamp(right(), r.left(), r.right()));
        setTop(MathClamp(top(), r.top(), r.bottom()));
        setBottom(MathClamp(bottom(), r.top(), r.bottom()));
    }

private:
    // QRect's right is left + width - 1, so a rectangle of zero width or height is not ordered and
    // fails both size tests.
    bool IsOrdered() const { return left() <= right() && top() <= bottom(); }
};

class CRectF : public QRectF
{
public:
    CRectF() = default;
    CRectF(double x, double y, double w, double h) : QRectF(x, y, w, h) {}
    CRectF(const QRectF& r) : QRectF(r) {}
};

// A caller-owned 16-bit image buffer and its size.
struct SImageMetric
{
    std::uint16_t* buffer = nullptr;
    CSize size = CSize(0, 0);

    SImageMetric() = default;
    SImageMetric(std::uint16_t* b, const CSize& s) : buffer(b), size(s) {}
    void Set(std::uint16_t* b, const CSize& s)
    {
        Reset();
        buffer = b;
        size = s;
    }
    void Reset()
    {
        // Only forgets the pointer; freeing the memory stays with its owner.
        buffer = nullptr;
        size = CSize(0, 0);
    }
    bool IsValid() const { return buffer != nullptr && size.width() > 0 && size.height() > 0; }
    bool operator==(const SImageMetric& o) const
    {
        // Compares the buffer's address and the size, not the pixels.
        return buffer == o.buffer && size.width() == o.size.width() && size.height() == o.size.height();
    }
    bool operator!=(const SImageMetric& o) const { return !(*this == o); }
};

// ---------------------------------------------------------------------------------------------------
// The program's own exceptions
// ---------------------------------------------------------------------------------------------------

class CExceptionIOFailure : public std::exception
{
public:
    const char* what() const noexcept override { return "System error: Failure during IO process detected."; }
};

class CExceptionInvalidParameter : public std::exception
{
public:
    const char* what() const noexcept override { return "System error: Invalid parameter detected."; }
};

} // namespace Helper

// The macro specialises a Qt template and has to stand outside any namespace, so Helper is closed
// before it and reopened after. It also has to precede the registration below.
Q_DECLARE_METATYPE(Helper::CRectF)

namespace Helper {

// Lets a CRectF travel in queued signals, under its full name and the short one older connections use.
inline void RegisterMetaTypes()
{
    // Queued connections look argument types up by name while running, so this has to be called
    // before the first one carrying a CRectF is made.
    qRegisterMetaType<Helper::CRectF>("Helper::CRectF");
    qRegisterMetaType<Helper::CRectF>("CRectF");
}

} // namespace Helper
