#include "webservicelibrary.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <cpprest/http_client.h>
#include <cpprest/uri.h>

#include "structureddata.h"

namespace webservice {

const char kDescription[] =
    "{ \"version\": \"1.1.1.1\", \"name\": \"WebService\", \"services\": [ { \"serviceID\": "
    "\"postRequest\", \"dependencies\": { \"files\": [], \"services\": [] } } ] }";

namespace {

enum Service { kPostRequest = 0, kFreeResult = 1, kSetResult = 2 };

constexpr std::chrono::milliseconds kDefaultTimeout{30000};

// What the continuation makes of an answer.
struct Answer {
  web::http::status_code status = 0;
  std::string reason;
  // Empty when the body could not be read as text; then bodyFailure says why.
  std::optional<std::string> body;
  std::exception_ptr bodyFailure;
};

// The address the client connects to: scheme, host and, when the URL names
// one, its port. User information is left out, so it is never sent.
web::uri buildBaseAddress(const std::string& url) {
  const web::uri parsed(url);
  std::string base = parsed.scheme() + "://" + parsed.host();
  if (parsed.port() > 0) base += ":" + std::to_string(parsed.port());
  return web::uri(base);
}

// Continuation of the request: reads the whole body as text (the content type
// must be textual) on the task pool.
pplx::task<Answer> onResponse(web::http::http_response response) {
  Answer answer;
  answer.status = response.status_code();
  answer.reason = response.reason_phrase();
  return response.extract_string(false).then(
      [answer = std::move(answer)](pplx::task<std::string> body) mutable {
        try {
          answer.body = body.get();
        } catch (...) {
          answer.bodyFailure = std::current_exception();
        }
        return std::move(answer);
      });
}

}  // namespace

std::int32_t StoreCopy(const char* text, char** result) noexcept {
  *result = text != nullptr ? ::strdup(text) : nullptr;
  return *result != nullptr ? kSuccess : kCopyFailed;
}

std::string buildErrorJson(std::string_view message, const std::optional<std::string>& responseBody) {
  ytcore::StructuredData error("{\"warnings\": []}");
  error.addItem("errorCode", kServiceFailed);
  error.addItem("errorMessage", message);
  if (responseBody) error.addItem("responseBody", *responseBody);
  return error.serialize();
}

WebServiceLibrary::WebServiceLibrary()
    : postRequestName_("postRequest"), setResultName_("setResult"), freeResultName_("freeResult") {
  services_.emplace(postRequestName_, kPostRequest);
  services_.emplace(freeResultName_, kFreeResult);
  services_.emplace(setResultName_, kSetResult);
}

std::int32_t WebServiceLibrary::init(std::int32_t, void* userData, WorkCallback callback,
                                     char** result) {
  userData_ = userData;
  callback_ = callback;
  if (result != nullptr) *result = nullptr;
  return kSuccess;
}

std::int32_t WebServiceLibrary::discover(std::int32_t reserved, char** result) {
  getInfo(reserved, result);
  return kSuccess;
}

std::int32_t WebServiceLibrary::getInfo(std::int32_t, char** result) {
  if (callback_ != nullptr) callback_(userData_, 0, setResultName_.c_str(), kDescription, result);
  return kSuccess;
}

std::int32_t WebServiceLibrary::finalize(std::int32_t, char**) { return kSuccess; }

std::int32_t WebServiceLibrary::doWork(std::int32_t, const char* service, const char* input,
                                       char** result) {
  const auto found = services_.find(service);
  if (found == services_.end()) return kUnknownService;
  if (result == nullptr) throw std::invalid_argument("No result slot was given.");
  switch (found->second) {
    case kPostRequest:
      return postRequest(input, result);
    case kFreeResult:
      std::free(*result);
      *result = nullptr;
      return kSuccess;
    case kSetResult:
      return StoreCopy(input, result);
  }
  return kUnknownService;
}

std::int32_t WebServiceLibrary::postRequest(const char* input, char** result) {
  const ytcore::StructuredData request(input);

  web::http::client::http_client_config config;
  config.set_timeout(kDefaultTimeout);
  if (request.hasItem("timeout")) {
    config.set_timeout(std::chrono::milliseconds(request.getInteger("timeout")));
  }

  web::http::client::http_client client(buildBaseAddress(request.getString("URL")), config);

  std::string body = ytcore::StructuredData(request.getItem("requestBody")).serialize();

  // The client sends to its base address with the path and query of the URL.
  // The body goes in as bytes (the text is UTF-8 already); the content type
  // names the JSON and its character set.
  web::http::http_request message(web::http::methods::POST);
  message.set_request_uri(request.getString("URL"));
  message.set_body(std::vector<unsigned char>(body.begin(), body.end()));
  message.headers().set_content_type("application/json; charset=utf-8");
  Answer answer = client.request(message).then(onResponse).get();

  if (answer.status < 200 || answer.status > 299) {
    std::string message = "HTTP status " + std::to_string(answer.status);
    if (!answer.reason.empty()) message += " (" + answer.reason + ")";
    message += ".";
    throw HttpStatusError(message, answer.body);
  }
  if (answer.bodyFailure) std::rethrow_exception(answer.bodyFailure);

  char* copy = ::strdup(answer.body->c_str());
  if (copy == nullptr) throw std::runtime_error("The answer text could not be copied: out of memory.");
  *result = copy;
  return kSuccess;
}

}  // namespace webservice
