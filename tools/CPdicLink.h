#pragma once

#include <QString>
#include <functional>

class CDdeClient;
class DdePdicInstallation;

// The dictionary program PDIC as seen through a conversation: its services "PDICW" and
// "PDICU", its items, and starting it when no instance answers.
class CPdicLink
{
public:
    // Starts a program with its working folder; true when it was started.
    using ProgramStarter = std::function<bool(const QString &program, const QString &folder)>;

    // How long a started PDIC is given to take the conversation.
    static constexpr int kLaunchWaitMs = 3000;

    // The client is driven, not owned; the starter defaults to starting the program
    // detached, without a shell.
    CPdicLink(CDdeClient &client, const DdePdicInstallation &installation, ProgramStarter starter = {});

    // Connects the client to "PDICW", else "PDICU", with the topic.
    static bool ConnectPdic(CDdeClient &client, const QString &topic);

    // Connects with the topic and opens the dictionary ("Open" poked with an empty text).
    bool Open(const QString &topic);
    // Gives PDIC the word to look up (cut to what the program takes).
    bool Find(const QString &word);
    // The translation of the word last given by Find, lines separated by "\r\n".
    bool GetJapa(QString &out);

    // Finds the registered program, starts it in its own folder and waits until it takes
    // the topic "Dictionary" (the client is then connected to it). On failure the error
    // text says which step failed.
    bool Launch();

    // The text of the last failure; empty when the failure has none.
    const QString &LastError() const { return lastError_; }

    void SetLaunchWait(int milliseconds) { launchWaitMs_ = milliseconds; }

private:
    QString ProgramPath() const;
    void WaitForDictionary() const;

    CDdeClient &client_;
    const DdePdicInstallation &installation_;
    ProgramStarter starter_;
    QString lastError_;
    int launchWaitMs_ = kLaunchWaitMs;
};
