// The gallery's user presets: new file names, copies, deletion and order; its project keys; import
// and export of preset files.
#include "docks/presets/HDRPresetsDockWidget.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>

#include "host/CAppPaths.h"
#include "postprocessing/CPostProcessing.h"
#include "host/IHostServices.h"
#include "services/CDialogAnswerer.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "kit/dialogs/ReplaceQuestion.h"
#include "settings/CSettingsFile.h"
#include "settings/SafeFiles.h"

namespace
{
const char* const kUserPrefix = "lumivexpp_vu_";
const char* const kIniFilter = "ini (*.ini)";
// The newest preset version this program reads: 1.15.2593 of family 12.
constexpr qint64 kOwnVersion = 11502593;
constexpr int kOwnFamily = 12;

QStringList PresetFileNames(const QString& folder, const QString& filter)
{
    // Gives bare file names, not paths, sorted by name; a folder that does not exist gives an
    // empty list.
    return QDir(folder).entryList(QStringList() << filter, QDir::Files, QDir::Name);
}

// The number of a user preset file name, -1 when its middle part is not a plain decimal number.
qint64 UserPresetNumber(const QString& name)
{
    // For "lumivexpp_vu_000012.ini" the prefix takes 13 characters and the ending 4, so the middle
    // is "000012" and the result 12.
    if (!name.startsWith(QLatin1String(kUserPrefix)) || !name.endsWith(QLatin1String(".ini")))
        return -1;
    const QString middle = name.mid(int(qstrlen(kUserPrefix)), name.size() - int(qstrlen(kUserPrefix)) - 4);
    // Twelve digits at most, so toLongLong cannot overflow.
    if (middle.isEmpty() || middle.size() > 12)
        return -1;
    // Compared with the plain digits by hand, so signs, spaces and digits of other scripts are
    // refused.
    for (const QChar c : middle)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return middle.toLongLong();
}

// The names of new user preset files from the first free one on (createNewPresetFilePath's), the
// numbers counting up: a writer takes the first that is free when its file is complete.
std::function<QString(int)> NewPresetNames(const QString& first)
{
    // Keeps the trailing slash, as the names are appended directly.
    const QString folder = first.left(first.lastIndexOf(QLatin1Char('/')) + 1);
    // A first name without a valid number counts from 0 instead of -1.
    const qint64 number = std::max<qint64>(0, UserPresetNumber(first.mid(folder.size())));
    // With a first name of 000042, n = 0 gives 000042 and n = 1 gives 000043. Folder and number
    // are captured by value, so the function may outlive this call.
    return [folder, number](int n)
    { return folder + QString::asprintf("lumivexpp_vu_%06lld.ini", static_cast<long long>(number + n)); };
}
constexpr int kNewPresetNameTries = 1000;

QString FileNameOf(const QString& path)
{
    // Without a slash lastIndexOf gives -1 and the whole text is returned. Only forward slashes
    // count, so paths with backslashes have to be converted first, as the import does.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}
} // namespace

// --- New user presets ----------------------------------------------------------------------------------

QString HDRPresetsDockWidget::createNewPresetFilePath()
{
    // Only proposes a name and creates nothing: the name can be taken again before the file is
    // written. The writers therefore pass it through NewPresetNames and move on to the next number
    // if needed. The folder must end with a slash, since file names are appended directly.
    const QString folder = UserPresetFolder();
    // One past the highest number in use; names that are not numbers count for nothing, and a name
    // that exists already (whatever sorted where) is skipped, so no preset file is ever overwritten.
    qint64 highest = -1;
    for (const QString& name : PresetFileNames(folder, QStringLiteral("lumivexpp_vu_*.ini")))
        highest = std::max(highest, UserPresetNumber(name));
    // With 000041 as the highest file this starts at 42; with no numbered file highest stays -1
    // and the first preset gets 000000.
    qint64 number = highest + 1;
    QString path;
    for (;;)
    {
        // Six digits are a minimum width: 1000000 is written with seven, which UserPresetNumber
        // still reads.
        path = folder + QString::asprintf("lumivexpp_vu_%06lld.ini", static_cast<long long>(number));
        if (!QFileInfo::exists(path))
            break;
        ++number;
    }
    return path;
}

uint32_t HDRPresetsDockWidget::NewUniqueTimeStamp() const
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    qint64 highest = 0;
    // Looks at every tile, factory presets included, so the new stamp also lies above theirs.
    for (const HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        highest = std::max<qint64>(highest, tile->m_pPostProcessing->m_uiTimeStamp);
    // If the clock reads 1700000000 and a tile already holds that value, the result is 1700000001.
    // Several copies made within one second thus still get different stamps, as long as each has
    // its tile before the next is asked for.
    qint64 stamp = std::max(now, highest + 1);
    // Computed in 64 bits because highest + 1 does not fit in 32 bits when a tile holds
    // 4294967295.
    if (stamp <= std::numeric_limits<uint32_t>::max())
        return static_cast<uint32_t>(stamp);
    // Every stamp up to the top is taken by some file: the first free one from now on.
    stamp = std::min<qint64>(now, std::numeric_limits<uint32_t>::max());
    // Walks downwards and ends at 0 at the latest. Here only the stamps of user presets count as
    // taken.
    while (stamp > 0 && IsUserTimeStampInUse(static_cast<uint32_t>(stamp)))
        --stamp;
    return static_cast<uint32_t>(stamp);
}

bool HDRPresetsDockWidget::IsUserTimeStampInUse(uint32_t stamp) const
{
    // Factory and add-on tiles are passed over: LoadProject matches them by file name, so a shared
    // stamp does no harm there.
    for (const HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        if (tile->m_bUserPreset && tile->m_pPostProcessing->m_uiTimeStamp == stamp)
            return true;
    return false;
}

// Writes the preset as it stands in memory to a temporary file, gives that file a free preset
// name, then stores the new display name and category in it and makes a tile from it. The source
// preset is only borrowed for the writing.
void HDRPresetsDockWidget::copyPresetClicked(HDRPresetGroupBox* pPresetGroupBox, QString DisplayName)
{
    if (!pPresetGroupBox)
        return;
    CAppPaths::MakeUserDataFolder();
    // Written whole under a temporary name of this process's own, then given the first free preset
    // name: a preset file another instance made meanwhile is never taken over.
    QString problem;
    const QString temp = SafeFiles::ReserveTemporary(createNewPresetFilePath(), &problem);
    if (temp.isEmpty())
    {
        SafeFiles::Report(SafeFiles::NotWrittenMessage(createNewPresetFilePath(), problem));
        return;
    }
    CPostProcessing* source = pPresetGroupBox->m_pPostProcessing;
    // Path and stamp are kept because ToSettings writes the object's own values to the object's
    // own path. Both are swapped for the one write and must be put back at once, or later saves of
    // the source would go to the temporary file.
    const QString ownPath = source->m_sSettingsPath;
    const uint32_t ownStamp = source->m_uiTimeStamp;
    // A stamp of its own: projects tell user presets apart by stamp alone.
    source->m_uiTimeStamp = NewUniqueTimeStamp();
    source->SetSettingsPath(temp);
    source->ToSettings(false);
    source->SetSettingsPath(ownPath);
    source->m_uiTimeStamp = ownStamp;
    // The proposed name is asked for again here, since the folder may have changed while the draft
    // was written.
    const QString target =
        SafeFiles::CommitUnderFreeName(temp, NewPresetNames(createNewPresetFilePath()), kNewPresetNameTries, &problem);
    if (target.isEmpty())
    {
        SafeFiles::Report(SafeFiles::NotWrittenMessage(createNewPresetFilePath(), problem));
        return;
    }
    {
        // These two values are set in the file and not in the source preset, which keeps its own
        // name and category. The file has to be saved before the tile is made from it.
        CSettingsFile settingsFile(target);
        QSettings& settings = *settingsFile;
        settings.setValue(QStringLiteral("DisplayName"), DisplayName);
        settings.setValue(QStringLiteral("Category"), QStringLiteral("user"));
        settingsFile.Save();
    }
    createNewPresetFromFilePath(target);
}

// --- Delete and order ----------------------------------------------------------------------------------

void HDRPresetsDockWidget::deletePresetClicked(HDRPresetGroupBox* pPresetGroupBox)
{
    const int index = m_vPresetGroupBoxes.indexOf(pPresetGroupBox);
    // Also catches a signal from a tile that has already left the gallery, for instance while its
    // deleteLater is pending.
    if (index < 0)
        return;
    // A tile that is applied to the main image goes like a highlighted one: another takes its place.
    const bool wasSelected = pPresetGroupBox->IsLabelHighlighted() || pPresetGroupBox->m_bCalculated;
    QFile::remove(pPresetGroupBox->m_pPostProcessing->m_sSettingsPath);
    m_vPresetGroupBoxes.removeAt(index);
    m_pGridLayout->removeWidget(pPresetGroupBox);
    pPresetGroupBox->hide();
    // The delete button's signal is still running on the tile: it goes once control is back in the
    // event loop.
    pPresetGroupBox->deleteLater();
    // Runs after the tile has left the list, so the user category is switched off when its last
    // preset went.
    EnableFilterButtons();
    // The user category was showing and is now empty: the gallery changes to all presets rather
    // than staying on a disabled button.
    if (!m_vFilterButtons[eFilterUser]->isEnabled() && m_vFilterButtons[eFilterUser]->isChecked())
    {
        m_vFilterButtons[eFilterAll]->click();
        return;
    }
    ReLayout();
    if (wasSelected)
        SelectFirstVisiblePreset();
}

// The order of user presets lives in their file names, so a move swaps two tiles in the list and
// then their settings paths, and writes both files again. If A has file 000003 and B has 000004,
// moving A down gives B, A in the list, with B in 000003 and A in 000004, and the order survives a
// restart.
void HDRPresetsDockWidget::MovePreset(HDRPresetGroupBox* pPresetGroupBox, int direction)
{
    const int i = m_vPresetGroupBoxes.indexOf(pPresetGroupBox);
    if (i < 0)
        return;
    const QString& category = pPresetGroupBox->m_pPostProcessing->m_sCategory;
    // A move needs another preset of the same category somewhere on that side. This also keeps the
    // index below in range: a match after i means i + 1 exists, a match before i means i - 1 does.
    bool found = false;
    if (direction > 0)
        for (int j = i + 1; j < m_vPresetGroupBoxes.size() && !found; ++j)
            found = m_vPresetGroupBoxes[j]->m_pPostProcessing->m_sCategory == category;
    else
        for (int j = 0; j < i && !found; ++j)
            found = m_vPresetGroupBoxes[j]->m_pPostProcessing->m_sCategory == category;
    if (!found)
        return;
    const int other = i + direction;
    m_vPresetGroupBoxes.swapItemsAt(i, other);
    CPostProcessing* here = m_vPresetGroupBoxes[i]->m_pPostProcessing;
    CPostProcessing* there = m_vPresetGroupBoxes[other]->m_pPostProcessing;
    // A copy and not a reference, because the next line overwrites the path it comes from.
    const QString path = here->m_sSettingsPath;
    here->SetSettingsPath(there->m_sSettingsPath);
    there->SetSettingsPath(path);
    // Both files are written, since each now holds the other's old content.
    here->ToSettings(false);
    there->ToSettings(false);
    ReLayout();
}

void HDRPresetsDockWidget::movePresetUpClicked(HDRPresetGroupBox* pPresetGroupBox)
{
    MovePreset(pPresetGroupBox, -1);
}

void HDRPresetsDockWidget::movePresetDownClicked(HDRPresetGroupBox* pPresetGroupBox)
{
    MovePreset(pPresetGroupBox, 1);
}

// --- Project keys --------------------------------------------------------------------------------------

bool HDRPresetsDockWidget::SaveProject(QSettings& settings, const QString& dataFolder) const
{
    // -1 stands for no highlighted tile; with several the last one counts. LoadProject compares
    // the value with the tile index, so -1 marks none.
    int selected = -1;
    for (int i = 0; i < m_vPresetGroupBoxes.size(); ++i)
        if (m_vPresetGroupBoxes[i]->IsLabelHighlighted())
            selected = i;
    settings.setValue(QStringLiteral("PresetsDock/Selected"), selected);
    settings.setValue(QStringLiteral("PresetsDock/ScrollVerPos"), m_pScrollArea->verticalScrollBar()->value());
    settings.setValue(QStringLiteral("PresetsDock/ScrollHorPos"), m_pScrollArea->horizontalScrollBar()->value());
    for (int i = 0; i < m_vFilterButtons.size(); ++i)
        settings.setValue(QStringLiteral("Filter/Button%1").arg(i), m_vFilterButtons[i]->isChecked());

    // Copies from an earlier save are cleared first. Otherwise a preset that was reset since then
    // would come back with its old changes at the next load.
    for (const QString& name : PresetFileNames(dataFolder, QStringLiteral("lumivexpp_*.ini")))
        QFile::remove(dataFolder + QLatin1Char('/') + name);
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
    {
        // An enabled reload button is the mark for "differs from its file". Tiles without it need
        // no copy, as their own file already says everything.
        if (!tile->m_pReloadButton->isEnabled())
            continue;
        CPostProcessing* preset = tile->m_pPostProcessing;
        const QString own = preset->m_sSettingsPath;
        // The cut keeps the slash, so the data folder is expected without one:
        // ".../lumivexpp_vu_000007.ini" becomes dataFolder + "/lumivexpp_vu_000007.ini". The path
        // is put back after the write, so later saves go to the preset's own file.
        preset->SetSettingsPath(dataFolder + own.mid(own.lastIndexOf(QLatin1Char('/'))));
        preset->ToSettings(false);
        preset->SetSettingsPath(own);
    }
    return true;
}

// Reverses SaveProject: the keys set selection, scroll position and category, and each preset copy
// in the data folder is read into the tile it belongs to. The tiles themselves come from the
// preset folders; a project never adds one.
bool HDRPresetsDockWidget::LoadProject(QSettings& settings, const QString& dataFolder)
{
    const int selected = settings.value(QStringLiteral("PresetsDock/Selected"), 0).toInt();
    for (int i = 0; i < m_vPresetGroupBoxes.size(); ++i)
    {
        // The tile is marked as calculated but not highlighted yet. A project without the key
        // falls back to index 0, the first tile.
        m_vPresetGroupBoxes[i]->m_bCalculated = (i == selected);
        m_vPresetGroupBoxes[i]->SetLabelHighlight(false);
    }
    // Only remembered here; the scroll bars are not moved in this method.
    m_iScrollVerPos = settings.value(QStringLiteral("PresetsDock/ScrollVerPos"), 0).toInt();
    m_iScrollHorPos = settings.value(QStringLiteral("PresetsDock/ScrollHorPos"), 0).toInt();

    const QStringList names = QDir(dataFolder).entryList(
        QStringList() << FactoryPresetFilter() << QStringLiteral("lumivexpp_vu_*.ini"), QDir::Files, QDir::Name);
    for (const QString& name : names)
    {
        const QString file = dataFolder + QLatin1Char('/') + name;
        HDRPresetGroupBox* match = nullptr;
        // User presets are matched by stamp because their file names change: MovePreset swaps
        // them, and another computer numbers them differently. Factory and add-on files have fixed
        // names, so those are matched by name.
        if (name.contains(QLatin1String("_vu_")))
        {
            const uint stamp =
                CSettingsFile(file, CSettingsFile::eRead)->value(QStringLiteral("TimeStamp"), 0u).toUInt();
            for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
                if (tile->m_bUserPreset && tile->m_pPostProcessing->m_uiTimeStamp == stamp)
                {
                    match = tile;
                    break;
                }
        }
        else
        {
            for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
                if (!tile->m_bUserPreset && FileNameOf(tile->m_pPostProcessing->m_sSettingsPath) == name)
                {
                    match = tile;
                    break;
                }
        }
        // The project was made with a preset that this gallery does not have; its copy is skipped.
        if (!match)
            continue;
        CPostProcessing* preset = match->m_pPostProcessing;
        const QString own = preset->m_sSettingsPath;
        // The path points to the project's copy only while it is read. With the preset's own path
        // back in place, the save button writes to the real preset file and not into the project.
        preset->SetSettingsPath(file);
        preset->FromSettings();
        preset->SetSettingsPath(own);
        // Sets the mark SaveProject looks for, so the loaded changes are written again with the
        // next project save.
        match->m_pReloadButton->setEnabled(true);
        match->m_pSaveButton->setEnabled(true);
    }

    // One category is selected: the first the project names. A project that names none (one written
    // without the gallery, as the road writes them) or only a category without tiles shows them all.
    int checked = -1;
    for (int i = 0; i < m_vFilterButtons.size(); ++i)
    {
        // Once a button was found, checked is no longer negative and every later one is switched
        // off. If buttons 2 and 5 are both stored as checked, only 2 stays on.
        const bool on =
            checked < 0 && settings.value(QStringLiteral("Filter/Button%1").arg(i), false).toBool();
        m_vFilterButtons[i]->setChecked(on);
        if (on)
            checked = i;
    }
    // Has to come before the test below, which relies on the buttons' enabled state for the tiles
    // present now.
    EnableFilterButtons();
    if (checked < 0 || !m_vFilterButtons[checked]->isEnabled())
    {
        for (_QPushButton* button : m_vFilterButtons)
            button->setChecked(false);
        m_vFilterButtons[eFilterAll]->setChecked(true);
    }
    // Called directly because setChecked does not emit clicked, so the filter would otherwise not
    // follow the buttons.
    filterButtonClicked();
    return true;
}

// --- Import and export ---------------------------------------------------------------------------------

void HDRPresetsDockWidget::exportButtonClicked()
{
    HDRPresetGroupBox* selected = nullptr;
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        if (tile->IsLabelHighlighted())
            selected = tile;
    // Nothing is highlighted, so there is nothing to export.
    if (!selected)
        return;
    QString name = selected->m_pPostProcessing->GetDisplayNameWithCategory();
    if (name.isEmpty())
        name = tr("MyPreset");
    CDialogAnswerer::SFileDialogRequest request;
    request.eKind = CDialogAnswerer::eSaveFile;
    request.sCaption = tr("Preset exportieren");
    request.sFolder = DialogStartFolder() + QLatin1Char('/') + name;
    request.sFilter = QLatin1String(kIniFilter);
    request.sSelectedFilter = QLatin1String(kIniFilter);
    const QStringList chosen = CDialogAnswerer::RunFileDialog(this, request);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    // The file that stands at the name is asked about (the dialog does not ask), and only that very
    // file is replaced; a free name is taken only while it is still free.
    const QString path = chosen.first();
    MP::SFileId confirmed;
    if (!ReplaceQuestion::Ask(this, path, &confirmed))
        return;
    CountPresetUsage(QStringLiteral("m_iPresetsExported"));
    // The preset is written as a draft of its own first, then takes the name.
    QTemporaryDir drafts;
    const QString draft = drafts.filePath(QStringLiteral("preset.ini"));
    QByteArray bytes;
    QString problem;
    // This form takes the target path as an argument, so the preset's own settings path needs no
    // swapping and restoring.
    if (drafts.isValid())
        selected->m_pPostProcessing->ToSettings(draft, true);
    // The draft is read back into memory in full, so a failed draft ends the export before the
    // chosen file is touched. If the temporary folder could not be made, problem is still empty
    // and the folder's own error text is reported.
    if (!drafts.isValid() || !SafeFiles::Read(draft, CSettingsFile::kMaxBytes, &bytes, &problem))
    {
        SafeFiles::Report(SafeFiles::NotWrittenMessage(path, problem.isEmpty() ? drafts.errorString() : problem));
        return;
    }
    ReplaceQuestion::Write(this, path, confirmed,
                           [&](MP::SFileId confirmedFile, bool* taken)
                           {
                               if (SafeFiles::WriteConfirmed(path, bytes, confirmedFile, taken, &problem))
                                   return true;
                               // A failure because the name was taken is not reported here; the
                               // flag passes it back to ReplaceQuestion::Write. Other failures get
                               // their message at this point.
                               if (!*taken)
                                   SafeFiles::Report(SafeFiles::NotWrittenMessage(path, problem));
                               return false;
                           });
}

// The codes are 0 admitted, 1 no TimeStamp, 2 no DisplayName, 3 no Category, 4 incompatible
// version, 5 already present and 6 add-on preset. When several keys are missing the last test
// wins: a file without any of the three gives 3. importButtonClicked sorts its report by these
// numbers and adds a 7 of its own.
int HDRPresetsDockWidget::CheckSettingsImportable(const QString& path) const
{
    CSettingsFile settingsFile(path, CSettingsFile::eRead);
    QSettings& settings = *settingsFile;
    int code = settings.contains(QStringLiteral("TimeStamp")) ? 0 : 1;
    if (!settings.contains(QStringLiteral("DisplayName")))
        code = 2;
    if (!settings.contains(QStringLiteral("Category")))
        code = 3;
    const QStringList versionKeys = {QStringLiteral("VersionFamily"), QStringLiteral("VersionMajor"),
                                     QStringLiteral("VersionMinor"), QStringLiteral("VersionBuild")};
    // The version is judged only when all four keys are there; a file that lacks one of them
    // passes this step.
    bool versioned = true;
    for (const QString& key : versionKeys)
        versioned = versioned && settings.contains(key);
    if (versioned)
    {
        // A foreign family replaces a code for missing keys, so such a file is reported as
        // incompatible rather than faulty.
        if (settings.value(versionKeys[0]).toInt() != kOwnFamily)
            code = 4;
        const qint64 version = settings.value(versionKeys[1]).toLongLong() * 10000000 +
                               settings.value(versionKeys[2]).toLongLong() * 100000 +
                               settings.value(versionKeys[3]).toLongLong();
        // Returns at once, whatever was found before. An equal or older version goes on: 1.14.9999
        // packs to 11409999, which is below 11502593.
        if (version > kOwnVersion)
            return 4;
    }
    if (code != 0)
        return code;
    if (path.contains(QLatin1String("pp_va_")))
        return 6;
    const QString stamp = settings.value(QStringLiteral("TimeStamp")).toString();
    const QString name = settings.value(QStringLiteral("DisplayName")).toString();
    const QString category = settings.value(QStringLiteral("Category")).toString();
    const QString places[2][2] = {{FactoryPresetFolder(), FactoryPresetFilter()},
                                  {UserPresetFolder(), QStringLiteral("lumivexpp_vu_*.ini")}};
    for (const auto& place : places)
        for (const QString& file : PresetFileNames(place[0], place[1]))
        {
            CSettingsFile otherFile(place[0] + file, CSettingsFile::eRead);
            QSettings& other = *otherFile;
            // All three values must agree for a preset to count as present. The same preset under
            // another display name is admitted, and the import then gives it a new stamp if a user
            // preset holds the old one.
            if (other.value(QStringLiteral("TimeStamp")).toString() == stamp &&
                other.value(QStringLiteral("DisplayName")).toString() == name &&
                other.value(QStringLiteral("Category")).toString() == category)
                code = 5;
        }
    return code;
}

// Takes the chosen files one by one: each is checked, copied under a new preset name if admitted,
// made into a tile and entered in one of five lists, from which the closing report is put
// together. A file that is refused does not stop the others.
void HDRPresetsDockWidget::importButtonClicked()
{
    CDialogAnswerer::SFileDialogRequest request;
    request.eKind = CDialogAnswerer::eOpenFiles;
    request.sCaption = tr("Presets importieren");
    request.sFolder = DialogStartFolder();
    request.sFilter = QLatin1String(kIniFilter);
    request.sSelectedFilter = QLatin1String(kIniFilter);
    QStringList files = CDialogAnswerer::RunFileDialog(this, request);
    if (files.isEmpty())
        return;

    struct SList
    {
        QString text;
        int count = 0;
    };
    const QString good = QStringLiteral("<font color=\"#5fbf5f\">");
    const QString bad = QStringLiteral("<font color=\"#bf5f5f\">");
    // Report order: imported, already present, incompatible, faulty, add-on.
    SList lists[5] = {{good + tr("Importierte Presets:")},
                      {bad + tr("Bereits vorhandene Presets:")},
                      {bad + tr("Inkompatible Presets:")},
                      {bad + tr("Fehlerhafte Presets:")},
                      {bad + tr("Zu Addons gehörende Presets:")}};
    for (QString& path : files)
    {
        // FileNameOf splits at forward slashes only. The loop variable is a reference, so the list
        // entry itself is changed.
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QString name = FileNameOf(path);
        int code = CheckSettingsImportable(path);
        // A file that holds no operator the catalogue runs (an empty or damaged file, another
        // program's settings) is no preset, whatever keys it carries.
        if (code == 0 || (code >= 1 && code <= 3))
        {
            CPostProcessing candidate;
            candidate.SetSettingsPath(path);
            candidate.FromSettings();
            if (candidate.m_vOperators.isEmpty())
            {
                // Falls to the default case below and so into the faulty list, where the
                // explaining text stands in place of the file name.
                code = 7;
                name = CPostProcessing::NoOperatorsText(path);
                HostServices()->AddMessage(5, name, 2, -1.0f);
            }
        }
        int list = 0;
        switch (code)
        {
        case 0:
        {
            CountPresetUsage(QStringLiteral("m_iPresetsImported"));
            QString target = createNewPresetFilePath();
            CAppPaths::MakeUserDataFolder();
            {
                // Copied through the one reader and writer: regular files only, no link followed out,
                // under the first preset name that is free when the copy is complete.
                QByteArray bytes;
                QString problem;
                if (!SafeFiles::Read(path, CSettingsFile::kMaxBytes, &bytes, &problem))
                    SafeFiles::Report(SafeFiles::NotReadMessage(path, problem));
                else
                {
                    const QString written = SafeFiles::WriteNew(bytes, NewPresetNames(target), kNewPresetNameTries, &problem);
                    if (written.isEmpty())
                        SafeFiles::Report(SafeFiles::NotWrittenMessage(target, problem));
                    else
                        target = written;
                }
            }
            // An imported preset keeps its stamp unless a user preset holds it already.
            CSettingsFile copyFile(target);
            QSettings& copy = *copyFile;
            const uint stamp = copy.value(QStringLiteral("TimeStamp"), 0u).toUInt();
            // Must come before the tile is made: afterwards the preset would find its own stamp in
            // use and always get a new one. Projects find user presets by stamp, so keeping it
            // lets a project from another computer recognise the imported preset.
            if (IsUserTimeStampInUse(stamp))
            {
                copy.setValue(QStringLiteral("TimeStamp"), static_cast<uint>(NewUniqueTimeStamp()));
                copyFile.Save();
            }
            // The tile exists before the next file is handled, so the stamp checks for that file
            // already include this preset.
            createNewPresetFromFilePath(target);
            list = 0;
            break;
        }
        case 5:
            list = 1;
            break;
        case 4:
            list = 2;
            break;
        case 6:
            list = 4;
            break;
        // Codes 1, 2, 3 and 7: missing keys or no operators.
        default:
            list = 3;
            break;
        }
        lists[list].text += QStringLiteral("<br/> - ") + name;
        ++lists[list].count;
    }

    QString report;
    for (int i = 0; i < 5; ++i)
    {
        if (lists[i].count == 0)
            continue;
        report += lists[i].text + QStringLiteral("</font>");
        // Puts a gap after a section only if a later one has entries. With counts 2, 0, 0, 1, 0
        // there is one gap after the imported presets and none after the faulty ones.
        for (int j = i + 1; j < 5; ++j)
            if (lists[j].count > 0)
            {
                report += QStringLiteral("<br/><br/>");
                break;
            }
    }
    HDRMessageBox box(this, QMessageBox::Information, tr("Preset Import Messagetitle"), report, QString(), tr("Ok"));
    CDialogAnswerer::ExecMessageBox(&box);
}
