/*
 * Looks a word up in PDIC or in the concordancer over DDE, each call with a CDdeClient of its own
 * that lives only for that call. The PDIC calls first try to connect; when that fails, they start
 * PDIC through CPdicLink with the installation and starter given at construction and try once
 * more. The concordancer is never started. Poked words are first cut to the wire's byte limit, and
 * failures are shown through Show only when the caller asked for them.
 */
#include "tools/DdeLookup.h"

#include "platform/Trace.h"
#include "tools/CDdeClient.h"
#include "tools/DdeWire.h"

namespace {

const QString kSimulateTopic = QStringLiteral("Simulate");
const QString kInputWordItem = QStringLiteral("InputWord");

} // namespace

DdeLookup::DdeLookup(const DdePdicInstallation &installation, MessageSink showMessage,
                     CPdicLink::ProgramStarter starter)
    : installation_(installation)
    , showMessage_(std::move(showMessage))
    , starter_(std::move(starter))
{
}

bool DdeLookup::PdicSearch(const QString &word, bool showMessages)
{
    CDdeClient client;
    // No PDIC answers on the Simulate topic: start it, then try to connect once more.
    if (!CPdicLink::ConnectPdic(client, kSimulateTopic)) {
        Trace("DDE を初期化できません\n");
        Trace("PDIC を起動します\n");
        CPdicLink link(client, installation_, starter_);
        if (!link.Launch()) {
            Show(showMessages, link.LastError());
            return false;
        }
        if (!CPdicLink::ConnectPdic(client, kSimulateTopic)) {
            Show(showMessages, QStringLiteral("PDIC の起動に失敗しました"));
            return false;
        }
    }
    client.Poke(kInputWordItem, DdeWire::CutToTextLimit(word));
    return true;
}

bool DdeLookup::PdicTranslationLines(const QString &word, QStringList &lines)
{
    CDdeClient client;
    CPdicLink link(client, installation_, starter_);
    const QString topic = QStringLiteral("Dictionary");
    // Open the topic, or else start PDIC and open it once more; either failure returns false with
    // lines untouched.
    if (!link.Open(topic) && (!link.Launch() || !link.Open(topic)))
        return false;
    // Without the word PDIC would answer with the translation of the one before it.
    QString translation;
    if (!link.Find(word) || !link.GetJapa(translation))
        return false;
    // Split on CR LF; a translation without one gives a single line.
    lines = translation.split(QStringLiteral("\r\n"));
    return true;
}

bool DdeLookup::ConcordancerSearch(const QString &word, bool showMessages)
{
    CDdeClient client;
    if (!client.Connect(QStringLiteral("ZEL Concordancer"), kSimulateTopic)) {
        Trace("DDE を初期化できません\n");
        Show(showMessages, QStringLiteral("ZEL Concordancer が見つかりませんでした。\n\n"
                                          "- 事前に ZEL Concordancer を起動させておく必要があります。"));
        return false;
    }
    client.Poke(kInputWordItem, DdeWire::CutToTextLimit(word));
    return true;
}

void DdeLookup::Show(bool asked, const QString &text) const
{
    // A message goes out only when the caller asked, a sink was given and there is text.
    if (asked && showMessage_ && !text.isEmpty())
        showMessage_(text);
}
