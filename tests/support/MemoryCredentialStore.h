#pragma once

#include "platform/CredentialStore.h"

#include <QHash>

// A credential store held in memory, for tests, benchmarks and fuzz targets, which must not
// touch the user's keyring. It can be told to fail, so callers' failure paths can be exercised.
class MemoryCredentialStore : public CredentialStore
{
public:
    Status Read(const QString &key, QString &secret) override;
    Status Write(const QString &key, const QString &secret) override;
    Status Remove(const QString &key) override;

    void SetFailing(bool failing) { failing_ = failing; }
    bool Contains(const QString &key) const { return secrets_.contains(key); }

private:
    Status Refuse();

    QHash<QString, QString> secrets_;
    bool failing_ = false;
};
