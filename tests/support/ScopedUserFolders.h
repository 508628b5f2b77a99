#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

// Points HOME and XDG_CONFIG_HOME at folders of a fresh temporary folder for the life of
// the object (so the documents folder is <home>/Documents), and puts them back after.
class ScopedUserFolders
{
public:
    ScopedUserFolders()
        : oldHome_(qgetenv("HOME"))
        , oldConfig_(qgetenv("XDG_CONFIG_HOME"))
        , hadConfig_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        QDir().mkpath(Home());
        QDir().mkpath(ConfigHome());
        qputenv("HOME", Home().toUtf8());
        qputenv("XDG_CONFIG_HOME", ConfigHome().toUtf8());
    }

    ~ScopedUserFolders()
    {
        qputenv("HOME", oldHome_);
        if (hadConfig_)
            qputenv("XDG_CONFIG_HOME", oldConfig_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    QString Root() const { return root_.path(); }
    QString Home() const { return root_.path() + QStringLiteral("/home"); }
    QString ConfigHome() const { return root_.path() + QStringLiteral("/config"); }
    QString Documents() const { return Home() + QStringLiteral("/Documents"); }
    QString RegistryFile() const { return ConfigHome() + QStringLiteral("/Orvane Labs/ZEL7.ini"); }

private:
    QTemporaryDir root_;
    QByteArray oldHome_;
    QByteArray oldConfig_;
    bool hadConfig_;
};
