// What the retouch tools add to a post-processed picture after the stack: the clone stencils of the
// stencil painter, then the painted effects of the selective painter. A finish is made once from the
// tools' state on the GUI thread (it owns copies of the masks and pictures it needs) and is immutable
// from then on, so renders on any thread share it. A render applies it to its picture at whatever size
// that has: stencil positions are relative, and the effects engine maps the masks onto the picture.
#pragma once

#include <QSize>
#include <QString>

#include <memory>
#include <vector>

#include "paint/MP_paintdata.h"

class CSampleBuffer;

class CResultFinish
{
public:
    // The stencil set as the engine takes it: positions relative to width and height, the radius
    // relative to the shorter side; one entry per stencil in every array.
    struct SStencils
    {
        std::vector<float> dstX, dstY, srcX, srcY, radius;
    };

    CResultFinish() = default;
    CResultFinish(const CResultFinish&) = delete;
    CResultFinish& operator=(const CResultFinish&) = delete;

    // Takes the stencils over; arrays of unequal length keep only their common part.
    void SetStencils(SStencils stencils);
    // Takes the painting of the record: copies of the masks of the slots that take part and hold
    // something, with their parameters, and the composite pictures those slots need. The record's
    // images and brush are not read. False without memory (the finish then has no painting).
    bool SetPainting(const MP_SP_DATA& record);

    bool HasStencils() const { return !m_Stencils.dstX.empty(); }
    bool HasPainting() const { return m_bPainting; }
    bool IsEmpty() const { return !HasStencils() && !HasPainting(); }
    QSize MaskSize() const { return QSize(m_Record.iMaskWidth, m_Record.iMaskHeight); }
    // Whether the masks fit a picture of that size: the same shape, up to the rounding of one pixel at
    // either size (a mask painted over the preview fits the full-size picture).
    bool PaintingFits(const QSize& picture) const;

    // The picture before each step, for those who work on it (the tools open on the picture their own
    // step starts from); null where the step did not run.
    struct SStages
    {
        std::unique_ptr<CSampleBuffer> beforeRetouch;
        std::unique_ptr<CSampleBuffer> beforePaint;
    };
    // Applies the stencils, then the painting, to the picture in place; hdr is the unprocessed picture
    // of the same size (the effects that bring it back read it). A painting that does not fit the
    // picture is left out (reported in *problem). False without memory: the picture is then as the
    // stack left it.
    bool Apply(CSampleBuffer& picture, const unsigned short* hdr, SStages* stages, QString* problem = nullptr) const;

private:
    const unsigned short* Keep(const unsigned short* samples, size_t count, bool* ok);

    SStencils m_Stencils;
    bool m_bPainting = false;
    // Its mask and picture pointers point into m_Buffers.
    MP_SP_DATA m_Record;
    std::vector<std::unique_ptr<unsigned short[]>> m_Buffers;
};
