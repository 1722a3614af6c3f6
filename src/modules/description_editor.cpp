#include "modules/description_editor.h"

#include "modules/line_editor.h"
#include "modules/screen_lines.h"
#include "platform/cp437.h"

namespace est {

namespace {

constexpr int kBoxRows = 7;
constexpr int kTextColumn = 3;

std::string frameLine(const char* utf8Left, const char* utf8Fill, const char* utf8Right) {
  std::string line = utf8Left;
  for (int i = 0; i < 77; ++i) line += utf8Fill;
  line += utf8Right;
  line += ' ';
  return cp437FromUtf8(line);
}

const std::array<std::string, 4>& boxLines() {
  static const std::array<std::string, 4> lines = {
      frameLine("╔", "═", "╗"),
      cp437FromUtf8(
          "║      Description of Job. Press ESC to Exit. Hit F4 to Erase Description.    ║ "),
      frameLine("╟", "─", "╢"),
      frameLine("╚", "═", "╝"),
  };
  return lines;
}

void drawBox(Console& console, const ColorTable& colors, int top) {
  const auto& lines = boxLines();
  useColors(console, colors, ColorRole::kFrame);
  console.printAt(top, 1, lines[0]);
  console.printAt(top + 1, 1, lines[1]);
  console.printAt(top + 2, 1, lines[2]);
  std::string side = cp437FromUtf8("║") + std::string(77, ' ') + cp437FromUtf8("║") + " ";
  for (int i = 0; i < 3; ++i) console.printAt(top + 3 + i, 1, side);
  console.printAt(top + 6, 1, lines[3]);
}

}  // namespace

std::string cleanDescription(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    auto u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) c = ' ';
  }
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

DescriptionLines splitDescription(std::string_view text, bool cutLastLine) {
  DescriptionLines lines;
  for (std::string& line : lines) {
    const bool last = &line == &lines.back();
    if (text.size() <= kDescriptionLineWidth || (last && cutLastLine)) {
      line = text.substr(0, kDescriptionLineWidth);
      text = {};
      continue;
    }
    size_t blank = text.substr(0, kDescriptionLineWidth).find_last_of(' ');
    size_t take = blank == std::string_view::npos ? kDescriptionLineWidth : blank + 1;
    line = text.substr(0, take);
    text.remove_prefix(take);
  }
  return lines;
}

void editDescription(Console& console, SharedState& state) {
  int offset = static_cast<int>(state.colorTable[ColorRole::kParameterSlot]);
  state.colorTable[ColorRole::kParameterSlot] = 0;
  const int top = kDescriptionBoxTop + offset;
  const ColorTable& colors = state.colorTable;

  BackquoteOnF4 eraseKey(console);
  DescriptionLines lines = splitDescription(cleanDescription(state.description()));
  std::array<EditField, 3> fields{};
  for (int i = 0; i < 3; ++i) {
    fields[static_cast<size_t>(i)] =
        EditField{top + 3 + i, kTextColumn, static_cast<int>(kDescriptionLineWidth)};
  }
  LineEditorOptions options;
  options.beepWhenFull = true;

  drawBox(console, colors, top);
  for (;;) {
    useColors(console, colors, ColorRole::kData);
    LineEditResult r = editLines(console, lines, fields, options);
    if (r.code == keys::kEsc) break;
    // The backquote has emptied the lines; after the last line the editing starts over at the
    // first one.
  }

  std::string joined = lines[0] + lines[1] + lines[2];
  if (joined.size() > kDescriptionLength) joined.resize(kDescriptionLength);
  state.description() = cleanDescription(joined);

  useColors(console, colors, ColorRole::kData);
  for (int i = 0; i < kBoxRows; ++i) console.clearSpan(top + i, 1, Console::kCols);
}

}  // namespace est
