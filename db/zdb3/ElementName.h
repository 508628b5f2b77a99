#pragma once

#include <QString>

// The one rule for names of folders and question sets, whoever gives them (typed, imported
// or made from a file or an address).
namespace zdb3 {

inline constexpr int kMaxElementNameLength = 100;

// The name as stored: names build slash paths, so every "/" becomes "／".
QString StoredElementName(const QString &name);

// Why the name cannot be stored, in the words shown to the user (label names the field),
// or the empty text when it can: it must not be empty nor longer than 100 characters.
QString ElementNameError(const QString &name, const QString &label = QStringLiteral("名称"));

} // namespace zdb3
