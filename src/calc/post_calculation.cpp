/*
 * Runs the dialogue that follows a calculation and turns the answers into at most one hand-over to
 * another program. A fixed price already marked for saving skips the dialogue; otherwise the
 * questions run in a fixed order and their answers collect in binderyWork, which the hand-over
 * choice reads afterwards. Answers come from the settings line when it has text, else from the
 * keyboard. Giving up unwinds by an exception that is caught in the same class, so the caller just
 * sees an empty result.
 */
#include "calc/post_calculation.h"

#include <cmath>
#include <string>
#include <string_view>

#include "shared/form_hand_offs.h"
#include "shared/numbers.h"

namespace est {

namespace {

constexpr float kPracticeMode = 1;
constexpr float kJobMode = 3;
constexpr int kReminderHertz = 135;
constexpr double kReminderTicks = 5;
constexpr int kWarningHertz = 2000;

struct Question {
  int n;  // the character of the settings line that answers it
  std::string_view text;
  int hertz;
};
constexpr Question kPrintWorksheet{1, "Print Worksheet (Y/N)? ", 1000};
constexpr Question kPrintTimeCost{2, "Print Time Cost (Y/N)? ", 1200};
constexpr Question kOfficeCopyTicket{3, "Print Office Copy Job Ticket (Y/N)? ", 1400};
constexpr Question kJobTicket{4, "Print Job Ticket (Y/N)? ", 1600};
constexpr Question kSaveQuote{5, "Save Quote (Y/N)? ", 1800};
constexpr Question kAcknowledgement{6, "Load Acknowledgement (Y/N)? ", 2000};
// Shares character 6 with the acknowledgement: the mode decides which of the two is asked, so one
// run never needs both.
constexpr Question kDisplayBid{6, "Display Bid (Y/N)? ", 2000};
constexpr Question kInvoice{7, "Load Integrated Invoice (Y/N)? ", 2200};

constexpr std::string_view kTicketReminder = "Job Number Assigned! Print Job Ticket (Y/N)? ";
constexpr std::string_view kSaveReminder = "Job Number Assigned! Save Quote (Y/N)? ";
constexpr std::string_view kInvoiceReminder = "Job Number Assigned! Load Invoice (Y/N)? ";
constexpr std::string_view kTicketQuantity = "Enter Qty 1, 2, 3 or 4: ";
constexpr std::string_view kNoQuantities = "WARNING: No Quantities listed!!!";
constexpr std::string_view kSaveOver = "S=Save OVER Existing Quote; Any Other Key=ABORT:";
constexpr std::string_view kDifferentLocation = "Hit D to Save in Different Location!            ";

enum class Answer { Yes, No, Escape };

// The questions ended with Esc, or the ticket found no quantities: back to the worksheet.
struct Abandoned {};

class Questions {
 public:
  Questions(CalcContext& c, Platform& p) : c_(c), s_(c.s), console_(p.console), macro_(c.macroLines[3]) {}

  std::optional<Handover> run() {
    // A key typed during the calculation: Esc there means no questions this time.
    if (const Key k = console_.pollKey()) {
      if (k == keys::kEsc) {
        s_.calcToggle() = 0;
        return std::nullopt;
      }
      // Any other key goes back to the console, so it is not lost to later reads.
      console_.unreadKey(k);
    }
    // This tests for 1, not for the kYes that set() stores, and must come before ask(), which
    // clears every flag.
    if (std::fabs(s_.fixedPricePerThousand()) > 0.1f && flag(AnswerFlag::kSaveQuote) == 1) {
      // A fixed price that was saved before is saved again at once.
      s_.returnCode = "SQ";
      c_.announce("");
      c_.announce(kFormHandOffs[0].text);
      return Handover::replaceWith(handOffProgram(kFormHandOffs[0], s_, c_.programDrive));
    }
    const bool numbered = basicVal(s_.quoteNumber()) > 0 || basicVal(s_.jobNumber()) > 0;
    // Returning here leaves binderyWork as it was, because ask() has not cleared it yet.
    if (!numbered || s_.estimateMode <= kPracticeMode) return std::nullopt;

    try {
      ask();
    } catch (const Abandoned&) {
      return std::nullopt;
    }
    c_.announce("");
    // Only the ticket, the bid or acknowledgement and the invoice count here; a worksheet print or
    // a save alone leaves it 0.
    s_.formProgramStarted() = (yes(AnswerFlag::kPrintJobTicket) || yes(AnswerFlag::kBidOrAcknowledgement) ||
                               yes(AnswerFlag::kIntegratedInvoice))
                                  ? 1
                                  : 0;
    const FormHandOff* h = firstRequestedHandOff(s_);
    if (h == nullptr) return std::nullopt;
    c_.announce(handOffText(*h, s_));
    s_.returnCode = std::string(h->returnCode);
    return Handover::replaceWith(handOffProgram(*h, s_, c_.programDrive));
  }

 private:
  bool jobMode() const { return s_.estimateMode == kJobMode; }
  bool byMacro() const { return !macro_.empty(); }
  float& flag(int n) { return s_.binderyWork[static_cast<size_t>(n)]; }
  bool yes(int n) { return flag(n) == AnswerFlag::kYes; }
  void set(int n, bool answer) { flag(n) = answer ? AnswerFlag::kYes : 0; }

  // The flags must be cleared before the first question, since the invoice flag is set in job mode
  // only and would otherwise keep an old answer.
  void ask() {
    // A question that is not asked in this mode is answered no.
    for (float& f : s_.binderyWork) f = 0;
    set(AnswerFlag::kPrintWorksheet, question(kPrintWorksheet));
    set(AnswerFlag::kPrintTimeCost, question(kPrintTimeCost));
    jobTicket();
    save();
    set(AnswerFlag::kBidOrAcknowledgement, question(jobMode() ? kAcknowledgement : kDisplayBid));
    if (jobMode()) {
      set(AnswerFlag::kIntegratedInvoice, question(kInvoice));
      if (!yes(AnswerFlag::kIntegratedInvoice) && !byMacro() && reminder(kInvoiceReminder)) {
        set(AnswerFlag::kIntegratedInvoice, true);
      }
    }
  }

  // With a settings line no key is read: character n decides, counted from 1. With "YNNY",
  // question 4 is yes, while question 5 lies past the end, reads as a blank and so means no.
  bool question(const Question& q) {
    c_.announce(q.text);
    if (byMacro()) {
      console_.tone(q.hertz, 1);
      const char answer = static_cast<size_t>(q.n) <= macro_.size() ? macro_[static_cast<size_t>(q.n) - 1] : ' ';
      return answer == 'Y' || answer == 'y';
    }
    return yesOrNo();
  }

  // A second chance after a no, answered at the keyboard only; callers skip it when a settings
  // line answers, so that an unattended run does not stop here.
  bool reminder(std::string_view text) {
    console_.tone(kReminderHertz, kReminderTicks);
    c_.announce(text);
    return yesOrNo();
  }

  bool yesOrNo() {
    console_.showCursor(true);
    for (;;) {
      const Key k = console_.readKey();
      if (k == 'Y' || k == 'y') return true;
      if (k == 'N' || k == 'n') return false;
      if (k == keys::kEsc) escape();
    }
  }

  // Leaves the whole dialogue from any depth: run() catches the exception and returns nothing. The
  // invoice flag needs no clearing because no question follows a yes to it.
  [[noreturn]] void escape() {
    s_.calcToggle() = 0;
    for (int n = 0; n <= 4; ++n) flag(n) = 0;
    throw Abandoned{};
  }

  // Repeats until a usable quantity is given, the question is answered no, or the dialogue is
  // abandoned.
  void jobTicket() {
    const Question& q = jobMode() ? kJobTicket : kOfficeCopyTicket;
    bool macroQuantityRefused = false;
    bool asked = question(q);
    if (!asked && jobMode() && !byMacro()) asked = reminder(kTicketReminder);
    while (asked) {
      float quantity = 0;
      bool fromMacro = false;
      // With quantity 1 alone there is nothing to choose, so neither the settings nor the user is
      // consulted.
      if (s_.quantity(1) != 0 && s_.quantity(2) == 0 && s_.quantity(3) == 0 && s_.quantity(4) == 0) {
        quantity = 1;
      } else if (!macroQuantityRefused && basicVal(c_.macroLines[2]) >= 1) {
        quantity = basicVal(c_.macroLines[2]);
        fromMacro = true;
      } else {
        c_.announce(kTicketQuantity);
        console_.showCursor(true);
        const Key k = console_.readKey();
        if (k == keys::kEsc) escape();
        // A key code outside 1 to 255 is no single character; it becomes 0 and fails the range
        // test below.
        quantity = k > 0 && k < 256 ? basicVal(std::string(1, static_cast<char>(k))) : 0;
      }
      s_.returnCode = "JT";
      s_.ticketQuantity = quantity;
      if (s_.quantity(1) == 0) {
        c_.announce(kNoQuantities);
        console_.tone(kWarningHertz, 1);
        console_.readKey();
        // Unlike Esc, this way out leaves calcToggle unchanged.
        for (int n = 0; n <= 4; ++n) flag(n) = 0;
        throw Abandoned{};
      }
      // The range test comes first so that quantity() is never called with an index outside 1 to
      // 4: a 7 stops there, 2.5 fails the whole-number test, and 3 passes only if quantity 3 is
      // filled in.
      const bool valid = quantity >= 1 && quantity <= 4 && quantity == basicInt(quantity) &&
                         s_.quantity(static_cast<int>(quantity)) != 0;
      if (valid) {
        set(AnswerFlag::kPrintJobTicket, true);
        return;
      }
      // A settings line naming a quantity the job has not would ask for ever: the keyboard
      // answers from now on.
      if (fromMacro) macroQuantityRefused = true;
      // With a settings line this gives the same yes again, so the loop goes on to the keyboard
      // prompt.
      asked = question(q);
    }
    set(AnswerFlag::kPrintJobTicket, false);
  }

  void save() {
    bool wanted = question(kSaveQuote);
    if (!wanted && jobMode() && !byMacro()) wanted = reminder(kSaveReminder);
    set(AnswerFlag::kSaveQuote, wanted);
    if (wanted) saveOver();
  }

  // A worksheet that came from a slot is saved over it only when the user says so.
  void saveOver() {
    if (s_.savedSlot == 0) return;
    console_.tone(kReminderHertz, 1);
    // A reference, so the "0" stored below stays in the context after this call.
    std::string& overNow = c_.macroLines[4];
    const float current = jobMode() ? basicVal(s_.jobNumber()) : basicVal(s_.quoteNumber());
    const float retrieved = jobMode() ? basicVal(s_.searchJobNo) : basicVal(s_.searchQuoteNo);
    const bool numberChanged = current != retrieved;
    // If job 1200 was retrieved and the number is now 1201, a mode selection above 5 cancels a
    // standing permission to save over, and the prompt appears.
    if (basicVal(s_.modeSelection) > 5 && numberChanged) overNow = "0";
    // The save stands without a prompt when the number is unchanged and partSwitchFlag is not 0,
    // or when the settings line holds a nonzero value.
    if (!(numberChanged || s_.partSwitchFlag() == 0) || basicVal(overNow) != 0) return;
    console_.tone(kWarningHertz, 1);
    c_.announce(kSaveOver);
    console_.showCursor(true);
    // Read directly, not through yesOrNo(), so Esc counts as any other key: at worst the save is
    // withdrawn and the remaining questions still follow.
    const Key k = console_.readKey();
    if (k == 'S' || k == 's') return;
    console_.tone(kWarningHertz, 1);
    c_.announce(kDifferentLocation);
    const Key d = console_.readKey();
    if (d == 'D' || d == 'd') {
      // Forgetting the slot while the save flag stays yes keeps the save but detaches it from the
      // retrieved record.
      s_.savedSlot = 0;
      s_.recordNumberText.clear();
      s_.retrievedFlag = 0;
      return;
    }
    set(AnswerFlag::kSaveQuote, false);
  }

  CalcContext& c_;
  SharedState& s_;
  Console& console_;
  // A copy taken at the start; when empty, the keyboard answers.
  const std::string macro_;
};

}  // namespace

std::optional<Handover> askPostCalculationQuestions(CalcContext& c, Platform& p) { return Questions(c, p).run(); }

}  // namespace est
