#pragma once
// The totals of a job in several parts (multi-stock entry 1-5): each part's cost and price
// figures are kept per quantity in the multi-part cost file of its quotation or job, and the
// figures of the earlier parts are added to the part in hand, so that the result lines show the
// whole job. The part summary file gets one line per part for the printed forms.
#include <array>
#include <functional>
#include <memory>

#include "calc/calc_context.h"
#include "calc/vaskerod_errors.h"
#include "platform/platform.h"

namespace est {

class MultiPartTotals {
 public:
  MultiPartTotals(Platform& platform, VaskerodErrorHandler& errors) : p_(platform), errors_(errors) {}

  // For the four quantities after the calculation; again after retained or fixed prices changed
  // the results (the part's own figures are then the ones written, never the totals).
  void accumulate(CalcContext& c);

 private:
  struct Figures {
    bool known = false;
    std::array<float, 4> own{};
    std::array<float, 4> total{};
  };

  void writePartSummary(CalcContext& c, int part, int quantity);
  enum class PartsAdded { Added, Damaged, NotOpened };
  PartsAdded addEarlierParts(CalcContext& c, const std::string& path, int part, int quantity);
  void tell(CalcContext& c, const std::string& text);

  Platform& p_;
  VaskerodErrorHandler& errors_;
  std::array<Figures, 5> figures_{};
  bool practiceToldOnce_ = false;
  int openError_ = 0;
};

// The hook the calculation calls, over one MultiPartTotals for the run.
std::function<void(CalcContext&)> multiPartHook(std::shared_ptr<MultiPartTotals> totals);

}  // namespace est
