/*
 * Turns the slots of a shop's quote files into CSV or JSON rows and runs the command around that.
 * The arguments become options, the shop's path table leads to the files, and exportQuotes cuts
 * the slots into pieces that worker threads scan into buffers of their own. The calling thread
 * takes the finished pieces in order and writes them, so the rows keep slot order whichever worker
 * is done first. One mutex guards the piece counters, the finished pieces and the buffers handed
 * back. A worker's exception travels in its piece and is thrown again once the threads have been
 * joined.
 */
#include "modules/quote_export.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

#include "modules/slot_scan.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/headless_console.h"
#include "platform/dos_paths.h"
#include "platform/error.h"
#include "platform/session.h"
#include "platform/settings.h"
#include "shared/cost_file.h"
#include "shared/date_key.h"
#include "shared/encoding.h"
#include "shared/quote_journal.h"
#include "shared/startup_files.h"
#include "shared/numbers.h"
#include "shared/quote_records.h"
#include "shared/quote_slots.h"

namespace est {

namespace {

// Slots a worker turns into rows at a time, and the most workers.
constexpr int64_t kSlotsPerPiece = 4000;
constexpr unsigned kMostWorkers = 4;
// These two press numbers get a fixed name. slotFields tests them before the range from 11 up,
// which would otherwise take them in.
constexpr float kAutoPress = 50;
constexpr float kCounterEstimate = 99;
constexpr size_t kLongDescription = 45;  // record B's description this long may go on in the detail

// Records count from 1, so k = 3 begins at byte 256 of the slot. A view shorter than a whole slot,
// such as the empty one of a missing detail file, gives an empty record, which the readers below
// turn into blank text or 0.
std::string_view recordOf(std::string_view slot, int k) {
  if (slot.size() < static_cast<size_t>(kSlotBytes)) return {};
  return slot.substr(static_cast<size_t>((k - 1) * kQuoteFileRecordLength), kQuoteFileRecordLength);
}

// A text field's bytes without its blanks and NULs on the right and blanks on the left.
std::string_view field(std::string_view record, const Field& f) {
  // substr throws when the offset lies past the end, so an empty record has to be answered before
  // it.
  if (record.size() < static_cast<size_t>(f.offset + f.width)) return {};
  std::string_view v = record.substr(f.offset, f.width);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.remove_suffix(1);
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  return v;
}

// The four bytes are converted by mbfToFloat, not copied into a float. The field's width plays no
// part.
float single(std::string_view record, const Field& f) {
  if (record.size() < static_cast<size_t>(f.offset + 4)) return 0;
  return mbfToFloat(reinterpret_cast<const uint8_t*>(record.data() + f.offset));
}

// The result is a float so that it compares directly with the press constants; a float holds each
// 16-bit integer exactly.
float int16(std::string_view record, const Field& f) {
  if (record.size() < static_cast<size_t>(f.offset + 2)) return 0;
  return static_cast<float>(int16FromBytes(record.substr(f.offset, 2)));
}

// The output, filled a row at a time: room for the longest row is made once, then the row's
// bytes go in without a check each.
class Sink {
 public:
  // The appends rely on this bound without testing it, so a row must stay within it. The longest
  // description, 225 bytes at up to three UTF-8 bytes each, takes 675 of it.
  static constexpr size_t kLongestRow = 4096;
  void makeRoom() {
    // An empty buffer goes to 4096 bytes, and with one byte used it grows to 8192. Doubling keeps
    // resizes rare as the rows pile up. A resize may move the bytes, so a view taken earlier must
    // not be used afterwards.
    if (used_ + kLongestRow > bytes_.size()) bytes_.resize(std::max(2 * bytes_.size(), used_ + kLongestRow));
  }
  Sink& operator+=(char c) {
    bytes_[used_++] = c;
    return *this;
  }
  Sink& operator+=(std::string_view v) {
    std::memcpy(bytes_.data() + used_, v.data(), v.size());
    used_ += v.size();
    return *this;
  }
  void append(const char* from, const char* to) { *this += std::string_view(from, static_cast<size_t>(to - from)); }
  size_t size() const { return used_; }
  std::string_view view() const { return std::string_view(bytes_.data(), used_); }
  // Only the count goes back to 0. The memory stays, which is what makes a used buffer worth
  // giving to the next piece.
  void clear() { used_ = 0; }
  void flush(std::ostream& out) {
    out.write(bytes_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
  }

 private:
  std::string bytes_;
  size_t used_ = 0;
};

void putUtf8(Sink& out, char32_t cp) {
  std::string s;
  appendUtf8(s, cp);
  out += s;
}

// What a text needs before it can stand in the output, found eight bytes at a time.
struct TextNeeds {
  bool quoting = false;     // a comma (CSV)
  bool escaping = false;    // a double quote, or a backslash (JSON)
  bool converting = false;  // a control character or a byte of the PC's upper half
};

// kOnes * n repeats n in all eight bytes of a word and kHighs picks the top bit of each, so one
// subtraction tests eight characters.
constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;
// Subtracting n from a smaller byte borrows and sets its top bit: 0x1F - 0x20 gives 0xFF, while
// 0x20 - 0x20 gives 0. The ~x drops bytes whose top bit was set before. A borrow can also mark the
// byte above a hit, so the result tells whether there is a hit, not where. It holds for n up to
// 0x80.
constexpr uint64_t bytesBelow(uint64_t x, uint8_t n) { return (x - kOnes * n) & ~x & kHighs; }
// The exclusive or turns a byte equal to b into 0, the one value below 1.
constexpr uint64_t bytesEqual(uint64_t x, uint8_t b) { return bytesBelow(x ^ (kOnes * b), 1); }

TextNeeds needsOf(std::string_view t) {
  uint64_t comma = 0, escape = 0, convert = 0;
  size_t i = 0;
  const auto look = [&](uint64_t x) {
    comma |= bytesEqual(x, ',');
    escape |= bytesEqual(x, '"') | bytesEqual(x, '\\');
    // Control characters, bytes of 0x80 and up, and 0x7F all send the text down the slow way of
    // appendText.
    convert |= bytesBelow(x, ' ') | (x & kHighs) | bytesEqual(x, 0x7F);
  };
  for (; i + 8 <= t.size(); i += 8) {
    uint64_t x;
    // memcpy, because the text may begin at any address. Byte order does not matter, since the
    // tests ask only whether some byte hits.
    std::memcpy(&x, t.data() + i, 8);
    look(x);
  }
  if (i < t.size()) {
    // The last one to seven bytes are laid over a word of blanks, which need nothing done. Zeros
    // in their place would count as control characters.
    uint64_t x = kOnes * ' ';
    std::memcpy(&x, t.data() + i, t.size() - i);
    look(x);
  }
  return {comma != 0, escape != 0, convert != 0};
}

// The text of a field as UTF-8 (control characters as blanks), quoted as the format wants it.
void appendText(Sink& out, std::string_view cp437, QuoteExportFormat format) {
  const bool csv = format == QuoteExportFormat::Csv;
  const TextNeeds needs = needsOf(cp437);
  // Plain ASCII is the same in both encodings, so such a text is copied in one go. JSON always
  // gets its quotes; CSV gets them for a comma, so SMITH stays bare and SMITH, INC is quoted.
  if (!needs.escaping && !needs.converting) {
    if (!csv || needs.quoting) out += '"';
    out += cp437;
    if (!csv || needs.quoting) out += '"';
    return;
  }
  // From here on the text is quoted in CSV too, even when it only holds an accented letter; a CSV
  // field may always be quoted. Line breaks are among the control characters made blank below, so
  // a row cannot be split by its text.
  out += '"';
  for (const char c : cp437) {
    const auto u = static_cast<unsigned char>(c);
    if (u < ' ' || u == 0x7F) {
      out += ' ';
    } else if (c == '"') {
      // CSV doubles a quote inside a quoted field and JSON puts a backslash before it.
      out += std::string_view(csv ? "\"\"" : "\\\"");
    } else if (c == '\\' && !csv) {
      out += std::string_view("\\\\");
    } else if (u < 0x80) {
      out += c;
    } else {
      putUtf8(out, unicodeFromCp437(u));
    }
  }
  out += '"';
}

void appendNumber(Sink& out, float v) {
  // JSON has no way to write infinity or NaN, so both formats get 0.
  if (!std::isfinite(v)) v = 0;
  // Whole numbers (nearly every quantity) plainly; others as the suite writes a number.
  if (v == std::floor(v) && std::fabs(v) < 1e9f) {
    // Below 1e9 a whole number takes at most ten characters with its sign, so the buffer holds it.
    // to_chars writes no terminator, hence the append up to r.ptr.
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(v));
    out.append(buf, r.ptr);
  } else {
    out += std::string_view(numberTextTrimmed(v));
  }
}

// To the cent, rounded half away from zero, without thousands grouped: a spreadsheet's number.
void appendMoney(Sink& out, float v) {
  // The product is formed in double and rounded once to whole cents; the digits then come from
  // integers. 0.125 becomes 12.5, then 13, and is written 0.13.
  const double d = std::isfinite(v) ? v : 0;
  const auto cents = static_cast<int64_t>(std::llround(d * 100));
  // The sign is written on its own because the whole part may be 0: -0.5 is -50 cents, whole 0 and
  // rest 50, written -0.50. An amount that rounds to 0 cents gets no sign.
  const int64_t whole = (cents < 0 ? -cents : cents) / 100;
  const int64_t rest = (cents < 0 ? -cents : cents) % 100;
  if (cents < 0) out += '-';
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, whole);
  out.append(buf, r.ptr);
  out += '.';
  out += static_cast<char>('0' + rest / 10);
  out += static_cast<char>('0' + rest % 10);
}

// The column order has to match the order in which appendRow writes: the slot, seven texts, four
// quantities, four prices.
constexpr const char* kCsvHeader =
    "slot,quote,job,date,customer,description,press,stock,quantity1,quantity2,quantity3,quantity4,"
    "price1,price2,price3,price4\n";

// The fields of one slot as views into its records (the whole description in `scratch`).
struct SlotFields {
  int64_t slot = 0;
  // Views without memory of their own: they hold as long as the slot's records, the press names
  // and the scratch string stay unchanged.
  std::string_view quoteNumber, jobNumber, date, customer, description, press, stock;
  std::array<float, 4> quantities{};
  std::array<float, 4> prices{};
};

// The result points into the arguments, so the row must be written before scratch is used again.
// An empty detailSlot is allowed: its records come out empty, and the description and stock are
// then taken from the quote file.
SlotFields slotFields(int64_t slot, std::string_view quoteSlot, std::string_view detailSlot,
                      const std::vector<std::string>& pressNames, std::string& scratch) {
  SlotFields q;
  q.slot = slot;
  const std::string_view a = recordOf(quoteSlot, 1);
  const std::string_view b = recordOf(quoteSlot, 2);
  const std::string_view c = recordOf(quoteSlot, 3);
  const std::string_view dc = recordOf(detailSlot, 3);
  const std::string_view de = recordOf(detailSlot, 5);
  q.quoteNumber = field(a, QuoteAField::kQuoteNumber);
  q.jobNumber = field(c, QuoteCField::kJobNumber);
  q.date = field(c, QuoteCField::kSaveDate);
  q.customer = field(a, QuoteAField::kCustomerName);
  q.description = field(b, QuoteBField::kDescription);
  // A description shorter than 45 characters fits in record B, so the detail record is compared
  // only for the longer ones.
  if (!dc.empty() && q.description.size() >= kLongDescription) {
    // field() took blanks off the left as well; this view keeps them, so descriptionGoesOn gets
    // the text as record B holds it.
    std::string_view keptInB = b.substr(QuoteBField::kDescription.offset, QuoteBField::kDescription.width);
    while (!keptInB.empty() && (keptInB.back() == ' ' || keptInB.back() == '\0')) keptInB.remove_suffix(1);
    if (descriptionGoesOn(keptInB, dc)) {
      // Records C and D of the detail file stand side by side: the 225 characters are one view.
      std::string_view whole = detailSlot.substr(
          static_cast<size_t>(2 * kQuoteFileRecordLength),
          DetailField::kDescriptionStart.width + DetailField::kDescriptionEnd.width);
      while (!whole.empty() && (whole.back() == ' ' || whole.back() == '\0')) whole.remove_suffix(1);
      q.description = whole;
    }
  }
  const float press = int16(b, QuoteBField::kPressNumber);
  if (press == kAutoPress) {
    q.press = "AUTOPRESS";
  } else if (press == kCounterEstimate) {
    q.press = "COPIER";
  } else if (press >= 11) {
    // Presses from 11 up are named in the quote's own detail record. Press 12 without a detail
    // file leaves the name empty and ends as PRESS 12 below. Press 0 stays blank.
    q.press = field(de, DetailField::kPressDescription);
  } else if (press >= 1 && static_cast<size_t>(press) < pressNames.size()) {
    q.press = pressNames[static_cast<size_t>(press)];
  }
  // A press the cost file does not name (any more) is given by its number.
  if (q.press.empty() && press != 0) {
    scratch = "PRESS " + numberTextTrimmed(press);
    q.press = scratch;
  }
  q.stock = field(de, DetailField::kStockDescription);
  // The detail file's description comes first; the stock field of record B stands in when that is
  // blank or there is no detail file.
  if (q.stock.empty()) q.stock = field(b, QuoteBField::kStock);
  const Field quantities[] = {QuoteBField::kQuantity1, QuoteBField::kQuantity2, QuoteBField::kQuantity3,
                              QuoteBField::kQuantity4};
  for (int i = 0; i < 4; ++i) {
    q.quantities[static_cast<size_t>(i)] = single(b, quantities[i]);
    q.prices[static_cast<size_t>(i)] = single(c, QuoteCField::price(i + 1));
  }
  return q;
}

// Both formats share one walk over the fields and differ in the separators. The caller must have
// called makeRoom() first.
void appendRow(Sink& out, const SlotFields& q, QuoteExportFormat format, bool first) {
  const bool csv = format == QuoteExportFormat::Csv;
  // Every JSON row begins with its separator; the writer drops the first one.
  (void)first;
  if (!csv) out += std::string_view(",\n  {\"slot\": ");
  appendNumber(out, static_cast<float>(q.slot));
  // The names carry their JSON punctuation, so CSV writes a bare comma in their place. The order
  // is that of the CSV header.
  const std::pair<std::string_view, std::string_view> texts[] = {
      {", \"quote\": ", q.quoteNumber}, {", \"job\": ", q.jobNumber},         {", \"date\": ", q.date},
      {", \"customer\": ", q.customer}, {", \"description\": ", q.description}, {", \"press\": ", q.press},
      {", \"stock\": ", q.stock}};
  for (const auto& [name, value] : texts) {
    if (csv) {
      out += ',';
    } else {
      out += name;
    }
    appendText(out, value, format);
  }
  out += std::string_view(csv ? "," : ", \"quantities\": [");
  for (size_t i = 0; i < 4; ++i) {
    if (i) out += std::string_view(csv ? "," : ", ");
    appendNumber(out, q.quantities[i]);
  }
  out += std::string_view(csv ? "," : "], \"prices\": [");
  for (size_t i = 0; i < 4; ++i) {
    if (i) out += std::string_view(csv ? "," : ", ");
    appendMoney(out, q.prices[i]);
  }
  out += std::string_view(csv ? "\n" : "]}");
}

// The same character mapping as appendText, without quotes or escapes. A change to one belongs in
// the other, or exportedQuote stops showing what the rows contain.
std::string utf8Of(std::string_view cp437) {
  std::string out;
  for (const char c : cp437) {
    const auto u = static_cast<unsigned char>(c);
    if (u < ' ' || u == 0x7F) {
      out += ' ';
    } else if (u < 0x80) {
      out += c;
    } else {
      appendUtf8(out, unicodeFromCp437(u));
    }
  }
  return out;
}

}  // namespace

std::optional<long> commandLineDateKey(std::string_view date) {
  int parts[3] = {};
  int lengths[3] = {};
  int n = 0;
  for (size_t i = 0; i <= date.size(); ++i) {
    // One step past the end counts as a separator, so the last part is closed and checked like the
    // others. An empty text fails there because its first part has no digits.
    const char c = i < date.size() ? date[i] : '/';
    if (c >= '0' && c <= '9') {
      // n is tested before it indexes the arrays: a digit after a third separator would lie
      // outside them. A fifth digit in a part is refused too.
      if (n > 2 || ++lengths[n] > 4) return std::nullopt;
      parts[n] = parts[n] * 10 + (c - '0');
    } else if (c == '/' || c == '-') {
      if (n > 2 || lengths[n] == 0) return std::nullopt;
      ++n;
    } else {
      return std::nullopt;
    }
  }
  if (n != 3) return std::nullopt;
  // Four digits in front mean year, month, day: 2024-03-05 becomes 03/05/24. A two-digit year is
  // taken only at the end, so 24-03-05 reads as month 24 and is refused.
  const bool yearFirst = lengths[0] == 4;
  const int year = yearFirst ? parts[0] : parts[2];
  const int yearDigits = yearFirst ? lengths[0] : lengths[2];
  const int month = yearFirst ? parts[1] : parts[0];
  const int day = yearFirst ? parts[2] : parts[1];
  if (yearDigits != 2 && yearDigits != 4) return std::nullopt;
  // Only the last two digits of the year go on to dateKey, so a year outside these hundred would
  // be mistaken for one inside them.
  if (yearDigits == 4 && (year < 1950 || year > 2049)) return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", month, day, year % 100);
  return dateKey(text);
}

ExportedQuote exportedQuote(int64_t slot, std::string_view quoteSlot, std::string_view detailSlot,
                            const std::vector<std::string>& pressNames) {
  // The views of slotFields may point into this string, so they are copied into the result's own
  // strings before it goes.
  std::string scratch;
  const SlotFields f = slotFields(slot, quoteSlot, detailSlot, pressNames, scratch);
  ExportedQuote q;
  q.slot = slot;
  q.quoteNumber = utf8Of(f.quoteNumber);
  q.jobNumber = utf8Of(f.jobNumber);
  q.date = utf8Of(f.date);
  q.customer = utf8Of(f.customer);
  q.description = utf8Of(f.description);
  q.press = utf8Of(f.press);
  q.stock = utf8Of(f.stock);
  for (size_t i = 0; i < 4; ++i) {
    q.quantities[i] = f.quantities[i];
    q.prices[i] = f.prices[i];
  }
  return q;
}

namespace {

// The slots first..last, gone through by the slot scan, as rows into `out`.
int64_t exportRange(const QuoteExportFiles& files, const QuoteExportOptions& options, int64_t first, int64_t last,
                    Sink& out) {
  // Shared by the rows of this range: each row is written before the next slot can overwrite the
  // string.
  std::string scratch;
  const bool filtered = options.from || options.to;
  int64_t listed = 0;
  SlotScan scan;
  scan.files = {files.quote, nullptr, files.detail};
  scan.first = first;
  scan.last = last;
  scan.onSlot = [&](const ScannedSlot& s) {
    // Slots count from 1, so a slotInSave of 0 leaves none out.
    if (!slotInUse(s.quote) || s.slot == files.slotInSave) return ScanStep::Next;
    if (filtered) {
      const long key = dateKey(field(s.quoteRecord(3), QuoteCField::kSaveDate));
      // A key of 0 is left out as soon as either bound is given, since it cannot be placed. Both
      // bounds are inclusive: from 03/01/24 lists a quote saved on that day.
      if (key == 0 || (options.from && key < *options.from) || (options.to && key > *options.to)) return ScanStep::Next;
    }
    out.makeRoom();
    appendRow(out, slotFields(s.slot, s.quote, s.detail, files.pressNames, scratch), options.format, false);
    ++listed;
    return ScanStep::Next;
  };
  // No keyboard is polled and no progress shown: the console and the clock only pace the scan.
  HeadlessConsole console;
  SystemClock clock;
  runSlotScan(scan, console, clock);
  return listed;
}

// A piece of the quote file that one worker turns into rows.
struct Piece {
  Sink rows;
  int64_t listed = 0;
  bool done = false;
  // Set when the scan of the piece threw; the calling thread throws it again.
  std::exception_ptr error;
};

}  // namespace

QuoteExportCount exportQuotes(const QuoteExportFiles& files, const QuoteExportOptions& options, std::ostream& out) {
  QuoteExportCount count;
  count.slots = quoteSlotCount(files.quote->length());
  // Rounded up, so 8001 slots make 3 pieces. No slots make none: no thread starts and only the
  // opening and closing are written.
  const int64_t pieces = (count.slots + kSlotsPerPiece - 1) / kSlotsPerPiece;
  // The files are read and the rows made by a few workers, each a piece at a time; the pieces are
  // written in their order, and no more of them wait to be written than the workers can fill.
  const auto workers = static_cast<int64_t>(std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers));
  // With four workers this is 8, so piece 8 is not begun until piece 0 has been taken for writing.
  // That bounds the memory when the output is slower than the scan.
  const int64_t ahead = 2 * workers;
  // Sized before the threads start and not resized afterwards, so a piece's number stays its
  // index.
  std::vector<Piece> done(static_cast<size_t>(pieces));
  std::vector<Sink> spare;
  // Guards done, spare, next, written and stopping. Scanning and writing go on outside it.
  std::mutex lock;
  std::condition_variable changed;
  int64_t next = 0;
  int64_t written = 0;
  bool stopping = false;
  const auto work = [&] {
    for (;;) {
      int64_t p = 0;
      Piece piece;
      {
        std::unique_lock<std::mutex> hold(lock);
        // The wait also ends when no piece is left or the export stops; otherwise a worker waiting
        // for the window could not leave.
        changed.wait(hold, [&] { return stopping || next >= pieces || next < written + ahead; });
        if (stopping || next >= pieces) return;
        p = next++;
        // A buffer that a written piece gave back: its memory is in use already.
        if (!spare.empty()) {
          piece.rows = std::move(spare.back());
          spare.pop_back();
        }
      }
      // An exception that left the thread's function would end the program, so it is kept for the
      // calling thread.
      try {
        // Slots count from 1: piece 1 covers 4001 to 8000, and the last piece ends at the last
        // slot.
        const int64_t first = p * kSlotsPerPiece + 1;
        piece.listed = exportRange(files, options, first, std::min(count.slots, first + kSlotsPerPiece - 1), piece.rows);
      } catch (...) {
        piece.error = std::current_exception();
      }
      piece.done = true;
      std::lock_guard<std::mutex> hold(lock);
      done[static_cast<size_t>(p)] = std::move(piece);
      // The writer and the workers wait on one condition variable, so all are woken; waking just
      // one might reach a thread that cannot go on yet.
      changed.notify_all();
    }
  };
  std::vector<std::thread> threads;
  for (int64_t w = 0; w < std::min(workers, pieces); ++w) threads.emplace_back(work);

  std::exception_ptr error;
  // The JSON bracket has no line break after it, because each row brings its own in front.
  const std::string_view opening = options.format == QuoteExportFormat::Csv ? std::string_view(kCsvHeader) : "[";
  out.write(opening.data(), static_cast<std::streamsize>(opening.size()));
  for (int64_t p = 0; p < pieces && !error; ++p) {
    Piece piece;
    {
      std::unique_lock<std::mutex> hold(lock);
      changed.wait(hold, [&] { return done[static_cast<size_t>(p)].done; });
      piece = std::move(done[static_cast<size_t>(p)]);
      // Counted when the piece is taken, so a worker can start on another while this one is still
      // being written.
      ++written;
      changed.notify_all();
    }
    if (piece.error) {
      // The pieces before this one are already written, so a failed export leaves its output
      // unfinished and without the closing bracket.
      error = piece.error;
      break;
    }
    std::string_view rows = piece.rows.view();
    // The first JSON row goes without the separator the others begin with.
    if (options.format == QuoteExportFormat::Json && count.listed == 0 && !rows.empty()) rows.remove_prefix(1);
    out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
    // Raised after the test above, so a first piece without rows leaves the comma to be dropped
    // from the next piece that has some.
    count.listed += piece.listed;
    piece.rows.clear();
    std::lock_guard<std::mutex> hold(lock);
    spare.push_back(std::move(piece.rows));
  }
  {
    std::lock_guard<std::mutex> hold(lock);
    // After an error, workers may be waiting for a window that no longer moves. Without this they
    // would not wake and the joins would not return.
    stopping = true;
    changed.notify_all();
  }
  // The workers use this function's locals, and destroying a thread not yet joined ends the
  // program, so the joins come before the rethrow.
  for (std::thread& t : threads) t.join();
  if (error) std::rethrow_exception(error);
  if (options.format == QuoteExportFormat::Json) out << (count.listed ? "\n]\n" : "]\n");
  return count;
}

namespace {

constexpr const char* kUsage = "usage: shoptool quotes DIR [--csv|--json] [--from DATE] [--to DATE]\n";

// Thrown by optionsOf and caught by the command, which then adds the usage line and exits with 2.
struct UsageError {
  std::string message;
};

// The quote files, the cost file's press names and a save under way, of the shop in dir; the
// problem in words when there is none of that to read.
struct ShopQuoteFiles {
  // files points at the two record files held here, so the struct must stay where it is while
  // files is in use.
  std::optional<RecordFile> quote;
  std::optional<RecordFile> detail;
  QuoteExportFiles files;
};

// An empty result means success. A missing path table or quote file is a problem; without the
// detail file or the cost file the export goes on with less text.
std::string openShop(const std::string& dir, ShopQuoteFiles& shop, std::ostream& err) {
  const DosPaths paths(absolutePath(dir), Settings::load(dir));
  const std::string tablePath = paths.resolve("drvespec.dat");
  const std::optional<std::string> tableText = fileExists(tablePath) ? readWholeFile(tablePath, kTextFileLimit) : std::nullopt;
  if (!tableText) return dir + " has no drvespec.dat";
  const PathTableFile table = readPathTable(*tableText);
  // Gives an empty path both when the table names no file and when the named file is not there.
  const auto host = [&](int entry) {
    const std::string& dosName = table.entries[static_cast<size_t>(entry)];
    if (dosName.empty()) return std::string();
    const std::string p = paths.resolve(dosName);
    return fileExists(p) ? p : std::string();
  };
  const std::string quotePath = host(PathEntry::kQuoteFile);
  if (quotePath.empty()) return dir + " has no quote file (path-table entry 14)";
  shop.quote.emplace(quotePath, kQuoteFileRecordLength, Access::ReadOnly);
  shop.files.quote = &*shop.quote;
  if (const std::string p = host(PathEntry::kQuoteDetailFile); !p.empty()) {
    shop.detail.emplace(p, kQuoteFileRecordLength, Access::ReadOnly);
    shop.files.detail = &*shop.detail;
  } else {
    err << "shoptool: " << dir << " has no quote detail file: descriptions end at 48 characters\n";
  }
  // One more than the last press, so that a press number is its own index. The names stay empty
  // without a cost file, and rows then show PRESS and the number.
  shop.files.pressNames.assign(CostRecord::kLastPress + 1, std::string());
  if (const std::string p = host(PathEntry::kCostFile); !p.empty()) {
    const RecordFile cost(p, kCostFileRecordLength, Access::ReadOnly);
    for (int n = CostRecord::kFirstPress; n <= CostRecord::kLastPress; ++n) {
      const std::string name = readTrimmed(cost.read(n), PressField::kDescription);
      // The name ends at the first slash: OFFSET/2C is listed as OFFSET. Without a slash, find
      // gives npos and the whole name stays.
      shop.files.pressNames[static_cast<size_t>(n)] = name.substr(0, name.find('/'));
    }
  }
  const std::string journal = saveJournalPath(quotePath);
  if (fileExists(journal)) {
    if (const auto bytes = readWholeFile(journal, kTextFileLimit); bytes && journalBegun(*bytes)) {
      const auto j = decodeSaveJournal(*bytes);
      // A journal that has begun but cannot be decoded gives slot 0: the notice still goes out,
      // but no slot is left out.
      shop.files.slotInSave = j ? j->slot : 0;
      err << "shoptool: a save is under way or was cut short";
      if (shop.files.slotInSave > 0) err << " (slot " << shop.files.slotInSave << ", left out)";
      err << "; the next program to open the quote files finishes it\n";
    }
  }
  return {};
}

QuoteExportOptions optionsOf(const std::vector<std::string>& args, std::string& dir) {
  QuoteExportOptions options;
  bool csv = false, json = false;
  std::vector<std::string> positional;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--csv") {
      csv = true;
    } else if (a == "--json") {
      json = true;
    } else if (a == "--from" || a == "--to") {
      // The value is whatever argument follows, and a repeated option replaces the earlier date.
      if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
      const std::optional<long> key = commandLineDateKey(args[++i]);
      if (!key) throw UsageError{a + " takes a date as MM/DD/YY, MM/DD/YYYY or YYYY-MM-DD, not " + args[i]};
      (a == "--from" ? options.from : options.to) = key;
    } else if (a.size() > 1 && a[0] == '-') {
      throw UsageError{"unknown option " + a};
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 1) throw UsageError{"wrong number of arguments"};
  if (csv && json) throw UsageError{"--csv and --json exclude each other"};
  options.format = json ? QuoteExportFormat::Json : QuoteExportFormat::Csv;
  dir = positional.front();
  return options;
}

}  // namespace

int runQuoteExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    std::string dir;
    const QuoteExportOptions options = optionsOf(args, dir);
    ShopQuoteFiles shop;
    if (const std::string problem = openShop(dir, shop, err); !problem.empty()) {
      err << "shoptool: " << problem << "\n";
      return 1;
    }
    const QuoteExportCount c = exportQuotes(shop.files, options, out);
    // Flushed before the summary, so the rows have been handed on when the count appears.
    out.flush();
    err << dir << ": " << c.listed << " quotes of " << c.slots << " slots\n";
    return 0;
  } catch (const UsageError& e) {
    err << "shoptool: " << e.message << "\n" << kUsage;
    return 2;
  } catch (const BasicError& e) {
    err << "shoptool: error " << e.number() << " (" << e.where() << ")\n";
    return 1;
  }
}

}  // namespace est
