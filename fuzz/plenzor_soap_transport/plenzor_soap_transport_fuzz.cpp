// Feeds arbitrary HTTP answers to Plenzor's SOAP transport: a loopback server
// started once for the process sends each input as its answer to the one
// request the input makes, then closes the connection. The first byte
// chooses the form (its value modulo 4):
// 0: the rest is sent as it stands to a call of an operation (byte 1 picks
//    it); the call gives a whole result or a failure with a message, and
//    never a failure of the request.
// 1: a sized answer is built from a status (100 plus bytes 1 and 2,
//    little-endian, modulo 500) and the rest as body; the transport gives
//    that status and, where the status allows a body, exactly that body.
// 2: a chunked answer of status 200 carries the rest, cut into chunks whose
//    sizes come from the rest's bytes in turn; the transport gives the whole.
// 3: the rest is the endpoint URL of the settings; the host lookup is never
//    reached for a URL that is no http or https URL with a host and a port
//    in 1..65535, and when reached it is asked for those. The URL's path and
//    query, sent to the loopback server, make up the request line as they
//    stand, or the call fails.
// A raw answer may never end, so its call allows two seconds; a well-formed
// one ends at once and allows thirty, so that a loaded machine cannot turn a
// slow answer into a failed check. Anything else stops the run.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "fuzz_setup.h"
#include "plenzor/webservices/client.h"
#include "testing/loopbackserver.h"
#include "testing/next_reply_server.h"
#include "transport.h"

namespace {

using namespace plenzor::ws;

using fuzzing::Check;

// The server and the answer it gives the next request.
loopback::NextReplyServer& Replies() {
  static loopback::NextReplyServer replies;
  return replies;
}

loopback::LoopbackServer& Server() { return Replies().Server(); }

void Answer(loopback::Reply reply) {
  Replies().Answer(std::move(reply));
}

Endpoint At(std::string url, std::chrono::milliseconds timeout) {
  Endpoint endpoint;
  endpoint.url = std::move(url);
  endpoint.timeout = timeout;
  return endpoint;
}

void CheckResult(const CallResult& result) {
  if (!result.Ok()) {
    Check(result.failure != CallFailure::Request);
    Check(!result.message.empty());
    Check(std::holds_alternative<std::monostate>(result.value));
    return;
  }
  if (const auto* record = std::get_if<RecordPtr>(&result.value)) {
    Check(*record != nullptr);
    Check(&(*record)->Clone()->Type() == &(*record)->Type());
  }
}

void CallWithRawAnswer(std::string_view rest) {
  if (rest.empty()) return;
  std::vector<std::pair<const Interface*, const Operation*>> operations;
  for (const Interface* service : Services())
    for (const Operation& operation : service->operations) operations.emplace_back(service, &operation);
  const auto& [service, operation] = operations[static_cast<std::uint8_t>(rest[0]) % operations.size()];
  Answer(loopback::Reply::Raw(std::string(rest.substr(1))));
  static const std::string url = Server().Url("/svc/raw.svc");
  CheckResult(Call(*service, *operation, MakeRequest(*operation), At(url, std::chrono::milliseconds(2000))));
}

// The answer the transport reads from a well-formed exchange.
HttpAnswer Post() {
  static const std::string url = Server().Url("/svc/answer.svc");
  try {
    return PostSoap(At(url, std::chrono::milliseconds(30000)), "urn:fuzz", "<x/>");
  } catch (const TransportError&) {
    Check(false);
  }
  return {};
}

void CheckSizedAnswer(std::string_view rest) {
  if (rest.size() < 2) return;
  const int status = 100 + (static_cast<std::uint8_t>(rest[0]) | static_cast<std::uint8_t>(rest[1]) << 8) % 500;
  const std::string body(rest.substr(2));
  // Informational answers would be followed by the final one; there is none.
  if (status < 200) return;
  Answer(loopback::Reply::Http(status, "Reason", "text/xml; charset=utf-8", body));
  const HttpAnswer answer = Post();
  Check(answer.status == status);
  if (status != 204 && status != 304) Check(answer.body == body);
}

void CheckChunkedAnswer(std::string_view body) {
  std::string bytes = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n";
  std::size_t at = 0;
  while (at < body.size()) {
    const std::size_t size = 1 + static_cast<std::uint8_t>(body[at]) % 64;
    const std::string_view chunk = body.substr(at, size);
    char head[16];
    std::snprintf(head, sizeof head, "%zx\r\n", chunk.size());
    bytes.append(head).append(chunk).append("\r\n");
    at += chunk.size();
  }
  bytes += "0\r\n\r\n";
  Answer(loopback::Reply::Raw(std::move(bytes)));
  const HttpAnswer answer = Post();
  Check(answer.status == 200);
  Check(answer.body == body);
}

// What the lookup was asked for last.
std::optional<std::pair<std::string, std::string>> gAsked;

std::vector<std::string> RecordingLookup(const std::string& host, const std::string& port) {
  gAsked.emplace(host, port);
  throw std::runtime_error("looked up");
}

// The URL's path and query, sent to the loopback server: the request line
// carries them as they stand, or the call fails (within two seconds: a
// broken request line may leave the server waiting).
void CheckTarget(std::string_view url) {
  const std::size_t authority = url.find("//") + 2;
  const std::size_t slash = url.find('/', authority);
  const std::string target = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
  Answer(loopback::Reply::Http(200, "OK", "text/xml", "<x/>"));
  static const std::string base = Server().Url("");
  try {
    PostSoap(At(base + target, std::chrono::milliseconds(2000)), "urn:fuzz", "<x/>");
  } catch (const TransportError&) {
    return;
  }
  const auto requests = Server().Requests();
  Check(requests.size() == 1 && requests.front().requestLine == "POST " + target + " HTTP/1.1");
}

void CheckUrl(std::string_view url) {
  gAsked.reset();
  try {
    PostSoap(At(std::string(url), std::chrono::milliseconds(30000)), "urn:fuzz", "<x/>", &RecordingLookup);
    Check(false);
  } catch (const TransportError& failure) {
    Check(gAsked.has_value() == std::string_view(failure.what()).ends_with("looked up"));
  }
  if (!gAsked) return;
  Check(url.starts_with("http://") || url.starts_with("https://"));
  const auto& [host, port] = *gAsked;
  Check(!host.empty() && url.find(host) != std::string_view::npos);
  Check(!port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos);
  const unsigned long number = std::stoul(port);
  Check(number >= 1 && number <= 65535);
  CheckTarget(url);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      CallWithRawAnswer(rest);
      break;
    case 1:
      CheckSizedAnswer(rest);
      break;
    case 2:
      CheckChunkedAnswer(rest);
      break;
    default:
      CheckUrl(rest);
      break;
  }
  return 0;
}
