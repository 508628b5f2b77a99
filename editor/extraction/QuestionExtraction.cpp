#include "editor/extraction/QuestionExtraction.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/ElementName.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/RowLoading.h"

bool QuestionExtraction::FindQuestionIds(const sqliteplus::StatementPtr &handle, int sourceSid, int referenceSid,
                                         Mode mode, std::vector<int> &out)
{
    const QString sql =
        QStringLiteral("SELECT qid FROM question WHERE qid IN (SELECT qid FROM section WHERE sid=?) AND answer %1 IN"
                       " (SELECT answer FROM question WHERE qid IN (SELECT qid FROM section WHERE sid=?)"
                       " AND answer IS NOT NULL)")
            .arg(mode == Mode::Match ? QString() : QStringLiteral("NOT"));
    return QueryIntColumn(handle, out, sql, {sourceSid, referenceSid});
}

QString QuestionExtraction::DefaultOutputName(const QString &sourceName, const QString &referenceName)
{
    QString source = sourceName;
    QString reference = referenceName;
    source.replace(u'/', u'_');
    reference.replace(u'/', u'_');
    return QStringLiteral("%1 ＆ %2").arg(source, reference).left(zdb3::kMaxElementNameLength);
}

int QuestionExtraction::CreateSet(const sqliteplus::StatementPtr &handle, const QString &name,
                                  const std::vector<int> &qids, QString &createdName)
{
    if (!BeginTransaction(handle))
        return -1;
    int sid = -1;
    try {
        createdName = zdb3::MakeUniqueElementName(handle, zdb3::kRootFolderId, zdb3::StoredElementName(name));
        zdb3::Section section = zdb3::LoadFolder(handle, zdb3::kRootFolderId).CreateSection(createdName);
        if (section.SetQuestions(qids))
            sid = section.GetSid();
    } catch (...) {
        sid = -1;
    }
    if (sid < 0) {
        RollbackTransaction(handle);
        return -1;
    }
    return CommitTransaction(handle) ? sid : -1;
}
