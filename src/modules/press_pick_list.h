#pragma once
// The press pick list of PRS: the ten press slots of the cost file beside the worksheet, each with
// its number and, for a press that is set up (a "/" in its metal plate field), its description.
// It is drawn and left on the screen while the user types the press number; nothing is changed.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace est {

inline constexpr int kPressPickListRows = 16;

// Where the list stands: `position` is the path table's entry 0, "row,column shift" (the list
// starts below the row; an empty or non-numeric entry gives row 0 and no shift).
struct PickListPlace {
  int rowAbove = 0;
  int columnShift = 0;
  bool operator==(const PickListPlace&) const = default;
};
PickListPlace pickListPlace(std::string_view position);

// Draws the list in the colours in force. `costRecord` gives record n (1-10) of the cost file;
// a part of the list that would fall off the screen is not drawn.
void showPressPickList(Console& console, std::string_view position,
                       const std::function<std::string(int64_t)>& costRecord);

}  // namespace est
