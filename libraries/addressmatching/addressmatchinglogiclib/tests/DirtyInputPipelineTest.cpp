// Input as hosts write it, through the matching module's pipeline over the
// street corpus: box words in every spacing and punctuation.

#include <gtest/gtest.h>

#include <string>

#include "PipelineFixtures.h"

namespace {

using namespace pipeline_fixtures;

class DirtyInputPipelineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(data.Open(module)); }

  ML::CMatchingOutput Process(const ML::CMatchingInput& input) {
    ML::CMatchingOutput output;
    error = module.ProcessRecord(input, 5, prefs, output);
    return output;
  }

  CorpusFolder data;
  ML::CMatchingModule module;
  ML::CMatchingPrefs prefs = PipelinePrefs();
  ErrorHandling::CGenericError error;
};

// The corpus's box PO BOX 45 (62701-4045), its box words written apart, with
// periods, glued and in lower case: each is the box.
TEST_F(DirtyInputPipelineTest, EverySpellingOfTheBoxWordsIsAPoBox) {
  const char* const lines[] = {"PO BOX 45",  "P O BOX 45", "P. O. BOX 45",       "P.O. BOX 45",
                               "P. O BOX 45", "P.O.BOX 45", "POBOX 45",           "p o box 45",
                               "P o Box 45",  "P O BOX-45", "POST OFFICE BOX 45", "P  O  BOX  45"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    const ML::CMatchingOutput out = Process(PipelineInput(line, "SPRINGFIELD IL 62701"));
    EXPECT_FALSE(error.IsError()) << error.message;
    EXPECT_EQ(out.GetZipPlus4Text(), "62701-4045");
    EXPECT_EQ(out.AddressLine1, "PO BOX 45");
  }
}

}  // namespace
