// The generated z4 sample as a directory tree: the tool writes the same
// bytes for the same seed and counts, the directory open reads its tree,
// and the inquiries of the kinds the delivery-line steps answer on their
// own get their ZIP+4 through the address-block driver.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "addon_fixture.h"
#include "address_block_driver.h"
#include "control/format_analyzer.h"
#include "database/open/ams_database.h"
#include "database/open/unit_word_list.h"
#include "directory_fixture.h"
#include "lookup/lookup_result.h"
#include "lookup_fixtures.h"
#include "opened_sample_directory.h"
#include "support/fixed_text.h"
#include "testing/sample_data.h"
#include "testing/sample_tarnwick.h"
#include "testing/tempdir.h"

namespace tarnwicktest {
namespace {

DirectoryOpenSettings ToolTreeSettings(const std::string& directory) {
  DirectoryOpenSettings settings;
  settings.folder = directory;
  settings.ewsFolder = directory + "/ews/";
  return settings;
}

// Runs the tool into folder; its exit code.
int RunSampleTool(const std::string& arguments, const std::string& folder) {
  const std::string command = std::string(TARNWICK_SAMPLE_TOOL) + " " + arguments + " '" + folder + "' > /dev/null";
  return std::system(command.c_str());
}

std::map<std::string, std::string> SampleToolFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files[std::filesystem::relative(entry.path(), folder).string()] = testkit::ReadFile(entry.path().string());
    }
  }
  return files;
}

TEST(SampleDirectoryTest, TheToolWritesTheSameBytesForTheSameSeedAndCounts) {
  const testkit::TempDir work;
  ASSERT_EQ(RunSampleTool("7 3000 150", work.Join("a")), 0);
  ASSERT_EQ(RunSampleTool("7 3000 150", work.Join("b")), 0);
  ASSERT_EQ(RunSampleTool("8 3000 150", work.Join("c")), 0);
  const std::map<std::string, std::string> a = SampleToolFiles(work.Join("a"));
  const std::map<std::string, std::string> b = SampleToolFiles(work.Join("b"));
  EXPECT_GT(a.size(), 40u);
  EXPECT_TRUE(a == b);
  EXPECT_NE(SampleToolFiles(work.Join("c")).at("data/inquiries.txt"), a.at("data/inquiries.txt"));
  EXPECT_NE(RunSampleTool("7 many 150", work.Join("d")), 0);
}

TEST(SampleDirectoryTest, TheDirectoryOpenReadsTheToolsTree) {
  DirectoryScope scope;
  ASSERT_EQ(RunSampleTool("7 3000 150", scope.Work().Join("sample")), 0);
  AmsDatabase database(ToolTreeSettings(scope.Work().Join("sample/data")));
  database.WaitForLoader();
  EXPECT_EQ(DatabaseStatus.load(), kStatusOpen) << DatabaseErrorText;
  EXPECT_EQ(scope.ErrorLog(), "");
  EXPECT_EQ(database.DirectoryStatusText(), "OK");
  EXPECT_EQ(database.DateText(), "01-Jan-2024 N");
}

// The sample's own DPV, SuiteLink and LACSLink sets start with the open:
// each is of the directory's month.
TEST(SampleDirectoryTest, TheOpenStartsTheSamplesAddOnModules) {
  DirectoryScope scope;
  const AddOnStateGuard addOns;
  const testkit::TarnwickSample sample =
      testkit::WriteTarnwickSample(scope.Work(), "data", testkit::SampleDescriptionFor(7, 3000, 150));
  {
    OpenedSampleDirectory directory(sample, true);
    EXPECT_TRUE(directory.IsOpen()) << DatabaseStatus.load() << " " << DatabaseErrorText << " "
                                    << directoryErrorState.fileName << " " << directoryErrorState.diagnostic;
    EXPECT_EQ(scope.ErrorLog(), "");
    EXPECT_TRUE(directory.Database().IsDpvReady());
    EXPECT_TRUE(directory.Database().IsSuiteLinkReady());
    EXPECT_TRUE(IsLacsLinkReady());
    EXPECT_EQ(GetLacsLinkDate(), "20240101");
  }
  SelectSampleModules(sample.folders, false);
}

// Every street, building and firm range of the sample is filed in its ZIP
// Code's street data with the carrier route of its add-on (an add-on two
// ranges of different routes share is not asked).
TEST(SampleDirectoryTest, TheStreetDataGivesTheCarrierRouteOfEachAddOn) {
  DirectoryScope scope;
  const testkit::SampleDescription description = testkit::SampleDescriptionFor(7, 3000, 150);
  const testkit::TarnwickSample sample = testkit::WriteTarnwickSample(scope.Work(), "data", description);
  const testkit::SampleModel model = testkit::GenerateSample(description);
  std::map<std::pair<std::uint32_t, int>, std::set<std::string>> routesOfAddOn;
  for (const testkit::SampleRange& r : model.ranges) routesOfAddOn[{r.zip, r.addon}].insert(r.carrierRoute);
  OpenedSampleDirectory directory(sample, false);
  ASSERT_TRUE(directory.IsOpen()) << DatabaseErrorText;
  int asked = 0;
  for (const testkit::SampleRange& r : model.ranges) {
    const bool streetData = r.kind == testkit::SampleKind::kStreet || r.kind == testkit::SampleKind::kHighRise ||
                            r.kind == testkit::SampleKind::kFirm;
    if (!streetData || r.movedTo != 0 || r.addon <= 0 || routesOfAddOn[{r.zip, r.addon}].size() != 1) continue;
    LookupResult route;
    route.SetCarrierRoute(static_cast<std::uint16_t>(
        directory.Database().FindCarrierRoute(static_cast<std::int32_t>(r.zip), r.addon, "", "", '\0')));
    EXPECT_EQ(FixedText(route.carrierRoute), r.carrierRoute) << r.zip << "-" << r.addon << " " << r.name;
    ++asked;
  }
  EXPECT_GT(asked, 100);
}

// The directory keeps general delivery as a flag of the ZIP Code, so the
// written answers name the add-on 9999 and the delivery point 99 (with the
// check digit of the whole code) for a general-delivery inquiry; the
// inquiries the sample returns carry the same answer.
TEST(SampleDirectoryTest, GeneralDeliveryAnswersNameTheAddOnTheDirectoryGives) {
  const struct {
    std::uint64_t seed;
    const char* inquiry;
    const char* answer;
  } rows[] = {
      {7, "GENERAL DELIVERY||ELMBURG|IL|60001|", "general-delivery|exact|60001-9999|999|Y"},
      {40, "GENERAL DELIVERY||MILLBRIDGE|IL|60001|", "general-delivery|exact|60001-9999|999|Y"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.seed);
    const testkit::TempDir work;
    const testkit::TarnwickSample sample =
        testkit::WriteTarnwickSample(work, "data", testkit::SampleDescriptionFor(row.seed, 3000, 150));
    std::istringstream inquiries(sample.inquiryText), answers(sample.answerText);
    int found = 0;
    std::size_t i = 0;
    for (std::string inquiry, answer; std::getline(inquiries, inquiry) && std::getline(answers, answer); ++i) {
      if (inquiry.rfind("GENERAL DELIVERY|", 0) != 0) continue;
      ASSERT_LT(i, sample.inquiries.size());
      EXPECT_EQ(sample.inquiries[i].answerAddon, 9999) << inquiry;
      EXPECT_EQ(sample.inquiries[i].dpbc.substr(0, 2), "99") << inquiry;
      EXPECT_NE(answer.find("-9999|99"), std::string::npos) << answer;
      if (inquiry == row.inquiry) {
        EXPECT_EQ(answer, row.answer);
        ++found;
      }
    }
    EXPECT_EQ(found, 1);
  }
}

// The word group of a block's delivery line: after the last line, which
// the driver hands in first.
constexpr int kDeliveryLineGroup = 1;

// The sample of a seed (eight inquiries of each kind), written and opened
// without its add-on sets.
struct OpenedSeedSample {
  explicit OpenedSeedSample(std::uint64_t seed)
      : sample(testkit::WriteTarnwickSample(scope.Work(), "data", DescriptionOf(seed))), directory(sample, false) {}
  static testkit::SampleDescription DescriptionOf(std::uint64_t seed) {
    testkit::SampleDescription description;
    description.seed = seed;
    description.inquiriesPerKind = 8;
    return description;
  }
  DirectoryScope scope;
  const testkit::TarnwickSample sample;
  OpenedSampleDirectory directory;
};

// The format analysis reads the sample dictionary's suffixes as suffixes:
// the last word of a plain street line ("... CT", "... BLVD") keeps a
// suffix entry, so the street step can tell the street name from its
// suffix and a directional after it.
TEST(SampleDirectoryTest, TheFormatAnalysisReadsTheSamplesSuffixesAsSuffixes) {
  static const std::set<std::string> suffixes = {"ST", "AVE", "RD", "DR",  "LN",  "CT",
                                                 "PL", "BLVD", "WAY", "CIR", "TER", "HWY"};
  constexpr int kSuffixClass = 0;
  const OpenedSeedSample opened(40);
  const testkit::TarnwickSample& sample = opened.sample;
  ASSERT_TRUE(opened.directory.IsOpen()) << DatabaseErrorText;
  int checked = 0;
  for (const testkit::SampleInquiry& q : sample.inquiries) {
    const std::string last = q.line1.substr(q.line1.rfind(' ') + 1);
    if (!q.line2.empty() || !q.urbanization.empty() || suffixes.count(last) == 0) continue;
    AddressBlockDriver driver({sample.stateNames, sample.specialNames});
    driver.Run(SampleInquiryLines(q));
    const ::WordGroup& line = driver.TextTable().groups[kDeliveryLineGroup];
    ASSERT_GT(line.wordCount, 1) << q.line1;
    EXPECT_NE(line.words[0].HasLexiconCode(driver.Lexicon(), kSuffixClass, 0), 0) << q.kind << ": " << q.line1;
    ++checked;
  }
  EXPECT_GT(checked, 4);
}

// Whether the delivery line spells a directional before the street name.
bool SpellsPreDirectional(const std::string& line1) {
  const std::size_t first = line1.find(' ');
  if (first == std::string::npos) return false;
  const std::string word = line1.substr(first + 1, line1.find(' ', first + 1) - first - 1);
  static const std::set<std::string> directionals = {"N", "E", "S", "W", "NORTH", "EAST", "SOUTH", "WEST"};
  return directionals.count(word) != 0;
}

// With option 38 the street-line classifier reads a plain street line by
// its word tables: the sample's directionals are table 1 of their own, so a
// spelled-out directional before the name ("307 NORTH FERNRIDGE ST") keeps
// its directional entry (N 1, W 4).
TEST(SampleDirectoryTest, TheStreetLineClassifierFindsTheSamplesSpelledOutDirectionals) {
  constexpr int kDirectionalClass = 1;
  const OptionScope classifier(Option::kProfileNineRules, 1);
  const OpenedSeedSample opened(40);
  const testkit::TarnwickSample& sample = opened.sample;
  ASSERT_TRUE(opened.directory.IsOpen()) << DatabaseErrorText;
  int checked = 0;
  for (const testkit::SampleInquiry& q : sample.inquiries) {
    std::istringstream words(q.line1);
    std::string number, name, suffix, more;
    words >> number >> name >> suffix;
    if (q.kind != "street" || !q.line2.empty() || suffix.empty() || (words >> more) || SpellsPreDirectional(q.line1)) {
      continue;
    }
    for (const auto& [directional, code] : {std::pair<std::string, int>{"NORTH", 1}, {"WEST", 4}}) {
      testkit::SampleInquiry spelled = q;
      spelled.line1 = number + " " + directional + " " + name + " " + suffix;
      AddressBlockDriver driver({sample.stateNames, sample.specialNames});
      driver.Run(SampleInquiryLines(spelled));
      const ::WordGroup& line = driver.TextTable().groups[kDeliveryLineGroup];
      ASSERT_EQ(line.wordCount, 4) << spelled.line1;
      const WordAlternative& w = line.words[2];
      ASSERT_EQ(w.lexiconCount, 1) << spelled.line1;
      const LexiconEntry& entry = driver.Lexicon().entries[static_cast<std::size_t>(w.lexiconFirst)];
      ASSERT_NE(entry.code, nullptr);
      EXPECT_EQ(entry.code->cls, kDirectionalClass) << spelled.line1;
      EXPECT_EQ(entry.code->value, code) << spelled.line1;
      ++checked;
    }
  }
  EXPECT_GT(checked, 4);
}

// The inquiries of the kinds asked, those spelling a pre-directional or
// not, through the driver over the written sample of a seed; each must get
// the ZIP+4 of its answer. Answers which kinds were asked.
std::set<std::string> ExpectDriverAnswers(std::uint64_t seed, const std::set<std::string>& kinds, bool preDirectional) {
  const OpenedSeedSample opened(seed);
  const testkit::TarnwickSample& sample = opened.sample;
  EXPECT_TRUE(opened.directory.IsOpen()) << DatabaseErrorText;
  std::set<std::string> asked;
  for (const testkit::SampleInquiry& q : sample.inquiries) {
    if (kinds.count(q.kind) == 0 || SpellsPreDirectional(q.line1) != preDirectional) continue;
    asked.insert(q.kind);
    AddressBlockDriver driver({sample.stateNames, sample.specialNames});
    driver.Run(SampleInquiryLines(q));
    const LookupResult& r = driver.Result();
    EXPECT_EQ(r.assignedCodes.zip, static_cast<std::int32_t>(q.answerZip)) << q.kind << ": " << q.line1;
    EXPECT_EQ(r.assignedCodes.zip4, q.answerAddon) << q.kind << ": " << q.line1;
  }
  return asked;
}

// Street, PO Box, route, building-without-unit, unique-ZIP and alias
// inquiries are answered by the delivery-line steps alone.
const std::set<std::string> kDeliveryLineKinds = {"street",         "pobox",      "rural-route", "highway-contract",
                                                  "street-default", "unique-zip", "alias"};

TEST(SampleDirectoryTest, InquiriesOfTheDeliveryLineKindsGetTheirZip4ThroughTheDriver) {
  for (const std::uint64_t seed : {7u, 40u}) {
    SCOPED_TRACE(seed);
    EXPECT_EQ(ExpectDriverAnswers(seed, kDeliveryLineKinds, false), kDeliveryLineKinds);
  }
}

// A street line that spells its pre-directional ("368 W WALNUTFIELD CT",
// seed 40; seed 7 asks none) gets the add-on of its range (the record holds
// the directional's code 4).
TEST(SampleDirectoryTest, StreetLinesSpellingAPreDirectionalGetTheirZip4ThroughTheDriver) {
  std::set<std::string> asked;
  for (const std::uint64_t seed : {7u, 40u}) {
    SCOPED_TRACE(seed);
    const std::set<std::string> kinds = ExpectDriverAnswers(seed, kDeliveryLineKinds, true);
    asked.insert(kinds.begin(), kinds.end());
  }
  EXPECT_FALSE(asked.empty());
}

}  // namespace
}  // namespace tarnwicktest
