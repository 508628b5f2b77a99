#pragma once

#include "db/sqliteplus/Statement.h"
#include "db/StudyContext.h"

#include <QString>

// What the set-information page needs of the main dialog that hosts it. The main dialog
// calls CTabpageSelsection::ShowSectionProperties whenever its current set changes; the
// page then reads everything through this port.
class CTabpageSelsectionHost
{
public:
    virtual ~CTabpageSelsectionHost() = default;

    // A statement of the application's connection.
    virtual sqliteplus::StatementPtr Handle() = 0;
    // The current set is the context's sid.
    virtual StudyContext Context() const = 0;
    // The main dialog's count of usable questions of the current set (0 while the set is
    // empty).
    virtual int QuestionCount() const = 0;
    // The application's note file, which the page writes the set's description to.
    virtual QString NoteFilePath() const = 0;
};
