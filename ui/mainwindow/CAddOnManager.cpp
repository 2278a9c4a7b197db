// The add-on packages: reading a package, the import with its bookkeeping ini, the factory packages
// shipped with the program, the clean-up and the add-on table at start, the information list and the
// removal; the effect texture table the accepted add-ons switch on: the two texture folders, the load at
// start (beside the running user interface) and on demand, and the memory lines.
#include "mainwindow/CAddOnManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "MP_calc.h"
#include "io/CTextureLoader.h"
#include "io/CTextureTable.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "runtime/MP_files.h"
#include "services/CDialogAnswerer.h"
#include "services/HDRVersion.h"
#include "settings/CSettingsFile.h"
#include "settings/SafeFiles.h"
#include "settings/SettingsFiles.h"
#include "settings/ShownNames.h"

namespace
{
constexpr int kProgramVersionValue = kVersionMajor * 10000000 + kVersionMinor * 100000 + kVersionBuild;
// Bookkeeping inis claiming more entries than this count as broken.
constexpr int kMaxBookkeepingEntries = 65536;
// A package is a small INI text of some twenty keys: a larger file is no package and is not read.
constexpr qint64 kMaxPackageBytes = 1 << 20;
// A bookkeeping ini of kMaxBookkeepingEntries entries with long paths stays well below this.
constexpr qint64 kMaxBookkeepingBytes = 64 << 20;
const char* const kAddonsBoxStyle = "QPushButton{min-width:50px; min-height: 20px}";

void PrintLine(const QString& line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

int VersionValue(int major, int minor, int build)
{
    return static_cast<int>(static_cast<int64_t>(major) * 10000000 + static_cast<int64_t>(minor) * 100000 +
                            build);
}

bool Flag(const QVariant& v)
{
    const QString s = v.toString();
    return !(s.isEmpty() || s == QLatin1String("0") ||
             s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

int Integer(const QVariant& v)
{
    bool ok = false;
    const int i = v.toString().trimmed().toInt(&ok);
    return ok ? i : 0;
}

// A file name with no folder part: the operator description is copied to and deleted from
// "Addons/xml/" by this name.
bool IsPlainFileName(const QString& name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

QString BookkeepingName(const QString& packageName)
{
    const int dot = packageName.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? packageName : packageName.left(dot)) + QStringLiteral(".ini");
}

// "Amount" of a bookkeeping ini; -1 when it has none or claims more than it can hold.
int Amount(const QSettings& ini)
{
    if (!ini.contains(QStringLiteral("Amount")))
        return -1;
    const int n = Integer(ini.value(QStringLiteral("Amount")));
    return n > kMaxBookkeepingEntries ? -1 : n;
}

bool IsWholeNumber(const QVariant& v)
{
    bool ok = false;
    v.toString().trimmed().toLongLong(&ok);
    return ok;
}

// Why a package file is not read (empty when it may be): only a regular file of a package's size.
QString PackageProblem(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    if (info.size() > kMaxPackageBytes)
        return QStringLiteral("larger than %1 bytes").arg(kMaxPackageBytes);
    return QString();
}

// Why a bookkeeping ini cannot be trusted (empty when it is whole): only what the import writes is
// whole, that is a regular file ending with its last line, an "Amount" of at least the package and
// its operator description, and every entry up to it with all four of its keys. A file cut short,
// emptied or overwritten with something else fails one of these; its entries must not decide which
// installed files are deleted.
QString BookkeepingProblem(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    if (info.size() == 0)
        return QStringLiteral("empty");
    if (info.size() > kMaxBookkeepingBytes)
        return QStringLiteral("larger than %1 bytes").arg(kMaxBookkeepingBytes);
    {
        QFile f(path);
        char last = 0;
        if (!f.open(QIODevice::ReadOnly) || !f.seek(info.size() - 1) || !f.getChar(&last))
            return QStringLiteral("cannot be read");
        if (last != '\n')
            return QStringLiteral("cut short in its last line");
    }
    const QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return QStringLiteral("not an INI file");
    if (!ini.contains(QStringLiteral("Amount")) || !IsWholeNumber(ini.value(QStringLiteral("Amount"))))
        return QStringLiteral("no Amount");
    const qlonglong n = ini.value(QStringLiteral("Amount")).toString().trimmed().toLongLong();
    if (n < 2 || n > kMaxBookkeepingEntries)
        return QStringLiteral("Amount %1 out of range").arg(n);
    for (int i = 0; i < n; ++i)
    {
        const QString number = QString::number(i);
        if (ini.value(QStringLiteral("name") + number).toString().isEmpty() ||
            !IsWholeNumber(ini.value(QStringLiteral("size") + number)) ||
            !ini.contains(QStringLiteral("remove") + number) ||
            !ini.contains(QStringLiteral("checksize") + number))
            return QStringLiteral("entry %1 of %2 incomplete").arg(i).arg(n);
    }
    return QString();
}

QStringList PlainFiles(const QString& folder, const QStringList& patterns)
{
    return QDir(folder).entryList(patterns, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The copies of bookkeeping inis set aside as damaged ("<name>.bad", "<name>.bad.2", ...) in the
// folder; those of one ini when iniName is given, else all.
QStringList SetAsideBookkeeping(const QString& folder, const QString& iniName = QString())
{
    QStringList found;
    static const QRegularExpression suffix(QStringLiteral("\\.ini\\.bad(\\.[0-9]+)?$"));
    for (const QString& name : PlainFiles(folder, {QStringLiteral("*.ini.bad*")}))
    {
        const QRegularExpressionMatch m = suffix.match(name);
        if (m.hasMatch() && (iniName.isEmpty() || name.left(m.capturedStart() + 4) == iniName))
            found << name;
    }
    return found;
}

// The size of a regular file; a FIFO, device or folder is never opened and counts as -1.
qint64 FileSize(const QString& path)
{
    const MP::SFileCheck check = MP::CheckRegularFile(SafeFiles::Name(path).constData());
    return check.Ok() ? static_cast<qint64>(check.uiSize) : check.eResult == MP::EFileCheck::Missing ? 0 : -1;
}

bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

// The largest file of a package that is copied or compared.
constexpr qint64 kMaxAddonFileBytes = qint64(256) << 20;

bool SameContent(const QString& a, const QString& b)
{
    QByteArray ba, bb;
    return SafeFiles::Read(a, kMaxAddonFileBytes, &ba) && SafeFiles::Read(b, kMaxAddonFileBytes, &bb) &&
           ba == bb;
}

// Copies a regular file of the package through the one reader and the one writer; a FIFO, device or
// folder in the package is not read, and a target that is no file or a link out of its folder is not
// written (both told once).
void CopyAddonFile(const QString& from, const QString& to)
{
    QByteArray bytes;
    QString problem;
    if (!SafeFiles::Read(from, kMaxAddonFileBytes, &bytes, &problem))
    {
        if (!problem.isEmpty())
            SafeFiles::Report(SafeFiles::NotReadMessage(from, problem));
        return;
    }
    if (!SafeFiles::Write(to, bytes, &problem))
        SafeFiles::Report(SafeFiles::NotWrittenMessage(to, problem));
}

TextureLoader::SFolders Folders(const QString& userDataPath)
{
    TextureLoader::SFolders f;
    f.addonTextures = userDataPath + QStringLiteral("Addons/textures/");
    // A folder "textures" beside the program's folder.
    const QString programFolder = QCoreApplication::applicationDirPath();
    f.programTextures =
        programFolder.left(programFolder.lastIndexOf(QLatin1Char('/'))) + QStringLiteral("/textures/");
    return f;
}

void PrintTextureMemory(const char* what)
{
    std::printf("%s - Texture Memory: %g MB\n", what, MP_UI_GetTextureMemory() / 1048576.0);
    std::fflush(stdout);
}
} // namespace

CAddOnManager::CAddOnManager(QWidget* dialogParent, const QString& userDataPath)
    : QObject(dialogParent), m_pDialogParent(dialogParent), m_sUserDataPath(userDataPath)
{
    setObjectName(QStringLiteral("addOnManager"));
}

CAddOnManager::~CAddOnManager()
{
    StopTextureLoad();
}

void CAddOnManager::LoadAtStart()
{
    ForgetImportsAndRemovals();
    InstallFactoryPackages();
    CleanupFiles();
    LoadAllInformation();
}

void CAddOnManager::ForgetImportsAndRemovals()
{
    m_imported.clear();
    m_removed.clear();
}

// ---- reading and importing ----------------------------------------------------------------------

void CAddOnManager::ReadPackage(QString path, sAddon* addon)
{
    if (!addon)
        return;
    *addon = sAddon();
    // Only a regular file of a package's size is read: a huge one would be held in memory whole.
    if (!PackageProblem(path).isEmpty())
        return;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Addon"));
    auto has = [&](const char* key) { return ini.contains(QLatin1String(key)); };
    auto text = [&](const char* key, QString* field)
    {
        if (has(key))
            *field = ini.value(QLatin1String(key)).toString();
    };
    auto flag = [&](const char* key, bool* field)
    {
        if (has(key))
            *field = Flag(ini.value(QLatin1String(key)));
    };
    auto integer = [&](const char* key, int* field)
    {
        if (has(key))
            *field = Integer(ini.value(QLatin1String(key)));
    };
    text("name", &addon->strName);
    flag("textures_2d", &addon->bTextures2d);
    flag("textures_3d", &addon->bTextures3d);
    flag("textures_an", &addon->bTexturesAn);
    flag("textures_li", &addon->bTexturesLi);
    flag("textures_nat", &addon->bTexturesNat);
    flag("textures_cd0", &addon->bTexturesCd0);
    flag("textures_cd2", &addon->bTexturesCd2);
    text("ppxml", &addon->strPPXml);
    text("settings", &addon->strSettings);
    text("textures", &addon->strTextures);
    text("xml", &addon->strXml);
    text("presets", &addon->strPresets);
    integer("hash", &addon->iHash);
    integer("addonversion", &addon->iAddonVersion);
    integer("family", &addon->iFamily);
    integer("majorversion", &addon->iMajorVersion);
    integer("minorversion", &addon->iMinorVersion);
    integer("buildversion", &addon->iBuildVersion);
}

QString CAddOnManager::DisplayName()
{
    return QStringLiteral("%1 %2").arg(QCoreApplication::translate("Program", "VERSION_NAME LUMIVEX"),
                                       QCoreApplication::translate("Program", "EDITION_NAME_FULL"));
}

void CAddOnManager::CopyFiles(const QString& packagePath, const sAddon& addon)
{
    const int slash = packagePath.lastIndexOf(QLatin1Char('/'));
    const QString packageFolder = packagePath.left(slash + 1);
    const QString packageName = packagePath.mid(slash + 1);
    const QString A = m_sUserDataPath + QStringLiteral("Addons/");
    QDir().mkdir(A);
    QDir().mkdir(A + QStringLiteral("xml/"));

    QStringList entries;
    auto copy = [&entries](const QString& from, const QString& to)
    {
        // A source that is its own destination stays as it is.
        if (!SameFile(from, to))
            CopyAddonFile(from, to);
        entries << to;
    };
    copy(packageFolder + packageName, A + packageName);
    copy(packageFolder + addon.strXml + QLatin1Char('/') + addon.strPPXml,
         A + QStringLiteral("xml/") + addon.strPPXml);
    const int presetsStart = entries.size();
    const QString settingsFrom = packageFolder + addon.strSettings;
    const QStringList presets = PlainFiles(settingsFrom, {QStringLiteral("*.ini")});
    QDir().mkdir(A + QStringLiteral("settings/"));
    for (const QString& name : presets)
        copy(settingsFrom + QLatin1Char('/') + name, A + QStringLiteral("settings/") + name);
    const int presetsEnd = entries.size();
    const QString texturesFrom = packageFolder + addon.strTextures;
    const QStringList textures = PlainFiles(texturesFrom, {QStringLiteral("*.dat")});
    QDir().mkdir(A + QStringLiteral("textures/"));
    for (const QString& name : textures)
        copy(texturesFrom + QLatin1Char('/') + name, A + QStringLiteral("textures/") + name);

    // The fresh ini claims the add-on's files again: copies of a damaged one set aside at an earlier
    // start no longer hold the clean-up back.
    for (const QString& bad : SetAsideBookkeeping(A, BookkeepingName(packageName)))
        QFile::remove(A + bad);
    CSettingsFile file(A + BookkeepingName(packageName));
    QSettings& ini = *file;
    ini.setValue(QStringLiteral("Amount"), static_cast<int>(entries.size()));
    for (int i = 0; i < entries.size(); ++i)
    {
        ini.setValue(QStringLiteral("name%1").arg(i), entries[i]);
        ini.setValue(QStringLiteral("size%1").arg(i), static_cast<qlonglong>(FileSize(entries[i])));
        ini.setValue(QStringLiteral("remove%1").arg(i), i < 2);
        ini.setValue(QStringLiteral("checksize%1").arg(i), i < presetsStart || i >= presetsEnd);
    }
    file.Save();
}

void CAddOnManager::Import(QString path)
{
    if (path.isEmpty())
        return;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    sAddon addon;
    ReadPackage(path, &addon);
    auto box = [this](QMessageBox::Icon icon, const QString& title, const QString& text)
    {
        HDRMessageBox b(m_pDialogParent, icon, title, text, QString(), tr("Ok"));
        b.setStyleSheet(QLatin1String(kAddonsBoxStyle));
        CDialogAnswerer::ExecMessageBox(&b);
    };
    if (QFileInfo(path).isFile() && QFileInfo(path).size() > kMaxPackageBytes)
    {
        box(QMessageBox::Warning, tr("Warnung"),
            tr("Diese Datei ist größer als 1 MiB und damit kein Addon; sie wird nicht gelesen."));
        return;
    }
    if (addon.iFamily != kVersionFamily || addon.iHash != kAddonMarker || !IsPlainFileName(addon.strPPXml))
    {
        box(QMessageBox::Warning, tr("Warnung"),
            tr("Dieses Addon ist nicht kompatibel zu") + QStringLiteral(" ") + DisplayName());
        return;
    }
    if (VersionValue(addon.iMajorVersion, addon.iMinorVersion, addon.iBuildVersion) > kProgramVersionValue)
    {
        box(QMessageBox::Warning, tr("Warnung"),
            tr("Dieses Addon benötigt mindestens die Programmversion") + QStringLiteral(" V") +
                QString::asprintf("%d.%d.%d", addon.iMajorVersion, addon.iMinorVersion, addon.iBuildVersion) +
                QStringLiteral("\r\n\r\n") + tr("Ihre Programmversion ist") + QStringLiteral(" ") +
                QLatin1String(kVersionText));
        return;
    }
    CopyFiles(path, addon);
    box(QMessageBox::Information, tr("Addon importiert"),
        tr("Das Addon wurde erfolgtreich importiert.") + QStringLiteral("\r\n\r\n\r\n") +
            tr("NEUSTART erforderlich:") + QStringLiteral("\r\n\r\n") +
            tr("Um das Addon nutzen zu können, schließen Sie bitte das Programm und starten es erneut."));
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    m_imported.removeAll(name);
    m_imported << name;
}

void CAddOnManager::ImportThroughDialog(const QString& folder)
{
    CDialogAnswerer::SFileDialogRequest request;
    request.eKind = CDialogAnswerer::eOpenFile;
    request.sCaption = tr("Addon importieren");
    // The choice is not remembered.
    request.sFolder = folder;
    const QString filter =
        QStringLiteral("Halvero Addon (*") + QLatin1String(kAddonExtension) + QStringLiteral(")");
    request.sFilter = filter;
    request.sSelectedFilter = filter;
    const QStringList chosen = CDialogAnswerer::RunFileDialog(m_pDialogParent, request);
    Import(chosen.isEmpty() ? QString() : chosen.first());
}

void CAddOnManager::InstallFactoryPackages()
{
    if (qEnvironmentVariableIsSet("HALVERO_TEST_NO_FACTORY_ADDON"))
        return;
    // The shipped packages lie in "addons/<folder>/" beside the program's folder.
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString shipped =
        programFolder.left(programFolder.lastIndexOf(QLatin1Char('/'))) + QStringLiteral("/addons/");
    const QString A = m_sUserDataPath + QStringLiteral("Addons/");
    const QString pattern = QStringLiteral("*") + QLatin1String(kAddonExtension);
    for (const QString& folder : QDir(shipped).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        for (const QString& name : PlainFiles(shipped + folder, {pattern}))
        {
            const QString path = shipped + folder + QLatin1Char('/') + name;
            if (!PackageProblem(path).isEmpty())
                continue;
            // Installed and still booked whole: nothing to do. A damaged bookkeeping ini is written afresh.
            if (PackageProblem(A + name).isEmpty() && SameContent(path, A + name) &&
                BookkeepingProblem(A + BookkeepingName(name)).isEmpty())
                continue;
            sAddon addon;
            ReadPackage(path, &addon);
            if (!IsPlainFileName(addon.strPPXml))
                continue;
            PrintLine(QStringLiteral("Installing factory Addon '") + addon.strName + QStringLiteral("'"));
            CopyFiles(path, addon);
        }
}

// ---- start -----------------------------------------------------------------------------------------

void CAddOnManager::CleanupFiles()
{
    const QString A = m_sUserDataPath + QStringLiteral("Addons/");
    const QString T = A + QStringLiteral("textures/"), S = A + QStringLiteral("settings/"),
                  X = A + QStringLiteral("xml/");
    const QStringList inis = PlainFiles(A, {QStringLiteral("*.ini")});
    QStringList candidates;
    for (const QString& name : PlainFiles(T, {QStringLiteral("*.*")}))
        candidates << T + name;
    for (const QString& name : PlainFiles(S, {QStringLiteral("*.*")}))
        candidates << S + name;
    PrintLine(QStringLiteral("Removing unused Addon files..."));
    // A file is deleted only when whole bookkeeping inis disown it. A damaged ini could have claimed
    // any of them: it is set aside as ".bad", and while such a copy lies in the folder nothing is
    // deleted (importing the add-on again writes a whole ini and drops the copy).
    bool damaged = false;
    bool unreadable = false;
    for (const QString& iniName : inis)
    {
        const QString problem = BookkeepingProblem(A + iniName);
        if (problem.isEmpty())
        {
            CSettingsFile file(A + iniName, CSettingsFile::eRead);
            // An ini that could not be read (a FIFO, a device, too large) may claim any file: none goes.
            unreadable = unreadable || !file.WasRead() || !file.HasValues();
            const QSettings& ini = *file;
            const int n = Amount(ini);
            for (int i = 0; i < n; ++i)
            {
                const QString claimed = ini.value(QStringLiteral("name%1").arg(i)).toString();
                if (!claimed.isEmpty())
                    candidates.removeAll(claimed);
            }
            continue;
        }
        damaged = true;
        const QString bad = SettingsFiles::SetAside(A + iniName);
        PrintLine(QStringLiteral(" Addon bookkeeping ") + A + iniName + QStringLiteral(" is damaged (") +
                  problem + QStringLiteral("): ") +
                  (bad.isEmpty() ? QStringLiteral("it could not be set aside")
                                 : QStringLiteral("set aside as ") + bad));
        SettingsFiles::AddStartupProblem(
            bad.isEmpty()
                ? tr("Die Addon-Verwaltungsdatei %1 ist beschädigt; die Dateien der Addons bleiben erhalten. "
                     "Importieren Sie das Addon erneut.")
                      .arg(ShownNames::Path(A + iniName))
                : tr("Die Addon-Verwaltungsdatei %1 ist beschädigt und wurde als %2 beiseitegelegt; die "
                     "Dateien der Addons bleiben erhalten. Importieren Sie das Addon erneut.")
                      .arg(ShownNames::Path(A + iniName), ShownNames::Path(bad)));
    }
    const QStringList setAside = SetAsideBookkeeping(A);
    if (damaged || !setAside.isEmpty())
    {
        PrintLine(QStringLiteral(" Keeping every Addon file while damaged bookkeeping lies in the folder: ") +
                  setAside.join(QStringLiteral(", ")));
        candidates.clear();
    }
    if (unreadable)
        candidates.clear();
    for (const QString& path : candidates)
    {
        PrintLine(QStringLiteral(" Removing: ") + path);
        QFile::remove(path);
    }
    PrintLine(QStringLiteral("Removing unused Addon directories..."));
    for (const QString& folder : {T, S, X, A})
        if (QDir(folder).exists() && PlainFiles(folder, {QStringLiteral("*.*")}).isEmpty() &&
            QDir().rmdir(folder))
            PrintLine(folder);
    PrintLine(QString(61, QLatin1Char('_')));
}

void CAddOnManager::LoadAllInformation()
{
    PrintLine(QStringLiteral("Loading Addons..."));
    for (sAddon& a : m_addons)
        a = sAddon();
    const QString A = m_sUserDataPath + QStringLiteral("Addons/");
    QStringList packages = PlainFiles(A, {QStringLiteral("*") + QLatin1String(kAddonExtension)});
    if (packages.size() > kMaxAddons)
        packages = packages.mid(0, kMaxAddons);
    for (int i = 0; i < packages.size(); ++i)
    {
        sAddon& a = m_addons[i];
        const QString packageProblem = PackageProblem(A + packages[i]);
        if (!packageProblem.isEmpty())
        {
            // Not read: the slot stays empty and unknown.
            PrintLine(QStringLiteral(" Addon file ") + A + packages[i] + QStringLiteral(" is not read: ") +
                      packageProblem);
            PrintLine(QStringLiteral(" Addon '' rejected"));
            continue;
        }
        ReadPackage(A + packages[i], &a);
        const bool fits =
            a.iFamily == kVersionFamily &&
            VersionValue(a.iMajorVersion, a.iMinorVersion, a.iBuildVersion) <= kProgramVersionValue &&
            IsPlainFileName(a.strPPXml);
        if (fits)
        {
            // Only a whole bookkeeping ini accepts its add-on (the clean-up has set damaged ones aside).
            const QString iniPath = A + BookkeepingName(packages[i]);
            const bool whole = BookkeepingProblem(iniPath).isEmpty();
            const std::unique_ptr<CSettingsFile> file =
                whole ? std::make_unique<CSettingsFile>(iniPath, CSettingsFile::eRead) : nullptr;
            const QSettings* ini = file ? &**file : nullptr;
            const int n = ini ? Amount(*ini) : -1;
            if (n > 0)
            {
                a.iState = 0;
                a.bValid = true;
                for (int k = 0; k < n; ++k)
                {
                    const QString check = QStringLiteral("checksize%1").arg(k);
                    if (!ini->contains(check) || !Flag(ini->value(check)))
                        continue;
                    const QString path = ini->value(QStringLiteral("name%1").arg(k)).toString();
                    const QString sizeKey = QStringLiteral("size%1").arg(k);
                    // A size to check without a recorded one counts as changed.
                    const bool recorded = ini->contains(sizeKey);
                    const qlonglong expected = recorded ? ini->value(sizeKey).toLongLong() : -1;
                    const qint64 measured = FileSize(path);
                    if (!recorded || expected != measured)
                    {
                        a.bValid = false;
                        a.iState = 2;
                        PrintLine(QStringLiteral(" Addon File ") + path + QStringLiteral(" -> wrong size: ") +
                                  (recorded ? QString::number(expected) : QString()) + QStringLiteral("/") +
                                  QString::number(measured));
                        break;
                    }
                }
            }
        }
        else
            a.iState = 1;
        PrintLine(QStringLiteral(" Addon '") + a.strName +
                  (a.bValid ? QStringLiteral("' accepted") : QStringLiteral("' rejected")));
    }
    PrintLine(QString(61, QLatin1Char('_')));
}

bool CAddOnManager::IsValid(int index) const
{
    return index >= 0 && index < kMaxAddons && m_addons[index].bValid;
}

QString CAddOnManager::XmlName(int index) const
{
    return index >= 0 && index < kMaxAddons ? m_addons[index].strPPXml : QString();
}

QString CAddOnManager::PresetPrefix(int index) const
{
    return index >= 0 && index < kMaxAddons ? m_addons[index].strPresets : QString();
}

bool CAddOnManager::IsKnown(int index) const
{
    return index >= 0 && index < kMaxAddons && (m_addons[index].bValid || m_addons[index].iState != 0);
}

// ---- information and removal --------------------------------------------------------------------

QString CAddOnManager::ShownAddonName(const QString& name)
{
    // The add-on that comes with the program is named in the user's language; others as they name
    // themselves.
    static const char* const kFactoryNames[] = {QT_TR_NOOP("Halvero Effekte")};
    for (const char* factory : kFactoryNames)
        if (name == QLatin1String(factory))
            return tr(factory);
    return name;
}

QString CAddOnManager::InformationText() const
{
    bool anyKnown = false;
    for (int i = 0; i < kMaxAddons; ++i)
        anyKnown |= IsKnown(i);
    if (!anyKnown && m_imported.isEmpty() && m_removed.isEmpty())
        return tr("Es konnten keine importierten Addons gefunden werden.");
    const QString green = QStringLiteral("<font color=\"#5fbf5f\">"),
                  red = QStringLiteral("<font color=\"#bf5f5f\">");
    const QString end = QStringLiteral("</font><br/><br/>");
    QString text;
    for (int i = 0; i < kMaxAddons; ++i)
    {
        if (!IsKnown(i))
            continue;
        const sAddon& a = m_addons[i];
        text += (a.bValid ? green : red) + tr("Addon") + QStringLiteral(" -> ") + ShownAddonName(a.strName) +
                QStringLiteral(" - ");
        if (a.iState == 0)
            text += QStringLiteral(" ") + tr("aktiv");
        else if (a.iState == 1)
            text += QStringLiteral(" ") + tr("deaktiviert") + QStringLiteral(" - ") + tr("erfordert") +
                    QStringLiteral(" ") + DisplayName() + QStringLiteral(" ") + QLatin1String(kVersionText);
        else
            text += QStringLiteral(" ") + tr("deaktiviert") + QStringLiteral(" - ") +
                    tr("veränderte Dateien wurden festgestellt.");
        text += end;
    }
    if (!m_imported.isEmpty() || !m_removed.isEmpty())
    {
        text += QStringLiteral("<br/><font color=\"#bfbf5f\">") + tr("NEUSTART erforderlich") + end;
        for (const QString& name : m_imported)
            text += green + name + QStringLiteral(" - ") + tr("Aktivierung") + end;
        for (const QString& name : m_removed)
            text += red + name + QStringLiteral(" - ") + tr("Deaktivierung") + end;
    }
    return text;
}

void CAddOnManager::ShowInformation()
{
    HDRMessageBox box(m_pDialogParent, QMessageBox::Information, tr("Addon Information"), InformationText(),
                      QString(), tr("Ok"));
    box.setObjectName(QStringLiteral("addonInformationBox"));
    box.setStyleSheet(QLatin1String(kAddonsBoxStyle));
    CDialogAnswerer::ExecMessageBox(&box);
}

void CAddOnManager::RemoveThroughDialog()
{
    const QString A = m_sUserDataPath + QStringLiteral("Addons/");
    const QString pattern = QStringLiteral("*") + QLatin1String(kAddonExtension);
    bool anyKnown = false;
    for (int i = 0; i < kMaxAddons; ++i)
        anyKnown |= IsKnown(i);
    if (!anyKnown || PlainFiles(A, {pattern}).isEmpty())
    {
        HDRMessageBox box(m_pDialogParent, QMessageBox::Warning, tr("Warnung"),
                          tr("Es konnten keine importierten Addons gefunden werden."), QString(), tr("Ok"));
        box.setStyleSheet(QLatin1String(kAddonsBoxStyle));
        CDialogAnswerer::ExecMessageBox(&box);
        return;
    }
    CDialogAnswerer::SFileDialogRequest request;
    request.eKind = CDialogAnswerer::eOpenFile;
    request.sCaption = tr("Addon entfernen");
    request.sFolder = A;
    const QString filter =
        QStringLiteral("Halvero Addon (*") + QLatin1String(kAddonExtension) + QStringLiteral(")");
    request.sFilter = filter;
    request.sSelectedFilter = filter;
    const QStringList chosen = CDialogAnswerer::RunFileDialog(m_pDialogParent, request);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    QString name = chosen.first();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    {
        HDRMessageBox ask(m_pDialogParent, QMessageBox::Question, tr("Addon entfernen"),
                          name + QStringLiteral("\r\n\r\n") + tr("Wollen Sie das Addon wirklich entfernen?"),
                          tr("Ja"), tr("Nein"));
        ask.setStyleSheet(QLatin1String(kAddonsBoxStyle));
        CDialogAnswerer::ExecMessageBox(&ask);
        if (!ask.YesClicked())
            return;
    }
    const QString iniPath = A + BookkeepingName(name);
    bool removeIni = false;
    // A damaged bookkeeping ini names nothing to delete.
    if (BookkeepingProblem(iniPath).isEmpty())
    {
        CSettingsFile file(iniPath, CSettingsFile::eRead);
        const QSettings& ini = *file;
        const int n = Amount(ini);
        if (n > 0)
        {
            // Only files inside "Addons/" are deleted, whatever the ini names.
            const QString root = QDir::cleanPath(QFileInfo(A).absoluteFilePath()) + QLatin1Char('/');
            for (int i = 0; i < n; ++i)
            {
                const QString key = QStringLiteral("remove%1").arg(i);
                if (!ini.contains(key) || !Flag(ini.value(key)))
                    continue;
                const QString path = ini.value(QStringLiteral("name%1").arg(i)).toString();
                if (path.isEmpty())
                    continue;
                const QFileInfo target(path);
                const QString resolved =
                    target.exists() ? target.canonicalFilePath() : QDir::cleanPath(target.absoluteFilePath());
                const QString canonicalRoot = QFileInfo(A).canonicalFilePath() + QLatin1Char('/');
                if (resolved.startsWith(root) ||
                    (canonicalRoot.size() > 1 && resolved.startsWith(canonicalRoot)))
                    QFile::remove(path);
            }
            removeIni = true;
        }
    }
    if (removeIni)
        QFile::remove(iniPath);
    HDRMessageBox done(m_pDialogParent, QMessageBox::Information, tr("Addon entfernt"),
                       tr("Das Addon wurde erfolgtreich entfernt.") + QStringLiteral("\r\n\r\n\r\n") +
                           tr("NEUSTART erforderlich:") + QStringLiteral("\r\n\r\n") +
                           tr("Diese Erweiterung wird mit dem nächsten Start der Hauptanwendung wirksam."),
                       QString(), tr("Ok"));
    done.setStyleSheet(QLatin1String(kAddonsBoxStyle));
    CDialogAnswerer::ExecMessageBox(&done);
    m_removed.removeAll(name);
    m_removed << name;
}

// ---- the effect textures ------------------------------------------------------------------------

void CAddOnManager::TextureGroups(bool groups[]) const
{
    std::fill(groups, groups + eTextureGroups, false);
    for (const sAddon& a : m_addons)
    {
        if (!a.bValid)
            continue;
        groups[eTextures2d] |= a.bTextures2d;
        groups[eTexturesCd0] |= a.bTexturesCd0;
        groups[eTexturesCd2] |= a.bTexturesCd2;
        groups[eTexturesAn] |= a.bTexturesAn;
        groups[eTexturesNat] |= a.bTexturesNat;
        groups[eTexturesLi] |= a.bTexturesLi;
    }
}

void CAddOnManager::LoadAllTextures()
{
    bool groups[eTextureGroups];
    TextureGroups(groups);
    // A load of its own waits for the start-up load rather than running beside it.
    TextureLoader::WaitForLoad();
    TextureLoader::BeginLoad();
    TextureLoader::LoadAll(groups, Folders(m_sUserDataPath));
    TextureLoader::EndLoad();
    PrintTextureMemory("LoadAllTextures");
}

void CAddOnManager::LoadTexture(QString fileName, int slot, int width, int height, int itemSize, int kind,
                                int, int eightBit)
{
    // Every row of the table carries 6 bytes per pixel; another item size is no row of it.
    if (itemSize != 6)
        return;
    STextureEntry row{};
    row.group = eTextures2d;
    row.slot = slot;
    row.fileName = fileName.toStdString();
    row.width = width;
    row.height = height;
    row.itemSize = itemSize;
    row.kind = kind;
    row.eightBit = eightBit != 0;
    if (const STextureEntry* known = TextureTable::Find(row.fileName))
        row.index = known->index;
    TextureLoader::LoadOne(row, Folders(m_sUserDataPath));
}

void CAddOnManager::FreeAllTextures()
{
    TextureLoader::WaitForLoad();
    TextureLoader::FreeAll();
    PrintTextureMemory("FreeAllTextures");
}

bool CAddOnManager::IsTextureLoadPending() const
{
    return m_bTextureLoadAnnounced.load();
}

void CAddOnManager::StartTextureLoad()
{
    bool groups[eTextureGroups];
    TextureGroups(groups);
    if (std::none_of(groups, groups + eTextureGroups, [](bool on) { return on; }))
    {
        // Nothing to load: only the memory line.
        PrintTextureMemory("LoadAllTextures");
        return;
    }
    // Runs and renders started before the load wait for it from now on.
    TextureLoader::BeginLoad();
    m_bTextureLoadAnnounced = true;
    QTimer::singleShot(0, this, [this] { RunTextureLoad(); });
}

void CAddOnManager::RunTextureLoad()
{
    if (m_pTextureThread || !m_bTextureLoadAnnounced)
        return;
    bool groups[eTextureGroups];
    TextureGroups(groups);
    const TextureLoader::SFolders folders = Folders(m_sUserDataPath);
    TextureLoader::SetGeneratorThreads(std::clamp(QThread::idealThreadCount(), 1, 4));
    m_pTextureThread = std::make_unique<std::thread>(
        [this, folders, groups = std::vector<bool>(groups, groups + eTextureGroups)]
        {
            bool on[eTextureGroups];
            std::copy(groups.begin(), groups.end(), on);
            if (TextureLoader::LoadAll(on, folders, &m_bTextureLoadCancel))
                PrintTextureMemory("LoadAllTextures");
            m_bTextureLoadAnnounced = false;
            TextureLoader::EndLoad();
        });
}

void CAddOnManager::StopTextureLoad()
{
    m_bTextureLoadCancel = true;
    if (m_pTextureThread)
    {
        m_pTextureThread->join();
        m_pTextureThread.reset();
    }
    else if (m_bTextureLoadAnnounced.exchange(false))
        TextureLoader::EndLoad(); // announced, never started
}
