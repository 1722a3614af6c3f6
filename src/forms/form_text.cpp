/*
 * Cleans, wraps, pads and formats CP437 text for the forms, counting one byte as one column.
 * wrapWords runs its text through printable and trimmed before it measures it, and the money and
 * count formatters turn a value that is not finite into zero before they apply a picture. The
 * functions keep no state between calls.
 */
#include "forms/form_text.h"

#include <cctype>
#include <cmath>

#include "shared/numbers.h"
#include "shared/picture.h"

namespace est {

namespace {

// The range takes in the zero byte, so a zero-filled field trims to nothing. 0xFF is the no-break
// space of CP437.
bool isBlank(unsigned char c) { return c <= ' ' || c == 0x7F || c == 0xFF; }

std::string withoutLeadingBlanks(std::string s) {
  const size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    // 0x80-0xA8 are the accented letters and currency signs of the PC set; the rest above are
    // frame and block characters that mean nothing on paper.
    if (c < ' ' || c == 0x7F || c > 0xA8) ch = ' ';
  }
  return out;
}

std::string trimmed(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && isBlank(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && isBlank(static_cast<unsigned char>(text[e - 1]))) --e;
  return std::string(text.substr(b, e - b));
}

std::vector<std::string> wrapWords(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  if (width == 0) return lines;
  std::string rest = trimmed(printable(text));
  while (!rest.empty()) {
    if (rest.size() <= width) {
      lines.push_back(rest);
      break;
    }
    // The search starts at index width, one past the last character that fits, so a word ending
    // exactly at the limit stays whole: at width 5, "ab cd ef" gives "ab cd" and "ef".
    size_t cut = rest.rfind(' ', width);
    size_t next = cut;
    // A word without a usable blank is cut at width and no character is skipped. As width is above
    // 0, each pass shortens rest and the loop ends.
    if (cut == std::string::npos || cut == 0) {
      cut = width;
      next = width;
    }
    lines.push_back(trimmed(rest.substr(0, cut)));
    rest = trimmed(rest.substr(next));
  }
  return lines;
}

std::string moneyText(double value) {
  if (!std::isfinite(value)) value = 0;
  // The single-precision rules of the screen, so that the figure is the one the screen showed.
  return withoutLeadingBlanks(formatUsing("$$#,###,###,###.##", value));
}

std::string countText(double value) {
  if (!std::isfinite(value)) value = 0;
  return withoutLeadingBlanks(formatUsingDouble("#,###,###,###,###", value));
}

std::string figureText(float value) { return numberTextTrimmed(value); }

std::string counted(float n, std::string_view one, std::string_view many) {
  // Only exactly 1 takes the singular; 0 and 1.5 take the plural.
  return figureText(n) + " " + std::string(n == 1 ? one : many);
}

std::string plainWords(std::string_view upperCase) {
  std::string out;
  std::string word;
  const auto flush = [&] {
    // An empty word counts as having no letters, so two blanks in a row pass through unchanged.
    // One character that is not a letter keeps the whole word as it is: "SADDLE-STITCH" stays in
    // capitals.
    bool letters = !word.empty();
    for (const char c : word) letters = letters && std::isalpha(static_cast<unsigned char>(c)) != 0;
    if (letters && word.size() > 3) {
      for (size_t i = 1; i < word.size(); ++i)
        word[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
    }
    out += word;
    word.clear();
  };
  for (const char c : trimmed(upperCase)) {
    if (c == ' ') {
      flush();
      out += c;
    } else {
      word += c;
    }
  }
  flush();
  return out;
}

std::string padRight(std::string_view text, size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

std::string padLeft(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::string centred(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  // No blanks are added on the right: "abc" centred in 8 gets 2 leading blanks and comes out 5
  // long.
  return std::string((width - text.size()) / 2, ' ') + std::string(text);
}

}  // namespace est
