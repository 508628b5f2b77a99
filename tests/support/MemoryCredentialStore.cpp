/*
 * Keeps secrets in a hash. While failing is set, every call returns Failed with a last error
 * instead of touching the hash.
 */
#include "tests/support/MemoryCredentialStore.h"

CredentialStore::Status MemoryCredentialStore::Refuse()
{
    SetLastError(QStringLiteral("credential store unavailable"));
    return Status::Failed;
}

CredentialStore::Status MemoryCredentialStore::Read(const QString &key, QString &secret)
{
    if (failing_)
        return Refuse();
    auto found = secrets_.constFind(key);
    if (found == secrets_.constEnd())
        return Status::NotFound;
    secret = *found;
    return Status::Ok;
}

CredentialStore::Status MemoryCredentialStore::Write(const QString &key, const QString &secret)
{
    if (failing_)
        return Refuse();
    secrets_.insert(key, secret);
    return Status::Ok;
}

CredentialStore::Status MemoryCredentialStore::Remove(const QString &key)
{
    if (failing_)
        return Refuse();
    // Removing an absent key still returns Ok.
    secrets_.remove(key);
    return Status::Ok;
}
