#pragma once
// `shoptool quotes`: every live quote of a shop's quote files, one line each, for a spreadsheet:
// the slot, the quote and job numbers, the save date, the customer, the description, the press,
// the stock, the four quantities and their prices. The files are only read: nothing is created,
// locked or rolled back, and a save that another station has under way is reported, its slot
// left out. The quote file and the detail file are gone through by the slot scan of the quote
// files, a few pieces of them at a time side by side, and the rows written in slot order.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/record_file.h"

namespace est {

enum class QuoteExportFormat : uint8_t { Csv, Json };

struct QuoteExportOptions {
  QuoteExportFormat format = QuoteExportFormat::Csv;
  // Save dates compared as the quote files' dates are (shared/date_key.h); a quote is listed
  // when its date lies within both bounds that are given.
  std::optional<long> from;
  std::optional<long> to;
};

// The files read: the quote file and the quote detail file (both of 128-byte records, opened
// to read), and the press names of cost-file records 1-10 (index 1-10, empty for a slot not set
// up).
struct QuoteExportFiles {
  const RecordFile* quote = nullptr;
  const RecordFile* detail = nullptr;  // may be left out: descriptions then end at 48 characters
  std::vector<std::string> pressNames;
  int64_t slotInSave = 0;  // a slot that a save has under way, left out
};

struct QuoteExportCount {
  int64_t slots = 0;   // "Last Rec #"
  int64_t listed = 0;  // the quotes written
};

QuoteExportCount exportQuotes(const QuoteExportFiles& files, const QuoteExportOptions& options, std::ostream& out);

// The command: args[0] is "quotes", then DIR and the options. The rows go to out, what the
// command has to say to err. Exit status 0, 1 on a problem, 2 on a usage error.
int runQuoteExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// A date of the command line (MM/DD/YY as the quote files keep it, MM/DD/YYYY or YYYY-MM-DD,
// the years 1950-2049) as the key the quote files' dates are compared by; nullopt when it is
// no date.
std::optional<long> commandLineDateKey(std::string_view date);

// The rows read straight from the records of a slot (640 bytes of the quote file, 640 of the
// detail file or empty), for the tests.
struct ExportedQuote {
  int64_t slot = 0;
  std::string quoteNumber, jobNumber, date, customer, description, press, stock;  // UTF-8
  float quantities[4] = {};
  float prices[4] = {};
};
ExportedQuote exportedQuote(int64_t slot, std::string_view quoteSlot, std::string_view detailSlot,
                            const std::vector<std::string>& pressNames);

}  // namespace est
