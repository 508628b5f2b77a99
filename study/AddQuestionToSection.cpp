#include "study/AddQuestionToSection.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/Section.h"

void AddQuestionToSection(zdb3::Section &section, int qid)
{
    const int present =
        getSqlInt(section.GetHandle(), u"SELECT count(*) FROM section WHERE sid=%d AND qid=%d", section.GetSid(), qid);
    if (present >= 1)
        throw QStringLiteral("すでに問題が存在しています");
    if (!section.AddQuestion(qid))
        throw QStringLiteral("問題をバインダーに追加できませんでした");
}
