#include "modules/after_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace est {
namespace {

TEST(AfterEntry, WhatFollowsEachKindOfEntry) {
  struct Case {
    CellPosition at;
    CellAction action;
    AfterEntryStep step;
    CellPosition next;  // for NextCell
    std::string mark;
  };
  using A = CellAction;
  using S = AfterEntryStep;
  const Case cases[] = {
      {{'A', 9}, A::Stored, S::NextCell, {'A', 10}, ""},
      {{'A', 12}, A::Stored, S::NextCell, {'B', 1}, ""},
      {{'B', 5}, A::MoveUp, S::NextCell, {'B', 4}, ""},
      {{'B', 5}, A::MoveLeft, S::NextCell, {'A', 5}, ""},
      {{'B', 5}, A::MoveRight, S::NextCell, {'C', 5}, ""},
      {{'B', 5}, A::MoveDown, S::NextCell, {'B', 6}, ""},
      // Down from CAL leaves the grid for the options window, which goes back to the display.
      {{'C', 12}, A::Stored, S::OptionsWindow, {}, ""},
      {{'C', 12}, A::MoveDown, S::OptionsWindow, {}, ""},
      {{'B', 12}, A::EditAgain, S::SameCell, {}, ""},
      {{'A', 9}, A::EndEditing, S::Display, {}, "/"},
      {{'B', 4}, A::EndAfterPages, S::Display, {}, "/"},
      {{'A', 2}, A::EndAndCalculate, S::DisplayAndCalculate, {}, "//"},
      // A bindery section on C1: the display with the entry as typed.
      {{'C', 1}, A::RedrawWorksheet, S::Display, {}, ""},
      {{'A', 1}, A::OpenPressWindow, S::Window, {}, ""},
      {{'B', 1}, A::OpenStockCard, S::Window, {}, ""},
      {{'C', 3}, A::OpenBinderyWindow, S::Window, {}, ""},
  };
  for (const Case& c : cases) {
    const AfterEntry a = afterEntry(c.at, c.action);
    const std::string where = std::string(1, c.at.column) + std::to_string(c.at.row) + " action " +
                              std::to_string(static_cast<int>(c.action));
    EXPECT_EQ(a.step, c.step) << where;
    if (c.step == S::NextCell) {
      EXPECT_EQ(a.next, c.next) << where;
    }
    EXPECT_EQ(a.lastEntry, c.mark) << where;
  }
}

TEST(AfterEntry, TheDisplayStepsInvalidateTheCalculationAndResolveTheStock) {
  SharedState s;
  s.calculatedFlag = 1;
  s.stockEntry() = "56 ";
  s.stockValues[10] = 28.5f;  // left over from an inventory stock
  s.finishedWidth() = 8.5f;
  s.finishedDepth() = 11;
  s.pressSheetWidth() = 17;
  s.pressSheetDepth() = 22;
  s.pressNumber() = 99;  // a counter estimate reads no press record
  const PrecalcResult r = worksheetDisplaySteps(s, PrecalcInputs{});
  EXPECT_EQ(s.calculatedFlag, 0);
  EXPECT_TRUE(r.ranPrecalculate);
  EXPECT_EQ(s.stockCost(), 56);
  EXPECT_EQ(s.stockValues[10], 0);
  EXPECT_EQ(s.upCount(), 4);  // the pre-calculation laid 8.5 x 11 out on 17 x 22
}

}  // namespace
}  // namespace est
