#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <vector>

// A new question set made of the questions a study run would take from the current set:
// it stands in the current set's folder under a name made unique there.
class SetFromQuestions
{
public:
    // The name offered: the current set's name, a blank and the date and time.
    static QString ProposedName(const QString &setName, qint64 now);

    // Looks up where the set goes and what it holds: the current set's folder, the typed
    // name made unique in it, and the questions with repeated ids left out (a set holds a
    // question once). False with the error text when the folder cannot be found.
    bool Prepare(const sqliteplus::StatementPtr &handle, int currentSid, const QString &typedName,
                 const std::vector<int> &qids);

    // "問題集\n\n%s/%s\n\nを作成します。..." with the folder's path, the name and the count.
    QString Confirmation() const;

    // Creates the set and adds the questions in order, all in one transaction: the new
    // set's id, or -1 with the error text when anything failed (nothing then stays).
    int Create(const sqliteplus::StatementPtr &handle);

    const QString &Error() const { return error_; }
    const QString &Name() const { return name_; }
    const std::vector<int> &Questions() const { return qids_; }

private:
    int fid_ = -1;
    QString folderPath_;
    QString name_;
    std::vector<int> qids_;
    QString error_;
};
