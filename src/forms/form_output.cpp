/*
 * Sends a finished form out in two independent halves, printed text and a PDF, and reports both in
 * a box over the worksheet. issueForm catches the failures of each half separately and records
 * them in a FormOutcome, which showFormOutcome turns into the lines of the box. The two readers of
 * shop files turn a BasicError into zero-filled records or nullopt, so their callers need not
 * catch it.
 */
#include "forms/form_output.h"

#include <memory>
#include <stdexcept>

#include "forms/form_text.h"
#include "platform/error.h"
#include "platform/record_file.h"
#include "platform/shop_folder.h"
#include "shared/cost_file.h"
#include "shared/encoding.h"
#include "shared/numbers.h"

namespace est {

namespace {

constexpr int kBoxTop = 7;
constexpr int kBoxLeft = 10;
constexpr int kBoxWidth = 60;  // inside the frame
constexpr int kBoxLines = 10;

std::string errorText(const BasicError& e) {
  if (!e.plain().empty()) return e.plain();
  return "error" + numberText(static_cast<float>(e.number()));
}

}  // namespace

// The returned function shares ownership of the open file, which stays open as long as a copy of
// the function exists. A blank path-table entry falls back on kCostFileName.
CostRecords shopCostRecords(const SharedState& state, const DosPaths& paths) {
  std::shared_ptr<RecordFile> file;
  try {
    const std::string name = trimField(state.pathTable[PathEntry::kCostFile]);
    const std::string host = paths.resolve(name.empty() ? std::string(kCostFileName) : name);
    if (fileExists(host)) file = std::make_shared<RecordFile>(host, kCostFileRecordLength, Access::ReadOnly);
  } catch (const BasicError&) {
    file.reset();
  }
  return [file](int64_t n) -> std::string {
    // Records count from 1. A lower number or a failed read gives the same zero-filled string as a
    // missing file, so the caller still gets one of record length.
    if (!file || n < 1) return std::string(kCostRecordLength, '\0');
    try {
      return file->read(n);
    } catch (const BasicError&) {
      return std::string(kCostRecordLength, '\0');
    }
  };
}

std::optional<std::string> readShopText(const DosPaths& paths, const std::string& name, size_t limit) {
  try {
    const std::string host = paths.resolve(name);
    if (!fileExists(host)) return std::nullopt;
    std::optional<std::string> text = readWholeFile(host, kTextFileLimit);
    // A text longer than limit is shortened, not refused; kTextFileLimit applies separately, to
    // the reading itself.
    if (text && text->size() > limit) text->resize(limit);
    return text;
  } catch (const BasicError&) {
    return std::nullopt;
  }
}

FormOutcome issueForm(Platform& platform, const std::vector<std::string>& lines,
                      const std::function<std::string()>& makePdf, const std::string& folder,
                      const std::string& base) {
  FormOutcome out;
  try {
    for (const std::string& line : lines) platform.printer.printLine(line);
    platform.printer.formFeed();
    platform.printer.close();
    // Set only after close() has returned, so an error while closing also counts as not printed.
    out.printed = true;
  } catch (const BasicError& e) {
    out.printProblem = "The printer is not ready (" + errorText(e) + "): nothing was printed.";
    // The printer is closed after a failure too. An error from this second close is dropped,
    // because the first one is already recorded and the PDF must still get its turn.
    try {
      platform.printer.close();
    } catch (const BasicError&) {
    }
  }
  try {
    const std::string bytes = makePdf();
    out.pdfFile = folder + "/" + writeNewRevision(platform.paths.shopDir(), folder, base, ".pdf", bytes);
  } catch (const BasicError& e) {
    out.pdfProblem = "No PDF kept: " + errorText(e) + ".";
  } catch (const std::runtime_error& e) {
    out.pdfProblem = std::string("No PDF kept: ") + e.what() + ".";
  }
  return out;
}

void showFormOutcome(Console& console, const ColorTable& colors, const std::string& title,
                     const FormOutcome& outcome, const std::vector<std::string>& notes) {
  std::vector<std::string> body;
  body.push_back(title);
  body.push_back("");
  if (outcome.printed) {
    body.push_back("Sent to the printer.");
  } else {
    for (const std::string& l : wrapWords(outcome.printProblem, kBoxWidth - 2)) body.push_back(l);
  }
  if (!outcome.pdfFile.empty()) {
    body.push_back("Kept as " + outcome.pdfFile + " in the shop directory.");
  } else {
    for (const std::string& l : wrapWords(outcome.pdfProblem, kBoxWidth - 2)) body.push_back(l);
  }
  for (const std::string& note : notes) {
    for (const std::string& l : wrapWords(note, kBoxWidth - 2)) body.push_back(l);
  }
  // The height is fixed: title and messages are cut or filled to 8 lines, then a blank line and
  // the prompt make 10. Too many notes lose their last lines, while the prompt stays.
  if (body.size() > static_cast<size_t>(kBoxLines - 2)) body.resize(kBoxLines - 2);
  while (body.size() < static_cast<size_t>(kBoxLines - 2)) body.push_back("");
  body.push_back("");
  body.push_back("Press any key to return to the worksheet.");

  useColors(console, colors, ColorRole::kFrame);
  // Bytes of the CP437 double frame: 0xCD is the horizontal line, 0xBA the side, the other four
  // the corners.
  const std::string bar(kBoxWidth, '\xCD');
  console.printAt(kBoxTop, kBoxLeft, "\xC9" + bar + "\xBB");
  for (size_t i = 0; i < body.size(); ++i) {
    const int row = kBoxTop + 1 + static_cast<int>(i);
    useColors(console, colors, ColorRole::kFrame);
    console.printAt(row, kBoxLeft, "\xBA");
    console.printAt(row, kBoxLeft + kBoxWidth + 1, "\xBA");
    useColors(console, colors, i == 0 ? ColorRole::kHighlight : ColorRole::kData);
    // One blank and 59 padded characters fill the 60 columns inside the frame, which also covers
    // the worksheet text behind it.
    console.printAt(row, kBoxLeft + 1, " " + padRight(body[i], kBoxWidth - 1));
  }
  useColors(console, colors, ColorRole::kFrame);
  console.printAt(kBoxTop + 1 + static_cast<int>(body.size()), kBoxLeft, "\xC8" + bar + "\xBC");
  // The body has 10 lines here, so this is row 17, column 54: one blank after the prompt, which
  // ends in column 52.
  console.locate(kBoxTop + static_cast<int>(body.size()), kBoxLeft + 44, true);
  console.present();
  try {
    console.readKey();
  } catch (const BasicError& e) {
    // A run without a keyboard (a script's end) does not hold the hand-back up.
    if (e.number() != kErrDeviceIO) throw;
  }
}

}  // namespace est
