#include "structureddata.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/text.h"

namespace ytcore {

YTException::YTException(std::int32_t code, std::string message)
    : code_(code), message_(std::move(message)) {}

namespace {

// The parser has checked the text's grammar. A number without fraction or
// exponent that fits 64 bits is an integer, stored as the parser would; any
// other is the double nearest to its text, read in the "C" locale whatever
// the host's. A number beyond the range of a double is not taken (as the
// parser does for 1e309): the parser's own conversion gave infinity or even
// another number for long digit strings with large exponents.
bool ExactDouble(const std::string& text, double& value) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  errno = 0;
  value = c_locale != locale_t{} ? strtod_l(text.c_str(), nullptr, c_locale) : std::strtod(text.c_str(), nullptr);
  return !(errno == ERANGE && std::isinf(value));
}

template <typename Target>
bool PassNumber(std::string_view text, Target& target) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (text.find_first_of(".eE") == std::string_view::npos) {
    if (text.front() == '-') {
      std::int64_t v = 0;
      if (std::from_chars(first, last, v).ec == std::errc{}) {
        return v >= INT32_MIN ? target.Int(static_cast<int>(v)) : target.Int64(v);
      }
    } else {
      std::uint64_t v = 0;
      if (std::from_chars(first, last, v).ec == std::errc{}) {
        return v <= UINT32_MAX ? target.Uint(static_cast<unsigned>(v)) : target.Uint64(v);
      }
    }
  }
  double value = 0;
  return ExactDouble(std::string(text), value) && target.Double(value);
}

// Passes the parser's events on to the document while counting how deeply
// arrays and objects are nested; stops the parse beyond the limit.
template <typename Target>
class DepthLimitedHandler {
 public:
  explicit DepthLimitedHandler(Target& target) : target_(target) {}

  bool Null() { return target_.Null(); }
  bool Bool(bool b) { return target_.Bool(b); }
  bool Int(int i) { return target_.Int(i); }
  bool Uint(unsigned i) { return target_.Uint(i); }
  bool Int64(std::int64_t i) { return target_.Int64(i); }
  bool Uint64(std::uint64_t i) { return target_.Uint64(i); }
  bool Double(double d) { return target_.Double(d); }
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) { return PassNumber(std::string_view(s, n), target_); }
  bool String(const char* s, rapidjson::SizeType n, bool copy) { return target_.String(s, n, copy); }
  bool Key(const char* s, rapidjson::SizeType n, bool copy) { return target_.Key(s, n, copy); }
  bool StartObject() { return Enter() && target_.StartObject(); }
  bool EndObject(rapidjson::SizeType members) {
    --depth_;
    return target_.EndObject(members);
  }
  bool StartArray() { return Enter() && target_.StartArray(); }
  bool EndArray(rapidjson::SizeType elements) {
    --depth_;
    return target_.EndArray(elements);
  }

 private:
  bool Enter() { return ++depth_ <= StructuredData::kMaxDepth; }

  Target& target_;
  unsigned depth_ = 0;
};

// Feeds a NUL-terminated text to a document (see GenericDocument::Populate).
// The parse is iterative, so its own stack use does not grow with nesting.
// Numbers reach the handler as their text (see ExactNumber).
struct TextParse {
  const char* text;
  bool ok = false;

  template <typename Document>
  bool operator()(Document& document) {
    DepthLimitedHandler<Document> handler(document);
    rapidjson::Reader reader;
    rapidjson::StringStream stream(text);
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    ok = !reader.Parse<kFlags>(stream, handler).IsError();
    return ok;
  }
};

[[noreturn]] void ThrowMismatch(std::string_view key, const char* expected) {
  // The message is limited to 99 bytes, like a 100-byte message buffer.
  std::string message = "Type mismatch for ";
  message.append(key);
  message.append(": expected ");
  message.append(expected);
  message.push_back('.');
  if (message.size() > 99) message.resize(99);
  throw YTException(kTypeMismatch, std::move(message));
}

// A string value over bytes that may be an empty view without storage.
rapidjson::Value CopiedString(std::string_view text, rapidjson::Document::AllocatorType& allocator) {
  static const char kEmpty[] = "";
  return rapidjson::Value(text.empty() ? kEmpty : text.data(),
                          static_cast<rapidjson::SizeType>(text.size()), allocator);
}

bool SameName(const rapidjson::Value& name, std::string_view key) {
  return name.GetStringLength() == key.size() &&
         (key.empty() || std::memcmp(name.GetString(), key.data(), key.size()) == 0);
}

}  // namespace

StructuredData::StructuredData(const char* text) {
  if (text == nullptr) {
    document_.SetObject();
    return;
  }
  TextParse parse{text};
  document_.Populate(parse);
  if (!parse.ok) throw YTException(kJsonInvalid, "JSON is invalid.");
}

StructuredData::StructuredData(const rapidjson::Value& value) {
  document_.CopyFrom(value, document_.GetAllocator());
}

const rapidjson::Value* StructuredData::find(std::string_view key) const {
  if (!document_.IsObject()) return nullptr;
  for (auto it = document_.MemberBegin(); it != document_.MemberEnd(); ++it) {
    if (SameName(it->name, key)) return &it->value;
  }
  return nullptr;
}

rapidjson::Value& StructuredData::rootObject() {
  if (!document_.IsObject()) throw YTException(kTypeMismatch, "The JSON document is not an object.");
  return document_;
}

bool StructuredData::getBoolean(std::string_view key) const {
  const rapidjson::Value* v = find(key);
  if (v == nullptr) return false;
  if (!v->IsBool()) ThrowMismatch(key, "boolean");
  return v->GetBool();
}

std::int32_t StructuredData::getInteger(std::string_view key) const {
  const rapidjson::Value* v = find(key);
  if (v == nullptr) return 0;
  if (!v->IsInt()) ThrowMismatch(key, "integer");
  return v->GetInt();
}

std::int32_t StructuredData::getArrayInteger(std::string_view key, std::string_view secondKey) const {
  const rapidjson::Value* array = find(key);
  if (array == nullptr) return 0;
  if (!array->IsArray()) ThrowMismatch(key, "array");
  for (const rapidjson::Value& element : array->GetArray()) {
    if (!element.IsObject()) continue;
    for (auto it = element.MemberBegin(); it != element.MemberEnd(); ++it) {
      if (!SameName(it->name, secondKey)) continue;
      if (!it->value.IsInt()) ThrowMismatch(secondKey, "integer");
      return it->value.GetInt();
    }
  }
  return 0;
}

double StructuredData::getDouble(std::string_view key) const {
  const rapidjson::Value* v = find(key);
  if (v == nullptr) return 0.0;
  if (v->IsDouble()) return v->GetDouble();
  if (v->IsInt64()) return static_cast<double>(v->GetInt64());
  ThrowMismatch(key, "double");
}

std::string StructuredData::getString(std::string_view key) const {
  const rapidjson::Value* v = find(key);
  if (v == nullptr) return std::string();
  if (!v->IsString()) ThrowMismatch(key, "string");
  return std::string(v->GetString());  // up to the first NUL
}

std::u16string StructuredData::getWideString(std::string_view key) const {
  return platform::NarrowToWide(getString(key));
}

bool StructuredData::hasItem(std::string_view key) const { return find(key) != nullptr; }

std::uint32_t StructuredData::getUInt32(std::string_view key) const {
  const rapidjson::Value* v = find(key);
  if (v == nullptr) return 0;
  if (!v->IsUint()) ThrowMismatch(key, "uint32_t");
  return v->GetUint();
}

std::uint64_t StructuredData::getUInt64(std::string_view key) const {
  const rapidjson::Value* v = find(key);
  if (v == nullptr) return 0;
  if (!v->IsUint64()) ThrowMismatch(key, "unsigned int 64");
  return v->GetUint64();
}

std::string StructuredData::serialize() const {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  if (!document_.Accept(writer)) throw YTException(kJsonInvalid, "JSON is invalid.");
  return std::string(buffer.GetString(), buffer.GetSize());
}

const rapidjson::Value& StructuredData::getItem(std::string_view key) const {
  const rapidjson::Value* v = find(key);
  if (v == nullptr) throw YTException(kItemMissing, "Item key does not exist.");
  return *v;
}

void StructuredData::addItem(std::string_view key, std::string_view text) {
  auto& allocator = document_.GetAllocator();
  rapidjson::Value name = CopiedString(key, allocator);
  rapidjson::Value value = CopiedString(text, allocator);
  rootObject().AddMember(name, value, allocator);
}

void StructuredData::addItem(std::string_view key, std::int32_t number) {
  auto& allocator = document_.GetAllocator();
  rapidjson::Value name = CopiedString(key, allocator);
  rapidjson::Value value(number);
  rootObject().AddMember(name, value, allocator);
}

}  // namespace ytcore
