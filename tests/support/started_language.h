// The language of a program a test starts. Without "language.ini" the program takes the system's
// language from the locale variables, and LC_ALL, LC_MESSAGES and LANGUAGE all outrank LANG: the
// caller's variables are taken out so that the language chosen here holds whatever they say.
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace started_language
{
// Sets the environment's language to the locale ("de_DE", "en_GB", ...), as a system in that
// language has it.
inline void SetLanguage(QProcessEnvironment& env, const QString& locale)
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), locale + QStringLiteral(".UTF-8"));
}
} // namespace started_language
