// Whole inquiries (z4adrinq) with the dictionary searches and word-table
// lookups that the engine asked before (in this inquiry or an earlier one)
// handed back from its kept answers, against the same inquiries with every
// such search asked afresh: every inquiry of the seeded sample with DPV off
// and on, and every stage case, must give the same answer block byte for
// byte, and the kept answers must have been used.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "addon_fixture.h"
#include "control/word_search_memo.h"
#include "directory_fixture.h"
#include "opened_inquiry_library.h"
#include "sample_inquiry_block.h"
#include "testing/stage_cases.h"
#include "testing/stage_tarnwick.h"
#include "testing/stage_z4.h"

namespace tarnwicktest {
namespace {

using WordSearchBlocks = std::vector<std::string>;

// Switches the kept word searches on or off for the length of a scope; on
// again afterwards, as the engine runs.
class KeptWordSearchesSwitch {
 public:
  explicit KeptWordSearchesSwitch(bool keep) { KeepWordSearches(keep); }
  ~KeptWordSearchesSwitch() { KeepWordSearches(true); }
  KeptWordSearchesSwitch(const KeptWordSearchesSwitch&) = delete;
  KeptWordSearchesSwitch& operator=(const KeptWordSearchesSwitch&) = delete;
};

std::string WordSearchBlockBytes(const ZIP4_PARM& parm) {
  return std::string(reinterpret_cast<const char*>(&parm), sizeof parm);
}

// The answer blocks of the inquiries, asked in turn.
WordSearchBlocks WordSearchAnswers(const std::vector<ZIP4_PARM>& inquiries, bool keep) {
  const KeptWordSearchesSwitch kept(keep);
  WordSearchBlocks answers;
  for (ZIP4_PARM parm : inquiries) {
    z4adrinq(&parm);
    answers.push_back(WordSearchBlockBytes(parm));
  }
  return answers;
}

// The inquiries asked afresh, then with the kept answers: the number of
// searches handed back.
std::uint64_t ExpectSameWordSearchAnswers(const std::vector<ZIP4_PARM>& inquiries, const std::string& set) {
  const WordSearchBlocks fresh = WordSearchAnswers(inquiries, false);
  const std::uint64_t before = WordSearchesHandedBack();
  const WordSearchBlocks kept = WordSearchAnswers(inquiries, true);
  const std::uint64_t handedBack = WordSearchesHandedBack() - before;
  EXPECT_EQ(fresh.size(), kept.size());
  for (std::size_t n = 0; n < fresh.size() && n < kept.size(); ++n) {
    EXPECT_TRUE(fresh[n] == kept[n]) << set << " inquiry " << n + 1 << " line 1 \"" << inquiries[n].iadl1 << "\"";
  }
  return handedBack;
}

TEST(WordSearchInquiryTest, EverySampleInquiryAnswersAsWithEverySearchAskedAfresh) {
  for (const bool dpv : {false, true}) {
    OpenedInquiryLibrary::Settings settings;
    settings.inquiriesPerKind = 40;
    settings.dpv = dpv;
    const OpenedInquiryLibrary library(settings);
    ASSERT_EQ(library.OpenCode(), 0);
    const std::vector<ZIP4_PARM> inquiries = SampleInquiryBlocks(library.Sample().inquiries, dpv, dpv);
    ASSERT_GT(inquiries.size(), 80u);
    EXPECT_GT(ExpectSameWordSearchAnswers(inquiries, dpv ? "DPV on" : "DPV off"), 0u) << dpv;
  }
}

TEST(WordSearchInquiryTest, EveryStageCaseAnswersAsWithEverySearchAskedAfresh) {
  DirectoryScope scope;
  AddOnStateGuard addOns;
  const testkit::SampleModel model = testkit::GenerateSample(testkit::StageSampleDescription());
  const std::string directory = testkit::WriteStageTarnwickFolder(model, scope.Work(), "stage");
  Z4OPEN_PARM open = testkit::StageTarnwickOpenBlock(directory);
  ASSERT_EQ(z4opencfg(&open), 0);
  std::vector<ZIP4_PARM> inquiries;
  for (const testkit::StageCase& c : testkit::BuildSampleStageCases(model, 60)) {
    ZIP4_PARM parm;
    std::memset(&parm, 0, sizeof parm);
    testkit::stagedetail::SetBlockText(parm.iadl1, sizeof parm.iadl1, c.line1);
    testkit::stagedetail::SetBlockText(parm.iadl2, sizeof parm.iadl2, c.line2);
    testkit::stagedetail::SetBlockText(parm.iprurb, sizeof parm.iprurb, c.urbanization);
    testkit::stagedetail::SetLastLine(parm, c.lastLine);
    inquiries.push_back(parm);
  }
  EXPECT_GT(inquiries.size(), 1000u);
  EXPECT_GT(ExpectSameWordSearchAnswers(inquiries, "stage"), 0u);
  z4close();
}

}  // namespace
}  // namespace tarnwicktest
