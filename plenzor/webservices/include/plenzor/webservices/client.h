#pragma once
// Calls an operation of one of the six services: SOAP 1.1, document/literal
// wrapped, over HTTP POST. The caller gets the whole result or an error,
// never part of a result.

#include <chrono>
#include <string>
#include <string_view>

#include "plenzor/webservices/record.h"
#include "plenzor/webservices/services.h"

namespace plenzor::ws {

struct Endpoint {
  // "https://host[:port]/path", or "http://..." to a loopback address only:
  // passwords travel in the request body.
  std::string url;
  std::chrono::milliseconds timeout{30000};
  // Extra certificates (PEM) trusted besides the system's.
  std::string trustedCertificatesPem;
};

enum class CallFailure : std::uint8_t {
  None,
  Request,    // the arguments could not be written (e.g. text no XML can carry)
  Transport,  // no connection, TLS refused, time-out, truncated answer
  HttpStatus, // an answer other than 200 without a SOAP Fault
  Fault,      // a SOAP Fault: message is its faultstring
  Answer,     // an answer that is no well-formed SOAP message of the operation
};

struct CallResult {
  CallFailure failure = CallFailure::None;
  int httpStatus = 0;
  std::string message;  // what failed, with the value that did not parse
  FieldValue value;     // the operation's result when failure is None

  bool Ok() const { return failure == CallFailure::None; }
};

// The request element of the operation with its arguments, in an envelope.
// Throws std::invalid_argument when a text cannot travel in XML.
std::string WriteRequest(const Operation& operation, const Record& arguments);

// Reads the answer to the operation: its HTTP status and body.
CallResult ReadAnswer(const Operation& operation, int httpStatus, std::string_view body);

// Sends the arguments (a record of operation.request's type) and reads the
// answer. Never throws.
CallResult Call(const Interface& service, const Operation& operation, const Record& arguments,
                const Endpoint& endpoint);

// The largest answer read, and the deepest element nesting.
inline constexpr std::size_t kMaxAnswerBytes = 16u << 20;
inline constexpr std::size_t kMaxAnswerDepth = 64;

}  // namespace plenzor::ws
