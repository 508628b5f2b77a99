#include "app/maindialog/SetFromQuestions.h"

#include "db/SqlRoutines.h"
#include "db/StringUtils.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/RowLoading.h"
#include "study/AddQuestionToSection.h"

#include <set>

QString SetFromQuestions::ProposedName(const QString &setName, qint64 now)
{
    return SqlFormatArgs(u"%s %s", setName, FormatDateTime(now));
}

bool SetFromQuestions::Prepare(const sqliteplus::StatementPtr &handle, int currentSid, const QString &typedName,
                               const std::vector<int> &qids)
{
    error_.clear();
    try {
        fid_ = zdb3::ReadParentFolderId(handle, currentSid);
    } catch (const QString &text) {
        error_ = text;
        return false;
    }
    folderPath_.clear();
    zdb3::GetElementPath(handle, folderPath_, fid_);
    name_ = zdb3::MakeUniqueElementName(handle, fid_, typedName);
    qids_.clear();
    std::set<int> seen;
    for (int qid : qids) {
        if (seen.insert(qid).second)
            qids_.push_back(qid);
    }
    return true;
}

QString SetFromQuestions::Confirmation() const
{
    return SqlFormatArgs(u"問題集\n\n%s/%s\n\nを作成します。\nよろしいですか？\n\n問題数：%d 個", folderPath_, name_,
                         int(qids_.size()));
}

int SetFromQuestions::Create(const sqliteplus::StatementPtr &handle)
{
    error_.clear();
    if (!BeginTransaction(handle)) {
        error_ = QStringLiteral("問題集を作成できませんでした");
        return -1;
    }
    int sid = -1;
    try {
        zdb3::Section section = zdb3::LoadFolder(handle, fid_).CreateSection(name_);
        for (int qid : qids_)
            AddQuestionToSection(section, qid);
        sid = section.GetSid();
    } catch (const QString &text) {
        error_ = text;
        RollbackTransaction(handle);
        return -1;
    }
    // A failed commit has been rolled back already.
    if (!CommitTransaction(handle)) {
        error_ = QStringLiteral("問題集を作成できませんでした");
        return -1;
    }
    return sid;
}
