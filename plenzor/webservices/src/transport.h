#pragma once
// One HTTP POST of a SOAP request, synchronous, bounded by the endpoint's
// time-out.

#include <stdexcept>
#include <string>
#include <string_view>

#include "plenzor/webservices/client.h"

namespace plenzor::ws {

class TransportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct HttpAnswer {
  int status = 0;
  std::string body;
};

// Throws TransportError for a refused address, a failed connection or TLS
// check, a time-out, an answer cut short or larger than kMaxAnswerBytes.
HttpAnswer PostSoap(const Endpoint& endpoint, std::string_view soapAction, std::string body);

}  // namespace plenzor::ws
