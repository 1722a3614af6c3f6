#include "shared/record_layout.h"

#include "platform/error.h"
#include "shared/encoding.h"
#include "shared/numbers.h"

namespace est {

const Field* RecordLayout::find(std::string_view fieldName) const {
  for (const Field& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

std::string readText(std::string_view record, const Field& f) {
  std::string out(f.width, '\0');
  if (f.offset < record.size()) {
    std::string_view part = record.substr(f.offset, f.width);
    out.replace(0, part.size(), part);
  }
  return out;
}

std::string readTrimmed(std::string_view record, const Field& f) { return trimField(readText(record, f)); }

std::string_view textView(std::string_view record, const Field& f) { return record.substr(f.offset, f.width); }

std::string_view trimmedView(std::string_view record, const Field& f) {
  std::string_view t = textView(record, f);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.remove_suffix(1);
  return t;
}

float readNumber(std::string_view record, const Field& f) {
  const std::string bytes = readText(record, f);
  switch (f.encoding) {
    case Encoding::Int16:
      return static_cast<float>(int16FromBytes(bytes));
    case Encoding::Single:
      return mbfToFloat(bytes);
    case Encoding::Text:
    case Encoding::NumberText:
      return basicVal(bytes);
  }
  return 0;
}

void writeText(std::string& record, const Field& f, std::string_view text) {
  if (record.size() < size_t{f.offset} + f.width) record.resize(size_t{f.offset} + f.width, ' ');
  record.replace(f.offset, f.width, fixedText(text, f.width));
}

void writeNumber(std::string& record, const Field& f, float value) {
  switch (f.encoding) {
    case Encoding::Int16:
      writeText(record, f, int16Bytes(value));
      return;
    case Encoding::Single:
      writeText(record, f, mbfBytes(value));
      return;
    case Encoding::Text:
    case Encoding::NumberText:
      writeText(record, f, numberText(value));
      return;
  }
}

}  // namespace est
