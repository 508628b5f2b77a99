/*
 * Checks the manual's page on the question-set file. Pages are read from the manual folder under
 * ZEL_SHARE_DIR, and every <pre class="csv"> block is pulled out of the page. Each block is
 * imported through CsvImporter into the model database and compared with the expected set. Import
 * renders a set as its name, then for each question its answers joined by |, its first question
 * text and its first hint.
 */
#include "db/SqlRoutines.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/RowLoading.h"
#include "tests/support/ModelDatabase.h"
#include "tools/CsvImporter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// A page that cannot be opened gives an empty string, so its checks below fail instead of
// throwing.
QString ManualPage(const QString &name)
{
    QFile file(QDir(qEnvironmentVariable("ZEL_SHARE_DIR")).filePath(QStringLiteral("manual/") + name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The files the page shows, as a maker would copy them out of it.
QStringList Examples(const QString &page)
{
    QStringList examples;
    // The match is non-greedy and spans lines, so each block ends at its own </pre>. The newline
    // right after the opening tag is left out of the capture.
    const QRegularExpression block(QStringLiteral("<pre class=\"csv\">\\n(.*?)</pre>"),
                                   QRegularExpression::DotMatchesEverythingOption);
    for (auto match = block.globalMatch(page); match.hasNext();)
        examples.append(match.next().captured(1));
    return examples;
}

class QuestionSetFileManualTest : public ModelDatabase
{
protected:
    // The set the example makes, as "name: answers/question/hint; ...".
    QString Import(const QString &example)
    {
        const QString path = dir.filePath(QStringLiteral("example.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(example.toUtf8());
        file.close();
        CsvImporter importer(handle);
        // A negative id means the import failed. The importer's error text is then returned, so
        // the failed comparison shows it.
        const int sid = importer.Run(path, 0);
        if (sid < 0)
            return importer.GetError();
        QString name;
        zdb3::LoadElementName(handle, name, sid);
        std::vector<int> qids;
        // Questions are listed by qid, not by their place in the set.
        QueryIntColumn(handle, qids, QStringLiteral("SELECT qid FROM section WHERE sid=? ORDER BY qid"), {sid});
        QStringList questions;
        for (int qid : qids) {
            const zdb3::Question q = zdb3::LoadQuestion(handle, qid);
            QStringList answers;
            for (const QString &answer : q.GetAnswerList())
                answers.append(answer);
            // A question with no hint ends with an empty field after its last slash.
            questions.append(answers.join(u'|') + u'/' + q.GetQuestion(0) + u'/'
                             + (q.GetHintList().empty() ? QString() : q.GetHintList().front()));
        }
        return name + QStringLiteral(": ") + questions.join(QStringLiteral("; "));
    }
};

// The manual's page on the question-set file is reached from its contents, and every file
// it shows imports as the page says.
TEST_F(QuestionSetFileManualTest, TheManualsExamplesImport)
{
    EXPECT_TRUE(ManualPage(QStringLiteral("top.html")).contains(QStringLiteral("href=\"questionfile.html\"")));
    const QStringList examples = Examples(ManualPage(QStringLiteral("questionfile.html")));
    ASSERT_EQ(examples.size(), 2);
    EXPECT_EQ(Import(examples[0]), QStringLiteral("動物の英単語: dog/犬/d で始まる; cat|kitty/猫/; "
                                                  "horse, pony/馬/\"h\" で始まる"));
    EXPECT_EQ(Import(examples[1]), QStringLiteral("単語帳: apple/りんご/; orange/オレンジ/"));
}

} // namespace
