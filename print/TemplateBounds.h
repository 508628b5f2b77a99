#pragma once

// What a template file may say, as the option pages let a user set it. A value read from a
// file is brought into these bounds before any arithmetic, so that a hostile or damaged
// file can neither overflow an int nor turn an out-of-range double into one.
namespace TemplateBounds {

// Positions in millimetres from the corner of the page or the card.
inline constexpr int kMinPositionMm = -1000;
inline constexpr int kMaxPositionMm = 1000;
// Widths, heights and gaps in millimetres; a negative size counts as 0.
inline constexpr int kMaxSizeMm = 1000;
// Line heights as a factor of the font's height (the page offers 0 % to 10000 %).
inline constexpr double kMaxLineHeightScale = 100.0;
// Font sizes in tenths of a point, up to 1000 pt; 0 is what a font without its keys reads
// as, and is written back as such.
inline constexpr int kMinFontSize = 0;
inline constexpr int kMaxFontSize = 10000;

} // namespace TemplateBounds
