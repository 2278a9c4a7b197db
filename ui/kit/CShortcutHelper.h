// The keyboard shortcut registry: reads key bindings from "shortcuts.ini" (a category is an ini group,
// a name a key in it), creates shortcuts for the widgets that ask, and records every sequence found so
// that the shortcut window can list exactly the bindings in force. Short-lived: made, used and deleted
// while the main window installs its shortcuts.
#pragma once

#include <QKeySequence>
#include <QString>
#include <QVector>

#include <memory>

class CSettingsFile;
class QSettings;
class QShortcut;
class QWidget;

class CShortcutHelper
{
public:
    // A keyboard-modifier mask in Qt's modifier bits; 0 for none.
    using EModifier = int;

    struct SKeyEntry
    {
        QString m_sName;
        QVector<QKeySequence> m_vSequences;
    };
    struct SCategoryEntry
    {
        QString m_sName;
        QVector<SKeyEntry*> m_vKeys;
    };

    explicit CShortcutHelper(const QString& path);
    ~CShortcutHelper();
    CShortcutHelper(const CShortcutHelper&) = delete;
    CShortcutHelper& operator=(const CShortcutHelper&) = delete;

    void SetCategory(const QString& category) { m_sCategory = category; }
    // The binding of name in the current category, recorded; empty when nothing is bound.
    QKeySequence GetShortcut(const QString& name, EModifier modifier);
    // A window-wide shortcut owned by parent, or null (nothing created) when nothing is bound.
    QShortcut* CreateShortcut(QWidget* parent, const QString& name, EModifier modifier);
    int GetNumberOfShortcuts(const QString& category, const QString& name) const;
    QKeySequence GetShortcut(const QString& category, const QString& name, int index) const;

    SCategoryEntry* FindCategory(const QString& name) const;
    static SKeyEntry* FindKey(const SCategoryEntry* category, const QString& name);
    void AddShortcutToList(const QString& name, const QKeySequence& sequence);
    void DestroyShortcutList();

    // QKeySequence::StandardKey value of a standard-key name (1..65), 0 for an unknown name.
    static int TranslateStandardKey(const QString& name);
    // Qt key code of one of the eight key names, 0 for any other.
    static int TranslateKey(const QString& name);

    std::unique_ptr<CSettingsFile> m_pFile;
    QSettings* m_pSettings = nullptr; // the file's settings
    QString m_sCategory;
    QVector<SCategoryEntry*> m_vCategories;
};
