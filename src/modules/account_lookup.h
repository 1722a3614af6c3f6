#pragma once
// ACT, the customer box: finds a customer in the customer files the shop keeps (KVCUST says
// which), shows name, address, contact, phone, tax and salesman, lets the user revise them for the
// job, and leaves them in the job's header strings and contact name. It never writes a customer
// file: customers are added and changed in the accounting programs.
//
// The box is 40 columns by 11 rows with its top-left corner at (boxRow, boxColumn + 1); its
// message row is boxRow + 9. Keys in the box: End or ESC leaves with the values shown, R revises,
// E erases the job's customer and starts again, C leaves, Up/Down step through the customers in
// name order (the package of source 1 only).
#include <array>
#include <string>

#include "platform/console.h"
#include "platform/dos_paths.h"
#include "shared/shared_state.h"

namespace est {

inline constexpr int kAccountBoxWidth = 40;
inline constexpr int kAccountBoxHeight = 11;
inline constexpr int kAccountBoxLeftWithEsc = 99;

// boxColumn is set to 99 when the user left with ESC. quoteHeader: 0 account, 1 name, 2-4 address
// lines, 5 phone, 10 tax flag, 11 and 16 salesman code, 15 tax rate text, 17 salesman name;
// jobStrings 20 the contact. pathTable 28 gives the drive of the customer files, 38 the salesman
// file. Files are read from the shop through `paths`.
void accountLookup(Console& console, const DosPaths& paths, const std::array<float, 19>& colors, int& boxColumn,
                   int boxRow, std::array<std::string, 21>& jobStrings, std::array<std::string, 18>& quoteHeader,
                   const std::array<std::string, PathEntry::kCount>& pathTable);

// The same over the shared state's arrays.
void accountLookup(Console& console, const DosPaths& paths, SharedState& state, int& boxColumn, int boxRow);

}  // namespace est
