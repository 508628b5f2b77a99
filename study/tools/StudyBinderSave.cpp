#include "study/tools/StudyBinderSave.h"

#include "study/tools/StudyBinder.h"
#include "tools/PatientWriteRunner.h"

#include <QWidget>

#include <optional>

namespace {

const QString kFailed = QStringLiteral("追加失敗：");

} // namespace

StudyBinderSave::StudyBinderSave(QString databasePath, QString author, QWidget *owner)
    : databasePath_(std::move(databasePath)), author_(std::move(author)), owner_(owner)
{
}

QString StudyBinderSave::Save(int qid) const
{
    // The status of the last attempt: the transaction is tried again while the lock refuses it.
    std::optional<QString> status;
    bool added = false;
    PatientWriteRunner runner(databasePath_, patienceMsec_, owner_);
    const PatientWriteRunner::Result result =
        runner.Write([&](const sqliteplus::StatementPtr &handle, TransactionRunner &) {
            StudyBinder binder(handle, author_);
            added = binder.Add(qid);
            status = binder.Status();
            return added;
        });
    switch (result.outcome) {
    case PatientWriteRunner::Outcome::Done:
        return status.value_or(QString());
    case PatientWriteRunner::Outcome::InUse:
        return kFailed + PatientWriteRunner::InUseText().section(QLatin1Char('\n'), 0, 0);
    case PatientWriteRunner::Outcome::Failed:
        break;
    }
    // The binder refused the question, or the database failed around it.
    return status && !added ? *status : kFailed + QStringLiteral("更新を完了できませんでした");
}
