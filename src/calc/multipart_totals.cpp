#include "calc/multipart_totals.h"

#include <cmath>
#include <string>

#include "calc/price_section.h"
#include "platform/record_file.h"
#include "shared/encoding.h"
#include "shared/multipart_files.h"
#include "shared/numbers.h"

namespace est {

namespace {

constexpr float kPracticeMode = 1;
constexpr float kQuoteMode = 2;
constexpr std::string_view kPracticeNotice = "Multistk Not Functional In EST (Practice) Mode:";
// The results elements kept per part, in the order of MultiStockFigure.
constexpr std::array<int, 4> kElements = {28, 29, 31, 32};
// A figure of an earlier part beyond this is not a cost or a price but a damaged file.
constexpr float kLargestPartFigure = 1e9f;

// A file name the shop directory can hold: the number texts come from the worksheet and must not
// name a file anywhere else.
bool isPlainFileName(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  for (unsigned char ch : name) {
    const bool ok = (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                    ch == '.' || ch == '-' || ch == '_' || ch == ' ';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::function<void(CalcContext&)> multiPartHook(std::shared_ptr<MultiPartTotals> totals) {
  return [totals](CalcContext& c) { totals->accumulate(c); };
}

void MultiPartTotals::tell(CalcContext& c, const std::string& text) {
  c.announce(text);
  p_.console.tone(2000, 1);
  p_.console.showCursor(true);
  p_.console.readKey();
}

void MultiPartTotals::accumulate(CalcContext& c) {
  SharedState& s = c.s;
  const float part = basicInt(s.multiStock());
  if (part < 1 || part > 5) return;
  if (s.estimateMode == kPracticeMode) {
    if (!practiceToldOnce_) tell(c, std::string(kPracticeNotice));
    practiceToldOnce_ = true;
    return;
  }
  const int sPart = static_cast<int>(part);
  const std::string name = multiStockFileName(s.estimateMode == kQuoteMode ? s.quoteNumber() : s.jobNumber());
  std::string path;
  openError_ = 0;
  try {
    path = p_.paths.resolve(name);
  } catch (const BasicError& e) {
    openError_ = e.number();
  }
  const int ticket = s.ticketQuantity >= 1 && s.ticketQuantity <= 4 ? static_cast<int>(s.ticketQuantity) : 1;

  bool damaged = false;
  bool opened = !path.empty();
  for (int q = 1; q <= 4; ++q) {
    c.quantityIndex = q;
    if (q == ticket) writePartSummary(c, sPart, q);
    if (!opened) continue;
    const PartsAdded added = addEarlierParts(c, path, sPart, q);
    if (added == PartsAdded::Damaged) damaged = true;
    if (added == PartsAdded::NotOpened) opened = false;
  }
  if (!opened) tell(c, name + " Not Opened: Error " + std::to_string(openError_) + ". Parts Not Added. Any Key");
  if (damaged) tell(c, name + " Holds Bad Figures: Parts Not Added. Any Key");

  s.partTexts[static_cast<size_t>(sPart + 5)] =
      fixedText(s.description(), 10) + "|" + s.stockTexts[2] + s.stockTexts[3];
}

void MultiPartTotals::writePartSummary(CalcContext& c, int part, int q) {
  SharedState& s = c.s;
  const std::string name = partSummaryFileName(s.jobNumber(), s.quoteNumber(), p_.clock.date());
  if (name.empty()) return;
  const std::string shown = name.substr(0, 20);
  if (!isPlainFileName(name)) {
    tell(c, "Part File " + shown + " Not Valid: Not Written. Any Key");
    return;
  }
  try {
    RecordFile file(p_.paths.resolve(name), kPartSummaryRecordLength);
    std::string count = file.read(kPartSummaryCountRecord);
    for (char& ch : count) {
      if (ch == '\0') ch = ' ';
    }
    if (readNumber(count, PartSummaryField::kCount) < static_cast<float>(part)) {
      writeNumber(count, PartSummaryField::kCount, static_cast<float>(part));
      writeText(count, PartSummaryField::kRecordEnd, kPartSummaryRecordEnd);
      file.write(kPartSummaryCountRecord, count);
    }
    std::string line(kPartSummaryRecordLength, ' ');
    writeNumber(line, PartSummaryField::kCount, basicInt(s.quantity(q)));
    writeText(line, PartSummaryField::kDescription, s.description());
    writeNumber(line, PartSummaryField::kPrice, resultsOfQuantity(s, q)[31]);
    writeText(line, PartSummaryField::kCode, c.macroLines[5]);
    writeText(line, PartSummaryField::kRecordEnd, kPartSummaryRecordEnd);
    file.write(partSummaryRecord(part), line);
    file.close();
  } catch (const BasicError& e) {
    // The summary serves the printed forms only; the calculation goes on without it.
    tell(c, "Part File " + shown + " Not Written: Error " + std::to_string(e.number()) + ". Any Key");
  }
}

MultiPartTotals::PartsAdded MultiPartTotals::addEarlierParts(CalcContext& c, const std::string& path, int part, int q) {
  SharedState& s = c.s;
  std::array<float, 33>& results = resultsOfQuantity(s, q);
  Figures& mine = figures_[static_cast<size_t>(q)];
  // The part's own figures: those of the calculation, or, when the totals already stand in the
  // results, those written before.
  std::array<float, 4> own{};
  for (size_t f = 0; f < 4; ++f) {
    const float now = results[static_cast<size_t>(kElements[f])];
    own[f] = mine.known && now == mine.total[f] ? mine.own[f] : now;
  }

  std::array<float, 4> earlier{};
  bool sound = true;
  RecordFile file;
  try {
    file = RecordFile(path, kMultiStockRecordLength);
  } catch (const BasicError& e) {
    openError_ = e.number();
    return PartsAdded::NotOpened;
  }
  // The whole file is held while this part's figures go in and the earlier ones are read, so a
  // station calculating another part of the same job waits for the sum.
  errors_.attempt([&] { file.lockFile(); });
  {
    struct Unlock {
      RecordFile& file;
      ~Unlock() {
        try {
          file.unlockFile();
        } catch (...) {
        }
      }
    } unlock{file};
    for (size_t f = 0; f < 4; ++f) {
      const int64_t record = multiStockRecord(static_cast<MultiStockFigure>(f), q);
      std::string bytes = file.read(record);
      writeNumber(bytes, MultiStockField::kPart[part - 1], own[f]);
      file.write(record, bytes);
      for (int earlierPart = 1; earlierPart < part; ++earlierPart) {
        const float v = readNumber(bytes, MultiStockField::kPart[earlierPart - 1]);
        if (!std::isfinite(v) || std::fabs(v) >= kLargestPartFigure) {
          sound = false;
        } else if (v > 0) {
          earlier[f] += v;
        }
      }
    }
  }
  file.close();

  if (part < 5) s.partValues[static_cast<size_t>(4 * part + q - 4)] = own[2];
  s.partValues[0] = static_cast<float>(part);
  mine.known = true;
  mine.own = own;
  for (size_t f = 0; f < 4; ++f) {
    mine.total[f] = part > 1 && sound ? own[f] + earlier[f] : own[f];
    results[static_cast<size_t>(kElements[f])] = mine.total[f];
  }
  return sound ? PartsAdded::Added : PartsAdded::Damaged;
}

}  // namespace est
