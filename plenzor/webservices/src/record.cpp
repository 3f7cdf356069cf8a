/*
 * Stores a message record as a list of variant values laid out by its RecordType and gives checked
 * access by field name. Index turns a name into a position and checks the field's kind; setters
 * then go through SetAt, which checks the value before storing it, while getters read the variant
 * directly. The field table, values_ and stored_ run in parallel, so one index serves all three. A
 * record points to its type without owning it, so the type must outlive the record. Clone makes a
 * deep copy, including nested records.
 */
#include "plenzor/webservices/record.h"

#include <stdexcept>

#include "lexical.h"

namespace plenzor::ws {

// A linear search by exact text. It reports an unknown name as nullopt, and the callers in Record
// turn that into an exception naming the type.
std::optional<std::size_t> RecordType::FieldIndex(std::string_view fieldName) const {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == fieldName) return i;
  return std::nullopt;
}

// Returns null for text that is no date and time, without throwing. Check the result before
// passing it to SetDateTime, which takes null as a request to empty the field. The value is kept
// as its text, without surrounding whitespace, so a time zone or fraction is not altered by
// conversion.
std::unique_ptr<XsDateTime> XsDateTime::Parse(std::string_view text) {
  if (!lexical::IsDateTime(text)) return nullptr;
  return std::unique_ptr<XsDateTime>(new XsDateTime(std::string(lexical::Collapse(text))));
}

// Keeping the text avoids the rounding of a double: "10.50" stays "10.50", with its trailing zero.
std::unique_ptr<XsDecimal> XsDecimal::Parse(std::string_view text) {
  if (!lexical::IsDecimal(text)) return nullptr;
  return std::unique_ptr<XsDecimal>(new XsDecimal(std::string(lexical::Collapse(text))));
}

// The value a field has before anyone sets it. Arrays start as empty lists, while dates, decimals
// and nested records have no natural empty object and get monostate. Fits uses this function to
// learn which variant alternative belongs to a kind, so a change here also changes what setters
// accept.
FieldValue EmptyValue(Kind kind) {
  switch (kind) {
    case Kind::Text:
    case Kind::Guid: return std::string();
    case Kind::Int32: return std::int32_t{0};
    case Kind::Int64: return std::int64_t{0};
    case Kind::Boolean: return false;
    case Kind::Byte: return std::uint8_t{0};
    case Kind::Double: return 0.0;
    case Kind::Enumeration: return EnumMember{};
    case Kind::RecordArray: return std::vector<RecordPtr>();
    case Kind::TextArray: return std::vector<std::string>();
    case Kind::Int32Array: return std::vector<std::int32_t>();
    case Kind::DateTime:
    case Kind::Decimal:
    case Kind::Record: break;
  }
  return std::monostate{};
}

namespace {

// Whether a value may stand in a field of that kind.
bool Fits(const FieldSpec& spec, const FieldValue& value) {
  // These are the three kinds for which EmptyValue returns monostate; keep the two lists in step.
  if (std::holds_alternative<std::monostate>(value))
    return spec.kind == Kind::DateTime || spec.kind == Kind::Decimal || spec.kind == Kind::Record;
  // A null pointer is refused, so an absent record has one form only, monostate. The type is
  // compared by address, not by name or fields.
  if (const auto* record = std::get_if<RecordPtr>(&value))
    return *record && spec.kind == Kind::Record && &(*record)->Type() == spec.record;
  // Null elements are allowed inside the list, so readers of Records must expect them.
  if (const auto* records = std::get_if<std::vector<RecordPtr>>(&value)) {
    if (spec.kind != Kind::RecordArray) return false;
    for (const RecordPtr& element : *records)
      if (element && &element->Type() != spec.record) return false;
    return true;
  }
  // Record::Enum later uses this index without a check of its own and relies on the bound tested
  // here.
  if (const auto* member = std::get_if<EnumMember>(&value))
    return spec.kind == Kind::Enumeration && member->index < spec.enumeration->members.size();
  // Two values match when they hold the same variant alternative. Dates and decimals need their
  // own tests because their empty value is monostate, a different alternative from the pointer
  // that holds a real value.
  return value.index() == EmptyValue(spec.kind).index() ||
         (spec.kind == Kind::DateTime && std::holds_alternative<std::unique_ptr<XsDateTime>>(value)) ||
         (spec.kind == Kind::Decimal && std::holds_alternative<std::unique_ptr<XsDecimal>>(value));
}

// The variant holds unique_ptr alternatives and cannot simply be copied. The compile-time branches
// rebuild those values and copy the rest, since a plain copy of a move-only type would not
// compile.
FieldValue CloneValue(const FieldValue& value) {
  return std::visit(
      [](const auto& held) -> FieldValue {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::unique_ptr<XsDateTime>>) {
          // Parsing the stored text again yields an independent object with the same text, because
          // only text that Parse accepted gets into one.
          return held ? XsDateTime::Parse(held->Text()) : nullptr;
        } else if constexpr (std::is_same_v<T, std::unique_ptr<XsDecimal>>) {
          return held ? XsDecimal::Parse(held->Text()) : nullptr;
        } else if constexpr (std::is_same_v<T, RecordPtr>) {
          return held ? held->Clone() : nullptr;
        } else if constexpr (std::is_same_v<T, std::vector<RecordPtr>>) {
          std::vector<RecordPtr> copy;
          copy.reserve(held.size());
          // A null element is copied as null, so positions in the list stay the same.
          for (const RecordPtr& element : held) copy.push_back(element ? element->Clone() : nullptr);
          return copy;
        } else {
          return held;
        }
      },
      value);
}

}  // namespace

// Fills in the empty values directly, without SetAt, so the fields start as not stored.
Record::Record(const RecordType& type) : type_(&type), stored_(type.fields.size(), false) {
  values_.reserve(type.fields.size());
  for (const FieldSpec& field : type.fields) values_.push_back(EmptyValue(field.kind));
}

Record::~Record() = default;

RecordPtr Record::Clone() const {
  auto copy = std::make_unique<Record>(*type_);
  // Writes the values directly because SetAt would mark each field as stored. The flags are copied
  // afterwards as they are, so an unset field stays unset in the copy.
  for (std::size_t i = 0; i < values_.size(); ++i) copy->values_[i] = CloneValue(values_[i]);
  copy->stored_ = stored_;
  return copy;
}

// The flags count only for conventions other than Plain. The index is not checked here and must
// come from the type's own field table.
bool Record::StoredAt(std::size_t index) const {
  return type_->convention == Convention::Plain || stored_[index];
}

// The common end of the setters. Both checks come before the first write, so a refused value
// leaves the record as it was.
void Record::SetAt(std::size_t index, FieldValue value) {
  if (index >= values_.size() || !Fits(type_->fields[index], value))
    throw std::invalid_argument("a value of another kind for a field of " + std::string(type_->name));
  // Text and Guid share std::string, so only this test keeps malformed text out of a Guid field.
  // The empty string a Guid field starts with is put there by the constructor and does not pass
  // through here.
  if (type_->fields[index].kind == Kind::Guid && !lexical::IsGuid(std::get<std::string>(value)))
    throw std::invalid_argument(std::string(type_->fields[index].name) + ": \"" + std::get<std::string>(value) +
                                "\" is no guid");
  // Assigning frees whatever object, record or array the field held before.
  values_[index] = std::move(value);
  // Set for an empty value too. For types that are not Plain this separates a field deliberately
  // emptied from one never touched.
  stored_[index] = true;
}

std::size_t Record::Index(std::string_view field, Kind kind) const { return Index(field, kind, kind); }

// Accepts either of two kinds, which lets the text accessors serve both Text and Guid fields. An
// unknown name and a wrong kind both throw invalid_argument, with different messages.
std::size_t Record::Index(std::string_view field, Kind kind, Kind alternative) const {
  const auto index = type_->FieldIndex(field);
  if (!index) throw std::invalid_argument(std::string(type_->name) + " has no field " + std::string(field));
  const Kind actual = type_->fields[*index].kind;
  if (actual != kind && actual != alternative)
    throw std::invalid_argument(std::string(type_->name) + "." + std::string(field) + " is of another kind");
  return *index;
}

// T has to be the alternative that EmptyValue gives for this kind. The reference points into the
// record and is valid until the field is set again or the record is destroyed.
template <typename T>
const T& Record::Get(std::string_view field, Kind kind) const {
  return std::get<T>(values_[Index(field, kind)]);
}

void Record::SetText(std::string_view field, std::string value) {
  SetAt(Index(field, Kind::Text, Kind::Guid), std::move(value));
}
// The scalar setters do no conversion between widths: SetInt32 on an Int64 field throws in Index,
// even though the number would fit.
void Record::SetInt32(std::string_view field, std::int32_t value) { SetAt(Index(field, Kind::Int32), value); }
void Record::SetInt64(std::string_view field, std::int64_t value) { SetAt(Index(field, Kind::Int64), value); }
void Record::SetBoolean(std::string_view field, bool value) { SetAt(Index(field, Kind::Boolean), value); }
void Record::SetByte(std::string_view field, std::uint8_t value) { SetAt(Index(field, Kind::Byte), value); }
void Record::SetDouble(std::string_view field, double value) { SetAt(Index(field, Kind::Double), value); }

// Translates the member name into its index in the type's table. With the members "Asc" and
// "Desc", "Desc" is stored as 1, while "desc" throws and changes nothing.
void Record::SetEnum(std::string_view field, std::string_view member) {
  const std::size_t index = Index(field, Kind::Enumeration);
  const auto members = type_->fields[index].enumeration->members;
  for (std::size_t i = 0; i < members.size(); ++i)
    if (members[i] == member) return SetAt(index, EnumMember{i});
  throw std::invalid_argument(std::string(member) + " is no member of " +
                              std::string(type_->fields[index].enumeration->name));
}

// Null becomes monostate, because that is how an empty date is held. The field still counts as
// stored afterwards. SetDecimal and SetRecord work the same way.
void Record::SetDateTime(std::string_view field, std::unique_ptr<XsDateTime> value) {
  const std::size_t index = Index(field, Kind::DateTime);
  if (value) return SetAt(index, std::move(value));
  SetAt(index, std::monostate{});
}
void Record::SetDecimal(std::string_view field, std::unique_ptr<XsDecimal> value) {
  const std::size_t index = Index(field, Kind::Decimal);
  if (value) return SetAt(index, std::move(value));
  SetAt(index, std::monostate{});
}
// Takes ownership of the record. If its type is not the one the field declares, SetAt throws and
// the passed record is destroyed.
void Record::SetRecord(std::string_view field, RecordPtr value) {
  const std::size_t index = Index(field, Kind::Record);
  if (value) return SetAt(index, std::move(value));
  SetAt(index, std::monostate{});
}
void Record::SetRecords(std::string_view field, std::vector<RecordPtr> value) {
  SetAt(Index(field, Kind::RecordArray), std::move(value));
}
void Record::SetTexts(std::string_view field, std::vector<std::string> value) {
  SetAt(Index(field, Kind::TextArray), std::move(value));
}
void Record::SetInt32s(std::string_view field, std::vector<std::int32_t> value) {
  SetAt(Index(field, Kind::Int32Array), std::move(value));
}

// Does its own lookup because the question applies to fields of every kind, while Index would
// demand a particular one.
bool Record::Stored(std::string_view field) const {
  const auto index = type_->FieldIndex(field);
  if (!index) throw std::invalid_argument(std::string(type_->name) + " has no field " + std::string(field));
  return StoredAt(*index);
}

const std::string& Record::Text(std::string_view field) const {
  return std::get<std::string>(values_[Index(field, Kind::Text, Kind::Guid)]);
}
std::int32_t Record::Int32(std::string_view field) const { return Get<std::int32_t>(field, Kind::Int32); }
std::int64_t Record::Int64(std::string_view field) const { return Get<std::int64_t>(field, Kind::Int64); }
bool Record::Boolean(std::string_view field) const { return Get<bool>(field, Kind::Boolean); }
std::uint8_t Record::Byte(std::string_view field) const { return Get<std::uint8_t>(field, Kind::Byte); }
double Record::Double(std::string_view field) const { return Get<double>(field, Kind::Double); }

// The returned view refers to the member table of the type, not to the record, so it stays valid
// after the field changes.
std::string_view Record::Enum(std::string_view field) const {
  const std::size_t index = Index(field, Kind::Enumeration);
  return type_->fields[index].enumeration->members[std::get<EnumMember>(values_[index]).index];
}

namespace {
// Gives null both when the variant holds monostate and when it holds an empty pointer. The caller
// borrows the object; the record keeps ownership.
template <typename T>
const T* ObjectOf(const FieldValue& value) {
  const auto* held = std::get_if<std::unique_ptr<T>>(&value);
  return held ? held->get() : nullptr;
}
}  // namespace

const XsDateTime* Record::DateTime(std::string_view field) const {
  return ObjectOf<XsDateTime>(values_[Index(field, Kind::DateTime)]);
}
const XsDecimal* Record::Decimal(std::string_view field) const {
  return ObjectOf<XsDecimal>(values_[Index(field, Kind::Decimal)]);
}
const Record* Record::Child(std::string_view field) const {
  return ObjectOf<Record>(values_[Index(field, Kind::Record)]);
}
// An unset array reads as an empty list, never as null. Use Stored to tell the two apart on types
// that are not Plain.
const std::vector<RecordPtr>& Record::Records(std::string_view field) const {
  return Get<std::vector<RecordPtr>>(field, Kind::RecordArray);
}
const std::vector<std::string>& Record::Texts(std::string_view field) const {
  return Get<std::vector<std::string>>(field, Kind::TextArray);
}
const std::vector<std::int32_t>& Record::Int32s(std::string_view field) const {
  return Get<std::vector<std::int32_t>>(field, Kind::Int32Array);
}

}  // namespace plenzor::ws
