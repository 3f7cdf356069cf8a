// The private-mailbox rule of the inquiry steps.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "lookup/engine_dispatch.h"
#include "lookup/engine_records.h"
#include "lookup/inquiry_steps.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

struct PmbRuleCase {
  const char* line1;
  const char* line3;
  const char* pmb;
  const char* pmbnum;
  const char* line1After;
  const char* line3After;
  bool onLine3;
};

const PmbRuleCase kPmbRuleCases[] = {
    {"123 MAIN ST PMB 456", "", "PMB", "456", "123 MAIN ST", "", false},
    {"123 main st pmb 456", "", "PMB", "456", "123 MAIN ST", "", false},
    {"123 MAIN ST PMB #456", "", "PMB", "456", "123 MAIN ST", "", false},
    {"123 MAIN ST PMB # 456", "", "PMB", "456", "123 MAIN ST", "", false},
    {"123 MAIN ST PMB# 456", "", "PMB", "456", "123 MAIN ST", "", false},
    {"PMB 456 123 MAIN ST", "", "PMB", "456", "123 MAIN ST", "", false},
    {"123 MAIN ST PMB YOUNG", "", "", "", "123 MAIN ST PMB YOUNG", "", false},
    {"123 MAIN ST PMB ABCDEFGHI", "", "", "", "123 MAIN ST PMB ABCDEFGHI", "", false},
    {"123 MAIN ST PMB", "", "PMB", "", "123 MAIN ST PMB", "", false},
    {"123 MAIN ST PMB  456", "", "PMB", "", "123 MAIN ST 456", "", false},
    {"123 MAIN ST PMB 1 PMB 2", "", "PMB", "1", "123 MAIN ST PMB 2", "", false},
    {"123 MAIN ST PMB", "456", "PMB", "456", "123 MAIN ST", "", true},
    {"123 MAIN ST", "PMB 77 REAR", "PMB", "77", "123 MAIN ST", "REAR", true},
    {"123 MAIN ST", "BLDG 4", "", "", "123 MAIN ST", "BLDG 4", false},
};

TEST(PrivateMailboxRule, TakesTheDesignatorAndNumber) {
  auto request = std::make_unique<ENGINE_REQ>();
  for (const PmbRuleCase& c : kPmbRuleCases) {
    SCOPED_TRACE(std::string(c.line1) + " / " + c.line3);
    // The request is reused, and a designator left from the row before would make extract_pmb
    // leave the lines alone.
    std::memset(request.get(), 0, sizeof *request);
    request->operation = 'c';
    engine_start_request(request.get());
    bounded_copy(request->iadl1, c.line1, sizeof request->iadl1);
    bounded_copy(request->iadl3, c.line3, sizeof request->iadl3);
    // Marker texts, so a match below shows that the call rewrote the saved line as well.
    bounded_copy(engine_saved_input()->iadl1, "saved 1", sizeof engine_saved_input()->iadl1);
    bounded_copy(engine_saved_input()->iadl3, "saved 3", sizeof engine_saved_input()->iadl3);
    EXPECT_EQ(extract_pmb(request.get()), 0);
    EXPECT_STREQ(request->pmb, c.pmb);
    EXPECT_STREQ(request->pmbnum, c.pmbnum);
    EXPECT_STREQ(request->iadl1, c.line1After);
    EXPECT_STREQ(request->iadl3, c.line3After);
    const bool taken = c.pmbnum[0] != '\0' || std::strstr(c.line1, "  ") != nullptr;
    if (taken && !c.onLine3) {
      EXPECT_STREQ(engine_saved_input()->iadl1, c.line1After);
    }
    if (c.onLine3) {
      EXPECT_STREQ(engine_saved_input()->iadl3, c.line3After);
    }
    EXPECT_EQ((*engine_call_flags() & ENGINE_CALL_PMB_LINE3) != 0, c.onLine3);
  }
}

TEST(PrivateMailboxRule, RunsOnceAnInquiryHasItsMailbox) {
  auto request = std::make_unique<ENGINE_REQ>();
  request->operation = 'c';
  engine_start_request(request.get());
  std::strcpy(request->iadl1, "123 MAIN ST PMB 456");
  // A designator already present stops the extraction: 456 stays on the line and pmbnum stays
  // empty. The return value is 0 either way, so it does not tell the two outcomes apart.
  std::strcpy(request->pmb, "PMB");
  EXPECT_EQ(extract_pmb(request.get()), 0);
  EXPECT_STREQ(request->iadl1, "123 MAIN ST PMB 456");
  EXPECT_STREQ(request->pmbnum, "");
}

}  // namespace
}  // namespace zemmitt
