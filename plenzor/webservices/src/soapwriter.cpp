// Writes a request: the envelope, the operation element and, from the field
// tables, every argument and the records inside it.
#include <stdexcept>
#include <vector>

#include "lexical.h"
#include "namespaces.h"
#include "plenzor/webservices/client.h"

namespace plenzor::ws {
namespace {

// Length of the UTF-8 sequence of a character XML may carry at text[at], or 0.
std::size_t XmlCharacterLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return (lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r') ? 1 : 0;
  // Continuation bytes (0x80 to 0xBF) cannot start a sequence, and 0xC0 and 0xC1 could only start
  // overlong ones, so these leads get length 0.
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
  // The shift leaves the payload bits of the lead: mask 0x1F for two bytes, 0x0F for three, 0x07
  // for four. For E2 82 AC the code grows from 0x2 to 0x82 to 0x20AC.
  std::uint32_t code = lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  // The least code for each length rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
  // Surrogates, 0xFFFE and 0xFFFF are well-formed bit patterns but no XML characters.
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE ||
      code == 0xFFFF)
    return 0;
  return length;
}

// Appends elements to a string owned by the caller, which must outlive this object. The stack of
// open elements supplies the closing names and the default namespace in force. Frames hold views,
// so a name and namespace passed to Open must stay alive until the matching Close.
class XmlOut {
 public:
  explicit XmlOut(std::string& out) : out_(out) {}

  void Open(std::string_view name, std::string_view ns) {
    out_.append("<").append(name);
    // Declares the namespace only where it differs from the enclosing element's. A child in its
    // parent's namespace carries no xmlns, and after Close the outer one applies again.
    if (ns != CurrentNs()) out_.append(" xmlns=\"").append(ns).append("\"");
    out_.append(">");
    stack_.push_back({name, ns});
  }
  void Close() {
    out_.append("</").append(stack_.back().name).append(">");
    stack_.pop_back();
  }
  void Empty(std::string_view name, std::string_view ns, bool nil = false) {
    out_.append("<").append(name);
    if (ns != CurrentNs()) out_.append(" xmlns=\"").append(ns).append("\"");
    // The xsi prefix is not declared here; it relies on the Envelope tag that WriteRequest puts
    // around everything.
    out_.append(nil ? " xsi:nil=\"true\"/>" : "/>");
  }
  void Leaf(std::string_view name, std::string_view ns, std::string_view text) {
    // Empty text still yields an element, without a nil mark, so the receiver can tell it from an
    // absent field.
    if (text.empty()) return Empty(name, ns);
    Open(name, ns);
    Escaped(text);
    Close();
  }

 private:
  struct Frame {
    std::string_view name;
    std::string_view ns;
  };
  std::string_view CurrentNs() const { return stack_.empty() ? std::string_view() : stack_.back().ns; }

  void Escaped(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t length = XmlCharacterLength(text, at);
      if (length == 0) throw std::invalid_argument("a text holds a character XML cannot carry");
      switch (text[at]) {
        case '&': out_.append("&amp;"); break;
        case '<': out_.append("&lt;"); break;
        case '>': out_.append("&gt;"); break;
        // A parser turns a literal carriage return into a line feed; the character reference
        // survives. Quotes need no escape, as this text goes into element content and not into
        // attributes.
        case '\r': out_.append("&#13;"); break;
        default: out_.append(text.substr(at, length));
      }
      at += length;
    }
  }

  std::string& out_;
  std::vector<Frame> stack_;
};

void WriteContent(XmlOut& xml, const Record& record);

void WriteRecordElement(XmlOut& xml, std::string_view name, std::string_view ns, const Record& record) {
  xml.Open(name, ns);
  WriteContent(xml, record);
  xml.Close();
}

// The wrapper carries the field's name in the owner's namespace, while the items take the name and
// namespace of their own record type. An empty vector still writes the wrapper.
void WriteRecords(XmlOut& xml, const FieldSpec& field, std::string_view ns, const std::vector<RecordPtr>& records) {
  xml.Open(field.XmlElement(), ns);
  const RecordType& element = *field.record;
  for (const RecordPtr& item : records) {
    if (item)
      WriteRecordElement(xml, element.xmlName, element.ns, *item);
    else
      xml.Empty(element.xmlName, element.ns, true);
  }
  xml.Close();
}

template <typename T, typename Format>
void WriteList(XmlOut& xml, std::string_view name, std::string_view listNs, std::string_view itemName,
               const std::vector<T>& items, Format format) {
  xml.Open(name, listNs);
  // Items are siblings inside a wrapper of another namespace, so each one repeats the xmlns
  // declaration of the arrays namespace.
  for (const T& item : items) xml.Leaf(itemName, ns::kArrays, format(item));
  xml.Close();
}

void WriteField(XmlOut& xml, const FieldSpec& field, std::string_view ns, const FieldValue& value) {
  const std::string_view name = field.XmlElement();
  // The alternative held in the value picks the format; field.kind is not consulted. The value
  // must therefore fit its field, for instance an EnumMember needs a field with an enumeration and
  // an index within its members.
  std::visit(
      [&](const auto& held) {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          // An empty object field is left out.
        } else if constexpr (std::is_same_v<T, std::string>) {
          xml.Leaf(name, ns, held);
        } else if constexpr (std::is_same_v<T, bool>) {
          xml.Leaf(name, ns, held ? "true" : "false");
        } else if constexpr (std::is_same_v<T, double>) {
          xml.Leaf(name, ns, lexical::FormatDouble(held));
        } else if constexpr (std::is_same_v<T, EnumMember>) {
          xml.Leaf(name, ns, field.enumeration->members[held.index]);
        } else if constexpr (std::is_same_v<T, std::unique_ptr<XsDateTime>> ||
                             std::is_same_v<T, std::unique_ptr<XsDecimal>>) {
          // A null pointer is left out, just like an empty field; only null items of a record
          // array are written as nil.
          if (held) xml.Leaf(name, ns, held->Text());
        } else if constexpr (std::is_same_v<T, RecordPtr>) {
          if (held) WriteRecordElement(xml, name, ns, *held);
        } else if constexpr (std::is_same_v<T, std::vector<RecordPtr>>) {
          WriteRecords(xml, field, ns, held);
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
          WriteList(xml, name, ns, "string", held, [](const std::string& item) { return item; });
        } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
          WriteList(xml, name, ns, "int", held, [](std::int32_t item) { return std::to_string(item); });
        } else {
          // std::to_string promotes a std::uint8_t to int, so a byte of 65 is written as "65" and
          // not as the letter A.
          xml.Leaf(name, ns, std::to_string(held));  // the integer kinds
        }
      },
      value);
}

// Elements come out in the order of the field table, whatever order the fields were set in, and
// fields not stored are skipped.
void WriteContent(XmlOut& xml, const Record& record) {
  const RecordType& type = record.Type();
  for (std::size_t i = 0; i < type.fields.size(); ++i)
    if (record.StoredAt(i)) WriteField(xml, type.fields[i], type.ns, record.ValueAt(i));
}

}  // namespace

std::string WriteRequest(const Operation& operation, const Record& arguments) {
  // Compares addresses, not contents: the record must have been built on this operation's own
  // request type, and an equal copy of that type is refused.
  if (&arguments.Type() != &operation.request)
    throw std::invalid_argument("arguments of another operation than " + std::string(operation.Name()));
  std::string out;
  out.append("<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope xmlns:s=\"")
      .append(ns::kSoapEnvelope)
      .append("\" xmlns:xsi=\"")
      .append(ns::kXsi)
      .append("\"><s:Body>");
  // The writer knows nothing of the envelope already in the string. Its stack starts empty, which
  // fits, since the envelope declares prefixes but no default namespace.
  XmlOut xml(out);
  WriteRecordElement(xml, operation.request.xmlName, operation.request.ns, arguments);
  out.append("</s:Body></s:Envelope>");
  return out;
}

}  // namespace plenzor::ws
