#pragma once

#include <QString>

#include <array>

// The two ways another program holds the database that a window must live through.
struct DatabaseLockKind
{
    const char *what;
    QString begin;
    // Readers are kept out: the window waits. A write lock alone lets them read what was
    // committed, so the window reads at once.
    bool keepsReadersOut;
};

inline const std::array<DatabaseLockKind, 2> kDatabaseLockKinds = {{
    {"an exclusive lock", QStringLiteral("BEGIN EXCLUSIVE"), true},
    {"a write lock with a write", QStringLiteral("BEGIN IMMEDIATE"), false},
}};
