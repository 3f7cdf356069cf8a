/*
 * Sends one SOAP request by HTTP POST and blocks until the answer's status and body are there.
 * PostSoap fixes a deadline first, then parses the URL, resolves the host, connects, performs the
 * TLS handshake for https and lets Exchange write and read, all against that same deadline. Each
 * asynchronous step leaves its error in a local variable, and Await runs the io_context until the
 * step is over and throws TransportError if it failed. Connections are not reused: each call
 * builds its own io_context and stream.
 */
#include "transport.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace plenzor::ws {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

struct Url {
  bool tls = false;
  std::string host;  // without brackets
  std::string port;
  std::string target;
};

// A URL is visible ASCII only: a blank, a control character or any other
// byte would end the request line or the Host header early, or be no part of
// a request line at all.
bool CarriedAsItStands(std::string_view url) {
  return std::all_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7F;
  });
}

Url ParseUrl(std::string_view url) {
  if (!CarriedAsItStands(url)) throw TransportError("the endpoint holds a blank, control or non-ASCII character");
  Url parsed;
  if (url.starts_with("https://")) {
    parsed.tls = true;
    url.remove_prefix(8);
  } else if (url.starts_with("http://")) {
    url.remove_prefix(7);
  } else {
    throw TransportError("the endpoint is no http or https URL");
  }
  const std::size_t slash = url.find('/');
  std::string_view authority = url.substr(0, slash);
  parsed.target = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
  std::string_view port;
  // An IPv6 address has colons of its own, so the brackets must be dealt with before a port is
  // looked for: "[::1]:8080" gives host "::1" and leaves ":8080".
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) throw TransportError("the endpoint's host is malformed");
    parsed.host = authority.substr(1, close - 1);
    authority.remove_prefix(close + 1);
    if (authority.starts_with(':')) port = authority.substr(1);
    else if (!authority.empty()) throw TransportError("the endpoint's host is malformed");
  } else {
    const std::size_t colon = authority.find(':');
    parsed.host = authority.substr(0, colon);
    if (colon != std::string_view::npos) port = authority.substr(colon + 1);
  }
  if (parsed.host.empty() || authority.find('@') != std::string_view::npos)
    throw TransportError("the endpoint names no host");
  // A colon with nothing behind it counts as no port, so "host:" also gets the scheme's default.
  parsed.port = port.empty() ? (parsed.tls ? "443" : "80") : std::string(port);
  // The order matters: the length and digit tests run first, so std::stoul sees one to five digits
  // and can neither throw nor overflow.
  if (parsed.port.size() > 5 || parsed.port.find_first_not_of("0123456789") != std::string::npos ||
      std::stoul(parsed.port) == 0 || std::stoul(parsed.port) > 65535)
    throw TransportError("the endpoint's port is malformed");
  return parsed;
}

// Runs the pending operation to its end on this thread.
void Await(net::io_context& io, const beast::error_code& error, std::string_view step) {
  // run() leaves the context stopped once its work is done; without restart() the next step's
  // run() would return at once with its handler not called. The error is taken by reference
  // because the handler sets it during run().
  io.restart();
  io.run();
  if (!error) return;
  if (error == beast::error::timeout) throw TransportError("no answer within the time-out (" + std::string(step) + ")");
  if (error == http::error::partial_message || error == http::error::end_of_stream || error == net::error::eof)
    throw TransportError("the answer was cut short (" + std::string(step) + ")");
  if (error == http::error::body_limit) throw TransportError("the answer is larger than the limit");
  throw TransportError(std::string(step) + " failed: " + error.message());
}

http::request<http::string_body> BuildHttpRequest(const Url& url, std::string_view soapAction, std::string body) {
  http::request<http::string_body> request{http::verb::post, url.target, 11};
  // ParseUrl dropped the brackets, and a host taken from the unbracketed form ends at its first
  // colon, so a colon here means the brackets must go back into the Host header.
  const bool ipv6 = url.host.find(':') != std::string::npos;
  request.set(http::field::host, (ipv6 ? "[" + url.host + "]" : url.host) + ":" + url.port);
  request.set(http::field::content_type, "text/xml; charset=utf-8");
  // SOAP 1.1 wants the action as a quoted string.
  request.set("SOAPAction", "\"" + std::string(soapAction) + "\"");
  request.body() = std::move(body);
  // Has to follow the body, since it derives Content-Length from it.
  request.prepare_payload();
  return request;
}

// Serves plain and TLS streams alike. The handlers capture the local error by reference, which
// holds because Await returns or throws only after the pending operation has finished.
template <typename Stream>
HttpAnswer Exchange(net::io_context& io, Stream& stream, http::request<http::string_body>& request) {
  beast::error_code error;
  http::async_write(stream, request, [&](beast::error_code e, std::size_t) { error = e; });
  Await(io, error, "sending the request");
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  // A longer body ends the read with body_limit, which Await reports as an answer over the limit.
  parser.body_limit(kMaxAnswerBytes);
  http::async_read(stream, buffer, parser, [&](beast::error_code e, std::size_t) { error = e; });
  Await(io, error, "reading the answer");
  return HttpAnswer{static_cast<int>(parser.get().result_int()), std::move(parser.get().body())};
}

using Deadline = std::chrono::steady_clock::time_point;

// The lookup runs on a thread of its own, since a blocking host lookup
// cannot be cancelled: when the deadline passes first the call goes on
// without it, and the thread ends with the lookup.
std::vector<tcp::endpoint> Resolve(const Url& url, HostLookup lookup, Deadline deadline) {
  // The detached thread may outlive this call, so it shares ownership of the task, and the task
  // holds copies of the lookup, host and port instead of references.
  auto task = std::make_shared<std::packaged_task<std::vector<std::string>()>>(
      [lookup, host = url.host, port = url.port] { return lookup(host, port); });
  auto found = task->get_future();
  std::thread([task] { (*task)(); }).detach();
  // Giving up here does not block: unlike a future from std::async, one from a packaged_task does
  // not wait in its destructor.
  if (found.wait_until(deadline) != std::future_status::ready)
    throw TransportError("no answer within the time-out (resolving the host)");
  std::vector<std::string> addresses;
  try {
    // get() rethrows whatever the lookup threw on its own thread.
    addresses = found.get();
  } catch (const std::exception& failure) {
    throw TransportError(std::string("resolving the host failed: ") + failure.what());
  }
  if (addresses.empty()) throw TransportError("resolving the host found no address");
  const auto port = static_cast<unsigned short>(std::stoul(url.port));
  std::vector<tcp::endpoint> endpoints;
  for (const std::string& text : addresses) {
    beast::error_code error;
    const auto address = net::ip::make_address(text, error);
    if (error) throw TransportError("resolving the host found no address: " + text);
    // Judges the resolved addresses, not the host's name, and a single address outside loopback
    // refuses the whole call. The connection later uses these same endpoints without a second
    // lookup, so the check holds for what is really connected to.
    if (!url.tls && !address.is_loopback())
      throw TransportError("plain http is only allowed to a loopback address; use https");
    endpoints.emplace_back(address, port);
  }
  return endpoints;
}

void CheckPeerName(SSL* handle, const std::string& host) {
  X509_VERIFY_PARAM* param = SSL_get0_param(handle);
  beast::error_code error;
  const auto address = net::ip::make_address(host, error);
  const int set = error ? X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size())
                        : X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str());
  if (set != 1) throw TransportError("the host name cannot be checked");
  // Server name indication for names only.
  if (error && SSL_set_tlsext_host_name(handle, host.c_str()) != 1)
    throw TransportError("the host name cannot be sent");
  (void)address;
}

}  // namespace

// Blocks until the system resolver answers and throws if it fails; used as the lookup of Resolve,
// that exception becomes a TransportError. The port does not appear in the returned texts.
std::vector<std::string> SystemHostLookup(const std::string& host, const std::string& port) {
  net::io_context io;
  tcp::resolver resolver(io);
  std::vector<std::string> addresses;
  for (const auto& entry : resolver.resolve(host, port)) addresses.push_back(entry.endpoint().address().to_string());
  return addresses;
}

HttpAnswer PostSoap(const Endpoint& endpoint, std::string_view soapAction, std::string body, HostLookup lookup) {
  // Taken before anything else, so a slow host lookup uses up time that connecting and reading
  // then lack.
  const Deadline deadline = std::chrono::steady_clock::now() + endpoint.timeout;
  const Url url = ParseUrl(endpoint.url);
  const auto addresses = Resolve(url, lookup, deadline);
  net::io_context io;
  auto request = BuildHttpRequest(url, soapAction, std::move(body));
  beast::error_code error;
  if (!url.tls) {
    beast::tcp_stream stream(io);
    // Set once: the stream applies this point in time to the connect, the write and the read
    // alike.
    stream.expires_at(deadline);
    stream.async_connect(addresses, [&](beast::error_code e, const tcp::endpoint&) { error = e; });
    Await(io, error, "connecting");
    return Exchange(io, stream, request);
  }
  ssl::context context(ssl::context::tls_client);
  context.set_default_verify_paths();
  if (!endpoint.trustedCertificatesPem.empty()) {
    // Adds to the system's default authorities loaded above and does not replace them.
    context.add_certificate_authority(net::buffer(endpoint.trustedCertificatesPem), error);
    if (error) throw TransportError("the trusted certificates are no PEM certificates");
  }
  context.set_verify_mode(ssl::verify_peer);
  beast::ssl_stream<beast::tcp_stream> stream(io, context);
  // Must come before the handshake, where verification takes place; verify_peer alone would accept
  // a valid certificate issued for another host.
  CheckPeerName(stream.native_handle(), url.host);
  // The timer belongs to the TCP layer under the TLS stream. The handshake and the encrypted reads
  // and writes pass through that layer, so the deadline covers them too.
  beast::get_lowest_layer(stream).expires_at(deadline);
  beast::get_lowest_layer(stream).async_connect(addresses,
                                                [&](beast::error_code e, const tcp::endpoint&) { error = e; });
  Await(io, error, "connecting");
  stream.async_handshake(ssl::stream_base::client, [&](beast::error_code e) { error = e; });
  Await(io, error, "the TLS handshake");
  return Exchange(io, stream, request);
}

}  // namespace plenzor::ws
