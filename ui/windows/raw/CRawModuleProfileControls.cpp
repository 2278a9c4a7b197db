/*
 * Runs the profile row of the RAW window: it lists the stored profiles, offers the chosen one to
 * the window and saves edited settings back to it. m_sProfile holds a copy of the chosen profile,
 * while the live settings are reached through m_fnRecord; comparing the two decides whether reset
 * and save are enabled and whether a question is needed. The live settings are never written here:
 * SigProfileDataSet tells the window that the profile was chosen, reset or saved. setDocument has
 * to come before Init, which takes the name of the automatic profile from the document's series.
 */
#include "windows/raw/CRawModuleProfileControls.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

#include "document/CDocument.h"
#include "series/CExposureSeries.h"
#include "exposure/CRawModuleValueContainer.h"
#include "services/CDialogAnswerer.h"
#include "kit/support/GUIDrawHelpers.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "windows/raw/CRawModuleWidgets.h"
#include "settings/CAppOptions.h"

namespace
{
QPushButton* MakeButton(QWidget* parent, const char* icon, const QString& toolTip)
{
    auto* b = new QPushButton(parent);
    b->setFixedSize(26, 26);
    b->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
    b->setToolTip(RawModuleControls::ToolTip(toolTip));
    return b;
}

bool SafetyQuestionsOn()
{
    return AppOptions()->Get()->automatics.bSafetyQuestions;
}
} // namespace

CRawModuleProfileControls::CRawModuleProfileControls(QWidget* parent) : GUI::CSectionFrame(parent)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    auto* outer = new QVBoxLayout(this);
    GUI::AdjustLayout(outer);
    auto* row = new QHBoxLayout();
    GUI::AdjustLayout(row);
    outer->addLayout(row);
    m_pRow = row;
    // The profile box's own row on a narrow window (empty otherwise).
    m_pBoxRow = new QHBoxLayout();
    m_pBoxRow->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_pBoxRow);
    row->addStretch();
    m_pCountLabel = new QLabel(tr("Profile (%1):").arg(0), this);
    // Never narrower than its text: the row gives way (compact layout), not the label.
    m_pCountLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_pCountLabel->setMinimumWidth(m_pCountLabel->sizeHint().width());
    row->addWidget(m_pCountLabel);
    row->addSpacing(GUI::AdjustWidth(13));
    m_pResetButton = MakeButton(this, "Reset", tr("tooltip Raw Adjust Window Reset To Profile"));
    connect(m_pResetButton, &QPushButton::clicked, this, &CRawModuleProfileControls::OnResetToProfile);
    row->addWidget(m_pResetButton);
    m_pProfileBox = new GUI::CComboBox(this);
    m_pProfileBox->setToolTip(RawModuleControls::ToolTip(tr("tooltip Raw Adjust Window List Of Profiles")));
    m_pProfileBox->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_pProfileBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pProfileBox->setMaxVisibleItems(30);
    connect(m_pProfileBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CRawModuleProfileControls::OnProfileSelected);
    row->addWidget(m_pProfileBox);
    m_pSaveButton = MakeButton(this, "Save", tr("tooltip Raw Adjust Window Save Profile"));
    connect(m_pSaveButton, &QPushButton::clicked, this, &CRawModuleProfileControls::OnSaveProfile);
    row->addWidget(m_pSaveButton);
    // Kept as a member so that SetCompact can shrink this gap; the row owns the spacer.
    m_pAutoGap = new QSpacerItem(GUI::AdjustWidth(52), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row->addSpacerItem(m_pAutoGap);
    m_pAutoButton = MakeButton(this, "AutoProfile", tr("tooltip Raw Adjust Window Set Auto Profile"));
    connect(m_pAutoButton, &QPushButton::clicked, this, &CRawModuleProfileControls::OnSetAutoProfile);
    row->addWidget(m_pAutoButton);
    row->addStretch();
    UpdateControls();
}

// Moves the one profile box between the main row and its own row below. The box itself isn't
// recreated, so its list, selection and connections survive.
void CRawModuleProfileControls::SetCompact(bool compact)
{
    if (compact == m_bCompact)
        return;
    m_bCompact = compact;
    m_pAutoGap->changeSize(GUI::AdjustWidth(compact ? 13 : 52), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    if (compact)
    {
        m_pRow->removeWidget(m_pProfileBox);
        // As wide as its row allows; a long name is cut at the end, the list shows it whole.
        m_pProfileBox->setMinimumContentsLength(8);
        m_pProfileBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_pBoxRow->addWidget(m_pProfileBox);
    }
    else
    {
        m_pBoxRow->removeWidget(m_pProfileBox);
        m_pProfileBox->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
        // Put back directly behind the reset button, which restores the original order whatever
        // else the row contains.
        m_pRow->insertWidget(m_pRow->indexOf(m_pResetButton) + 1, m_pProfileBox);
    }
    // A spacer's changed size takes effect only once the layout is invalidated.
    layout()->invalidate();
    updateGeometry();
}

// Goes back to the wide layout first because that is the one to measure; the compact hint is
// narrower and would keep the row compact for good. If the wide row needs 520, a width of 480
// makes it compact and 560 leaves it wide.
void CRawModuleProfileControls::FitToWidth(int width)
{
    SetCompact(false);
    if (minimumSizeHint().width() > width)
        SetCompact(true);
}

SRawModuleData CRawModuleProfileControls::DefaultData() const
{
    // The registry is complete once the window's container exists; the rows are the same in every
    // container.
    const CRawModuleValueContainer tables(nullptr);
    return RawModuleDefaultData(tables);
}

// Null if no callback is set or the callback has no record to give, so callers check before use.
SRawModuleData* CRawModuleProfileControls::Record() const
{
    return m_fnRecord ? m_fnRecord() : nullptr;
}

void CRawModuleProfileControls::setDocument(CDocument* document)
{
    m_pDocument = document;
}

// Reloads the profiles and makes sure one exists under the camera's name, creating it from the
// default values if needed. It ends with no row selected and without announcing a profile, so
// choosing one is left to a later step.
void CRawModuleProfileControls::Init()
{
    RawModuleControls::NoteInit("profiles");
    m_sProfile.Clr();
    m_iAutoProfileIdx = -1;
    const CExposureSeries* series = m_pDocument ? m_pDocument->Series() : nullptr;
    const QString camera = series ? series->GetProfileName(true) : QStringLiteral("Unknown");
    const SRawModuleData defaults = DefaultData();
    RawModuleReadProfiles(defaults, &m_vProfiles);
    if (FindProfile(camera) < 0)
    {
        CRawModuleProfile p;
        p.m_strFileName = camera + QLatin1String(pcPROFILE_EXTENSION);
        p.m_sData = defaults;
        p.m_sData.strName = camera;
        p.m_sData.strHash = HashFilename(p.m_strFileName);
        // A failed write is only logged. The profile still joins the list, so it can be chosen
        // until the list is read again.
        if (!p.Store())
            std::printf("CRawModuleProfileControls::Init() -> Profile couldn't be written: %s\n",
                        qPrintable(p.m_strFileName));
        m_vProfiles.append(p);
    }
    m_pCountLabel->setText(tr("Profile (%1):").arg(m_vProfiles.size()));
    m_pCountLabel->setMinimumWidth(m_pCountLabel->sizeHint().width());

    // Clearing the box, adding the first item and resetting the index all change the current row.
    // Unblocked, they would run OnProfileSelected on a half-filled list and announce profiles
    // nobody chose.
    const QSignalBlocker block(m_pProfileBox);
    m_pProfileBox->clear();
    QStringList names;
    for (const CRawModuleProfile& p : m_vProfiles)
        names << p.m_sData.strName;
    std::sort(names.begin(), names.end()); // by character codes
    for (int i = 0; i < names.size(); ++i)
    {
        // Rows are sorted by name but m_vProfiles isn't, so the row's data keeps the index into
        // the vector. With Zeta and Alpha stored in that order, row 0 is Alpha with data 1 and row
        // 1 is Zeta with data 0.
        m_pProfileBox->addItem(names[i], FindProfile(names[i]));
        // This is a row of the box, not an index into m_vProfiles.
        if (names[i] == camera)
            m_iAutoProfileIdx = i;
    }
    m_pProfileBox->setCurrentIndex(-1);
    std::fflush(stdout);
    UpdateControls();
}

// Reset and save make sense only with a selected row whose stored settings differ from the live
// ones. The automatic button is off while its own row is already selected.
void CRawModuleProfileControls::UpdateControls()
{
    const int row = m_pProfileBox->currentIndex();
    const bool valid = row >= 0 && row < m_pProfileBox->count();
    const SRawModuleData* record = Record();
    const bool changed = valid && record && !record->AreSettingsEqual(m_sProfile.m_sData);
    m_pResetButton->setEnabled(changed);
    m_pSaveButton->setEnabled(changed);
    m_pAutoButton->setEnabled(valid && m_iAutoProfileIdx >= 0 && m_iAutoProfileIdx < m_pProfileBox->count() &&
                              m_iAutoProfileIdx != row);
}

// Changing the row runs OnProfileSelected, so the profile is applied the same way as a choice by
// hand.
void CRawModuleProfileControls::OnSetAutoProfile()
{
    if (m_iAutoProfileIdx >= 0 && m_iAutoProfileIdx < m_pProfileBox->count())
        m_pProfileBox->setCurrentIndex(m_iAutoProfileIdx);
}

// Starts from the defaults, so an invalid row or unusable item data can't leave the previous
// profile in m_sProfile. The signal is sent in either case.
void CRawModuleProfileControls::OnProfileSelected(int row)
{
    m_sProfile.m_strFileName = QString::fromLatin1(SRawModuleData::pcEMPTY);
    m_sProfile.m_sData = DefaultData();
    if (row >= 0 && row < m_pProfileBox->count())
    {
        bool ok = false;
        const int index = m_pProfileBox->itemData(row).toInt(&ok);
        if (ok && index >= 0 && index < m_vProfiles.size())
            m_sProfile = m_vProfiles[index];
    }
    emit SigProfileDataSet(true, true);
}

// With safety questions switched off this answers yes, so the caller's action goes ahead unasked;
// logName serves only the log line.
bool CRawModuleProfileControls::Confirm(const QString& title, const QString& text, const char* logName)
{
    if (!SafetyQuestionsOn())
    {
        std::printf("CRawModuleProfileControls::%s() -> Security query suppressed.\n", logName);
        std::fflush(stdout);
        return true;
    }
    HDRMessageBox box(this, QMessageBox::Question, title, text, tr("Ja"), tr("Nein"));
    CDialogAnswerer::ExecMessageBox(&box);
    return box.YesClicked();
}

void CRawModuleProfileControls::OnResetToProfile()
{
    if (!Confirm(tr("Einstellungen zurücksetzen"),
                 tr("Sollen die Einstellungen auf die gespeicherten Werte zurückgesetzt werden?"),
                 "OnResetToProfile"))
        return;
    // m_sProfile already holds the stored values, so announcing it again is enough and nothing is
    // read from disk.
    emit SigProfileDataSet(true, true);
}

void CRawModuleProfileControls::OnSaveProfile()
{
    if (!Confirm(tr("Einstellungen speichern"), tr("Sollen die Einstellungen gespeichert werden?"),
                 "OnSaveProfile"))
        return;
    // A failed save keeps the window's values: taking the profile back would undo the user's edits.
    if (SaveProfile())
        emit SigProfileDataSet(false, false);
}

// Returns false only when writing failed. Having no record or no profile set counts as success,
// since there was nothing to save.
bool CRawModuleProfileControls::SaveProfile()
{
    const SRawModuleData* record = Record();
    if (!record || !m_sProfile.IsSet())
        return true;
    // Kept for a failed write. Without restoring it, m_sProfile would equal the live settings, and
    // UpdateControls would disable saving although nothing was stored.
    const CRawModuleProfile before = m_sProfile;
    m_sProfile.m_sData = *record;
    if (!m_sProfile.Store())
    {
        m_sProfile = before;
        HDRMessageBox box(this, QMessageBox::Warning, tr("Profil speichern"),
                          tr("Das Profil \"%1\" konnte nicht gespeichert werden.")
                              .arg(CRawModuleProfile::GetDirName() + before.m_strFileName),
                          QString(), tr("OK"));
        CDialogAnswerer::ExecMessageBox(&box);
        UpdateControls();
        return false;
    }
    const int index = FindProfile(m_sProfile.m_sData.strName);
    // The list copy has to follow, or choosing this row again later would bring back the values
    // from before the save.
    if (index >= 0)
        m_vProfiles[index] = m_sProfile;
    UpdateControls();
    return true;
}

// Asks only if the live settings differ from the profile. With safety questions off, Confirm
// answers yes and the changes are saved without a dialog.
void CRawModuleProfileControls::SaveProfileQuestion()
{
    const SRawModuleData* record = Record();
    if (!m_sProfile.IsSet() || !record || record->AreSettingsEqual(m_sProfile.m_sData))
        return;
    if (!Confirm(tr("Profil speichern"), tr("Soll das Profil gespeichert werden?"), "SaveProfileQuestion"))
        return;
    SaveProfile();
}

// Shows its own box instead of going through Confirm, so the user is asked even when safety
// questions are switched off.
void CRawModuleProfileControls::SaveProfileQuestionAlways()
{
    const SRawModuleData* record = Record();
    if (!m_sProfile.IsSet() || !record || record->AreSettingsEqual(m_sProfile.m_sData))
        return;
    HDRMessageBox box(this, QMessageBox::Question, tr("Profil speichern"),
                      tr("Soll das Profil gespeichert werden?"), tr("Ja"), tr("Nein"));
    CDialogAnswerer::ExecMessageBox(&box);
    if (box.YesClicked())
        SaveProfile();
}
