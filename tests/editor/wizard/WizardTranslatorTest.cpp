/*
 * Checks how WizardTranslator fills wizard rows from the dictionary program over DDE, and what it
 * does when that program is missing. The fixture's Translate builds a translator over a shared
 * CPdicLink and CDdeClient and answers each question through a callback that records it. It also
 * keeps the error text. FakeDdePeer answers fixed replies and records the pokes it receives.
 */
#include "editor/wizard/WizardTranslator.h"
#include "tests/support/FakeDdePeer.h"

#include "tools/CDdeClient.h"
#include "tools/CPdicLink.h"
#include "tools/DdePdicInstallation.h"

#include <gtest/gtest.h>

namespace {

// A machine where PDIC was never installed.
class NoInstallation : public DdePdicInstallation
{
public:
    QString RegisteredProgramPath() const override { return {}; }
    QString InstallFolder() const override { return {}; }
};

class WizardTranslatorTest : public ::testing::Test
{
protected:
    // A fresh translator is made on each call, so between calls only rows, asked and error carry
    // state. Every question gets the same answerYes reply.
    bool Translate(const TranslateOptions &options, bool answerYes = false)
    {
        WizardTranslator translator(link, client);
        const bool ok = translator.Translate(rows, options, [&](const QString &question) {
            asked.append(question);
            return answerYes;
        });
        error = translator.ErrorText();
        return ok;
    }

    NoInstallation installation;
    CDdeClient client;
    // The link is declared after installation and client, so both are built before it and outlive
    // it.
    CPdicLink link{client, installation};
    // Two rows, looked up in this order, as the Find pokes show: "run" and then "walk".
    std::vector<WizardRow> rows{{QStringLiteral("run"), {}, {}}, {QStringLiteral("walk"), {}, {}}};
    QStringList asked;
    QString error;
};

TEST_F(WizardTranslatorTest, FillsEachRowFromARunningPdic)
{
    FakeDdePeer peer(QStringLiteral("PDICW"), QStringLiteral("Dictionary"));
    peer.SetReply(QStringLiteral("GetWord"), QStringLiteral("run"));
    peer.SetReply(QStringLiteral("GetJapa"), QStringLiteral("走る"));
    peer.SetReply(QStringLiteral("GetExp"), QStringLiteral("I run."));
    peer.Start();
    ASSERT_TRUE(Translate({}));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(rows[0].answer, QStringLiteral("run"));
    EXPECT_EQ(rows[0].question, QStringLiteral("走る"));
    EXPECT_EQ(rows[0].description, QStringLiteral("I run."));
    std::vector<std::pair<QString, QString>> pokes;
    for (const FakeDdePeer::Poke &poke : peer.Pokes())
        pokes.emplace_back(poke.item, poke.text);
    // One Open, one Find per row in row order, then one Close.
    EXPECT_EQ(pokes, (std::vector<std::pair<QString, QString>>{
                         {"Open", ""}, {"Find", "run"}, {"Find", "walk"}, {"Close", ""}}));
    // The translator leaves the DDE conversation closed when it finishes.
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(WizardTranslatorTest, WithoutPdicItAsksAndTellsWhy)
{
    // PDIC is not running, the learner says yes, and NoInstallation gives no path to start it
    // from, so the call fails with that reason.
    EXPECT_FALSE(Translate({}, true));
    EXPECT_EQ(asked, QStringList(QStringLiteral("PDIC が起動していません\nPDIC を起動しますか？")));
    EXPECT_EQ(error, QStringLiteral("PDIC がインストールされていません"));

    // No: nothing answered, so there is no reason to tell.
    EXPECT_FALSE(Translate({}, false));
    EXPECT_EQ(error, QString());
    // A failed translation deletes no rows.
    EXPECT_EQ(rows.size(), 2u);
}

TEST_F(WizardTranslatorTest, OptionsDecideWhatHappensWithoutTheDictionary)
{
    TranslateOptions off;
    off.translate = false;
    off.deleteUntranslated = true;
    // With translate off, the call succeeds and deleteUntranslated removes nothing.
    EXPECT_TRUE(Translate(off));
    EXPECT_EQ(rows.size(), 2u);

    TranslateOptions deleteAll;
    deleteAll.usePdic = false;
    deleteAll.deleteUntranslated = true;
    // Without PDIC, no row can be translated, so deleteUntranslated empties the list without
    // asking.
    EXPECT_TRUE(Translate(deleteAll));
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(asked.isEmpty());
}

} // namespace
