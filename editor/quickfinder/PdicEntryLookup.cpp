#include "editor/quickfinder/PdicEntryLookup.h"

#include "platform/Trace.h"
#include "tools/CDdeClient.h"
#include "tools/CPdicLink.h"
#include "tools/DdePdicInstallation.h"
#include "tools/DdeWire.h"

PdicEntryLookup::PdicEntryLookup(const DdePdicInstallation &installation) : installation_(installation)
{
}

bool PdicEntryLookup::Find(const QString &text, std::vector<PdicEntry> &entries)
{
    failure_.clear();
    entries.clear();
    CDdeClient client;
    client.SetTransactionTimeout(kTransactionTimeoutMs);
    CPdicLink link(client, installation_);
    if (!link.Open(QStringLiteral("Dictionary"))) {
        if (client.IsConnected()) {
            Trace("Open : NG\n");
            failure_ = link.LastError().trimmed();
        } else {
            Trace("DDE を初期化できません\n");
            const bool installed =
                !installation_.RegisteredProgramPath().isEmpty() || !installation_.InstallFolder().isEmpty();
            failure_ = installed ? QStringLiteral("PDIC が起動していません") : QStringLiteral("PDIC がインストールされていません");
        }
        return false;
    }
    for (int e = 0; e < kMostEntries; ++e) {
        // The first poke finds the text; each empty one moves on to the next entry.
        if (!link.ForwardSearch(e == 0 ? text : QString())) {
            Trace("ForwardSearch : NG\n");
            break;
        }
        // An item PDIC does not answer stays empty.
        PdicEntry entry;
        link.GetWord(entry.word);
        link.GetJapa(entry.translation);
        link.GetExp(entry.explanation);
        entries.push_back(entry);
    }
    if (!link.Close()) {
        Trace("Close : NG\n");
        return false;
    }
    ShowInPdic(text);
    return true;
}

// PDIC's own window shows the text too, when PDIC takes the conversation for it.
void PdicEntryLookup::ShowInPdic(const QString &text) const
{
    CDdeClient simulate;
    simulate.SetTransactionTimeout(kTransactionTimeoutMs);
    if (CPdicLink::ConnectPdic(simulate, QStringLiteral("Simulate")))
        simulate.Poke(QStringLiteral("InputWord"), DdeWire::CutToTextLimit(text));
}
