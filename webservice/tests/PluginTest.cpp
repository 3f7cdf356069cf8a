// The plug-in as the host sees it: entry points, the description text, the
// service table and the result services, and failures reported through the
// error result.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "errorresult.h"
#include "host.h"

using strandeltest::Host;
using strandeltest::ReadErrorResult;

namespace {

const char kDescription[] =
    R"({ "version": "1.1.1.1", "name": "WebService", "services": [ { "serviceID": "postRequest", "dependencies": { "files": [], "services": [] } } ] })";

// A slot value no service may leave behind untouched by mistake.
char* Sentinel() {
  static char marker[] = "sentinel";
  return marker;
}

int32_t NeverCalled(void*, int32_t, const char*, const char*, char**) {
  ADD_FAILURE() << "the host's callback must not be used for a new object";
  return 0;
}

struct CallbackRecord {
  int calls = 0;
  void* context = nullptr;
  int32_t reserved = -1;
  std::string service;
  std::string input;
  char** slot = nullptr;
};

int32_t RecordingCallback(void* context, int32_t reserved, const char* service, const char* input,
                          char** result) {
  auto* record = static_cast<CallbackRecord*>(context);
  ++record->calls;
  record->context = context;
  record->reserved = reserved;
  record->service = service;
  record->input = input;
  record->slot = result;
  return -7;  // the plug-in ignores the callback's status
}

}  // namespace

TEST(StrandelPlugin, DescriptionComesThroughGetInfoAndDiscoverAlike) {
  Host host;
  void* instance = nullptr;
  char* result = Sentinel();
  int userData = 0;
  ASSERT_EQ(host.init(&instance, 0, &userData, &NeverCalled, &result), 0);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(result, nullptr);

  for (auto entry : {host.getInfo, host.discover}) {
    char* text = Sentinel();
    ASSERT_EQ(entry(instance, 0, &text), 0);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text, Sentinel());
    EXPECT_STREQ(text, kDescription);
    EXPECT_EQ(host.doWork(nullptr, 0, "freeResult", nullptr, &text), 0);
    EXPECT_EQ(text, nullptr);
  }

  result = Sentinel();
  EXPECT_EQ(host.finalize(&instance, 0, &result), 0);
  EXPECT_EQ(instance, nullptr);
  EXPECT_EQ(result, nullptr);
}

TEST(StrandelPlugin, ASecondInitHandsTheDescriptionToTheHostsCallback) {
  Host host;
  void* instance = nullptr;
  char* result = nullptr;
  ASSERT_EQ(host.init(&instance, 0, nullptr, nullptr, &result), 0);
  void* const first = instance;

  CallbackRecord record;
  ASSERT_EQ(host.init(&instance, 0, &record, &RecordingCallback, &result), 0);
  EXPECT_EQ(instance, first);

  char* text = Sentinel();
  EXPECT_EQ(host.getInfo(instance, 0, &text), 0);
  EXPECT_EQ(record.calls, 1);
  EXPECT_EQ(record.context, &record);
  EXPECT_EQ(record.reserved, 0);
  EXPECT_EQ(record.service, "setResult");
  EXPECT_EQ(record.input, kDescription);
  EXPECT_EQ(record.slot, &text);
  EXPECT_EQ(text, nullptr);  // the slot was cleared and the callback put nothing there

  EXPECT_EQ(host.discover(instance, 0, &text), 0);
  EXPECT_EQ(record.calls, 2);
  EXPECT_EQ(host.finalize(&instance, 0, &result), 0);
}

TEST(StrandelPlugin, FinalizeNullsTheInstanceAndInitThenMakesANewObject) {
  Host host;
  void* instance = nullptr;
  char* result = nullptr;
  ASSERT_EQ(host.init(&instance, 0, nullptr, nullptr, &result), 0);
  ASSERT_EQ(host.finalize(&instance, 0, &result), 0);
  ASSERT_EQ(instance, nullptr);

  // A null instance again means a new object with the plug-in's own callback.
  CallbackRecord record;
  ASSERT_EQ(host.init(&instance, 0, &record, &RecordingCallback, &result), 0);
  ASSERT_NE(instance, nullptr);
  char* text = nullptr;
  ASSERT_EQ(host.getInfo(instance, 0, &text), 0);
  EXPECT_EQ(record.calls, 0);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, kDescription);
  host.doWork(nullptr, 0, "freeResult", nullptr, &text);
  EXPECT_EQ(host.finalize(&instance, 0, &result), 0);
}

TEST(StrandelPlugin, CallsWithoutAnObjectFailCleanly) {
  Host host;
  char* result = Sentinel();
  EXPECT_EQ(host.getInfo(nullptr, 0, &result), -5);
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(ReadErrorResult(result).message.empty());
  host.doWork(nullptr, 0, "freeResult", nullptr, &result);

  EXPECT_EQ(host.discover(nullptr, 0, &result), -5);
  host.doWork(nullptr, 0, "freeResult", nullptr, &result);

  void* instance = nullptr;
  EXPECT_EQ(host.finalize(&instance, 0, &result), 0);
  EXPECT_EQ(host.finalize(nullptr, 0, &result), 0);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(host.init(nullptr, 0, nullptr, nullptr, &result), -5);
  host.doWork(nullptr, 0, "freeResult", nullptr, &result);
}

TEST(StrandelPlugin, ServiceNamesOutsideTheTableAreUnknownAndLeaveTheSlot) {
  Host host;
  for (const char* name : {"PostRequest", "postrequest", "POSTREQUEST", "", "postRequest ", " setResult",
                           "setresult", "FreeResult", "getInfo"}) {
    SCOPED_TRACE(name);
    char* result = Sentinel();
    EXPECT_EQ(host.doWork(nullptr, 0, name, "abc", &result), -1);
    EXPECT_EQ(result, Sentinel());
  }
  char* result = Sentinel();
  EXPECT_EQ(host.doWork(nullptr, 0, nullptr, "abc", &result), -1);
  EXPECT_EQ(result, Sentinel());
}

TEST(StrandelPlugin, SetResultCopiesAndFreeResultReleases) {
  Host host;
  char input[] = "abc";
  char* result = nullptr;
  ASSERT_EQ(host.doWork(nullptr, 0, "setResult", input, &result), 0);
  ASSERT_NE(result, nullptr);
  EXPECT_NE(result, input);
  input[0] = 'x';
  EXPECT_STREQ(result, "abc");

  EXPECT_EQ(host.doWork(nullptr, 0, "freeResult", "ignored", &result), 0);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(host.doWork(nullptr, 0, "freeResult", nullptr, &result), 0);
  EXPECT_EQ(result, nullptr);

  result = Sentinel();
  EXPECT_EQ(host.doWork(nullptr, 0, "setResult", nullptr, &result), -2);
  EXPECT_EQ(result, nullptr);
}

TEST(StrandelPlugin, AMissingResultSlotIsAFailureNotACrash) {
  Host host;
  for (const char* name : {"setResult", "freeResult", "postRequest"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(host.doWork(nullptr, 0, name, "{}", nullptr), -5);
  }
  EXPECT_EQ(host.doWork(nullptr, 0, "unknown", "{}", nullptr), -1);
}

TEST(StrandelPlugin, InputThatIsNotJsonGivesTheExactErrorResult) {
  Host host;
  for (const char* input : {"not json", "", "{\"URL\": }", "{} {}"}) {
    SCOPED_TRACE(input);
    const auto outcome = host.Post(input);
    EXPECT_EQ(outcome.status, -5);
    EXPECT_EQ(outcome.text, R"({"warnings":[],"errorCode":-5,"errorMessage":"JSON is invalid."})");
  }
}

TEST(StrandelPlugin, DescriptionsThatCannotBeSentFailWithTheirMessage) {
  Host host;
  struct Case {
    const char* input;
    const char* message;  // null: the HTTP library's own wording
  };
  const Case cases[] = {
      {R"({"URL": "http://127.0.0.1:9/", "requestBody": {}, "timeout": 5000.0})",
       "Type mismatch for timeout: expected integer."},
      {R"({"URL": "http://127.0.0.1:9/", "requestBody": {}, "timeout": "5"})",
       "Type mismatch for timeout: expected integer."},
      {R"({"URL": 80, "requestBody": {}})", "Type mismatch for URL: expected string."},
      {R"({"URL": "http://127.0.0.1:9/"})", "Item key does not exist."},
      {R"({"requestBody": {}})", nullptr},
      {R"({"URL": "", "requestBody": {}})", nullptr},
      {R"({"URL": "ftp://127.0.0.1/file", "requestBody": {}})", nullptr},
      {R"({"URL": "/relative/only", "requestBody": {}})", nullptr},
      {R"({"URL": "http://bad host/", "requestBody": {}})", nullptr},
      {"[1, 2]", nullptr},
      {"null", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const auto outcome = host.Post(c.input);
    EXPECT_EQ(outcome.status, -5);
    const auto error = ReadErrorResult(outcome.text);
    if (c.message != nullptr) {
      EXPECT_EQ(error.message, c.message);
    } else {
      EXPECT_FALSE(error.message.empty());
    }
  }
  const auto nullInput = host.Run("postRequest", nullptr);
  EXPECT_EQ(nullInput.status, -5);
  EXPECT_FALSE(ReadErrorResult(nullInput.text).message.empty());
}
