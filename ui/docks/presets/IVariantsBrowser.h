// What the docks need of the variants browser: the slots of its wall, which they fill with lent 8-bit
// thumbnails and labels, the variant they mark as current, the modal run, and the choice it ends with
// (m_iResultIndex: -1 closed without a choice, -2 closed under program control).
#pragma once

#include <QStringList>

class IVariantsBrowser
{
public:
    static constexpr int kSlots = 512;

    virtual ~IVariantsBrowser() = default;
    // Lends picture index (8-bit RGB, 3 bytes a pixel, rows without gaps) to the browser; it grows in
    // from a twentieth of its size. Indexes outside 0..511 and null pictures change nothing.
    virtual void SetImageBufferPointer(unsigned char* buffer, int index, int width, int height) = 0;
    // Shows the wall modally until a choice or a close.
    virtual int exec() = 0;

    int m_iCount = 0;
    // The variant that stands for the caller's current choice, framed in the wall; -1 for none. Set by
    // the caller for each run.
    int m_iCurrentIndex = -1;
    unsigned char* m_apBuffers[kSlots] = {};
    int m_aiWidth[kSlots] = {};
    int m_aiHeight[kSlots] = {};
    int m_iResultIndex = -1;
    QStringList m_slLabels;
};
