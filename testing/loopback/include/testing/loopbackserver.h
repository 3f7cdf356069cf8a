#pragma once
// A small HTTP server on 127.0.0.1 for tests and benchmarks: it records every
// request byte for byte and answers from a script, over plain TCP or TLS.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace loopback {

struct RecordedRequest {
  std::string raw;          // every byte received for this request
  std::string requestLine;  // e.g. "POST /path?q=1 HTTP/1.1"
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // Value of the first header of that name (ASCII case ignored), or nullopt.
  std::optional<std::string> Header(std::string_view name) const;
};

// What the server does with one request.
struct Reply {
  // An answer with Content-Length and "Connection: close"; no Content-Type
  // header when contentType is empty.
  static Reply Http(int status, std::string_view reason, std::string_view contentType,
                    std::string_view body);
  // Bytes sent as they are, then the connection is closed.
  static Reply Raw(std::string bytes);
  // No answer: the connection stays open until the client gives up.
  static Reply Silence();

  std::string bytes;
  bool silent = false;
};

// Called on a server thread for every complete request; must be thread-safe.
using Script = std::function<Reply(const RecordedRequest&)>;

// A certificate and its private key, both PEM.
struct TlsIdentity {
  std::string certificatePem;
  std::string privateKeyPem;
};

class LoopbackServer {
 public:
  // Listens on 127.0.0.1 at a free port; with tls, speaks HTTPS with that
  // identity. threads: how many threads serve the connections.
  explicit LoopbackServer(Script script, std::optional<TlsIdentity> tls = std::nullopt,
                          unsigned threads = 2);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  unsigned short port() const;
  // "http://127.0.0.1:<port>" (or https) followed by pathAndQuery.
  std::string Url(std::string_view pathAndQuery = "/") const;
  // Complete requests received so far, in order of arrival.
  std::vector<RecordedRequest> Requests() const;
  // Drops the requests recorded so far (a long-running fuzz target would
  // otherwise keep every one).
  void ForgetRequests();
  // Connections accepted so far (TLS handshakes included, successful or not).
  std::size_t Connections() const;

  struct Impl;  // defined in the source; public so its connection handlers can reach it

 private:
  std::unique_ptr<Impl> impl_;
};

// A port on 127.0.0.1 that was free a moment ago and has no listener.
unsigned short ClosedPort();

}  // namespace loopback
