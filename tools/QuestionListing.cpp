#include "tools/QuestionListing.h"

#include "db/StringUtils.h"
#include "db/zdb3/RowLoading.h"
#include "tools/DisplayWidth.h"

#include <algorithm>

namespace {

// Room kept between the widest question text and the answer column.
constexpr int kColumnGap = 5;

std::vector<QString> NonEmpty(const std::vector<QString> &items)
{
    std::vector<QString> kept;
    std::copy_if(items.begin(), items.end(), std::back_inserter(kept), [](const QString &s) { return !s.isEmpty(); });
    return kept;
}

int WidestExpandedText(const std::vector<QString> &texts)
{
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, DisplayWidth(ExpandPartOfSpeechTags(text)));
    return widest;
}

} // namespace

void QuestionListing::Build(const std::vector<int> &qids, const sqliteplus::StatementPtr &handle, int width,
                            bool blankLines)
{
    lines_.clear();
    lineQids_.clear();
    for (int qid : qids) {
        AddQuestion(zdb3::LoadQuestion(handle, qid), width);
        if (blankLines)
            AppendLine(QString(), qid);
    }
}

void QuestionListing::AddQuestion(const zdb3::Question &question, int width)
{
    const int qid = question.GetQid();
    const std::vector<QString> texts = NonEmpty(question.GetQuestionList());
    const std::vector<QString> answers = NonEmpty(question.GetAnswerList());
    if (WidestExpandedText(question.GetQuestionList()) > width - kColumnGap) {
        for (const QString &text : texts)
            AppendLine(ExpandPartOfSpeechTags(text), qid);
        for (const QString &answer : answers)
            AppendLine(QString(width, u' ') + answer, qid);
        return;
    }
    const size_t rows = std::max(texts.size(), answers.size());
    for (size_t i = 0; i < rows; ++i) {
        QString line = i < texts.size() ? ExpandPartOfSpeechTags(texts[i]) : QString();
        if (i < answers.size())
            line = PadToDisplayWidth(line, width) + answers[i];
        AppendLine(line, qid);
    }
}

void QuestionListing::AppendLine(const QString &line, int qid)
{
    lines_.append(line);
    lineQids_.push_back(qid);
}

int ComputeFitWidth(const std::vector<int> &qids, const sqliteplus::StatementPtr &handle)
{
    int widest = 0;
    for (int qid : qids)
        widest = std::max(widest, WidestExpandedText(zdb3::LoadQuestion(handle, qid).GetQuestionList()));
    return widest + kColumnGap;
}
