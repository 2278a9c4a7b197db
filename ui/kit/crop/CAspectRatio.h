// The crop window's aspect presets: 71 ids, each with its two values A : B (width to height), and the
// value object that holds the chosen id and its values.
#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

class CAspectRatio
{
public:
    // Preset ids 0..70: 0 free, 1 free A:B, then the photo, film, portrait, paper, post card and
    // monitor formats, each landscape row followed by its upright twin.
    enum ERatios
    {
        eRATIO_FREE = 0,
        eRATIO_FREE_AB = 1,
        eRATIO_COUNT = 71
    };

    static constexpr float fVALUE_MIN = 1.0f;
    static constexpr float fVALUE_MAX = 999.99f;

    CAspectRatio() { Reset(); }

    void Reset();
    // Index 0 sets A, 1 sets B, each clamped into 1.0 .. 999.99; any other index changes nothing.
    void SetValue(unsigned int index, float value);
    void Set(float a, float b, ERatios id);
    // Loads a preset; id 0 and ids beyond the table leave the object reset.
    void Set(ERatios id);
    float GetValue(unsigned int index) const;
    ERatios GetId() const { return m_eRatio; }
    // A / B, or -1 for the free entry or values not set.
    float Ratio() const;
    // The two value boxes are editable (any id but the free one).
    bool InputAvailable() const { return m_eRatio != eRATIO_FREE; }

    // The combo texts of ids 0..70 in the crop window's translation context.
    static QStringList Texts();
    // Ids before which the combo box shows a group separator.
    static bool SeparatorBefore(int id);
    // Registers ERatios as "CAspectRatio::ERatios" (once) and returns its meta type id.
    static int MetaTypeId();

    ERatios m_eRatio = eRATIO_FREE;
    float m_fValue[2] = {-1.0f, -1.0f};
};

Q_DECLARE_METATYPE(CAspectRatio::ERatios)
