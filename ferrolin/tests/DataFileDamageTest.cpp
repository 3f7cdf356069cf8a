// A Mail.dat job written from the format, with one of the files the library
// reads damaged at a time (missing, empty, cut at byte 8, at half or one
// byte short, a byte of its header, at half or of its records flipped, a
// byte appended, doubled with zero bytes, a run of zero bytes), read by
// libFerrolin.so loaded as a host loads it: every table opened, every field
// of every record read, the highest value of every numeric field and the
// header file's version asked for. Each damage is refused (a call fails and
// Ferrolin_lastError names the damaged file and, for the damages named
// below, says what is wrong) or every answer is the undamaged job's. The
// damages no reader can see are listed with their reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "library_host.h"
#include "testing/maildat_job.h"
#include "testing/sample_file_damage.h"
#include "testing/tempdir.h"

namespace ferrolin {
namespace {

using testkit::SampleFileDamage;

constexpr char kJobBase[] = "JOB1";

// What reading the job gave: every answer in order, and every failure with
// the call that reported it.
struct JobOutcome {
  std::vector<std::string> answers;
  std::vector<std::string> failures;
  bool refused() const { return !failures.empty(); }
  std::string Failures() const {
    std::string text;
    for (const std::string& f : failures) text += f + "\n";
    return text;
  }
};

class JobReader {
 public:
  explicit JobReader(const testkit::MailDatJob& job) : job_(job) {}

  JobOutcome Read(const std::string& definitions, const std::string& base) {
    outcome_ = JobOutcome();
    FerrolinVersionMgr* mgr = lib_.Create(definitions);
    Note("VersionMgr_create2", "");
    if (mgr == nullptr) return outcome_;
    FerrolinTableMgr* tables = lib_.VersionMgr_setVersionChar(mgr, job_.version.c_str());
    Note("VersionMgr_setVersionChar", "");
    if (tables != nullptr) {
      lib_.TableMgr_setPaths(tables, base.c_str());
      for (const testkit::MailDatTable& table : job_.tables) ReadTable(tables, table);
      lib_.VersionMgr_removeTableMgr(mgr, tables);
      Note("VersionMgr_removeTableMgr", "");
    }
    const std::string header = base + ".hdr";
    const std::string version = lib_.Text(
        [&](test::HostString* s) { lib_.VersionMgr_readHeaderTableVersion(mgr, "MDTHDR", header.c_str(), s); });
    Note("VersionMgr_readHeaderTableVersion", version);
    lib_.VersionMgr_delete(&mgr);
    return outcome_;
  }

 private:
  void ReadTable(FerrolinTableMgr* tables, const testkit::MailDatTable& table) {
    const std::string name = "MDT" + table.code;
    lib_.TableMgr_openTable(tables, name.c_str(), 0);
    Note("TableMgr_openTable", "");
    const bool active = lib_.TableMgr_tableActive(tables, name.c_str());
    Note("TableMgr_tableActive", active ? "active" : "not active");
    const int count = lib_.TableMgr_getTableRecordCount(tables, name.c_str());
    Note("TableMgr_getTableRecordCount", std::to_string(count));
    for (int record = 1; record <= count; ++record) {
      for (const testkit::MailDatField& field : table.fields) {
        const std::string text = lib_.Text([&](test::HostString* s) {
          lib_.TableMgr_getTableFieldString(tables, name.c_str(), field.name.c_str(), record, s);
        });
        Note("TableMgr_getTableFieldString", text);
      }
    }
    for (const testkit::MailDatField& field : table.fields) {
      if (field.kind != testkit::MailDatKind::kNumeric) continue;
      const int highest = lib_.TableMgr_getHighestTableValue(tables, name.c_str(), field.name.c_str());
      Note("TableMgr_getHighestTableValue", std::to_string(highest));
    }
    lib_.TableMgr_closeTable(tables, name.c_str());
    Note("TableMgr_closeTable", "");
  }

  // Keeps the answer of the call just made, or its failure.
  void Note(const char* call, const std::string& answer) {
    const std::string failure = lib_.LastError();
    if (failure.empty()) {
      outcome_.answers.push_back(answer);
    } else {
      outcome_.failures.push_back(std::string(call) + ": " + failure);
    }
  }

  test::Library lib_;
  const testkit::MailDatJob& job_;
  JobOutcome outcome_;
};

// Damages whose refusal says what is wrong: a text of a failure.
struct NamedRefusal {
  const char* file;
  SampleFileDamage damage;
  const char* text;
};

const NamedRefusal kNamedRefusals[] = {
    {"versions.json", SampleFileDamage::kMissing, "No tables in external file! ("},
    {"versions.json", SampleFileDamage::kHeaderByte, "VersionMgr_create2: Problem reading Versions file! ("},
    {"JOB1.hdr", SampleFileDamage::kEmpty, "JOB1.hdr holds no header version"},
    {"JOB1.hdr", SampleFileDamage::kByteAppended, "JOB1.hdr holds 30 bytes, not a whole number of 29-byte records"},
    {"JOB1.hdr", SampleFileDamage::kRecordByte,
     "JOB1.hdr: record 1, field MDFHdrCptRecCount: not a number: \"0j0060\""},
    {"JOB1.hdr", SampleFileDamage::kZeroedRun, "JOB1.hdr: record 1, field MDFHdrJobID: a zero byte"},
    {"JOB1.seg", SampleFileDamage::kMissing, "TableMgr_openTable: cannot open "},
    {"JOB1.seg", SampleFileDamage::kOneByteShort, "JOB1.seg holds 1499 bytes, not a whole number of 50-byte records"},
    {"JOB1.seg", SampleFileDamage::kZeroedRun, "JOB1.seg: record 8 does not end in CR LF"},
    {"JOB1.cpt", SampleFileDamage::kDoubledWithZeros, "JOB1.cpt: record 61 does not end in CR LF"},
};

// Damages no reader can see, each with why: they are read and some answers
// change. The list is exact: a damage that comes to be refused or answered
// as undamaged must leave it.
struct UnseenDamage {
  const char* file;
  SampleFileDamage damage;
  const char* why;
};

constexpr char kNoCount[] =
    "a table file holds no count of its own: emptied, or cut at a record's end, it is a whole table of fewer "
    "records (the job's header record counts every table; the host reads the counts)";
constexpr char kAnyText[] = "an alpha field takes any text the host gives, control characters included";
constexpr char kZeroFillText[] = "a zero-filled field takes any text: letters the host gave are padded with zeros too";

const UnseenDamage kUnseenDamages[] = {
    {"JOB1.hdr", SampleFileDamage::kHeaderByte, kAnyText},
    {"JOB1.seg", SampleFileDamage::kEmpty, kNoCount},
    {"JOB1.seg", SampleFileDamage::kCutAtHalf, kNoCount},
    {"JOB1.seg", SampleFileDamage::kHeaderByte, kAnyText},
    {"JOB1.seg", SampleFileDamage::kMiddleByte, kAnyText},
    {"JOB1.cpt", SampleFileDamage::kEmpty, kNoCount},
    {"JOB1.cpt", SampleFileDamage::kCutAtHalf, kNoCount},
    {"JOB1.cpt", SampleFileDamage::kHeaderByte, kZeroFillText},
    {"JOB1.cpt", SampleFileDamage::kRecordByte, kZeroFillText},
    {"JOB1.cpt", SampleFileDamage::kMiddleByte, kZeroFillText},
};

template <typename Row, std::size_t N>
const Row* RowOf(const Row (&rows)[N], const std::string& file, SampleFileDamage damage) {
  for (const Row& row : rows) {
    if (file == row.file && damage == row.damage) return &row;
  }
  return nullptr;
}

TEST(DataFileDamageTest, EveryDamageIsRefusedNamingTheFileOrAnsweredAsUndamaged) {
  const testkit::TempDir dir;
  const testkit::MailDatJob job = testkit::MailDatSampleJob(7, 30);
  testkit::WriteMailDatJob(job, dir.path(), dir.Join(kJobBase));
  JobReader reader(job);
  const JobOutcome whole = reader.Read(dir.path(), dir.Join(kJobBase));
  ASSERT_FALSE(whole.refused()) << whole.Failures();
  const std::vector<std::string> files = testkit::FilesBelow(dir.path());
  ASSERT_EQ(files.size(), 4u);
  std::size_t named = 0, unseen = 0, refused = 0;
  for (const std::string& file : files) {
    const std::string path = dir.Join(file);
    const std::vector<std::uint8_t> bytes = testkit::ReadFileBytes(path);
    for (const testkit::SampleFileDamageName& damage : testkit::EveryFileDamage()) {
      if (!testkit::WriteSampleFileDamage(path, damage.damage)) continue;
      const JobOutcome outcome = reader.Read(dir.path(), dir.Join(kJobBase));
      dir.WriteFile(file, bytes);
      const std::string what = file + " " + std::string(damage.name);
      const NamedRefusal* refusal = RowOf(kNamedRefusals, file, damage.damage);
      const UnseenDamage* gap = RowOf(kUnseenDamages, file, damage.damage);
      if (refusal != nullptr) {
        ++named;
        EXPECT_TRUE(outcome.refused()) << what;
        EXPECT_NE(outcome.Failures().find(refusal->text), std::string::npos) << what << ": " << outcome.Failures();
      }
      if (outcome.refused()) {
        ++refused;
        EXPECT_NE(outcome.Failures().find(file), std::string::npos)
            << what << " is refused without naming the file: " << outcome.Failures();
        EXPECT_EQ(gap, nullptr) << what << " is refused now: " << outcome.Failures();
        continue;
      }
      if (gap != nullptr) {
        ++unseen;
        EXPECT_NE(outcome.answers, whole.answers) << what << " answers as undamaged now";
        continue;
      }
      EXPECT_EQ(outcome.answers, whole.answers) << what << ": read and answered otherwise";
    }
  }
  EXPECT_EQ(named, std::size(kNamedRefusals));
  EXPECT_EQ(unseen, std::size(kUnseenDamages));
  EXPECT_GT(refused, named);
}

}  // namespace
}  // namespace ferrolin
