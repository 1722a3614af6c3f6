#pragma once
// The work-in-process files: the jobs that have been ticketed and not yet invoiced, written by the
// job ticket program outside the suite and reviewed by DORNAV. Four random-access files share
// their record numbers: WIP.DAT holds the jobs (256-byte records of text fields), WIP1.DAT (256)
// begins each record with its record number, WIP2.DAT (512) begins each with the record number in
// double quotes, and WIP4.DAT (512) is carried along as it is. When DORNAV removes jobs, the
// previous generation is kept as WIPDATE.DAT, WIP1DATE.DAT, WIP2DATE.DAT and WIP4DATE.DAT.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "shared/file_kind.h"
#include "shared/record_layout.h"

namespace est {

inline constexpr int kWipRecordLength = 256;
inline constexpr int kWip1RecordLength = 256;
inline constexpr int kWip2RecordLength = 512;
inline constexpr int kWip4RecordLength = 512;

// The four files in record-number order of use, with their backup names.
struct WipFileName {
  const char* name;        // "WIP1.DAT"
  const char* backupName;  // "WIP1DATE.DAT"
  int recordLength;
};
inline constexpr std::array<WipFileName, 4> kWipFiles{{
    {"WIP.DAT", "WIPDATE.DAT", kWipRecordLength},
    {"WIP1.DAT", "WIP1DATE.DAT", kWip1RecordLength},
    {"WIP2.DAT", "WIP2DATE.DAT", kWip2RecordLength},
    {"WIP4.DAT", "WIP4DATE.DAT", kWip4RecordLength},
}};

// The job record of WIP.DAT. Every field is text; dates are YYMMDD. Bytes 140-255 belong to the
// job ticket program and are copied as they are.
struct WipField {
  static constexpr Field kEntryNumber{"entryNumber", 0, 4, Encoding::Text};
  static constexpr Field kJobNumber{"jobNumber", 4, 8, Encoding::Text};
  static constexpr Field kQuoteNumber{"quoteNumber", 12, 8, Encoding::Text};
  static constexpr Field kStartDate{"startDate", 20, 6, Encoding::Text};
  static constexpr Field kAccountNumber{"accountNumber", 26, 10, Encoding::Text};
  static constexpr Field kCustomerName{"customerName", 36, 20, Encoding::Text};
  static constexpr Field kDescription{"description", 56, 45, Encoding::Text};
  static constexpr Field kQuantity{"quantity", 101, 9, Encoding::Text};
  static constexpr Field kEstimatedCost{"estimatedCost", 110, 9, Encoding::NumberText};
  static constexpr Field kEstimatedPrice{"estimatedPrice", 119, 9, Encoding::NumberText};
  static constexpr Field kProofDate{"proofDate", 128, 6, Encoding::Text};
  static constexpr Field kDueDate{"dueDate", 134, 6, Encoding::Text};
};

// The first 4 characters of a WIP1.DAT record: its record number as number text.
struct Wip1Field {
  static constexpr Field kRecordNumber{"recordNumber", 0, 4, Encoding::NumberText};
};

// A WIP1.DAT record renumbered: record number p in its first 4 characters, the rest as it was.
std::string renumberWip1Record(std::string record, int64_t p);
// A WIP2.DAT record renumbered: the quoted number it begins with replaced by the quoted p (the
// text after it moves up or down with the new length; the record keeps its length). nullopt when
// the record does not begin with a quoted number.
std::optional<std::string> renumberWip2Record(std::string_view record, int64_t p);

const FileKind& wipFileKind();   // WIP.DAT and its backup WIPDATE.DAT
const FileKind& wip1FileKind();  // WIP1.DAT, WIP1DATE.DAT
const FileKind& wip2FileKind();  // WIP2.DAT, WIP2DATE.DAT
const FileKind& wip4FileKind();  // WIP4.DAT, WIP4DATE.DAT

}  // namespace est
