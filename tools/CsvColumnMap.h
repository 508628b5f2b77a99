#pragma once

#include <QStringList>
#include <QStringView>
#include <vector>

namespace zdb3 {
class Question;
struct QuestionRow;
} // namespace zdb3

// The column map of a question-set file: one code per column name, compared exactly:
//   "a1".."a5" 0-4 answers, "q1".."q10" 5-14 question texts, "h1".."h10" 15-24 hints,
//   "d1".."d10" 25-34 description lines, "p1".."p5" 35-39 pronunciations,
//   "wavfile" or "avoicefile" 40 the sound file, "qvoicefile" 41 (ext2), "url" 42 (ext1),
//   anything else -1 (ignored).
// Columns may stand in any order; a later column of the same code overwrites an earlier.
namespace CsvColumn {
inline constexpr int kIgnored = -1;
inline constexpr int kFirstAnswer = 0;
inline constexpr int kFirstText = 5;
inline constexpr int kFirstHint = 15;
inline constexpr int kFirstDescription = 25;
inline constexpr int kFirstPronounce = 35;
inline constexpr int kSoundFile = 40;
inline constexpr int kQuestionVoiceFile = 41;
inline constexpr int kUrl = 42;
inline constexpr int kCount = 43;
} // namespace CsvColumn

// Replaces map with the code of each name.
void BuildCsvColumnMap(const QStringList &names, std::vector<int> &map);

// Reads one row straight into the text columns of a question row that is written next, as
// ApplyCsvRow would give an empty question from the same row: each list's items joined by
// "\r\n" after its clean-up, the sound file, URL and voice file as they stand. Fields as
// SplitCsvLine gives them as views; the row's other columns are left as they are.
void ReadCsvRow(const std::vector<QStringView> &fields, const std::vector<int> &map, zdb3::QuestionRow &row);

// Sets the question's items from one row, column i by map[i] for every column the row and
// the map both have. Afterwards the empty items are removed from the answers, the question
// texts and the hints (later items move up); description lines and pronunciations keep
// their empty items except trailing ones, so a row written with all ten description
// columns comes back with the lines it had. Nothing is saved.
void ApplyCsvRow(const QStringList &fields, const std::vector<int> &map, zdb3::Question &question);
