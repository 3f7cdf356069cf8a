// Feeds arbitrary JSON texts to the Strandel plug-in as a host passes them to
// DoWorkAPI: first to the structured-data reader (a text it accepts writes
// back to a text that reads to the same document), then to "setResult" (the
// result is a copy of the text) and to "postRequest".
// Every "@SERVER@" in a text becomes the address of a loopback server started
// once for the process ("http://127.0.0.1:<port>"). A text whose URL would
// reach any other host or port is not posted, so no input leaves this
// machine. The server answers by path: "/fail" with status 500 and a body,
// "/binary" with a body that is not text, anything else with a JSON body.
// A post returns 0 with a copy of the answer's body, or -5 with an error
// result of the fixed shape; anything else stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>

#include <cpprest/uri.h>
#include <rapidjson/document.h>

#include "fuzz_setup.h"
#include "testing/loopbackserver.h"
#include "strandel/strandel.h"
#include "structureddata.h"

namespace {

using fuzzing::Check;

constexpr char kAnswerBody[] = R"({"ok":true,"n":[1,2]})";
constexpr char kFailureBody[] = R"({"error":"refused"})";

loopback::Reply AnswerByPath(const loopback::RecordedRequest& request) {
  const std::string& line = request.requestLine;
  if (line.find(" /fail") != std::string::npos) {
    return loopback::Reply::Http(500, "Internal Server Error", "application/json", kFailureBody);
  }
  if (line.find(" /binary") != std::string::npos) {
    return loopback::Reply::Http(200, "OK", "application/octet-stream", std::string("\x01\x02\x00\xff", 4));
  }
  return loopback::Reply::Http(200, "OK", "application/json; charset=utf-8", kAnswerBody);
}

loopback::LoopbackServer& Server() {
  static loopback::LoopbackServer server(&AnswerByPath, std::nullopt, 1);
  return server;
}

std::string WithServerAddress(std::string text) {
  static const std::string kMark = "@SERVER@";
  const std::string address = Server().Url("");
  for (std::size_t at = text.find(kMark); at != std::string::npos; at = text.find(kMark, at + address.size())) {
    text.replace(at, kMark.size(), address);
  }
  return text;
}

// Whether posting the text can connect only to the loopback server: its URL
// names that server, names no host at all, or the plug-in fails on the same
// step (reading the text or the URL) before it connects.
bool StaysOnTheServer(const std::string& text) {
  try {
    const ytcore::StructuredData request(text.c_str());
    const web::uri url(request.getString("URL"));
    if (url.host().empty()) return true;
    return url.host() == "127.0.0.1" && url.port() == Server().port();
  } catch (...) {
    return true;
  }
}

// A text the reader accepts is written compactly, and that writing reads
// back to the same document and writes the same again.
void CheckReadAndWriteBack(const std::string& text) {
  std::string written;
  try {
    const ytcore::StructuredData data(text.c_str());
    written = data.serialize();
  } catch (const ytcore::YTException& failure) {
    Check(failure.code() == ytcore::kJsonInvalid);
    return;
  }
  const ytcore::StructuredData again(written.c_str());
  Check(again.serialize() == written);
}

std::string TakeResult(char*& result) {
  std::string text = result != nullptr ? result : "";
  std::free(result);
  result = nullptr;
  return text;
}

// {"warnings":[],"errorCode":-5,"errorMessage":"..."} and maybe "responseBody".
void CheckErrorResult(const std::string& text) {
  rapidjson::Document document;
  document.Parse(text.c_str());
  Check(!document.HasParseError() && document.IsObject() && document.MemberCount() >= 3);
  auto member = document.MemberBegin();
  Check(member->name == "warnings" && member->value.IsArray() && member->value.Empty());
  ++member;
  Check(member->name == "errorCode" && member->value.IsInt() && member->value.GetInt() == -5);
  ++member;
  Check(member->name == "errorMessage" && member->value.IsString());
}

void Post(const std::string& text) {
  Server().ForgetRequests();
  char* result = nullptr;
  const std::int32_t status = DoWorkAPI(nullptr, 0, "postRequest", text.c_str(), &result);
  Check(result != nullptr);
  const std::string answer = TakeResult(result);
  if (status == 0) {
    Check(answer == kAnswerBody);
  } else {
    Check(status == -5);
    CheckErrorResult(answer);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text =
      WithServerAddress(std::string(reinterpret_cast<const char*>(data), size).c_str());
  CheckReadAndWriteBack(text);

  char* result = nullptr;
  Check(DoWorkAPI(nullptr, 0, "setResult", text.c_str(), &result) == 0);
  Check(TakeResult(result) == text);

  if (StaysOnTheServer(text)) Post(text);
  return 0;
}
