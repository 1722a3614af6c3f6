#include "platform/console.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/error.h"

namespace est {

namespace {

void checkPosition(int row, int col, const char* what) {
  if (row < 1 || row > Console::kRows || col < 1 || col > Console::kCols) {
    throw BasicError(kErrIllegalFunctionCall,
                     std::string(what) + " " + std::to_string(row) + "," + std::to_string(col));
  }
}

size_t indexOf(int row, int col) {
  return static_cast<size_t>((row - 1) * Console::kCols + (col - 1));
}

}  // namespace

Console::Console() = default;

void Console::color(int fg, int bg) {
  // The COLOR statement took backgrounds up to 15 and showed them without the intensity bit.
  if (fg < 0 || fg > 31 || bg < 0 || bg > 15) {
    throw BasicError(kErrIllegalFunctionCall, "COLOR " + std::to_string(fg) + "," + std::to_string(bg));
  }
  fg_ = fg;
  bg_ = bg & 7;
}

void Console::color(int fg) { color(fg, bg_); }

uint8_t Console::currentAttr() const {
  return static_cast<uint8_t>((fg_ & 15) | (bg_ << 4) | (fg_ >= 16 ? 0x80 : 0));
}

void Console::locate(int row, int col) {
  checkPosition(row, col, "LOCATE");
  row_ = row;
  col_ = col;
}

void Console::locate(int row, int col, bool visible) {
  locate(row, col);
  cursorVisible_ = visible;
}

void Console::print(std::string_view cp437) {
  const uint8_t attr = currentAttr();
  for (char c : cp437) {
    if (col_ > kCols) break;
    cells_[indexOf(row_, col_)] = Cell{static_cast<uint8_t>(c), attr};
    ++col_;
  }
}

void Console::printAt(int row, int col, std::string_view cp437) {
  locate(row, col);
  print(cp437);
}

void Console::clear() {
  cells_.fill(Cell{' ', currentAttr()});
  // A new screen: whatever a notice covered is gone with it.
  notice_.reset();
  row_ = 1;
  col_ = 1;
}

void Console::clearSpan(int row, int col, int count) {
  checkPosition(row, col, "clear");
  const int end = std::min(kCols, col + std::max(count, 0) - 1);
  const Cell blank{' ', currentAttr()};
  for (int c = col; c <= end; ++c) cells_[indexOf(row, c)] = blank;
}

const Cell& Console::cell(int row, int col) const {
  checkPosition(row, col, "cell");
  return cells_[indexOf(row, col)];
}

void Console::setCell(int row, int col, Cell c) {
  checkPosition(row, col, "cell");
  cells_[indexOf(row, col)] = c;
}

std::array<Cell, Console::kCols> Console::rowCells(int row) const {
  std::array<Cell, kCols> out{};
  for (int c = 1; c <= kCols; ++c) out[static_cast<size_t>(c - 1)] = cells_[indexOf(row, c)];
  return out;
}

void Console::beginNotice(int row) {
  checkPosition(row, 1, "notice");
  if (notice_ && notice_->row == row && rowCells(row) == notice_->shown) return;
  notice_ = Notice{row, rowCells(row), rowCells(row)};
}

void Console::noticeShown() {
  if (notice_) notice_->shown = rowCells(notice_->row);
}

bool Console::endNotice() {
  if (!notice_) return false;
  const Notice n = *notice_;
  notice_.reset();
  if (rowCells(n.row) != n.shown) return false;
  for (int c = 1; c <= kCols; ++c) cells_[indexOf(n.row, c)] = n.under[static_cast<size_t>(c - 1)];
  return true;
}

std::string Console::rowText(int row) const {
  checkPosition(row, 1, "row");
  std::string out(kCols, ' ');
  for (int c = 1; c <= kCols; ++c) out[static_cast<size_t>(c - 1)] = static_cast<char>(cells_[indexOf(row, c)].ch);
  return out;
}

std::string Console::rowUtf8(int row) const { return utf8FromCp437(rowText(row)); }

std::string Console::dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    std::string text = rowText(r);
    text.erase(text.find_last_not_of(' ') + 1);
    out += (r < 10 ? "0" : "") + std::to_string(r) + "|" + utf8FromCp437(text) + "\n";
  }
  return out;
}

Key Console::expand(Key k) {
  if (keys::isExtended(k) && k >= keys::kF1 && k <= keys::kF10) {
    const std::string& text = fkeys_.text(k - keys::kF1 + 1);
    if (!text.empty()) {
      for (char c : text) typed_.push_back(static_cast<unsigned char>(c));
      Key first = typed_.front();
      typed_.pop_front();
      return first;
    }
  }
  return k;
}

Key Console::readKey() {
  waitingForKey();
  if (!typed_.empty()) {
    Key k = typed_.front();
    typed_.pop_front();
    return k;
  }
  return expand(rawKey(true));
}

Key Console::pollKey() {
  if (!typed_.empty()) {
    Key k = typed_.front();
    typed_.pop_front();
    return k;
  }
  Key k = rawKey(false);
  return k ? expand(k) : 0;
}

void Console::discardKeys() {
  typed_.clear();
  discardRawKeys();
}

void soundAlert(Console& c) {
  c.tone(1000, 1);
  c.tone(2000, 1);
  c.tone(1000, 1);
}

void soundWarningBeep(Console& c) { c.tone(2000, 1); }

}  // namespace est
