/*
 * Parses JSON text into a tree of Values and looks up members of its objects. A Reader walks the
 * text once with a single position, at_: value() picks the method by the next character, and
 * arrays and objects call value() again for what they contain. Each of these methods starts on the
 * first character of its item and leaves at_ just past the last one, while blanks are skipped
 * between items. The first fault throws ParseError with a byte offset, so the caller gets a
 * complete tree or none.
 */
#include "calc/json_value.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace est::json {

std::string_view kindName(Kind kind) {
  switch (kind) {
    case Kind::Null:
      return "null";
    case Kind::Boolean:
      return "a boolean";
    case Kind::Number:
      return "a number";
    case Kind::String:
      return "a string";
    case Kind::Array:
      return "an array";
    case Kind::Object:
      return "an object";
  }
  // Reached only by a value outside the enumerators above.
  return "a value";
}

// Searches in the order of the text and relies on keys_[i] belonging to items_[i]. A missing key
// and a Value that is no object both give null. The pointer leads into this Value's own items, so
// it must not outlive them.
const Value* Value::find(std::string_view key) const {
  if (kind_ != Kind::Object) return nullptr;
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == key) return &items_[i];
  }
  return nullptr;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

// Holds a view of the text, not a copy, so the text must stay in place while it reads. Nothing
// sets at_ back, so one Reader serves one document.
class Reader {
 public:
  Reader(std::string_view text, int maxDepth) : t_(text), maxDepth_(maxDepth) {}

  Value document() {
    skipBlanks();
    if (at_ == t_.size()) fail("empty text, expected a value");
    Value v = value(0);
    skipBlanks();
    if (at_ != t_.size()) fail("text after the value");
    return v;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const { throw ParseError(what, at_); }
  [[noreturn]] void failAt(const std::string& what, size_t offset) const {
    throw ParseError(what, offset);
  }

  void skipBlanks() {
    while (at_ < t_.size() &&
           (t_[at_] == ' ' || t_[at_] == '\t' || t_[at_] == '\n' || t_[at_] == '\r')) {
      ++at_;
    }
  }

  // The zero makes comparisons with punctuation or digits fail at the end without a bounds check.
  // A NUL byte in the text looks the same, so atEnd() is the real test for the end.
  char peek() const { return at_ < t_.size() ? t_[at_] : '\0'; }
  bool atEnd() const { return at_ >= t_.size(); }

  void expect(char c, const char* what) {
    if (atEnd() || t_[at_] != c) fail(std::string("expected ") + what);
    ++at_;
  }

  Value value(int depth) {
    if (atEnd()) fail("unexpected end of text, expected a value");
    switch (t_[at_]) {
      case '{':
        return object(depth + 1);
      case '[':
        return array(depth + 1);
      case '"': {
        Value v = start(Kind::String);
        v.text_ = string();
        return v;
      }
      case 't':
        return literal("true", Kind::Boolean, true);
      case 'f':
        return literal("false", Kind::Boolean, false);
      case 'n':
        return literal("null", Kind::Null, false);
      default:
        if (t_[at_] == '-' || isDigit(t_[at_])) return number();
        fail("unexpected character, expected a value");
    }
  }

  // Records at_ as the offset of the value, so it must be called before any character of the value
  // is consumed.
  Value start(Kind kind) const {
    Value v;
    v.kind_ = kind;
    v.offset_ = at_;
    return v;
  }

  Value literal(std::string_view word, Kind kind, bool b) {
    // Near the end substr returns fewer characters, so "tru" simply compares unequal. What follows
    // the word is left to the caller: in "truex" the x is refused there.
    if (t_.substr(at_, word.size()) != word) fail("unexpected character, expected a value");
    Value v = start(kind);
    v.boolean_ = b;
    at_ += word.size();
    return v;
  }

  void checkDepth(int depth) const {
    // Keeps the recursion, and with it the call stack, bounded. With a limit of 2, [[1]] is
    // accepted and [[[1]]] fails at the third bracket.
    if (depth > maxDepth_) fail("nested deeper than " + std::to_string(maxDepth_) + " levels");
  }

  Value array(int depth) {
    checkDepth(depth);
    Value v = start(Kind::Array);
    ++at_;
    skipBlanks();
    if (peek() == ']') {
      ++at_;
      return v;
    }
    for (;;) {
      skipBlanks();
      v.items_.push_back(value(depth));
      skipBlanks();
      if (peek() == ',') {
        ++at_;
        skipBlanks();
        // Without this test value() would meet the bracket and report only an unexpected
        // character.
        if (peek() == ']') fail("trailing comma in an array");
        continue;
      }
      expect(']', "',' or ']' in an array");
      return v;
    }
  }

  Value object(int depth) {
    checkDepth(depth);
    Value v = start(Kind::Object);
    ++at_;
    skipBlanks();
    if (peek() == '}') {
      ++at_;
      return v;
    }
    for (;;) {
      skipBlanks();
      if (peek() != '"') fail(v.keys_.empty() ? "expected a key string or '}'" : "expected a key string");
      const size_t keyAt = at_;
      std::string key = string();
      if (v.find(key) != nullptr) failAt("duplicate key \"" + key + "\"", keyAt);
      skipBlanks();
      expect(':', "':' after a key");
      skipBlanks();
      Value member = value(depth);
      // The key is stored only once its value has been read, and the two are added together, so
      // that both lists keep the same length.
      v.keys_.push_back(std::move(key));
      v.items_.push_back(std::move(member));
      skipBlanks();
      if (peek() == ',') {
        ++at_;
        skipBlanks();
        if (peek() == '}') fail("trailing comma in an object");
        continue;
      }
      expect('}', "',' or '}' in an object");
      return v;
    }
  }

  Value number() {
    Value v = start(Kind::Number);
    const size_t begin = at_;
    if (peek() == '-') ++at_;
    if (peek() == '0') {
      ++at_;
      // After a first 0 only a fraction or an exponent may continue the number: 0.5 passes, 05
      // does not.
      if (isDigit(peek())) fail("leading zero in a number");
    } else if (isDigit(peek())) {
      while (isDigit(peek())) ++at_;
    } else {
      fail("expected a digit");
    }
    if (peek() == '.') {
      ++at_;
      if (!isDigit(peek())) fail("expected a digit after the decimal point");
      while (isDigit(peek())) ++at_;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++at_;
      if (peek() == '+' || peek() == '-') ++at_;
      if (!isDigit(peek())) fail("expected a digit in the exponent");
      while (isDigit(peek())) ++at_;
    }
    // The scan above has already held the text to the JSON grammar; from_chars alone would also
    // take forms such as "01", "1." or "inf".
    const char* first = t_.data() + begin;
    const char* last = t_.data() + at_;
    double d = 0;
    const auto [ptr, ec] = std::from_chars(first, last, d);
    // A number such as 1e400 does not fit a double and is refused, not turned into infinity.
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && !std::isfinite(d))) {
      failAt("number out of range", begin);
    }
    if (ec != std::errc() || ptr != last) failAt("malformed number", begin);
    v.number_ = d;
    return v;
  }

  // Each digit shifts the earlier ones up by four bits, so 00E9 ends as 14 * 16 + 9 = 233. On a
  // bad digit at_ still stands on it, which is the offset reported.
  unsigned fourHex() {
    unsigned u = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = atEnd() ? -1 : hexDigit(t_[at_]);
      if (h < 0) fail("expected four hex digits after \\u");
      u = u * 16 + static_cast<unsigned>(h);
      ++at_;
    }
    return u;
  }

  // One UTF-8 sequence starting at at_, checked as RFC 3629 allows it, copied to out.
  void utf8Sequence(std::string& out) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(t_[i]); };
    const unsigned char b0 = byte(at_);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    // The lead byte sets the length. C0 and C1 could only begin overlong forms, F5 and above lie
    // past U+10FFFF, and 80 to BF cannot begin a sequence, so these all fall through to the error.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      // The narrower limits apply to the second byte only. After E0 or F0 a lower byte would spell
      // a character that fits a shorter form; after F4 a higher one would pass U+10FFFF.
      if (b0 == 0xE0) low = 0xA0;
      if (b0 == 0xED) high = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      if (b0 == 0xF0) low = 0x90;
      if (b0 == 0xF4) high = 0x8F;
    } else {
      fail("malformed UTF-8 in a string");
    }
    // Must precede the loop, which reads the following bytes without a bounds check.
    if (at_ + length > t_.size()) fail("malformed UTF-8 in a string");
    for (size_t i = 1; i < length; ++i) {
      const unsigned char b = byte(at_ + i);
      const unsigned char lo = i == 1 ? low : 0x80;
      const unsigned char hi = i == 1 ? high : 0xBF;
      if (b < lo || b > hi) fail("malformed UTF-8 in a string");
    }
    out.append(t_.substr(at_, length));
    at_ += length;
  }

  std::string string() {
    ++at_;  // the opening quote
    std::string out;
    for (;;) {
      if (atEnd()) fail("unterminated string");
      const unsigned char c = static_cast<unsigned char>(t_[at_]);
      if (c == '"') {
        ++at_;
        return out;
      }
      // A raw line break or tab inside the quotes is refused; it has to be written as an escape.
      if (c < 0x20) fail("control character in a string");
      if (c >= 0x80) {
        utf8Sequence(out);
        continue;
      }
      if (c != '\\') {
        out += static_cast<char>(c);
        ++at_;
        continue;
      }
      // Kept so that errors found after the escape has been consumed still point at its backslash.
      const size_t escapeAt = at_;
      ++at_;
      if (atEnd()) fail("unterminated string");
      const char e = t_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          char32_t cp = fourHex();
          // A low half is valid only straight after a high one, and the branch below consumes it
          // there, so one met here stands alone.
          if (cp >= 0xDC00 && cp <= 0xDFFF) failAt("lone low surrogate \\u escape", escapeAt);
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (t_.substr(at_, 2) != "\\u") failAt("high surrogate without its low half", escapeAt);
            at_ += 2;
            const char32_t lowHalf = fourHex();
            if (lowHalf < 0xDC00 || lowHalf > 0xDFFF) {
              failAt("high surrogate without its low half", escapeAt);
            }
            // Each half carries ten bits: D83D and DE00 give 10000 + F400 + 200 = 1F600, all in
            // hex.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lowHalf - 0xDC00);
          }
          appendUtf8(out, cp);
          break;
        }
        default:
          failAt("unknown escape in a string", escapeAt);
      }
    }
  }

  std::string_view t_;
  int maxDepth_;
  size_t at_ = 0;
};

// The depth counts arrays and objects only, so a limit of 0 still accepts a bare number or string.
Value parse(std::string_view text, int maxDepth) { return Reader(text, maxDepth).document(); }

}  // namespace est::json
