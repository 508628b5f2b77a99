/*
 * Replaces %name% placeholders in skin texts with the run's counters and texts from
 * SkinDialogState; ValueOf picks each value, and InputSpeed and WordCount derive two of them.
 */
#include "study/skin/SkinPlaceholders.h"

namespace {

QString Number(qint64 value)
{
    return QString::number(value);
}

} // namespace

QString SkinPlaceholders::Expand(const QString &text, const SkinDialogState &state)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // close is -1 when no second percent follows, so a lone percent is copied as it stands.
        const qsizetype close = text[i] == u'%' ? text.indexOf(u'%', i + 1) : -1;
        if (close > i) {
            if (const auto value = ValueOf(text.mid(i + 1, close - i - 1), state)) {
                out += *value;
                i = close + 1;
                continue;
            }
        }
        // An unknown name copies only the opening percent, so its closing one may still start a
        // placeholder: "100%%nPoint%" with 7 points gives "100%   7".
        out += text[i];
        ++i;
    }
    return out;
}

std::optional<QString> SkinPlaceholders::ValueOf(const QString &name, const SkinDialogState &state)
{
    if (name == u"nMistakeReply")
        return Number(state.reviewPasses);
    if (name == u"nMistakeReply2")
        return Number(state.review2Passes);
    if (name == u"nCorrectsNow")
        return Number(state.correctNow);
    if (name == u"nMistakesNow")
        return Number(state.mistakeNow);
    if (name == u"nCorrectsAll")
        return Number(state.correctAll);
    if (name == u"nMistakesAll")
        return Number(state.mistakeAll);
    if (name == u"nQuestions") {
        // After the run ends the count is 0; in a review round it is shownInRound + remainNow + 1,
        // summed in 64 bits, so 3 shown and 4 remaining give 8.
        if (state.step == SkinDialogState::End)
            return Number(0);
        if (state.round != SkinDialogState::FirstRound)
            return Number(qint64(state.shownInRound) + state.remainNow + 1);
        return Number(state.runQuestionCount);
    }
    if (name == u"nRemindQuestions")
        return Number(state.remainNow);
    if (name == u"nInputSpeed") {
        if (state.answerMsec / 1000 == 0)
            return std::nullopt;
        return InputSpeed(state);
    }
    // Right-aligned in four characters: 7 points become "   7".
    if (name == u"nPoint")
        return QStringLiteral("%1").arg(state.points, 4);
    if (name == u"strTitle")
        return state.title;
    if (name == u"strBanner")
        return state.banner;
    if (name == u"strAnswer")
        return state.answerShown;
    if (name == u"strResultComment")
        return state.resultComment;
    // Matches only nAnswerWord1 to nAnswerWord5; an answer the question lacks counts as 0 words.
    if (name.size() == 12 && name.startsWith(u"nAnswerWord") && name[11] >= u'1' && name[11] <= u'5') {
        const int index = name[11].unicode() - u'1';
        return Number(index < state.answers.size() ? WordCount(state.answers[index]) : 0);
    }
    return std::nullopt;
}

QString SkinPlaceholders::InputSpeed(const SkinDialogState &state)
{
    if (state.keystrokes == 0)
        return QStringLiteral("0");
    // Milliseconds are cut to whole seconds first: 90 keystrokes over 45500 ms give 90 * 60 / 45 =
    // "120.00".
    const double perMinute = double(state.keystrokes) * 60 / double(state.answerMsec / 1000);
    return QString::number(perMinute, 'f', 2);
}

int SkinPlaceholders::WordCount(const QString &text)
{
    int words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        // Only space and tab separate words, so " to  go\t" counts 2, and a newline belongs to a
        // word.
        const bool blank = c == u' ' || c == u'\t';
        if (!blank && !inWord)
            ++words;
        inWord = !blank;
    }
    return words;
}
