#pragma once

#include <QString>

// A protected per-user store of secrets (the internet-ranking password), keyed by a text.
// Secrets never go to our own files; a store that cannot keep one says so.
class CredentialStore
{
public:
    enum class Status { Ok, NotFound, Failed };

    virtual ~CredentialStore() = default;

    // Ok with the secret; NotFound when the key holds none; Failed when the store could not
    // be asked (secret unchanged then).
    virtual Status Read(const QString &key, QString &secret) = 0;
    // Ok only once the store has confirmed that it keeps the secret.
    virtual Status Write(const QString &key, const QString &secret) = 0;
    // Ok also when the key held nothing.
    virtual Status Remove(const QString &key) = 0;

    // Why the last operation failed, for traces and messages.
    QString LastError() const { return lastError_; }

protected:
    void SetLastError(const QString &error) { lastError_ = error; }

private:
    QString lastError_;
};
