/*
 * Adds qid to the section, first refusing a question the section already holds (a count of one or
 * more), and throws the message text on either failure.
 */
#include "study/AddQuestionToSection.h"

#include "db/zdb3/Section.h"
#include "db/zdb3/SectionQueries.h"

void AddQuestionToSection(zdb3::Section &section, int qid)
{
    const int present = zdb3::CountQuestionInSection(section.GetHandle(), section.GetSid(), qid);
    if (present >= 1)
        throw QStringLiteral("すでに問題が存在しています");
    if (!section.AddQuestion(qid))
        throw QStringLiteral("問題をバインダーに追加できませんでした");
}
