#pragma once

#include "study/tools/ExampleSentences.h"
#include "tools/CPdicLink.h"

#include <QString>

class DdePdicInstallation;

// Asks the dictionary program for a word's entry and keeps its examples. PDIC is started
// when none runs.
class ExampleLookup
{
public:
    ExampleLookup(const DdePdicInstallation &installation, CPdicLink::ProgramStarter starter = {});

    // The examples of word; false with the reason in LastError when PDIC could not be
    // reached or gave no examples.
    bool Lookup(const QString &word, std::vector<ExampleSentence> &examples);

    const QString &LastError() const { return lastError_; }

private:
    const DdePdicInstallation &installation_;
    CPdicLink::ProgramStarter starter_;
    QString lastError_;
};
