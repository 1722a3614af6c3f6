#include "help/kvhelp.h"

#include "help/help_viewer.h"
#include "platform/error.h"
#include "shared/help_topic.h"
#include "suite/hand_back.h"

namespace est {

namespace {
// The page of the command prompt, where H is typed.
constexpr const char* kPromptPage = "prompt";
}  // namespace

int openingHelpPage(const SharedState& state, const HelpBook& book) {
  if (const std::optional<HelpCell> cell = helpCellFromParameter(state.colorParameter())) {
    const std::string name = std::string(1, cell->column) + std::to_string(cell->row);
    const int page = book.indexOf(book.find(HelpKind::Cell, name));
    if (page >= 0) return page;
  }
  if (state.returnCode == kHelpCode) return book.indexOf(book.find(HelpKind::Topic, kPromptPage));
  return -1;
}

Handover runKvhelp(SharedState& state, Platform& platform) {
  const ScreenFound found(platform.console);
  const HelpBook& book = HelpBook::builtIn();
  const int start = openingHelpPage(state, book);
  // The cell came in the one-shot parameter slot: taken, it is given back empty.
  if (helpCellFromParameter(state.colorParameter())) state.colorParameter() = 0;
  try {
    runHelpViewer(platform.console, state.colorTable, book, start);
  } catch (const BasicError& e) {
    // A console without a keyboard (a run without a terminal) has nothing to page through.
    if (e.number() != kErrDeviceIO) throw;
  }
  return backToWorksheet(state, platform, found, kHelpCode);
}

}  // namespace est
