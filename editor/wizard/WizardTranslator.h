#pragma once

#include "editor/wizard/WizardRow.h"

#include <QString>
#include <functional>
#include <vector>

class CDdeClient;
class CPdicLink;

// The choices of the wizard's translation page.
struct TranslateOptions
{
    bool translate = true;           // "翻訳を行う"
    bool usePdic = true;             // "PDIC から訳語を取得する"
    bool deleteUntranslated = false; // "訳語が見つからなかった行を削除する"
};

// Fills the wizard's rows with their entries from the dictionary program PDIC: for each
// word found, its headword, translation and explanation.
class WizardTranslator
{
public:
    // Asks the user a yes-or-no question; true for yes.
    using AskYesNo = std::function<bool(const QString &question)>;

    WizardTranslator(CPdicLink &link, CDdeClient &client);

    // False when PDIC was wanted but could not be reached or would not close; ErrorText is
    // then the text to show (it may be empty when nothing answered at all).
    bool Translate(std::vector<WizardRow> &rows, const TranslateOptions &options, const AskYesNo &askLaunch);
    const QString &ErrorText() const { return error_; }

private:
    bool OpenDictionary(const AskYesNo &askLaunch);
    void LookUp(WizardRow &row);

    CPdicLink &link_;
    CDdeClient &client_;
    QString error_;
};
