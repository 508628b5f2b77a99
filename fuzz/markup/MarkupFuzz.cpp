// The question-text markup over any text a question set may carry.
//
// Input: a byte giving a nesting depth, one byte per tag, then the text. The text is parsed
// as it is; then its characters outside tags are wrapped in that many tags and parsed
// again. What must hold:
// - the parser ends on any text (deep nesting included) and what it shows carries no CR
//   and no '<', and is never longer than the text;
// - a text without '<' shows whole, unstyled, each line break one "\n";
// - well-formed markup shows its text with the effect of every tag around it.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"

#include "markup/StyledRun.h"
#include "markup/ZHtmlParser.h"

namespace {

QString WithLineFeeds(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

QString Joined(const QList<StyledRun> &runs)
{
    QString text;
    for (const StyledRun &run : runs)
        text += run.text;
    return text;
}

void CheckAnyText(const QString &text)
{
    const QList<StyledRun> runs = MarkupToStyledRuns(text);
    const QString shown = Joined(runs);
    FUZZ_CHECK(!shown.contains(u'\r'));
    FUZZ_CHECK(!shown.contains(u'<'));
    FUZZ_CHECK(shown.size() <= text.size());
    if (!text.contains(u'<')) {
        FUZZ_CHECK(shown == WithLineFeeds(text));
        for (const StyledRun &run : runs) {
            StyledRun plain;
            plain.text = run.text;
            FUZZ_CHECK(run == plain);
        }
    }
}

struct Tag
{
    const char16_t *open;
    const char16_t *close;
    void (*apply)(StyledRun &);
};

const Tag kTags[] = {
    {u"<b>", u"</b>", [](StyledRun &run) { run.bold = true; }},
    {u"<i>", u"</i>", [](StyledRun &run) { run.italic = true; }},
    {u"<u>", u"</u>", [](StyledRun &run) { run.underline = true; }},
    {u"<s>", u"</s>", [](StyledRun &run) { run.strikeOut = true; }},
    {u"<font color=\"#0080ff\">", u"</font>", [](StyledRun &run) { run.color = ZHtmlColor{0, 128, 255}; }},
    {u"<font color=red>", u"</font>", [](StyledRun &run) { run.color = ZHtmlColor{255, 0, 0}; }},
    {u"<font>", u"</font>", [](StyledRun &) {}},
};
constexpr int kTagCount = int(sizeof kTags / sizeof kTags[0]);

// The tags are chosen by the input, the innermost first.
void CheckWellFormed(const QByteArray &tagChoices, QString text)
{
    text.remove(u'<').remove(u'>');
    QString markup = text;
    for (char choice : tagChoices) {
        const Tag &tag = kTags[quint8(choice) % kTagCount];
        markup = QString::fromUtf16(tag.open) + markup + QString::fromUtf16(tag.close);
    }
    // Outer tags first, so an inner colour wins over an outer one.
    StyledRun expected;
    for (auto choice = tagChoices.crbegin(); choice != tagChoices.crend(); ++choice)
        kTags[quint8(*choice) % kTagCount].apply(expected);
    expected.text = WithLineFeeds(text);

    const QList<StyledRun> runs = MarkupToStyledRuns(markup);
    if (text.isEmpty()) {
        FUZZ_CHECK(Joined(runs).isEmpty());
        return;
    }
    FUZZ_CHECK(runs.size() == 1);
    FUZZ_CHECK(runs.front() == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const int depth = input.Byte() % (ZHtmlParser::kMaxNesting + 1);
    QByteArray tagChoices;
    for (int i = 0; i < depth; ++i)
        tagChoices += char(input.Byte());
    const QString text = QString::fromUtf8(input.Rest());
    CheckAnyText(text);
    CheckWellFormed(tagChoices, text);
    return 0;
}
