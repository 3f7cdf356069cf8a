#pragma once
// Keyed, typed access to one JSON document: the form in which the plug-in
// reads every input and writes every output.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace ytcore {

// A failure of structured data: a negative code and a message.
class YTException : public std::exception {
 public:
  YTException(std::int32_t code, std::string message);
  std::int32_t code() const noexcept { return code_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::int32_t code_;
  std::string message_;
};

// Codes raised by StructuredData.
inline constexpr std::int32_t kJsonInvalid = -2000;
inline constexpr std::int32_t kTypeMismatch = -2001;
inline constexpr std::int32_t kItemMissing = -2005;

class StructuredDataInterface {
 public:
  virtual ~StructuredDataInterface() = default;
  virtual bool getBoolean(std::string_view key) const = 0;
  virtual std::int32_t getInteger(std::string_view key) const = 0;
  virtual std::int32_t getArrayInteger(std::string_view key, std::string_view secondKey) const = 0;
  virtual double getDouble(std::string_view key) const = 0;
  virtual std::string getString(std::string_view key) const = 0;
  virtual std::u16string getWideString(std::string_view key) const = 0;
  virtual bool hasItem(std::string_view key) const = 0;
  virtual std::string serialize() const = 0;
};

class StructuredData : public StructuredDataInterface {
 public:
  // Deepest nesting of arrays and objects a text may have. Copying and
  // writing a document recurse once per level, so deeper texts are refused
  // as invalid instead of running the thread out of stack.
  static constexpr unsigned kMaxDepth = 1000;

  // Parses a NUL-terminated JSON text; null gives an empty object. Throws
  // kJsonInvalid "JSON is invalid." for anything that is not exactly one
  // JSON value.
  explicit StructuredData(const char* text);
  // A deep copy of value becomes the root of a new document.
  explicit StructuredData(const rapidjson::Value& value);
  StructuredData(const StructuredData&) = delete;
  StructuredData& operator=(const StructuredData&) = delete;
  ~StructuredData() override = default;

  // Reads of a member of the root object. An absent key gives the default
  // (false, 0, 0.0, empty); a present member of another kind throws
  // kTypeMismatch. A root that is not an object has no members.
  bool getBoolean(std::string_view key) const override;
  std::int32_t getInteger(std::string_view key) const override;
  // key names an array member; the first element of that array that is an
  // object holding secondKey gives the value, which must be a signed 32-bit
  // integer. No such element gives 0.
  std::int32_t getArrayInteger(std::string_view key, std::string_view secondKey) const override;
  double getDouble(std::string_view key) const override;
  std::string getString(std::string_view key) const override;
  std::u16string getWideString(std::string_view key) const override;
  bool hasItem(std::string_view key) const override;
  std::string serialize() const override;
  virtual std::uint32_t getUInt32(std::string_view key) const;
  virtual std::uint64_t getUInt64(std::string_view key) const;

  // The member's value; throws kItemMissing "Item key does not exist.".
  const rapidjson::Value& getItem(std::string_view key) const;
  // Appends a member to the root object (an existing member of the same name
  // is kept and still found first).
  void addItem(std::string_view key, std::string_view text);
  void addItem(std::string_view key, std::int32_t value);

 private:
  // The first member named key, or null.
  const rapidjson::Value* find(std::string_view key) const;
  rapidjson::Value& rootObject();

  rapidjson::Document document_;
};

}  // namespace ytcore
