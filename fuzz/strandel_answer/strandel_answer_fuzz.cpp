// Feeds arbitrary HTTP answers to the Strandel plug-in's "postRequest": a
// loopback server started once for the process sends each input as its
// answer to the one request the input makes, then closes the connection. A
// raw answer may never end, so its request allows two seconds; a well-formed
// one whose result is checked ends at once, and its request allows thirty, so
// that a loaded machine cannot turn a slow answer into a failed check.
// The first byte chooses the form. Even: the rest is sent as it stands, and
// the call returns 0 with a result or -5 with an error result of the fixed
// shape. Odd: a well-formed answer is built from a status (100 plus bytes 1
// and 2, little-endian, modulo 500), a content type (byte 3) and the rest as
// body; then a textual answer with a
// 2xx status gives exactly its body (up to a NUL, which the host's text
// cannot hold), and one with a status of 300 or more gives the error result
// carrying the status and the body. Anything else stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include <rapidjson/document.h>

#include "fuzz_setup.h"
#include "testing/loopbackserver.h"
#include "testing/next_reply_server.h"
#include "strandel/strandel.h"

namespace {

using fuzzing::Check;

// The server and the answer it gives the next request.
loopback::NextReplyServer& Replies() {
  static loopback::NextReplyServer replies;
  return replies;
}

loopback::LoopbackServer& Server() { return Replies().Server(); }

struct ErrorResult {
  std::string message;
  std::optional<std::string> responseBody;
};

// {"warnings":[],"errorCode":-5,"errorMessage":"..."} and maybe "responseBody".
ErrorResult ReadErrorResult(const std::string& text) {
  rapidjson::Document document;
  document.Parse(text.c_str());
  Check(!document.HasParseError() && document.IsObject() && document.MemberCount() >= 3);
  auto member = document.MemberBegin();
  Check(member->name == "warnings" && member->value.IsArray() && member->value.Empty());
  ++member;
  Check(member->name == "errorCode" && member->value.IsInt() && member->value.GetInt() == -5);
  ++member;
  Check(member->name == "errorMessage" && member->value.IsString());
  ErrorResult result;
  result.message.assign(member->value.GetString(), member->value.GetStringLength());
  ++member;
  if (document.MemberCount() > 3) {
    Check(member->name == "responseBody" && member->value.IsString());
    result.responseBody.emplace(member->value.GetString(), member->value.GetStringLength());
  }
  return result;
}

struct Outcome {
  std::int32_t status;
  std::string text;
};

std::string RequestText(int timeoutMs) {
  return "{\"URL\": \"" + Server().Url("/answer") + "\", \"requestBody\": {\"n\": 1}, \"timeout\": " +
         std::to_string(timeoutMs) + "}";
}

Outcome PostWithAnswer(loopback::Reply reply, const std::string& request) {
  Replies().Answer(std::move(reply));
  char* result = nullptr;
  Outcome outcome{DoWorkAPI(nullptr, 0, "postRequest", request.c_str(), &result), {}};
  Check(result != nullptr);
  outcome.text = result;
  std::free(result);
  Check(outcome.status == 0 || outcome.status == -5);
  if (outcome.status != 0) ReadErrorResult(outcome.text);
  return outcome;
}

const char* const kContentTypes[] = {"application/json", "text/plain; charset=utf-8", "", "application/octet-stream"};

void CheckWellFormedAnswer(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return;
  const int status = 100 + (data[0] | data[1] << 8) % 500;
  const std::size_t type = data[2] % 4;
  const std::string body(reinterpret_cast<const char*>(data) + 3, size - 3);
  const bool textual = type < 2;
  const bool givesBody = textual && status >= 200 && status <= 299 && status != 204 && status != 205;
  const bool givesError = textual && status >= 300 && status != 304;
  static const std::string kQuickRequest = RequestText(2000);
  static const std::string kPatientRequest = RequestText(30000);
  const Outcome outcome = PostWithAnswer(loopback::Reply::Http(status, "Reason", kContentTypes[type], body),
                                         givesBody || givesError ? kPatientRequest : kQuickRequest);
  if (givesBody) {
    Check(outcome.status == 0);
    Check(outcome.text == std::string(body.c_str()));
  } else if (givesError) {
    Check(outcome.status == -5);
    const ErrorResult error = ReadErrorResult(outcome.text);
    Check(error.message.find("HTTP status " + std::to_string(status)) == 0);
    Check(error.responseBody == body);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if ((data[0] & 1) == 0) {
    static const std::string kRequest = RequestText(2000);
    PostWithAnswer(loopback::Reply::Raw(std::string(reinterpret_cast<const char*>(data) + 1, size - 1)), kRequest);
  } else {
    CheckWellFormedAnswer(data + 1, size - 1);
  }
  return 0;
}
