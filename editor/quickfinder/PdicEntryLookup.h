#pragma once

#include <QString>
#include <vector>

class DdePdicInstallation;

// One entry of the dictionary program PDIC as the quick finder offers it beside the
// database's questions.
struct PdicEntry
{
    QString word;        // "GetWord"
    QString translation; // "GetJapa", lines separated by "\r\n"
    QString explanation; // "GetExp"
};

// The entries PDIC gives for a text: the one the text leads to and the ones after it, ten
// at most. PDIC is asked, never started: a search typed into the editor must not launch
// programs. Runs on the thread that shows the entries; each transaction waits for PDIC.
class PdicEntryLookup
{
public:
    static constexpr int kMostEntries = 10;
    // A PDIC that stops answering holds the editor's window this long at most, not the
    // conversation's usual wait: the look-up runs with every search typed.
    static constexpr int kTransactionTimeoutMs = 2000;

    explicit PdicEntryLookup(const DdePdicInstallation &installation);

    // Fills entries with what PDIC gave, and has PDIC show the text in its own window. False
    // when PDIC does not answer or refuses a step; the entries read before a refusal stay.
    bool Find(const QString &text, std::vector<PdicEntry> &entries);

    // Why the last Find reached no dictionary, for a maker who asked PDIC alone; empty when
    // it did, or when there is nothing to tell.
    const QString &Failure() const { return failure_; }

private:
    void ShowInPdic(const QString &text) const;

    const DdePdicInstallation &installation_;
    QString failure_;
};
