/*
 * Prices the bindery rows of the worksheet for one quantity and keeps cost, spoilage percent and
 * spoilage sheets of each row in rowCosts[0]. For each row the operation's record is read and
 * priced by the general formula; padding, packaging and the cutter build on that result in steps
 * of their own. The cutter's earlier passes are kept apart but also included in its row, until
 * finishBinderyTotal takes them out again and adds up the section. That function therefore runs
 * once after each computeBinderySection. computePrepressHours derives hours from entered costs,
 * for the first quantity only.
 */
#include "calc/bindery_section.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "modules/precalculate.h"
#include "modules/screen_lines.h"
#include "shared/cost_file.h"
#include "shared/numbers.h"
#include "shared/picture.h"
#include "shared/rate_files.h"
#include "shared/speed_model.h"

namespace est {

namespace {

constexpr int kFirstRow = 2;
constexpr int kLastRow = 11;
constexpr int kPaddingRow = 4;
constexpr int kCutterRow = 6;
// Where the second cutting pass is kept: cost, spoilage percent and spoilage sheets.
constexpr int kSecondPass = 12;
// One array holds three figures per row: row 6 uses elements 6, 18 and 30. The second pass takes
// 12, 24 and 36, the last element of the 37, so a further row would not fit.
constexpr int kSpoilPctOffset = 12;
constexpr int kSpoilSheetsOffset = 24;
constexpr int kCostColumn = 43;

// calcScratch slots.
constexpr int kSetupCostTotal = 8;
constexpr int kBinderyHours = 10;
// Rows 2 to 11 use slots 11 to 20, directly before the two slots of the cutter's earlier passes.
constexpr int kRowSetupMinutes = 9;  // + row
constexpr int kPressSheetCutMinutes = 21;
constexpr int kParentCutMinutes = 22;

constexpr float kStandardCaliper = 0.004f;
// A letter-size sheet in square inches: padding material is priced per letter-size pad.
constexpr float kLetterArea = 93.5f;
constexpr int kWeightPerM = 2;
constexpr int kSpeedPct2 = 5;
constexpr int kMarkupSpoilageCurvePct = 15;
constexpr int kMarkupSpoilageCurveM = 16;
constexpr int kWarningBeepHertz = 2000;

constexpr std::string_view kNoParentSheet = "               No PARS, used PSS!";
constexpr std::string_view kDefaultMoneyPicture = "$$#####.##";

// The option codes are found anywhere in the operation name. "/S" and "/P" would also be found
// inside "/SG", "/PD" and "/PK", which are codes of their own, so those do not count for them.
bool hasCode(std::string_view code, std::string_view mark) {
  for (size_t at = code.find(mark); at != std::string_view::npos; at = code.find(mark, at + 1)) {
    // The character behind the mark decides, and the search goes on after a mismatch: "/SG /S"
    // does hold "/S", "/SG" alone does not.
    const char next = at + mark.size() < code.size() ? code[at + mark.size()] : '\0';
    if (mark == "/S" && next == 'G') continue;
    if (mark == "/P" && (next == 'D' || next == 'K')) continue;
    return true;
  }
  return false;
}

bool containsText(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The value of the text after the first occurrence of a mark; 0 when there is none.
float numberAfter(std::string_view text, std::string_view mark) {
  const size_t at = text.find(mark);
  return at == std::string_view::npos ? 0.0f : basicVal(text.substr(at + mark.size()));
}

std::string moneyPicture(const SharedState& s) {
  return s.fmtMoney.empty() ? std::string(kDefaultMoneyPicture) : s.fmtMoney;
}

// A bindery record's parameters, kept for the row while the cutter prices its passes.
struct BinderyRecord {
  int record = 0;
  std::string code;
  float rate = 0;
  float spoilagePct = 0;
  float minSpoilagePct = 0;
  float mrSheets = 0;
  float setupMinutes = 0;
  float extraSetupMinutes = 0;
  float baseSpeed = 0;
  float maxSpeed = 0;
  float curvePct = 0;
  bool speedTable = false;  // "ML": the speed-model table replaces the curve
  float curveM = 0;
  float extra = 0;         // VAL of parameter 13
  bool hasMinimum = false;  // parameter 13 holds "/" and a minimum charge
  float minimum = 0;

  bool has(std::string_view mark) const { return hasCode(code, mark); }
};

BinderyRecord readBinderyRecord(const RecordView& v, int record) {
  BinderyRecord op;
  op.record = record;
  op.code = v.element(2);
  op.rate = v.value(3);
  op.spoilagePct = v.value(4);
  op.minSpoilagePct = v.value(5);
  op.mrSheets = v.value(6);
  op.setupMinutes = v.value(7);
  op.extraSetupMinutes = v.value(8);
  op.baseSpeed = v.value(9);
  op.maxSpeed = v.value(10);
  const std::string curve = v.element(11);
  // With a speed table the curve percentage is set to 0, as the text holds the mark and not a
  // number.
  op.speedTable = containsText(curve, "ML") || containsText(curve, "ml");
  op.curvePct = op.speedTable ? 0.0f : basicVal(curve);
  op.curveM = v.value(12);
  const std::string extra = v.element(13);
  // Parameter 13 can carry two numbers: "5/25" gives an extra of 5 and a minimum of 25, since VAL
  // stops at the slash.
  op.extra = basicVal(extra);
  op.hasMinimum = containsText(extra, "/");
  op.minimum = numberAfter(extra, "/");
  return op;
}

// The same records are read for each of the four quantities; their figures are worked out once
// per content of the record.
BinderyRecord cachedBinderyRecord(const RecordView& v, int record) {
  struct Entry {
    std::string bytes;
    BinderyRecord op;
  };
  // One entry per record number, held per thread so that no locking is needed. Numbers outside
  // 0-95 are read each time.
  thread_local std::array<Entry, 96> cache;
  if (record < 0 || static_cast<size_t>(record) >= cache.size()) return readBinderyRecord(v, record);
  Entry& e = cache[static_cast<size_t>(record)];
  // The bytes are compared, not just the number, so an edited record is worked out again.
  if (e.bytes != v.bytes()) {
    e.op = readBinderyRecord(v, record);
    e.bytes = v.bytes();
  }
  return e.op;
}

// What pricing one operation leaves for the padding, packaging and "/A" steps and the hours.
struct Priced {
  SetupDigits digits;
  float divisor = 0;
  float sheetWidth = 0;
  float sheetDepth = 0;
  float speed = 0;
  float setupCost = 0;
  float runCost = 0;
  float mrCost = 0;
  float portionSetAside = 1;  // the "/A" operation's share of the quantity
};

class BinderyPricer {
 public:
  explicit BinderyPricer(CalcContext& c) : c_(c), s_(c.s), rc_(c.s.rowCosts[0]) {}

  void run() {
    if (c_.drawing()) {
      useColors(*c_.console, s_.colorTable, ColorRole::kData);
      c_.console->printAt(3, 26, formatUsing(moneyPicture(s_), s_.stockCost()));
    }
    // Clears the second pass along with the rows. The cutter later adds to those elements and
    // relies on their starting at 0.
    for (int k = kFirstRow; k <= kSecondPass; ++k) {
      rc_[k] = rc_[k + kSpoilPctOffset] = rc_[k + kSpoilSheetsOffset] = 0;
    }
    s_.calcScratch[kBinderyHours] = 0;
    s_.cutCount = 0;
    parentCut_ = 0;
    if (s_.lockedPressSpeed() > 10) s_.difficulty() = 5;
    // Leaves all rows at 0 when there is no quantity to price.
    if (basicInt(s_.quantity1()) == 0) return;

    const float m = s_.multiStock();
    // Takes the first decimal as the section number. 2.3 is held in single precision as slightly
    // less or more, so the fraction times 10 may be 2.9999; adding 0.0999 before cutting gives 3.
    // Digits other than 1 to 3 count as no section.
    const float section = basicFix((m - basicFix(m)) * 10 + 0.0999f);
    const int sectionDigit = section >= 1 && section <= 3 ? static_cast<int>(section) : 0;

    for (int k = kFirstRow; k <= kLastRow; ++k) priceRow(k, sectionDigit);
  }

 private:
  bool firstQuantity() const { return c_.quantityIndex == 1; }
  float absUp() const { return std::fabs(s_.upCount()); }

  std::string label(std::string_view figure) const {
    return "bindery C" + std::to_string(k_) + " " + std::string(figure);
  }

  // A zero divisor gives 0 and one note per figure and quantity, however often it is met.
  float divide(float q, float d, std::string_view figure) {
    // The note's text is made only when there is a note to make.
    if (d != 0) {
      // A quotient too large for the type is treated like a zero divisor and goes on to the noting
      // division below.
      const float r = q / d;
      if (std::isfinite(r)) return r;
    }
    const size_t before = c_.zeroed.size();
    const float r = c_.divide(q, d, label(figure));
    dropRepeatedNote(before);
    return r;
  }
  double divide(double q, double d, std::string_view figure) {
    if (d != 0) {
      const double r = q / d;
      if (std::isfinite(r)) return r;
    }
    const size_t before = c_.zeroed.size();
    const double r = c_.divide(q, d, label(figure));
    dropRepeatedNote(before);
    return r;
  }
  void dropRepeatedNote(size_t before) {
    if (c_.zeroed.size() == before || before == 0) return;
    const auto last = c_.zeroed.end() - 1;
    // Looks for the same note among the earlier ones and removes the new one if it is found.
    // Nothing is done when no note was added or when it is the first.
    if (std::find(c_.zeroed.begin(), last, *last) != last) c_.zeroed.pop_back();
  }

  // A cost with no hourly rate has no hours; a zero cost needs no rate at all.
  float hoursOf(float cost) { return cost == 0 ? 0.0f : divide(cost, op_.rate, "hours"); }
  // Set-up money turned back into time: 30.00 at 60 an hour is 30 minutes.
  float minutesOf(float setupCost) {
    return setupCost == 0 ? 0.0f : divide(setupCost * 60, op_.rate, "set-up minutes");
  }

  void priceRow(int k, int sectionDigit) {
    k_ = k;
    const float v = s_.wsColumn3[k];
    Priced priced;
    // Written as a negation so that a value that is not a number is skipped as well. The cutter
    // goes on without an entry here, because its cuts may follow from the up and out counts.
    if (!(v > 0) && k != kCutterRow) {
      rc_[k] = 0;
      showRowCost(k);
      return;
    }

    const int record = binderyRecordNumber(k - 1, sectionDigit);
    // Binding comes first, since the operation is read from the bindery view.
    bindCostRecord(s_, record, c_.sources.costRecord ? c_.sources.costRecord(record) : std::string());
    op_ = cachedBinderyRecord(s_.binderyView, record);
    if (s_.stockValues[kWeightPerM] > 0) s_.parentWidth = basicVal(s_.stockTexts[3]);

    // Set anew for each row, as the cutter and the signature set work with changed values while
    // they price.
    up_ = absUp();
    sheets_ = s_.pressSheets();
    signatureMultiplier_ = 0;

    if (k == kCutterRow) {
      cut();
    } else {
      // The general price comes first because the steps after it use its speed, divisor, sheet
      // size and spoilage. Padding and packaging then replace the row's cost.
      priced = op_.has("/SG") ? priceSignatureSet(v) : priceGeneral(v, nullptr);
      if (k == kPaddingRow || op_.has("/PD")) pad(v, priced);
      if (op_.has("/PK")) package(priced);
      // The cost becomes the run plus material by sheet width and pieces. With an entry of 1, a
      // width of 10, 1000 pieces, a full share and a rate of 0.5, the material is 1 x 10 x 1000 x
      // 0.5 / 1000 = 5.
      if (op_.has("/A") && v > 0) rc_[k] = priced.runCost + v * priced.sheetWidth * s_.effectiveQuantity *
                                                            priced.portionSetAside * op_.extra / 1000;
    }

    // Done before the minimum charge: a cost that is not a number compares as not below the
    // minimum and would slip past it.
    keepFinite(k);
    if (k == kCutterRow) keepFinite(kSecondPass);
    applyMinimumCharge(k, v);
    showRowCost(k);

    // Padding, packaging and the cutter record their set-up themselves; taking them here too would
    // count it twice.
    const bool general = !op_.has("/PD") && !op_.has("/PK") && k != kPaddingRow && k != kCutterRow;
    if (firstQuantity() && general) {
      s_.calcScratch[k + kRowSetupMinutes] = minutesOf(priced.setupCost);
      s_.calcScratch[kSetupCostTotal] += priced.setupCost;
    }
    // Comes after the minimum charge, so the hours match what is charged: 25 at 50 an hour is half
    // an hour. For the cutter the earlier passes are still included.
    s_.calcScratch[kBinderyHours] += hoursOf(rc_[k]);
  }

  void applyMinimumCharge(int k, float v) {
    // The weight-and-unit-rate code carries a rate where the others carry a minimum.
    if (op_.has("/D") || !op_.hasMinimum) return;
    // The cutter can have made cuts with no entry in its row, so the cuts themselves also bring
    // the minimum into force.
    const bool inForce = v != 0 || (k == kCutterRow && (s_.cutCount != 0 || parentCut_ != 0));
    if (inForce && rc_[k] < op_.minimum) rc_[k] = op_.minimum;
  }

  void showRowCost(int k) {
    if (!firstQuantity() || !c_.drawing()) return;
    useColors(*c_.console, s_.colorTable, ColorRole::kData);
    c_.console->printAt(k + 2, kCostColumn, formatUsing(moneyPicture(s_), rc_[k]));
  }

  // A record full of nonsense still leaves figures the price can add up.
  void keepFinite(int k) {
    for (int e : {k, k + kSpoilPctOffset, k + kSpoilSheetsOffset}) {
      if (!std::isfinite(rc_[e])) {
        rc_[e] = 0;
        c_.zeroed.push_back({c_.quantityIndex, label("cost")});
      }
    }
  }

  // Priced once per signature set: one sheet and the forms without parts and on-count; the
  // forms then count the parts again, and the on-count only where the up count holds it.
  Priced priceSignatureSet(float v) {
    const double q = basicInt(s_.quantity1());
    // With 10,000 forms and 5 percent overrun this gives 10,500; if the overrun concerns stock
    // only, it stays at 10,000.
    const double forms = c_.overrunStockOnly ? q : q + basicVal(s_.overrunEntry()) * q / 100;
    // Keeps the number of signatures while the set is priced as one sheet. priceGeneral uses it to
    // bring the spoilage back up to all of them.
    signatureMultiplier_ = sheets_;
    sheets_ = 1;
    s_.effectiveQuantity = toSingle(forms);
    const Priced priced = priceGeneral(v, nullptr);
    sheets_ = s_.pressSheets();
    signatureMultiplier_ = 0;
    // The quantity is rebuilt, not restored, and stays in the shared state for the rows that
    // follow: 10,500 forms of 2 parts give 21,000.
    double e = forms * s_.carbonlessParts;
    if (up_ >= c_.onMultiplier && c_.onMultiplier > 0) e *= c_.onMultiplier;
    s_.effectiveQuantity = toSingle(e);
    return priced;
  }

  // The general operation; a fixed divisor is the cutter's own for its automatic passes.
  Priced priceGeneral(float v, const float* fixedDivisor) {
    const int k = k_;
    // Cleared before the entry is tested, so a row without one ends at 0, and because the cutter
    // comes through here several times for the same row.
    rc_[k] = rc_[k + kSpoilPctOffset] = rc_[k + kSpoilSheetsOffset] = 0;
    Priced o;
    if (!(v > 0)) return o;
    o.digits = setupDigits(v);
    const float n = o.digits.setups;
    const float sheetSize = o.digits.sheetSize;
    const float runs = o.digits.extraRuns;
    const float d = o.digits.difficulty;
    float p = o.digits.portion;
    const float e = s_.effectiveQuantity;
    const float caliper = s_.caliper();
    const bool book = s_.bookMode != 0;

    // The divisor is the number of pieces handled at once. Parent sheets cut 4 out with 2 up give
    // 8, press sheets give the up count, and finished pieces give 1.
    if (fixedDivisor != nullptr) {
      o.divisor = *fixedDivisor;
    } else if (sheetSize >= 2 && s_.outCount >= 2) {
      o.divisor = s_.outCount * (up_ >= 2 ? up_ : 1);
    } else {
      o.divisor = sheetSize >= 1 ? up_ : 1;
    }

    // A parent sheet without a size cannot be measured, so the press sheet stands in for it.
    const float parentDepth = parseSheetSize(s_.stockTexts[3]).depth;
    const bool noParentSize = !(s_.parentWidth > 0) || !(parentDepth > 0);
    // Shown with the row's cost, so the later quantities do not blank the cost shown.
    if (sheetSize >= 2 && noParentSize && firstQuantity() && c_.drawing()) {
      useColors(*c_.console, s_.colorTable, ColorRole::kData);
      c_.console->printAt(k + 2, kCostColumn, kNoParentSheet);
      c_.tone(kWarningBeepHertz, 1);
    }
    if (sheetSize >= 2 && s_.outCount >= 2 && !noParentSize) {
      o.sheetWidth = s_.parentWidth;
      o.sheetDepth = parentDepth;
    } else if (sheetSize >= 1) {
      o.sheetWidth = s_.pressSheetWidth();
      o.sheetDepth = s_.pressSheetDepth();
    } else {
      o.sheetWidth = s_.finishedWidth();
      o.sheetDepth = s_.finishedDepth();
    }

    // The share is set aside and the operation priced for the whole quantity; the material step in
    // priceRow applies it afterwards.
    if (op_.has("/A")) {
      o.portionSetAside = p;
      p = 1;
    }
    // The portion is divided by the parts here and the spoilage sheets are multiplied by them
    // further down, so both places must change together.
    const bool crash = op_.has("/C") && s_.padding() > 0;
    if (crash && s_.carbonlessParts > 1) p = p / s_.carbonlessParts;

    // Speed.
    float speed = 0;
    if (op_.speedTable && op_.record > 0) {
      const std::string table =
          c_.sources.speedModelRecord ? c_.sources.speedModelRecord(op_.record) : std::string();
      speed = est::speedTable(table, divide(e, o.divisor, "speed"), op_.baseSpeed, op_.maxSpeed);
    } else {
      float curve = 0;
      if (op_.curvePct != 0) {
        // The arc tangent makes long runs faster with a natural limit. With 20 percent, a curve
        // quantity of 10 thousand and 10,000 pieces, atan(1) = 0.785 gives 15.7 percent more
        // speed; no run gains more than about 31.4.
        curve = op_.curvePct * std::atan(divide(p * e, op_.curveM * o.divisor * 1000, "speed")) / 100;
      }
      // Difficulty 5 leaves the base speed as it is, and 4 gives 80 percent of it.
      speed = (d / 5) * op_.baseSpeed * (curve + 1);
    }
    // The record's speed holds for a caliper of 0.004, so stock of 0.008 runs at half of it.
    // Without a caliper the speed becomes 0 and a note is made.
    if (op_.has("/T") && !op_.has("/M")) speed = divide(speed, caliper, "speed") * kStandardCaliper;

    // Spoilage percent, in double precision.
    double spoil = 5.0 / d * op_.spoilagePct;
    const double spoilCurvePct = basicVal(s_.jobStrings[kMarkupSpoilageCurvePct]);
    if (spoilCurvePct != 0) {
      const double reach = divide(double{p} * (runs + n) * e,
                                  double{basicVal(s_.jobStrings[kMarkupSpoilageCurveM])} * o.divisor * 1000,
                                  "spoilage percent");
      spoil *= 1 - spoilCurvePct * std::atan(reach) / 100;
    }
    float spoilPct = toSingle(spoil);

    if (op_.has("/S")) {
      // A higher factor means faster and less waste; an unset or negative one counts as 1. The
      // stock's percentage acts the same way: 80 turns a speed of 5000 into 4000 and a spoilage of
      // 2 percent into 2.5.
      float f = s_.binderySpeedFactor();
      if (f <= 0) f = 1;
      spoilPct = spoilPct / f;
      speed = speed * f;
      const float pct2 = s_.stockValues[kSpeedPct2];
      if (s_.stockNumber() > 0 && pct2 > 0) {
        speed = basicInt(speed * pct2 / 100 + 0.5f);
        spoilPct = spoilPct / pct2 * 100;
      }
    }

    // The limits hold for the adjusted figures but come before the length conversion below, which
    // may take the speed past the record's maximum.
    if (speed > op_.maxSpeed) speed = op_.maxSpeed;
    if (spoilPct < op_.minSpoilagePct) spoilPct = op_.minSpoilagePct;

    if (op_.has("/L")) {
      if (!op_.has("/F") || !book) {
        // The record's speed is for 11 inches of length, so a depth of 22 halves it.
        speed = divide(speed, o.sheetDepth, "speed") * 11;
      } else if (up_ == 2) {
        speed = divide(speed, s_.pressSheetWidth(), "speed") * 11;
      } else {
        speed = std::sqrt(up_) * divide(speed, s_.pressSheetDepth(), "speed") * 11;
      }
    }
    o.speed = speed;

    // Set-up.
    if (n > 0) {
      // mrCost holds the first set-up alone, which padding charges on its own. With 12 minutes, 5
      // for each further one, three set-ups and 60 an hour, it is 12 and the full set-up cost 22.
      o.mrCost = op_.setupMinutes * op_.rate / 60;
      o.setupCost = (op_.setupMinutes + (n - 1) * op_.extraSetupMinutes) * op_.rate / 60;
    }

    // Spoilage sheets and the run.
    float spoilSheets = divide(spoilPct, o.divisor * 100, "spoilage sheets") * p * sheets_ * e + op_.mrSheets;
    if (crash) spoilSheets *= s_.carbonlessParts;
    const float pieces = divide(p * sheets_, o.divisor, "run cost") * e;
    // Without a speed the run cost stays 0 instead of being divided by it.
    if (speed > 0) o.runCost = op_.rate * (pieces + spoilSheets) / speed;

    if (k == kCutterRow && op_.has("/H")) {
      const float height = numberAfter(op_.code, "/H");
      if (e != 0 && o.runCost != 0 && caliper != 0 && height != 0) {
        // Charges full lifts. A height of 2 and a caliper of 0.004 give 500 sheets per lift, so
        // 1200 sheets make 2.4 lifts, rounded up to 3 by the doubled minus sign and charged as
        // 1500.
        const float perLift = height / caliper;
        const float lifts = -basicInt(-divide(e, o.divisor * perLift, "lifts"));
        o.runCost = op_.rate * (p * sheets_ * lifts * perLift + spoilSheets) / speed;
      }
    }

    const bool weight = op_.has("/#") || op_.has("/D");
    if (weight) {
      const float weightPerM = s_.stockValues[kWeightPerM];
      o.runCost = 0;
      if (weightPerM != 0) {
        // A press sheet that does not fit the parent sheet still weighs one sheet's worth.
        const float out = s_.outCount == 0 ? 1.0f : s_.outCount;
        // The weight of the stock used: one sheet, 2 up, 2 out, 100 per thousand and 10,000 pieces
        // give 10,000 / 4000 x 100 = 250. The run is then charged by weight and no longer by
        // pieces.
        const float w = divide(sheets_, up_ * out * 1000, "stock weight") * weightPerM * p * c_.usageFraction * e;
        if (speed > 0) o.runCost = w / speed * op_.rate;
        if (op_.has("/D")) o.runCost += v * w * op_.minimum;
        // The code itself may start with a number, the weight one container holds. A weight of 250
        // at 40 each is 6.25, and adding 0.99 before cutting makes it 7.
        const float capacity = basicVal(op_.code);
        if (capacity > 0) o.runCost += basicInt(w / capacity + 0.99f) * op_.extra;
      }
    }

    const bool piecework = op_.has("/M");
    const bool perMinute = piecework && !op_.has("/MX");
    if (weight || piecework || op_.has("/PK") || op_.has("/PD") || n <= 0) {
      // Make-ready sheets are taken out before the multiplication and added back, so they count
      // once: 120 sheets, 20 of them make-ready, with one extra run give 100 x 2 + 20 = 220.
      spoilSheets = (spoilSheets - op_.mrSheets) * (runs + 1) + op_.mrSheets;
    } else {
      spoilSheets = (spoilSheets - op_.mrSheets) * ((runs + 1) + (n - 1) * op_.extra / 100) + op_.mrSheets;
    }
    // Uses the plain text search because this is meant for "/SG", which hasCode would not accept
    // as "/S". The multiplier is above 0 only while a signature set is priced.
    if (containsText(op_.code, "/S") && signatureMultiplier_ > 0) {
      spoilSheets *= signatureMultiplier_;
      spoilPct = divide(spoilSheets, e, "spoilage percent") * 100;
    }

    if (piecework && n > 0) {
      const float perSetup = basicInt(sheets_ + 0.99f);
      o.setupCost = divide(op_.extraSetupMinutes * op_.rate * p * perSetup, o.divisor * 60, "set-up cost");
      if (perMinute && op_.extra > 0) o.setupCost = o.setupCost * e / op_.extra;
      // Compares the signatures with the number handled together. Five by twos give 2.5, rounded
      // up to 3 passes; two with room for five give 0.4, and as FIX(2.5) = 2 sets fit, half a
      // pass. Zero sheets go through divide, so the result is 0 with a note.
      const float r = perSetup / n;
      float m = 1;
      if (r > 1) {
        m = basicInt(r + 0.99f);
      } else if (r < 1) {
        const float whole = perSetup == 0 ? divide(n, perSetup, "run cost") : basicFix(n / perSetup);
        m = divide(1.0f, whole, "run cost");
      }
      o.runCost = divide(op_.rate * (divide(p, o.divisor, "run cost") * e + divide(spoilSheets, sheets_, "run cost")) * m,
                         speed, "run cost");
      if (perMinute && sheetSize == 0 && book && op_.has("/P")) {
        o.setupCost = std::fabs(s_.sides()) * divide(o.setupCost, perSetup, "set-up cost") * 0.5f;
      }
      // 250 is 1 / 0.004, so the standard caliper leaves the cost unchanged and thicker stock
      // raises it in proportion. The make-ready cost is added after that scaling.
      o.setupCost = op_.has("/T") ? o.setupCost * caliper * 250 + o.mrCost : o.setupCost + o.mrCost;
    }

    const bool runsCount = !weight && !op_.has("/PK") && !op_.has("/PD") && !op_.has("/A") &&
                           k != kPaddingRow && !perMinute;
    if (runsCount) {
      // With set-ups, the first run counts as 1 and each further set-up adds the record's
      // percentage: three at 10 percent give 1.2. Without a set-up only the extra runs are
      // charged.
      o.runCost *= n >= 1 ? (runs + 1) + (n - 1) * op_.extra / 100 : runs;
      if (sheetSize == 0 && book && op_.has("/P")) {
        o.runCost = divide(o.runCost * std::fabs(s_.sides()), sheets_, "run cost") * 0.5f;
      }
    }

    // Turns the operation's own sheets into press sheets: 10 parent sheets with a divisor of 8 and
    // 2 up become 40.
    spoilSheets = divide(spoilSheets * o.divisor, up_, "spoilage sheets");
    rc_[k + kSpoilPctOffset] = spoilPct;
    rc_[k + kSpoilSheetsOffset] = spoilSheets;
    rc_[k] = o.setupCost + o.runCost;
    return o;
  }

  void pad(float v, const Priced& o) {
    if (v == 0) return;
    const int k = k_;
    const float n = o.digits.setups;  // sheets per pad
    const float runs = o.digits.extraRuns;
    const float p = o.digits.portion;
    const float e = s_.effectiveQuantity;
    // Without a speed only the set-up and the pads are charged.
    float cost = 0;
    if (o.speed > 0) {
      // Uses the spoilage percentage that priceGeneral stored for this row, so that call has to
      // come first.
      cost = divide(1 + rc_[k + kSpoilPctOffset] / 100, o.divisor * o.speed, "padding") * p * sheets_ *
             o.sheetWidth * e;
    }
    cost = o.mrCost + (runs + 1) * cost * op_.rate * kStandardCaliper;
    // The make-ready cost is taken out before dividing by the caliper and the sheets per pad and
    // added back whole, so thickness does not change it.
    if (!op_.has("/T")) cost = divide(cost - o.mrCost, s_.caliper() * n * 1000, "padding") + o.mrCost;
    if (n >= 10) {
      const float material =
          op_.has("/PDF") ? op_.extra : o.sheetWidth * op_.extra * o.sheetDepth / kLetterArea;
      // Material and handling are charged per pad: 10,000 sheets at 50 to a pad are 200 pads.
      // Entries under 10 sheets are not charged for pads.
      cost += divide(p, n * o.divisor, "padding") * sheets_ * e *
              (material + op_.extraSetupMinutes * op_.rate / 60);
    }
    rc_[k] = cost;
    if (firstQuantity()) {
      s_.calcScratch[k + kRowSetupMinutes] = minutesOf(o.mrCost);
      s_.calcScratch[kSetupCostTotal] += o.mrCost;
    }
  }

  void package(const Priced& o) {
    const int k = k_;
    const float runs = o.digits.extraRuns;
    const float p = o.digits.portion;
    const float e = s_.effectiveQuantity;
    float speed = o.speed;
    // Takes back the caliper correction that priceGeneral made for "/T" without "/M", since 0.004
    // x 250 is 1.
    if (op_.has("/T")) speed = speed * s_.caliper() * 250;
    float perPackage = 0;
    if (o.digits.setups > 1) {
      // A count above 1 in the entry is the package size; otherwise the record's size applies,
      // fitted to the caliper and the sides where the codes ask for it. At 0.008 a package of 500
      // becomes 250.
      perPackage = o.digits.setups;
    } else {
      perPackage = op_.extra;
      if (op_.has("/T")) perPackage = divide(perPackage, s_.caliper(), "packaging") * kStandardCaliper;
      if (op_.has("/P")) perPackage = divide(perPackage, std::fabs(s_.sides()) * 0.5f, "packaging");
    }
    // Without a speed only the set-up is charged.
    float hours = 0;
    if (speed > 0) {
      const float packages = s_.bookMode != 0 ? divide(p, perPackage, "packaging") * e
                                              : divide(p, o.divisor * perPackage, "packaging") * sheets_ * e;
      // A part package counts as a whole one from about a fifth upward: 12.3 gives 13, while 12.1
      // stays at 12.
      hours = basicInt(packages + 0.8f) / speed;
    }
    // Further runs repeat the packing time but not the set-up.
    rc_[k] = (hours * (runs + 1) + op_.setupMinutes / 60) * op_.rate;
    if (firstQuantity()) {
      s_.calcScratch[k + kRowSetupMinutes] = op_.setupMinutes;
      s_.calcScratch[kSetupCostTotal] += op_.setupMinutes * op_.rate / 60;
    }
  }

  // The cutter's figures of the pass just priced go to the second-pass elements.
  void moveToSecondPass(bool add) {
    // Empties the cutter's own elements after the move, so they hold only what is priced next.
    // With add, a parent-sheet pass already kept there is preserved.
    for (int offset : {0, kSpoilPctOffset, kSpoilSheetsOffset}) {
      float& to = rc_[kSecondPass + offset];
      to = add ? to + rc_[kCutterRow + offset] : rc_[kCutterRow + offset];
      rc_[kCutterRow + offset] = 0;
    }
  }

  void recordPassSetup(int minutesSlot, const Priced& o) {
    if (!firstQuantity()) return;
    s_.calcScratch[minutesSlot] = minutesOf(o.setupCost);
    s_.calcScratch[kSetupCostTotal] += o.setupCost;
  }

  void cut() {
    const std::string& entry = s_.trimEntry();
    const size_t slash = entry.find('/');
    if (slash != std::string::npos) {
      // "cuts/first cuts": the cuts made before the trim are priced as the second pass.
      s_.trimCuts() = basicVal(std::string_view(entry).substr(0, slash));
      s_.cutCount = basicVal(std::string_view(entry).substr(slash + 1));
      rc_[kSecondPass] = rc_[kSecondPass + kSpoilPctOffset] = rc_[kSecondPass + kSpoilSheetsOffset] = 0;
      if (s_.cutCount > 0) {
        const Priced first = priceGeneral(s_.cutCount, nullptr);
        moveToSecondPass(false);
        recordPassSetup(kPressSheetCutMinutes, first);
      }
    } else {
      // AutoCut: the cutter prices the parent-sheet pass first, then the press-sheet pass.
      const bool segments = s_.segmentRuns() > 0;
      const float out = s_.outCount;
      if (out >= 2) {
        // Half the pieces out of the parent sheet are counted as cuts: 4 out give 2. The pieces
        // per sheet go in as a fixed divisor, so priceGeneral does not choose its own.
        const float cuts = basicRound(out * 0.5f);
        float divisor = out;
        if (up_ >= 2) {
          divisor = out * up_;
        } else if (segments) {
          divisor = out + 2;
        }
        // The count and its decimal form one entry that setupDigits decodes like a typed one, so
        // the decimal is part of the instruction and not a fraction of a cut.
        parentCut_ = cuts + 0.2f;
        const Priced parent = priceGeneral(parentCut_, &divisor);
        moveToSecondPass(false);
        recordPassSetup(kParentCutMinutes, parent);
      }
      if (up_ >= 2 || segments) {
        const float savedUp = up_;
        const float savedSheets = sheets_;
        // Segments with fewer than 2 up are priced as 2 up with whole sheets. The saved values go
        // back afterwards, because the trim below is priced with the real ones.
        if (up_ < 2) {
          up_ = 2;
          sheets_ = basicInt(sheets_);
        }
        const float cuts = basicRound(up_ * 0.5f);
        const float divisor = up_;
        const Priced press = priceGeneral(cuts + 0.1f, &divisor);
        moveToSecondPass(true);
        recordPassSetup(kPressSheetCutMinutes, press);
        // Left in the shared state, where applyMinimumCharge sees that cuts were made.
        s_.cutCount = cuts + 0.1f;
        up_ = savedUp;
        sheets_ = savedSheets;
      }
    }
    // Priced last, when the earlier passes have already been moved out of the row that this call
    // overwrites.
    if (s_.trimCuts() != 0) {
      const Priced trim = priceGeneral(s_.trimCuts(), nullptr);
      recordPassSetup(kCutterRow + kRowSetupMinutes, trim);
    }
    // The row now holds all passes, so the minimum charge, the hours and the cost on the screen
    // cover the cutter as a whole.
    rc_[kCutterRow] += rc_[kSecondPass];
  }

  CalcContext& c_;
  SharedState& s_;
  std::array<float, 37>& rc_;
  int k_ = 0;
  BinderyRecord op_;
  float up_ = 0;      // the up count the operation is priced with
  float sheets_ = 0;  // the press sheets it is priced with
  float signatureMultiplier_ = 0;  // the signatures while a "/SG" set is priced
  float parentCut_ = 0;
};

}  // namespace

void computeBinderySection(CalcContext& c) {
  c.announce(withQuantityNumber("Calculating Bindery Section", c.quantityIndex));
  BinderyPricer(c).run();
}

void finishBinderyTotal(CalcContext& c) {
  auto& rc = c.s.rowCosts[0];
  // Trim of 20 and earlier passes of 15 stand as 35 in the row; this brings it back to 20, so the
  // sum counts the 15 once. A minimum charge of 50 becomes 35 + 15 and is kept in the total.
  rc[kCutterRow] -= rc[kSecondPass];
  float sum = 0;
  for (int k = kFirstRow; k <= kSecondPass; ++k) sum += rc[k];
  c.s.calcWork[27] = sum;
}

void computePrepressHours(CalcContext& c) {
  if (c.quantityIndex != 1) return;
  SharedState& s = c.s;
  float& cameraHours = s.cameraHours();

  // Works the hours out when none are entered, or when they stand at -1 and the first production
  // item is in use. Another negative value is kept as a signal for the camera cost step below.
  if (cameraHours == 0 || (basicVal(s.productionItems[1]) > 0 && cameraHours == -1)) {
    float minutes = 0;
    // Adds every fifth element from 0 to 55, twelve figures in minutes.
    for (int k = 0; k <= 55; k += 5) minutes += s.productionCosts[k];
    // Gives hours to two decimals: 100 minutes are 10,050 / 60 = 167.5, cut to 167, so 1.67.
    cameraHours = basicInt((minutes * 100 + 50) / 60) / 100;
  }

  const float pmsCost = basicVal(s.optionEntries[2]);
  s.prepressMarks[2] = pmsCost == 0 ? 0.0f : c.divide(pmsCost, c.pressRate, "PMS mixing hours");

  if (s.typeCost() > 0 && s.typesettingHours() <= 0) {
    // The rate has to be loaded before it is tested. Hours that were entered are kept, and without
    // a rate they stay as they are.
    loadTypesettingRate(s, c.sources.typesettingRateRecord ? c.sources.typesettingRateRecord() : std::string());
    if (s.typesettingRate() > 0) s.typesettingHours() = c.divide(s.typeCost(), s.typesettingRate(), "typesetting hours");
  }

  if (s.artCost() > 0 && s.artMinutes() <= 0) {
    const float rate = artHourlyRate(c.sources.artRateText ? c.sources.artRateText() : std::string());
    // Whole minutes: a cost of 30 at 45 an hour is 40.
    if (rate > 0) s.artMinutes() = basicInt(c.divide(s.artCost(), rate, "art minutes") * 60 + 0.5f);
  }

  if (s.cameraCost() > 0 && cameraHours < 0) {
    const int record = CostRecord::kCameraRate;
    // The record is bound first because the rate comes from its view.
    bindCostRecord(s, record, c.sources.costRecord ? c.sources.costRecord(record) : std::string());
    const float rate = s.speedTableView.value(14);
    if (rate > 0) cameraHours = c.divide(s.cameraCost(), rate, "camera hours");
  }
  // Only now may a negative value be cleared, since the step above depends on it.
  if (cameraHours < 0) cameraHours = 0;

  const float deliveryRate = basicVal(s.jobStrings[11]);
  if (deliveryRate > 0) s.prepressMarks[3] = basicVal(s.optionEntries[4]) / deliveryRate;
}

// Exchanges the two costs, so a second call puts them back.
void exchangeAutoStripCost(SharedState& s) { std::swap(s.cameraCost(), s.productionCameraCost()); }

}  // namespace est
