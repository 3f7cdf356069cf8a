#pragma once
// One HTTP POST of a SOAP request, synchronous, bounded by the endpoint's
// time-out.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// Finds the addresses of a host, blocking; throws on failure.
using HostLookup = std::vector<std::string> (*)(const std::string& host, const std::string& port);
std::vector<std::string> SystemHostLookup(const std::string& host, const std::string& port);

// Throws TransportError for a refused address, a failed connection or TLS
// check, a time-out, an answer cut short or larger than kMaxAnswerBytes. The
// endpoint's time-out bounds the whole call, the host lookup included.
HttpAnswer PostSoap(const Endpoint& endpoint, std::string_view soapAction, std::string body,
                    HostLookup lookup = SystemHostLookup);

}  // namespace plenzor::ws
