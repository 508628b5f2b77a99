#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>

// The binder: the question set "<<回答中に保存された問題>>" at the root of the tree, into
// which the learner saves a question met during a run. It is made the first time a
// question is saved, and a question is in it once.
class StudyBinder
{
public:
    static const QString kName;

    // author: the name of the person at the computer, written as the set's author when the
    // binder is made.
    StudyBinder(sqliteplus::StatementPtr handle, QString author);

    // Saves the question into the binder, inside the transaction the caller holds: false when
    // it could not (it was there already, or the database failed), and the caller then takes
    // back whatever was written, so that no half-made binder stays.
    bool Add(int qid);
    // The status message of the last Add: empty when the binder was made by it,
    // "バインダー %s に追加しました" when it existed, and "追加失敗：" with the reason when
    // the question could not be added.
    QString Status() const { return status_; }

    // The binder's id, or -1 when there is none yet.
    int FindBinder() const;

private:
    // Makes the binder and adds the question; throws the reason as a QString.
    void CreateWith(int qid);
    void AddTo(int sid, int qid);

    sqliteplus::StatementPtr handle_;
    QString author_;
    QString status_;
};
