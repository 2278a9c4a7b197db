// The descriptions of the RAW adjustment's controls (68 sliders, 3 colour spin boxes, 2 check boxes
// in 10 groups) and the process-wide registry of the values and groups in use. Adding a description
// in use enters its value and group; only values in use get controls and are kept in profiles.
#pragma once

#include <QObject>
#include <QString>
#include <QVarLengthArray>
#include <QVector>

#include "exposure/SRawModuleData.h"

// The part of a description that concerns one float value; the range is in the control's units.
struct SRawModuleValueFloatDesc
{
    SRawModuleValueFloatDesc() = default;
    SRawModuleValueFloatDesc(SRawModuleData::EValueFloat value, int group, int min, int max, int dflt)
        : eValue(value), iGroup(group), iMin(min), iMax(max), iDefault(dflt)
    {
    }
    // The default as a relative position, clamped to 0..1; 0 for an empty or reversed range.
    float GetDefaultRel() const;

    SRawModuleData::EValueFloat eValue = static_cast<SRawModuleData::EValueFloat>(-1);
    int iGroup = -1;
    int iMin = 0;
    int iMax = 0;
    int iDefault = 0;
};

struct SRawModuleValueBoolDesc
{
    SRawModuleValueBoolDesc() = default;
    SRawModuleValueBoolDesc(SRawModuleData::EValueBool value, int group, bool dflt)
        : eValue(value), iGroup(group), bDefault(dflt)
    {
    }

    SRawModuleData::EValueBool eValue = static_cast<SRawModuleData::EValueBool>(-1);
    int iGroup = -1;
    bool bDefault = false;
};

struct SRawModuleSliderDesc : SRawModuleValueFloatDesc
{
    SRawModuleSliderDesc() = default;
    SRawModuleSliderDesc(SRawModuleData::EValueFloat value, int group, int min, int max, int dflt,
                         int spacing, const QString& label, const QString& left, const QString& right,
                         const QString& unit, const QString& gradient, const QString& toolTip)
        : SRawModuleValueFloatDesc(value, group, min, max, dflt), iSpacing(spacing), strGradient(gradient),
          strLabel(label), strLeft(left), strRight(right), strUnit(unit), strToolTip(toolTip)
    {
    }

    int iSpacing = 0; // unscaled pixels of empty space above the control
    QString strGradient = QStringLiteral("");
    QString strLabel = QStringLiteral("");
    QString strLeft = QStringLiteral("");
    QString strRight = QStringLiteral("");
    QString strUnit = QStringLiteral("");
    QString strToolTip = QStringLiteral("");
};

struct SRawModuleSpinBoxDesc : SRawModuleValueFloatDesc
{
    SRawModuleSpinBoxDesc() = default;
    SRawModuleSpinBoxDesc(SRawModuleData::EValueFloat value, int group, int min, int max, int dflt,
                          const QString& styleSheet, const QString& toolTip)
        : SRawModuleValueFloatDesc(value, group, min, max, dflt), strStyleSheet(styleSheet),
          strToolTip(toolTip)
    {
    }

    QString strStyleSheet = QStringLiteral("");
    QString strToolTip = QStringLiteral("");
};

struct SRawModuleCheckBoxDesc : SRawModuleValueBoolDesc
{
    SRawModuleCheckBoxDesc() = default;
    SRawModuleCheckBoxDesc(SRawModuleData::EValueBool value, int group, bool dflt, int spacing,
                           const QString& label, const QString& toolTip)
        : SRawModuleValueBoolDesc(value, group, dflt), iSpacing(spacing), strLabel(label), strToolTip(toolTip)
    {
    }

    int iSpacing = 0;
    QString strLabel = QStringLiteral("");
    QString strToolTip = QStringLiteral("");
};

// A table of descriptions: room for 256 rows in place, then it grows on the heap.
template <typename T> class CRawModuleDescContainer : public QObject
{
public:
    CRawModuleDescContainer() : QObject(nullptr) {}

    int GetNum() const { return static_cast<int>(m_vRows.size()); }
    // The row, or the default description for an index outside the table.
    const T& Get(int i) const { return i >= 0 && i < GetNum() ? m_vRows[i] : m_sDefault; }
    // Appends a copy; in use marks its value and then its group.
    void Add(const T& desc, bool markInUse);

private:
    T m_sDefault;
    QVarLengthArray<T, 256> m_vRows;
};

class CRawModuleSliderDescContainer : public CRawModuleDescContainer<SRawModuleSliderDesc>
{
    Q_OBJECT
public:
    CRawModuleSliderDescContainer();
};

class CRawModuleSpinBoxDescContainer : public CRawModuleDescContainer<SRawModuleSpinBoxDesc>
{
    Q_OBJECT
public:
    CRawModuleSpinBoxDescContainer();
};

class CRawModuleCheckBoxDescContainer : public CRawModuleDescContainer<SRawModuleCheckBoxDesc>
{
    Q_OBJECT
public:
    CRawModuleCheckBoxDescContainer();
};

// The three tables, built in the order sliders, spin boxes, check boxes. The window makes one; the
// registry it fills lives as long as the process.
class CRawModuleValueContainer : public QObject
{
    Q_OBJECT
public:
    explicit CRawModuleValueContainer(QObject* parent);

    CRawModuleSliderDescContainer m_sSliders;
    CRawModuleSpinBoxDescContainer m_sSpinBoxes;
    CRawModuleCheckBoxDescContainer m_sCheckBoxes;

    static void sSetValueInUse(SRawModuleData::EValueFloat e);
    static void sSetValueInUse(SRawModuleData::EValueBool b);
    static void sSetGroupInUse(int group);
    static bool sIsValueInUse(SRawModuleData::EValueFloat e);
    static bool sIsValueInUse(SRawModuleData::EValueBool b);
    static bool sIsGroupInUse(int group);
    // The translated group name for 0..9, else "___UNKNOWN___".
    static QString sGetGroupName(int group);
    static int sDBG_GetNumberOfUsedFloatValues();
    static int sDBG_GetNumberOfUsedBoolValues();
    static int sDBG_GetNumberOfUsedGroups();
    // The registry's entries in order of registration.
    static QVector<SRawModuleData::EValueFloat> sUsedFloatValues();
    static QVector<SRawModuleData::EValueBool> sUsedBoolValues();
    static QVector<int> sUsedGroups();
};

// The neutral adjustment: every slider and spin-box description's relative default at its value (in
// use or not), every check box's default; version 1.0, name and hash "___EMPTY___".
SRawModuleData RawModuleDefaultData(const CRawModuleValueContainer& container);

template <typename T> void CRawModuleDescContainer<T>::Add(const T& desc, bool markInUse)
{
    m_vRows.append(desc);
    if (markInUse)
    {
        CRawModuleValueContainer::sSetValueInUse(desc.eValue);
        CRawModuleValueContainer::sSetGroupInUse(desc.iGroup);
    }
}
