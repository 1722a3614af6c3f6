#pragma once
// The filing program's work on the quote files, without its screens: saving the worksheet as a
// quote, retrieving a slot, purging one slot or a range, restoring a purged slot and assigning
// quote and job numbers. Several stations share these files: a save holds the whole quote file
// locked from before it picks a slot until its last write has reached the disk, and every other
// write locks only the record it writes. A refused lock raises error 70 to the caller, whose
// "File In Use" handling decides whether to try again.
//
// A save is whole or not made at all: its journal (SlotChange) puts the old records back after a
// failed write or, at the next open of the files, after a station died in the middle of it. The
// purge and the restore hold the lock of the slot (or slots) they change until the free-slot list
// agrees with the markers again, so that a rebuild of the list never sees the one without the
// other.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "shared/cost_file.h"
#include "shared/number_counter.h"
#include "shared/purge_list.h"
#include "shared/quote_files.h"
#include "shared/shared_state.h"

namespace est {

// Lines for the message row ("Locking File...").
using MessageSink = std::function<void(std::string_view)>;

// The station shares its files over a network: the save and the restore say so on the message
// line, and the restore takes the whole-file lock.
bool onNetwork(const SharedState& s);

// ---------------------------------------------------------------------------------------------
// Save

enum class SaveEntry : uint8_t {
  Menu,       // menu item 1
  Worksheet,  // returnCode "SQ"
  FrontDesk,  // returnCode "CALC"
};
SaveEntry saveEntryFor(std::string_view returnCode);

inline constexpr int kSaveLockPatienceMs = 1000;

struct SaveRequest {
  SaveEntry entry = SaveEntry::Menu;
  // From the menu, a quote that was saved before is only written over after "S" at the
  // saving-over question.
  bool saveOverConfirmed = false;
  // The customer replacement pass writes record A alone.
  bool partialSave = false;
  // Record E's carried value of the last quote read in this run.
  float carriedValue = 0;
  // How long the save waits for another station's save to let go of the quote file before it
  // gives up with "File In Use": another save holds it for the few milliseconds its writes take
  // to reach the disk, and a user should not have to press a key for that.
  int lockPatienceMs = kSaveLockPatienceMs;
  MessageSink message;
};

enum class SaveStatus : uint8_t {
  Declined,     // the saving-over question was not answered "S"
  Practice,     // a practice estimate is never written
  NotWritable,  // the quote files may only be read here: nothing was written
  Saved,
};
enum class SlotSource : uint8_t { None, SavedSlot, FreeList, Appended };

struct SaveOutcome {
  SaveStatus status = SaveStatus::Declined;
  int64_t slot = 0;
  SlotSource source = SlotSource::None;
  // The worksheet's saved slot no longer holds its quote (purged, or reused by another station
  // since it was retrieved): the quote went in as a new one instead of over another quote.
  int64_t staleSlot = 0;
};

// The message that tells the user of a stale saved slot, and of files that cannot be written.
std::string staleSlotMessage(const SaveOutcome& out);
inline constexpr std::string_view kQuoteFilesReadOnly =
    "Quote Files Are Read-Only Here: Nothing Saved. Press Any Key";

// Whether slot `slot` holds the quote of the worksheet: in use, with the same quote number (the
// part after its "." included), or for a job without a quote number the same job number.
bool slotHoldsQuoteOf(const QuoteFiles& files, int64_t slot, const SharedState& s);

SaveOutcome saveQuote(SharedState& s, QuoteFiles& files, PurgeList& freeSlots, const SaveRequest& request);

// ---------------------------------------------------------------------------------------------
// Retrieve

// A record number as typed: its leading number, whole.
int64_t slotEntryValue(std::string_view entry);

struct RetrieveRequest {
  bool partialSave = false;  // record A alone
  // The open cost file, for recomputing the book sections from the quote's press; without it the
  // sections are left as loaded.
  const CostFile* costFile = nullptr;
};

enum class RetrieveStatus : uint8_t {
  Nothing,     // 0 or an empty entry: nothing retrieved, nothing changed
  OutOfRange,  // ask again
  EmptySlot,   // purged or never used: offer the restore
  Loaded,
};

struct RetrieveOutcome {
  RetrieveStatus status = RetrieveStatus::Nothing;
  int64_t slot = 0;
  float carriedValue = 0;  // record E's, for the next save of this run
};

RetrieveOutcome retrieveSlot(SharedState& s, const QuoteFiles& files, std::string_view entry,
                             const RetrieveRequest& request = {});

// The book sections of a retrieved book quote, from its press's kind ("/W" work-and-turn).
void recomputeBookSections(SharedState& s, const CostFile& costFile);

// The end of a retrieve the worksheet asked for ("RQ"): settles the estimate mode, drops numbers
// that cannot stand, sets the return code for the way back ("700" or "60") and returns it.
std::string finishWorksheetRetrieve(SharedState& s);

// ---------------------------------------------------------------------------------------------
// Purge and restore

enum class PurgeStatus : uint8_t { Nothing, OutOfRange, Purged };

PurgeStatus purgeSlot(QuoteFiles& files, PurgeList& freeSlots, std::string_view entry);
// A range outside the file, or one that ends before it starts, purges nothing.
PurgeStatus purgeGroup(int64_t first, int64_t last, QuoteFiles& files, PurgeList& freeSlots);
// Takes the slot off the free-slot list (when it is there) and gives record A its marker back.
void restoreSlot(int64_t slot, QuoteFiles& files, PurgeList& freeSlots, bool network);

// ---------------------------------------------------------------------------------------------
// Quote and job numbers

enum class AssignedKind : uint8_t { None, Quote, Job };

struct NumberAssignment {
  AssignedKind kind = AssignedKind::None;
  std::string number;  // as given to the state (a job number is zero-padded to 8)
  std::string prompt;  // for a job: the revision question offered for editing
};

// A quote or job without its number takes the next one from the counter file.
NumberAssignment assignNumber(SharedState& s, NumberCounter& counter);
// The revision typed over an assigned job number: a value of 0 keeps the number.
void applyJobRevision(SharedState& s, const NumberAssignment& assigned, std::string_view entry);

}  // namespace est
