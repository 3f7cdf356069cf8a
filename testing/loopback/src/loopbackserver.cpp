/*
 * Serves HTTP/1.1 over plain TCP or TLS with asynchronous I/O on a few threads. Accept turns each
 * connection into a Session, which reads the head, then the rest of the body, records the request,
 * asks the script for a reply and either sends it and closes or stays silent. Each connection
 * carries one request. The recorded list is shared under a mutex and the connection count is
 * atomic, while the script runs without a lock and can be called from several threads at once.
 */
#include "testing/loopbackserver.h"

#include <atomic>
#include <mutex>
#include <thread>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>

namespace loopback {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// Changes ASCII letters only, so the comparison of header names does not depend on the locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::string Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return std::string(text.substr(begin, end - begin));
}

// Splits the head (request line and headers, without the blank line).
void ParseHead(std::string_view head, RecordedRequest& request) {
  std::size_t pos = head.find("\r\n");
  // Without a line break pos is npos, so the whole head becomes the request line and the loop is
  // skipped.
  request.requestLine = std::string(head.substr(0, pos));
  while (pos != std::string_view::npos) {
    const std::size_t start = pos + 2;
    pos = head.find("\r\n", start);
    const std::string_view line = head.substr(start, pos == std::string_view::npos ? head.npos : pos - start);
    if (line.empty()) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    request.headers.emplace_back(std::string(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
}

}  // namespace

std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (SameNoCase(key, name)) return value;
  }
  return std::nullopt;
}

Reply Reply::Http(int status, std::string_view reason, std::string_view contentType,
                  std::string_view body) {
  std::string bytes = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
  if (!contentType.empty()) bytes += "Content-Type: " + std::string(contentType) + "\r\n";
  // The length is taken from the body itself, so scripts need not supply it; Raw is the way to
  // send a mismatched one.
  bytes += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
  bytes += body;
  return Reply{std::move(bytes), false};
}

Reply Reply::Raw(std::string bytes) { return Reply{std::move(bytes), false}; }

Reply Reply::Silence() { return Reply{std::string(), true}; }

// State shared by the server object, its threads and the sessions. The acceptor follows the I/O
// context it is built on, so it is also destroyed before it.
struct LoopbackServer::Impl {
  Script script;
  // Declared before the I/O context so that connections still pending when
  // the context goes are gone before their TLS context.
  std::optional<asio::ssl::context> tls;
  asio::io_context io;
  tcp::acceptor acceptor{io};
  unsigned short port = 0;
  std::vector<std::thread> threads;
  mutable std::mutex mutex;
  std::vector<RecordedRequest> requests;
  std::atomic<std::size_t> connections{0};

  void Record(const RecordedRequest& request) {
    std::lock_guard<std::mutex> lock(mutex);
    requests.push_back(request);
  }

  void Accept();
};

namespace {

// One connection: read a request, answer it from the script, close.
template <typename Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
 public:
  // A session must be held by a shared_ptr: each pending handler keeps a copy, and once none is
  // left the session and its socket go. The server is held by reference and has to outlive it.
  Session(LoopbackServer::Impl& server, Stream stream) : server_(server), stream_(std::move(stream)) {}

  void Start() {
    if constexpr (std::is_same_v<Stream, tcp::socket>) {
      ReadHead();
    } else {
      auto self = this->shared_from_this();
      stream_.async_handshake(asio::ssl::stream_base::server, [self](boost::system::error_code ec) {
        // After a failed handshake nothing new is started, so the last reference goes and the
        // connection closes.
        if (!ec) self->ReadHead();
      });
    }
  }

 private:
  void ReadHead() {
    auto self = this->shared_from_this();
    asio::async_read_until(stream_, buffer_, "\r\n\r\n",
                           [self](boost::system::error_code ec, std::size_t headLength) {
                             if (!ec) self->OnHead(headLength);
                           });
  }

  void OnHead(std::size_t headLength) {
    const auto data = buffer_.data();
    // The read may run past the blank line, so the buffer can already hold part of the body;
    // headLength marks where that part begins.
    const std::string received(asio::buffers_begin(data), asio::buffers_end(data));
    buffer_.consume(buffer_.size());
    request_.raw = received;
    // The four bytes taken off are the blank line's "\r\n\r\n".
    ParseHead(std::string_view(received).substr(0, headLength - 4), request_);
    std::size_t length = 0;
    if (auto value = request_.Header("Content-Length")) {
      try {
        length = std::stoul(*value);
      } catch (const std::exception&) {
        // A Content-Length that is no number, or too large for one, counts as 0, as does a missing
        // header.
        length = 0;
      }
    }
    request_.body = received.substr(headLength);
    if (request_.body.size() >= length) {
      OnRequest();
      return;
    }
    // With a length of 10 and 6 body bytes already received, 4 are still to be read.
    const std::size_t missing = length - request_.body.size();
    auto self = this->shared_from_this();
    asio::async_read(stream_, buffer_, asio::transfer_exactly(missing),
                     [self](boost::system::error_code ec, std::size_t) {
                       if (ec) return;
                       // The buffer was emptied in OnHead, so it holds just the newly read bytes,
                       // which go to both the raw text and the body.
                       const auto rest = self->buffer_.data();
                       const std::string more(asio::buffers_begin(rest), asio::buffers_end(rest));
                       self->buffer_.consume(self->buffer_.size());
                       self->request_.raw += more;
                       self->request_.body += more;
                       self->OnRequest();
                     });
  }

  void OnRequest() {
    // Recording comes before the answer, so a client that has its reply can already find the
    // request in Requests().
    server_.Record(request_);
    // Kept as a member because the asynchronous write refers to these bytes until it completes.
    reply_ = server_.script(request_);
    auto self = this->shared_from_this();
    if (reply_.silent) {
      Drain();
      return;
    }
    asio::async_write(stream_, asio::buffer(reply_.bytes), [self](boost::system::error_code, std::size_t) {
      // The client may have closed first, so errors from shutting down are of no interest here.
      boost::system::error_code ignored;
      self->stream_.lowest_layer().shutdown(tcp::socket::shutdown_both, ignored);
      self->stream_.lowest_layer().close(ignored);
    });
  }

  // Keeps the connection open, reading and dropping whatever arrives, until
  // the client closes it.
  void Drain() {
    auto self = this->shared_from_this();
    stream_.async_read_some(asio::buffer(sink_), [self](boost::system::error_code ec, std::size_t) {
      if (!ec) self->Drain();
    });
  }

  LoopbackServer::Impl& server_;
  Stream stream_;
  asio::streambuf buffer_;
  RecordedRequest request_;
  Reply reply_;
  char sink_[512];
};

}  // namespace

void LoopbackServer::Impl::Accept() {
  acceptor.async_accept([this](boost::system::error_code ec, tcp::socket socket) {
    if (ec) return;  // the acceptor was closed
    // Counted before any handshake, so connections that fail it are included.
    ++connections;
    if (tls) {
      using TlsStream = asio::ssl::stream<tcp::socket>;
      std::make_shared<Session<TlsStream>>(*this, TlsStream(std::move(socket), *tls))->Start();
    } else {
      std::make_shared<Session<tcp::socket>>(*this, std::move(socket))->Start();
    }
    // One accept is pending at a time; without this call the server would take a single
    // connection.
    Accept();
  });
}

// Sets up TLS, opens the listening socket, queues the first accept and only then starts the
// threads. Errors from loading the identity or from the socket calls are thrown to the caller.
LoopbackServer::LoopbackServer(Script script, std::optional<TlsIdentity> identity, unsigned threads)
    : impl_(std::make_unique<Impl>()) {
  impl_->script = std::move(script);
  if (identity) {
    impl_->tls.emplace(asio::ssl::context::tls_server);
    impl_->tls->use_certificate_chain(asio::buffer(identity->certificatePem));
    impl_->tls->use_private_key(asio::buffer(identity->privateKeyPem), asio::ssl::context::pem);
  }
  // Port 0 lets the system pick a free port, which is known only after bind and is then read from
  // the local endpoint.
  const tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), 0);
  impl_->acceptor.open(endpoint.protocol());
  impl_->acceptor.set_option(tcp::acceptor::reuse_address(true));
  impl_->acceptor.bind(endpoint);
  impl_->acceptor.listen(asio::socket_base::max_listen_connections);
  impl_->port = impl_->acceptor.local_endpoint().port();
  // This must come before the threads start: run() returns at once when the context has no work.
  impl_->Accept();
  for (unsigned i = 0; i < (threads == 0 ? 1 : threads); ++i) {
    impl_->threads.emplace_back([io = &impl_->io] { io->run(); });
  }
}

LoopbackServer::~LoopbackServer() {
  asio::post(impl_->io, [impl = impl_.get()] {
    boost::system::error_code ignored;
    impl->acceptor.close(ignored);
  });
  // Each run() returns after the handler it is in, so a script that blocks holds up the
  // destructor. The join has to finish before impl_ is freed, since handlers use it.
  impl_->io.stop();
  for (auto& thread : impl_->threads) thread.join();
}

unsigned short LoopbackServer::port() const { return impl_->port; }

std::string LoopbackServer::Url(std::string_view pathAndQuery) const {
  return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port()) +
         std::string(pathAndQuery);
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  // The copy is made under the lock, so the caller can walk it while requests keep arriving.
  return impl_->requests;
}

void LoopbackServer::ForgetRequests() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  // The connection count is left as it is.
  impl_->requests.clear();
}

std::size_t LoopbackServer::Connections() const { return impl_->connections; }

unsigned short ClosedPort() {
  asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0));
  const unsigned short port = acceptor.local_endpoint().port();
  // Closing ends the listening, so connections to the port are refused until something else binds
  // it.
  acceptor.close();
  return port;
}

}  // namespace loopback
