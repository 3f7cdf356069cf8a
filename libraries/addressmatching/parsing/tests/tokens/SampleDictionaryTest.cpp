/*
 * Checks the content of the sample dictionary that the token tests rely on: which word sits at
 * which semantic index, in which output forms and with which class bits. Both tests call
 * LoadSample first, since Table() and the CParseToken constructor work on the loaded table. One
 * test goes from an id to its texts and bits, the other takes a state's texts through
 * normalisation and the multi-word map back to its id.
 */
#include <gtest/gtest.h>

#include <string>

#include "SampleTable.h"

namespace {

using namespace AddressMatching::Parsing;
using sampletable::LoadSample;
using sampletable::Table;
namespace ids = testkit::sample_ids;

// The class bits of a semantic index.
std::uint32_t ClassOf(int index) {
  // IsValidIndex fills info, so it has to run before GetClassBits. A bad index is reported with
  // its number but does not stop the test.
  AddressMatching::DataFiles::CSemanticInfoKey info;
  std::uint32_t bits = 0;
  EXPECT_TRUE(Table().GetFormMgr().IsValidIndex(index, info)) << index;
  Table().GetFormMgr().GetClassBits(info, bits);
  return bits;
}

bool Has(std::uint32_t bits, int bit) { return (bits & (1u << bit)) != 0; }

TEST(SampleDictionaryTest, NumberedWordsSitAtTheirIdsWithTheirClasses) {
  LoadSample();
  struct Case {
    int id;
    const char* word;   // role 6
    const char* short_;  // role 1 (empty: not checked)
    int classBit;       // -1: none checked
  };
  const Case cases[] = {
      {ids::kAlabama, "ALABAMA", "AL", 13},          {ids::kArmedForcesPacific, "ARMED FORCES PACIFIC", "AP", 13},
      {ids::kHawaii, "HAWAII", "HI", 13},            {ids::kPuertoRico, "PUERTO RICO", "PR", 13},
      {ids::kNewYork, "NEW YORK", "NY", 13},         {ids::kWyoming, "WYOMING", "WY", 13},
      {ids::kEast, "EAST", "E", 16},                 {ids::kSouthwest, "SOUTHWEST", "SW", 16},
      {ids::kBasement, "BASEMENT", "BSMT", 15},      {ids::kUpper, "UPPER", "UPPR", 15},
      {ids::kFloor, "FLOOR", "FL", 15},              {ids::kDepartment, "DEPARTMENT", "DEPT", 15},
      {ids::kUnit, "UNIT", "UNIT", 15},              {ids::kAvenue, "AVENUE", "AVE", 14},
      {ids::kStreet, "STREET", "ST", 14},            {ids::kRoad, "ROAD", "RD", 14},
      {ids::kStation, "STATION", "STA", 14},         {ids::kHeights, "HEIGHTS", "HTS", 14},
      {ids::kTrail, "TRAIL", "TRL", 14},             {ids::kCounty, "COUNTY", "", 7},
      {ids::kInterstate, "INTERSTATE", "", 7},       {ids::kCalle, "CALLE", "", -1},
      {ids::kBox, "BOX", "", 2},                     {ids::kPoBox, "POST OFFICE BOX", "PO BOX", 2},
      {ids::kRuralRoute, "RURAL ROUTE", "RR", 0},    {ids::kHighwayContract, "HIGHWAY CONTRACT", "HC", 1},
      {ids::kDelivery, "DELIVERY", "", -1},          {ids::kPmb, "PMB", "PMB", -1},
      {ids::kMailstop, "MAILSTOP", "MSC", -1},       {ids::kFirst, "FIRST", "", -1},
      {ids::kTwelfth, "TWELFTH", "", -1},            {2319, "STREETS", "STS", 14},
  };
  // Role 6 gives the long word and role 1 the short one: kNewYork must give NEW YORK and NY and
  // carry bit 13. The trace names the word, because the loop goes on after a mismatch.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Table().GetWordForm(c.id, 6), c.word);
    if (*c.short_ != '\0') {
      EXPECT_EQ(Table().GetWordForm(c.id, 1), c.short_);
    }
    if (c.classBit >= 0) {
      EXPECT_TRUE(Has(ClassOf(c.id), c.classBit));
    }
  }
  // The class bits 13 to 16 come with 5, 7, 8 and 9.
  for (int id = 0; id < Table().GetFormMgr().GetEntryCount(); ++id) {
    const std::uint32_t bits = ClassOf(id);
    // Bit 13 pairs with 5, and the others lie seven apart: 14 with 7, 15 with 8, 16 with 9. Only
    // this direction is checked, so an entry with 7 but without 14 passes.
    for (int strict = 13; strict <= 16; ++strict) {
      if (Has(bits, strict)) {
        EXPECT_TRUE(Has(bits, strict == 13 ? 5 : strict - 7)) << id;
      }
    }
    EXPECT_FALSE(Has(bits, 19)) << id;
    EXPECT_FALSE(Has(bits, 3)) << id;
  }
  // The general-delivery phrase: a class-4 word and then DELIVERY.
  EXPECT_TRUE(CParseToken("GENERAL").HasSemanticFlag4());
  EXPECT_EQ(CParseToken("DELIVERY").GetSemanticId(), ids::kDelivery);
  // Ids past 2582 are no semantic ids.
  EXPECT_EQ(Table().GetFormMgr().GetEntryCount(), ids::kFirstAliasIndex + 6);
  // The count leaves six indexes from kFirstAliasIndex on, and the first of them is checked to be
  // an alias.
  EXPECT_TRUE(Table().GetFormMgr().IsAlias(AddressMatching::DataFiles::CSemanticInfoKey(ids::kFirstAliasIndex)));
}

TEST(SampleDictionaryTest, EveryStateNamesItselfThroughTheMultiWordMap) {
  LoadSample();
  const int states[] = {76,   78,   107,  161,  162,  166,  167,  168,  385,  574,  638,  794,  867,  1129, 1231, 1276,
                        1313, 1370, 1373, 1401, 1466, 1496, 1499, 1607, 1628, 1650, 1660, 1661, 1664, 1711, 1718, 1740,
                        1746, 1747, 1761, 1804, 1815, 1816, 1817, 1818, 1819, 1827, 1828, 1850, 1851, 1871, 1898, 1932,
                        2066, 2162, 2265, 2266, 2389, 2396, 2489, 2503, 2518, 2519, 2541, 2553, 2563, 2577};
  for (const int id : states) {
    for (const int role : {1, 6}) {
      const std::string text = Table().GetWordForm(id, role);
      AddressMatching::DataFiles::CNormStringKeyList keys;
      // An assertion, because a failed normalisation leaves no keys to search with. NY becomes one
      // key and NEW YORK two, yet both must lead to the same id.
      ASSERT_TRUE(Table().NormalizeToKeyList(text, keys)) << text;
      EXPECT_EQ(Table().FindMultiWordId(keys), id) << text;
    }
    // The state's abbreviation is a state word (class 5) for the last-line search.
    EXPECT_TRUE(CParseToken(Table().GetWordForm(id, 1)).HasSemanticFlag5()) << id;
  }
  // The first word of a two-word state is a state word too.
  for (const char* first : {"NEW", "NORTH", "SOUTH", "WEST", "RHODE", "PUERTO"}) {
    EXPECT_TRUE(CParseToken(first).HasSemanticFlag5()) << first;
  }
}

}  // namespace
