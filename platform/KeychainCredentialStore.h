#pragma once

#include "platform/CredentialStore.h"

namespace QKeychain {
class Job;
}

// The user's keyring (Secret Service) through QtKeychain. Its jobs are asynchronous; each
// operation here waits for its job's end in a local event loop. It never falls back to a
// readable file when no keyring is available: the operation fails instead.
class KeychainCredentialStore : public CredentialStore
{
public:
    explicit KeychainCredentialStore(const QString &service);

    Status Read(const QString &key, QString &secret) override;
    Status Write(const QString &key, const QString &secret) override;
    Status Remove(const QString &key) override;

private:
    // Starts the job and returns once it has finished.
    static void RunToEnd(QKeychain::Job &job);
    Status Outcome(const QKeychain::Job &job);

    QString service_;
};
