/*
 * Turns the text of an ini entry into a key sequence and keeps what it found in a two-level list,
 * categories holding names holding sequences. A lookup needs SetCategory first: it joins category
 * and name into a settings key, chooses one of three readings by the text's prefix, and hands the
 * result to AddShortcutToList. The counting and indexed queries answer from that list alone, so
 * they know a binding just after a lookup has met it. The settings pointer borrows from the file
 * object and is valid as long as that object lives.
 */
#include "kit/CShortcutHelper.h"

#include <QSettings>
#include <QShortcut>
#include <QWidget>

#include "settings/CSettingsFile.h"

namespace
{
// The standard keys by name, in the enumeration's order from 1; Qt 6 keeps these values.
const char* const kStandardKeyNames[] = {"HelpContents",
                                         "WhatsThis",
                                         "Open",
                                         "Close",
                                         "Save",
                                         "New",
                                         "Delete",
                                         "Cut",
                                         "Copy",
                                         "Paste",
                                         "Undo",
                                         "Redo",
                                         "Back",
                                         "Forward",
                                         "Refresh",
                                         "ZoomIn",
                                         "ZoomOut",
                                         "Print",
                                         "AddTab",
                                         "NextChild",
                                         "PreviousChild",
                                         "Find",
                                         "FindNext",
                                         "FindPrevious",
                                         "Replace",
                                         "SelectAll",
                                         "Bold",
                                         "Italic",
                                         "Underline",
                                         "MoveToNextChar",
                                         "MoveToPreviousChar",
                                         "MoveToNextWord",
                                         "MoveToPreviousWord",
                                         "MoveToNextLine",
                                         "MoveToPreviousLine",
                                         "MoveToNextPage",
                                         "MoveToPreviousPage",
                                         "MoveToStartOfLine",
                                         "MoveToEndOfLine",
                                         "MoveToStartOfBlock",
                                         "MoveToEndOfBlock",
                                         "MoveToStartOfDocument",
                                         "MoveToEndOfDocument",
                                         "SelectNextChar",
                                         "SelectPreviousChar",
                                         "SelectNextWord",
                                         "SelectPreviousWord",
                                         "SelectNextLine",
                                         "SelectPreviousLine",
                                         "SelectNextPage",
                                         "SelectPreviousPage",
                                         "SelectStartOfLine",
                                         "SelectEndOfLine",
                                         "SelectStartOfBlock",
                                         "SelectEndOfBlock",
                                         "SelectStartOfDocument",
                                         "SelectEndOfDocument",
                                         "DeleteStartOfWord",
                                         "DeleteEndOfWord",
                                         "DeleteEndOfLine",
                                         "InsertParagraphSeparator",
                                         "InsertLineSeparator",
                                         "SaveAs",
                                         "Preferences",
                                         "Quit"};
// TranslateStandardKey loops to a literal 65 and returns the position plus one, so a name added or
// dropped has to stop the build here instead of shifting the values behind it.
static_assert(sizeof(kStandardKeyNames) / sizeof(kStandardKeyNames[0]) == 65, "65 standard keys");
// Samples the start, an inner entry and the end of the order: "Undo" stands at index 10, which
// gives 11.
static_assert(QKeySequence::HelpContents == 1 && QKeySequence::Undo == 11 && QKeySequence::Quit == 65,
              "standard-key values");

const QLatin1String kStandardPrefix("QKeySequence::");
const QLatin1String kKeyPrefix("Qt::");
} // namespace

CShortcutHelper::CShortcutHelper(const QString& path)
{
    // Read through the one reader: a FIFO or device in its place is not opened.
    m_pFile = std::make_unique<CSettingsFile>(path, CSettingsFile::eRead);
    // Not owned: the pointer leads into m_pFile and must not be deleted or used after it.
    m_pSettings = &m_pFile->Settings();
}

CShortcutHelper::~CShortcutHelper()
{
    // The list holds raw pointers, which the vectors would not free by themselves.
    DestroyShortcutList();
    m_pSettings = nullptr;
}

int CShortcutHelper::TranslateStandardKey(const QString& name)
{
    // The match is exact and case-sensitive: "Open" at index 2 returns 3.
    for (int i = 0; i < 65; ++i)
        if (name == QLatin1String(kStandardKeyNames[i]))
            return i + 1;
    // 0 is QKeySequence::UnknownKey, from which Qt builds an empty sequence, so a misspelt name
    // ends up as no binding.
    return 0;
}

int CShortcutHelper::TranslateKey(const QString& name)
{
    // The names keep their "Key_" part because the caller cuts off just "Qt::"; "Qt::Key_Left"
    // arrives here as "Key_Left".
    static const struct
    {
        const char* pName;
        int iKey;
    } keys[] = {{"Key_Left", Qt::Key_Left},   {"Key_Right", Qt::Key_Right}, {"Key_Up", Qt::Key_Up},
                {"Key_Down", Qt::Key_Down},   {"Key_Plus", Qt::Key_Plus},   {"Key_Minus", Qt::Key_Minus},
                {"Key_Space", Qt::Key_Space}, {"Key_Enter", Qt::Key_Enter}};
    for (const auto& key : keys)
        if (name == QLatin1String(key.pName))
            return key.iKey;
    return 0;
}

QKeySequence CShortcutHelper::GetShortcut(const QString& name, EModifier modifier)
{
    QKeySequence result;
    // Without a category there is no group to look in, so the answer is an empty sequence and
    // nothing is recorded.
    if (m_sCategory.isEmpty() || !m_pSettings)
        return result;
    // QSettings reads the slash as the group separator, so the part before it selects the ini
    // section.
    const QString key = QStringLiteral("%1/%2").arg(m_sCategory, name);
    if (!m_pSettings->contains(key))
        return result;
    const QString text = m_pSettings->value(key).toString();
    if (text.isEmpty())
        return result;
    // A standard key stands for the platform's own binding and is taken as it is; modifier plays
    // no part on this path.
    if (text.startsWith(kStandardPrefix))
    {
        result = QKeySequence(
            static_cast<QKeySequence::StandardKey>(TranslateStandardKey(text.mid(kStandardPrefix.size()))));
    }
    else
    {
        // One chord is packed into an int, key code in the low bits and modifiers in the high
        // ones. Index 0 takes the first chord, so of a text such as "Ctrl+K, Ctrl+C" just Ctrl+K
        // is used.
        int code = 0;
        if (text.startsWith(kKeyPrefix))
            code = QKeySequence(TranslateKey(text.mid(kKeyPrefix.size())))[0].toCombined();
        else
            code = QKeySequence(text)[0].toCombined();
        // Adding the mask sets its bits in the code: Qt::Key_Plus is 0x2b, and with the Ctrl mask
        // 0x04000000 the sum is 0x0400002b, Ctrl+Plus. A modifier of 0 leaves the code unchanged.
        result = QKeySequence(code + modifier);
    }
    // An empty result may be passed on as well, since AddShortcutToList drops it.
    AddShortcutToList(name, result);
    return result;
}

QShortcut* CShortcutHelper::CreateShortcut(QWidget* parent, const QString& name, EModifier modifier)
{
    // Going through GetShortcut also records the binding, so a created shortcut shows up in the
    // list without a further call.
    const QKeySequence sequence = GetShortcut(name, modifier);
    if (sequence.isEmpty())
        return nullptr;
    // The parent deletes the shortcut; this helper keeps no pointer to it and may be gone long
    // before.
    auto* shortcut = new QShortcut(sequence, parent);
    shortcut->setContext(Qt::WindowShortcut);
    return shortcut;
}

// The entry returned is a separate heap object, so the pointer survives growth of the vector and
// ends with DestroyShortcutList.
CShortcutHelper::SCategoryEntry* CShortcutHelper::FindCategory(const QString& name) const
{
    for (SCategoryEntry* entry : m_vCategories)
        if (entry->m_sName == name)
            return entry;
    return nullptr;
}

CShortcutHelper::SKeyEntry* CShortcutHelper::FindKey(const SCategoryEntry* category, const QString& name)
{
    // Accepting null lets callers feed the result of FindCategory straight in.
    if (!category)
        return nullptr;
    for (SKeyEntry* entry : category->m_vKeys)
        if (entry->m_sName == name)
            return entry;
    return nullptr;
}

void CShortcutHelper::AddShortcutToList(const QString& name, const QKeySequence& sequence)
{
    // Keeps the list free of unnamed and unbound entries, so a category or name in it has at least
    // one sequence.
    if (m_sCategory.isEmpty() || name.isEmpty() || sequence.isEmpty())
        return;
    SCategoryEntry* category = FindCategory(m_sCategory);
    if (!category)
    {
        category = new SCategoryEntry{m_sCategory, {}};
        m_vCategories.append(category);
    }
    SKeyEntry* key = FindKey(category, name);
    if (!key)
    {
        key = new SKeyEntry{name, {}};
        category->m_vKeys.append(key);
    }
    // Looking up the same binding twice counts once. The same name with another modifier gives a
    // different sequence, which is appended, and the name then has indexes 0 and 1.
    if (!key->m_vSequences.contains(sequence))
        key->m_vSequences.append(sequence);
}

int CShortcutHelper::GetNumberOfShortcuts(const QString& category, const QString& name) const
{
    const SKeyEntry* key = FindKey(FindCategory(category), name);
    return key ? static_cast<int>(key->m_vSequences.size()) : 0;
}

QKeySequence CShortcutHelper::GetShortcut(const QString& category, const QString& name, int index) const
{
    const SKeyEntry* key = FindKey(FindCategory(category), name);
    // Valid indexes run from 0 to GetNumberOfShortcuts minus one; an unknown category or name and
    // an index outside that range give an empty sequence.
    if (!key || index < 0 || index >= key->m_vSequences.size())
        return QKeySequence();
    return key->m_vSequences.at(index);
}

void CShortcutHelper::DestroyShortcutList()
{
    for (SCategoryEntry* category : m_vCategories)
    {
        // The keys go first, since deleting a category frees its vector of pointers but not what
        // they point to.
        qDeleteAll(category->m_vKeys);
        delete category;
    }
    // Leaves no dangling pointers, so an explicit call followed by the destructor's own call does
    // not delete twice.
    m_vCategories.clear();
}
