// A program for the end-to-end checks of the terminal console: it draws a framed screen in the
// suite's colours (a blinking word in the bottom-right corner), then shows the name of every key it reads on row 3 until Esc.
#include <string>

#include "modules/screen_lines.h"
#include "platform/cp437.h"
#include "suite/program_entry.h"

namespace {

est::Handover consoleCheck(est::SharedState& state, est::Platform& platform) {
  est::Console& c = platform.console;
  c.functionKeys().defineSuiteKeys();
  c.color(11, 1);
  c.clear();
  c.printAt(1, 1, est::cp437FromUtf8("╔" + std::string() + "══════════════════════════════╗"));
  c.printAt(2, 1, est::cp437FromUtf8("║ CONSOLE CHECK  Ä é ½ ░▒▓ █ ║"));
  c.printAt(25, 1, "STATUS LINE");
  c.color(14 + 16, 4);  // blinking yellow on red, up to the bottom-right corner
  c.printAt(25, 76, "BLINK");
  c.color(11, 1);
  // What the hand-over brought: the launcher fills the path table.
  c.printAt(4, 1, "WORKSHEET PROGRAM: [" + state.pathTable[3] + "]");
  est::showMessage(c, state.colorTable, "Press keys, Esc ends");
  std::string seen;
  for (;;) {
    c.present();
    est::Key k = c.readKey();
    if (k == est::keys::kEsc) break;
    seen += est::keyName(k) + " ";
    if (seen.size() > 78) seen = seen.substr(seen.size() - 78);
    c.color(15, 1);
    c.clearSpan(3, 1, 80);
    c.printAt(3, 1, seen);
  }
  return est::Handover::exitToShell(0);
}

}  // namespace

int main(int argc, char** argv) { return est::programMain(argc, argv, {"CONSOLE_CHECK"}, consoleCheck); }
