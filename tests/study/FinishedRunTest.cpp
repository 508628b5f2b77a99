/*
 * Checks FinishedRun's JSON form. SampleRun sets each field checked here to a non-default value,
 * ToJson writes it, FromJson reads it back, and ExpectSame compares field by field, including
 * every question's counts. The second test starts from the sample's valid text, spoils one thing
 * at a time through WithField, and expects FromJson to give no value for each variant.
 */
#include "study/FinishedRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

// A finished run as its pending file holds it: read back as it was written, and a file
// that is not wholly a run is no run at all.

namespace {

// Non-ASCII path and user name, a fractional reply time and an out-of-order trash list test that
// text, fractions and order survive the round trip.
FinishedRun SampleRun()
{
    FinishedRun run;
    run.token = QStringLiteral("5b0c6f0e-1c2d-4c9e-9a55-0f3c1d2e3f40");
    run.databasePath = QStringLiteral("/home/hanako/Zelvo/データベース.zeldb7");
    run.context = StudyContext{12, 3, 4};
    run.userName = QStringLiteral("花子");
    run.did = 41;
    run.lid = 7;
    run.startTime = 1700000000;
    run.endTime = 1700000300;
    // The two questions set different counters, so counts swapped between questions or fields
    // would show.
    run.questions[101].nc1 = 1;
    run.questions[101].ReplySec = 2.25;
    run.questions[101].LastStudyTime = 1700000010;
    run.questions[102].ni1 = 1;
    run.questions[102].nc2 = 2;
    run.questions[102].ni2 = 1;
    run.questions[102].LastMistakeTimeOnFirstReply = 1700000020;
    run.points = 176;
    run.keystrokes = 42;
    run.now = 1700000301;
    run.drawn = 32767;
    run.trashQids = {102, 5};
    run.addToSmartList = true;
    return run;
}

void ExpectSame(const FinishedRun &read, const FinishedRun &written)
{
    EXPECT_EQ(read.token, written.token);
    EXPECT_EQ(read.databasePath, written.databasePath);
    EXPECT_EQ(read.context.sid, written.context.sid);
    EXPECT_EQ(read.context.uid, written.context.uid);
    EXPECT_EQ(read.context.mid, written.context.mid);
    EXPECT_EQ(read.userName, written.userName);
    EXPECT_EQ(read.did, written.did);
    EXPECT_EQ(read.lid, written.lid);
    EXPECT_EQ(read.startTime, written.startTime);
    EXPECT_EQ(read.endTime, written.endTime);
    // Sizes are compared first because the loop visits only the written qids and would miss extra
    // entries in the read run.
    ASSERT_EQ(read.questions.size(), written.questions.size());
    for (const auto &[qid, counts] : written.questions) {
        const zdb3::DailyQuestionLog &back = read.questions.at(qid);
        EXPECT_EQ(back.nc1, counts.nc1);
        EXPECT_EQ(back.ni1, counts.ni1);
        EXPECT_EQ(back.nc2, counts.nc2);
        EXPECT_EQ(back.ni2, counts.ni2);
        // Compared within a few units in the last place, because the reply time passes through
        // JSON number text.
        EXPECT_DOUBLE_EQ(back.ReplySec, counts.ReplySec);
        EXPECT_EQ(back.LastStudyTime, counts.LastStudyTime);
        EXPECT_EQ(back.LastMistakeTimeOnFirstReply, counts.LastMistakeTimeOnFirstReply);
    }
    EXPECT_EQ(read.points, written.points);
    EXPECT_EQ(read.keystrokes, written.keystrokes);
    EXPECT_EQ(read.now, written.now);
    EXPECT_EQ(read.drawn, written.drawn);
    EXPECT_EQ(read.trashQids, written.trashQids);
    EXPECT_EQ(read.addToSmartList, written.addToSmartList);
}

// The sample's text with one field changed, or removed when value is undefined.
QByteArray WithField(const char *key, const QJsonValue &value)
{
    // Starts from the sample's own valid text, so each case differs from a readable run in one
    // field only.
    QJsonObject object = QJsonDocument::fromJson(SampleRun().ToJson()).object();
    if (value.isUndefined())
        object.remove(QLatin1String(key));
    else
        object.insert(QLatin1String(key), value);
    // Serialized again with Qt's default indented layout, so FromJson must not depend on the exact
    // layout of the text.
    return QJsonDocument(object).toJson();
}

} // namespace

TEST(FinishedRun, ReadsBackWhatItWrote)
{
    const FinishedRun written = SampleRun();
    const std::optional<FinishedRun> read = FinishedRun::FromJson(written.ToJson());
    ASSERT_TRUE(read.has_value());
    ExpectSame(*read, written);
}

TEST(FinishedRun, ATextThatIsNotWhollyARunIsNone)
{
    const QByteArray whole = SampleRun().ToJson();
    // Each case names how its text falls short of a run; 4294967296.0 is 2^32, past the range of
    // int, and 1e300 is past any 64-bit integer.
    const struct
    {
        const char *name;
        QByteArray text;
    } cases[] = {
        {"empty", QByteArray()},
        {"cut short", whole.left(whole.size() / 2)},
        {"not an object", QByteArrayLiteral("[1, 2]")},
        {"another format", WithField("format", 2)},
        {"no token", WithField("token", QJsonValue::Undefined)},
        {"empty token", WithField("token", QString())},
        {"a token the program did not make", WithField("token", QStringLiteral("../user01.ini"))},
        {"no database", WithField("database", QJsonValue::Undefined)},
        {"a count as text", WithField("points", QStringLiteral("176"))},
        {"a fraction for an id", WithField("sid", 12.5)},
        {"an id past int", WithField("did", 4294967296.0)},
        {"a time past a whole number", WithField("endTime", 1e300)},
        {"a flag as a number", WithField("addToSmartList", 1)},
        {"a trash id as text", WithField("trash", QJsonArray{QStringLiteral("102")})},
        {"a question without counts", WithField("questions", QJsonArray{QJsonObject{{QStringLiteral("qid"), 101}}})},
        {"a question twice",
         WithField("questions", QJsonDocument::fromJson(whole).object().value(QStringLiteral("questions")).toArray()
                                    + QJsonDocument::fromJson(whole).object().value(QStringLiteral("questions")).toArray())},
    };
    // The questions case built from the array joined to itself lists each qid twice and must be
    // refused, not merged.
    for (const auto &c : cases)
        EXPECT_FALSE(FinishedRun::FromJson(c.text).has_value()) << c.name;
}
