/*
 * Checks how TransEditFields turns a stored question into editable fields and back. FromQuestion
 * joins the question and hint lines without their empty ones. ApplyTo splits the texts at line
 * breaks and compacts the answers together with their pronunciations. Refusal rejects fields that
 * lack a question text or a first answer. The sound path helpers are checked on their own:
 * StoredSoundPath makes a chosen file relative to the voice folder, and SoundFileStartPath turns a
 * stored path back into a full one.
 */
#include "db/zdb3/RowLoading.h"
#include "tests/tools/ListingDatabase.h"
#include "tools/TransEditFields.h"
#include "tools/TransEditSoundPath.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using Items = std::vector<QString>;

class TransEditFieldsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(db.IsReady()); }

    zdb3::Question Load(int qid) { return zdb3::LoadQuestion(db.handle, qid); }
    void Exec(const char16_t *sql) { ASSERT_TRUE(ExecuteSql(db.handle, QString::fromUtf16(sql))); }

    ListingDatabase db;
};

TEST_F(TransEditFieldsTest, FieldsShowTheQuestionWithoutItsEmptyLines)
{
    // char(13, 10) writes CRLF, giving the question an empty middle line and the hint an empty
    // first line.
    Exec(u"UPDATE question SET question='a' || char(13, 10) || '' || char(13, 10) || 'c', "
         u"hint='' || char(13, 10) || 'h2' WHERE qid=1000001");
    const TransEditFields fields = TransEditFields::FromQuestion(Load(1000001));
    EXPECT_EQ(fields.questionText, QStringLiteral("a\r\nc"));
    EXPECT_EQ(fields.hint, QStringLiteral("h2"));
    EXPECT_EQ(fields.answers[2], QStringLiteral("sprint"));
    EXPECT_EQ(fields.pronunciations[1], QStringLiteral("reɪs"));
    // The question has fewer than four answers, so the fourth slot is empty.
    EXPECT_EQ(fields.answers[3], QString());

    const TransEditFields apple = TransEditFields::FromQuestion(Load(1000000));
    EXPECT_EQ(apple.soundFile, QStringLiteral("./sub/apple.wav"));
    EXPECT_EQ(apple.url, QStringLiteral("http://example.invalid/apple"));
}

TEST_F(TransEditFieldsTest, AnswersAreCompactedWithTheirOwnPronunciations)
{
    struct Case
    {
        const char *name;
        std::array<QString, 5> answers;
        std::array<QString, 5> pronunciations;
        Items keptAnswers;
        Items keptPronunciations;
    };
    // Each pronunciation stays with its answer's slot: in the last case slots 0, 3 and 4 survive,
    // giving answers a, d, e and pronunciations "", pd, "".
    const Case cases[] = {
        {"gap in the middle", {"a", "", "c"}, {"pa", "pb", "pc"}, {"a", "c"}, {"pa", "pc"}},
        {"cleared pronunciation", {"a", "b"}, {"pa", ""}, {"a", "b"}, {"pa", ""}},
        {"all five, gaps first", {"a", "", "", "d", "e"}, {"", "", "", "pd", ""}, {"a", "d", "e"}, {"", "pd", ""}},
    };
    for (const Case &c : cases) {
        // Each case loads the question again, so one case's ApplyTo does not carry into the next.
        zdb3::Question question = Load(1000001);
        TransEditFields fields = TransEditFields::FromQuestion(question);
        fields.answers = c.answers;
        fields.pronunciations = c.pronunciations;
        ASSERT_EQ(fields.Refusal(question), QString()) << c.name;
        fields.ApplyTo(question);
        EXPECT_EQ(question.GetAnswerList(), c.keptAnswers) << c.name;
        EXPECT_EQ(question.GetPronounceList(), c.keptPronunciations) << c.name;
    }
}

TEST_F(TransEditFieldsTest, TextsAreSplitAtLineBreaksKeepingEmptyLinesAndSurviveASave)
{
    zdb3::Question question = Load(1000000);
    TransEditFields fields = TransEditFields::FromQuestion(question);
    fields.questionText = QStringLiteral("一行目\r\n\r\n三行目");
    fields.hint = QStringLiteral("h1\r\nh2");
    fields.soundFile = QStringLiteral("./sub/b.wav");
    fields.url = QStringLiteral("https://example.invalid/b");
    fields.ApplyTo(question);
    // Save writes the empty line to storage; only the next FromQuestion leaves it out.
    ASSERT_TRUE(question.Save());

    const zdb3::Question stored = Load(1000000);
    EXPECT_EQ(stored.GetQuestionList(), (Items{"一行目", "", "三行目"}));
    EXPECT_EQ(stored.GetHintList(), (Items{"h1", "h2"}));
    EXPECT_EQ(stored.GetWavFileName(), QStringLiteral("./sub/b.wav"));
    EXPECT_EQ(stored.GetExt1(), QStringLiteral("https://example.invalid/b"));
    // The next opening no longer shows the empty line.
    EXPECT_EQ(TransEditFields::FromQuestion(stored).questionText, QStringLiteral("一行目\r\n三行目"));
}

TEST_F(TransEditFieldsTest, AnswersBeyondTheFifthAreKeptAfterTheEditedOnes)
{
    // Seven answers and pronunciations are stored, two more than the five fields.
    Exec(u"UPDATE question SET answer='a1' || char(13, 10) || 'a2' || char(13, 10) || 'a3' || char(13, 10) || "
         u"'a4' || char(13, 10) || 'a5' || char(13, 10) || 'a6' || char(13, 10) || 'a7', "
         u"pronounce='p1' || char(13, 10) || 'p2' || char(13, 10) || 'p3' || char(13, 10) || 'p4' || "
         u"char(13, 10) || 'p5' || char(13, 10) || 'p6' || char(13, 10) || 'p7' WHERE qid=1000000");
    zdb3::Question question = Load(1000000);
    TransEditFields fields = TransEditFields::FromQuestion(question);
    fields.answers[1].clear();
    fields.ApplyTo(question);
    // Clearing the second field drops a2 and p2 together, and a6 and a7 follow the edited five.
    EXPECT_EQ(question.GetAnswerList(), (Items{"a1", "a3", "a4", "a5", "a6", "a7"}));
    EXPECT_EQ(question.GetPronounceList(), (Items{"p1", "p3", "p4", "p5", "p6", "p7"}));
}

TEST_F(TransEditFieldsTest, AQuestionNeedsAQuestionTextAndAFirstAnswer)
{
    const QString refusal = QStringLiteral("問題文として正しくありません。\n少なくとも問題文と解答１は入力してください。");
    const zdb3::Question question = Load(1000000);
    TransEditFields fields = TransEditFields::FromQuestion(question);
    EXPECT_EQ(fields.Refusal(question), QString());
    TransEditFields noText = fields;
    noText.questionText.clear();
    EXPECT_EQ(noText.Refusal(question), refusal);
    TransEditFields onlySecondAnswer = fields;
    onlySecondAnswer.answers[0].clear();
    // An answer in the second slot alone does not count as a first answer.
    onlySecondAnswer.answers[1] = QStringLiteral("b");
    EXPECT_EQ(onlySecondAnswer.Refusal(question), refusal);
}

TEST(TransEditSoundPath, ChosenFilesAreStoredRelativeToTheVoiceFolderWithSlashes)
{
    struct Case
    {
        const char *folder;
        const char *chosen;
        const char *stored;
    };
    // A trailing slash on the folder, a file outside it (stored with ..), and a path that goes
    // through .. all reduce to the same relative form.
    const Case cases[] = {
        {"/data/voice", "/data/voice/sub/a.wav", "./sub/a.wav"},
        {"/data/voice/", "/data/voice/a.wav", "./a.wav"},
        {"/data/voice", "/data/other/b.mp3", "../other/b.mp3"},
        {"/data/voice", "/data/voice/../voice/sub/c.ogg", "./sub/c.ogg"},
        {"", "/data/voice/a.wav", "/data/voice/a.wav"}, // no voice folder: the full path
    };
    for (const Case &c : cases)
        EXPECT_EQ(StoredSoundPath(QString::fromUtf8(c.folder), QString::fromUtf8(c.chosen)), QString::fromUtf8(c.stored))
            << c.chosen;
}

TEST(TransEditSoundPath, TheChooserStartsFromTheStoredFileInsideTheVoiceFolder)
{
    EXPECT_EQ(SoundFileStartPath(QStringLiteral("/data/voice"), QStringLiteral("./sub/a.wav")),
              QStringLiteral("/data/voice/sub/a.wav"));
    // A stored path written with backslashes resolves the same as one written with slashes.
    EXPECT_EQ(SoundFileStartPath(QStringLiteral("/data/voice"), QStringLiteral(".\\sub\\a.wav")),
              QStringLiteral("/data/voice/sub/a.wav"));
    // An absolute stored path is used as it is, and an empty one gives an empty start.
    EXPECT_EQ(SoundFileStartPath(QStringLiteral("/data/voice"), QStringLiteral("/elsewhere/a.wav")),
              QStringLiteral("/elsewhere/a.wav"));
    EXPECT_EQ(SoundFileStartPath(QStringLiteral("/data/voice"), QString()), QString());
}

} // namespace
