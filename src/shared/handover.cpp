#include "shared/handover.h"

#include <bit>
#include <cstdio>

#include "platform/error.h"
#include "platform/record_file.h"

namespace est {

namespace {

constexpr size_t kHeaderLength = 8 + 4 + 8 + 8;
constexpr size_t kChecksumLength = 8;

void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void put64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint64_t get(std::string_view bytes, size_t at, int width) {
  uint64_t v = 0;
  for (int i = 0; i < width; ++i)
    v |= uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  return v;
}

// Type signatures for the layout fingerprint.
std::string signature(const float&) { return "f"; }
std::string signature(const std::string&) { return "s"; }
std::string signature(const RecordView& v) {
  return "v" + std::to_string(kCostRecordLength) + "/" + std::to_string(v.elementCount());
}
template <class T, size_t N>
std::string signature(const std::array<T, N>& a) {
  return "a" + std::to_string(N) + "(" + signature(a[0]) + ")";
}
std::string signature(const CalcScalars& c) {
  return "c(" + signature(c.values) + "," + signature(c.totalFields) + ")";
}

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  void operator()(const char*, const auto& member) { write(member); }

 private:
  void write(const float& v) { put32(out_, std::bit_cast<uint32_t>(v)); }
  void write(const std::string& s) {
    // A file that could not be read back would stop the whole suite at the next program, so an
    // absurdly long text is cut rather than written whole.
    const size_t n = std::min<size_t>(s.size(), kHandoverMaxText);
    put32(out_, static_cast<uint32_t>(n));
    out_.append(s, 0, n);
  }
  void write(const RecordView& v) { out_ += v.bytes(); }
  void write(const CalcScalars& c) {
    write(c.values);
    write(c.totalFields);
  }
  template <class T, size_t N>
  void write(const std::array<T, N>& a) {
    for (const T& e : a) write(e);
  }

  std::string& out_;
};

class Reader {
 public:
  explicit Reader(std::string_view body) : body_(body) {}
  void operator()(const char* name, auto& member) {
    if (failed_.empty() && !read(member)) failed_ = name;
  }
  bool atEnd() const { return pos_ == body_.size(); }
  const std::string& failedField() const { return failed_; }

 private:
  bool have(size_t n) const { return body_.size() - pos_ >= n; }
  bool read(float& v) {
    if (!have(4)) return false;
    v = std::bit_cast<float>(static_cast<uint32_t>(get(body_, pos_, 4)));
    pos_ += 4;
    return true;
  }
  bool read(std::string& s) {
    if (!have(4)) return false;
    const uint64_t n = get(body_, pos_, 4);
    pos_ += 4;
    if (n > kHandoverMaxText || !have(n)) return false;
    s.assign(body_.substr(pos_, n));
    pos_ += n;
    return true;
  }
  bool read(RecordView& v) {
    if (!have(kCostRecordLength)) return false;
    v.load(body_.substr(pos_, kCostRecordLength));
    pos_ += kCostRecordLength;
    return true;
  }
  bool read(CalcScalars& c) { return read(c.values) && read(c.totalFields); }
  template <class T, size_t N>
  bool read(std::array<T, N>& a) {
    for (T& e : a) {
      if (!read(e)) return false;
    }
    return true;
  }

  std::string_view body_;
  size_t pos_ = 0;
  std::string failed_;
};

std::string hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

HandoverDecode refuse(std::string problem) {
  HandoverDecode d;
  d.problem = std::move(problem);
  return d;
}

}  // namespace

uint64_t fnv1a64(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

uint64_t handoverLayoutFingerprint() {
  static const uint64_t fingerprint = [] {
    std::string layout;
    const SharedState fresh;
    forEachField(fresh, [&](const char* name, const auto& member) {
      layout += name;
      layout += ':';
      layout += signature(member);
      layout += ';';
    });
    return fnv1a64(layout);
  }();
  return fingerprint;
}

std::string encodeHandover(const SharedState& state) {
  std::string body;
  forEachField(state, Writer(body));
  std::string out(kHandoverMagic);
  put32(out, kHandoverFormatVersion);
  put64(out, handoverLayoutFingerprint());
  put64(out, body.size());
  out += body;
  put64(out, fnv1a64(out));
  return out;
}

HandoverDecode decodeHandover(std::string_view bytes) {
  if (bytes.empty()) return refuse("hand-over file is empty");
  const std::string_view magic = bytes.substr(0, kHandoverMagic.size());
  if (magic != kHandoverMagic.substr(0, magic.size()))
    return refuse("file is not a hand-over file");
  if (bytes.size() < kHeaderLength + kChecksumLength) return refuse("hand-over file is short");

  const uint64_t version = get(bytes, 8, 4);
  if (version != kHandoverFormatVersion) {
    return refuse("hand-over file was written by a different version (format " +
                  std::to_string(version) + ", expected " + std::to_string(kHandoverFormatVersion) +
                  ")");
  }
  const uint64_t layout = get(bytes, 12, 8);
  if (layout != handoverLayoutFingerprint()) {
    return refuse("hand-over file was written by a different version (layout " + hex(layout) +
                  ", expected " + hex(handoverLayoutFingerprint()) + ")");
  }
  const uint64_t bodyLength = get(bytes, 20, 8);
  const size_t room = bytes.size() - kHeaderLength - kChecksumLength;
  if (bodyLength > room) return refuse("hand-over file is short");
  if (bodyLength < room) return refuse("hand-over file is damaged (bytes after the end)");

  const size_t checked = kHeaderLength + bodyLength;
  if (get(bytes, checked, 8) != fnv1a64(bytes.substr(0, checked))) {
    return refuse("hand-over file is damaged (checksum)");
  }

  HandoverDecode d;
  Reader reader(bytes.substr(kHeaderLength, bodyLength));
  forEachField(d.state, reader);
  if (!reader.failedField().empty() || !reader.atEnd()) {
    const std::string where =
        reader.failedField().empty() ? "after the last member" : reader.failedField();
    return refuse("hand-over file is damaged (" + where + ")");
  }
  d.ok = true;
  return d;
}

void writeHandoverFile(const std::string& hostPath, const SharedState& state) {
  writeFileAtomically(hostPath, encodeHandover(state), Durability::Transient);
}

HandoverDecode readHandoverFile(const std::string& hostPath) {
  std::optional<std::string> bytes;
  try {
    bytes = readWholeFile(hostPath);
  } catch (const BasicError& e) {
    // A device or a FIFO in its place, or a runaway file: never waited on, never read to the end.
    return refuse("hand-over file refused: " + e.plain());
  }
  if (!bytes) return refuse("no hand-over file");
  return decodeHandover(*bytes);
}

}  // namespace est
