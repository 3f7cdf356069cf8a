// Arbitrary host calls through the C API of libFerrolin.so, as a host makes
// them: a version manager over a job's definitions (made once), a table
// manager of a version chosen by index or text, the job's header and segment
// files written from the input, and then table, field, record, status,
// version and date calls with arbitrary texts and numbers in any order.
// Nothing may crash, read outside its data or let an exception out of an
// export, and every list reaches the host resized before its items.
//
// The input is one byte choosing the version (below 0x80: by index, the
// byte minus 8; else by the text that follows, ended by 0x1D), the header
// file and the segment file (each ended by the byte 0x1E), and then a list of
// calls: one byte each, its value modulo the number of calls picking the
// call; a table or field name is one byte choosing a known name or, at 0xFF,
// a text ended by 0x1D; numbers take two or three bytes (FuzzInput::Int).
// At most kFerrolinFuzzMaxCalls calls run; the table manager is removed at
// the end (with its tables reset when pending records keep it), and every
// input starts from an empty job folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ferrolin/ferrolin.h"
#include "testing/tempdir.h"
#include "testing/fuzz_blocks.h"

namespace {

using testkit::FuzzInput;

constexpr std::size_t kFerrolinFuzzMaxInput = 8192;
constexpr int kFerrolinFuzzMaxCalls = 32;
constexpr char kFerrolinFuzzTextEnd = '\x1D';
constexpr char kFerrolinFuzzFileEnd = '\x1E';
constexpr std::uint8_t kFerrolinFuzzOwnName = 0xFF;

// A job of three tables over four versions, every field type among them.
const char* const kFerrolinFuzzVersions = R"({
  "supportedPostalOneVersions": 2,
  "versions": [
    {"version": "19-1", "date": "2019-1-20"},
    {"version": "21-1", "date": "2021-1-10"},
    {"version": "24-1", "date": "2024-1-5"},
    {"version": "24.1.0.2", "date": "2024-6-1"}
  ],
  "tables": [
    {"version": "19-1", "table": "MDTHDR", "extension": "hdr"},
    {"version": "19-1", "table": "MDTSEG", "extension": "seg"},
    {"version": "21-1", "table": "MDTCPT", "extension": "cpt"}
  ],
  "fields": [
    {"version": "19-1", "table": "MDTHDR", "field": "MDFHdrIDEAVersion", "type": "AN", "length": 5},
    {"version": "19-1", "table": "MDTHDR", "field": "MDFHdrJobID", "type": "A", "length": 8, "after": "MDFHdrIDEAVersion"},
    {"version": "19-1", "table": "MDTHDR", "field": "MDFHdrSegRecCount", "type": "N", "length": 6, "after": "MDFHdrJobID"},
    {"version": "19-1", "table": "MDTHDR", "field": "MDFHdrSegFileStat", "type": "A", "length": 1, "after": "MDFHdrSegRecCount"},
    {"version": "19-1", "table": "MDTHDR", "field": "MDFHdrTime", "type": "DATETIME", "length": 22, "after": "MDFHdrSegFileStat"},
    {"version": "19-1", "table": "MDTSEG", "field": "MDFSegID", "type": "AN", "length": 4},
    {"version": "19-1", "table": "MDTSEG", "field": "MDFSegAmount", "type": "N", "length": 7, "precision": 2, "after": "MDFSegID"},
    {"version": "19-1", "table": "MDTSEG", "field": "MDFSegDate", "type": "DATE", "length": 8, "after": "MDFSegAmount"},
    {"version": "21-1", "table": "MDTCPT", "field": "MDFCptID", "type": "ZAN", "length": 5},
    {"version": "24.1.0.2", "table": "MDTSEG", "field": "MDFSegNote", "type": "A", "length": 10, "after": "MDFSegDate"}
  ]
})";

const char* const kFerrolinFuzzTables[] = {"MDTHDR", "MDTSEG", "MDTCPT", "mdtseg", "hdr", ""};
const char* const kFerrolinFuzzFields[] = {"MDFHdrIDEAVersion", "MDFHdrJobID",  "MDFHdrSegRecCount",
                                           "MDFHdrSegFileStat", "MDFHdrTime",   "MDFSegID",
                                           "MDFSegAmount",      "MDFSegDate",   "MDFCptID",
                                           "MDFSegNote",        "mdfsegamount", ""};
const char* const kFerrolinFuzzModes[] = {"r", "r+", "w", "w+", "a", "a+", "rb", "x"};

// The host's strings and lists.
std::int32_t FerrolinFuzzSetString(const char* text, void* host) {
  if (text == nullptr) std::abort();
  if (host != nullptr) *static_cast<std::string*>(host) = text;
  return 0;
}
void FerrolinFuzzResizeList(void* host, std::int32_t count) {
  if (count < 0) std::abort();
  static_cast<std::vector<std::string>*>(host)->resize(static_cast<std::size_t>(count));
}
void FerrolinFuzzSetListItem(void* host, std::int32_t index, const char* text) {
  auto& list = *static_cast<std::vector<std::string>*>(host);
  if (index < 0 || static_cast<std::size_t>(index) >= list.size() || text == nullptr) std::abort();
  list[static_cast<std::size_t>(index)] = text;
}
const char* FerrolinFuzzGetString(void* host) { return static_cast<std::string*>(host)->c_str(); }

struct FerrolinFuzzData {
  FerrolinFuzzData() {
    dir.WriteFile("defs/versions.json", kFerrolinFuzzVersions);
    versions = VersionMgr_create2(false, FerrolinFuzzSetString, FerrolinFuzzResizeList, FerrolinFuzzSetListItem,
                                  FerrolinFuzzGetString, dir.Join("defs").c_str(), dir.MakeDir("listing").c_str());
  }
  testkit::TempDir dir;
  std::string base = dir.Join("job/JOB");
  FerrolinVersionMgr* versions = nullptr;
};

FerrolinFuzzData& FerrolinFuzz() {
  static FerrolinFuzzData data;
  return data;
}

template <std::size_t N>
std::string FerrolinFuzzName(FuzzInput& in, const char* const (&known)[N]) {
  const std::uint8_t choice = in.Unsigned();
  if (choice == kFerrolinFuzzOwnName) return in.Text(kFerrolinFuzzTextEnd);
  return known[choice % N];
}

struct FerrolinFuzzCalls {
  FerrolinFuzzData& fuzz;
  FerrolinTableMgr* tables;
  FuzzInput& in;
  std::string text;
  std::vector<std::string> list;

  std::string Table() { return FerrolinFuzzName(in, kFerrolinFuzzTables); }
  std::string Field() { return FerrolinFuzzName(in, kFerrolinFuzzFields); }
  std::string Text() { return in.Text(kFerrolinFuzzTextEnd); }

  // A record of values for every field of the table, texts and numbers from
  // the input.
  void WriteRecord() {
    const std::string table = Table();
    std::vector<std::string> fields;
    const std::int32_t count = TableMgr_getTableFields(tables, table.c_str(), &fields);
    if (count < 0 || static_cast<std::size_t>(count) != fields.size()) std::abort();
    std::vector<std::string> texts;
    for (std::int32_t i = 0; i < count; ++i) texts.push_back(Text());
    std::vector<FieldValue> values;
    for (const std::string& value : texts) values.push_back({value.c_str(), static_cast<double>(in.Int()) / 100});
    (void)TableMgr_writeTableRecord(tables, table.c_str(), count == 0 ? nullptr : values.data());
  }

  void VersionCalls() {
    const std::string a = Text();
    const std::string b = Text();
    FerrolinVersion* first = in.Flag() ? MDVersion_create2(a.c_str()) : Version_create2(a.c_str());
    FerrolinVersion* second = MDVersion_create3(first);
    MDVersion_parse(second, b.c_str());
    (void)Version_compareTo(first, second);
    (void)Version_compareTo2(first, b.c_str());
    (void)MDVersion_compareTo2(second, a.c_str());
    (void)Version_isNewer(second, first);
    (void)MDVersion_isNewer(first, second);
    Version_toString(first, &text);
    MDVersion_versionString(second, &text);
    MDVersion_revisionString(second, &text);
    (void)VersionMgr_postalOneAllowed2(fuzz.versions, second);
    std::string host = b;
    FerrolinVersion* third = Version_create3(&host);
    FerrolinVersion* fourth = MDVersion_create();
    FerrolinVersion* fifth = Version_create();
    Version_parse(fifth, a.c_str());
    (void)Version_compareTo(fifth, third);
    (void)MDVersion_compareTo(third, fourth);
    MDVersion_toString(Version_clear(third), &text);
    MDVersion_clear(first);
    Version_delete(&first);
    MDVersion_delete(&second);
    Version_delete(&third);
    MDVersion_delete(&fourth);
    Version_delete(&fifth);
  }

  void DateCalls() {
    const std::string a = Text();
    FerrolinDate* first = Date_create2(a.c_str());
    FerrolinDate* second = Date_create();
    (void)Date_year(first);
    (void)Date_month(first);
    (void)Date_mday(first);
    Date_toString(first, &text);
    (void)Date_compareTo(first, second);
    (void)Date_equals(first, second);
    (void)Date_greaterThan(second, first);
    (void)Date_lessThan(first, second);
    Date_delete(&first);
    Date_delete(&second);
  }

  void Run(int call) {
    switch (call) {
      case 0: TableMgr_openTable(tables, Table().c_str(), in.Int()); break;
      case 1: TableMgr_openTableChar(tables, Table().c_str(), FerrolinFuzzName(in, kFerrolinFuzzModes).c_str()); break;
      case 2: TableMgr_closeTable(tables, Table().c_str()); break;
      case 3: TableMgr_closeTables(tables); break;
      case 4: TableMgr_clearTables(tables); break;
      case 5: TableMgr_tableCleanup(tables); break;
      case 6: TableMgr_tableFixStatus(tables); break;
      case 7: TableMgr_resetTable(tables, Table().c_str()); break;
      case 8: TableMgr_tableSeekEnd(tables, Table().c_str()); break;
      case 9: (void)TableMgr_getHighestTableValue(tables, Table().c_str(), Field().c_str()); break;
      case 10: (void)TableMgr_getTableRecordCount(tables, Table().c_str()); break;
      case 11: (void)TableMgr_getTableStatus(tables, Table().c_str()); break;
      case 12: {
        const std::string table = Table();
        const std::string field = Field();
        TableMgr_getTableFieldString(tables, table.c_str(), field.c_str(), in.Int(), &text);
        break;
      }
      case 13: {
        const std::string table = Table();
        const int position = in.Int();
        (void)TableMgr_getTableFieldNumString(tables, table.c_str(), position, in.Int());
        break;
      }
      case 14: {
        const std::string table = Table();
        const std::string field = Field();
        const int record = in.Int();
        TableMgr_setTableField(tables, table.c_str(), field.c_str(), record, Text().c_str());
        break;
      }
      case 15: {
        const std::string table = Table();
        const std::string field = Field();
        const int record = in.Int();
        TableMgr_setTableField2(tables, table.c_str(), field.c_str(), record, static_cast<double>(in.Int()) / 100);
        break;
      }
      case 16: {
        const std::string table = Table();
        TableMgr_setTableStatus(tables, table.c_str(), Text().c_str());
        break;
      }
      case 17: {
        const std::string table = Table();
        (void)TableMgr_getFieldLength(tables, table.c_str(), Field().c_str());
        break;
      }
      case 18: {
        const std::string table = Table();
        (void)TableMgr_getFieldLengthIndexed(tables, table.c_str(), in.Int());
        break;
      }
      case 19: WriteRecord(); break;
      case 20: (void)TableMgr_tableUsed(tables, Table().c_str()); (void)TableMgr_tableActive(tables, Table().c_str()); break;
      case 21: TableMgr_tableVersion(tables, &text); break;
      case 22: VersionMgr_getVersionString(fuzz.versions, in.Int(), &text); break;
      case 23: VersionMgr_getTableExtension(fuzz.versions, Table().c_str(), &text); break;
      case 24: VersionMgr_readHeaderTableVersion(fuzz.versions, Table().c_str(), (fuzz.base + ".hdr").c_str(), &text); break;
      case 25: (void)VersionMgr_postalOneAllowed(fuzz.versions, in.Int()); break;
      case 26: (void)VersionMgr_postalOneAllowedChar(fuzz.versions, Text().c_str()); break;
      case 27: (void)VersionMgr_versionSupportedChar(fuzz.versions, Text().c_str()); break;
      case 28: {
        std::int32_t indexes[8] = {};
        VersionMgr_supportedVersions(fuzz.versions, indexes, in.Unsigned() % 9);
        (void)VersionMgr_postalOneSupportedVersions(fuzz.versions);
        break;
      }
      case 29: VersionCalls(); break;
      case 30: DateCalls(); break;
      case 31: (void)TableMgr_getTableFields(tables, Table().c_str(), &list); break;
      case 32: VersionMgr_deleteExistingTables(fuzz.versions, fuzz.base.c_str()); break;
      default: TableMgr_setPaths(tables, fuzz.base.c_str()); break;
    }
  }
};
constexpr int kFerrolinFuzzCallCount = 34;

FerrolinTableMgr* FerrolinFuzzTables(FerrolinFuzzData& fuzz, FuzzInput& in) {
  const std::uint8_t choice = in.Unsigned();
  if (choice < 0x80) return VersionMgr_setVersion(fuzz.versions, static_cast<int>(choice) - 8);
  return VersionMgr_setVersionChar(fuzz.versions, in.Text(kFerrolinFuzzTextEnd).c_str());
}

// Removes the table manager; records that cannot be written keep it, and
// are dropped then.
void FerrolinFuzzRemove(FerrolinFuzzData& fuzz, FerrolinTableMgr* tables) {
  VersionMgr_removeTableMgr(fuzz.versions, tables);
  if (Ferrolin_lastError() == nullptr) return;
  for (const char* table : kFerrolinFuzzTables) TableMgr_resetTable(tables, table);
  VersionMgr_removeTableMgr(fuzz.versions, tables);
  if (Ferrolin_lastError() != nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kFerrolinFuzzMaxInput) return 0;
  FerrolinFuzzData& fuzz = FerrolinFuzz();
  if (fuzz.versions == nullptr) std::abort();
  FuzzInput in(data, size);
  FerrolinTableMgr* tables = FerrolinFuzzTables(fuzz, in);
  std::filesystem::remove_all(fuzz.dir.Join("job"));
  fuzz.dir.WriteFile("job/JOB.hdr", in.Text(kFerrolinFuzzFileEnd));
  fuzz.dir.WriteFile("job/JOB.seg", in.Text(kFerrolinFuzzFileEnd));
  if (tables == nullptr) return 0;
  TableMgr_setPaths(tables, fuzz.base.c_str());
  FerrolinFuzzCalls calls{fuzz, tables, in, {}, {}};
  for (int i = 0; i < kFerrolinFuzzMaxCalls && !in.Done(); ++i) calls.Run(in.Unsigned() % kFerrolinFuzzCallCount);
  FerrolinFuzzRemove(fuzz, tables);
  return 0;
}
