#pragma once
// Record layouts of the random-access files: each field is declared once as a name, an offset, a
// width and an encoding, and the same declaration is used to read it, to write it, and by the
// data tool to dump, export and import it. A layout lists its fields in record order.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace est {

enum class Encoding : uint8_t {
  Text,        // fixed width, left-justified, blank-padded, cut to the width
  NumberText,  // a number kept as text in the number-text form (" 12.5"), read with VAL
  Int16,       // 2 bytes little endian, the value rounded halves to even
  Single,      // 4 bytes Microsoft Binary Format
};

struct Field {
  std::string_view name;
  uint16_t offset;
  uint16_t width;
  Encoding encoding;
};

struct RecordLayout {
  std::string_view name;  // "quote record A"
  uint16_t length;        // record length in bytes
  std::span<const Field> fields;
  const Field* find(std::string_view fieldName) const;
};

// Reading. A record shorter than the field (a truncated file) reads as if padded with zero bytes.
std::string readText(std::string_view record, const Field& f);     // raw, with its padding
std::string readTrimmed(std::string_view record, const Field& f);  // trailing blanks/NULs off
// The same as views into the record, without a copy, for scans over every record of a file; the
// record must hold the field whole (a record of the file's length always does).
std::string_view textView(std::string_view record, const Field& f);
std::string_view trimmedView(std::string_view record, const Field& f);
float readNumber(std::string_view record, const Field& f);         // any encoding (Text: VAL)

// Writing. The record must be at least as long as the field reaches; bytes of other fields are
// left as they are. A number out of range of an Int16 field raises error 6 and writes nothing.
void writeText(std::string& record, const Field& f, std::string_view text);
void writeNumber(std::string& record, const Field& f, float value);

// Names of numbered fields ("option11", "item64"), kept in static storage so that a Field can
// point at them.
namespace detail {
struct FieldNames {
  std::array<std::array<char, 16>, 100> text{};
  std::array<uint8_t, 100> length{};
  constexpr std::string_view operator[](int k) const { return {text[k].data(), length[k]}; }
};
constexpr FieldNames numberedNames(std::string_view stem) {
  FieldNames n{};
  for (int k = 0; k < 100; ++k) {
    size_t len = 0;
    for (char c : stem) n.text[k][len++] = c;
    if (k >= 10) n.text[k][len++] = static_cast<char>('0' + k / 10);
    n.text[k][len++] = static_cast<char>('0' + k % 10);
    n.length[k] = static_cast<uint8_t>(len);
  }
  return n;
}
}  // namespace detail

// Compile-time check of a layout: every field inside the record and none overlapping the next
// one in record order (fields are listed in offset order).
template <size_t N>
constexpr bool layoutIsSound(const Field (&fields)[N], uint16_t length) {
  for (size_t i = 0; i < N; ++i) {
    if (fields[i].width == 0 || fields[i].offset + fields[i].width > length) return false;
    if (fields[i].encoding == Encoding::Int16 && fields[i].width != 2) return false;
    if (fields[i].encoding == Encoding::Single && fields[i].width != 4) return false;
    if (i + 1 < N && fields[i].offset + fields[i].width > fields[i + 1].offset) return false;
  }
  return true;
}

}  // namespace est
