#pragma once
// Records of the maker's web services. Every record type is one table of
// fields (name, kind, nillable); the record object, the request writer and the
// answer reader all work from that table.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace plenzor::ws {

enum class Kind : std::uint8_t {
  Text,
  Int32,
  Int64,
  Boolean,
  Byte,
  Double,
  DateTime,     // an owned XsDateTime object
  Decimal,      // an owned XsDecimal object
  Guid,         // text of the form 8-4-4-4-12 hexadecimal digits
  Enumeration,  // one member, travelling as its name
  Record,       // an owned record
  RecordArray,  // owned records; a slot may be empty
  TextArray,    // ArrayOfstring
  Int32Array,   // ArrayOfint
};

// Plain: every field always written. Optional: a field is written only once
// its setter ran. Untyped: no fields; the element's content is not mapped.
enum class Convention : std::uint8_t { Plain, Optional, Untyped };

struct EnumType {
  std::string_view name;
  std::string_view xmlName;
  std::string_view ns;
  std::span<const std::string_view> members;  // in declared order
};

struct RecordType;

struct FieldSpec {
  std::string_view name;
  Kind kind = Kind::Text;
  bool nillable = false;
  const RecordType* record = nullptr;     // Record, RecordArray: the record type
  const EnumType* enumeration = nullptr;  // Enumeration
  std::string_view element = {};          // XML element when it differs from name

  constexpr std::string_view XmlElement() const { return element.empty() ? name : element; }
  // Occurrence code of an optional field: 1, plus 4 when nillable.
  constexpr int Occurrence() const { return nillable ? 5 : 1; }
};

struct RecordType {
  std::string_view name;
  std::string_view xmlName;
  std::string_view ns;
  Convention convention = Convention::Plain;
  std::span<const FieldSpec> fields;

  // Index of the field so named, or nullopt.
  std::optional<std::size_t> FieldIndex(std::string_view fieldName) const;
};

// An XML Schema dateTime, kept as its checked lexical form.
class XsDateTime {
 public:
  // nullptr when text is no dateTime.
  static std::unique_ptr<XsDateTime> Parse(std::string_view text);
  const std::string& Text() const { return text_; }

 private:
  explicit XsDateTime(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

// An XML Schema decimal, kept as its checked lexical form.
class XsDecimal {
 public:
  static std::unique_ptr<XsDecimal> Parse(std::string_view text);
  const std::string& Text() const { return text_; }

 private:
  explicit XsDecimal(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

class Record;
using RecordPtr = std::unique_ptr<Record>;

struct EnumMember {
  std::size_t index = 0;
  friend bool operator==(EnumMember, EnumMember) = default;
};

// The value of one field; monostate while an object field is empty.
using FieldValue =
    std::variant<std::monostate, std::string, std::int32_t, std::int64_t, bool, std::uint8_t, double,
                 EnumMember, std::unique_ptr<XsDateTime>, std::unique_ptr<XsDecimal>, RecordPtr,
                 std::vector<RecordPtr>, std::vector<std::string>, std::vector<std::int32_t>>;

// The empty value of a field of that kind (zero, false, empty text, no object).
FieldValue EmptyValue(Kind kind);

// One record: its fields' values and, for the optional convention, whether
// each was set. It owns every object, record and array it holds; a setter
// takes the object given to it and frees the one it replaces. Setters and
// getters throw std::invalid_argument for a name the type lacks or a value
// of another kind (a fault of the calling code, never of outside input).
class Record {
 public:
  explicit Record(const RecordType& type);
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  ~Record();

  const RecordType& Type() const { return *type_; }
  RecordPtr Clone() const;

  void SetText(std::string_view field, std::string value);  // text and guid
  void SetInt32(std::string_view field, std::int32_t value);
  void SetInt64(std::string_view field, std::int64_t value);
  void SetBoolean(std::string_view field, bool value);
  void SetByte(std::string_view field, std::uint8_t value);
  void SetDouble(std::string_view field, double value);
  void SetEnum(std::string_view field, std::string_view member);
  void SetDateTime(std::string_view field, std::unique_ptr<XsDateTime> value);
  void SetDecimal(std::string_view field, std::unique_ptr<XsDecimal> value);
  void SetRecord(std::string_view field, RecordPtr value);
  void SetRecords(std::string_view field, std::vector<RecordPtr> value);
  void SetTexts(std::string_view field, std::vector<std::string> value);
  void SetInt32s(std::string_view field, std::vector<std::int32_t> value);

  // Optional convention: whether the field's setter ran. Plain: always true.
  bool Stored(std::string_view field) const;

  const std::string& Text(std::string_view field) const;
  std::int32_t Int32(std::string_view field) const;
  std::int64_t Int64(std::string_view field) const;
  bool Boolean(std::string_view field) const;
  std::uint8_t Byte(std::string_view field) const;
  double Double(std::string_view field) const;
  std::string_view Enum(std::string_view field) const;
  const XsDateTime* DateTime(std::string_view field) const;
  const XsDecimal* Decimal(std::string_view field) const;
  const Record* Child(std::string_view field) const;
  const std::vector<RecordPtr>& Records(std::string_view field) const;
  const std::vector<std::string>& Texts(std::string_view field) const;
  const std::vector<std::int32_t>& Int32s(std::string_view field) const;

  // By position in the type's field table.
  const FieldValue& ValueAt(std::size_t index) const { return values_[index]; }
  bool StoredAt(std::size_t index) const;
  // Stores a value already of the field's kind and marks it set.
  void SetAt(std::size_t index, FieldValue value);

 private:
  std::size_t Index(std::string_view field, Kind kind) const;
  std::size_t Index(std::string_view field, Kind kind, Kind alternative) const;
  template <typename T>
  const T& Get(std::string_view field, Kind kind) const;

  const RecordType* type_;
  std::vector<FieldValue> values_;
  std::vector<bool> stored_;
};

}  // namespace plenzor::ws
