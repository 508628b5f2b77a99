/*
 * Turns a finished run into indented JSON and back, and copies the run to and from a DailyLog.
 * ToJson writes every field under a fixed key. FromJson reads each field through a FieldReader,
 * which notes any missing or mistyped field instead of stopping, so every field is read and the
 * run is refused once at the end. Questions are read by ReadQuestions, with a reader of their own
 * for each entry, under the same keys QuestionsToJson writes.
 */
#include "study/FinishedRun.h"

#include "db/zdb3/DailyLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <cmath>
#include <limits>

namespace {

// The version of the text; a file of another version is not read as a run.
constexpr int kFormat = 1;

// A JSON number holds every whole number up to 2^53 exactly: far beyond any time or count.
constexpr double kLargestWhole = 9007199254740992.0;

// Entries come out in ascending qid order, as the map holds them.
QJsonArray QuestionsToJson(const std::map<int, zdb3::DailyQuestionLog> &questions)
{
    QJsonArray array;
    for (const auto &[qid, counts] : questions) {
        array.append(QJsonObject{
            {QStringLiteral("qid"), qid},
            {QStringLiteral("nc1"), counts.nc1},
            {QStringLiteral("ni1"), counts.ni1},
            {QStringLiteral("nc2"), counts.nc2},
            {QStringLiteral("ni2"), counts.ni2},
            {QStringLiteral("replySec"), counts.ReplySec},
            {QStringLiteral("lastStudyTime"), counts.LastStudyTime},
            {QStringLiteral("lastMistakeTime"), counts.LastMistakeTimeOnFirstReply},
        });
    }
    return array;
}

QJsonArray IdsToJson(const std::vector<int> &ids)
{
    QJsonArray array;
    for (int id : ids)
        array.append(id);
    return array;
}

// A whole number within int, or nothing.
std::optional<int> WholeInt(const QJsonValue &value)
{
    const double number = value.toDouble();
    if (!value.isDouble() || std::floor(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

// Reads the fields of one object, remembering whether any was missing or of the wrong
// kind: a damaged file must not land as a run with made-up values.
class FieldReader
{
public:
    explicit FieldReader(const QJsonObject &object) : object_(object) {}

    bool Whole() const { return whole_; }

    qint64 Int64(const char *key)
    {
        const QJsonValue value = object_.value(QLatin1String(key));
        const double number = value.toDouble();
        // Numbers beyond 2^53 may have lost digits, so they are refused rather than cast.
        if (!value.isDouble() || std::floor(number) != number || std::fabs(number) > kLargestWhole) {
            whole_ = false;
            return 0;
        }
        return qint64(number);
    }

    int Int(const char *key)
    {
        const std::optional<int> number = WholeInt(object_.value(QLatin1String(key)));
        // Once false, the flag stays false for every later read.
        whole_ = whole_ && number.has_value();
        return number.value_or(0);
    }

    double Double(const char *key) { return Checked(key, &QJsonValue::isDouble).toDouble(); }
    QString String(const char *key) { return Checked(key, &QJsonValue::isString).toString(); }
    bool Bool(const char *key) { return Checked(key, &QJsonValue::isBool).toBool(); }
    QJsonArray Array(const char *key) { return Checked(key, &QJsonValue::isArray).toArray(); }

    std::vector<int> Ids(const char *key)
    {
        std::vector<int> ids;
        for (const QJsonValue &value : Array(key)) {
            const std::optional<int> id = WholeInt(value);
            whole_ = whole_ && id.has_value();
            // A bad id still takes a place, as 0, so the list keeps its length, though the run is
            // then refused as a whole.
            ids.push_back(id.value_or(0));
        }
        return ids;
    }

private:
    // The key's value; a value missing or of another kind leaves the run unreadable.
    QJsonValue Checked(const char *key, bool (QJsonValue::*isOfTheKind)() const)
    {
        const QJsonValue value = object_.value(QLatin1String(key));
        // Calls the given QJsonValue predicate. A missing key gives an undefined value, which
        // fails every predicate passed here.
        whole_ = whole_ && (value.*isOfTheKind)();
        return value;
    }

    const QJsonObject object_;
    bool whole_ = true;
};

bool ReadQuestions(const QJsonArray &array, std::map<int, zdb3::DailyQuestionLog> &out)
{
    for (const QJsonValue &value : array) {
        // Any element that is not an object refuses the whole array.
        if (!value.isObject())
            return false;
        FieldReader fields(value.toObject());
        zdb3::DailyQuestionLog counts;
        const int qid = fields.Int("qid");
        counts.nc1 = fields.Int("nc1");
        counts.ni1 = fields.Int("ni1");
        counts.nc2 = fields.Int("nc2");
        counts.ni2 = fields.Int("ni2");
        counts.ReplySec = fields.Double("replySec");
        counts.LastStudyTime = fields.Int64("lastStudyTime");
        counts.LastMistakeTimeOnFirstReply = fields.Int64("lastMistakeTime");
        // A qid seen twice makes emplace fail and refuses the array, so no entry silently replaces
        // another.
        if (!fields.Whole() || !out.emplace(qid, counts).second)
            return false;
    }
    return true;
}

} // namespace

QString FinishedRun::NewToken()
{
    // The form without braces is the one that FromJson's round-trip check accepts.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void FinishedRun::TakeLog(const zdb3::DailyLog &log)
{
    // Keystrokes and the token are not taken from the log; they keep whatever the run already
    // holds.
    did = log.GetDid();
    lid = log.GetLid();
    startTime = log.StartTime;
    endTime = log.EndTime;
    questions = log.questions;
}

zdb3::DailyLog FinishedRun::Log() const
{
    // Built on no statement. Strokes and Token come from the run, not from TakeLog.
    zdb3::DailyLog log(nullptr, did, lid);
    log.StartTime = startTime;
    log.EndTime = endTime;
    log.Strokes = keystrokes;
    log.Token = token;
    log.questions = questions;
    return log;
}

QByteArray FinishedRun::ToJson() const
{
    const QJsonObject object{
        {QStringLiteral("format"), kFormat},
        {QStringLiteral("token"), token},
        {QStringLiteral("database"), databasePath},
        {QStringLiteral("sid"), context.sid},
        {QStringLiteral("uid"), context.uid},
        {QStringLiteral("mid"), context.mid},
        {QStringLiteral("userName"), userName},
        {QStringLiteral("did"), did},
        {QStringLiteral("lid"), lid},
        {QStringLiteral("startTime"), startTime},
        {QStringLiteral("endTime"), endTime},
        {QStringLiteral("questions"), QuestionsToJson(questions)},
        {QStringLiteral("points"), points},
        {QStringLiteral("keystrokes"), keystrokes},
        {QStringLiteral("now"), now},
        {QStringLiteral("drawn"), drawn},
        {QStringLiteral("trash"), IdsToJson(trashQids)},
        {QStringLiteral("addToSmartList"), addToSmartList},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<FinishedRun> FinishedRun::FromJson(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    FieldReader fields(document.object());
    // Checked first: a missing or non-numeric format reads as 0 and rejects the text before any
    // other field is read.
    if (fields.Int("format") != kFormat)
        return std::nullopt;
    FinishedRun run;
    run.token = fields.String("token");
    run.databasePath = fields.String("database");
    run.context = StudyContext{fields.Int("sid"), fields.Int("uid"), fields.Int("mid")};
    run.userName = fields.String("userName");
    run.did = fields.Int("did");
    run.lid = fields.Int("lid");
    run.startTime = fields.Int64("startTime");
    run.endTime = fields.Int64("endTime");
    run.points = fields.Int("points");
    run.keystrokes = fields.Int("keystrokes");
    run.now = fields.Int64("now");
    run.drawn = fields.Int("drawn");
    run.trashQids = fields.Ids("trash");
    run.addToSmartList = fields.Bool("addToSmartList");
    // Read even after a failure elsewhere; every check is combined below.
    const bool questionsRead = ReadQuestions(fields.Array("questions"), run.questions);
    // The token names the run's file: one the program did not make is no run of its own.
    const bool madeToken = QUuid::fromString(run.token).toString(QUuid::WithoutBraces) == run.token;
    // An empty database path refuses the run too, as does any field the reader flagged.
    if (!fields.Whole() || !questionsRead || !madeToken || run.databasePath.isEmpty())
        return std::nullopt;
    return run;
}
