/*
 * Drives a DDE client to talk to the PDIC dictionary program. It connects to either of two service
 * names, pokes commands such as Open, Find and Close, and requests entry items. Launch finds the
 * program path, starts the program through the injected starter, polls until a service answers the
 * Dictionary topic, and then connects. lastError_ is cleared at the start of Open and Launch and
 * is set only by their failing steps.
 */
#include "tools/CPdicLink.h"

#include "platform/StartProcess.h"
#include "tools/CDdeClient.h"
#include "tools/DdePdicInstallation.h"
#include "tools/DdeWire.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace {

const QString kServiceW = QStringLiteral("PDICW");
const QString kServiceU = QStringLiteral("PDICU");
const QString kDictionaryTopic = QStringLiteral("Dictionary");
constexpr int kPollMs = 50;

bool StartDetached(const QString &program, const QString &folder)
{
    // The program starts with an empty argument list, with folder as its working directory.
    return StartProcess(program, {}, folder);
}

} // namespace

CPdicLink::CPdicLink(CDdeClient &client, const DdePdicInstallation &installation, ProgramStarter starter)
    : client_(client)
    , installation_(installation)
    , starter_(starter ? std::move(starter) : ProgramStarter(StartDetached))
{
}

bool CPdicLink::ConnectPdic(CDdeClient &client, const QString &topic)
{
    // PDICW is tried first; PDICU is tried only when PDICW does not connect.
    return client.Connect(kServiceW, topic) || client.Connect(kServiceU, topic);
}

bool CPdicLink::Open(const QString &topic)
{
    lastError_.clear();
    // A failed connection sets no error text, so LastError stays empty in that case.
    if (!ConnectPdic(client_, topic))
        return false;
    if (!client_.Poke(QStringLiteral("Open"), QString())) {
        lastError_ = QStringLiteral("PDIC の辞書が開けませんでした\n");
        return false;
    }
    return true;
}

bool CPdicLink::Find(const QString &word)
{
    return client_.Poke(QStringLiteral("Find"), DdeWire::CutToTextLimit(word));
}

bool CPdicLink::ForwardSearch(const QString &word)
{
    return client_.Poke(QStringLiteral("ForwardSearch"), DdeWire::CutToTextLimit(word));
}

bool CPdicLink::RequestItem(const QString &item, QString &out)
{
    const std::optional<QString> reply = client_.Request(item);
    if (!reply)
        return false;
    out = *reply;
    return true;
}

bool CPdicLink::Close()
{
    return client_.Poke(QStringLiteral("Close"), QString());
}

bool CPdicLink::Launch()
{
    lastError_.clear();
    const QString program = ProgramPath();
    // Neither a registered path nor an install folder was found.
    if (program.isEmpty()) {
        lastError_ = QStringLiteral("PDIC がインストールされていません");
        return false;
    }
    const QString folder = QDir::cleanPath(QFileInfo(program).absolutePath());
    if (!starter_(program, folder)) {
        lastError_ = QStringLiteral("PDIC の起動に失敗しました(error:1)");
        return false;
    }
    // The wait's outcome is not checked: the connection below decides success, so a wait that ran
    // out of time still gets one connection attempt.
    WaitForDictionary();
    if (!ConnectPdic(client_, kDictionaryTopic)) {
        lastError_ = QStringLiteral("PDIC の起動に失敗しました(error:2)");
        return false;
    }
    return true;
}

QString CPdicLink::ProgramPath() const
{
    const QString registered = installation_.RegisteredProgramPath();
    if (!registered.isEmpty())
        return registered;
    const QString folder = installation_.InstallFolder();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QStringLiteral("PDICU.exe"));
}

// A started program is ready once it serves its dictionary; the wait ends then, or when
// the time given to it has passed.
void CPdicLink::WaitForDictionary() const
{
    QDeadlineTimer deadline(launchWaitMs_);
    while (!CDdeClient::ServiceAnswers(kServiceW, kDictionaryTopic)
           && !CDdeClient::ServiceAnswers(kServiceU, kDictionaryTopic)) {
        if (deadline.hasExpired())
            return;
        // The whole wait blocks the calling thread. With the default 3000 ms and 50 ms polls, that
        // is about 60 checks before giving up.
        QThread::msleep(kPollMs);
    }
}
