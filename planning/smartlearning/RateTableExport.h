#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

// Ctrl+Q on the smart-learning page: the list's average retention over the display period
// (RateTable), written to a tab-separated file the learner chooses, with progress and
// cancel. Every step may be cancelled; only a finished table is written.
class RateTableExport
{
public:
    // The chooser of the file: proposed path in, chosen path out; false on cancel.
    using FileChooser = std::function<bool(QWidget *owner, const QString &proposed, QString &chosen)>;
    // The save dialog for "*.xls" files.
    static FileChooser SaveDialog();

    // The table of learner uid's list listSid over the last periodDays days; clock gives
    // the table's end, read once the learner has chosen the file.
    RateTableExport(sqliteplus::StatementPtr handle, int uid, int listSid, int periodDays,
                    std::function<qint64()> clock);

    // Asks for the file and writes it; the outcome is told in a message owned by owner.
    // Nothing happens for a list without questions.
    void Run(QWidget *owner, const FileChooser &chooseFile);

private:
    sqliteplus::StatementPtr handle_;
    int uid_;
    int listSid_;
    int periodDays_;
    std::function<qint64()> clock_;
};
