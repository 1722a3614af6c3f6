#pragma once
// How a printed form leaves the program: its text to the printer destination, and always its PDF
// file into a folder of the shop, each revision beside the earlier ones; then a box that says what
// was done and waits for a key. A printer that is not ready, or a folder that may not be written,
// stops only its own half: the other still comes out, and the box says why the one did not.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/job_facts.h"
#include "modules/screen_lines.h"
#include "platform/platform.h"

namespace est {

// The shop's cost file (path-table entry 13), opened only to read; a file that is not there
// gives records of zero bytes.
CostRecords shopCostRecords(const SharedState& state, const DosPaths& paths);

// A text file of the shop directory (its name matched without regard to case), or nullopt when
// there is none or it cannot be read. At most `limit` bytes are taken.
std::optional<std::string> readShopText(const DosPaths& paths, const std::string& name, size_t limit);

struct FormOutcome {
  bool printed = false;
  std::string printProblem;  // why the text was not printed
  std::string pdfFile;       // "quotes/Q10245.pdf" when it was written
  std::string pdfProblem;    // why it was not
};

// lines: the text form, CP437, one printed line each, ended by a form feed. makePdf builds the
// PDF (it may raise std::runtime_error); it is written as the next revision of base + ".pdf" in
// folder.
FormOutcome issueForm(Platform& platform, const std::vector<std::string>& lines,
                      const std::function<std::string()>& makePdf, const std::string& folder,
                      const std::string& base);

// The box of rows 7-18 over the worksheet: the title, what was printed and kept, the notes (things the form had to
// leave out or do without), and "Press any key to return to the worksheet."; then one key.
void showFormOutcome(Console& console, const ColorTable& colors, const std::string& title,
                     const FormOutcome& outcome, const std::vector<std::string>& notes);

}  // namespace est
