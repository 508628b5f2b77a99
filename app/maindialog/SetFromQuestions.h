#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <functional>
#include <vector>

class PatientWriteRunner;

// A new question set made of the questions a study run would take from the current set:
// it stands in the current set's folder under a name made unique there.
class SetFromQuestions
{
public:
    // What the learner is told when the set was not made; after it, a blank line and why
    // when another program kept the database.
    static inline const QString kCreateFailedText = QStringLiteral("問題集を作成できませんでした");

    // The name offered: the current set's name, a blank and the date and time.
    static QString ProposedName(const QString &setName, qint64 now);

    // The whole making once the name is typed. Where the set goes is read, the learner is
    // asked (confirm with Confirmation(); false stops), and the set is written: the read and
    // the write each wait for another program's lock through runner, off the window's
    // thread. A failure is told once (tell) and leaves nothing behind. True when the set is
    // stored; Sid() is its id then.
    bool Make(PatientWriteRunner &runner, int currentSid, const QString &typedName, const std::vector<int> &qids,
              const std::function<bool(const QString &confirmation)> &confirm,
              const std::function<void(const QString &text)> &tell);

    // Looks up where the set goes and what it holds: the current set's folder and its path,
    // the typed name made unique in it, and the questions with repeated ids left out (a set
    // holds a question once). False with the error text when the folder cannot be read.
    bool Prepare(const sqliteplus::StatementPtr &handle, int currentSid, const QString &typedName,
                 const std::vector<int> &qids);

    // "問題集\n\n%s/%s\n\nを作成します。..." with the folder's path, the name and the count.
    QString Confirmation() const;

    // Creates the set and adds the questions in order, inside the caller's transaction:
    // false with the error text when anything failed, and the caller rolls it all back.
    bool Create(const sqliteplus::StatementPtr &handle);

    int Sid() const { return sid_; }
    const QString &Error() const { return error_; }
    const QString &Name() const { return name_; }
    const std::vector<int> &Questions() const { return qids_; }

private:
    int fid_ = -1;
    int sid_ = -1;
    QString folderPath_;
    QString name_;
    std::vector<int> qids_;
    QString error_;
};
