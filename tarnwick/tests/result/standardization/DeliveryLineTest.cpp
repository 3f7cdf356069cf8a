// The standardized delivery line composed from a finished lookup's result:
// street, box, route and general delivery forms, units, private mailboxes,
// the extra text and the choice among alternate street names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "database/access/coded_words.h"
#include "database/access/directory_accessors.h"
#include "database/access/street_name_list.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "matched_street_fixture.h"
#include "result/standardization/alternate_street_names.h"
#include "result/standardization/standardization_builder.h"
#include "street/binary/header_info.h"
#include "street_data_fixture.h"
#include "street_data_samples.h"
#include "support/fixed_text.h"

namespace tarnwicktest {
namespace {

// Composing also writes back into the result, for example the secondary and mailbox numbers. The
// tests therefore check the fields after the line, and a second composition starts from what the
// first one left.
class DeliveryLineTest : public MatchedStreetFixture {
 protected:
  // The line and the composition's answer.
  std::string Compose(vqm::HeaderInfo* alternate = nullptr, int* answer = nullptr) {
    // A new builder for each call makes the line follow the result as the test has just set it.
    StandardizationBuilder builder = StandardizationBuilder::Build(data_, engine_, 1, nullptr, 1);
    std::string line;
    const int a = builder.ComposeDeliveryLine(line, alternate);
    // The answer is optional, for tests that look only at the line.
    if (answer != nullptr) *answer = a;
    return line;
  }
};

TEST_F(DeliveryLineTest, TheStreetFormWritesNumberDirectionalsNameSuffixAndUnit) {
  struct Row {
    const char* name;
    const char* primary;
    const char* streetName;
    const char* pre;
    const char* suffix;
    const char* designator;  // unit designator code's text, "#" for 200
    const char* secondary;
    // A secondary that stands on another input line, as 3 in the table, stays out of the delivery
    // line but keeps its value.
    std::int32_t secondaryLine;
    const char* line;
    // Composing can rewrite the secondary: "-" becomes "0" and STATION is emptied. One that merely
    // repeats the suffix is left out of the line but kept in the field.
    const char* secondaryAfter;
  };
  // Only the hyphen of a primary number is replaced, so "-5" gives "05". A secondary ST repeats
  // the suffix ST and is not written, while STE differs from it and gets a "#". With STE as
  // designator too, the word is written once.
  const Row rows[] = {
      {"plain street", "100", "MAIN", "N", "ST", "", "", -1, "100 N MAIN ST", ""},
      {"a hyphen number is 0", "-", "MAIN", "", "ST", "", "", -1, "0 MAIN ST", ""},
      {"a leading hyphen is 0", "-5", "MAIN", "", "ST", "", "", -1, "05 MAIN ST", ""},
      {"secondary - becomes 0", "100", "MAIN", "", "ST", "", "-", -1, "100 MAIN ST # 0", "0"},
      {"secondary equal to the suffix", "100", "MAIN", "", "ST", "", "ST", -1, "100 MAIN ST", "ST"},
      {"STE against ST gets #", "100", "MAIN", "", "ST", "", "STE", -1, "100 MAIN ST # STE", "STE"},
      {"STE under its designator once", "100", "MAIN", "", "ST", "STE", "STE", -1, "100 MAIN ST STE", "STE"},
      {"two letters of the suffix", "100", "MAIN", "", "STRA", "", "SA", -1, "100 MAIN STRA", "SA"},
      {"REAR without #", "100", "MAIN", "", "ST", "", "REAR", -1, "100 MAIN ST REAR", "REAR"},
      {"a dropped word", "100", "MAIN", "", "ST", "", "STATION", -1, "100 MAIN ST", ""},
      {"secondary on another line", "100", "MAIN", "", "ST", "", "5", 3, "100 MAIN ST", "5"},
      {"hash code", "100", "MAIN", "", "ST", "#", "5", -1, "100 MAIN ST # 5", "5"},
      {"apartment code", "100", "MAIN", "", "ST", "APT", "5", -1, "100 MAIN ST APT 5", "5"},
      {"joined hyphen and slash", "100", "A - B / C", "", "", "", "", -1, "100 A-B/C", ""},
      {"no number falls back to the box", "", "MAIN", "", "ST", "", "", -1, "MAIN ST", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Every input is set again for each row, because the rows share one result and composing
    // changes it.
    SetFixedText(r.primaryNumber, row.primary);
    SetFixedText(r.streetName, row.streetName);
    r.preDirectionalCode = GetDirectionalCode(row.pre);
    r.suffixCode = GetSuffixCode(row.suffix);
    // The "#" sign is mapped to code 200 here instead of being looked up as a designator text.
    f.unitDesignatorCode = std::string(row.designator) == "#" ? 200 : GetUnitDesignatorCode(row.designator);
    SetFixedText(f.secondaryNumber, row.secondary);
    f.secondaryLineIndex = row.secondaryLine;
    EXPECT_EQ(Compose(), row.line);
    EXPECT_EQ(FixedText(f.secondaryNumber), row.secondaryAfter);
    // The suffix text is left in the street parts as well. For a row without suffix it must be
    // empty, so that the suffix of the row before does not linger.
    EXPECT_EQ(r.streetParts.texts[LookupResultTexts::kSuffix], row.suffix);
  }
}

TEST_F(DeliveryLineTest, BoxAndRouteFormsTakeTheRouteText) {
  struct Row {
    const char* name;
    std::int32_t type;
    std::int32_t addressKind;
    const char* routeText;
    const char* secondary;
    const char* routeNumber;
    const char* boxRouteBox;
    // Without a record, kinds 11 and 12 decide between RR and HC, as the address kind is 4 for
    // both.
    std::int32_t routeKind;
    const char* line;
    // The answer is 0 when the line comes from a matched record and 1 when it is put together
    // without one, which here means record type 0.
    int answer;
  };
  // In the row for a rural route without record, the number 3 comes from the workspace record and
  // the 9 from the result's number text, giving "RR 3 BOX 9".
  const Row rows[] = {
      {"PO BOX 12", 48, 1, "PO BOX", "12", "", "", 0, "PO BOX 12", 0},
      {"RR 2 BOX 5", 20, 4, "RR 2", "5", "", "", 0, "RR 2 BOX 5", 0},
      {"highway contract record", 36, 4, "HC 7", "", "", "", 0, "HC 7", 0},
      {"box from the route box", 0, 1, "", "", "", "44", 0, "PO BOX 44", 1},
      {"rural route without record", 0, 4, "", "", "3", "9", 11, "RR 3 BOX 9", 1},
      {"highway contract without record", 0, 4, "", "", "3", "", 12, "HC 3", 1},
  };
  // A box form from the box alone is written only while the street
  // workspace's counter is 0.
  engine_.StreetWorkspace().wordGroup = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    r.recordTypeCode = row.type;
    f.addressKind = row.addressKind;
    SetFixedText(r.streetName, row.routeText);
    // This holds the row's secondary unless the row names a box, which then replaces it below.
    SetFixedText(r.numberText, row.secondary);
    SetFixedText(f.secondaryNumber, row.secondary);
    SetFixedText(engine_.BinaryWorkspace().currentRecord.routeText, row.routeNumber);
    // A box without a record is the box number the box or route line gave.
    if (*row.boxRouteBox != '\0') SetFixedText(r.numberText, row.boxRouteBox);
    engine_.BinaryWorkspace().currentRecord.routeKind = row.routeKind;
    // The start value is neither of the two answers, so a composition that left it unset would
    // fail.
    int answer = -1;
    EXPECT_EQ(Compose(nullptr, &answer), row.line);
    EXPECT_EQ(answer, row.answer);
  }
}

// The builder takes the match's primary text, address kind and box or
// route number from the result members the matching writes (streetName,
// recordKind or the record type, numberText).
TEST_F(DeliveryLineTest, TheLineIsComposedFromTheMatchTextsOfTheResult) {
  struct Row {
    const char* name;
    std::int32_t type;
    // With 0 here the record type alone settles the form: type 48 gives the same "PO BOX 12" with
    // kind 0 as with kind 1.
    std::int32_t recordKind;
    const char* streetName;
    const char* primary;
    const char* numberText;
    const char* suffix;
    const char* line;
    // The unit designator code of the result and the parsed secondary.
    std::int32_t designatorCode = 0;
    const char* parsedSecondary = "";
  };
  // For the room list rows the unit comes from the parsed secondary: code 8 with 113 gives "APT
  // 113" and code 5 with 105 gives "STE 105". Without a designator code the 113 is not written.
  const Row rows[] = {
      {"street", 17, 0, "MAIN", "100", "", "ST", "100 MAIN ST"},
      {"street without its name", 17, 0, "", "100", "", "ST", "100 ST"},
      {"PO Box by record type", 48, 0, "PO BOX", "12", "12", "", "PO BOX 12"},
      {"PO Box by address kind", 48, 1, "PO BOX", "12", "12", "", "PO BOX 12"},
      {"rural route with box", 20, 0, "RR 2", "", "5", "", "RR 2 BOX 5"},
      {"highway contract without box", 36, 0, "HC 7", "", "", "", "HC 7"},
      {"general delivery", 35, 0, "GENERAL DELIVERY", "", "", "", "GENERAL DELIVERY"},
      {"unit of a room list", 49, 0, "MAIN", "100", "", "ST", "100 MAIN ST APT 113", 8, "113"},
      {"room the input's add-on confirmed", 57, 0, "MAIN", "100", "", "ST", "100 MAIN ST STE 105", 5, "105"},
      {"room list answer without a designator", 49, 0, "MAIN", "100", "", "ST", "100 MAIN ST", 0, "113"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    r.recordTypeCode = row.type;
    r.recordKind = row.recordKind;
    SetFixedText(r.streetName, row.streetName);
    SetFixedText(r.primaryNumber, row.primary);
    SetFixedText(r.numberText, row.numberText);
    r.suffixCode = row.suffix[0] != '\0' ? GetSuffixCode(row.suffix) : 0;
    // These fields are emptied so that the builder has to fill them from the result. Values left
    // by the row before would otherwise hide a missing step.
    f.routeText.clear();
    f.addressKind = 0;
    SetFixedText(f.secondaryNumber, "");
    f.unitDesignatorCode = row.designatorCode;
    SetFixedText(r.parsed.parsedSecondaryNumber, row.parsedSecondary);
    EXPECT_EQ(Compose(), row.line);
    // The route text is taken over from the street name in every form, even for a plain street or
    // an empty name.
    EXPECT_EQ(f.routeText, row.streetName);
  }
}

TEST_F(DeliveryLineTest, GeneralDeliveryLeavesTheLineEmptyWithoutABoxLine) {
  r.recordTypeCode = 35;
  // With this flag set the general delivery record gives no line, yet the flag for an empty line
  // stays 0.
  f.generalDeliveryFlag = 1;
  EXPECT_EQ(Compose(), "");
  EXPECT_EQ(f.lineEmptyFlag, 0);
  // The same record type now yields the street line, so the flag and not the type emptied it.
  // Setting noRouteText empties it again.
  f.generalDeliveryFlag = 0;
  EXPECT_EQ(Compose(), "100 MAIN ST");
  f.noRouteText = 1;
  EXPECT_EQ(Compose(), "");
}

TEST_F(DeliveryLineTest, PrivateMailboxesGoWhereTheirKindSays) {
  struct Row {
    const char* name;
    std::int32_t kind;
    const char* footnote;
    std::int32_t pmbLine;
    const char* line;
    const char* thirdLine;
    const char* secondaryAfter;
    // Kind 3 without a footnote moves the number into the secondary: 7 replaces 5 there and the
    // mailbox number ends empty. With RR the secondary becomes 7 too, but the mailbox number is
    // kept.
    const char* pmbOutAfter;
  };
  // Kind 2 writes PMB without any footnote, whereas kind 3 needs RR for it and otherwise writes "#
  // 7". Kind 4 puts the mailbox in front of the unit, giving "# 7 # 5".
  const Row rows[] = {
      {"kind 1 to the third line", 1, "", 1, "100 MAIN ST # 5", "PMB 7", "5", "7"},
      {"kind 2 appended", 2, "", 1, "100 MAIN ST # 5 PMB 7", "", "5", "7"},
      {"kind 3 with RR", 3, "RR", 1, "100 MAIN ST # 5 PMB 7", "", "7", "7"},
      {"kind 3 without footnote", 3, "", 1, "100 MAIN ST # 5 # 7", "", "7", ""},
      {"kind 3 on another line", 3, "", 2, "100 MAIN ST # 5", "", "5", "7"},
      {"kind 4 before the unit", 4, "", 1, "100 MAIN ST # 7 # 5", "", "5", "7"},
      {"kind 4 on another line", 4, "", 2, "100 MAIN ST # 5", "", "5", "7"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vqm::LookupData fresh;
    // The whole result is replaced for each row, since a footnote flag set for one row would
    // otherwise act on the next.
    data_.result = fresh.result;
    SetMainStreetMatch(r);
    f.unitDesignatorCode = 200;
    SetFixedText(f.secondaryNumber, "5");
    r.pmbKind = row.kind;
    r.SetPmbNumber("7");
    if (*row.footnote != '\0') r.SetDpvFootnoteFlag(row.footnote);
    f.streetLineIndex = 1;
    f.secondaryLineIndex = 1;
    f.pmbLineIndex = row.pmbLine;
    EXPECT_EQ(Compose(), row.line);
    EXPECT_EQ(FixedText(f.thirdLine), row.thirdLine);
    EXPECT_EQ(FixedText(f.secondaryNumber), row.secondaryAfter);
    EXPECT_EQ(r.GetPmbNumber(), row.pmbOutAfter);
  }
}

TEST_F(DeliveryLineTest, TheExtraTextBecomesAUnitOrAPrivateMailbox) {
  struct Row {
    const char* name;
    const char* footnote;
    const char* secondary;
    const char* extra;
    const char* line;
    const char* pmbOut;
    // The flag is 1 in just those rows where a mailbox number was obtained from the extra text.
    std::uint8_t fromExtra;
    // Extra text that became a unit or a mailbox is emptied. "BOX 12 34" under RR is written into
    // the line unchanged and also stays in its field.
    const char* extraAfter;
  };
  // Under R1 the last word is taken as the number: "BOX 12 34" gives 34. If that word repeats the
  // unit, or is made of letters, the word before it is taken along: "BOX 7 5" beside unit 5 gives
  // "7 5", and "UNIT 9 B" gives "9 B".
  const Row rows[] = {
      {"no digit and no unit", "", "", "FRONT DESK", "100 MAIN ST # FRONT DESK", "", 0, ""},
      {"one blank with RR", "RR", "5", "PMB 12", "100 MAIN ST # 5 PMB 12", "12", 1, ""},
      {"one blank with R1", "R1", "5", "PMB 12", "100 MAIN ST # 5 PMB 12", "12", 1, ""},
      {"several words without R1", "RR", "5", "BOX 12 34", "100 MAIN ST # 5 BOX 12 34", "", 0, "BOX 12 34"},
      {"R1 last word of digits", "R1", "5", "BOX 12 34", "100 MAIN ST # 5 PMB 34", "34", 1, ""},
      {"R1 last word repeating the unit", "R1", "5", "BOX 7 5", "100 MAIN ST # 5 PMB 7 5", "7 5", 1, ""},
      {"R1 no blank after PMB", "R1", "5", "PMB12", "100 MAIN ST # 5 PMB 12", "12", 1, ""},
      {"R1 no blank all digits", "R1", "5", "12", "100 MAIN ST # 5 PMB 12", "12", 1, ""},
      {"R1 last word of letters", "R1", "5", "UNIT 9 B", "100 MAIN ST # 5 PMB 9 B", "9 B", 1, ""},
      {"no footnote keeps it", "", "5", "PMB 12", "100 MAIN ST # 5", "", 0, "PMB 12"},
      {"a named mailbox without a unit", "RR", "", "PMB YOUNG", "100 MAIN ST # PMB YOUNG", "", 0, ""},
      {"a named mailbox beside a unit stays out", "RR", "5", "PMB YOUNG", "100 MAIN ST # 5", "", 0, "PMB YOUNG"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vqm::LookupData fresh;
    data_.result = fresh.result;
    SetMainStreetMatch(r);
    // Without a secondary the designator code is 0, so the "#" in front of FRONT DESK comes from
    // the handling of the extra text.
    f.unitDesignatorCode = *row.secondary != '\0' ? 200 : 0;
    SetFixedText(f.secondaryNumber, row.secondary);
    SetFixedText(f.extraText, row.extra);
    if (*row.footnote != '\0') r.SetDpvFootnoteFlag(row.footnote);
    EXPECT_EQ(Compose(), row.line);
    EXPECT_EQ(r.GetPmbNumber(), row.pmbOut);
    EXPECT_EQ(f.pmbFromExtraText, row.fromExtra);
    EXPECT_EQ(FixedText(f.extraText), row.extraAfter);
  }
}

TEST_F(DeliveryLineTest, TheMailboxNumberIsWrittenOnceAndNotForTheHouseNumber) {
  f.unitDesignatorCode = 200;
  SetFixedText(f.secondaryNumber, "5");
  // The mailbox number equals the house number 100, so it is dropped from the line and from its
  // field.
  SetFixedText(r.pmbNumber, "100");
  EXPECT_EQ(Compose(), "100 MAIN ST # 5");
  EXPECT_EQ(FixedText(r.pmbNumber), "");
  SetFixedText(r.pmbNumber, "9");
  EXPECT_EQ(Compose(), "100 MAIN ST # 5 # 9");
  // The 9 is still in its field after the composition before, so only the footnote changes the
  // word in front of it from "#" to PMB.
  r.SetDpvFootnoteFlag("RR");
  EXPECT_EQ(Compose(), "100 MAIN ST # 5 PMB 9");
}

TEST_F(DeliveryLineTest, AnUrbanizationWordEqualToTheSecondaryDropsTheUnit) {
  f.unitDesignatorCode = 200;
  SetFixedText(f.secondaryNumber, "ROSA");
  // One word of the urbanization is enough: ROSA matches the second word of VILLA ROSA. The
  // secondary is emptied as well, not just left out of the line.
  SetFixedText(r.urbanization, "VILLA ROSA");
  EXPECT_EQ(Compose(), "100 MAIN ST");
  EXPECT_EQ(FixedText(f.secondaryNumber), "");
}

TEST_F(DeliveryLineTest, TheAlternateNameFlagWritesTheAlternateNumberNameAndCodes) {
  f.alternateNameFlag = 1;
  // The leading hyphen becomes 0 as it does for the ordinary number, so "-7" is written as "07".
  SetFixedText(r.preferredStreet.number, "-7");
  SetFixedText(r.preferredStreet.name, "ELM");
  r.preferredStreet.suffixCode = GetSuffixCode("AVE");
  EXPECT_EQ(Compose(), "07 ELM AVE");
  EXPECT_EQ(FixedText(r.streetName), "ELM");
  EXPECT_EQ(FixedText(f.alternatePrimaryNumberCopy1), "07");
  // The override outranks the alternate name flag, which is still set: number, name and suffix
  // come from the ordinary fields again.
  r.textOverrideFlag = 1;
  // The name has to be put back, because the composition before replaced it with ELM.
  SetFixedText(r.streetName, "MAIN");
  EXPECT_EQ(Compose(), "100 MAIN ST");
}

// The choice among alternate-name records that have no directory entry:
// each composes the same line, "100" and the trailing text.
class AlternateNameChoiceTest : public DeliveryLineTest {
 protected:
  AlternateNameChoiceTest() {
    lookupOptions.Set(Option::kInputAddOnRules, 1);
    // Without a suffix code the line of a record that has no directory entry is the bare number,
    // so the trailing text alone sets its length.
    r.suffixCode = 0;
  }
  std::shared_ptr<vqm::HeaderInfo> Record() { return std::make_shared<vqm::HeaderInfo>(); }
  std::string ComposeChoice() {
    StandardizationBuilder builder = StandardizationBuilder::Build(data_, engine_, 1, nullptr, 1);
    std::string line;
    // The record whose line is taken is marked as used, and that mark is how these tests see the
    // choice.
    builder.ComposeWithAlternateNames(line);
    return line;
  }
};

TEST_F(AlternateNameChoiceTest, ALineOfThirtyOneCharactersIsNotTakenWhileAnotherNameIsLeft) {
  // The records have no directory entry: each composes the same line, and
  // its length is set by the trailing text.
  for (const auto& [trailing, length, s1Used, flag] :
       {std::tuple{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 30u, 1, 0}, std::tuple{"ABCDEFGHIJKLMNOPQRSTUVWXYZA", 31u, 0, 1}}) {
    SCOPED_TRACE(length);
    auto s0 = Record();
    auto s1 = Record();
    r.SetHeader0(s0);
    r.SetHeader1(s1);
    f.overLengthFlag = 0;
    // The number 100, a blank and 26 letters make 3 + 1 + 26 = 30 characters; with 27 letters the
    // line has 31.
    f.trailingText = trailing;
    const std::string line = ComposeChoice();
    EXPECT_EQ(line.size(), length);
    EXPECT_EQ(s1->used, s1Used);
    // Exactly one record is marked. At 31 characters the choice passes from the first alternate to
    // the base record, whose line is just as long, so the over-length flag is set.
    EXPECT_EQ(s0->used, 1 - s1Used);
    EXPECT_EQ(f.overLengthFlag, flag);
  }
}

TEST_F(AlternateNameChoiceTest, WithTheSwitchOffTheFirstAlternateIsTaken) {
  // With the switch off the length plays no part: the first alternate keeps its line of 31
  // characters and the flag stays 0.
  engine_.SetLineLengthSwitch(false);
  f.trailingText = "ABCDEFGHIJKLMNOPQRSTUVWXYZA";
  auto s0 = Record();
  auto s1 = Record();
  r.SetHeader0(s0);
  r.SetHeader1(s1);
  EXPECT_EQ(ComposeChoice().size(), 31u);
  EXPECT_EQ(s1->used, 1);
  EXPECT_EQ(s0->used, 0);
  EXPECT_EQ(f.overLengthFlag, 0);
}

TEST_F(AlternateNameChoiceTest, TheNameKindPrefersItsAlternate) {
  struct Row {
    char kind;
    bool s1, s2, s3, s4;
    int used;  // index of the record marked
  };
  // Kind O takes record 4 and kind A record 2. A blank kind takes record 1 when there is one. If
  // the preferred record is absent, record 0 is used, even though others such as 2 or 3 exist.
  const Row rows[] = {{'O', false, false, false, true, 4}, {'O', false, true, false, false, 0},
                      {'A', false, true, false, false, 2}, {' ', false, true, true, false, 0},
                      {' ', true, true, false, false, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(1, row.kind) + std::to_string(row.used));
    std::array<std::shared_ptr<vqm::HeaderInfo>, 5> s{Record(), row.s1 ? Record() : nullptr,
                                                      row.s2 ? Record() : nullptr, row.s3 ? Record() : nullptr,
                                                      row.s4 ? Record() : nullptr};
    // Absent records are set as null too, which removes those of the row before.
    r.SetHeader0(s[0]);
    r.SetHeader1(s[1]);
    r.SetHeader2(s[2]);
    r.SetHeader3(s[3]);
    r.SetHeader4(s[4]);
    r.aliasTypeCode = row.kind;
    EXPECT_EQ(ComposeChoice(), "100");
    for (int i = 0; i < 5; ++i) {
      if (s[static_cast<std::size_t>(i)]) {
        EXPECT_EQ(s[static_cast<std::size_t>(i)]->used, i == row.used ? 1 : 0) << i;
      }
    }
  }
}

// There is no first alternate here. The line of 31 characters makes the choice go to record 2
// instead of 0, and the flag is set because the line taken is still too long.
TEST_F(AlternateNameChoiceTest, ALongLineGoesToTheSecondAlternateWhenThereIsOne) {
  f.trailingText = "ABCDEFGHIJKLMNOPQRSTUVWXYZA";
  auto s0 = Record();
  auto s2 = Record();
  r.SetHeader0(s0);
  r.SetHeader2(s2);
  ComposeChoice();
  EXPECT_EQ(s2->used, 1);
  EXPECT_EQ(s0->used, 0);
  EXPECT_EQ(f.overLengthFlag, 1);
}

// Alternate-name records that refer to entries of a written ZIP Code's
// street-name list: the line takes the entry's name and codes.
class AlternateStreetNameEntryTest : public ::testing::TestWithParam<bool> {
 protected:
  AlternateStreetNameEntryTest() {
    lookupOptions.Set(Option::kCompactLists, 1);
    lookupOptions.Set(Option::kInputAddOnRules, 1);
    r.assignedCodes = ZipCodeTriple(15201, 1234, 5, 32);
    r.recordTypeCode = 17;
    SetFixedText(r.primaryNumber, "100");
    SetFixedText(r.streetName, "MAIN");
  }

  // A record at name n of the list.
  std::shared_ptr<vqm::HeaderInfo> RecordOf(std::int32_t n) {
    const std::span<const std::uint8_t> list = engine_.Database().ZipStreetNameList(15201, false);
    const std::uint8_t* group = FindStreetNameGroup(list, n);
    auto record = std::make_shared<vqm::HeaderInfo>();
    record->number = n;
    // The offset counts from the start of the list; -1 says that the list has no such name.
    record->dataOffset = group == nullptr ? -1 : static_cast<std::int32_t>(group - list.data());
    return record;
  }

  std::string ComposeChoice() {
    StandardizationBuilder builder = StandardizationBuilder::Build(data_, engine_, 1, nullptr, 1);
    std::string line;
    builder.ComposeWithAlternateNames(line);
    return line;
  }

  // Members are built in this order: the options are saved before the constructor changes them and
  // restored last, and the street data exists before the engine and outlives it. The two
  // references must follow the data they refer to.
  SavedOptions saved_;
  LoadedWordTables tables_;
  WrittenStreetData streets_{SampleStreetDirectory(), GetParam()};
  ZIP5 engine_;
  vqm::LookupData data_;
  LookupResult& r = data_.result;
  StandardizationFields& f = data_.result.standardization;
};

TEST_P(AlternateStreetNameEntryTest, TheLineTakesTheNameAndCodesOfTheChosenEntry) {
  auto s0 = RecordOf(0);
  auto s1 = RecordOf(1);
  // An entry that was not found would have offset -1 and make the pointer check below meaningless.
  ASSERT_GE(s1->dataOffset, 0);
  r.SetHeader0(s0);
  r.SetHeader1(s1);
  const std::string line = ComposeChoice();
  EXPECT_EQ(line, "100 OAK");
  EXPECT_NE(line.find("OAK"), std::string::npos) << line;
  EXPECT_EQ(s1->used, 1);
  // Composing also leaves a pointer to the chosen entry in the record, at the list's start plus
  // the offset.
  EXPECT_EQ(s1->recordPointer, engine_.Database().ZipStreetNameList(15201, false).data() + s1->dataOffset);
  EXPECT_EQ(StreetNameOfRecord(*s0, 15201, engine_.Database()), "MAIN");
  EXPECT_EQ(StreetNameOfRecord(*RecordOf(5), 15201, engine_.Database()), "FIR");
  // The first alternate now refers to name 0, so the line changes back to MAIN. The slot decides
  // the choice, and the record in it decides the name.
  r.SetHeader1(RecordOf(0));
  EXPECT_EQ(ComposeChoice(), "100 MAIN");
}

TEST_P(AlternateStreetNameEntryTest, ARecordOutsideTheListGivesNoNameAndItsOwnCodes) {
  // A record with a street-name number still names that street; one without
  // a number has no name.
  const struct {
    std::int32_t number;
    const char* name;
  } rows[] = {{1, "OAK"}, {-1, ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.number);
    auto record = RecordOf(1);
    record->number = row.number;
    // An offset of 2 to the power of 30 is far beyond the list, so no entry can be reached and the
    // record pointer stays null.
    record->dataOffset = 1 << 30;
    // With no entry to read, the suffix code comes from the record's own first byte.
    record->firstByte = GetSuffixCode("AVE");
    EXPECT_EQ(StreetNameOfRecord(*record, 15201, engine_.Database()), row.name);
    EXPECT_EQ(PointAtStreetNameEntry(*record, 15201, engine_.Database()).suffix, GetSuffixCode("AVE"));
    EXPECT_EQ(record->recordPointer, nullptr);
  }
  // Name 1 exists in the list of 15201, but asking under another ZIP Code gives no name.
  EXPECT_EQ(StreetNameOfRecord(*RecordOf(1), 15202, engine_.Database()), "");
}

TEST_P(AlternateStreetNameEntryTest, ARecordOfTheStreetDataBeforeTheListGivesItsCodesAndItsStreetsName) {
  // The matching measures a street record's offset from the list; the
  // records lie before the list in the section, so the offset is negative.
  AmsDatabase& database = engine_.Database();
  // The ZIP Code has to be selected first, as the street record is then fetched without naming it.
  ASSERT_NE(database.SelectZipStreetHeader(15201), nullptr);
  std::int32_t count = 0;
  const std::uint8_t* main = database.GetStreetListRecord(0, count, 0);
  ASSERT_NE(main, nullptr);
  const std::span<const std::uint8_t> list = database.ZipStreetNameList(15201, false);
  auto record = std::make_shared<vqm::HeaderInfo>();
  record->number = 0;
  record->dataOffset = static_cast<std::int32_t>(main - list.data());
  // Were the offset not negative, the test would only repeat the case of an entry inside the list.
  ASSERT_LT(record->dataOffset, 0);
  EXPECT_EQ(StreetNameOfRecord(*record, 15201, database), "MAIN");
  const StreetNameEntryCodes codes = PointAtStreetNameEntry(*record, 15201, database);
  EXPECT_EQ(codes.suffix, 1);
  EXPECT_EQ(codes.preDirectional, 1);
  EXPECT_EQ(codes.postDirectional, 0);
  // A negative offset is followed back to the street record itself, from which the codes above are
  // read, and is not treated as outside the data.
  EXPECT_EQ(record->recordPointer, main);
  r.SetHeader0(record);
  const std::string line = ComposeChoice();
  // Only the start and the name are checked, because the record's directional may stand between
  // them and its suffix after them.
  EXPECT_EQ(line.rfind("100 ", 0), 0U) << line;
  EXPECT_NE(line.find(" MAIN"), std::string::npos) << line;
}

// Each test runs twice, with false and with true, and the value is handed to the written street
// data.
INSTANTIATE_TEST_SUITE_P(InMemoryAndOnDemand, AlternateStreetNameEntryTest, ::testing::Bool());

}  // namespace
}  // namespace tarnwicktest
