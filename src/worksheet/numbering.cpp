#include "worksheet/numbering.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "modules/line_editor.h"
#include "modules/screen_lines.h"
#include "platform/error.h"
#include "platform/record_file.h"
#include "shared/number_counter.h"
#include "shared/numbers.h"
#include "shared/record_layout.h"
#include "shared/waiting_lock.h"

namespace est {

namespace {

constexpr int kQuotationMode = 2;
constexpr int kOrderEntryMode = 3;
constexpr size_t kJobNumberWidth = 8;
constexpr size_t kCounterFieldWidth = 9;
constexpr int kRevisionWidth = 8;
constexpr int kPromptTextColumn = 2;

std::string trimmed(std::string_view t) {
  size_t a = 0;
  size_t b = t.size();
  while (a < b && t[a] == ' ') ++a;
  while (b > a && (t[b - 1] == ' ' || t[b - 1] == '\0')) --b;
  return std::string(t.substr(a, b - a));
}

bool allDigits(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A job number that is a number is kept 8 digits wide with leading zeros.
std::string normalisedJobNumber(std::string_view job) {
  std::string t = trimmed(job);
  if (allDigits(t) && t.size() < kJobNumberWidth) t.insert(0, kJobNumberWidth - t.size(), '0');
  return t;
}

// The counter text stored after `taken`: the next whole number, without blanks or leading zeros.
// Counted in decimal digits rather than in single precision, where a counter past 16,777,216
// would stop moving and hand the same number out again.
std::optional<std::string> followingCounter(std::string_view taken) {
  uint64_t value = 0;
  for (char c : taken) value = value * 10 + static_cast<uint64_t>(c - '0');
  std::string next = std::to_string(value + 1);
  if (next.size() > kCounterFieldWidth) return std::nullopt;
  return next;
}

// VAL of a number text; one beyond the single range counts as a number that is there (not 0).
float valueOf(std::string_view t) {
  try {
    return basicVal(t);
  } catch (const BasicError&) {
    return 1;
  }
}

void showAndWait(KorventaSession& k, std::string_view text) {
  showMessage(k.p.console, k.s.colorTable, text);
  k.p.console.showCursor(true);
  k.p.console.readKey();
}

// Takes the next number of the kind from the counter file and stores the one after it, the
// record locked from the read to the write so that two stations never take the same number.
// Empty (after a message) when the file is missing, holds no number, or is full.
std::optional<std::string> takeNumber(KorventaSession& k, CounterKind kind) {
  const std::string& dosName = k.s.pathTable[PathEntry::kNumberCounterFile];
  const std::string host = dosName.empty() ? std::string() : k.p.paths.resolve(dosName);
  if (host.empty() || !fileExists(host)) {
    showAndWait(k, "Number Counter File Not Found. No Number Assigned. Hit A Key.");
    return std::nullopt;
  }
  // Left set when an error breaks off the update: the error handler tells it by this.
  k.activity = Activity::CounterUpdate;
  NumberCounter counter(host);
  RecordFile& file = counter.file();
  // Another station holds the counter record only for the moment of its own rewrite.
  lockRecordWaiting(file, 1, k.p.clock);
  std::optional<std::string> taken;
  bool full = false;
  try {
    std::string record = file.read(1);
    const Field& field =
        kind == CounterKind::Quote ? CounterField::kNextQuoteNumber : CounterField::kNextJobNumber;
    const std::string stored = trimmed(readText(record, field));
    if (allDigits(stored)) {
      if (const auto next = followingCounter(stored)) {
        writeText(record, field, *next);
        file.write(1, record);
        k.s.numberText = *next;
        k.s.lookupBuffers.replace(kLookupCounterOffset, kCounterRecordLength, record, 0,
                                  kCounterRecordLength);
        taken = stored;
      } else {
        full = true;
      }
    }
  } catch (...) {
    try {
      file.unlockRecord(1);
    } catch (...) {
    }
    throw;
  }
  file.unlockRecord(1);
  counter.close();
  k.activity = Activity::None;
  if (!taken) {
    showAndWait(k,
                full ? "Number Counter File Is Full. No Number Assigned. Hit A Key."
                     : "Number Counter File Holds No Valid Number. No Number Assigned. Hit A Key.");
  }
  return taken;
}

void askRevision(KorventaSession& k, int promptColumn) {
  Console& console = k.p.console;
  for (;;) {
    const std::string prompt = "Assigned Job # " + k.s.jobNumber() + ". Enter Revision:";
    // The prompt runs to column 41 with an 8-digit number: the revision is read after it, one
    // blank on, rather than over its last characters.
    const int column = std::max(promptColumn, kPromptTextColumn + static_cast<int>(prompt.size()) + 1);
    soundWarningBeep(console);
    const PromptedAnswer answer = promptedInput(console, k.s.colorTable, prompt, column,
                                                kRevisionWidth, k.s.jobNumber());
    if (valueOf(answer.text) == 0) {
      soundWarningBeep(console);
      continue;
    }
    k.s.jobNumber() = normalisedJobNumber(answer.text);
    return;
  }
}

}  // namespace

void assignNumber(KorventaSession& k, int promptColumn) {
  SharedState& s = k.s;
  if (s.estimateMode == kQuotationMode) {
    if (valueOf(s.quoteNumber()) != 0) return;
    const auto taken = takeNumber(k, CounterKind::Quote);
    if (!taken) return;
    s.quoteNumber() = *taken;
    s.jobNumber().clear();
    return;
  }
  if (s.estimateMode != kOrderEntryMode) return;
  if (valueOf(s.jobNumber()) != 0) {
    s.jobNumber() = normalisedJobNumber(s.jobNumber());
    return;
  }
  const auto taken = takeNumber(k, CounterKind::Job);
  if (!taken) return;
  s.jobNumber() = normalisedJobNumber(*taken);
  if (k.macroLines[1] != "1") askRevision(k, promptColumn);
}

}  // namespace est
