#include "modules/multi_job_box.h"

#include "modules/timed_key.h"
#include "platform/cp437.h"
#include "shared/vendor_file.h"

namespace est {

namespace {

constexpr int kVendorFirstRow = 20;
constexpr int kVendorLastRow = 22;
constexpr int kVendorWidth = 55;
constexpr std::string_view kVendorPrompt = "Enter Appropriate Vendor Code: ";
constexpr std::string_view kNoCommand = "That Vendor Has No Catalog Program. Hit A Key.";

constexpr int kBoxTop = 8;
constexpr int kAnswerOffset = 20;
constexpr int kQuestionTone = 131;
constexpr double kQuestionTicks = 5;
constexpr int kAnsweredTone = 1500;
constexpr ColorPair kBoxTitle{1, 2};

constexpr size_t kFormFlag = 3;
constexpr size_t kReviewFlag = 4;
constexpr size_t kCalcFlag = 5;

// Y or y within the time, or nothing.
bool answeredYes(Console& c, Clock& clock, int row, int column) {
  c.locate(row, column, true);
  c.tone(kQuestionTone, kQuestionTicks);
  const std::optional<Key> k = readKeyWithin(c, clock, kMultiJobWaitSeconds);
  return k && (*k == 'Y' || *k == 'y');
}

}  // namespace

std::string askVendorCatalogue(Console& c, const ColorTable& colors,
                               const std::function<std::string()>& readVendorFile) {
  soundAlert(c);
  useColors(c, colors, ColorRole::kData);
  for (int row = kVendorFirstRow; row <= kVendorLastRow; ++row) c.clearSpan(row, 2, kVendorWidth);
  c.printAt(kVendorFirstRow, 2, kVendorPrompt);
  c.showCursor(true);
  const Key k = c.readKey();
  // Enter and Esc type no code; neither does an extended key.
  if (k == keys::kEnter || k == '\n' || k == keys::kEsc || keys::isExtended(k)) return "Z";
  c.print(std::string(1, static_cast<char>(k)));
  const std::string file = readVendorFile ? readVendorFile() : std::string();
  const VendorLookup found = findVendorCommand(file, static_cast<char>(k));
  if (!found.found) return "Z";
  if (found.command.empty()) {
    c.printAt(kVendorFirstRow + 1, 2, kNoCommand);
    c.readKey();
    return "Z";
  }
  return found.command;
}

std::string askMultiJob(Console& c, Clock& clock, std::array<float, 8>& flags, const ColorTable& colors,
                        std::string_view partText) {
  soundWarningBeep(c);
  const int col = flags[kFormFlag] == 1 || flags[kCalcFlag] == 1 ? 25 : 12;
  useColors(c, colors, ColorRole::kData);
  static constexpr const char* kBox[] = {
      "╓──────────────────────────────╖", "║   *  M U L T I - J O B  *    ║",
      "╟──────────────────────────────╢", "║ Do You Wish To Add A New     ║",
      "║ Part   Now (Y/N)?            ║", "╙──────────────────────────────╜"};
  for (int i = 0; i < 6; ++i) c.printAt(kBoxTop + i, col, cp437FromUtf8(kBox[i]));
  useColors(c, colors, kBoxTitle);
  c.printAt(kBoxTop + 1, col + 1, "   *  M U L T I - J O B  *    ");
  useColors(c, colors, ColorRole::kData);
  c.printAt(12, col + 6, partText);

  std::string answer = answeredYes(c, clock, 12, col + kAnswerOffset) ? "Y" : "N";
  c.tone(kAnsweredTone, 1);
  if (flags[kReviewFlag] != kNoPriceReview) {
    c.printAt(11, col + 1, " Do You Wish To Review Multi- ");
    c.printAt(12, col + 1, " Part Prices (Y/N)?           ");
    answer += answeredYes(c, clock, 12, col + kAnswerOffset) ? "/Y" : "/N";
  }
  flags[kFormFlag] = 0;
  return answer;
}

std::string runAsr(Console& c, Clock& clock, std::array<float, 8>& flags, const ColorTable& colors,
                   std::string_view text, const std::function<std::string()>& readVendorFile) {
  if (text == "Z") return askVendorCatalogue(c, colors, readVendorFile);
  if (text == "5") {
    flags[kFormFlag] = 0;
    return std::string(text);
  }
  return askMultiJob(c, clock, flags, colors, text);
}

}  // namespace est
