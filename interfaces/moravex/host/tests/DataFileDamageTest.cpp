// The NCOALink sample written from a z4 sample model, with one of its data
// files damaged at a time (missing, empty, cut at byte 8, at half or one
// byte short, a byte of its header, at half or of its records flipped, a
// byte appended, doubled with zero bytes, a run of zero bytes), loaded by
// libMoravex.so opened as a host opens it and asked for every ZIP+4 of the
// sample: each damage is refused (the load or the lookups answer an error
// code, and the log names the damaged file and, for the damages named below,
// says what is wrong) or every lookup answers as over the undamaged files.
// The damages no reader can see are listed with their reason. The test runs
// in a process of its own: the library's logging configuration is the one
// its first object sets up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Reverse9Describe.h"
#include "moravex/IMoravex.h"
#include "testing/environment.h"
#include "testing/ncoalink_sample.h"
#include "testing/sample_data.h"
#include "testing/sample_file_damage.h"
#include "testing/tempdir.h"

namespace {

using testkit::SampleFileDamage;
using CreateSettingsFn = ITolvaneSettings*();
using CreateMoravexFn = IMoravex*(ITolvaneSettings*);

// The sample's data set: the reverse-nine records of the model, the city
// and state of every ZIP Code in both city files (the last-line lines of
// one city left out, so that its records take theirs from the ZIP Code
// file) and the urbanization of every ZIP+4 of a Puerto Rico street.
testkit::NcoaDataSet SampleSet(const testkit::SampleModel& model) {
  testkit::NcoaDataSet set = testkit::NcoaSampleSet(model);
  const std::string& firstCity = set.cityStateLines.front().city;
  std::erase_if(set.cityStateLines, [&](const testkit::NcoaCityStateLine& l) { return l.city == firstCity; });
  for (const testkit::SampleRange& range : model.ranges) {
    if (range.urbanization < 0) continue;
    const std::string& name = model.urbanizations[static_cast<std::size_t>(range.urbanization)].name;
    char key[16];
    std::snprintf(key, sizeof key, "%05u%04d", range.zip, range.addon);
    set.urbanizations.push_back({key, name});
  }
  return set;
}

// The keys asked: every ZIP+4 of the sample, and two that no record has.
std::vector<std::string> SampleKeys(const testkit::SampleModel& model) {
  std::set<std::uint32_t> keys;
  for (const testkit::NcoaDetailRecord& r : testkit::NcoaSampleRecords(model)) keys.insert(r.key);
  std::vector<std::string> texts;
  for (std::uint32_t key : keys) texts.push_back(std::to_string(key));
  texts.push_back("1");
  texts.push_back("999999999");
  return texts;
}

// What a load and the lookups after it gave.
struct DamageOutcome {
  int load = -1;
  std::vector<std::string> answers;  // one text per key: its records, or the lookup's error code
  std::string log;                   // what the library logged meanwhile
};

bool Refused(const DamageOutcome& outcome) {
  if (outcome.load != 0) return true;
  return std::any_of(outcome.answers.begin(), outcome.answers.end(),
                     [](const std::string& a) { return a.rfind("code ", 0) == 0; });
}

// The library, its log folder and the written sample.
class DamageHost {
 public:
  DamageHost() : library_(OSTREL_LIB_MORAVEX) {
    testkit::SampleDescription description;
    description.seed = 7;
    model_ = testkit::GenerateSample(description);
    testkit::WriteNcoaDataSet(data_.path(), SampleSet(model_));
    keys_ = SampleKeys(model_);
  }

  const testkit::TempDir& Data() const { return data_; }

  DamageOutcome LoadAndAsk() {
    DamageOutcome outcome;
    const std::size_t logged = LogText().size();
    std::unique_ptr<ITolvaneSettings> settings(library_.Function<CreateSettingsFn>("CreateTolvaneSettings")());
    settings->SetStringProperty(7294, data_.path().c_str());
    settings->SetStringProperty(7323, logs_.path().c_str());
    settings->SetBoolProperty(7322, true);
    std::unique_ptr<IMoravex> moravex(library_.Function<CreateMoravexFn>("CreateMoravex")(settings.get()));
    if (moravex == nullptr) {
      outcome.log = "the object was not created";
      return outcome;
    }
    outcome.load = moravex->LoadDataTables();
    if (outcome.load == 0) {
      for (const std::string& key : keys_) outcome.answers.push_back(Answer(*moravex, key));
    }
    moravex.reset();
    outcome.log = LogText().substr(logged);
    return outcome;
  }

 private:
  static std::string Answer(IMoravex& moravex, const std::string& key) {
    std::unique_ptr<IKvReverse9List> list;
    if (const int code = moravex.GetReverse9List(key.c_str(), list); code != 0) return "code " + std::to_string(code);
    std::string text;
    for (std::uint32_t i = 0; i < list->GetCount(); ++i) text += moravextest::Describe(*list->GetItem(i)) + "\n";
    return text;
  }

  std::string LogText() const {
    std::string text;
    for (const std::string& name : testkit::ListDir(logs_.path())) text += testkit::ReadFile(logs_.Join(name));
    return text;
  }

  testkit::IsolatedSystem system_;
  testkit::ScopedEnv noLogSource_{"OSTRELLOGINI", std::nullopt};
  testkit::TempDir data_;
  testkit::TempDir logs_;
  testkit::LoadedLibrary library_;
  testkit::SampleModel model_;
  std::vector<std::string> keys_;
};

// Damages whose refusal says what is wrong: a text the log holds.
struct NamedRefusal {
  const char* file;
  SampleFileDamage damage;
  const char* text;
};

const NamedRefusal kNamedRefusals[] = {
    {"DVDHDR01.DAT", SampleFileDamage::kMissing, "DVDHDR01.DAT'\tFile does not exist."},
    {"DVDHDR01.DAT", SampleFileDamage::kOneByteShort, "DVDHDR01.DAT: End of File."},
    {"DVDHDR01.DAT", SampleFileDamage::kZeroedRun, "DVDHDR01.DAT: a date is not valid"},
    {"DHDR.TXT", SampleFileDamage::kMissing, "DHDR.TXT'\tFile does not exist."},
    {"DHDR.TXT", SampleFileDamage::kHeaderByte, "DHDR.TXT: a date is not valid"},
    {"rv9.esd", SampleFileDamage::kEmpty, "rv9.esd holds no record."},
    {"rv9.esd", SampleFileDamage::kOneByteShort, "rv9.esd holds 12193 bytes, not a whole number of 26-byte records."},
    {"rv9.esd", SampleFileDamage::kHeaderByte,
     "Its add-on range 21313-1 is not of four digits. (the record of 6010001 in rv9.esd)"},
    {"rv9.esd", SampleFileDamage::kRecordByte, "It names entry 108 of SUF.DAT, which holds 11."},
    {"rv9.esd", SampleFileDamage::kDoubledWithZeros,
     "rv9.esd: the records are not in key order: record 470 holds the key 0, below the key before it."},
    {"rv9.esd", SampleFileDamage::kZeroedRun,
     "rv9.esd: the records are not in key order: record 119 holds the key 0, below the key before it."},
    {"NAM.DAT", SampleFileDamage::kByteAppended, "NAM.DAT holds 856 bytes, not a whole number of 19-byte entries."},
    {"PNO.DAT", SampleFileDamage::kCutAtHalf, "It names entry 11 of PNO.DAT, which holds 10."},
    {"SNO.DAT", SampleFileDamage::kHeaderByte, "Entry 1 of SNO.DAT is not a text of its alphabet."},
    {"CLN.TXT", SampleFileDamage::kMissing, "CLN.TXT: File is not open."},
    {"CLN.TXT", SampleFileDamage::kRecordByte,
     "The line of its last line L60003 in CLN.TXT does not hold a state and a city."},
    {"CLN.TXT", SampleFileDamage::kCutAtByte8,
     "The line of its last line L09001 in CLN.TXT does not hold a state and a city."},
    {"CZP.DAT", SampleFileDamage::kOneByteShort, "CZP.DAT: End of File."},
    {"CZP.DAT", SampleFileDamage::kHeaderByte, "CZP.DAT: Record 1 does not start with the five digits of a ZIP Code."},
    {"URBX.LST", SampleFileDamage::kZeroedRun, "URBX.LST: Record 4 does not start with the nine digits of a ZIP+4."},
};

// Damages no reader can see, each with why: they load and some answers
// change. The list is exact: a damage that comes to be refused or answered
// as undamaged must leave it.
struct UnseenDamage {
  const char* file;
  SampleFileDamage damage;
  const char* why;
};

constexpr char kTextTableFlip[] =
    "a table of base-40 texts has no check value, order or record marks: a byte that keeps every word below "
    "64,000 and every single byte below 40 is another text of the alphabet";
constexpr char kTextTableZeros[] = "zero bytes are blanks in base 40: a zeroed entry is a text of blanks";

const UnseenDamage kUnseenDamages[] = {
    {"CRD.DAT", SampleFileDamage::kHeaderByte, kTextTableFlip},
    {"CRD.DAT", SampleFileDamage::kRecordByte, kTextTableFlip},
    {"CRD.DAT", SampleFileDamage::kMiddleByte, kTextTableFlip},
    {"CRD.DAT", SampleFileDamage::kZeroedRun, kTextTableZeros},
    {"DSC.DAT", SampleFileDamage::kHeaderByte, kTextTableFlip},
    {"DSC.DAT", SampleFileDamage::kRecordByte, kTextTableFlip},
    {"DSC.DAT", SampleFileDamage::kMiddleByte, kTextTableFlip},
    {"DSC.DAT", SampleFileDamage::kZeroedRun, kTextTableZeros},
    {"LLN.DAT", SampleFileDamage::kHeaderByte, kTextTableFlip},
    {"LLN.DAT", SampleFileDamage::kRecordByte, kTextTableFlip},
    {"LLN.DAT", SampleFileDamage::kMiddleByte, kTextTableFlip},
    {"LLN.DAT", SampleFileDamage::kZeroedRun, kTextTableZeros},
    {"NAM.DAT", SampleFileDamage::kHeaderByte, kTextTableFlip},
    {"NAM.DAT", SampleFileDamage::kRecordByte, kTextTableFlip},
    {"NAM.DAT", SampleFileDamage::kMiddleByte, kTextTableFlip},
    {"NAM.DAT", SampleFileDamage::kZeroedRun, kTextTableZeros},
    {"PNO.DAT", SampleFileDamage::kHeaderByte, kTextTableFlip},
    {"PNO.DAT", SampleFileDamage::kRecordByte, kTextTableFlip},
    {"PNO.DAT", SampleFileDamage::kMiddleByte, kTextTableFlip},
    {"PNO.DAT", SampleFileDamage::kZeroedRun, kTextTableZeros},
    {"SNO.DAT", SampleFileDamage::kRecordByte, kTextTableFlip},
    {"SNO.DAT", SampleFileDamage::kMiddleByte, kTextTableFlip},
    {"SNO.DAT", SampleFileDamage::kZeroedRun, kTextTableZeros},
    {"SUF.DAT", SampleFileDamage::kHeaderByte, kTextTableFlip},
    {"SUF.DAT", SampleFileDamage::kRecordByte, kTextTableFlip},
    {"SUF.DAT", SampleFileDamage::kMiddleByte, kTextTableFlip},
    {"SUF.DAT", SampleFileDamage::kZeroedRun, kTextTableZeros},
    {"CZP.DAT", SampleFileDamage::kEmpty,
     "a file of no record is whole: the file has no count, and a data set may hold no city of ZIP Codes"},
    {"URBX.LST", SampleFileDamage::kEmpty,
     "a file of no record is whole: the file has no count, and a data set without Puerto Rico has no urbanization"},
    {"URBX.LST", SampleFileDamage::kCutAtHalf,
     "cut at a record's end, the file is a whole, shorter list: it has no count"},
};

template <typename Row, std::size_t N>
const Row* RowOf(const Row (&rows)[N], const std::string& file, SampleFileDamage damage) {
  for (const Row& row : rows) {
    if (file == row.file && damage == row.damage) return &row;
  }
  return nullptr;
}

TEST(DataFileDamageTest, EveryDamageIsRefusedNamingTheFileOrAnsweredAsUndamaged) {
  DamageHost host;
  const DamageOutcome whole = host.LoadAndAsk();
  ASSERT_EQ(whole.load, 0) << whole.log;
  ASSERT_FALSE(Refused(whole)) << whole.log;
  const std::string folder = host.Data().path();
  const std::vector<std::string> files = testkit::FilesBelow(folder);
  ASSERT_EQ(files.size(), 13u);
  std::size_t named = 0, unseen = 0, refused = 0;
  for (const std::string& file : files) {
    const std::string path = folder + "/" + file;
    const std::vector<std::uint8_t> bytes = testkit::ReadFileBytes(path);
    for (const testkit::SampleFileDamageName& damage : testkit::EveryFileDamage()) {
      if (!testkit::WriteSampleFileDamage(path, damage.damage)) continue;
      const DamageOutcome outcome = host.LoadAndAsk();
      host.Data().WriteFile(file, bytes);
      const std::string what = file + " " + std::string(damage.name);
      const NamedRefusal* refusal = RowOf(kNamedRefusals, file, damage.damage);
      const UnseenDamage* gap = RowOf(kUnseenDamages, file, damage.damage);
      if (refusal != nullptr) {
        ++named;
        EXPECT_TRUE(Refused(outcome)) << what;
        EXPECT_NE(outcome.log.find(refusal->text), std::string::npos) << what << ": " << outcome.log;
      }
      if (Refused(outcome)) {
        ++refused;
        EXPECT_NE(outcome.log.find(file), std::string::npos)
            << what << " is refused without naming the file: " << outcome.load << " " << outcome.log;
        EXPECT_EQ(gap, nullptr) << what << " is refused now: " << outcome.log;
        continue;
      }
      std::size_t differ = 0;
      for (std::size_t i = 0; i < whole.answers.size(); ++i) differ += outcome.answers[i] != whole.answers[i];
      if (gap != nullptr) {
        ++unseen;
        EXPECT_NE(differ, 0u) << what << " answers as undamaged now";
        continue;
      }
      EXPECT_EQ(differ, 0u) << what << ": loaded and " << differ << " of " << whole.answers.size()
                            << " lookups answered otherwise";
    }
  }
  EXPECT_EQ(named, std::size(kNamedRefusals));
  EXPECT_EQ(unseen, std::size(kUnseenDamages));
  EXPECT_GT(refused, named);
}

}  // namespace
