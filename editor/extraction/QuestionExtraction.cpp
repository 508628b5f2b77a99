/*
 * Wraps the database routines behind the extraction dialog: picking qids by comparing answers,
 * proposing an output name, and writing the new set in a single transaction.
 */
#include "editor/extraction/QuestionExtraction.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/ElementName.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/RowLoading.h"
#include "db/zdb3/SectionQueries.h"

bool QuestionExtraction::FindQuestionIds(const sqliteplus::StatementPtr &handle, int sourceSid, int referenceSid,
                                         Mode mode, std::vector<int> &out)
{
    // The mode becomes the query's flag: true keeps the questions whose answers are found in the
    // reference set, false those whose answers are not.
    return zdb3::QuestionIdsByAnswersOfSection(handle, sourceSid, referenceSid, mode == Mode::Match, out);
}

QString QuestionExtraction::DefaultOutputName(const QString &sourceName, const QString &referenceName)
{
    QString source = sourceName;
    QString reference = referenceName;
    // For example, "A/B" and "C" give "A_B ＆ C", which is then cut to kMaxElementNameLength
    // characters.
    source.replace(u'/', u'_');
    reference.replace(u'/', u'_');
    return QStringLiteral("%1 ＆ %2").arg(source, reference).left(zdb3::kMaxElementNameLength);
}

int QuestionExtraction::CreateSet(const sqliteplus::StatementPtr &handle, const QString &name,
                                  const std::vector<int> &qids, QString &createdName)
{
    // Nothing is tried when no transaction could be begun.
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
    // A failed commit also yields -1, even though the set was built.
    return CommitTransaction(handle) ? sid : -1;
}
