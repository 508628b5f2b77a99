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
    // Moves to the entry the word leads to (cut as Find cuts it); an empty word moves on
    // to the next entry.
    bool ForwardSearch(const QString &word);
    // The entry of the word last given by Find: its headword, its translation (lines
    // separated by "\r\n") and its example or explanation.
    bool GetWord(QString &out) { return RequestItem(QStringLiteral("GetWord"), out); }
    bool GetJapa(QString &out) { return RequestItem(QStringLiteral("GetJapa"), out); }
    bool GetExp(QString &out) { return RequestItem(QStringLiteral("GetExp"), out); }
    // Ends the dictionary's use ("Close" poked with an empty text).
    bool Close();

    // Finds the registered program, starts it in its own folder and waits until it takes
    // the topic "Dictionary" (the client is then connected to it). On failure the error
    // text says which step failed.
    bool Launch();

    // The text of the last failure; empty when the failure has none.
    const QString &LastError() const { return lastError_; }

    void SetLaunchWait(int milliseconds) { launchWaitMs_ = milliseconds; }

private:
    bool RequestItem(const QString &item, QString &out);
    QString ProgramPath() const;
    void WaitForDictionary() const;

    CDdeClient &client_;
    const DdePdicInstallation &installation_;
    ProgramStarter starter_;
    QString lastError_;
    int launchWaitMs_ = kLaunchWaitMs;
};
