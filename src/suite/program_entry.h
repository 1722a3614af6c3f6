#pragma once
// The thin main of every executable of the suite: load the hand-over file, set up the machine,
// run the program function, then either end (writing the state back) or replace the process with
// the next program (writing the state first).
#include <string>
#include <string_view>

#include "suite/handover.h"

namespace est {

// A ProgramRunner for the real executables: before a replace it writes the shared state to the
// session's hand-over file and lets go of the terminal; a start that fails takes the terminal back
// and raises error 53 in the caller.
class ExecProgramRunner : public ProgramRunner {
 public:
  ExecProgramRunner(ProgramRunner& system, SharedState& state, Console& console, std::string handoverPath)
      : system_(system), state_(state), console_(console), handoverPath_(std::move(handoverPath)) {}
  std::string locate(const std::string& name) const override { return system_.locate(name); }
  [[noreturn]] void replace(const ProgramStart& start) override;
  int runChild(const ProgramStart& start) override;

 private:
  ProgramRunner& system_;
  SharedState& state_;
  Console& console_;
  std::string handoverPath_;
};

// The screen handed from one program to the next, kept beside the hand-over file.
std::string screenFilePath(const std::string& handoverPath);
std::string encodeScreen(const Console& console);
bool decodeScreen(std::string_view bytes, Console& console);  // false: not a screen file

// What a program needs of the hand-over file of its session.
enum class HandoverUse {
  Needed,    // it starts from the state the previous program left: without one it says so
  PassedOn,  // it is started on its own (DORNAV): without a hand-over it starts a session of its
             // own without a word, and a state it is handed goes on to its successor unchanged
};

struct ProgramMainOptions {
  std::string name;  // the program's own name, for messages ("KORVENTA")
  HandoverUse handover = HandoverUse::Needed;
};

// Returns the process exit status. Never lets an exception out.
//
// The hand-over file named by ESTSUITE_STATE is used only in a directory that is the user's own
// and closed to others; any other is refused with a message and a private one taken instead.
// When the program ends the session (it exits instead of replacing itself), a hand-over file and
// screen file that the suite made in the private hand-over directory are removed; one named from
// outside is written back for whoever named it. A lost terminal ends the program and leaves the
// hand-over as it was, whole, for the next start.
int programMain(int argc, char** argv, const ProgramMainOptions& options, const ProgramFunction& fn);

}  // namespace est
