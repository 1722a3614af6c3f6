#include "purge/hestriko.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/record_file.h"
#include "modules/slot_scan.h"
#include "purge/scrolling_screen.h"
#include "shared/numbers.h"
#include "shared/purge_list.h"
#include "shared/quote_files.h"
#include "shared/quote_slots.h"
#include "shared/startup_files.h"

namespace est {

namespace {

// The statements that the error message names by number.
enum Line : int {
  kLineColourFile = 10,
  kLinePathTable = 20,
  kLineOpenQuoteFile = 30,
  kLineOpenPurgeList = 40,
  kLineReadSlots = 50,
  kLineWriteEntries = 60,
  kLineWriteCount = 70,
  kLineCloseFiles = 80,
  kLineChain = 90,
};

// Enough to scroll everything off the screen, whatever stood there before.
constexpr int kBlankLines = 36;
constexpr std::string_view kIntroduction[] = {
    "Building purge.dat file for use with Quick Save enhancement. This program",
    "only needs to be run one time, but will not hurt anything to be run again.",
    "",
    "The listing of numbers below illustrates the initializing of the file...",
    "",
};

// purge.dat is written a block of entries at a time.
constexpr int64_t kEntriesPerWrite = 64;

constexpr const char* kPathTableFileName = "drvespec.dat";


// A purged or never written slot: its marker is 0, which as an int16 means both bytes are 0.
bool markerIsZero(std::string_view recordA) {
  const std::string_view marker = recordA.substr(kSlotMarker.offset, kSlotMarker.width);
  return std::all_of(marker.begin(), marker.end(), [](char b) { return b == 0; });
}

std::string entryText(int64_t value) { return purgeListRecord(value); }

// The list's numbers are kept as text of seven significant digits: a larger file could only be
// listed with numbers that read back as other ones.
constexpr int64_t kMostSlotsListed = 9999998;

bool isBlank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

class PurgeListBuilder {
 public:
  PurgeListBuilder(SharedState& state, Platform& platform, const LockRefusedHook& onLockRefused)
      : state_(state), platform_(platform), onLockRefused_(onLockRefused), screen_(platform.console) {}

  Handover run() {
    try {
      readStartupFiles();
      introduce();
      build();
    } catch (const BasicError& e) {
      reportError(e);
    }
    state_.returnCode = kHestrikoReturnCode;
    line_ = kLineChain;
    try {
      platform_.programs.replace(
          {ProgramStart::Kind::Replace, state_.pathTable[PathEntry::kWorksheetProgram], {}});
    } catch (const BasicError& e) {
      // Going round again would only fail the same way: the user has seen why, and the run ends.
      reportError(e);
    }
    return Handover::exitToShell(1);
  }

 private:
  void readStartupFiles() {
    line_ = kLineColourFile;
    const std::string colourName = platform_.settings.display == "mono" ? "CURSOR.MON" : "CURSOR.COL";
    if (auto text = readWholeFile(platform_.paths.resolve(colourName), kTextFileLimit)) {
      const size_t n = readColourFile(*text, state_.colorTable);
      if (n < kColourFileNumbers) {
        notes_.push_back(colourName + " holds " + std::to_string(n) +
                         " of its 19 numbers: the other colours stay as they were.");
      }
    } else {
      notes_.push_back(colourName + " was not found: the colours stay as they were.");
    }

    line_ = kLinePathTable;
    if (auto text = readWholeFile(platform_.paths.resolve(kPathTableFileName), kTextFileLimit)) {
      const PathTableFile table = readPathTable(*text);
      std::copy_n(table.entries.begin(), table.itemsRead, state_.pathTable.begin());
      if (!table.complete()) {
        notes_.push_back(std::string(kPathTableFileName) + " holds " + std::to_string(table.itemsRead) +
                         " of its 39 items: the other paths stay as they were.");
      }
    } else {
      notes_.push_back(std::string(kPathTableFileName) + " was not found: the path table stays as it was.");
    }
  }

  void introduce() {
    screen_.printBlankLines(kBlankLines);
    for (const std::string& note : notes_) screen_.printLine(note);
    for (std::string_view text : kIntroduction) screen_.printLine(text);
    screen_.flush();
  }

  void build() {
    line_ = kLineOpenQuoteFile;
    const std::string& quoteFileName = state_.pathTable[PathEntry::kQuoteFile];
    if (isBlank(quoteFileName))
      throw BasicError(kErrBadFileName, "open quote file (path-table entry 14 is empty)");
    const std::string listPath = platform_.paths.resolve(kPurgeListFileName);
    // The slot files opened as every program of the suite opens them, so that a save that died
    // half way is rolled back before its slot is looked at.
    QuoteFiles slotFiles(quoteFilePaths(listPath));
    RecordFile quotes(platform_.paths.resolve(quoteFileName), kQuoteFileRecordLength);
    // No save, purge or restore may change a marker or the list while the list is rebuilt from
    // the markers: the list would miss a slot purged meanwhile, or name one just reused.
    if (slotFiles.writable()) {
      lockWholeFile(slotFiles.file(QuoteFileId::Quote));
      slotFiles.rollBackInterruptedSave();
    }
    // Only whole slots count here, unlike "Last Rec #" elsewhere, which also counts a short last one.
    const int64_t slotCount = quotes.length() / kSlotBytes;
    if (slotCount > kMostSlotsListed) {
      throw BasicError(kErrOverflow, "build purge.dat",
                       "the quote file has more slots than purge.dat can list (9,999,998)");
    }

    line_ = kLineOpenPurgeList;
    RecordFile list(listPath, kPurgeListRecordLength);

    line_ = kLineReadSlots;
    std::vector<int64_t> freeSlots;
    SlotScan scan;
    scan.files.quote = &quotes;
    scan.last = slotCount;
    scan.onSlot = [&](const ScannedSlot& slot) {
      if (markerIsZero(slot.quoteRecord(1))) freeSlots.push_back(slot.slot);
      return ScanStep::Next;
    };
    // Every slot number is printed on a line of its own; of those since the last look only the
    // ones that are still on the screen need drawing, the others would have scrolled off.
    scan.onProgress = [this](int64_t from, int64_t to) {
      for (int64_t slot = std::max(from, to - ScrollingScreen::kBottomRow + 1); slot <= to; ++slot) {
        screen_.printLine(numberText(static_cast<float>(slot)));
      }
      screen_.flush();
    };
    runSlotScan(scan, platform_.console, platform_.clock);

    line_ = kLineWriteEntries;
    writeEntries(list, listPath, freeSlots);

    line_ = kLineWriteCount;
    const int64_t top = 1 + static_cast<int64_t>(freeSlots.size());
    writeLocked(list, 1, entryText(top > 1 ? top : 0));

    line_ = kLineCloseFiles;
    list.close();
    quotes.close();
    slotFiles.close();  // gives the whole-file lock back
    screen_.flush();
  }

  // The detail and index files only when they are there: the builder does not make them.
  QuoteFilePaths quoteFilePaths(const std::string& listPath) const {
    const auto host = [this](int entry) {
      const std::string& name = state_.pathTable[static_cast<size_t>(entry)];
      if (isBlank(name)) return std::string();
      const std::string path = platform_.paths.resolve(name);
      return entry == PathEntry::kQuoteFile || fileExists(path) ? path : std::string();
    };
    return {host(PathEntry::kQuoteFile), host(PathEntry::kQuoteDetailFile), host(PathEntry::kQuoteIndexFile),
            listPath};
  }

  void lockWholeFile(RecordFile& file) {
    for (;;) {
      try {
        file.lockFile();
        return;
      } catch (const BasicError& e) {
        // Another station's lock goes away; a file that may only be read stays so.
        if (e.number() != kErrPermissionDenied || !e.plain().empty()) throw;
        onLockRefused_();
      }
    }
  }

  // Entry k of the list (from 0) is record k + 2. Records beyond the last entry are not touched:
  // record 1 bounds the list, so what an earlier, longer list left there is never read.
  void writeEntries(RecordFile& list, const std::string& listPath, const std::vector<int64_t>& slots) {
    const int64_t top = 1 + static_cast<int64_t>(slots.size());
    std::optional<RecordFile> blocks;
    int64_t record = 2;
    while (record <= top) {
      const bool wholeBlock = (record - 1) % kEntriesPerWrite == 0 && record + kEntriesPerWrite - 1 <= top;
      if (!wholeBlock) {
        writeLocked(list, record, entryText(slots[static_cast<size_t>(record - 2)]));
        ++record;
        continue;
      }
      if (!blocks) blocks.emplace(listPath, static_cast<int>(kPurgeListRecordLength * kEntriesPerWrite));
      std::string bytes;
      bytes.reserve(static_cast<size_t>(kPurgeListRecordLength * kEntriesPerWrite));
      for (int64_t k = 0; k < kEntriesPerWrite; ++k)
        bytes += entryText(slots[static_cast<size_t>(record - 2 + k)]);
      writeLocked(*blocks, (record - 1) / kEntriesPerWrite + 1, bytes);
      record += kEntriesPerWrite;
    }
    if (blocks) blocks->close();
  }

  void writeLocked(RecordFile& file, int64_t record, const std::string& bytes) {
    for (;;) {
      try {
        file.lockRecord(record);
        break;
      } catch (const BasicError& e) {
        // Another station's lock goes away; a file that may only be read stays so.
        if (e.number() != kErrPermissionDenied || !e.plain().empty()) throw;
        onLockRefused_();
      }
    }
    file.write(record, bytes);
    file.unlockRecord(record);
  }

  void reportError(const BasicError& e) {
    screen_.printBlankLines(kBlankLines);
    screen_.printLine("Error #" + numberText(static_cast<float>(e.number())) + " has occurred in line #" +
                      numberText(static_cast<float>(line_)) + ". Returning to " +
                      state_.pathTable[PathEntry::kWorksheetProgram] + ".");
    if (!e.plain().empty()) screen_.printLine(e.plain());
    screen_.flush();
    platform_.console.showCursor(true);
    try {
      platform_.console.readKey();
    } catch (const BasicError& e) {
      // A console without a keyboard (a scripted run) must not keep the program from handing back.
      if (e.number() != kErrDeviceIO) throw;
    }
  }

  SharedState& state_;
  Platform& platform_;
  const LockRefusedHook& onLockRefused_;
  ScrollingScreen screen_;
  std::vector<std::string> notes_;
  int line_ = 0;
};

// There is no monochrome text memory to look at on a modern console: the workstation's display
// setting tells which colour file applies. What remains of the test is the cleared screen.
void clearForTheDisplayTest(Console& console) { console.clear(); }

}  // namespace

Handover runHestriko(SharedState& state, Platform& platform) {
  // Another station holds its lock only while it writes one record.
  return runHestriko(state, platform, [&platform] { platform.clock.pause(0.01); });
}

Handover runHestriko(SharedState& state, Platform& platform, const LockRefusedHook& onLockRefused) {
  clearForTheDisplayTest(platform.console);
  PurgeListBuilder builder(state, platform, onLockRefused);
  return builder.run();
}

}  // namespace est
