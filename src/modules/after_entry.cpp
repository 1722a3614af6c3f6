/*
 * Turns the outcome of a cell entry into the worksheet's next step. Moves pass from afterEntry
 * through moved to cellAfter, which walks columns A-C and rows 1-12; the other actions get a fixed
 * step and, where the editing ends, a mark for the last entry. That part touches no shared state.
 * worksheetDisplaySteps does: it settles the calculated flag first, then hands over to the stock
 * resolution and pre-calculation.
 */
#include "modules/after_entry.h"

namespace est {

std::optional<CellPosition> cellAfter(CellPosition at, CellMove move) {
  switch (move) {
    case CellMove::Up:
      if (at.row > 1) return CellPosition{at.column, at.row - 1};
      // B1 gives A12. A1 gives A12 as well, since there is no column before it.
      return CellPosition{at.column == 'A' ? 'A' : static_cast<char>(at.column - 1), 12};
    case CellMove::Down:
      if (at.row < 12) return CellPosition{at.column, at.row + 1};
      // Tested before the column is raised, because C has no successor; A12 goes on to B1.
      if (at.column == 'C') return std::nullopt;
      return CellPosition{static_cast<char>(at.column + 1), 1};
    case CellMove::Left:
      return CellPosition{at.column == 'A' ? 'A' : static_cast<char>(at.column - 1), at.row};
    case CellMove::Right:
      return CellPosition{at.column == 'C' ? 'C' : static_cast<char>(at.column + 1), at.row};
  }
  return at;
}

namespace {

// Only Down from C12 yields no cell; `next` then keeps its default and means nothing.
AfterEntry moved(CellPosition at, CellMove move) {
  AfterEntry a;
  const std::optional<CellPosition> next = cellAfter(at, move);
  if (!next) {
    a.step = AfterEntryStep::OptionsWindow;
    return a;
  }
  a.step = AfterEntryStep::NextCell;
  a.next = *next;
  return a;
}

AfterEntry stepTo(AfterEntryStep step, std::string mark) {
  AfterEntry a;
  a.step = step;
  a.lastEntry = std::move(mark);
  return a;
}

}  // namespace

AfterEntry afterEntry(CellPosition at, CellAction action) {
  switch (action) {
    // A stored entry advances like Down: after B12 comes C1.
    case CellAction::Stored:
    case CellAction::MoveDown:
      return moved(at, CellMove::Down);
    case CellAction::MoveUp:
      return moved(at, CellMove::Up);
    case CellAction::MoveLeft:
      return moved(at, CellMove::Left);
    case CellAction::MoveRight:
      return moved(at, CellMove::Right);
    case CellAction::EditAgain:
      return stepTo(AfterEntryStep::SameCell, {});
    case CellAction::EndEditing:
    case CellAction::EndAfterPages:
      return stepTo(AfterEntryStep::Display, "/");
    case CellAction::EndAndCalculate:
      return stepTo(AfterEntryStep::DisplayAndCalculate, "//");
    case CellAction::RedrawWorksheet:
      // The bindery section changes the column C labels.
      return stepTo(AfterEntryStep::Display, {});
    // These share one step that does not tell them apart, so the caller still needs the action to
    // know what to open.
    case CellAction::OpenCounterWindow:
    case CellAction::OpenPressWindow:
    case CellAction::OpenStockWindow:
    case CellAction::OpenStockCard:
    case CellAction::OpenVendorCatalogues:
    case CellAction::OpenBinderyWindow:
    case CellAction::StartDetailedEstimate:
    case CellAction::StartLayoutProgram:
    case CellAction::StartHelp:
      break;
  }
  return stepTo(AfterEntryStep::Window, {});
}

PrecalcResult worksheetDisplaySteps(SharedState& s, const PrecalcInputs& inputs) {
  // AutoPress trying a press keeps its results calculated unless the stock resolution reads an
  // inventory stock.
  if (!inputs.pressTrial) s.calculatedFlag = 0;
  return resolveStockAndPrecalculate(s, inputs);
}

}  // namespace est
