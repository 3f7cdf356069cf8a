// Whole inquiries (z4adrinq) with each kind of search the engine keeps the
// answers of handed back from those kept answers, against the same inquiries
// with that kind asked afresh: the several-ZIP street-name searches an
// inquiry repeats, and the dictionary searches and word-table lookups asked
// before (in this inquiry or an earlier one). Every inquiry of the seeded
// sample with DPV off and on, and every stage case, must give the same
// answer block byte for byte, and the kept answers must have been used.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "addon_fixture.h"
#include "control/word_search_memo.h"
#include "database/access/repeated_search_memo.h"
#include "directory_fixture.h"
#include "opened_inquiry_library.h"
#include "sample_inquiry_block.h"
#include "testing/stage_cases.h"
#include "testing/stage_tarnwick.h"
#include "testing/stage_z4.h"

namespace tarnwicktest {
namespace {

using Blocks = std::vector<std::string>;

// A kind of kept search: its switch and its count of searches handed back.
struct KeptSearchKind {
  const char* name;
  void (*keep)(bool);
  std::uint64_t (*handedBack)();
};

constexpr KeptSearchKind kKeptSearchKinds[] = {
    {"several-ZIP street-name searches", KeepRepeatedSearches, RepeatedSearchesHandedBack},
    {"word searches", KeepWordSearches, WordSearchesHandedBack},
};

// Switches one kind's kept answers on or off for the length of a scope; on
// again afterwards, as the engine runs.
class KeptSearchesSwitch {
 public:
  KeptSearchesSwitch(const KeptSearchKind& kind, bool keep) : kind_(kind) { kind_.keep(keep); }
  ~KeptSearchesSwitch() { kind_.keep(true); }
  KeptSearchesSwitch(const KeptSearchesSwitch&) = delete;
  KeptSearchesSwitch& operator=(const KeptSearchesSwitch&) = delete;

 private:
  const KeptSearchKind& kind_;
};

std::string BlockBytes(const ZIP4_PARM& parm) {
  return std::string(reinterpret_cast<const char*>(&parm), sizeof parm);
}

// The answer blocks of the inquiries, asked in turn.
Blocks Answers(const std::vector<ZIP4_PARM>& inquiries, const KeptSearchKind& kind, bool keep) {
  const KeptSearchesSwitch kept(kind, keep);
  Blocks answers;
  for (ZIP4_PARM parm : inquiries) {
    z4adrinq(&parm);
    answers.push_back(BlockBytes(parm));
  }
  return answers;
}

// The inquiries asked with the kind afresh, then with its kept answers: the
// number of searches handed back.
std::uint64_t ExpectSameAnswers(const std::vector<ZIP4_PARM>& inquiries, const KeptSearchKind& kind,
                                const std::string& set) {
  const Blocks fresh = Answers(inquiries, kind, false);
  const std::uint64_t before = kind.handedBack();
  const Blocks kept = Answers(inquiries, kind, true);
  const std::uint64_t handedBack = kind.handedBack() - before;
  EXPECT_EQ(fresh.size(), kept.size());
  for (std::size_t n = 0; n < fresh.size() && n < kept.size(); ++n) {
    EXPECT_TRUE(fresh[n] == kept[n]) << kind.name << ", " << set << " inquiry " << n + 1 << " line 1 \"" << inquiries[n].iadl1 << "\"";
  }
  return handedBack;
}

TEST(KeptSearchInquiryTest, EverySampleInquiryAnswersAsWithEverySearchAskedAfresh) {
  for (const bool dpv : {false, true}) {
    OpenedInquiryLibrary::Settings settings;
    settings.inquiriesPerKind = 40;
    settings.dpv = dpv;
    const OpenedInquiryLibrary library(settings);
    ASSERT_EQ(library.OpenCode(), 0);
    const std::vector<ZIP4_PARM> inquiries = SampleInquiryBlocks(library.Sample().inquiries, dpv, dpv);
    ASSERT_GT(inquiries.size(), 80u);
    for (const KeptSearchKind& kind : kKeptSearchKinds) {
      EXPECT_GT(ExpectSameAnswers(inquiries, kind, dpv ? "DPV on" : "DPV off"), 0u) << kind.name << ", DPV " << dpv;
    }
  }
}

TEST(KeptSearchInquiryTest, EveryStageCaseAnswersAsWithEverySearchAskedAfresh) {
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
  for (const KeptSearchKind& kind : kKeptSearchKinds) {
    EXPECT_GT(ExpectSameAnswers(inquiries, kind, "stage"), 0u) << kind.name;
  }
  z4close();
}

}  // namespace
}  // namespace tarnwicktest
