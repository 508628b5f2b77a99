#include "tools/PatientWriteRunner.h"

#include "db/LockPatience.h"
#include "db/LockWaitText.h"
#include "db/sqliteplus/Connection.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The note closes by Escape or its close button only while closing it gives the work up.
class WaitNote : public QDialog
{
public:
    using QDialog::QDialog;
    void SetMayGiveUp(bool may) { mayGiveUp_ = may; }
    void reject() override
    {
        if (mayGiveUp_)
            QDialog::reject();
    }

private:
    bool mayGiveUp_ = false;
};

} // namespace

PatientWriteRunner::PatientWriteRunner(QString databasePath, int patienceMsec, QWidget *owner)
    : databasePath_(std::move(databasePath)), patienceMsec_(patienceMsec), owner_(owner)
{
}

PatientWriteRunner::~PatientWriteRunner() = default;

PatientWriteRunner::Result PatientWriteRunner::Write(const WriteBody &body)
{
    bool writing = false;
    Result result = Run(Kind::Write, [&](PatientWork &patient, sqliteplus::Connection &connection) {
        const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(connection);
        TransactionRunner transaction(handle);
        const TransactionOutcome outcome = patient.RunTransaction(connection, transaction, [&] {
            entered_ = true;
            return body(handle, transaction);
        });
        writing = outcome == TransactionOutcome::Failed && transaction.FailureWasWriting();
        return outcome == TransactionOutcome::Committed;
    });
    if (result.outcome == Outcome::Failed && writing)
        result.failure = FailureKind::Writing;
    return result;
}

PatientWriteRunner::Result PatientWriteRunner::Read(const ReadBody &body)
{
    return Run(Kind::Read, [&](PatientWork &patient, sqliteplus::Connection &connection) {
        const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(connection);
        return patient.RunRead(connection, [&] {
            entered_ = true;
            return body(handle);
        });
    });
}

bool PatientWriteRunner::WriteOrTell(const std::function<bool(const sqliteplus::StatementPtr &)> &write,
                                     const QString &failedText, const std::function<void(const QString &)> &tell)
{
    switch (Write([&](const sqliteplus::StatementPtr &handle, TransactionRunner &) { return write(handle); }).outcome) {
    case Outcome::Done:
        return true;
    case Outcome::InUse:
        // Nothing was written: the window keeps the learner's choice, to be tried again.
        tell(failedText.trimmed() + QStringLiteral("\n\n") + InUseText());
        return false;
    case Outcome::Failed:
        break;
    }
    tell(failedText);
    return false;
}

QString PatientWriteRunner::InUseText()
{
    return QStringLiteral("他のプログラムがデータベースを使用中です。\nしばらくしてから、もう一度お試しください。");
}

PatientWriteRunner::Result PatientWriteRunner::Run(
    Kind kind, const std::function<bool(PatientWork &, sqliteplus::Connection &)> &work)
{
    PatientWork patient(databasePath_, patienceMsec_);
    bool done = false;
    givenUp_ = false;
    entered_ = false;
    running_.start();
    patient.Run(
        [&] {
            sqliteplus::Connection connection;
            done = patient.Open(connection) && work(patient, connection);
        },
        [&](const PatientWork::Progress &progress) { return Report(kind, progress); });
    note_.reset();
    noteText_ = nullptr;
    giveUp_ = nullptr;
    // A commit that went through is the learner's edit stored, whatever was pressed after it;
    // a wait for the lock given up, by the learner or the patience, leaves the database to
    // another program.
    switch (patient.OutcomeOf(done)) {
    case PatientWork::Outcome::Done:
        return {Outcome::Done};
    case PatientWork::Outcome::GivenUp:
        return {Outcome::InUse};
    case PatientWork::Outcome::Cancelled:
        return {patient.LockKeptOut() ? Outcome::InUse : Outcome::Failed};
    case PatientWork::Outcome::Failed:
        break;
    }
    return {Outcome::Failed};
}

bool PatientWriteRunner::Report(Kind kind, const PatientWork::Progress &progress)
{
    if (!note_) {
        if (running_.elapsed() < kNoteDelayMsec || !(progress.waiting || entered_))
            return true;
        OpenNote();
    }
    ShowOnNote(kind, progress);
    // The work's loop holds back the learner's input until the work ends; the note, modal,
    // takes its own here, and no other window of the program can be reached meanwhile.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !givenUp_;
}

void PatientWriteRunner::OpenNote()
{
    note_ = std::make_unique<WaitNote>(owner_);
    note_->setObjectName(QStringLiteral("PatientWriteNote"));
    note_->setWindowModality(Qt::ApplicationModal);
    noteText_ = new QLabel(note_.get());
    giveUp_ = new QPushButton(QStringLiteral("中止"), note_.get());
    // While the work waits, Escape and the window's close button give up as the button does.
    QObject::connect(note_.get(), &QDialog::rejected, [this] { givenUp_ = true; });
    QObject::connect(giveUp_, &QPushButton::clicked, note_.get(), &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(giveUp_);
    auto *layout = new QVBoxLayout(note_.get());
    layout->addWidget(noteText_);
    layout->addLayout(buttons);
    note_->show();
}

// Another program's lock is named only while the work waits for it: a write that is merely
// long would otherwise be blamed on a program that is not there, and its 中止 could stop
// nothing, as the transaction under way goes through to its commit. Between a wait and the
// body (the file opened, the transaction not yet begun) the note stays as it was.
void PatientWriteRunner::ShowOnNote(Kind kind, const PatientWork::Progress &progress)
{
    if (progress.waiting) {
        note_->setWindowTitle(QStringLiteral("データベースの使用待ち"));
        noteText_->setText(LockWaitText(progress.waitedMsec, patienceMsec_));
    } else if (entered_) {
        note_->setWindowTitle(QStringLiteral("お待ちください"));
        noteText_->setText(kind == Kind::Write ? QStringLiteral("データベースに書き込んでいます。しばらくお待ちください...")
                                               : QStringLiteral("データベースを読み込んでいます。しばらくお待ちください..."));
    } else {
        return;
    }
    giveUp_->setEnabled(progress.waiting);
    static_cast<WaitNote *>(note_.get())->SetMayGiveUp(progress.waiting);
}
