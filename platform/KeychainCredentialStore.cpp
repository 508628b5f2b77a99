/*
 * Runs each read, write and removal of a secret as a QtKeychain job. RunToEnd waits synchronously
 * until the job finishes, and Outcome then maps the result to a Status. The jobs are locals of the
 * calling method.
 */
#include "platform/KeychainCredentialStore.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

KeychainCredentialStore::KeychainCredentialStore(const QString &service) : service_(service) {}

void KeychainCredentialStore::RunToEnd(QKeychain::Job &job)
{
    // The job lives on the caller's stack, so the library must not delete it itself.
    job.setAutoDelete(false);
    // With the fallback off, a missing keyring makes the job fail rather than store the secret in
    // plain form.
    job.setInsecureFallback(false);
    bool finished = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&finished, &loop] {
        finished = true;
        loop.quit();
    });
    job.start();
    // Some back ends finish inside start(); the loop must not wait for a signal already sent.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

CredentialStore::Status KeychainCredentialStore::Outcome(const QKeychain::Job &job)
{
    switch (job.error()) {
    case QKeychain::NoError:
        return Status::Ok;
    case QKeychain::EntryNotFound:
        return Status::NotFound;
    default:
        // Only real failures record a message; a missing entry is an ordinary answer.
        SetLastError(job.errorString());
        return Status::Failed;
    }
}

CredentialStore::Status KeychainCredentialStore::Read(const QString &key, QString &secret)
{
    QKeychain::ReadPasswordJob job(service_);
    job.setKey(key);
    RunToEnd(job);
    const Status status = Outcome(job);
    // On any other status the caller's secret is left untouched.
    if (status == Status::Ok)
        secret = job.textData();
    return status;
}

CredentialStore::Status KeychainCredentialStore::Write(const QString &key, const QString &secret)
{
    QKeychain::WritePasswordJob job(service_);
    job.setKey(key);
    job.setTextData(secret);
    RunToEnd(job);
    return Outcome(job);
}

CredentialStore::Status KeychainCredentialStore::Remove(const QString &key)
{
    QKeychain::DeletePasswordJob job(service_);
    job.setKey(key);
    RunToEnd(job);
    const Status status = Outcome(job);
    // Removing a key that is already absent counts as success.
    return status == Status::NotFound ? Status::Ok : status;
}
