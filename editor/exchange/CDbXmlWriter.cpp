#include "editor/exchange/CDbXmlWriter.h"

#include "db/StringUtils.h"
#include "db/zdb3/ElementInfoQueries.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Question.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/SectionQueries.h"
#include "editor/exchange/XmlText.h"
#include "platform/SafeFileWriter.h"
#include "platform/Trace.h"

namespace {

// Bytes gathered before they go to the file: large writes, bounded memory.
constexpr qsizetype kFlushSize = 1 << 20;

// Spaces of indentation at most; the reader ignores them.
constexpr int kMaxIndent = zdb3::kMaxFolderDepth + 8;

// The root has no row of its own; written as a folder it imports as one of this name.
const QString kRootName = QStringLiteral("ルートフォルダ");

} // namespace

CDbXmlWriter::CDbXmlWriter(sqliteplus::StatementPtr handle) : handle_(std::move(handle)) {}

bool CDbXmlWriter::Write(int eid, const QString &path)
{
    cancelled_ = false;
    deepest_ = 0;
    valuePastLimit_ = false;
    visited_.clear();
    buffer_.clear();
    if (!tree_.Load(handle_))
        return false;
    questionsDone_ = 0;
    questionsTotal_ = progress_ ? CountQuestions(eid) : 0;

    SafeFileWriter file(path);
    file_ = &file;
    Line(0, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"));
    Line(0, QStringLiteral("<!DOCTYPE zel-db SYSTEM \"zel-db.dtd\">"));
    Line(0, QStringLiteral("<zel-db>"));
    Line(1, QStringLiteral("<version>1.0</version>"));
    bool ok = WriteElement(eid, 1);
    Line(0, QStringLiteral("</zel-db>"));
    ok = ok && file.Write(buffer_);
    file_ = nullptr;
    if (!ok) {
        if (!file.ErrorString().isEmpty())
            TraceErrorPrintf("%s\n", qUtf8Printable(file.ErrorString()));
        return false;
    }
    if (!file.Commit()) {
        TraceErrorPrintf("%s\n", qUtf8Printable(file.ErrorString()));
        return false;
    }
    return true;
}

bool CDbXmlWriter::WriteElement(int eid, int level)
{
    // The tree is walked with a stack of its own: a recursion would run out of stack on a
    // chain of folders thousands deep.
    std::vector<OpenElement> open;
    if (!BeginElement(eid, level, open))
        return false;
    while (!open.empty()) {
        OpenElement &top = open.back();
        const std::vector<int> &children = tree_.Children(top.eid);
        if (top.isFolder && top.next < children.size()) {
            const int child = children[top.next++];
            if (!BeginElement(child, top.level + 1, open))
                return false;
            continue;
        }
        Line(top.level, top.isFolder ? QStringLiteral("</folder>") : QStringLiteral("</section>"));
        open.pop_back();
        if (!FlushIfFull())
            return false;
    }
    return true;
}

bool CDbXmlWriter::BeginElement(int eid, int level, std::vector<OpenElement> &open)
{
    // A damaged tree may loop; each element is written once.
    if (!visited_.insert(eid).second)
        return true;
    const int type = open.empty() ? zdb3::GetElementType(handle_, eid) : tree_.Type(eid);
    const bool isFolder = eid == zdb3::kRootFolderId || type == zdb3::kFolderType;
    deepest_ = qMax(deepest_, level);
    Line(level, isFolder ? QStringLiteral("<folder>") : QStringLiteral("<section>"));
    if (!WriteElementInfo(eid, level + 1))
        return false;
    if (!isFolder && !WriteProblems(eid, level + 1))
        return false;
    open.push_back({eid, level, isFolder, 0});
    return true;
}

bool CDbXmlWriter::WriteElementInfo(int eid, int level)
{
    zdb3::ElementInfoRow row;
    row.name = kRootName;
    if (eid != zdb3::kRootFolderId && !zdb3::ReadElementInfoRow(handle_, eid, row))
        return false;
    Line(level, QStringLiteral("<element-info>"));
    Value(level + 1, "name", row.name);
    Value(level + 1, "author", row.author);
    Value(level + 1, "writer", row.writer);
    Value(level + 1, "description", row.description);
    Value(level + 1, "ctime", row.ctime);
    Value(level + 1, "utime", row.utime);
    Line(level, QStringLiteral("</element-info>"));
    return true;
}

bool CDbXmlWriter::WriteProblems(int sid, int level)
{
    // A qid without a question row is written with empty values, as the question reads.
    return zdb3::ForEachSectionQuestion(handle_, sid, [&](int qid, const zdb3::Question *question) {
        WriteProblem(qid, question, level);
        return ReportQuestionWritten() && FlushIfFull();
    });
}

void CDbXmlWriter::WriteProblem(int qid, const zdb3::Question *question, int level)
{
    const zdb3::Question empty;
    const zdb3::Question &q = question ? *question : empty;
    Line(level, QStringLiteral("<problem>"));
    // Ids the system gives start at 1000000; smaller ones were chosen by hand and travel.
    if (qid < zdb3::kFirstQuestionId)
        Value(level, "qid", qid);
    Value(level + 1, "question", JoinNonEmpty(q.GetQuestionList(), kListSeparator));
    Value(level + 1, "answer", JoinNonEmpty(q.GetAnswerList(), kListSeparator));
    Value(level + 1, "hint", JoinNonEmpty(q.GetHintList(), kListSeparator));
    Value(level + 1, "description", JoinNonEmpty(q.GetDescriptionList(), kListSeparator));
    Value(level + 1, "wavfilename", q.GetWavFileName());
    Value(level + 1, "url", q.GetExt1());
    Value(level + 1, "qvoicefilename", q.GetExt2());
    Value(level + 1, "pronounce", JoinNonEmpty(q.GetPronounceList(), kListSeparator));
    Value(level + 1, "mode", question ? qint64(q.GetMode()) : -1);
    Value(level + 1, "ctime", q.GetCtime());
    Value(level + 1, "utime", q.GetUtime());
    Line(level, QStringLiteral("</problem>"));
}

void CDbXmlWriter::Line(int level, const QString &text)
{
    // The indentation stops growing deep down: a chain of thousands of folders would
    // otherwise make the file grow with the square of its depth.
    buffer_.append(qMin(level, kMaxIndent), ' ');
    buffer_.append(text.toUtf8());
    buffer_.append('\n');
}

void CDbXmlWriter::Value(int level, const char *tag, const QString &value)
{
    valuePastLimit_ = valuePastLimit_ || !zdb3::ValueFits(value);
    const QString name = QString::fromLatin1(tag);
    Line(level, u'<' + name + u'>' + EscapeXmlText(value) + QStringLiteral("</") + name + u'>');
}

void CDbXmlWriter::Value(int level, const char *tag, qint64 value)
{
    Value(level, tag, QString::number(value));
}

bool CDbXmlWriter::FlushIfFull()
{
    if (buffer_.size() < kFlushSize)
        return true;
    const bool written = file_->Write(buffer_);
    buffer_.clear();
    return written;
}

bool CDbXmlWriter::ReportQuestionWritten()
{
    ++questionsDone_;
    if (progress_ && !progress_(questionsDone_, qMax(questionsTotal_, questionsDone_))) {
        cancelled_ = true;
        return false;
    }
    return true;
}

qint64 CDbXmlWriter::CountQuestions(int eid) const
{
    std::vector<int> elements{eid};
    if (eid == zdb3::kRootFolderId || zdb3::GetElementType(handle_, eid) == zdb3::kFolderType) {
        const std::vector<int> below = tree_.Descendants(eid);
        elements.insert(elements.end(), below.begin(), below.end());
    }
    qint64 total = 0;
    for (int element : elements)
        total += qMax(0, zdb3::CountSectionQuestions(handle_, element));
    return total;
}
