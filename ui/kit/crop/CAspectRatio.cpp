/*
 * Holds a crop aspect ratio as two bounded numbers and a preset id, together with the table the
 * presets come from. Set finds an id by walking the table, and Texts walks the same rows to build
 * the names. Both count a pair as two ids, so row order alone fixes the numbering, and the
 * position of a text in the list equals its preset id. SeparatorBefore repeats some of these ids
 * by hand and has to be kept in step with the table.
 */
#include "kit/crop/CAspectRatio.h"

#include <QCoreApplication>

#include "kit/support/Helper.h"

namespace
{
// One row of the preset table: a single id, or a pair whose second id is the upright twin.
struct SAspectPresetRow
{
    // Translation key in the CCropWindow context. A key shared by several rows is marked for
    // extraction at its first use only, which is enough for the translation tools.
    const char* pcKey;
    const char* pcSuffixFirst;  // null: none
    const char* pcSuffixSecond; // null: none
    bool bUprightMark;          // the twin's text ends in "(hoch)"
    // A pair takes two consecutive ids and a single row takes one, so changing this flag shifts
    // the ids of all later rows.
    bool bPair;
    // Sides in the order of the first id; Set swaps them for the twin.
    float fA;
    float fB;
};

// The rows after the two free entries, ids 2..70 in order.
const SAspectPresetRow kAspectPresetRows[] = {
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Foto"), "(10 x 7)", "(7 x 10)", false, true, 10.0f, 7.0f},
    {"ItemDesc_Aspect_Foto", "(13 x 9)", "(9 x 13)", false, true, 13.0f, 9.0f},
    {"ItemDesc_Aspect_Foto", "(13 x 10)", "(10 x 13)", false, true, 13.0f, 10.0f},
    {"ItemDesc_Aspect_Foto", "(15 x 10)", "(10 x 15)", false, true, 15.0f, 10.0f},
    {"ItemDesc_Aspect_Foto", "(18 x 13)", "(13 x 18)", false, true, 18.0f, 13.0f},
    {"ItemDesc_Aspect_Foto", "(19 x 13)", "(13 x 19)", false, true, 19.0f, 13.0f},
    {"ItemDesc_Aspect_Foto", "(24 x 18)", "(18 x 24)", false, true, 24.0f, 18.0f},
    {"ItemDesc_Aspect_Foto", "(30 x 20)", "(20 x 30)", false, true, 30.0f, 20.0f},
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Mittelformat_Kleinst"), nullptr, nullptr, true, true, 4.0f, 3.0f},
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Mittelformat_Klassisch"), nullptr, nullptr, false, false, 6.0f, 6.0f},
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Mittelformat_Rechteckig"), nullptr, nullptr, true, true, 7.0f, 6.0f},
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Mittelformat_Gross"), nullptr, nullptr, true, true, 9.0f, 6.0f},
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Pocket_Film"), nullptr, nullptr, true, true, 17.0f, 13.0f},
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Instamatic_Filme"), nullptr, nullptr, false, false, 28.0f, 28.0f},
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Kleinbild_Halbformate"), nullptr, nullptr, false, false, 24.0f, 24.0f},
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Minox_Filme"), nullptr, nullptr, true, true, 11.0f, 8.0f},
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Portraet"), "2:1", "1:2", false, true, 2.0f, 1.0f},
    {"ItemDesc_Aspect_Portraet", "3:2", "2:3", false, true, 3.0f, 2.0f},
    {"ItemDesc_Aspect_Portraet", "4:3", "3:4", false, true, 4.0f, 3.0f},
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Din_A4"), nullptr, nullptr, true, true, 29.7f, 21.0f},
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Din_B4"), nullptr, nullptr, true, true, 35.3f, 25.0f},
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Din_C4"), nullptr, nullptr, true, true, 32.4f, 22.9f},
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Din_D4"), nullptr, nullptr, true, true, 27.2f, 19.2f},
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Goldener_Schnitt"), nullptr, nullptr, true, true, 16.18f, 10.0f},
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Postkarte"), nullptr, nullptr, true, true, 14.8f, 10.0f},
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Postkarte_Gross"), nullptr, nullptr, true, true, 23.5f, 12.5f},
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Postkarte_US"), nullptr, nullptr, true, true, 15.24f, 10.16f},
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Postkarte_US_Gross"), nullptr, nullptr, true, true, 17.78f, 12.7f},
    {QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Monitor"), "3:2", "2:3", true, true, 3.0f, 2.0f},
    {"ItemDesc_Aspect_Monitor", "4:3", "3:4", true, true, 4.0f, 3.0f},
    {"ItemDesc_Aspect_Monitor", "5:3", "3:5", true, true, 5.0f, 3.0f},
    {"ItemDesc_Aspect_Monitor", "5:4", "4:5", true, true, 5.0f, 4.0f},
    {"ItemDesc_Aspect_Monitor", "16:9", "9:16", true, true, 16.0f, 9.0f},
    {"ItemDesc_Aspect_Monitor", "16:10", "10:16", true, true, 16.0f, 10.0f},
    {"ItemDesc_Aspect_Monitor", "17:10", "10:17", true, true, 17.0f, 10.0f},
    {"ItemDesc_Aspect_Monitor", "25:16", "16:25", true, true, 25.0f, 16.0f},
};

// The row of a preset id 2..70 and whether the id is the row's upright twin; null for other ids.
const SAspectPresetRow* AspectPresetRowOf(int id, bool* upright)
{
    // Holds the first id of the current row. The eight photo pairs take 2 to 17, the next pair 18
    // and 19, and the single 6 x 6 row takes 20. The upright flag is written only when a row is
    // found, so the caller has to initialise it.
    int next = 2;
    for (const SAspectPresetRow& row : kAspectPresetRows)
    {
        const int ids = row.bPair ? 2 : 1;
        if (id < next + ids)
        {
            // Reached only on the first row, for ids below 2.
            if (id < next)
                return nullptr;
            *upright = id == next + 1;
            return &row;
        }
        next += ids;
    }
    return nullptr;
}

QString AspectPresetTr(const char* key)
{
    // The context has to match the one in the QT_TRANSLATE_NOOP marks, or the lookup returns the
    // bare key.
    return QCoreApplication::translate("CCropWindow", key);
}
} // namespace

void CAspectRatio::Reset()
{
    m_eRatio = eRATIO_FREE;
    // Written directly, since SetValue would force the -1 that marks an unset side into the
    // allowed range.
    m_fValue[0] = -1.0f;
    m_fValue[1] = -1.0f;
}

void CAspectRatio::SetValue(unsigned int index, float value)
{
    // Another index changes nothing. The preset id is left alone in either case.
    if (index > 1)
        return;
    // A value that is not a number counts as the smallest.
    m_fValue[index] = value == value ? Helper::MathClamp(value, fVALUE_MIN, fVALUE_MAX) : fVALUE_MIN;
}

void CAspectRatio::Set(float a, float b, ERatios id)
{
    // Both sides pass through the limits of SetValue, while the id is stored without a check
    // against the values.
    SetValue(0, a);
    SetValue(1, b);
    m_eRatio = id;
}

void CAspectRatio::Set(ERatios id)
{
    // Clearing first means that an id without a row, such as 71, leaves the free state with both
    // sides at -1.
    Reset();
    const int n = static_cast<int>(id);
    if (n == eRATIO_FREE_AB)
    {
        // The free pair has no row in the table and starts out square.
        Set(1.0f, 1.0f, id);
        return;
    }
    bool upright = false;
    const SAspectPresetRow* row = AspectPresetRowOf(n, &upright);
    if (!row)
        return;
    // Id 2 gives 10 and 7; its twin, id 3, gives 7 and 10.
    if (upright)
        Set(row->fB, row->fA, id);
    else
        Set(row->fA, row->fB, id);
}

float CAspectRatio::GetValue(unsigned int index) const
{
    // A wrong index reads the same as an unset side.
    return index <= 1 ? m_fValue[index] : -1.0f;
}

float CAspectRatio::Ratio() const
{
    // The negated comparisons also turn away a value that is not a number, and they keep the
    // division below from meeting zero. Callers get -1 for "no fixed ratio"; 16 and 9 give about
    // 1.78.
    if (m_eRatio == eRATIO_FREE || !(m_fValue[0] > 0.0f) || !(m_fValue[1] > 0.0f))
        return -1.0f;
    return m_fValue[0] / m_fValue[1];
}

QStringList CAspectRatio::Texts()
{
    QStringList texts;
    // These two entries fill positions 0 and 1, so the first table row lands at position 2, its
    // id.
    texts << AspectPresetTr(QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Free"))
          << AspectPresetTr(QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Free_AB"));
    const QString upright = QCoreApplication::translate("CCropWindow", "(hoch)");
    for (const SAspectPresetRow& row : kAspectPresetRows)
    {
        const QString name = AspectPresetTr(row.pcKey);
        texts << (row.pcSuffixFirst ? name + QLatin1Char(' ') + QLatin1String(row.pcSuffixFirst) : name);
        // A single row adds one text only, matching the one id that AspectPresetRowOf counts for
        // it.
        if (!row.bPair)
            continue;
        // Id 3 reads as the name with "(7 x 10)", id 19 as the name with the upright mark alone,
        // and id 56 as the name with "2:3" and the mark.
        QString twin = row.pcSuffixSecond ? name + QLatin1Char(' ') + QLatin1String(row.pcSuffixSecond) : name;
        if (row.bUprightMark)
            twin += QLatin1Char(' ') + upright;
        texts << twin;
    }
    return texts;
}

bool CAspectRatio::SeparatorBefore(int id)
{
    switch (id)
    {
    // Each is the first id of a group of rows, for example 18 after the eight photo pairs.
    // Inserting a row earlier in the table moves all the ids behind it.
    case 2: case 18: case 25: case 31: case 37: case 45: case 47: case 55:
        return true;
    default:
        return false;
    }
}

int CAspectRatio::MetaTypeId()
{
    // The static makes the registration happen once, on the first call. The qualified name is the
    // spelling under which Qt can look the type up, as queued connections do.
    static const int id = qRegisterMetaType<CAspectRatio::ERatios>("CAspectRatio::ERatios");
    return id;
}
