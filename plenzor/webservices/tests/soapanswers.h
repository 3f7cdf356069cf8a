#pragma once
// Answers as the maker's services write them: prefixed namespaces and an
// indented layout that the client itself never writes.

#include <string>
#include <string_view>

namespace plenzor::ws::testanswers {

inline constexpr std::string_view kEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr std::string_view kArraysNs = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";

// "<op>Response" in the service namespace around "<op>Result", whose fields
// use the prefix a: for typesNs, i: for the schema instance namespace and b:
// for the serializer's arrays.
inline std::string Answer(std::string_view operation, std::string_view serviceNs, std::string_view typesNs,
                          std::string_view result) {
  std::string op(operation);
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<s:Envelope xmlns:s=\"" + std::string(kEnvelopeNs) +
         "\">\n <s:Body>\n  <" + op + "Response xmlns=\"" + std::string(serviceNs) + "\">\n   <" + op +
         "Result xmlns:a=\"" + std::string(typesNs) +
         "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:b=\"" + std::string(kArraysNs) + "\">" +
         std::string(result) + "</" + op + "Result>\n  </" + op + "Response>\n </s:Body>\n</s:Envelope>\n";
}

inline std::string Fault(std::string_view text) {
  return "<s:Envelope xmlns:s=\"" + std::string(kEnvelopeNs) +
         "\"><s:Body><s:Fault><faultcode>s:Client</faultcode><faultstring xml:lang=\"en-US\">" + std::string(text) +
         "</faultstring></s:Fault></s:Body></s:Envelope>";
}

}  // namespace plenzor::ws::testanswers
