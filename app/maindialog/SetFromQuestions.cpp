/*
 * Makes a new set from a run's questions in two runner steps. Prepare reads the folder, its path,
 * a unique name and the de-duplicated ids into the members. After the learner confirms, Create
 * writes the set from those members. So Prepare must succeed before Create, and Make keeps that
 * order.
 */
#include "app/maindialog/SetFromQuestions.h"

#include "db/SqlRoutines.h"
#include "db/StringUtils.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/RowLoading.h"
#include "study/AddQuestionToSection.h"
#include "tools/PatientWriteRunner.h"

#include <set>

QString SetFromQuestions::ProposedName(const QString &setName, qint64 now)
{
    return SqlFormatArgs(u"%s %s", setName, FormatDateTime(now));
}

bool SetFromQuestions::Make(PatientWriteRunner &runner, int currentSid, const QString &typedName,
                            const std::vector<int> &qids, const std::function<bool(const QString &)> &confirm,
                            const std::function<void(const QString &)> &tell)
{
    sid_ = -1;
    error_.clear();
    // InUse adds the runner's in-use text. Other failures tell error_, or the general text when
    // error_ is empty. The lambda always returns false, so Make can return its result.
    const auto toldFailure = [&](PatientWriteRunner::Outcome outcome) {
        if (outcome == PatientWriteRunner::Outcome::InUse)
            tell(kCreateFailedText + QStringLiteral("\n\n") + PatientWriteRunner::InUseText());
        else
            tell(error_.isEmpty() ? kCreateFailedText : error_);
        return false;
    };
    const PatientWriteRunner::Outcome read =
        runner.Read([&](const sqliteplus::StatementPtr &handle) { return Prepare(handle, currentSid, typedName, qids); })
            .outcome;
    if (read != PatientWriteRunner::Outcome::Done)
        return toldFailure(read);
    // Declining tells nothing; nothing has been written yet.
    if (!confirm(Confirmation()))
        return false;
    // A failed attempt (the lock met mid-way) is rolled back and made again whole.
    const PatientWriteRunner::Outcome written =
        runner.Write([&](const sqliteplus::StatementPtr &handle, TransactionRunner &) { return Create(handle); })
            .outcome;
    if (written != PatientWriteRunner::Outcome::Done) {
        // Clears any sid Create set in an attempt that was then rolled back, so Sid() never names
        // a set that is not stored.
        sid_ = -1;
        return toldFailure(written);
    }
    return true;
}

bool SetFromQuestions::Prepare(const sqliteplus::StatementPtr &handle, int currentSid, const QString &typedName,
                               const std::vector<int> &qids)
{
    error_.clear();
    try {
        // A QString thrown here becomes the told text.
        fid_ = zdb3::ReadParentFolderId(handle, currentSid);
    } catch (const QString &text) {
        error_ = text;
        return false;
    }
    folderPath_.clear();
    // This failure leaves error_ empty, so the general failure text is told.
    if (!zdb3::GetElementPath(handle, folderPath_, fid_))
        return false;
    name_ = zdb3::MakeUniqueElementName(handle, fid_, typedName);
    qids_.clear();
    // Example: {5,3,5,7,3} becomes {5,3,7}. The first occurrence's order is kept.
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

bool SetFromQuestions::Create(const sqliteplus::StatementPtr &handle)
{
    error_.clear();
    try {
        zdb3::Section section = zdb3::LoadFolder(handle, fid_).CreateSection(name_);
        for (int qid : qids_)
            AddQuestionToSection(section, qid);
        sid_ = section.GetSid();
    } catch (const QString &text) {
        // Only QString throws are caught here.
        error_ = text;
        sid_ = -1;
        return false;
    }
    return true;
}
