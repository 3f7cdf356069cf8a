/*
 * Builds the constant tables that describe records, operations and registered types. Small
 * constexpr functions make a FieldSpec by kind, and Nil and Element wrap one to adjust it. Plain,
 * Optional and Untyped gather fields into a RecordType, Op makes an operation of them, and
 * Registered, ArrayType and SubclassOf make the rows for registration. The results hold views and
 * pointers to what they are given, so names, field tables and types must outlive them.
 */
#pragma once
// Shorthands for the field tables of the service declarations.

#include <span>
#include <string_view>

#include "plenzor/webservices/record.h"
#include "plenzor/webservices/services.h"

namespace plenzor::ws::table {

constexpr FieldSpec Of(std::string_view name, Kind kind) { return FieldSpec{name, kind}; }
constexpr FieldSpec Text(std::string_view name) { return Of(name, Kind::Text); }
constexpr FieldSpec Int32(std::string_view name) { return Of(name, Kind::Int32); }
constexpr FieldSpec Int64(std::string_view name) { return Of(name, Kind::Int64); }
constexpr FieldSpec Boolean(std::string_view name) { return Of(name, Kind::Boolean); }
constexpr FieldSpec Byte(std::string_view name) { return Of(name, Kind::Byte); }
constexpr FieldSpec Double(std::string_view name) { return Of(name, Kind::Double); }
constexpr FieldSpec DateTime(std::string_view name) { return Of(name, Kind::DateTime); }
constexpr FieldSpec Decimal(std::string_view name) { return Of(name, Kind::Decimal); }
constexpr FieldSpec Guid(std::string_view name) { return Of(name, Kind::Guid); }
constexpr FieldSpec Texts(std::string_view name) { return Of(name, Kind::TextArray); }
constexpr FieldSpec Int32s(std::string_view name) { return Of(name, Kind::Int32Array); }

// Keeps the address of the type, so pass a named object with static storage, never a temporary.
constexpr FieldSpec Enum(std::string_view name, const EnumType& type) {
  FieldSpec field = Of(name, Kind::Enumeration);
  field.enumeration = &type;
  return field;
}
constexpr FieldSpec Object(std::string_view name, const RecordType& type) {
  FieldSpec field = Of(name, Kind::Record);
  field.record = &type;
  return field;
}
// The record given is the type of one element, not of the array.
constexpr FieldSpec Array(std::string_view name, const RecordType& element) {
  FieldSpec field = Of(name, Kind::RecordArray);
  field.record = &element;
  return field;
}

// Nillable, in the optional-field records.
constexpr FieldSpec Nil(FieldSpec field) {
  // Works on its own copy, so calls can be nested inside a table, as in Nil(Text("ErrorMessage")).
  field.nillable = true;
  return field;
}
// Changes only the XML element; code still looks the field up by its name.
constexpr FieldSpec Element(FieldSpec field, std::string_view element) {
  field.element = element;
  return field;
}

constexpr RecordType Plain(std::string_view name, std::string_view xmlName, std::string_view ns,
                           std::span<const FieldSpec> fields) {
  return RecordType{name, xmlName, ns, Convention::Plain, fields};
}
constexpr RecordType Optional(std::string_view name, std::string_view xmlName, std::string_view ns,
                              std::span<const FieldSpec> fields) {
  return RecordType{name, xmlName, ns, Convention::Optional, fields};
}
constexpr RecordType Untyped(std::string_view name, std::string_view ns) {
  return RecordType{name, name, ns, Convention::Untyped, {}};
}

// The request is always Plain and uses the operation name as both its record name and its XML
// name.
constexpr Operation Op(std::string_view name, std::string_view ns, std::span<const FieldSpec> parameters,
                       FieldSpec result) {
  return Operation{RecordType{name, name, ns, Convention::Plain, parameters}, result};
}

constexpr TypeEntry Registered(const RecordType& type) { return {type.name, type.xmlName, type.ns, TypeRole::Record}; }
constexpr TypeEntry Registered(const EnumType& type) {
  return {type.name, type.xmlName, type.ns, TypeRole::Enumeration};
}
constexpr TypeEntry ArrayType(std::string_view name, std::string_view xmlName, std::string_view ns) {
  return {name, xmlName, ns, TypeRole::Array};
}
// Takes XML name and namespace from the base, so both rows share one lookup key and differ in name
// and role.
constexpr TypeEntry SubclassOf(std::string_view name, const RecordType& base) {
  return {name, base.xmlName, base.ns, TypeRole::Subclass};
}

}  // namespace plenzor::ws::table
