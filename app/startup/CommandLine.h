#pragma once

#include "app/startup/CAutorunOption.h"

#include <QString>
#include <QStringList>

// Compares like the C library does with both texts upper-cased: at the first differing
// character -1 when a's is smaller, else 1; a text that is the start of the other is the
// smaller one; 0 when equal.
int CompareNoCase(const QString &a, const QString &b);

// Fills options from the program's arguments (the program name excluded). Switches are
// compared without regard to case. Only an argument list holding "/autorun" (or
// "/autorun=N", or "/autorun" and a blank and more) is read further: the first argument
// that is a study mode's switch (its row's commandLineSwitch: "/je", "/ej4", ...), the
// switch "/s", and as the set path the first argument that begins with neither "/" nor
// "-". A count below 1 means 20. Arguments that match nothing are ignored.
void ParseCommandLine(CAutorunOption &options, const QStringList &arguments);

// What start-up finds wrong with parsed options; each ends start-up.
enum class CommandLineProblem
{
    None,
    AutorunWithoutSection, // kAutorunWithoutSectionMessage, caption "Error", error icon
    InvalidOptions,        // kInvalidOptionsMessage, through the application's error box
};

inline const QString kAutorunWithoutSectionMessage =
    QStringLiteral("Autorun オプションがあるのに、セクションの指定がありません");
inline const QString kAutorunWithoutSectionCaption = QStringLiteral("Error");
inline const QString kInvalidOptionsMessage = QStringLiteral("起動オプションが正しくありません。");

// Start-up's check of options that ParseCommandLine filled: an autorun needs a set path,
// and every argument list needs "/s" (read only together with "/autorun").
CommandLineProblem CheckCommandLine(const CAutorunOption &options);
