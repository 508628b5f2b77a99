/*
 * Backs a question row with one lazily loaded property per column. Each getter passes the handle
 * and qid to its property, which loads its column on first use, and setters change only the
 * in-memory value. Save gathers every column, loading any unread one, and checks each against the
 * size limit through OversizeColumn. It then writes them all in a single UPDATE, with the texts
 * bound as parameters. RowColumns and AssignRow work as a pair for bulk reads: a query selects the
 * columns RowColumns names, and AssignRow fills every property from one cursor row.
 */
#include "db/zdb3/Question.h"

#include "db/SqlRoutines.h"
#include "db/StringUtils.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/zdb3/QuestionIds.h"

#include <QDateTime>

namespace zdb3 {

Question::Question() = default;

Question::Question(StatementPtr handle, int qid) : handle_(std::move(handle)), qid_(qid) {}

// Delegates to the copy constructor first so loaded and set values carry over, then replaces only
// the handle.
Question::Question(const Question &other, StatementPtr handle) : Question(other)
{
    handle_ = std::move(handle);
}

// Each list getter loads its column on the first call, and the reference it returns refers to the
// property's own storage, not to a copy.
const std::vector<QString> &Question::GetQuestionList() const { return question_.GetList(handle_, qid_); }
const std::vector<QString> &Question::GetAnswerList() const { return answer_.GetList(handle_, qid_); }
const std::vector<QString> &Question::GetHintList() const { return hint_.GetList(handle_, qid_); }
const std::vector<QString> &Question::GetDescriptionList() const { return description_.GetList(handle_, qid_); }
const std::vector<QString> &Question::GetPronounceList() const { return pronounce_.GetList(handle_, qid_); }

QString Question::GetQuestion(int i) const { return question_.GetListItem(handle_, qid_, i); }
int Question::GetQuestionCount() const { return question_.GetListCount(handle_, qid_); }
QString Question::GetAnswer(int i) const { return answer_.GetListItem(handle_, qid_, i); }
int Question::GetAnswerCount() const { return answer_.GetListCount(handle_, qid_); }
QString Question::GetHint(int i) const { return hint_.GetListItem(handle_, qid_, i); }
int Question::GetHintCount() const { return hint_.GetListCount(handle_, qid_); }
QString Question::GetDescription(int i) const { return description_.GetListItem(handle_, qid_, i); }
int Question::GetDescriptionCount() const { return description_.GetListCount(handle_, qid_); }
QString Question::GetPronounce(int i) const { return pronounce_.GetListItem(handle_, qid_, i); }
int Question::GetPronounceCount() const { return pronounce_.GetListCount(handle_, qid_); }

QString Question::GetWavFileName() const { return wavfilename_.GetString(handle_, qid_); }
QString Question::GetExt1() const { return ext1_.GetString(handle_, qid_); }
QString Question::GetExt2() const { return ext2_.GetString(handle_, qid_); }
int Question::GetMode() const { return int(mode_.GetInt(handle_, qid_)); }
qint64 Question::GetCtime() const { return ctime_.GetInt(handle_, qid_); }
qint64 Question::GetUtime() const { return utime_.GetInt(handle_, qid_); }

bool Question::SetListItem(int i, const QString &text) { return question_.SetListItem(handle_, qid_, i, text); }
bool Question::SetAnswer(int i, const QString &text) { return answer_.SetListItem(handle_, qid_, i, text); }
bool Question::SetPronounce(int i, const QString &text) { return pronounce_.SetListItem(handle_, qid_, i, text); }

void Question::SetQuestionList(const std::vector<QString> &items) { question_.SetItems(handle_, qid_, items); }
void Question::SetAnswerList(const std::vector<QString> &items) { answer_.SetItems(handle_, qid_, items); }
void Question::SetHintList(const std::vector<QString> &items) { hint_.SetItems(handle_, qid_, items); }
void Question::SetDescriptionList(const std::vector<QString> &items) { description_.SetItems(handle_, qid_, items); }
void Question::SetPronounceList(const std::vector<QString> &items) { pronounce_.SetItems(handle_, qid_, items); }
// The string setters take no handle, so they replace the value without reading the stored one.
void Question::SetWavFileName(const QString &text) { wavfilename_.SetString(text); }
void Question::SetExt1(const QString &text) { ext1_.SetString(text); }
void Question::SetExt2(const QString &text) { ext2_.SetString(text); }

void Question::UpdateTimes()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // utime always moves to now; the stored ctime is read first (loading it if needed), so only a
    // zero ctime is replaced.
    utime_.SetInt(now);
    if (ctime_.GetInt(handle_, qid_) == 0)
        ctime_.SetInt(now);
}

bool Question::IsEmpty() const
{
    // Each getter may load its column, so an unloaded question can cost up to five queries; &&
    // stops at the first list that has items.
    return GetAnswerList().empty() && GetQuestionList().empty() && GetHintList().empty()
        && GetDescriptionList().empty() && GetPronounceList().empty();
}

namespace {

// Joins items with kListSeparator, the same form that QuestionListProperty saves and
// ListValueBytes counts.
QString Joined(const std::vector<QString> &items)
{
    QString joined;
    JoinStrings(joined, items, kListSeparator);
    return joined;
}

} // namespace

QString Question::OversizeColumn() const
{
    // Lists are checked in stored form, items plus separators. Lists come before strings, and the
    // first column that fails is the one reported.
    for (QuestionListProperty *list : {&question_, &answer_, &hint_, &description_, &pronounce_}) {
        if (!ListValueFits(list->GetList(handle_, qid_)))
            return list->Column();
    }
    for (QuestionStringProperty *text : {&wavfilename_, &ext1_, &ext2_}) {
        if (!ValueFits(text->GetString(handle_, qid_)))
            return text->Column();
    }
    return QString();
}

bool Question::Save()
{
    // A placeholder from the default constructor has no handle and so never writes.
    if (!handle_)
        return false;
    // Refused here as well as in the windows that take the values, so that no way of
    // saving a question stores what the imports refuse.
    const QString oversize = OversizeColumn();
    if (!oversize.isEmpty()) {
        TraceValuePastLimit(qid_, oversize);
        return false;
    }
    // mode, the times and qid are formatted into the SQL text. The eight texts are bound in the
    // order of the ? marks: answer, question, hint, description, wavfilename, pronounce, ext1,
    // ext2. The two lists must change together.
    return ExecuteSql(
        handle_,
        SqlFormatArgs(u"UPDATE question SET answer=?, question=?, hint=?, description=?, "
                      u"wavfilename=?, pronounce=?, mode='%d', ctime='%d', utime='%d', ext1=?, "
                      u"ext2=? WHERE qid='%d'",
                      mode_.GetInt(handle_, qid_), GetCtime(), GetUtime(), qid_),
        {Joined(GetAnswerList()), Joined(GetQuestionList()), Joined(GetHintList()),
         Joined(GetDescriptionList()), GetWavFileName(), Joined(GetPronounceList()), GetExt1(), GetExt2()});
}

QString Question::RowColumns(const QString &table)
{
    // AssignRow reads these columns at offsets first to first+10, so this order and AssignRow must
    // change together. Example: RowColumns("q") gives "q.question, q.answer, ..., q.ext2".
    static const QStringList columns = {
        QStringLiteral("question"),  QStringLiteral("answer"), QStringLiteral("hint"),
        QStringLiteral("description"), QStringLiteral("wavfilename"), QStringLiteral("pronounce"),
        QStringLiteral("mode"),      QStringLiteral("ctime"),  QStringLiteral("utime"),
        QStringLiteral("ext1"),      QStringLiteral("ext2"),
    };
    QStringList qualified;
    for (const QString &column : columns)
        qualified.append(table + QLatin1Char('.') + column);
    return qualified.join(QLatin1String(", "));
}

namespace {

// An integer read with the rest of its row: what a failed single-column load leaves.
qint64 RowInt(const sqliteplus::SqliteCursor &row, int column)
{
    return row.IsNull(column) ? 0 : row.GetInt64(column);
}

} // namespace

void Question::AssignRow(const sqliteplus::SqliteCursor &row, int first)
{
    // SetLoadedText keeps the raw joined text; it is split into items only when the list is first
    // used as a vector.
    question_.SetLoadedText(row.GetString(first));
    answer_.SetLoadedText(row.GetString(first + 1));
    hint_.SetLoadedText(row.GetString(first + 2));
    description_.SetLoadedText(row.GetString(first + 3));
    wavfilename_.SetString(row.GetString(first + 4));
    pronounce_.SetLoadedText(row.GetString(first + 5));
    mode_.SetInt(RowInt(row, first + 6));
    ctime_.SetInt(RowInt(row, first + 7));
    utime_.SetInt(RowInt(row, first + 8));
    ext1_.SetString(row.GetString(first + 9));
    ext2_.SetString(row.GetString(first + 10));
}

} // namespace zdb3
