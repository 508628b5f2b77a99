#include "tools/PatientWriteRunner.h"

#include "db/PatientWork.h"
#include "db/sqliteplus/Connection.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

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
        const TransactionOutcome outcome =
            patient.RunTransaction(connection, transaction, [&] { return body(handle, transaction); });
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
        return patient.RunRead(connection, [&] { return body(handle); });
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
    running_.start();
    patient.Run(
        [&] {
            sqliteplus::Connection connection;
            done = patient.Open(connection) && work(patient, connection);
        },
        [&](const PatientWork::Progress &) { return Report(kind); });
    note_.reset();
    noteText_ = nullptr;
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

bool PatientWriteRunner::Report(Kind kind)
{
    if (!note_) {
        if (running_.elapsed() < kNoteDelayMsec)
            return true;
        OpenNote();
    }
    noteText_->setText(NoteText(kind));
    // The work's loop holds back the learner's input until the work ends; the note, modal,
    // takes its own here, and no other window of the program can be reached meanwhile.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !givenUp_;
}

void PatientWriteRunner::OpenNote()
{
    note_ = std::make_unique<QDialog>(owner_);
    note_->setObjectName(QStringLiteral("PatientWriteNote"));
    note_->setWindowTitle(QStringLiteral("データベースの使用待ち"));
    note_->setWindowModality(Qt::ApplicationModal);
    noteText_ = new QLabel(note_.get());
    auto *giveUp = new QPushButton(QStringLiteral("中止"), note_.get());
    // Escape and the window's close button give up as the button does.
    QObject::connect(note_.get(), &QDialog::rejected, [this] { givenUp_ = true; });
    QObject::connect(giveUp, &QPushButton::clicked, note_.get(), &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(giveUp);
    auto *layout = new QVBoxLayout(note_.get());
    layout->addWidget(noteText_);
    layout->addLayout(buttons);
    note_->show();
}

QString PatientWriteRunner::NoteText(Kind kind) const
{
    const qint64 leftSeconds = std::max<qint64>(0, patienceMsec_ - running_.elapsed()) / 1000;
    const QString waitsFor = kind == Kind::Write ? QStringLiteral("書き込めるまで待っています")
                                                 : QStringLiteral("読み込めるまで待っています");
    return QStringLiteral("他のプログラムがデータベースを使用中です。\n%1... (あと %2 秒)").arg(waitsFor).arg(leftSeconds);
}
