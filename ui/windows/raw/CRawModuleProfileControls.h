// The profile bar of the RAW adjustment window: lists the valid camera profiles, creates the current
// camera's profile when it is missing, selects it, hands the selected profile's record to the window,
// saves the window's record into it and resets the window to it.
#pragma once

#include <QPointer>
#include <QString>

#include <functional>

#include "exposure/CRawModuleProfile.h"
#include "kit/GUIBaseWidgets.h"

class CDocument;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;

class CRawModuleProfileControls : public GUI::CSectionFrame
{
    Q_OBJECT
public:
    static constexpr const char* pcPROFILE_EXTENSION = CRawModuleProfile::pcPROFILE_EXTENSION;

    explicit CRawModuleProfileControls(QWidget* parent);

    // The window's record, which saving reads and the buttons compare; the window sets it once.
    using RecordAccessor = std::function<SRawModuleData*()>;
    void SetRecordAccessor(RecordAccessor accessor) { m_fnRecord = std::move(accessor); }
    // The document whose series' master names the camera; without one the camera is unknown.
    void setDocument(CDocument* document);

    // Rebuilds the list from the folder and the box (each time the window is shown).
    void Init();
    const SRawModuleData* GetCurrentProfileData() const { return &m_sProfile.m_sData; }
    int FindProfile(const QString& name) const { return RawModuleFindProfile(m_vProfiles, name); }
    void UpdateControls();
    // Writes the window's record into the selected profile; false (said through a notice box, the
    // list entry and the selected profile kept) when the file could not be written.
    bool SaveProfile();
    // On accepting or closing the window: saves a changed selected profile, asking first while the
    // safety questions are on.
    void SaveProfileQuestion();
    // On closing without applying: the same question, asked whatever the safety option says, so
    // that unapplied values never overwrite the profile unasked.
    void SaveProfileQuestionAlways();
    static QString HashFilename(const QString& fileName) { return CRawModuleProfile::HashFilename(fileName); }
    // Fits the bar into `width` pixels: when its usual row is wider, the profile box moves to a row
    // of its own below the label and the buttons, and the gap before the auto button narrows.
    void FitToWidth(int width);
    bool IsCompact() const { return m_bCompact; }

    CRawModuleProfile m_sProfile;
    CRawModuleProfileList m_vProfiles;
    int m_iAutoProfileIdx = -1;
    QLabel* m_pCountLabel = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pSaveButton = nullptr;
    QPushButton* m_pAutoButton = nullptr;
    GUI::CComboBox* m_pProfileBox = nullptr;

signals:
    void SigProfileDataSet(bool openModifiedGroups, bool fullUpdate);

public slots:
    void OnResetToProfile();
    void OnProfileSelected(int row);
    void OnSaveProfile();
    void OnSetAutoProfile();

private:
    // True when the step may run: the user said yes, or the safety questions are off (then the log
    // line names the step).
    bool Confirm(const QString& title, const QString& text, const char* logName);
    SRawModuleData DefaultData() const;
    SRawModuleData* Record() const;

    void SetCompact(bool compact);

    RecordAccessor m_fnRecord;
    QPointer<CDocument> m_pDocument;
    QHBoxLayout* m_pRow = nullptr;
    QHBoxLayout* m_pBoxRow = nullptr;
    QSpacerItem* m_pAutoGap = nullptr;
    bool m_bCompact = false;
};
