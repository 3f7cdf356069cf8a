// A stand-in of libTolvane.so (FAKE_TOLVANE) or libMoravex.so (FAKE_MORAVEX)
// for the tests of the bridge. It records every call in order; the test
// reads the record and scripts the answers through FakeEngineControl. The
// record is also appended to the file named by QUORBIT_FAKE_LOG, so that
// what happens while the libraries are unloaded can be read afterwards.
//
// Variants leave one export out: FAKE_NO_BATCH (CreateTolvaneBatch),
// FAKE_NO_BROWSER (CreateTolvaneBrowser), FAKE_NO_VERSION
// (GetCassCertifiedVersion), FAKE_NO_CREATE (CreateMoravex).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

// The inquiry side of a batch task, as the engine behaves: PrepareTask
// marks the task prepared at once, Update refuses a record until the task
// is prepared and validated. Scripted: "prepare-result", "validate-result",
// "property-result.<id>", "update-result" (codes), "record" (the output
// record), "slow" (milliseconds each set-up step and Update take), "quiet"
// (record no inquiry calls). A call that starts while another runs on the
// same task, or an Update between PrepareTask and the end of the set-up,
// is recorded as "overlap".
class FakeBatch : public ITolvaneBatch {
 public:
  FakeBatch() : name_(NextName("batch")) {}
  ~FakeBatch() override { Note(name_ + " released"); }
  const std::string& name() const { return name_; }

#define FAKE_BATCH_BODY_DATE FAKE_GENERIC_BODY
#define FAKE_BATCH_BODY_RESERVED_INT_OUT FAKE_GENERIC_BODY
#define FAKE_BATCH_BODY_SET_CHAR FAKE_GENERIC_BODY
#define FAKE_BATCH_BODY_GET_BOOL FAKE_GENERIC_BODY
#define FAKE_BATCH_BODY_GET_CHAR FAKE_GENERIC_BODY
#define FAKE_BATCH_BODY_GET_INT FAKE_GENERIC_BODY
#define FAKE_BATCH_BODY_GET_TEXT(name) \
  { return AnswerProperty(id, value); }
#define FAKE_BATCH_BODY_OPERATION(name) \
  { return Operation(#name); }
#define FAKE_BATCH_BODY_SET_BOOL(name) \
  { return SetProperty("bool", id, value ? "true" : "false"); }
#define FAKE_BATCH_BODY_SET_INT(name) \
  { return SetProperty("int", id, std::to_string(value)); }
#define FAKE_BATCH_BODY_SET_TEXT(name) \
  { return SetProperty("text", id, value == nullptr ? "(null)" : value); }
#define FAKE_BATCH_BODY_UPDATE(name) \
  { return RunRecords(records, output); }
#define FAKE_BATCH_BODY_IS(name) \
  { return prepared_.load(); }
#define FAKE_BATCH_DEFINE(position, form, name) TOLVANE_BATCH_SIG_##form(name) override FAKE_BATCH_BODY_##form(name)
  TOLVANE_BATCH_OPERATIONS(FAKE_BATCH_DEFINE)
#undef FAKE_BATCH_DEFINE

 private:
  // Counts the calls running on the task while one is in.
  class Running {
   public:
    explicit Running(FakeBatch& batch) : batch_(batch) {
      if (batch_.running_.fetch_add(1) != 0) Note(batch_.name_ + " overlap");
      int slow = ScriptInt("slow", 0);
      if (slow > 0) std::this_thread::sleep_for(std::chrono::milliseconds(slow));
    }
    ~Running() { batch_.running_.fetch_sub(1); }

   private:
    FakeBatch& batch_;
  };

  void NoteInquiry(const std::string& what) {
    if (Script("quiet").empty()) Note(name_ + " " + what);
  }

  int Operation(const std::string& what) {
    if (what != "PrepareTask" && what != "ValidateProperties") {
      Note(name_ + " " + what);
      return 0;
    }
    Running running(*this);
    NoteInquiry(what);
    if (what == "PrepareTask") {
      int result = ScriptInt("prepare-result", 0);
      validated_ = false;
      prepared_ = result == 0;
      settingUp_ = result == 0;
      return result;
    }
    int result = ScriptInt("validate-result", 0);
    validated_ = result == 0 && prepared_;
    if (result == 0) settingUp_ = false;
    return result;
  }

  int SetProperty(const char* kind, int id, const std::string& value) {
    Running running(*this);
    NoteInquiry(std::string(kind) + " " + std::to_string(id) + "=" + value);
    return ScriptInt("property-result." + std::to_string(id), 0);
  }

  int RunRecords(const char* records, IKvString** output) {
    Running running(*this);
    if (settingUp_) Note(name_ + " overlap");
    NoteInquiry(std::string("Update ") + (records == nullptr ? "(null)" : records));
    if (records == nullptr) return -2;
    // The engine hands a text back also with some failures.
    StoreText(output, Script("record"));
    if (!prepared_ || !validated_) return 5;
    return ScriptInt("update-result", 0);
  }

  std::atomic<int> running_{0};
  std::atomic<bool> prepared_{false};
  bool validated_ = false;
  bool settingUp_ = false;

  // Dates come from the script: "date.<id>", else "date";
  // "date-result.<id>", else "date-result", makes the engine refuse the
  // property with that code. A date read while another call runs on the
  // task counts as an overlap too.
  int AnswerProperty(int id, IKvString** value) {
    Running running(*this);
    Note(name_ + " GetStringProperty " + std::to_string(id));
    int result = ScriptInt("date-result." + std::to_string(id), ScriptInt("date-result", 0));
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

// Record i of a list: texts "rv9.<getter>" when scripted, else values that
// name the record (street "ST<i>", add-ons 12+i to 15+i, primary range
// 100+i to 198+i); record "rv9-highrise" is a high-rise default.
class FakeReverse9Info : public IKvReverse9Info {
 public:
  explicit FakeReverse9Info(std::uint32_t index) : index_(static_cast<int>(index)) {}
  std::uint16_t GetAddonHigh() override { return static_cast<std::uint16_t>(ScriptInt("rv9.AddonHigh", 15 + index_)); }
  std::uint16_t GetAddonLow() override { return static_cast<std::uint16_t>(ScriptInt("rv9.AddonLow", 12 + index_)); }
  std::unique_ptr<IKvString> GetPrimaryLow() override { return Text("PrimaryLow", std::to_string(100 + index_)); }
  std::unique_ptr<IKvString> GetPrimaryHigh() override { return Text("PrimaryHigh", std::to_string(198 + index_)); }
  char GetPrimaryOddEven() override { return 'E'; }
  std::unique_ptr<IKvString> GetUnitDesignator() override { return Text("Unit", "APT"); }
  std::unique_ptr<IKvString> GetSecondaryHigh() override { return Text("SecondaryHigh", "20"); }
  std::unique_ptr<IKvString> GetSecondaryLow() override { return Text("SecondaryLow", "1"); }
  char GetSecondaryOddEven() override { return 'B'; }
  std::unique_ptr<IKvString> GetPreDirectional() override { return Text("PreDirectional", "N"); }
  std::unique_ptr<IKvString> GetStreetName() override { return Text("StreetName", "ST" + std::to_string(index_)); }
  std::unique_ptr<IKvString> GetPostDirectional() override { return Text("PostDirectional", "SW"); }
  std::unique_ptr<IKvString> GetCarrierRoute() override { return Text("CarrierRoute", "C012"); }
  std::unique_ptr<IKvString> GetLastLineNumber() override { return Text("LastLine", "L00123"); }
  char GetRecordType() override { return 'S'; }
  int GetRecordTypeCode() override { return 0; }
  std::unique_ptr<IKvString> GetSuffix() override { return Text("Suffix", "AVE"); }
  bool IsHighRiseDefault() override { return Script("rv9-highrise") == std::to_string(index_); }
  std::unique_ptr<IKvString> GetCity() override { return Text("City", "SPRINGFIELD"); }
  std::unique_ptr<IKvString> GetState() override { return Text("State", "IL"); }
  std::unique_ptr<IKvString> GetReserved1() override { return Text("Reserved1", ""); }
  std::unique_ptr<IKvString> GetReserved2() override { return Text("Reserved2", ""); }
  std::unique_ptr<IKvString> GetReserved3() override { return Text("Reserved3", ""); }
  std::unique_ptr<IKvString> GetUrbanization() override { return Text("Urbanization", "URB"); }

 private:
  static std::unique_ptr<IKvString> Text(const std::string& getter, const std::string& fallback) {
    return std::make_unique<FakeText>(Script("rv9." + getter, fallback));
  }
  int index_;
};

class FakeReverse9List : public IKvReverse9List {
 public:
  explicit FakeReverse9List(std::uint32_t count) : count_(count) {}
  std::uint32_t GetCount() override { return count_; }
  std::unique_ptr<IKvReverse9Info> GetItem(std::uint32_t index) override {
    if (index >= count_) return nullptr;
    return std::make_unique<FakeReverse9Info>(index);
  }

 private:
  std::uint32_t count_;
};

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
  // "rv9-result": the lookup fails with that code; otherwise a list of
  // "rv9" records (none by default).
  int GetReverse9List(const char* key, std::unique_ptr<IKvReverse9List>& out) override {
    Note(name_ + " GetReverse9List " + (key == nullptr ? "(null)" : key));
    int result = ScriptInt("rv9-result", 0);
    if (result != 0) return result;
    out = std::make_unique<FakeReverse9List>(static_cast<std::uint32_t>(ScriptInt("rv9", 0)));
    return 0;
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
