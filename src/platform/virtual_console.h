#pragma once
// The console of the tests: keys come from a script, the screen is read back as text and colour
// attributes, and every tone is recorded. A program that asks for more keys than the script holds
// ends the test with ScriptExhausted (carrying the screen), never a hang.
#include <array>
#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console.h"

namespace est {

// Not a BasicError on purpose: the programs' error handlers must let it through to the test.
class ScriptExhausted : public std::exception {
 public:
  explicit ScriptExhausted(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

struct ToneRecord {
  int hertz = 0;
  double ticks = 0;
  bool operator==(const ToneRecord&) const = default;
};

// The screen as it was when the program waited for a key.
struct ScreenShot {
  std::array<std::string, Console::kRows> rows;  // CP437, 80 bytes each
  int cursorRow = 1, cursorCol = 1;
  bool cursorVisible = false;
  std::string text(int row, int col, int length) const;  // CP437
  std::string dump() const;                              // UTF-8 lines, like Console::dump
};

class VirtualConsole : public Console {
 public:
  static constexpr int kEmptyPollLimit = 100000;
  static constexpr size_t kScreenShotsKept = 16;

  // --- the script: keys the user types as the program asks for them ---
  void type(std::string_view cp437);  // each byte one key
  void press(Key k);
  void pressKeys(std::initializer_list<Key> ks);
  // Text with key names in braces: "50{Enter}abc{F1}{Up}{#130}"; "{{" types a "{". An unknown
  // name throws std::invalid_argument.
  void script(std::string_view notation);
  size_t keysLeft() const { return script_.size(); }
  // How many scripted keys the program has taken (a function key counts once).
  int keysRead() const { return keysRead_; }
  // How often the program threw its pending keys away. The script is not touched by that: its
  // keys stand for what the user types after the program asked.
  int discards() const { return discards_; }
  // Keys typed while the program works: at each poll (never at a wait) that finds the script
  // empty the hook is called with the console, showing what the user saw then; what it types is
  // what that poll and the next ones return.
  void whilePolling(std::function<void(VirtualConsole&)> hook) { pollHook_ = std::move(hook); }

  // --- what the program did ---
  void tone(int hertz, double ticks) override { tones_.push_back({hertz, ticks}); }
  const std::vector<ToneRecord>& tones() const { return tones_; }
  void clearTones() { tones_.clear(); }
  // The last screens at which the program waited for a key (readKey), oldest first.
  const std::deque<ScreenShot>& screensAtReads() const { return shots_; }
  int presents() const { return presents_; }
  int suspends() const { return suspends_; }
  int resumes() const { return resumes_; }
  int releases() const { return releases_; }
  void present() override { ++presents_; }
  void suspend() override { ++suspends_; }
  void resume() override { ++resumes_; }
  void release() override { ++releases_; }

  // --- reading the screen ---
  std::string text(int row, int col, int length) const;  // CP437, cut at column 80
  std::string textUtf8(int row, int col, int length) const;
  uint8_t attrAt(int row, int col) const { return cell(row, col).attr; }
  // The first place (row, column) where the CP437 text stands on one row, if any.
  std::optional<std::pair<int, int>> find(std::string_view cp437) const;
  bool contains(std::string_view cp437) const { return find(cp437).has_value(); }
  ScreenShot screenShot() const;

 protected:
  Key rawKey(bool block) override;
  void waitingForKey() override;
  void discardRawKeys() override { ++discards_; }

 private:
  [[noreturn]] void exhausted(const char* how) const;

  std::deque<Key> script_;
  std::function<void(VirtualConsole&)> pollHook_;
  int keysRead_ = 0;
  int emptyPolls_ = 0;
  int discards_ = 0;
  int presents_ = 0, suspends_ = 0, resumes_ = 0, releases_ = 0;
  std::vector<ToneRecord> tones_;
  std::deque<ScreenShot> shots_;
};

}  // namespace est
