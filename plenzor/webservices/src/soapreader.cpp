// Reads an answer: the envelope, a Fault or the operation's response, and
// from the field tables the result with every record inside it.
#include <limits>

#include "lexical.h"
#include "namespaces.h"
#include "plenzor/webservices/client.h"
#include "xmltree.h"

namespace plenzor::ws {
namespace {

// A value that does not parse, or an answer of another shape.
class BadAnswer : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Quotes at most the first 80 bytes of the value, which keeps the message short for a huge
// element. It never returns, and callers rely on that: they dereference the parsed value right
// after the check.
[[noreturn]] void BadValue(std::string_view element, std::string_view kind, std::string_view text) {
  throw BadAnswer(std::string(element) + ": \"" + std::string(text.substr(0, 80)) + "\" is no " +
                  std::string(kind));
}

// Declared ahead because reading is recursive: ReadRecord calls ReadValue, which comes back here
// directly or through ReadRecords.
RecordPtr ReadRecord(const XmlElement& element, const RecordType& type);

// Hands T's own limits to the parser, 0 to 255 for std::uint8_t, so the cast back to T depends on
// the parser keeping to that range.
template <typename T>
T ReadInteger(std::string_view element, std::string_view text, std::string_view kind) {
  const auto value =
      lexical::ParseInteger(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
  if (!value) BadValue(element, kind, text);
  return static_cast<T>(*value);
}

std::vector<RecordPtr> ReadRecords(const XmlElement& element, const RecordType& type) {
  std::vector<RecordPtr> records;
  for (const XmlElement& item : element.children) {
    if (item.ns != type.ns || item.name != type.xmlName) continue;  // unknown: skipped
    // A nil item keeps its place as a null pointer, so the positions of the later records do not
    // shift. The request writer turns such a null back into a nil element.
    records.push_back(item.nil ? nullptr : ReadRecord(item, type));
  }
  return records;
}

// Collects the children named itemName in the arrays namespace, in document order, and passes over
// the others. No match gives an empty list, not an error.
template <typename T, typename Read>
std::vector<T> ReadList(const XmlElement& element, std::string_view itemName, Read read) {
  std::vector<T> items;
  for (const XmlElement& item : element.children)
    if (item.ns == ns::kArrays && item.name == itemName) items.push_back(read(item));
  return items;
}

// Turns one element into the FieldValue alternative its field kind calls for. A value that does
// not parse throws BadAnswer, which unwinds to ReadAnswer, so a single bad value fails the whole
// answer instead of leaving a gap in a record.
FieldValue ReadValue(const FieldSpec& field, const XmlElement& element) {
  const std::string& text = element.text;
  switch (field.kind) {
    case Kind::Text: return text;
    case Kind::Guid:
      if (!lexical::IsGuid(text)) BadValue(element.name, "guid", text);
      // Stores the collapsed form, whereas Kind::Text keeps the text exactly as it came.
      return std::string(lexical::Collapse(text));
    case Kind::Int32: return ReadInteger<std::int32_t>(element.name, text, "int");
    case Kind::Int64: return ReadInteger<std::int64_t>(element.name, text, "long");
    case Kind::Byte: return ReadInteger<std::uint8_t>(element.name, text, "unsignedByte");
    case Kind::Boolean: {
      const auto value = lexical::ParseBoolean(text);
      if (!value) BadValue(element.name, "boolean", text);
      return *value;
    }
    case Kind::Double: {
      const auto value = lexical::ParseDouble(text);
      if (!value) BadValue(element.name, "double", text);
      return *value;
    }
    case Kind::DateTime: {
      auto value = XsDateTime::Parse(text);
      if (!value) BadValue(element.name, "dateTime", text);
      return value;
    }
    case Kind::Decimal: {
      auto value = XsDecimal::Parse(text);
      if (!value) BadValue(element.name, "decimal", text);
      return value;
    }
    case Kind::Enumeration: {
      const std::string_view name = lexical::Collapse(text);
      const auto members = field.enumeration->members;
      // Keeps the position, not the name: with members "A" and "B", the text "B" becomes
      // EnumMember{1}. WriteField indexes the same table to get the name back, so an index has
      // meaning only together with its enumeration.
      for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i] == name) return EnumMember{i};
      BadValue(element.name, field.enumeration->xmlName, text);
    }
    case Kind::Record: return ReadRecord(element, *field.record);
    case Kind::RecordArray: return ReadRecords(element, *field.record);
    case Kind::TextArray:
      return ReadList<std::string>(element, "string", [](const XmlElement& item) { return item.text; });
    case Kind::Int32Array:
      return ReadList<std::int32_t>(element, "int", [&](const XmlElement& item) {
        return ReadInteger<std::int32_t>(element.name, item.text, "int");
      });
  }
  throw BadAnswer("a field of an unknown kind");
}

// Matches children to fields by name, so their order in the answer does not matter. Children of
// another namespace or with an unknown name are skipped, and a field without a child stays absent.
RecordPtr ReadRecord(const XmlElement& element, const RecordType& type) {
  auto record = std::make_unique<Record>(type);
  if (type.convention == Convention::Untyped) return record;  // content not mapped
  for (const XmlElement& child : element.children) {
    if (child.ns != type.ns) continue;
    for (std::size_t i = 0; i < type.fields.size(); ++i) {
      const FieldSpec& field = type.fields[i];
      if (field.XmlElement() != child.name) continue;
      if (!child.nil) record->SetAt(i, ReadValue(field, child));  // nil: left absent
      break;
    }
  }
  return record;
}

// A record result whose elements are all foreign (of another namespace,
// say one that differs in letter case) would read as an empty success.
void CheckResultHoldsItsFields(const XmlElement& value, const RecordType& type) {
  // One recognised child is enough, even a nil one. A result with no children at all passes too,
  // and reads as a record with its fields absent.
  if (type.convention == Convention::Untyped || value.children.empty()) return;
  for (const XmlElement& child : value.children) {
    if (child.ns != type.ns) continue;
    for (const FieldSpec& field : type.fields)
      if (field.XmlElement() == child.name) return;
  }
  throw BadAnswer("the answer's result holds none of the fields of " + std::string(type.xmlName));
}

std::string FaultText(const XmlElement& fault) {
  // SOAP 1.1 leaves faultcode and faultstring unqualified.
  const XmlElement* text = fault.Child("", "faultstring");
  const XmlElement* code = fault.Child("", "faultcode");
  // A faultstring "Denied" with the faultcode "s:Client" gives "Denied (s:Client)".
  std::string message = text ? std::string(lexical::Collapse(text->text)) : std::string("a SOAP Fault without text");
  if (code) message.append(" (").append(lexical::Collapse(code->text)).append(")");
  return message;
}

CallResult Failed(CallFailure failure, int httpStatus, std::string message) {
  CallResult result;
  result.failure = failure;
  result.httpStatus = httpStatus;
  result.message = std::move(message);
  return result;
}

// The empty check matters for an empty Body, since front() on an empty vector is undefined.
const XmlElement* FirstElement(const XmlElement& parent) {
  return parent.children.empty() ? nullptr : &parent.children.front();
}

CallResult ReadEnvelope(const Operation& operation, int httpStatus, const XmlElement& envelope) {
  if (envelope.ns != ns::kSoapEnvelope || envelope.name != "Envelope")
    throw BadAnswer("the answer is no SOAP 1.1 envelope");
  const XmlElement* body = envelope.Child(ns::kSoapEnvelope, "Body");
  if (!body) throw BadAnswer("the answer's envelope has no Body");
  const XmlElement* content = FirstElement(*body);
  // The Fault is looked for before the status is judged, because SOAP 1.1 sends faults with HTTP
  // status 500; the other order would lose the fault's text. A Fault that comes with status 200 is
  // reported as a Fault as well.
  if (content && content->ns == ns::kSoapEnvelope && content->name == "Fault")
    return Failed(CallFailure::Fault, httpStatus, FaultText(*content));
  if (httpStatus != 200) return Failed(CallFailure::HttpStatus, httpStatus, "HTTP status " + std::to_string(httpStatus));
  const std::string name(operation.Name());
  // Both wrapper names derive from the operation: for "GetJob" the Body must hold GetJobResponse,
  // and that must hold GetJobResult, each in the request's namespace.
  const XmlElement* response = body->Child(operation.request.ns, name + "Response");
  if (!response) throw BadAnswer("the answer holds no " + name + "Response");
  const XmlElement* value = response->Child(operation.request.ns, name + "Result");
  // A nil result counts as a bad answer here, unlike a nil field inside a record, which is merely
  // left absent.
  if (!value || value->nil) throw BadAnswer("the answer holds no " + name + "Result");
  CallResult result;
  result.httpStatus = httpStatus;
  // Applies to the outermost record only; nested records may come out empty without an error.
  if (operation.result.kind == Kind::Record) CheckResultHoldsItsFields(*value, *operation.result.record);
  result.value = ReadValue(operation.result, *value);
  return result;
}

}  // namespace

// Turns exceptions from parsing and reading into a failed CallResult. With status 503 and an HTML
// page as body, the caller gets HttpStatus and "HTTP status 503"; with status 200 the same body
// gives Answer and the exception's own text.
CallResult ReadAnswer(const Operation& operation, int httpStatus, std::string_view body) {
  try {
    // Checked before parsing, so no tree is built from an oversized body. The depth limit given to
    // ParseXml also bounds the recursion of ReadRecord over that tree.
    if (body.size() > kMaxAnswerBytes) throw BadAnswer("the answer is larger than the limit");
    return ReadEnvelope(operation, httpStatus, ParseXml(body, kMaxAnswerDepth));
  } catch (const std::exception& failure) {
    // A status other than 200 whose body is no Fault reports the status.
    if (httpStatus != 200)
      return Failed(CallFailure::HttpStatus, httpStatus, "HTTP status " + std::to_string(httpStatus));
    return Failed(CallFailure::Answer, httpStatus, failure.what());
  }
}

}  // namespace plenzor::ws
