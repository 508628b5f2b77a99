/*
 * Reads a set through a PatientWriteRunner on the given database and turns the outcome into either
 * the set or a warning to the learner. When another program holds the database, the runner's
 * in-use text is added to the message; a failed read gets the plain message.
 */
#include "print/PrintSetReader.h"

#include "tools/PatientWriteRunner.h"

#include <QMessageBox>

std::optional<PrintSet> PrintSetReader::Read(const QString &databasePath, int sid, QWidget *owner, int patienceMsec)
{
    PrintSet set;
    // The lambda fills set by reference, and set is returned only when the outcome is Done.
    const PatientWriteRunner::Result read = PatientWriteRunner(databasePath, patienceMsec, owner)
                                                .Read([&](const sqliteplus::StatementPtr &handle) {
                                                    return set.ReadSet(handle, sid);
                                                });
    switch (read.outcome) {
    case PatientWriteRunner::Outcome::Done:
        return set;
    case PatientWriteRunner::Outcome::InUse:
        QMessageBox::warning(owner, QStringLiteral("ZEL7"),
                             QStringLiteral("問題集を読み込めませんでした。\n") + PatientWriteRunner::InUseText());
        return std::nullopt;
    case PatientWriteRunner::Outcome::Failed:
        // Failed breaks out to the plain warning after the switch.
        break;
    }
    QMessageBox::warning(owner, QStringLiteral("ZEL7"), QStringLiteral("問題集を読み込めませんでした。"));
    return std::nullopt;
}
