#pragma once
// Text helpers of the printed forms: words broken into lines, money and counts written for a
// reader, and the shop's upper-case names in plain words. Text is CP437, as the suite keeps it.
#include <string>
#include <string_view>
#include <vector>

namespace est {

// Lines of at most `width` characters, broken after the last blank that fits (a word longer than
// a line is cut). Control characters become blanks; runs of blanks are kept within a line.
std::vector<std::string> wrapWords(std::string_view text, size_t width);

// The text with blanks and control characters off both ends.
std::string trimmed(std::string_view text);
// Every character outside the printable ASCII range and the CP437 letters (a control character,
// a byte the screen would show as a symbol) becomes a blank.
std::string printable(std::string_view text);

// "$1,234.56": to the cent as the screen's money picture rounds, with thousands grouped.
std::string moneyText(double value);
// "12,500": a whole number with thousands grouped (the value rounded half away from zero).
std::string countText(double value);
// A figure as the screen writes it, without the sign blank ("8.5", "0.004", "1000").
std::string figureText(float value);

// "1 run", "2 runs": the figure and the word for one or for more.
std::string counted(float n, std::string_view one, std::string_view many);

// "FOLD" -> "Fold", "DRILL 3H" -> "Drill 3H", "PMS 185" -> "PMS 185": each word of letters
// alone becomes a capital and small letters; a word with digits or of three letters or fewer
// that are all capitals (PMS, NCR, C1S) stays as it is.
std::string plainWords(std::string_view upperCase);

// Left and right justified within a width (cut when longer).
std::string padRight(std::string_view text, size_t width);
std::string padLeft(std::string_view text, size_t width);
std::string centred(std::string_view text, size_t width);

}  // namespace est
