// The sample directory's street words, box ranges and SuiteLink set
// through z4adrinq of the built library: a small model whose streets
// are filed with every suffix and every directional, whose buildings'
// units carry every designator that takes a number, with a PO Box range
// under one add-on, asked as a host asks; a sample without a SuiteLink
// tenant, opened with SuiteLink on; and the DPV set of the linked sample
// asked for an address no sample inquiry names; Puerto Rico streets filed
// with the same numbers in two urbanizations of one ZIP Code.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sample_inquiry_block.h"
#include "testing/directory_writer.h"
#include "testing/environment.h"
#include "testing/sample_data.h"
#include "testing/sample_link_inquiries.h"
#include "testing/sample_tarnwick.h"
#include "testing/stage_cases.h"
#include "testing/tarnwick_sample_words.h"
#include "testing/tempdir.h"

namespace {

// An address of the model with the ZIP+4 and delivery line it must get.
struct WordInquiry {
  std::string line1, city, state, zip, zip4, deliveryLine, urbanization;
};

// What an inquiry got: its ZIP Code and add-on ("" without a ZIP+4) and its
// delivery line.
struct WordAnswer {
  std::string zip4, deliveryLine;
};

// The model's street, high-rise and PO Box addresses as filed.
std::vector<WordInquiry> WordInquiriesOf(const testkit::SampleModel& model, testkit::SampleKind kind) {
  std::vector<WordInquiry> inquiries;
  for (std::size_t i = 0; i < model.ranges.size(); ++i) {
    if (model.ranges[i].kind != kind) continue;
    testkit::StageCase c;
    if (!testkit::stagedetail::SampleStageAddress(model, i, c)) continue;
    const std::vector<std::string> last = testkit::stagedetail::Words(c.lastLine);
    std::string city;
    for (std::size_t w = 0; w + 2 < last.size(); ++w) city += (city.empty() ? "" : " ") + last[w];
    inquiries.push_back({c.line1, city, last[last.size() - 2], c.zip, c.zip + c.addOn, c.deliveryLine, ""});
  }
  return inquiries;
}

// The model's streets filed, name by name, with the n-th suffix and, in
// turn, the n-th directional before or after the name; the ranges of a name
// (its blocks, buildings and firms) keep one street.
void FileStreetsWithEveryWord(testkit::SampleModel& model) {
  const auto suffixes = testkit::TarnwickSampleSuffixWords();
  const auto directionals = testkit::TarnwickSampleDirectionalWords();
  std::map<std::string, std::size_t> turns;
  for (testkit::SampleRange& r : model.ranges) {
    if (r.name.empty() || r.kind == testkit::SampleKind::kMilitary || r.urbanization >= 0) continue;
    const std::size_t n = turns.emplace(r.name, turns.size()).first->second;
    r.suffix = std::string(suffixes[n % suffixes.size()].text);
    r.preDir = n % 3 == 0 ? std::string(directionals[n % directionals.size()].text) : "";
    r.postDir = n % 3 == 1 ? std::string(directionals[n % directionals.size()].text) : "";
  }
}

// The model's Puerto Rico street ranges, each asked in its own urbanization (the delivery line is not checked).
std::vector<WordInquiry> UrbanizationInquiriesOf(const testkit::SampleModel& model) {
  std::vector<WordInquiry> inquiries;
  for (std::size_t i = 0; i < model.ranges.size(); ++i) {
    testkit::StageCase c;
    if (model.ranges[i].kind != testkit::SampleKind::kStreet ||
        !testkit::stagedetail::CityAloneAddress(model, i, c))
      continue;
    const std::vector<std::string> last = testkit::stagedetail::Words(c.lastLine);
    std::string city;
    for (std::size_t w = 0; w + 1 < last.size(); ++w) city += (city.empty() ? "" : " ") + last[w];
    inquiries.push_back({c.line1, city, last.back(), c.zip, c.zip + c.addOn, "", c.urbanization});
  }
  return inquiries;
}

// The designators that take a unit number, in turn over the buildings.
void FileUnitsWithEveryDesignator(testkit::SampleModel& model) {
  const std::vector<std::string> numbered = {"APT", "BLDG", "DEPT", "FL", "HNGR", "LOT", "PIER",
                                             "RM",  "SLIP", "SPC",  "STE", "STOP", "TRLR", "UNIT"};
  std::size_t n = 0;
  for (testkit::SampleRange& r : model.ranges) {
    if (r.kind == testkit::SampleKind::kHighRise) r.unit = numbered[n++ % numbered.size()];
  }
}

class SampleWordsInquiryTest : public ::testing::Test {
 protected:
  SampleWordsInquiryTest() : working_(work_.MakeDir("work")) {
    library_ = std::make_unique<testkit::LoadedLibrary>(OSTREL_LIB_TARNWICK);
    open_ = library_->Function<int(Z4OPEN_PARM*)>("z4opencfg");
    close_ = library_->Function<int()>("z4close");
    inquire_ = library_->Function<int(ZIP4_PARM*)>("z4adrinq");
  }
  ~SampleWordsInquiryTest() override {
    close_();
    library_.reset();
  }

  // Writes the directory of the model and opens it without add-on sets.
  int Open(const testkit::DirectoryDescription& rendered) {
    directory_ = testkit::DirectoryWriter(rendered).Write(work_.Join("data")).folder + "/";
    testkit::TarnwickSampleFolders folders{directory_, "", directory_ + "dpv", directory_ + "suitelink",
                                           directory_ + "lacslink"};
    paths_ = std::make_unique<tarnwicktest::SampleOpenPaths>(folders);
    paths_->directory = directory_;
    Z4OPEN_PARM parm = tarnwicktest::SampleOpenBlock(*paths_, false, '1');
    return open_(&parm);
  }

  WordAnswer AnswerOf(const WordInquiry& q) {
    auto parm = std::make_unique<ZIP4_PARM>();
    std::memset(parm.get(), 0, sizeof *parm);
    tarnwicktest::SetBlockText(parm->iadl1, sizeof parm->iadl1, q.line1);
    tarnwicktest::SetBlockText(parm->ictyi, sizeof parm->ictyi, q.city);
    tarnwicktest::SetBlockText(parm->istai, sizeof parm->istai, q.state);
    tarnwicktest::SetBlockText(parm->izipc, sizeof parm->izipc, q.zip);
    tarnwicktest::SetBlockText(parm->iprurb, sizeof parm->iprurb, q.urbanization);
    if (inquire_(parm.get()) != 0) return {"inquiry failed", ""};
    return {std::string(parm->zipc, ::strnlen(parm->zipc, sizeof parm->zipc)) +
                std::string(parm->addon, ::strnlen(parm->addon, sizeof parm->addon)),
            std::string(parm->dadl1, ::strnlen(parm->dadl1, sizeof parm->dadl1))};
  }

  std::string Zip4Of(const WordInquiry& q) { return AnswerOf(q).zip4; }

  void ExpectEachAnswered(const std::vector<WordInquiry>& inquiries) {
    ASSERT_FALSE(inquiries.empty());
    for (const WordInquiry& q : inquiries) {
      const WordAnswer answer = AnswerOf(q);
      EXPECT_EQ(answer.zip4, q.zip4) << q.line1 << ", " << q.city << " " << q.state << " " << q.zip;
      EXPECT_EQ(answer.deliveryLine, q.deliveryLine) << q.line1 << ", " << q.city << " " << q.state << " " << q.zip;
    }
  }

  testkit::TempDir work_;
  testkit::ScopedWorkingDirectory working_;
  std::unique_ptr<testkit::LoadedLibrary> library_;
  std::unique_ptr<tarnwicktest::SampleOpenPaths> paths_;
  std::string directory_;
  int (*open_)(Z4OPEN_PARM*) = nullptr;
  int (*close_)() = nullptr;
  int (*inquire_)(ZIP4_PARM*) = nullptr;
};

testkit::SampleDescription WordsDescription() {
  testkit::SampleDescription d;
  d.seed = 11;
  d.cities = 3;
  d.zipsPerCity = 2;
  d.streetsPerZip = 36;
  d.blocksPerStreet = 1;
  d.highRises = 14;
  d.inquiriesPerKind = 1;
  return d;
}

TEST_F(SampleWordsInquiryTest, AStreetFiledWithAnySuffixOrDirectionalGetsItsZip4) {
  testkit::SampleModel model = testkit::GenerateSample(WordsDescription());
  FileStreetsWithEveryWord(model);
  ASSERT_EQ(Open(testkit::RenderTarnwickSample(model)), 0);
  ExpectEachAnswered(WordInquiriesOf(model, testkit::SampleKind::kStreet));
}

TEST_F(SampleWordsInquiryTest, AUnitOfAnyNumberedDesignatorGetsItsZip4) {
  testkit::SampleModel model = testkit::GenerateSample(WordsDescription());
  FileUnitsWithEveryDesignator(model);
  ASSERT_EQ(Open(testkit::RenderTarnwickSample(model)), 0);
  ExpectEachAnswered(WordInquiriesOf(model, testkit::SampleKind::kHighRise));
}

// A PO Box range whose low box names no add-on of its own files its boxes
// under one add-on; the next run keeps an add-on per box.
TEST_F(SampleWordsInquiryTest, ABoxRangeUnderOneAddOnGivesItToEveryBoxAndARunOneAddOnPerBox) {
  testkit::SampleModel model = testkit::GenerateSample(WordsDescription());
  std::vector<testkit::SampleRange*> boxes;
  for (testkit::SampleRange& r : model.ranges) {
    if (r.kind == testkit::SampleKind::kPoBox) boxes.push_back(&r);
  }
  ASSERT_GE(boxes.size(), 2u);
  testkit::SampleRange& whole = *boxes[0];
  whole.addonLow = 0;
  ASSERT_EQ(Open(testkit::RenderTarnwickSample(model)), 0);
  const auto ask = [&](const testkit::SampleRange& r, int box) {
    WordInquiry q;
    for (const testkit::SampleZip& z : model.zips) {
      if (z.zip != r.zip) continue;
      q.city = model.cities[static_cast<std::size_t>(z.city)].name;
      q.state = model.cities[static_cast<std::size_t>(z.city)].state;
    }
    q.zip = std::to_string(100000 + r.zip).substr(1);
    q.line1 = "PO BOX " + std::to_string(box);
    return Zip4Of(q);
  };
  const std::string zip = std::to_string(100000 + whole.zip).substr(1);
  const int low = std::stoi(whole.primaryLow), high = std::stoi(whole.primaryHigh);
  const std::string addOn = testkit::stagedetail::FourDigits(whole.addon);
  for (const int box : {low, (low + high) / 2, high}) EXPECT_EQ(ask(whole, box), zip + addOn) << box;
  const testkit::SampleRange& run = *boxes[1];
  const int runLow = std::stoi(run.primaryLow);
  for (const int offset : {0, 7}) {
    EXPECT_EQ(ask(run, runLow + offset), std::to_string(100000 + run.zip).substr(1) +
                                             testkit::stagedetail::FourDigits(run.addonLow + offset))
        << runLow + offset;
  }
}

// A Puerto Rico street is filed with the same numbers in two urbanizations
// of one ZIP Code: each address gets the add-on of the urbanization it is
// asked in, and asked without one it keeps its ZIP Code alone, as neither
// record is more right than the other.
TEST_F(SampleWordsInquiryTest, AnUrbanizationChoosesBetweenTheRecordsOfOneStreetAndNoneGivesNoAddOn) {
  testkit::SampleDescription description = WordsDescription();
  description.puertoRicoStreets = 3;
  const testkit::SampleModel model = testkit::GenerateSample(description);
  ASSERT_EQ(Open(testkit::RenderTarnwickSample(model)), 0);
  const std::vector<WordInquiry> inquiries = UrbanizationInquiriesOf(model);
  // Three streets, each in two urbanizations with an odd and an even range.
  ASSERT_EQ(inquiries.size(), 12u);
  for (const WordInquiry& q : inquiries) {
    EXPECT_EQ(Zip4Of(q), q.zip4) << q.line1 << " in " << q.urbanization;
    WordInquiry none = q;
    none.urbanization.clear();
    EXPECT_EQ(Zip4Of(none), q.zip) << q.line1 << " in no urbanization";
  }
}

// A sample whose SuiteLink set has no tenant still opens with SuiteLink on.
TEST_F(SampleWordsInquiryTest, ASuiteLinkSetWithoutATenantOpens) {
  testkit::SampleDescription description;
  description.seed = 7;
  description.inquiriesPerKind = 1;
  testkit::SampleLinkedModel linked = testkit::GenerateLinkedSample(description);
  linked.suiteLink.added = false;
  const std::string folder = testkit::DirectoryWriter(testkit::RenderTarnwickSample(linked)).Write(work_.Join("data")).folder;
  const testkit::TarnwickSampleFolders folders{folder, "", folder + "/dpv", folder + "/suitelink", folder + "/lacslink"};
  const tarnwicktest::SampleOpenPaths paths(folders);
  Z4OPEN_PARM parm = tarnwicktest::SampleOpenBlock(paths, true, '1');
  tarnwicktest::OpenSampleAddOns(parm, paths);
  EXPECT_EQ(open_(&parm), 0);
}

// The DPV set lists every delivery point of the model, not only those of
// the sample's inquiries: a street address of a range that no inquiry asks
// is confirmed.
TEST_F(SampleWordsInquiryTest, AStreetAddressNoInquiryAsksIsConfirmedByDpv) {
  testkit::SampleDescription description;
  description.seed = 7;
  description.inquiriesPerKind = 1;
  const testkit::SampleLinkedModel linked = testkit::GenerateLinkedSample(description);
  std::set<std::string> asked;
  for (const testkit::SampleInquiry& q : linked.model.inquiries) asked.insert(testkit::SampleZip4Digits(q));
  std::vector<WordInquiry> unasked;
  for (const WordInquiry& q : WordInquiriesOf(linked.model, testkit::SampleKind::kStreet)) {
    if (asked.count(q.zip4) == 0 && unasked.size() < 12) unasked.push_back(q);
  }
  ASSERT_EQ(unasked.size(), 12u);
  const std::string folder = testkit::DirectoryWriter(testkit::RenderTarnwickSample(linked)).Write(work_.Join("data")).folder;
  const testkit::TarnwickSampleFolders folders{folder, "", folder + "/dpv", folder + "/suitelink", folder + "/lacslink"};
  const tarnwicktest::SampleOpenPaths paths(folders);
  Z4OPEN_PARM open = tarnwicktest::SampleOpenBlock(paths, true, '1');
  ASSERT_EQ(open_(&open), 0);
  for (const WordInquiry& q : unasked) {
    auto parm = std::make_unique<ZIP4_PARM>();
    std::memset(parm.get(), 0, sizeof *parm);
    tarnwicktest::SetBlockText(parm->iadl1, sizeof parm->iadl1, q.line1);
    tarnwicktest::SetBlockText(parm->ictyi, sizeof parm->ictyi, q.city);
    tarnwicktest::SetBlockText(parm->istai, sizeof parm->istai, q.state);
    tarnwicktest::SetBlockText(parm->izipc, sizeof parm->izipc, q.zip);
    tarnwicktest::AskEveryDpvTable(*parm);
    ASSERT_EQ(inquire_(parm.get()), 0);
    EXPECT_EQ(std::string(parm->zipc, ::strnlen(parm->zipc, sizeof parm->zipc)) +
                  std::string(parm->addon, ::strnlen(parm->addon, sizeof parm->addon)),
              q.zip4)
        << q.line1;
    EXPECT_EQ(parm->rsvd4[Z4_RSVD4_DPV_IND], 'Y') << q.line1;
  }
}

}  // namespace
