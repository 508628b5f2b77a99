/*
 * Fills the wizard rows from PDIC. Translate opens the link on the topic "Dictionary" and offers
 * to launch the program when that first open fails. It then looks up each row's answer, closes the
 * link, and optionally drops rows left without a translation. The link and the client are
 * references held, not owned. error_ is reset on each call and set only when the dictionary cannot
 * be opened.
 */
#include "editor/wizard/WizardTranslator.h"

#include "platform/Trace.h"
#include "tools/CDdeClient.h"
#include "tools/CPdicLink.h"

#include <algorithm>
#include <cstdio>

WizardTranslator::WizardTranslator(CPdicLink &link, CDdeClient &client) : link_(link), client_(client) {}

bool WizardTranslator::Translate(std::vector<WizardRow> &rows, const TranslateOptions &options,
                                 const AskYesNo &askLaunch)
{
    error_.clear();
    // With translation off, the rows stay as they are and the client is not disconnected.
    if (!options.translate)
        return true;
    if (options.usePdic) {
        if (!OpenDictionary(askLaunch))
            return false;
        for (WizardRow &row : rows)
            LookUp(row);
        // A failed close disconnects and returns false before any row is pruned.
        if (!link_.Close()) {
            TracePrintf("Close : NG\n");
            client_.Disconnect();
            return false;
        }
    }
    // This also runs when usePdic is off, removing every row whose question is empty.
    if (options.deleteUntranslated)
        rows.erase(std::remove_if(rows.begin(), rows.end(), [](const WizardRow &row) { return row.question.isEmpty(); }),
                   rows.end());
    client_.Disconnect();
    return true;
}

bool WizardTranslator::OpenDictionary(const AskYesNo &askLaunch)
{
    const QString topic = QStringLiteral("Dictionary");
    if (link_.Open(topic))
        return true;
    // The second open is tried only after a yes and a successful Launch.
    if (askLaunch(QStringLiteral("PDIC が起動していません\nPDIC を起動しますか？")) && link_.Launch()
        && link_.Open(topic))
        return true;
    error_ = link_.LastError();
    return false;
}

void WizardTranslator::LookUp(WizardRow &row)
{
    // A word not found leaves the row untouched, so its question keeps its earlier value.
    if (!link_.Find(row.answer))
        return;
    QString word, japa, exp;
    // A dictionary that names no headword keeps the word itself as the answer.
    if (link_.GetWord(word) && !word.isEmpty())
        row.answer = word;
    // The results of GetJapa and GetExp are not checked, so question and description take whatever
    // was left in them, which is empty if nothing was written.
    link_.GetJapa(japa);
    link_.GetExp(exp);
    row.question = japa;
    row.description = exp;
}
