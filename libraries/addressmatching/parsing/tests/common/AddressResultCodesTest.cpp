/*
 * Checks the tables that turn match outcomes into numeric result codes, and codes into texts. The
 * setter tests hand a CResultCodeHolder one outcome (last-line statuses, a set of changed elements
 * or an alias kind) and read ResultCode back, which is -1 in a new holder. A holder that already
 * carries a code shows what a lookup without a row leaves behind. The codes for changed elements
 * are checked through their own texts, which ties both tables together.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "parsing/AddressResultCodes.h"

namespace {

using AddressMatching::Parsing::CResultCodeHolder;
using AddressMatching::Parsing::ElementChanges;
using AddressMatching::Parsing::GetResultCodeText;
using AddressMatching::Parsing::LastLineStatuses;

TEST(AddressResultCodesTest, TextsOfCodes) {
  EXPECT_EQ(GetResultCodeText(500, true), "Could not pin point the reason for not coding");
  EXPECT_EQ(GetResultCodeText(500, false), "Indeterminable");
  EXPECT_EQ(GetResultCodeText(411, true), "Primary number invalid");
  EXPECT_EQ(GetResultCodeText(0, false), "No significant changes");
  EXPECT_EQ(GetResultCodeText(496, false), "Valid primary but failed DPV because of invalid required secondary");
  EXPECT_EQ(GetResultCodeText(9, false), "Address revised by LACS");
  // Codes are matched exactly: 497 and 501 lie next to the known 496 and 500 and still give an
  // empty text, not a neighbour's.
  for (int unknown : {-1, 1, 16, 87, 95, 497, 501}) EXPECT_EQ(GetResultCodeText(unknown, true), "") << unknown;
}

TEST(AddressResultCodesTest, LastLineStatusTable) {
  struct Case {
    int city, state, zip;
    int code;  // -1: no row
  };
  const Case cases[] = {
      {0, 0, 0, 111}, {0, 1, 2, 215}, {0, 1, 0, 112}, {2, 0, 0, 211}, {2, 2, 0, 212}, {0, 0, 2, 213},
      {2, 2, 2, 214}, {2, 0, 2, 217}, {2, 1, 0, 220}, {2, 1, 2, 218}, {1, 0, 0, 219}, {1, 1, 1, -1},
      {1, 2, 0, -1},  {0, 2, 2, -1},  {1, 1, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.city) + std::to_string(c.state) + std::to_string(c.zip));
    CResultCodeHolder fresh;
    LastLineStatuses s{c.city, c.state, c.zip, -1};
    EXPECT_EQ(fresh.SetCodeFromLastLineStatus(s), c.code != -1);
    EXPECT_EQ(fresh.ResultCode, c.code);
    // The code is also written into the caller's struct. It starts at -1 and must still be -1 when
    // no row fits.
    EXPECT_EQ(s.code, c.code);
    // With a code already set, no row leaves it and answers true.
    CResultCodeHolder set;
    set.ResultCode = 25;
    LastLineStatuses again{c.city, c.state, c.zip, -1};
    EXPECT_TRUE(set.SetCodeFromLastLineStatus(again));
    // A matching row replaces the earlier code: statuses 0, 1, 2 turn 25 into 215, while 1, 1, 1
    // leave 25.
    EXPECT_EQ(set.ResultCode, c.code == -1 ? 25 : c.code);
  }
}

// The elements that a short text of the changed-elements range names.
std::set<std::string> NamedElements(const std::string& text) {
  std::set<std::string> named;
  std::string lower;
  for (char c : text) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const char* word : {"street name", "suffix", "directional", "city", "state", "zip"}) {
    if (lower.find(word) != std::string::npos) named.insert(word);
  }
  return named;
}

TEST(AddressResultCodesTest, EveryCombinationOfChangesHasTheCodeNamingExactlyIt) {
  std::set<int> codes;
  // Each bit is one element, so 0 to 63 covers every combination: 9 is 1 + 8, street name and
  // city, which must give 35.
  for (int bits = 0; bits < 64; ++bits) {
    ElementChanges ch;
    ch.streetName = bits & 1;
    ch.suffix = bits & 2;
    ch.directional = bits & 4;
    ch.city = bits & 8;
    ch.state = bits & 16;
    ch.zip = bits & 32;
    CResultCodeHolder h;
    ASSERT_TRUE(h.SetCodeFromChanges(ch));
    EXPECT_EQ(h.ResultCode, ch.code);
    codes.insert(h.ResultCode);
    std::set<std::string> expected;
    if (ch.streetName) expected.insert("street name");
    if (ch.suffix) expected.insert("suffix");
    if (ch.directional) expected.insert("directional");
    if (ch.city) expected.insert("city");
    if (ch.state) expected.insert("state");
    if (ch.zip) expected.insert("zip");
    const std::string text = GetResultCodeText(h.ResultCode, false);
    if (bits == 0) {
      EXPECT_EQ(h.ResultCode, 0);
    } else {
      // Comparing whole sets catches an element the text adds as well as one it leaves out.
      EXPECT_EQ(NamedElements(text), expected) << bits << ": " << h.ResultCode << " " << text;
    }
  }
  EXPECT_EQ(codes.size(), 64u);
  ElementChanges streetAndCity;
  streetAndCity.streetName = streetAndCity.city = true;
  CResultCodeHolder h;
  h.SetCodeFromChanges(streetAndCity);
  EXPECT_EQ(h.ResultCode, 35);
  ElementChanges suffixAndDirectional;
  suffixAndDirectional.suffix = suffixAndDirectional.directional = true;
  // The holder still carries 35 here, so this also shows that a later call overwrites the code.
  h.SetCodeFromChanges(suffixAndDirectional);
  EXPECT_EQ(h.ResultCode, 64);
}

TEST(AddressResultCodesTest, AliasKinds) {
  // Indexed by kind: 1 gives 13, 2 gives 12, 3 to 6 share 11, and 0 and 7 have no code.
  const int expected[] = {-1, 13, 12, 11, 11, 11, 11, -1};
  for (int kind = 0; kind <= 7; ++kind) {
    CResultCodeHolder h;
    EXPECT_EQ(h.SetCodeFromAliasKind(kind), expected[kind] != -1) << kind;
    EXPECT_EQ(h.ResultCode, expected[kind]) << kind;
  }
  CResultCodeHolder h;
  h.ResultCode = 22;
  // Unlike the last-line lookup, a miss answers false even though a code is already set.
  EXPECT_FALSE(h.SetCodeFromAliasKind(7));
  EXPECT_EQ(h.ResultCode, 22);
}

}  // namespace
