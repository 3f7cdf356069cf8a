// Rural routes, highway contracts, PO boxes and general delivery through the
// standardization pass.
#include <gtest/gtest.h>

#include "standardize_test_support.h"

namespace {

using namespace standardize_test;
using namespace zemmitt;

// The option byte is part of each case because it changes which part of a mixed line wins. In
// dlvkind, 0x10 is a route, 0x04 a box, 0x01 general delivery and 0x00 a street.
struct RouteBoxCase {
  const char* line;
  std::uint8_t options;
  const char* fields;
  std::uint8_t dlvkind;
};

TEST(RouteBoxRules, FollowTheirCaseTable) {
  // R, RD and RR all give a rural route, padded to three digits, with FF first in the key; HC puts
  // F0 there, so route 12 of each kind has its own key. Boxes and general delivery have fixed
  // keys. Option 0x20 reverses the choice on a mixed line: a box normally beats the street and
  // then loses to it, while general delivery normally loses and then wins.
  const RouteBoxCase cases[] = {
      {"RR 2 BOX 15", 0, "num=15 route=002 key=FF 00 00 02", 0x10},
      {"HC 12 BOX 3", 0, "num=3 route=012 key=F0 00 00 12", 0x10},
      {"R 12 BOX 3", 0, "num=3 route=012 key=FF 00 00 12", 0x10},
      {"RD 4 BOX 2", 0, "num=2 route=004 key=FF 00 00 04", 0x10},
      {"RR 2 JOHNS FARM", 0, "route=002 line2=JOHNS FARM key=FF 00 00 02", 0x10},
      {"RR 2 BOX 15 JOHNS FARM", 0, "num=15 route=002 line2=JOHNS FARM key=FF 00 00 02", 0x10},
      {"123 MAIN ST RR 5", 0, "num=123 name=MAIN suf=ST left=RR 5 key=D4 20 00 00", 0x00},
      {"PO BOX 12", 0, "num=12 key=99 99 99 99", 0x04},
      {"P O BOX 12", 0, "num=12 key=99 99 99 99", 0x04},
      {"BOX 5", 0, "num=5 key=99 99 99 99", 0x04},
      {"BOX 5 MAIN ST", 0, "name=MAIN suf=ST unit=# sec=5 key=D4 20 00 00", 0x00},
      {"123 MAIN ST PO BOX 45", 0, "num=45 left=123 MAIN ST key=99 99 99 99", 0x04},
      {"123 MAIN ST PO BOX 45", 0x20, "num=123 name=MAIN suf=ST left=PO BOX 45 key=D4 20 00 00", 0x00},
      {"GENERAL DELIVERY", 0, "key=F1 F1 F1 F1", 0x01},
      {"123 MAIN ST GENERAL DELIVERY", 0, "num=123 name=MAIN suf=ST left=GENERAL DELIVERY key=D4 20 00 00", 0x00},
      {"123 MAIN ST GENERAL DELIVERY", 0x20, "left=123 MAIN ST key=F1 F1 F1 F1", 0x01},
      // The general-delivery rule drops the words before the box rule takes
      // the box: they end in the leftover.
      {"GENERAL DELIVERY BOX 12", 0, "num=12 left=GENERAL DELIVERY key=99 99 99 99", 0x04},
  };
  for (const RouteBoxCase& c : cases) {
    const PARSED_ADDR parsed = Standardize(Delivery(c.line, c.options));
    // The options are a one-byte type that a stream would print as a character, so they are
    // widened to int for a readable message.
    EXPECT_EQ(Summary(parsed), c.fields) << c.line << " options " << int{c.options};
    EXPECT_EQ(parsed.dlvkind, c.dlvkind) << c.line << " options " << int{c.options};
  }
}

TEST(RouteBoxRules, AStreetPartLeftBesideARouteBecomesTheSecondaryLine) {
  const PARSED_ADDR farm = Standardize(Delivery("RR 2 JOHNS FARM"));
  EXPECT_EQ(farm.dirfmt & 0x10, 0x10);
  // The mask picks three bits: 0x01 for the second line and 0x10 must be set, and 0x40 for a
  // street name must be clear, since JOHNS FARM has left the name.
  EXPECT_EQ(farm.have & 0x51, 0x11);
  const PARSED_ADDR boxed = Standardize(Delivery("RR 2 BOX 15 JOHNS FARM"));
  // With a box the words are moved while the number is taken, which is recorded in notes instead
  // of dirfmt, although the resulting second line is the same.
  EXPECT_EQ(boxed.dirfmt & 0x10, 0);
  EXPECT_EQ(boxed.notes & 0x10, 0x10);
}

TEST(RouteBoxRules, BoxAndGeneralDeliveryFoundAreNoted) {
  // The bit reports a box or general delivery found beside a street, so PO BOX 12 alone does not
  // set it.
  EXPECT_EQ(Standardize(Delivery("123 MAIN ST PO BOX 45")).notes & 0x20, 0x20);
  const PARSED_ADDR general = Standardize(Delivery("123 MAIN ST GENERAL DELIVERY"));
  EXPECT_EQ(general.notes & 0x20, 0x20);
  EXPECT_EQ(general.notes2 & 0x80, 0x80);
  EXPECT_EQ(Standardize(Delivery("PO BOX 12")).notes & 0x20, 0);
}

// Expected answers, 1 or 0, of the two line tests for one text.
struct LineTestCase {
  const char* line;
  int delivery;
  int unit;
};

TEST(DeliveryAndUnitLines, AreRecognised) {
  // An ordinal is not a house number, so 3RD ST is no delivery line. BSMT is complete without a
  // number, but APT needs exactly one: both APT and APT 5 6 are refused.
  const LineTestCase cases[] = {
      {"123 MAIN ST", 1, 0}, {"PO BOX 5", 1, 0},       {"BOX 5", 1, 0},  {"RR 2", 1, 0},
      {"N 12 MAIN", 1, 0},   {"3RD ST", 0, 0},         {"JOHN SMITH", 0, 0}, {"GENERAL DELIVERY", 1, 0},
      {"POSTMASTER", 1, 0},  {"APT 5", 0, 1},          {"BSMT", 0, 1},   {"APT", 0, 0},
      {"APT 5 6", 0, 0},     {"MAIN", 0, 0},
  };
  for (const LineTestCase& c : cases) {
    PARSED_ADDR parsed{};
    parsed.mode = '3';
    standardize_lists().line_kind = LINE_KIND_DELIVERY;
    TOKEN_REC list[TOKEN_LIST_STORAGE] = {};
    char text[51] = {};
    bounded_copy(text, c.line, sizeof text);
    tokenize_line(list, text);
    // Both tests read classes and ordinal marks from the list, so the words are tokenized,
    // classified and marked first, in that order.
    classify_words(list, &parsed);
    mark_ordinals(list, &parsed);
    EXPECT_EQ(is_delivery_line(list), c.delivery) << c.line;
    EXPECT_EQ(is_unit_line(list), c.unit) << c.line;
  }
}

}  // namespace
