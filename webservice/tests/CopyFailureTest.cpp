// Copies of result texts that cannot be made. This program links the plug-in
// directly and replaces the C library's strdup, so that copying one chosen
// text fails as it would when memory runs out.

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "testing/loopbackserver.h"
#include "strandel/strandel.h"

namespace {
std::atomic<const char*> gRefusedText{nullptr};
}

extern "C" char* strdup(const char* text) noexcept {
  const char* refused = gRefusedText.load();
  if (refused != nullptr && std::strcmp(text, refused) == 0) {
    errno = ENOMEM;
    return nullptr;
  }
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(std::malloc(size));
  if (copy != nullptr) std::memcpy(copy, text, size);
  return copy;
}

namespace {

class RefuseCopyOf {
 public:
  explicit RefuseCopyOf(const char* text) { gRefusedText = text; }
  ~RefuseCopyOf() { gRefusedText = nullptr; }
};

}  // namespace

TEST(StrandelCopyFailure, AnAnswerThatCannotBeCopiedIsAFailureNotAnEmptySuccess) {
  static const char kAnswer[] = R"({"answer":"cannot be copied"})";
  loopback::LoopbackServer server([](const loopback::RecordedRequest&) {
    return loopback::Reply::Http(200, "OK", "application/json", kAnswer);
  });
  const std::string input = "{\"URL\": \"" + server.Url("/") + "\", \"requestBody\": {}}";
  RefuseCopyOf refuse(kAnswer);
  char* result = nullptr;
  EXPECT_EQ(DoWorkAPI(nullptr, 0, "postRequest", input.c_str(), &result), -5);
  ASSERT_NE(result, nullptr);
  const std::string text = result;
  std::free(result);
  EXPECT_EQ(text.rfind(R"({"warnings":[],"errorCode":-5,"errorMessage":")", 0), 0u) << text;
  EXPECT_NE(text.find("could not be copied"), std::string::npos) << text;
}

TEST(StrandelCopyFailure, SetResultReportsAFailedCopyWithANullSlot) {
  RefuseCopyOf refuse("abc");
  char* result = reinterpret_cast<char*>(&result);
  EXPECT_EQ(DoWorkAPI(nullptr, 0, "setResult", "abc", &result), -2);
  EXPECT_EQ(result, nullptr);
}

TEST(StrandelCopyFailure, AnErrorResultThatCannotBeCopiedLeavesANullSlot) {
  RefuseCopyOf refuse(R"({"warnings":[],"errorCode":-5,"errorMessage":"JSON is invalid."})");
  char* result = reinterpret_cast<char*>(&result);
  EXPECT_EQ(DoWorkAPI(nullptr, 0, "postRequest", "not json", &result), -5);
  EXPECT_EQ(result, nullptr);
}
