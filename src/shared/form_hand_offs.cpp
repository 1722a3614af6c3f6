#include "shared/form_hand_offs.h"

#include <string>

namespace est {

namespace {
constexpr std::string_view kAcknowledgementText = "Loading Acknowledgement Form...";
constexpr float kJobMode = 3;
}  // namespace

const FormHandOff* firstRequestedHandOff(const SharedState& s) {
  for (const FormHandOff& h : kFormHandOffs) {
    if (s.binderyWork[static_cast<size_t>(h.flag)] == AnswerFlag::kYes) return &h;
  }
  return nullptr;
}

std::string_view handOffText(const FormHandOff& h, const SharedState& s) {
  if (h.flag == AnswerFlag::kBidOrAcknowledgement && s.estimateMode == kJobMode) return kAcknowledgementText;
  return h.text;
}

std::string handOffProgram(const FormHandOff& h, const SharedState& s, std::string_view programDrive) {
  if (h.pathEntry == kQuoteFilingHandOff) return std::string(programDrive) + kQuoteFilingProgramName;
  return s.pathTable[static_cast<size_t>(h.pathEntry)];
}

}  // namespace est
