#include "shared/quote_slots.h"

#include <cmath>

#include "shared/encoding.h"

namespace est {

int64_t quoteSlotCount(int64_t fileLength) {
  if (fileLength <= 0) return 0;
  return static_cast<int64_t>(std::floor(static_cast<double>(fileLength) / kSlotBytes + 0.1));
}

float slotMarkerFor(int64_t slot) { return slot <= 32767 ? static_cast<float>(slot) : -1.0f; }

bool slotInUse(std::string_view recordA) {
  // Read straight from the bytes: the lists and the builder ask it of every slot of the file.
  const int16_t marker = int16FromBytes(recordA.substr(kSlotMarker.offset, kSlotMarker.width));
  return marker == -1 || marker > 0;
}

std::string archivePath(std::string_view path, int digit) {
  std::string base(path.substr(0, path.size() >= 3 ? path.size() - 3 : 0));
  return base + "DT" + std::to_string(digit);
}

}  // namespace est
