#pragma once

#include "tools/CPdicLink.h"

#include <QString>
#include <QStringList>
#include <functional>

class DdePdicInstallation;

// The look-ups of the word being learnt in the outside programs: PDIC (showing the word,
// or giving its translation for the examples) and the concordancer "ZEL Concordancer".
// Each makes its own conversation and ends it before returning. Messages go to the sink
// only when the caller asks for them.
class DdeLookup
{
public:
    using MessageSink = std::function<void(const QString &text)>;

    DdeLookup(const DdePdicInstallation &installation, MessageSink showMessage,
              CPdicLink::ProgramStarter starter = {});

    // Gives PDIC the word to show, starting PDIC when none runs.
    bool PdicSearch(const QString &word, bool showMessages);

    // PDIC's translation of the word, split into lines; PDIC is started when none runs.
    bool PdicTranslationLines(const QString &word, QStringList &lines);

    // Gives the concordancer the word; it must be running already.
    bool ConcordancerSearch(const QString &word, bool showMessages);

private:
    void Show(bool asked, const QString &text) const;

    const DdePdicInstallation &installation_;
    MessageSink showMessage_;
    CPdicLink::ProgramStarter starter_;
};
