/*
 * Builds a four-choice question. The right id goes to a random slot, and each other slot takes the
 * first remaining candidate, drawn at random, whose text can be read and differs from the right
 * answer's text.
 */
#include "study/ChoiceBuilder.h"

#include "db/QidQueue.h"
#include "platform/RandomSource.h"

ChoiceSlots ChoiceBuilder::Build(int qid, const std::vector<int> &candidates, RandomSource &random,
                                 const ChoiceTextOf &choiceTextOf)
{
    ChoiceSlots choices;
    choices.rightPosition = random.Next() % 4;
    const QString rightText = choiceTextOf(qid).value_or(QString());
    QidQueue remaining(candidates);
    for (int slot = 0; slot < 4; ++slot) {
        if (slot == choices.rightPosition) {
            choices.qids[size_t(slot)] = qid;
            continue;
        }
        // A rejected candidate is not put back. When the pool runs dry, the slot keeps -1 and
        // later slots stay unfilled too.
        while (!remaining.IsEmpty()) {
            const int candidate = remaining.PopRandom(random);
            const std::optional<QString> text = choiceTextOf(candidate);
            if (text && *text != rightText) {
                choices.qids[size_t(slot)] = candidate;
                break;
            }
        }
    }
    return choices;
}
