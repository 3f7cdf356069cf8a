#pragma once
// The six web services whose client declarations Plenzor carries: their
// interfaces, operations and registered types, in the order the modules
// register while Plenzor starts (PAF, Rellquist, job files, CRM, file
// transfer, Quaddex).

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plenzor/webservices/record.h"

namespace plenzor::ws {

// One operation: its request element is a plain record named after the
// operation whose fields are the parameters in order; its answer carries one
// value of the result field's kind in "<operation>Result".
struct Operation {
  RecordType request;
  FieldSpec result;

  constexpr std::string_view Name() const { return request.name; }
};

enum class TypeRole : std::uint8_t {
  Record,
  Enumeration,
  Array,
  Guid,
  TextName,   // an XML type name read as text
  Member,     // a field whose XML element differs: name "Type.Field"
  Subclass,   // an element subclass "<Record>2", registered under its base's name
};

struct TypeEntry {
  std::string_view name;
  std::string_view xmlName;
  std::string_view ns;
  TypeRole role;
};

struct Interface {
  std::string_view name;
  std::string_view guid;
  std::string_view module;
  std::string_view ns;
  std::string_view actionMiddle;  // between the namespace and the operation name
  std::span<const Operation> operations;
  std::span<const TypeEntry> types;  // in registration order
  std::string_view encoding = "utf-8";
  std::string_view style = "document";

  const Operation* Find(std::string_view operation) const;
  // The SOAP action of one operation, and the default action with the token
  // "%operationName%" in place of the operation name.
  std::string SoapAction(const Operation& operation) const;
  std::string DefaultSoapAction() const;
};

// The six interfaces in module order.
std::span<const Interface* const> Services();
const Interface* FindService(std::string_view name);
// The type registered under that namespace and XML name (the first, so a
// record rather than its element subclass), or nullptr.
const TypeEntry* FindType(std::string_view ns, std::string_view xmlName);

// The registry the declaration modules fill while Plenzor starts. Each
// module registers once, in module order: its interface with the namespace,
// the message encoding, the default SOAP action and the document style, then
// its types in their registration order.
struct InterfaceRegistration {
  const Interface* service;
  std::string defaultSoapAction;
};

// Registers every module not registered yet.
void RegisterServiceModules();
// Empties the registry (the library does so when it is unloaded).
void UnregisterServiceModules();
std::span<const InterfaceRegistration> RegisteredInterfaces();
std::span<const TypeEntry* const> RegisteredTypes();

// A request for the operation, every parameter at its empty value.
inline Record MakeRequest(const Operation& operation) { return Record(operation.request); }

}  // namespace plenzor::ws
