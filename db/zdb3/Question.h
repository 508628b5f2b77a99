#pragma once

#include "db/zdb3/QuestionIntProperty.h"
#include "db/zdb3/QuestionListProperty.h"
#include "db/zdb3/QuestionStringProperty.h"

#include <vector>

namespace sqliteplus { class SqliteCursor; }

namespace zdb3 {

// One row of question. Each column is read from the database the first time it is asked
// for; setters change only the object until Save writes the whole row. Copies share the
// handle and copy what was loaded.
class Question
{
public:
    // No handle and qid -1: a placeholder that reads as empty.
    Question();
    Question(StatementPtr handle, int qid);
    // The same question with what was loaded or set, read and written from now on through
    // handle: a save hands the edits to another thread's connection.
    Question(const Question &other, StatementPtr handle);

    int GetQid() const { return qid_; }
    // The row the object stands for from now on, as when a new row gets its stored id;
    // what was loaded or set stays.
    void SetQid(int qid) { qid_ = qid; }
    const StatementPtr &GetHandle() const { return handle_; }

    const std::vector<QString> &GetQuestionList() const;
    const std::vector<QString> &GetAnswerList() const;
    const std::vector<QString> &GetHintList() const;
    const std::vector<QString> &GetDescriptionList() const;
    const std::vector<QString> &GetPronounceList() const;

    // Item i of a list, or the empty text when there is no such item.
    QString GetQuestion(int i) const;
    int GetQuestionCount() const;
    QString GetAnswer(int i) const;
    int GetAnswerCount() const;
    QString GetHint(int i) const;
    int GetHintCount() const;
    QString GetDescription(int i) const;
    int GetDescriptionCount() const;
    QString GetPronounce(int i) const;
    int GetPronounceCount() const;

    QString GetWavFileName() const;
    QString GetExt1() const; // the question's URL
    QString GetExt2() const; // the file of the question's own voice
    int GetMode() const;
    qint64 GetCtime() const;
    qint64 GetUtime() const;

    // Item setters grow their list with empty items up to i.
    bool SetListItem(int i, const QString &text); // question text i
    bool SetAnswer(int i, const QString &text);
    bool SetPronounce(int i, const QString &text);

    // Whole-column setters, as the question editors store what was typed.
    void SetQuestionList(const std::vector<QString> &items);
    void SetAnswerList(const std::vector<QString> &items);
    void SetHintList(const std::vector<QString> &items);
    void SetDescriptionList(const std::vector<QString> &items);
    void SetPronounceList(const std::vector<QString> &items);
    void SetWavFileName(const QString &text);
    void SetExt1(const QString &text);
    void SetExt2(const QString &text);

    // utime = now, and ctime too when it was never set. Nothing is saved.
    void UpdateTimes();

    // True when the question, answer, hint, description and pronunciation lists all have
    // no items (the sound file and the other columns are not looked at).
    bool IsEmpty() const;

    // The column of the first value past the value limit (ValueFits), or the empty text
    // when every value fits; loads first what was never read.
    QString OversizeColumn() const;

    // Writes every column in one UPDATE, loading first what was never read. A value past
    // the limit writes nothing and is false (traced).
    bool Save();

    // The columns of question in the order AssignRow reads them, each prefixed with the
    // table name or alias given, for one query that reads whole rows.
    static QString RowColumns(const QString &table);
    // Fills every column from such a row, starting at column first, as if each had been
    // loaded (a NULL reads as a failed load leaves it: empty, or 0).
    void AssignRow(const sqliteplus::SqliteCursor &row, int first);

private:
    StatementPtr handle_;
    int qid_ = -1;
    mutable QuestionListProperty question_{QStringLiteral("question")};
    mutable QuestionListProperty answer_{QStringLiteral("answer")};
    mutable QuestionListProperty hint_{QStringLiteral("hint")};
    mutable QuestionListProperty description_{QStringLiteral("description")};
    mutable QuestionStringProperty wavfilename_{QStringLiteral("wavfilename")};
    mutable QuestionListProperty pronounce_{QStringLiteral("pronounce")};
    mutable QuestionIntProperty mode_{QStringLiteral("mode")};
    mutable QuestionIntProperty ctime_{QStringLiteral("ctime")};
    mutable QuestionIntProperty utime_{QStringLiteral("utime")};
    mutable QuestionStringProperty ext1_{QStringLiteral("ext1")};
    mutable QuestionStringProperty ext2_{QStringLiteral("ext2")};
};

} // namespace zdb3
