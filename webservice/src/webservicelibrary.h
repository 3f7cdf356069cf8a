#pragma once
// The plug-in object and its services: "postRequest" (an HTTP POST described
// in JSON), "setResult" and "freeResult" (hand text results to the host and
// take them back).

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "rack.h"

namespace webservice {

// Status codes of the entry points.
inline constexpr std::int32_t kSuccess = 0;
inline constexpr std::int32_t kUnknownService = -1;
inline constexpr std::int32_t kCopyFailed = -2;
inline constexpr std::int32_t kServiceFailed = -5;

// The description text delivered by GetInfoAPI and DiscoverAPI.
extern const char kDescription[];

// The server answered with a status outside 200-299. Carries the answer's
// body (when it could be read as text) for the error result.
class HttpStatusError : public std::runtime_error {
 public:
  HttpStatusError(const std::string& message, std::optional<std::string> body)
      : std::runtime_error(message), body_(std::move(body)) {}
  const std::optional<std::string>& body() const { return body_; }

 private:
  std::optional<std::string> body_;
};

class WebServiceLibrary : public ytcore::IRack {
 public:
  WebServiceLibrary();

  std::int32_t init(std::int32_t reserved, void* userData, WorkCallback callback,
                    char** result) override;
  std::int32_t discover(std::int32_t reserved, char** result) override;
  std::int32_t getInfo(std::int32_t reserved, char** result) override;
  // Runs one service. Failures are thrown; DoWorkAPI turns them into the
  // error result.
  std::int32_t doWork(std::int32_t reserved, const char* service, const char* input,
                      char** result) override;
  std::int32_t finalize(std::int32_t reserved, char** result) override;

  // Sends the POST described by input and stores a copy of the answer's body
  // in *result. Returns 0; every failure is thrown.
  std::int32_t postRequest(const char* input, char** result);

 private:
  std::map<std::string, int> services_;
  std::string postRequestName_;
  std::string setResultName_;
  std::string freeResultName_;
  void* userData_ = nullptr;
  WorkCallback callback_ = nullptr;
};

// The error result of a failed service, compact JSON:
// {"warnings":[],"errorCode":-5,"errorMessage":message}, followed by
// "responseBody" when the failure is an HTTP status with a readable body.
std::string buildErrorJson(std::string_view message, const std::optional<std::string>& responseBody);

// Stores a malloc'd copy of text in *result (null when the copy fails) and
// returns 0, or -2 when the copy could not be made.
std::int32_t StoreCopy(const char* text, char** result) noexcept;

}  // namespace webservice
