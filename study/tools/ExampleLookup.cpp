/*
 * Looks up a word's example sentences through a DDE link to PDIC: it opens the "Dictionary" topic,
 * finds the word, fetches its translation text and hands the reply's lines to
 * ExampleSentences::Extract. Each call makes its own client and link, and lastError_ keeps the
 * reason for the last failure.
 */
#include "study/tools/ExampleLookup.h"

#include "tools/CDdeClient.h"

ExampleLookup::ExampleLookup(const DdePdicInstallation &installation, CPdicLink::ProgramStarter starter)
    : installation_(installation)
    , starter_(std::move(starter))
{
}

bool ExampleLookup::Lookup(const QString &word, std::vector<ExampleSentence> &examples)
{
    // Cleared first, so a failed call never leaves results from an earlier word behind.
    examples.clear();
    lastError_.clear();
    CDdeClient client;
    CPdicLink link(client, installation_, starter_);
    const QString topic = QStringLiteral("Dictionary");
    // PDIC is launched only when the first Open fails, and the topic is then opened again.
    if (!link.Open(topic) && (!link.Launch() || !link.Open(topic))) {
        lastError_ = link.LastError().isEmpty() ? QStringLiteral("PDIC の起動に失敗しました") : link.LastError();
        return false;
    }
    // Without the word PDIC would answer about the one before it.
    QString reply;
    if (!link.Find(word) || !link.GetJapa(reply)) {
        lastError_ = QStringLiteral("PDIC から訳語を取得できませんでした");
        return false;
    }
    // The reply is split on CRLF, so each dictionary line is checked on its own.
    examples = ExampleSentences::Extract(reply.split(QStringLiteral("\r\n")));
    if (examples.empty()) {
        lastError_ = QStringLiteral("例文が見つかりませんでした");
        return false;
    }
    return true;
}
