#pragma once

#include "db/zdb3/SectionQueries.h"
#include "platform/ListCellHead.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace zdb3 { class Question; }

// The text regions of the editing pane by control id, and how each shows and stores its
// field of a question. Texts here use "\n" between lines, as the text widgets do.
namespace QuestionRegions {

constexpr int kAnswer = 1064;
constexpr int kPronounce = 1065;
constexpr int kQuestion = 1066;
constexpr int kHint = 1067;
constexpr int kDescription = 1068;
constexpr int kVoiceFile = 1048;
constexpr int kQuestionVoiceFile = 1049;
constexpr int kUrl = 1102;

// Answer and pronunciation hold one item each; the item index runs from 0 to 4.
constexpr int kItemCount = 5;

// The text a region shows: the item itemIndex, the non-empty lines (question texts with
// their part-of-speech tags as labels), or the one text.
QString RegionText(const zdb3::Question &question, int region, int itemIndex);

// The answers and pronunciations as the pane last showed them. An item is edited against
// these, not against the list its own earlier keystrokes left: emptying an item and typing
// again gives that item back its place, and text typed past the end becomes one item.
struct ItemsShown
{
    std::vector<QString> answers;
    std::vector<QString> pronounces;

    static ItemsShown Of(const zdb3::Question &question);
};

// What became of a region's text: stored, or refused for a limit, the question unchanged.
enum class StoreOutcome { Stored, PastValueLimit, PastAnswerLimit };
// What the maker is told of a text refused for that limit.
QString RefusalText(StoreOutcome outcome);

// Stores what the region now holds into its own field only, so that nothing the learner
// did not touch changes. An emptied item lets the later ones move up; question texts keep
// their part-of-speech labels as tags; every line of the list regions is kept; an answer
// or a pronunciation is kept whole. Refused, the question unchanged, when the answer item
// would be longer than zdb3::kMaxAnswerChars or the field would be stored longer than
// zdb3::kMaxValueBytes.
StoreOutcome StoreRegionText(zdb3::Question &question, int region, int itemIndex, const QString &text,
                             const ItemsShown &shown);

// What a region shows of the question: its text whole, or, when it is too long to lay out
// (LongValueHead), its first LongValueHead::kHeadChars characters, the value staying whole
// in the question. A long question text is not expanded whole just to be cut: its labels
// only lengthen it.
struct RegionShown
{
    QString text;
    bool whole = true;
};
RegionShown ShownRegionText(const zdb3::Question &question, int region, int itemIndex);

// The nine columns of the grid.
constexpr int kColumnCount = 9;
QString ColumnHeader(int column);
// What the grid sorts by when its column is clicked; nothing for a column it has not.
std::optional<zdb3::QuestionSortKey> ColumnSortKey(int column);
// Column 0 is always filled; the others are blank for an empty question. A cell holds at
// most kCellChars characters: a list view lays out the whole text of a cell to draw a part.
constexpr qsizetype kCellChars = kListCellChars;
QString CellText(const zdb3::Question &question, int column, int id, bool changed);

} // namespace QuestionRegions
