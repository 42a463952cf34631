#pragma once

#include <QString>

// Numbers in their reading order inside right-to-left text. After Persian letters the text
// layout takes digits for Arabic numbers and a hyphen or a blank between them for neutral, so
// the groups of "کارت ۶۰۳۷-۹۹۷۵-۱۲۳۴-۵۶۷۸" stand right to left, last group first. Isolating
// the run (U+2066 LRI ... U+2069 PDI) lays it out left to right as one piece.
//
// A run is digits (ASCII, Arabic-Indic, Persian) with single separators between digits: a
// hyphen, a blank (plain or no-break), "/", ",", ".", ":", the Arabic thousands and decimal
// separators; an "IR" right before the digits (an IBAN) belongs to it. A run is isolated when
// it holds more than one group or is an IBAN, unless it already reads in order or belongs to
// left-to-right text: it follows Latin letters (nearest letter before it) or is followed by a
// Latin letter at once, or it is isolated already. A number of one group, signs and separators
// at the ends of a run, and all other text stay as they are. For plain text only: never give
// it HTML.
namespace platform::ReadingOrder {

inline constexpr char16_t LeftToRightIsolate = u'\u2066';
inline constexpr char16_t PopDirectionalIsolate = u'\u2069';

[[nodiscard]] QString isolateNumbers(const QString &text);

// The text without any isolate marks (U+2066 to U+2069): what the customer sees, as a text to
// compare or hand on.
[[nodiscard]] QString withoutIsolates(const QString &text);

} // namespace platform::ReadingOrder
