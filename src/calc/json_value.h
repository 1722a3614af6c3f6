#pragma once
// A small strict JSON reader for the job files of the batch pricing command: objects, arrays,
// strings (UTF-8, every escape including \uXXXX surrogate pairs), numbers, true, false and null.
// Anything RFC 8259 does not allow is refused with the byte offset where reading stopped:
// comments, trailing commas, leading zeros, NaN, control characters in strings, malformed UTF-8,
// lone surrogates, duplicate keys, text after the value, and nesting deeper than a limit.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace est::json {

enum class Kind { Null, Boolean, Number, String, Array, Object };

// "null", "a boolean", "a number", "a string", "an array", "an object": for messages.
std::string_view kindName(Kind kind);

class Value {
 public:
  Kind kind() const { return kind_; }
  // Offset of the value's first byte in the text it was read from.
  size_t offset() const { return offset_; }

  bool boolean() const { return boolean_; }
  double number() const { return number_; }
  const std::string& string() const { return text_; }  // UTF-8
  const std::vector<Value>& items() const { return items_; }
  // Object members in the order written.
  const std::vector<std::string>& keys() const { return keys_; }
  const std::vector<Value>& values() const { return items_; }
  // The member named key of an object, nullptr when there is none (or this is no object).
  const Value* find(std::string_view key) const;

 private:
  friend class Reader;
  Kind kind_ = Kind::Null;
  size_t offset_ = 0;
  bool boolean_ = false;
  double number_ = 0;
  std::string text_;
  std::vector<std::string> keys_;
  std::vector<Value> items_;  // array items, or the object's values beside keys_
};

class ParseError : public std::runtime_error {
 public:
  ParseError(const std::string& what, size_t offset)
      : std::runtime_error(what + " at offset " + std::to_string(offset)), offset_(offset) {}
  size_t offset() const { return offset_; }

 private:
  size_t offset_;
};

inline constexpr int kDefaultMaxDepth = 64;

// The one value the whole text holds (blanks around it allowed). Throws ParseError.
Value parse(std::string_view text, int maxDepth = kDefaultMaxDepth);

}  // namespace est::json
