#pragma once

#include <QString>
#include <QStringList>

// Windows face names that the programs, skins and templates name ("ＭＳ ゴシック",
// "MS UI Gothic", "Lucida Sans Unicode", ...) stand for fonts installed here. This is the
// one table of those substitutions.
class FontSubstitution
{
public:
    // The installed families that stand for a face, best first; empty for a face the table
    // does not know. Full-width and half-width spellings and letter case do not matter.
    static QStringList SubstitutesOf(const QString &face);

    // The family to ask for: the face's first substitute, else the face itself.
    static QString Resolve(const QString &face);

    // Registers every substitution with Qt, so that a font made with a Windows face name
    // renders with its substitute. Called once at start-up, after the application object.
    static void Install();
};
