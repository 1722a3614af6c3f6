/*
 * Feeds a program scripted keys and keeps what its screen showed. Typing, single presses and the
 * brace notation append to one queue, from whose front rawKey takes a key per call. Once the queue
 * is empty a blocking read throws at once, while polls are answered with 0 until too many in a row
 * have come up empty. Text is read back by 1-based row and column, from the live screen or a
 * stored shot, through the same cutting helper.
 */
#include "platform/virtual_console.h"

#include <stdexcept>

#include "platform/cp437.h"

namespace est {

namespace {

std::string cut(const std::string& row, int col, int length) {
  // Keeps substr's start inside the row, as it throws past the end. A length too long is just
  // clipped: column 79, length 10 gives 2 characters of an 80-byte row.
  if (col < 1 || col > Console::kCols || length <= 0) return {};
  return row.substr(static_cast<size_t>(col - 1), static_cast<size_t>(length));
}

}  // namespace

std::string ScreenShot::text(int row, int col, int length) const {
  if (row < 1 || row > Console::kRows) return {};
  return cut(rows[static_cast<size_t>(row - 1)], col, length);
}

std::string ScreenShot::dump() const {
  std::string out;
  for (int r = 1; r <= Console::kRows; ++r) {
    std::string text = rows[static_cast<size_t>(r - 1)];
    // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    out += (r < 10 ? "0" : "") + std::to_string(r) + "|" + utf8FromCp437(text) + "\n";
  }
  return out;
}

void VirtualConsole::type(std::string_view cp437) {
  for (char c : cp437) script_.push_back(static_cast<unsigned char>(c));
}

void VirtualConsole::press(Key k) { script_.push_back(k); }

void VirtualConsole::pressKeys(std::initializer_list<Key> ks) {
  for (Key k : ks) script_.push_back(k);
}

void VirtualConsole::script(std::string_view notation) {
  // Gathered apart, so a notation that throws halfway leaves the queue untouched.
  std::vector<Key> parsed;
  for (size_t i = 0; i < notation.size(); ++i) {
    const char c = notation[i];
    if (c != '{') {
      parsed.push_back(static_cast<unsigned char>(c));
      continue;
    }
    if (i + 1 < notation.size() && notation[i + 1] == '{') {
      parsed.push_back('{');
      ++i;
      continue;
    }
    const size_t close = notation.find('}', i + 1);
    if (close == std::string_view::npos) {
      throw std::invalid_argument("key script: no closing brace in \"" + std::string(notation) + "\"");
    }
    const std::string name(notation.substr(i + 1, close - i - 1));
    auto k = keyFromName(name);
    if (!k) throw std::invalid_argument("key script: unknown key {" + name + "}");
    parsed.push_back(*k);
    // For "a{F1}" the brace is at 1 and close is 4, so the name is "F1" and reading goes on after
    // the closing brace.
    i = close;
  }
  script_.insert(script_.end(), parsed.begin(), parsed.end());
}

std::string VirtualConsole::text(int row, int col, int length) const {
  return cut(rowText(row), col, length);
}

std::string VirtualConsole::textUtf8(int row, int col, int length) const {
  return utf8FromCp437(text(row, col, length));
}

std::optional<std::pair<int, int>> VirtualConsole::find(std::string_view cp437) const {
  // An empty text would otherwise match at row 1, column 1.
  if (cp437.empty()) return std::nullopt;
  for (int r = 1; r <= kRows; ++r) {
    const size_t at = rowText(r).find(cp437);
    if (at != std::string::npos) return std::make_pair(r, static_cast<int>(at) + 1);
  }
  return std::nullopt;
}

ScreenShot VirtualConsole::screenShot() const {
  ScreenShot s;
  for (int r = 1; r <= kRows; ++r) s.rows[static_cast<size_t>(r - 1)] = rowText(r);
  s.cursorRow = cursorRow();
  s.cursorCol = cursorCol();
  s.cursorVisible = cursorVisible();
  return s;
}

void VirtualConsole::exhausted(const char* how) const {
  std::string msg = "the key script ran out: the program ";
  msg += how;
  msg += " after " + std::to_string(keysRead_) + " scripted key" + (keysRead_ == 1 ? "" : "s") +
         " (cursor at row " + std::to_string(cursorRow()) + ", column " + std::to_string(cursorCol()) +
         "). The screen:\n" + dump();
  throw ScriptExhausted(msg);
}

void VirtualConsole::waitingForKey() {
  shots_.push_back(screenShot());
  if (shots_.size() > kScreenShotsKept) shots_.pop_front();
}

Key VirtualConsole::rawKey(bool block) {
  if (script_.empty() && !block && pollHook_) pollHook_(*this);
  if (script_.empty()) {
    if (block) exhausted("waits for another key");
    // Taking a key resets the count, so only an unbroken run of 100000 empty polls throws, on the
    // last of them.
    if (++emptyPolls_ >= kEmptyPollLimit) exhausted("keeps polling for a key that will never come");
    return 0;
  }
  emptyPolls_ = 0;
  Key k = script_.front();
  script_.pop_front();
  ++keysRead_;
  return k;
}

}  // namespace est
