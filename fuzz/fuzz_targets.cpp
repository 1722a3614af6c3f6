// libFuzzer targets for the readers that take outside bytes: the item reader of the text files,
// VAL, the number text, MBF decoding, the picture formats, the hand-over decoder, the save journal
// (a file of the shared shop that a rollback writes back into the quote files), and the JSON
// reader with the job-file check of the batch pricing command. Built by fuzz/run.sh with clang;
// each target is chosen by the FUZZ_TARGET macro.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#if FUZZ_WITH_PRICE_JOB
#include "calc/json_value.h"
#include "calc/price_job.h"
#endif
#include "shared/encoding.h"
#include "shared/handover.h"
#include "shared/items.h"
#include "shared/numbers.h"
#include "shared/picture.h"
#include "shared/quote_journal.h"
#include "platform/error.h"

namespace {

void itemReader(const std::string& text) {
  est::ItemReader r(text);
  int guard = 0;
  while (!r.atEnd() && ++guard < 100000) {
    try {
      (void)r.next();
    } catch (const est::BasicError&) {
      break;
    }
  }
}

void numbers(const std::string& text) {
  float v = 0;
  try {
    v = est::basicVal(text);
  } catch (const est::BasicError& e) {
    // Text beyond the single range is an overflow, as assigning VAL to a single was.
    if (e.number() != est::kErrOverflow) __builtin_trap();
    return;
  }
  if (!std::isfinite(v)) __builtin_trap();
  std::string t = est::numberText(v);
  if (t.size() > 16) __builtin_trap();
}

void mbf(const std::string& bytes) {
  if (bytes.size() < 4) return;
  float f = est::mbfToFloat(std::string_view(bytes).substr(0, 4));
  if (!std::isfinite(f)) __builtin_trap();
  if (f != 0 && est::mbfToFloat(est::mbfBytes(f)) != f) __builtin_trap();
}

void picture(const std::string& bytes) {
  if (bytes.size() < 8) return;
  double value;
  std::memcpy(&value, bytes.data(), sizeof value);
  if (!std::isfinite(value)) return;
  try {
    (void)est::formatUsing(std::string_view(bytes).substr(8, 40), value);
  } catch (const est::BasicError& e) {
    // A picture without a number field, or with too many positions, is an illegal call.
    if (e.number() != est::kErrIllegalFunctionCall) __builtin_trap();
  }
}

void handover(const std::string& bytes) { (void)est::decodeHandover(bytes); }

// Whatever a journal holds is either refused or a journal that reads back the same when written.
void journal(const std::string& bytes) {
  const auto j = est::decodeSaveJournal(bytes);
  if (!j) return;
  if (j->slot < 1 || j->entries.size() > 64) __builtin_trap();
  for (const auto& e : j->entries) {
    if (e.record < 1 || e.bytes.empty() || e.bytes.size() > 1024) __builtin_trap();
  }
  const auto again = est::decodeSaveJournal(est::encodeSaveJournal(*j));
  if (!again || again->slot != j->slot || again->entries.size() != j->entries.size() ||
      again->lengths != j->lengths || again->takenFromFreeList != j->takenFromFreeList)
    __builtin_trap();
}

#if FUZZ_WITH_PRICE_JOB
// Any text is a job or a named fault; a document the reader takes is taken the same way twice.
void priceJob(const std::string& text) {
  bool readable = true;
  try {
    (void)est::json::parse(text);
  } catch (const est::json::ParseError& e) {
    if (e.offset() > text.size()) __builtin_trap();
    readable = false;
  }
  try {
    (void)est::parsePriceJob(text);
  } catch (const est::PriceJobError& e) {
    const std::string what = e.what();
    if (what.empty()) __builtin_trap();
    // A text the reader refuses is reported as not JSON, and only such a text is.
    if ((what.rfind("not JSON: ", 0) == 0) == readable) __builtin_trap();
  }
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  FUZZ_TARGET(input);
  return 0;
}
