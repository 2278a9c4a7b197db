// The clone stencils of the stencil painter: the record of one stencil, its two handles (destination
// and source circle), the fixed set of 200 slots with adding, selecting, deleting, sorting, the
// automatic source search and its collision handling, and the flat record that hands the whole set to
// the engine. The set asks its host (the large stencil view) for the image, the new-stencil template
// and the view geometry of its handles.
#pragma once

#include <QPointF>

#include <array>
#include <cstdint>
#include <memory>

// One stencil: destination and source centre relative to the image size, the radius relative to the
// shorter image side.
struct SStencilData
{
    SStencilData() { Reset(); }
    void Reset();

    static float RadiusRelToPercent(float r);
    static float PercentToRadiusRel(float p);

    bool bBestMatch;
    float fRadiusRel;
    QPointF fDstPosRel;
    QPointF fSrcPosRel;
};

constexpr unsigned kStencilSlots = 200;
constexpr float kStencilRadiusMin = 0.009f;
constexpr float kStencilRadiusMax = 0.05f;
constexpr float kStencilRadiusRange = 0.041f;
constexpr float kStencilRadiusDefault = 0.025f;
constexpr unsigned kStencilNone = 0xFFFFFFFFu;

// The whole set as the engine takes it: entries 0 .. count - 1 in slot order, the rest 0.
struct SStencilRawData
{
    SStencilRawData() { Reset(); }
    void Reset();

    std::uint32_t uiNumStencils;
    float fDstPosX[kStencilSlots];
    float fDstPosY[kStencilSlots];
    float fSrcPosX[kStencilSlots];
    float fSrcPosY[kStencilSlots];
    float fRadiusRel[kStencilSlots];
};
static_assert(sizeof(SStencilRawData) == 4 + 5 * 200 * 4, "the engine reads the record without gaps");

// The pointer's position relative to the image.
class CImagePosRel
{
public:
    void Reset() { m_fPos = QPointF(0.0, 0.0); }
    CImagePosRel& operator=(const QPointF& p)
    {
        m_fPos = p;
        return *this;
    }
    const QPointF& Pos() const { return m_fPos; }
    bool IsHittingImage() const { return m_fPos.x() >= 0.0 && m_fPos.x() < 1.0 && m_fPos.y() >= 0.0 && m_fPos.y() < 1.0; }

private:
    QPointF m_fPos;
};

// The caller's image the painter runs on: 16-bit RGB, not owned.
struct SStencilImage
{
    const unsigned short* pusBuffer = nullptr;
    unsigned uiWidth = 0;
    unsigned uiHeight = 0;
    bool IsValid() const { return pusBuffer && uiWidth > 0 && uiHeight > 0; }
};

// What the set needs of the view that owns it.
class IStencilSetHost
{
public:
    virtual ~IStencilSetHost() = default;
    virtual SStencilImage StencilImage() const = 0;
    virtual SStencilData StencilTemplate() const = 0;
    // View pixels of a relative image position and of a relative radius.
    virtual QPointF StencilViewPos(const QPointF& rel) const = 0;
    virtual float StencilViewRadius(float radiusRel) const = 0;
    virtual bool StencilShowSources() const = 0;
    // The retouched image must be rebuilt before the next paint.
    virtual void StencilImageOutdated() = 0;
};

class CStencil;

class CStencilElement
{
public:
    enum EType
    {
        eDESTINATION = 1,
        eSOURCE = 2
    };
    CStencilElement(CStencil* owner, EType type) : m_pOwner(owner), m_eType(type) {}

    void Reset();
    EType Type() const { return m_eType; }
    const CStencil& Owner() const { return *m_pOwner; }
    QPointF PosRel() const;
    void SetPosRel(const QPointF& p);
    QPointF Pos() const;
    float Radius() const;
    void OnMousePress(const QPointF& rel, bool bAction);
    void OnMouseMove(const QPointF& point, const CImagePosRel& rel, bool bAction);

    bool m_bMouseOver = false;
    bool m_bSelected = false;
    QPointF m_fGrabOffsetRel;

private:
    CStencil* m_pOwner;
    EType m_eType;
};

class CStencilSet;

class CStencil
{
public:
    explicit CStencil(CStencilSet* owner);

    void Reset();
    void SetData(const SStencilData& d);
    const SStencilData& GetData() const { return m_sData; }
    void CopyData(const CStencil& other);
    void SetDstPosRel(const QPointF& p) { m_sData.fDstPosRel = p; }
    void SetSrcPosRel(const QPointF& p)
    {
        m_sData.fSrcPosRel = p;
        m_sData.bBestMatch = false;
    }
    bool Select(bool b);
    bool IsSelected() const;
    int MouseOverElement() const;
    bool IsMouseOver() const { return m_bValid && MouseOverElement() != 0; }
    void ClrMouseOver();
    // Keeps the record inside an image of w x h pixels (nothing for an empty size).
    void Update(unsigned w, unsigned h);
    // This stencil's source circle touches the other's destination circle (image pixels of w x h).
    bool DetectCollision(const CStencil& other, unsigned w, unsigned h) const;
    void OnMousePress(const QPointF& rel, bool bAction);
    void OnMouseMove(const QPointF& point, const CImagePosRel& rel, bool bAction);

    // View geometry.
    QPointF DstPos() const;
    QPointF SrcPos() const;
    float Radius() const;

    bool IsValid() const { return m_bValid; }
    CStencilSet* Owner() const { return m_pOwner; }
    CStencilElement& Destination() { return *m_pDestination; }
    CStencilElement& Source() { return *m_pSource; }
    const CStencilElement& Destination() const { return *m_pDestination; }
    const CStencilElement& Source() const { return *m_pSource; }

private:
    CStencilSet* m_pOwner;
    bool m_bValid = false;
    SStencilData m_sData;
    std::unique_ptr<CStencilElement> m_pDestination;
    std::unique_ptr<CStencilElement> m_pSource;
};

class CStencilSet
{
public:
    explicit CStencilSet(IStencilSetHost* host);
    virtual ~CStencilSet();

    unsigned GetNumStencils() const;
    bool IsStencilValid(unsigned i) const { return i < kStencilSlots && m_aSlots[i]->IsValid(); }
    const SStencilData& GetStencilData(unsigned i);
    void SetStencilData(unsigned i, const SStencilData& d);
    void Clear();
    void Deselect();
    bool Select(unsigned i);
    void SelectOther(unsigned i, bool bForward);
    unsigned SelectedIdx() const;
    bool IsSelected() const { return SelectedIdx() < kStencilSlots; }
    unsigned MouseOverIdx() const;
    bool IsMouseOver() const { return MouseOverIdx() < kStencilSlots; }
    unsigned AddStencil(const QPointF& p);
    void DeleteSelected();
    void SortStencils();
    void FindBestMatch(unsigned i);
    void DetectCollisions(unsigned k);
    bool UpdateStencilData(unsigned i, bool bSort);
    const SStencilRawData& GetStencilRawData();
    // Keeps every stencil inside the image.
    void UpdateStencils();
    // Hover states of all slots for the pointer at point (view pixels) and rel (image).
    void OnMouseMove(const QPointF& point, const CImagePosRel& rel, bool bAction);

    CStencil& Slot(unsigned i) { return *m_aSlots[i]; }
    const CStencil& Slot(unsigned i) const { return *m_aSlots[i]; }
    IStencilSetHost* Host() const { return m_pHost; }

    // Source searches run so far (tests).
    int m_iSearches = 0;

protected:
    SStencilRawData m_sRawData;

private:
    IStencilSetHost* m_pHost;
    std::array<std::unique_ptr<CStencil>, kStencilSlots> m_aSlots;
    SStencilData m_sScratch;
};
