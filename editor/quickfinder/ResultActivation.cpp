#include "editor/quickfinder/ResultActivation.h"

#include "db/StringUtils.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/RowLoading.h"
#include "editor/document/CZelEditorDoc.h"

#include <algorithm>

namespace {

// The question texts, tags expanded, over the answers: enough to recognise a question.
QString Summary(const zdb3::Question &question)
{
    std::vector<QString> texts;
    for (const QString &text : question.GetQuestionList())
        texts.push_back(ExpandPartOfSpeechTags(text));
    return JoinNonEmpty(texts, QStringLiteral("\n")) + u'\n' + JoinNonEmpty(question.GetAnswerList(), QStringLiteral("\n"));
}

// An empty text is no item at all.
std::vector<QString> ItemsOf(const QString &text)
{
    return text.isEmpty() ? std::vector<QString>() : std::vector<QString>{text};
}

} // namespace

ResultActivation::ResultActivation(CZelEditorDoc &doc, int row, int found) : doc_(doc), row_(row), found_(found)
{
}

ResultActivation::ResultActivation(CZelEditorDoc &doc, int row, int entryId, const PdicEntry &entry)
    : doc_(doc), row_(row), found_(entryId), entry_(entry)
{
}

int ResultActivation::CurrentId() const
{
    return row_ >= 0 && row_ < int(doc_.qid_table.size()) ? doc_.qid_table[row_] : 0;
}

ResultActivation::Step ResultActivation::Check() const
{
    const int current = CurrentId();
    if (found_ == 0 || current == 0 || (current > 0 && current == found_))
        return Step::Nothing;
    const std::vector<int> &rows = doc_.qid_table;
    if (found_ > 0 && std::find(rows.begin(), rows.end(), found_) != rows.end())
        return Step::AlreadyInSet;
    return Step::Ask;
}

// The entry's translation keeps its lines as the question's items, as a save would store
// them, so the row shows before the save what it shows after.
zdb3::Question ResultActivation::FoundQuestion(int id) const
{
    if (!entry_)
        return zdb3::LoadQuestion(doc_.Handle(), id);
    zdb3::Question question(doc_.Handle(), id);
    question.SetAnswerList(ItemsOf(entry_->word));
    std::vector<QString> lines;
    for (const QString &line : entry_->translation.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        lines.push_back(line);
    question.SetQuestionList(lines);
    question.SetHintList({});
    question.SetDescriptionList(ItemsOf(entry_->explanation));
    question.SetPronounceList({});
    return question;
}

QString ResultActivation::Confirmation() const
{
    QString path;
    if (!zdb3::GetElementPath(doc_.Handle(), path, doc_.sid))
        return {};
    const QString found = Summary(FoundQuestion(found_));
    // One substitution pass, so that a name holding "%1" stays as it is.
    const int current = CurrentId();
    if (current < 0)
        return QStringLiteral("問題集 [%1] に\n\n問題 %2\n\n%3\n\nを追加しますか？").arg(path, QString::number(found_), found);
    return QStringLiteral("問題集 [%1]の問題 %2\n\n%3\n\nを問題 %4\n\n%5\n\nで置き換えますか？")
        .arg(path, QString::number(current), Summary(*doc_.QuestionOf(current)), QString::number(found_), found);
}

void ResultActivation::Apply()
{
    const bool lastRow = row_ == int(doc_.qid_table.size()) - 1;
    int id = found_;
    if (entry_) {
        id = doc_.NextNewId();
        doc_.ChangedQuestions[id] = std::make_shared<zdb3::Question>(FoundQuestion(id));
    }
    doc_.qid_table[row_] = id;
    // A filled last row gets an empty one below it, as typing into it would.
    if (lastRow)
        doc_.qid_table.push_back(doc_.NextNewId());
    doc_.SetModifiedFlag();
    doc_.UpdateFrameTitles();
    doc_.UpdateTitle();
    doc_.UpdateAllViews(nullptr, -1);
}
