// A stand-in of libTolvane.so (FAKE_TOLVANE) or libMoravex.so (FAKE_MORAVEX)
// for the tests of the bridge. It records every call in order; the test
// reads the record and scripts the answers through FakeEngineControl. The
// record is also appended to the file named by QUORBIT_FAKE_LOG, so that
// what happens while the libraries are unloaded can be read afterwards.
//
// Variants leave one export out: FAKE_NO_BATCH (CreateTolvaneBatch),
// FAKE_NO_BROWSER (CreateTolvaneBrowser), FAKE_NO_VERSION
// (GetCassCertifiedVersion), FAKE_NO_CREATE (CreateMoravex).
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "moravex/IMoravex.h"
#include "tolvane/IKvString.h"
#include "tolvane/ITolvaneBatch.h"
#include "tolvane/ITolvaneBrowser.h"
#include "tolvane/ITolvaneSettings.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

#define FAKE_EXPORT __attribute__((visibility("default")))

namespace {

#if defined(FAKE_TOLVANE)
constexpr const char* kFakeName = "tolvane";
#else
constexpr const char* kFakeName = "moravex";
#endif

struct FakeRecord {
  std::mutex lock;
  std::vector<std::string> calls;
  std::map<std::string, std::string> script;
  std::map<std::string, int> counters;
  std::string answer;
};

FakeRecord& Record() {
  static FakeRecord record;  // unloaded after every object of the bridge
  return record;
}

void AppendToLogFile(const std::string& line) {
  const char* path = std::getenv("QUORBIT_FAKE_LOG");
  if (path == nullptr) return;
  if (FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

void Note(const std::string& what) {
  std::string line = std::string(kFakeName) + ": " + what;
  std::lock_guard<std::mutex> hold(Record().lock);
  Record().calls.push_back(line);
  AppendToLogFile(line);
}

std::string Script(const std::string& key, const std::string& fallback = "") {
  std::lock_guard<std::mutex> hold(Record().lock);
  auto found = Record().script.find(key);
  return found == Record().script.end() ? fallback : found->second;
}

int ScriptInt(const std::string& key, int fallback) {
  std::string value = Script(key);
  return value.empty() ? fallback : std::atoi(value.c_str());
}

std::string NextName(const std::string& kind) {
  std::lock_guard<std::mutex> hold(Record().lock);
  return kind + "#" + std::to_string(++Record().counters[kind]);
}

class FakeText : public IKvString {
 public:
  explicit FakeText(std::string text) : text_(std::move(text)) {}
  const char* GetString() override { return text_.c_str(); }

 private:
  std::string text_;
};

[[maybe_unused]] void StoreText(IKvString** slot, const std::string& text) {
  delete *slot;
  *slot = new FakeText(text);
}

class FakeSettings : public ITolvaneSettings {
 public:
  FakeSettings() : name_(NextName("settings")) { Note(name_ + " made"); }
  ~FakeSettings() override { Note(name_ + " released"); }
  const std::string& name() const { return name_; }

  bool SetBoolProperty(int id, bool value) override {
    Note(name_ + " bool " + std::to_string(id) + "=" + (value ? "true" : "false"));
    return Accepts(id);
  }
  bool SetIntProperty(int id, int value) override {
    Note(name_ + " int " + std::to_string(id) + "=" + std::to_string(value));
    return Accepts(id);
  }
  bool SetStringProperty(int id, const char* text) override {
    Note(name_ + " text " + std::to_string(id) + "=" + (text == nullptr ? "(null)" : text));
    return text != nullptr && Accepts(id);
  }
  bool GetBoolProperty(int, bool*) override { return false; }
  bool GetIntProperty(int, int*) override { return false; }
  bool GetStringProperty(int, IKvString**) override { return false; }

 private:
  static bool Accepts(int id) {
    bool known = id == 7294 || id == 7300 || id == 7301 || id == 7322 || id == 7323;
    return known && Script("refuse") != std::to_string(id);
  }
  std::string name_;
};

// The settings object's name, or an empty text for one this library did not
// make.
[[maybe_unused]] std::string SettingsName(ITolvaneSettings* settings) {
  auto* own = dynamic_cast<FakeSettings*>(settings);
  return own == nullptr ? std::string() : own->name();
}

#if defined(FAKE_TOLVANE)

#define FAKE_GENERIC_BODY(name) \
  {                             \
    Note(name_ + " " #name);    \
    return {};                  \
  }

class FakeBatch : public ITolvaneBatch {
 public:
  FakeBatch() : name_(NextName("batch")) {}
  ~FakeBatch() override { Note(name_ + " released"); }
  const std::string& name() const { return name_; }

#define FAKE_BATCH_BODY_DATE FAKE_GENERIC_BODY
#define FAKE_BATCH_BODY_RESERVED_INT_OUT FAKE_GENERIC_BODY
#define FAKE_BATCH_BODY_OPERATION FAKE_GENERIC_BODY
#define FAKE_BATCH_BODY_SET_BOOL FAKE_GENERIC_BODY
#define FAKE_BATCH_BODY_SET_CHAR FAKE_GENERIC_BODY
#define FAKE_BATCH_BODY_SET_INT FAKE_GENERIC_BODY
#define FAKE_BATCH_BODY_SET_TEXT FAKE_GENERIC_BODY
#define FAKE_BATCH_BODY_GET_BOOL FAKE_GENERIC_BODY
#define FAKE_BATCH_BODY_GET_CHAR FAKE_GENERIC_BODY
#define FAKE_BATCH_BODY_GET_INT FAKE_GENERIC_BODY
#define FAKE_BATCH_BODY_UPDATE FAKE_GENERIC_BODY
#define FAKE_BATCH_BODY_IS FAKE_GENERIC_BODY
#define FAKE_BATCH_BODY_GET_TEXT(name) \
  { return AnswerProperty(id, value); }
#define FAKE_BATCH_DEFINE(position, form, name) TOLVANE_BATCH_SIG_##form(name) override FAKE_BATCH_BODY_##form(name)
  TOLVANE_BATCH_OPERATIONS(FAKE_BATCH_DEFINE)
#undef FAKE_BATCH_DEFINE

 private:
  // Dates come from the script: "date.<id>", else "date"; "date-result"
  // makes the engine refuse the property with that code.
  int AnswerProperty(int id, IKvString** value) {
    Note(name_ + " GetStringProperty " + std::to_string(id));
    int result = ScriptInt("date-result", 0);
    if (result != 0) return result;
    StoreText(value, Script("date." + std::to_string(id), Script("date", "01/31/2026")));
    return 0;
  }
  std::string name_;
};

class FakeBrowser : public ITolvaneBrowser {
 public:
  FakeBrowser() : name_(NextName("browser")) {}
  ~FakeBrowser() override { Note(name_ + " released"); }
  const std::string& name() const { return name_; }

#define FAKE_BROWSER_BODY_DATE FAKE_GENERIC_BODY
#define FAKE_BROWSER_BODY_RESERVED_INT_OUT FAKE_GENERIC_BODY
#define FAKE_BROWSER_BODY_GET_TEXT FAKE_GENERIC_BODY
#define FAKE_BROWSER_BODY_GET_FLAG FAKE_GENERIC_BODY
#define FAKE_BROWSER_BODY_GET_CHAR FAKE_GENERIC_BODY
#define FAKE_BROWSER_BODY_GET_INT FAKE_GENERIC_BODY
#define FAKE_BROWSER_BODY_SET_TEXT FAKE_GENERIC_BODY
#define FAKE_BROWSER_BODY_SET_FLAG FAKE_GENERIC_BODY
#define FAKE_BROWSER_BODY_SET_INT FAKE_GENERIC_BODY
#define FAKE_BROWSER_BODY_IN_RANGE FAKE_GENERIC_BODY
#define FAKE_BROWSER_BODY_ENTRY_COUNT FAKE_GENERIC_BODY
#define FAKE_BROWSER_BODY_ENTRY_TEXTS FAKE_GENERIC_BODY
#define FAKE_BROWSER_BODY_OPERATION(name) \
  {                                       \
    Note(name_ + " " #name);              \
    return ScriptInt(#name, 0);           \
  }
#define FAKE_BROWSER_BODY_SHOW_DIALOG(name)                                                              \
  {                                                                                                     \
    Note(name_ + " " #name " [" + addressLine1 + "|" + addressLine2 + "|" + lastLine + "]");            \
    return 0;                                                                                           \
  }
#define FAKE_BROWSER_DEFINE(position, form, name) \
  TOLVANE_BROWSER_SIG_##form(name) override FAKE_BROWSER_BODY_##form(name)
  TOLVANE_BROWSER_OPERATIONS(FAKE_BROWSER_DEFINE)
#undef FAKE_BROWSER_DEFINE

 private:
  std::string name_;
};

#else  // FAKE_MORAVEX

class FakeMoravex : public IMoravex {
 public:
  FakeMoravex() : name_(NextName("ncoalink")) {}
  ~FakeMoravex() override { Note(name_ + " released"); }
  const std::string& name() const { return name_; }

  int LoadDataTables() override {
    Note(name_ + " LoadDataTables");
    return ScriptInt("load", 0);
  }
  int UnloadDataTables() override {
    Note(name_ + " UnloadDataTables");
    return 0;
  }
  int GetReverse9List(const char* key, std::unique_ptr<IKvReverse9List>&) override {
    Note(name_ + " GetReverse9List " + (key == nullptr ? "(null)" : key));
    return -1;
  }

 private:
  std::string name_;
};

#endif

// A null object when the script says "null" for every call, or
// "null-second" for the second call only.
[[maybe_unused]] bool ScriptedNull(const std::string& key, int call) {
  std::string value = Script(key);
  return value == "null" || (value == "null-second" && call == 2);
}

struct FakeUnloadNote {
  ~FakeUnloadNote() { AppendToLogFile(std::string(kFakeName) + ": unloaded"); }
} fakeUnloadNote;

}  // namespace

extern "C" {

// "calls": every recorded call, one a line. "clear": forget them.
// "key=value": script an answer. Anything else: "".
FAKE_EXPORT const char* FakeEngineControl(const char* request) {
  std::string text = request == nullptr ? "" : request;
  FakeRecord& record = Record();
  std::lock_guard<std::mutex> hold(record.lock);
  record.answer.clear();
  if (text == "calls") {
    for (const std::string& call : record.calls) record.answer += call + "\n";
  } else if (text == "clear") {
    record.calls.clear();
  } else if (auto equals = text.find('='); equals != std::string::npos) {
    record.script[text.substr(0, equals)] = text.substr(equals + 1);
  }
  return record.answer.c_str();
}

FAKE_EXPORT ITolvaneSettings* CreateTolvaneSettings() { return new FakeSettings; }

#if defined(FAKE_TOLVANE)

#if !defined(FAKE_NO_BATCH)
FAKE_EXPORT ITolvaneBatch* CreateTolvaneBatch(ITolvaneSettings* settings) {
  static int calls = 0;
  std::string from = SettingsName(settings);
  if (from.empty() || ScriptedNull("batch", ++calls)) {
    Note("CreateTolvaneBatch gave null");
    return nullptr;
  }
  auto* batch = new FakeBatch;
  Note(batch->name() + " made from " + from);
  return batch;
}
#endif

#if !defined(FAKE_NO_BROWSER)
FAKE_EXPORT ITolvaneBrowser* CreateTolvaneBrowser(ITolvaneSettings* settings) {
  static int calls = 0;
  std::string from = SettingsName(settings);
  if (from.empty() || ScriptedNull("browser", ++calls)) {
    Note("CreateTolvaneBrowser gave null");
    return nullptr;
  }
  auto* browser = new FakeBrowser;
  Note(browser->name() + " made from " + from);
  return browser;
}
#endif

#if !defined(FAKE_NO_VERSION)
FAKE_EXPORT int GetCassCertifiedVersion(IKvString** version) {
  Note("GetCassCertifiedVersion");
  int result = ScriptInt("version-result", 0);
  if (result == 0) StoreText(version, Script("version", "3.1.0.O"));
  return result;
}
#endif

#else  // FAKE_MORAVEX

#if !defined(FAKE_NO_CREATE)
FAKE_EXPORT IMoravex* CreateMoravex(ITolvaneSettings* settings) {
  std::string from = SettingsName(settings);
  if (from.empty() || ScriptedNull("create", 1)) {
    Note("CreateMoravex gave null");
    return nullptr;
  }
  auto* ncoalink = new FakeMoravex;
  Note(ncoalink->name() + " made from " + from);
  return ncoalink;
}
#endif

#endif

}  // extern "C"
