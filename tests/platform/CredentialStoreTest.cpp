/*
 * The session bus is pointed at a socket that does not exist and QStandardPaths test mode is on,
 * so the keychain store can reach no keyring. Both Write and Read must then fail with an error
 * text, Read must leave its out value alone, and the config folder must gain no entry.
 */
#include "platform/KeychainCredentialStore.h"

#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Without a keyring service the store must fail rather than keep the secret anywhere else.
TEST(KeychainCredentialStore, FailsWithoutAKeyringInsteadOfFallingBack)
{
    // The bus address is kept so it can be put back at the end, since qputenv changes it for the
    // whole process.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zel7-test-bus");
    QStandardPaths::setTestModeEnabled(true);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QStringList before = QDir(config).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    KeychainCredentialStore store(QStringLiteral("ZEL7 test"));
    EXPECT_EQ(store.Write(QStringLiteral("Alice"), QStringLiteral("secret")), CredentialStore::Status::Failed);
    EXPECT_FALSE(store.LastError().isEmpty());
    QString secret = QStringLiteral("unchanged");
    EXPECT_EQ(store.Read(QStringLiteral("Alice"), secret), CredentialStore::Status::Failed);
    EXPECT_EQ(secret, QStringLiteral("unchanged"));

    EXPECT_EQ(QDir(config).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QStandardPaths::setTestModeEnabled(false);
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}
