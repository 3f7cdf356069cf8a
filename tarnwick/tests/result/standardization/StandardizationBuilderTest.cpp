// The full standardization of a finished lookup: ZIP Code text, last line,
// private-mailbox footnotes, the other lines and the roles of the input
// lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "database/access/coded_words.h"
#include "database/access/directory_accessors.h"
#include "database/data_files/standard_cities_file.h"
#include "input_fixtures.h"
#include "lookup/candidate_list.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "matched_street_fixture.h"
#include "result/addons/lacs_lookup_output.h"
#include "result/standardization/standardization_builder.h"
#include "street_data_samples.h"
#include "support/fixed_text.h"
#include "testing/standard_cities_writer.h"
#include "testing/tempdir.h"

namespace tarnwicktest {
namespace {

// Each test starts from a finished match, changes the few fields its case needs, builds, and
// compares the texts written. The tables use record type 17 for a street match, 48 for a PO Box
// match and 49 for a highrise.
class StandardizationBuilderTest : public MatchedStreetFixture {
 protected:
  // A test that replaces data_.result loses this match and must call Street() again, unless it
  // wants a result without a street.
  StandardizationBuilderTest() { Street(); }

  // A matched street: 100 MAIN ST in 15201 with its directory city.
  void Street() {
    SetMainStreetMatch(r);
    r.recordTypeCode = 17;
    SetFixedText(r.cityName, "PITTSBURGH");
    SetFixedText(r.stateName, "PA");
    r.dpv.bytes[DpvDetailRecord::kConfirmation] = 'Y';
  }

  // The lines as the inquiry builds them: the last line first.
  void Input(const std::vector<std::string>& texts) {
    // Tests call this once per row, so the lines of the row before have to go first.
    data_.lines.Clear();
    AddLines(data_.lines, texts);
    // The scan must come after the lines are in place. It fills the word groups that the line
    // choice test reaches by line index, group 0 being the last line.
    engine_.Candidates().ScanLines(data_.lines);
  }

  // The final 0 asks for the full build, while 1 stops after the set-up. The null pointer means
  // that there is no standard-cities list, so the city is not checked against one.
  void Build() { StandardizationBuilder::Build(data_, engine_, 1, nullptr, 0); }
};

// The ZIP text is the five digits, then four for a nonzero add-on, then two for a delivery point
// other than -1. The last line writes the same parts with hyphens.
TEST_F(StandardizationBuilderTest, TheZipTextAndLastLineCarryAddOnAndDeliveryPoint) {
  struct Row {
    std::int32_t zip, addOn, point;
    const char* zipText;
    const char* lastLine;
  };
  // 15201, 1234 and 1 give 15201123401, the point padded to 01, and 501 is padded to 00501. A ZIP
  // of 0 still gives the text 00000, but the last line then ends after the state.
  const Row rows[] = {{15201, 0, -1, "15201", "PITTSBURGH PA 15201"},
                      {15201, 1234, 1, "15201123401", "PITTSBURGH PA 15201-1234-01"},
                      {15201, 1234, -1, "152011234", "PITTSBURGH PA 15201-1234"},
                      {501, 0, -1, "00501", "PITTSBURGH PA 00501"},
                      {0, 0, -1, "00000", "PITTSBURGH PA"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.zipText);
    Input({"PITTSBURGH PA 15201", "100 MAIN ST"});
    r.assignedCodes = ZipCodeTriple(row.zip, row.addOn, row.point, 32);
    Build();
    EXPECT_EQ(f.zipText, row.zipText);
    EXPECT_EQ(FixedText(f.lastLine), row.lastLine);
    EXPECT_EQ(f.cityText, "PITTSBURGH");
    EXPECT_EQ(f.stateText, "PA");
  }
}

// A private mailbox in the line removes R1 and C1 and sets RR and BB. The confirmation turns from
// D to Y, and the mailbox indicator is set to Y.
TEST_F(StandardizationBuilderTest, APmbInTheLineTurnsTheMissingUnitFootnotesIntoMailboxOnes) {
  struct Row {
    const char* name;
    const char* footnotes;
    char letter;
    char confirmation;
    bool rr, r1, bb, cc, c1;
    char confirmationAfter;
  };
  // The last two rows start from the same footnotes, R1 and CC. With letter H and confirmation D,
  // CC gives way to BB. With S and S, CC stays beside BB and the confirmation remains S.
  const Row rows[] = {
      {"R1 and C1", "R1 C1", 'S', 'D', true, false, true, false, false, 'Y'},
      {"R1 and RR", "R1 RR", 'S', 'D', true, false, true, false, false, 'Y'},
      {"CC becomes BB", "R1 CC", 'H', 'D', true, false, true, false, false, 'Y'},
      {"CC kept for a confirmed street mailbox", "R1 CC", 'S', 'S', true, false, true, true, false, 'S'},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Footnotes are added, not replaced, so those of one row would still be set in the next. The
    // result therefore starts afresh, and Street() has to follow because the assignment wipes the
    // match.
    vqm::LookupData fresh;
    data_.result = fresh.result;
    Street();
    Input({"PITTSBURGH PA 15201", "100 MAIN ST # 5 PMB 12"});
    f.unitDesignatorCode = 200;
    SetFixedText(f.secondaryNumber, "5");
    SetFixedText(f.extraText, "PMB 12");
    // Cuts the two codes out of a text such as "R1 CC": two characters from 0 and two from 3,
    // skipping the blank between them.
    for (const std::string& code : {std::string(row.footnotes).substr(0, 2), std::string(row.footnotes).substr(3, 2)}) {
      r.AddDpvFootnote(code);
    }
    r.recordTypeLetter = row.letter;
    r.dpv.bytes[DpvDetailRecord::kConfirmation] = row.confirmation;
    Build();
    EXPECT_EQ(FixedText(r.deliveryLine), "100 MAIN ST # 5 PMB 12");
    EXPECT_EQ(r.GetDpvFootnoteFlag("RR") != 0, row.rr);
    EXPECT_EQ(r.GetDpvFootnoteFlag("R1") != 0, row.r1);
    EXPECT_EQ(r.GetDpvFootnoteFlag("BB") != 0, row.bb);
    EXPECT_EQ(r.GetDpvFootnoteFlag("CC") != 0, row.cc);
    EXPECT_EQ(r.GetDpvFootnoteFlag("C1") != 0, row.c1);
    EXPECT_EQ(r.dpv.Confirmation(), row.confirmationAfter);
    EXPECT_EQ(f.pmbConfirmedIndicator, 'Y');
  }
}

// The counterpart of the test above: the same R1 survives, no BB appears and the indicator stays
// blank when the line has no PMB.
TEST_F(StandardizationBuilderTest, WithoutPmbInTheLineTheFootnotesStay) {
  Input({"PITTSBURGH PA 15201", "100 MAIN ST"});
  r.AddDpvFootnote("R1");
  Build();
  EXPECT_NE(r.GetDpvFootnoteFlag("R1"), 0);
  EXPECT_EQ(r.GetDpvFootnoteFlag("BB"), 0);
  EXPECT_EQ(f.pmbConfirmedIndicator, ' ');
}

TEST_F(StandardizationBuilderTest, AThirdLineEqualToTheDeliveryLineIsCleared) {
  Input({"PITTSBURGH PA 15201", "100 MAIN ST"});
  SetFixedText(f.thirdLine, "100 MAIN ST");
  Build();
  EXPECT_EQ(FixedText(r.deliveryLine), "100 MAIN ST");
  EXPECT_EQ(FixedText(f.thirdLine), "");
  // The second build runs on the same data with a third line that differs from the delivery line,
  // which shows that only the repeated text is cleared.
  SetFixedText(f.thirdLine, "BLDG 4");
  Build();
  EXPECT_EQ(FixedText(f.thirdLine), "BLDG 4");
}

TEST_F(StandardizationBuilderTest, ALonePoBoxLineLeavesCityStateAndLastLineUntouched) {
  for (const auto& [text, leaves] : {std::pair{"PO BOX 12", true}, std::pair{"HELLO THERE", false}}) {
    SCOPED_TRACE(text);
    // The match from the constructor is dropped on purpose. Only city and state are filled in
    // again, so the output shows whether they were passed on. With no ZIP in the result, the last
    // line of the second row ends at PA.
    vqm::LookupData fresh;
    data_.result = fresh.result;
    SetFixedText(r.cityName, "PITTSBURGH");
    SetFixedText(r.stateName, "PA");
    Input({text});
    Build();
    EXPECT_EQ(FixedText(f.outputCity), leaves ? "" : "PITTSBURGH");
    EXPECT_EQ(FixedText(f.outputState), leaves ? "" : "PA");
    EXPECT_EQ(FixedText(f.lastLine), leaves ? "" : "PITTSBURGH PA");
  }
}

// The last line names the city the input named (as the directory spells
// it) unless an answer without a record settled on another city; with the
// input city kept (option 69) and the city deciding the last line, the
// input's city stays.
TEST_F(StandardizationBuilderTest, TheInputsCityStaysOnlyWhereKeptOrMatched) {
  // The kept flag reports only a city held by the option. In the last row the record keeps
  // LAWRENCEVILLE with the option off, and the flag stays 0.
  const struct {
    const char* name;
    int keep;
    std::int32_t lastLineKind, type;
    const char* lastLine;
    std::uint8_t kept;
  } rows[] = {
      {"no record: the settled city", 0, 3, 0, "PITTSBURGH PA", 0},
      {"no record, kept", 1, 3, 0, "LAWRENCEVILLE PA", 1},
      {"no record, kept, the ZIP decided", 1, 1, 0, "PITTSBURGH PA", 0},
      {"a record keeps the input's city", 0, 3, 17, "LAWRENCEVILLE PA", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Input({"LAWRENCEVILLE PA", "100 MAIN ST"});
    // Two cities now compete: this one from the input, and PITTSBURGH, which Street() stored as
    // the settled one.
    SetFixedText(r.cityNameCopy, "LAWRENCEVILLE");
    // A ZIP of 0 keeps digits out of the last line, so the rows compare city and state alone.
    r.assignedCodes = ZipCodeTriple(0, 0, -1, 32);
    r.recordTypeCode = row.type;
    lookupOptions.Set(Option::kKeepInputCity, row.keep);
    // 3 stands for a last line decided by the city and 1 for one decided by the ZIP, where the
    // option has no effect.
    engine_.Afbuf().zip_kind = row.lastLineKind;
    Build();
    EXPECT_EQ(FixedText(f.lastLine), row.lastLine);
    EXPECT_EQ(r.footnoteConditions.inputCityKept, row.kept);
  }
}

// The urbanization's name, LAS FLORES, is also the end of the delivery line. With add-on 0 both
// urbanization outputs come out empty, and with 1234 both keep the full text.
TEST_F(StandardizationBuilderTest, AnUrbanizationRepeatingTheDeliveryLineEndGoesWithoutAnAddOn) {
  for (const auto& [addOn, kept] : {std::pair{0, false}, std::pair{1234, true}}) {
    SCOPED_TRACE(addOn);
    Input({"SAN JUAN PR 00926", "100 LAS FLORES"});
    SetFixedText(r.streetName, "LAS FLORES");
    // Takes away the suffix of the matched street, so that the delivery line ends in the street
    // name and can repeat the urbanization.
    r.suffixCode = 0;
    SetFixedText(r.urbanization, "URB LAS FLORES");
    r.assignedCodes = ZipCodeTriple(926, addOn, 5, 32);
    Build();
    EXPECT_EQ(FixedText(r.deliveryLine), "100 LAS FLORES");
    EXPECT_EQ(FixedText(r.urbanizationOut), kept ? "URB LAS FLORES" : "");
    EXPECT_EQ(f.urbanizationText, kept ? "URB LAS FLORES" : "");
  }
}

// The input line differs from the match in number and name. Code 0 lets the input line replace the
// composed one, and 53 holds on to 100 MAIN ST.
TEST_F(StandardizationBuilderTest, ResultCode53KeepsTheComposedLineAgainstTheInput) {
  for (const auto& [code, line] : {std::pair{0, "12 WRONG RD"}, std::pair{53, "100 MAIN ST"}}) {
    SCOPED_TRACE(code);
    Input({"PITTSBURGH PA 15201", "12 WRONG RD"});
    r.assignedCodes = ZipCodeTriple(15201, 0, -1, 32);
    // Overrides the Y set by Street(), so the composed line has no delivery point confirmation
    // behind it.
    r.dpv.bytes[DpvDetailRecord::kConfirmation] = ' ';
    r.resultCode = code;
    Build();
    EXPECT_EQ(FixedText(r.deliveryLine), line);
  }
}

// Lines are given from the bottom up, so ACME CORP, the third entry, stands above the delivery
// line on the mail piece.
TEST_F(StandardizationBuilderTest, TheSecondLineComesFromTheLineAboveTheDeliveryLine) {
  Input({"PITTSBURGH PA 15201", "100 MAIN ST", "ACME CORP"});
  Build();
  EXPECT_EQ(FixedText(r.deliveryLine), "100 MAIN ST");
  EXPECT_EQ(FixedText(f.secondLine), "ACME CORP");
}

// The lines the matching recorded for the street and its unit (input lines
// as z4adrinq orders them: the last line, line 2, line 1) decide whether
// the line above the delivery line is a second line.
TEST_F(StandardizationBuilderTest, TheRecordedStreetAndUnitLinesDecideTheSecondLine) {
  struct Row {
    const char* name;
    std::vector<std::string> lines;
    std::int32_t streetLine;  // as the matching recorded them, -1 none
    std::int32_t unitLine;
    const char* designator;
    const char* secondary;
    std::int32_t type;
    const char* deliveryLine;
    const char* secondLine;
  };
  const Row rows[] = {
      {"the unit alone on line 2", {"PITTSBURGH PA 15201", "APT 5", "100 MAIN ST"}, 2, 1, "APT", "5", 49,
       "100 MAIN ST APT 5", ""},
      {"the unit alone on line 2 of a street record", {"PITTSBURGH PA 15201", "APT 5", "100 MAIN ST"}, 2, 1, "APT",
       "5", 17, "100 MAIN ST APT 5", ""},
      {"a firm line over the street and its unit", {"PITTSBURGH PA 15201", "ACME CORP", "100 MAIN ST APT 5"}, 2, 2,
       "APT", "5", 49, "100 MAIN ST APT 5", "ACME CORP"},
      {"a bare number on line 2 stays out of the line", {"PITTSBURGH PA 15201", "5", "100 MAIN ST"}, 2, 1, "", "5",
       17, "100 MAIN ST", "5"},
      {"the street on the first input line under a firm line", {"PITTSBURGH PA 15201", "100 MAIN ST APT 5", "ACME CORP"},
       1, 1, "APT", "5", 49, "100 MAIN ST APT 5", "ACME CORP"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Input(row.lines);
    r.nineDigit.streetLine = row.streetLine;
    r.nineDigit.unitLine = row.unitLine;
    // Recorded lines fill only indexes that are -1. Without this reset the indexes of the row
    // before would stay.
    f.streetLineIndex = f.secondaryLineIndex = -1;
    r.recordTypeCode = row.type;
    f.unitDesignatorCode = GetUnitDesignatorCode(row.designator);
    SetFixedText(f.secondaryNumber, row.secondary);
    // Rows that expect an empty second line must not start with the text that an earlier row
    // wrote.
    ClearFixedText(f.secondLine);
    Build();
    EXPECT_EQ(f.streetLineIndex, row.streetLine);
    EXPECT_EQ(f.secondaryLineIndex, row.unitLine);
    EXPECT_EQ(FixedText(r.deliveryLine), row.deliveryLine);
    EXPECT_EQ(FixedText(f.secondLine), row.secondLine);
  }
}

// Line indexes the matching set itself are kept; the recorded lines only
// fill the ones left unset.
TEST_F(StandardizationBuilderTest, RecordedLinesFillOnlyTheUnsetLineIndexes) {
  // The street index is preset to 1 against a recorded 2 and must stay 1. The others start unset
  // and take the recorded values, and a recorded -1 leaves the rural route index unset.
  Input({"PITTSBURGH PA 15201", "PO BOX 7", "100 MAIN ST"});
  r.nineDigit.streetLine = 2;
  r.nineDigit.unitLine = 2;
  r.nineDigit.poBoxLine = 1;
  r.nineDigit.ruralRouteLine = -1;
  r.nineDigit.pmbLine = 2;
  f.streetLineIndex = 1;
  // The indexes are already filled during the set-up, so the full build is not needed here.
  StandardizationBuilder::Build(data_, engine_, 1, nullptr, 1);
  EXPECT_EQ(f.streetLineIndex, 1);
  EXPECT_EQ(f.secondaryLineIndex, 2);
  EXPECT_EQ(f.poBoxLineIndex, 1);
  EXPECT_EQ(f.ruralRouteLineIndex, -1);
  EXPECT_EQ(f.pmbLineIndex, 2);
}

TEST_F(StandardizationBuilderTest, TheUnitDesignatorTextsFollowTheCodes) {
  Input({"PITTSBURGH PA 15201", "100 MAIN ST APT 5"});
  // The input says APT but the code is that of STE, so the expected texts can only come from the
  // code.
  f.unitDesignatorCode = GetUnitDesignatorCode("STE");
  SetFixedText(f.secondaryNumber, "5");
  Build();
  EXPECT_EQ(FixedText(f.unitDesignatorOut), "STE");
  EXPECT_EQ(FixedText(r.unitDesignatorText), "STE");
}

// With the conversion flag set, the delivery line already in the result is kept rather than
// composed from the match. City, state, ZIP and street parts come from the conversion output, and
// the last line stays empty.
TEST_F(StandardizationBuilderTest, AConvertedResultTakesItsConvertedFieldsAndKeepsItsLines) {
  Input({"PITTSBURGH PA 15201", "RR 1 BOX 5", "ACME CORP"});
  f.lacsConverted = 1;
  SetFixedText(r.deliveryLine, "12 OAK ST");
  // The alternate text of the split line is what the build writes as the third line.
  engine_.lineSplit.multiGroup = 1;
  engine_.lineSplit.found = 1;
  engine_.lineSplit.alternateText = "PO BOX 9";
  lacs::LookupOutput& out = r.lacsOutput;
  // Copies the characters alone, with no terminator and no length check, so each text must fit its
  // field.
  const auto put = [](auto& field, const std::string& text) {
    std::copy(text.begin(), text.end(), field.begin());
  };
  put(out.primaryNumber, "12");
  // The added null ends the name, which is read back as OAK. Number and suffix are read at full
  // width, so their expected texts below keep the trailing blanks.
  put(out.streetName, std::string("OAK") + '\0');
  put(out.suffix, "ST");
  put(out.city, std::string("PITTSBURGH") + '\0');
  put(out.state, "PA");
  put(out.zipCodes, "15201123405");
  out.recordTypeLetter = 'S';
  Build();
  EXPECT_EQ(FixedText(r.deliveryLine), "12 OAK ST");
  EXPECT_EQ(FixedText(f.thirdLine), "PO BOX 9");
  EXPECT_EQ(FixedText(f.secondLine), "ACME CORP");
  EXPECT_EQ(r.streetParts.texts[0], "12        ");
  EXPECT_EQ(r.streetParts.texts[2], "OAK");
  EXPECT_EQ(r.streetParts.texts[LookupResultTexts::kSuffix], "ST  ");
  EXPECT_EQ(f.cityText, "PITTSBURGH");
  EXPECT_EQ(f.stateText, "PA");
  EXPECT_EQ(f.zipText, "15201123405");
  EXPECT_EQ(r.streetParts.marker, 'S');
  EXPECT_EQ(FixedText(f.lastLine), "");
}

// The expected roles count from the top and the groups from the bottom: an entry on group 1 gives
// role 2 and one on group 2 gives role 1.
TEST_F(StandardizationBuilderTest, TheLineChoiceNamesTheInputLineThatIsAThirdLine) {
  struct Row {
    const char* name;
    int kind1;  // lexicon kind of line 1's first entry, -1 none
    int kind2;
    std::int32_t type;
    std::int32_t secondaryLine;
    const char* thirdLine;
    std::int32_t role;  // -1: left as it was
  };
  // A kind-4 entry counts only when the unit has a line of its own and the record is not a
  // highrise. A kind-2 entry does not count under a PO Box match, and a third line that is already
  // set blocks the choice.
  const Row rows[] = {
      {"a kind-7 line 1", 7, -1, 17, -1, "", 2},
      {"a route line 2", -1, 3, 17, -1, "", 1},
      {"a box word under a PO Box match", 2, -1, 48, -1, "", -1},
      {"a box word otherwise", 2, -1, 17, -1, "", 2},
      {"a unit line apart from the street", 4, -1, 17, 1, "", 2},
      {"a unit line of a highrise", 4, -1, 49, 1, "", -1},
      {"a unit line on the street line", 4, -1, 17, -1, "", -1},
      {"a third line already set", 7, -1, 17, -1, "BLDG 4", -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Input({"PITTSBURGH PA 15201", "100 MAIN ST", "SUITE 5 ACME"});
    engine_.Lexicon().count = 0;
    for (const auto& [group, kind] : {std::pair{1, row.kind1}, std::pair{2, row.kind2}}) {
      if (kind < 0) continue;
      WordAlternative& word = engine_.TextTable().WordGroup(group)->words[0];
      // Must be read before the append, because the current count is the index that the new entry
      // will get.
      word.lexiconFirst = engine_.Lexicon().count;
      word.lexiconCount = 1;
      engine_.Lexicon().Append(LexiconEntry{}, LexiconCode{static_cast<std::uint8_t>(kind), 0, 0});
    }
    r.recordTypeCode = row.type;
    f.secondaryLineIndex = row.secondaryLine;
    SetFixedText(f.thirdLine, row.thirdLine);
    // The build writes this field only when it finds such a line, so -1 afterwards shows that it
    // made no choice.
    r.lineChoice = -1;
    Build();
    EXPECT_EQ(r.lineChoice, row.role);
  }
}

// The same input that gives a delivery line and a last line in a full build leaves all the output
// texts empty when the final argument is 1.
TEST_F(StandardizationBuilderTest, SetUpOnlyWritesNothing) {
  Input({"PITTSBURGH PA 15201", "100 MAIN ST"});
  StandardizationBuilder::Build(data_, engine_, 1, nullptr, 1);
  EXPECT_EQ(f.zipText, "");
  EXPECT_EQ(FixedText(r.deliveryLine), "");
  EXPECT_EQ(FixedText(f.lastLine), "");
}

// The ZIP Code part of the last line when the ZIP Code digits read did not
// settle, over a written directory that lists 15201 and 15202.
class LastLineZipTest : public StandardizationBuilderTest {
 protected:
  WrittenImages images_{SampleStreetDirectory()};
};

TEST_F(LastLineZipTest, AnUnsettledZipIsKeptWithdrawnOrTakenFromTheInput) {
  struct Row {
    const char* name;
    std::int32_t zip;
    std::int32_t type;
    const char* inputZip;
    bool rules38;
    std::int32_t matchedZip;
    const char* lastLine;
    std::int32_t zipAfter;
    std::uint8_t withdrawn;
  };
  // 15299 is not in the directory and 15202 is. A listed input ZIP withdraws 15201 and sets the
  // ZIP to 0, unless a record backs it. With no ZIP in the result, the input text ends the line as
  // written, but it becomes the result's number only under the option and when it is all digits:
  // 15299 does, 152A9 does not.
  const Row rows[] = {
      {"input not on file keeps the ZIP", 15201, 0, "15299", false, 0, "PITTSBURGH PA 15201", 15201, 0},
      {"a record keeps the ZIP", 15201, 17, "15202", false, 0, "PITTSBURGH PA 15201", 15201, 0},
      {"input on file withdraws the ZIP", 15201, 0, "15202", false, 0, "PITTSBURGH PA", 0, 1},
      {"no ZIP takes the input", 0, 0, "15299", false, 0, "PITTSBURGH PA 15299", 0, 0},
      {"no ZIP takes the input's digits", 0, 0, "15299", true, 0, "PITTSBURGH PA 15299", 15299, 0},
      {"no ZIP keeps letters out", 0, 0, "152A9", true, 0, "PITTSBURGH PA 152A9", 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Built without Street(), so the record type and ZIP of each row are not mixed with those of
    // the matched street.
    vqm::LookupData fresh;
    data_.result = fresh.result;
    SetFixedText(r.cityName, "PITTSBURGH");
    SetFixedText(r.stateName, "PA");
    r.dpv.bytes[DpvDetailRecord::kConfirmation] = 'Y';
    Input({"PITTSBURGH PA 15201", "100 MAIN ST"});
    r.assignedCodes = ZipCodeTriple(row.zip, 0, -1, 32);
    r.recordTypeCode = row.type;
    r.SetZipText(row.inputZip);
    lookupOptions.Set(Option::kProfileNineRules, row.rules38 ? 1 : 0);
    engine_.Afbuf().zip_present = 1;
    engine_.Afbuf().last_line_doubtful = 1;
    engine_.Afbuf().cityHasOneZip = 1;
    // 0 in every row, so that no matched ZIP can end the line. The next test covers that case.
    engine_.Afbuf().matchedZip = row.matchedZip;
    Build();
    EXPECT_EQ(FixedText(f.lastLine), row.lastLine);
    EXPECT_EQ(r.assignedCodes.zip, row.zipAfter);
    EXPECT_EQ(f.zipWithdrawn, row.withdrawn);
  }
}

// The input reads 15201 and the matched ZIP is 15202, so the ending shows which of the two was
// used.
TEST_F(LastLineZipTest, WithoutAZipTheMatchedZipEndsTheLine) {
  Input({"PITTSBURGH PA 15201", "100 MAIN ST"});
  r.assignedCodes = ZipCodeTriple(0, 0, -1, 32);
  engine_.Afbuf().matchedZip = 15202;
  Build();
  EXPECT_EQ(FixedText(f.lastLine), "PITTSBURGH PA 15202");
}

// The standard-cities list of the directory gives a ZIP+4's city or the
// preferred city takes its place.
class PreferredCityTest : public StandardizationBuilderTest {
 protected:
  PreferredCityTest() {
    // The file has to exist before the list object is created on the directory, because that
    // object loads it.
    dir_.WriteFile(testkit::kStandardCitiesFileName,
                   testkit::StandardCitiesText({{"15201", "PITTSBURGH"}, {"15201", "LAWRENCEVILLE"}, {"15213", "OAKLAND"}}));
    cities_ = std::make_unique<StandardCitiesFile>(dir_.path().c_str());
  }

  void BuildWithCities(const StandardCitiesFile* cities) {
    StandardizationBuilder::Build(data_, engine_, 1, cities, 0);
  }

  // Declared before the list, so it is destroyed after it and the directory outlasts the object
  // that loaded from it.
  testkit::TempDir dir_;
  std::unique_ptr<StandardCitiesFile> cities_;
};

TEST_F(PreferredCityTest, ACityTheListDoesNotGiveBecomesThePreferredOne) {
  // Without this check a list that failed to load could go unnoticed, since the rows expect the
  // city to stay, just as it does with no list at all.
  ASSERT_EQ(cities_->state(), StandardCitiesFile::kLoaded);
  struct Row {
    const char* name;
    std::int32_t zip;
    std::int32_t addOn;
    const char* city;
    bool table;
    const char* outputCity;
    const char* lastLine;
    std::uint8_t changed;
  };
  // LAWRENCEVILLE is the second name listed for 15201 and is still accepted, so a city need not be
  // the first. PGH is not listed, but it stays when there is no add-on or no list to check it
  // against.
  const Row rows[] = {
      {"listed", 15201, 1234, "LAWRENCEVILLE", true, "LAWRENCEVILLE", "LAWRENCEVILLE PA 15201-1234-05", 0},
      {"without an add-on", 15201, 0, "PGH", true, "PGH", "PGH PA 15201", 0},
      {"without a list", 15201, 1234, "PGH", false, "PGH", "PGH PA 15201-1234-05", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Input({"PITTSBURGH PA 15201", "100 MAIN ST"});
    r.assignedCodes = ZipCodeTriple(row.zip, row.addOn, row.addOn == 0 ? -1 : 5, 32);
    SetFixedText(r.cityNameCopy, row.city);
    SetFixedText(r.stateName, "PA");
    f.cityChangedToPreferred = 0;
    BuildWithCities(row.table ? cities_.get() : nullptr);
    EXPECT_EQ(FixedText(f.outputCity), row.outputCity);
    EXPECT_EQ(FixedText(f.lastLine), row.lastLine);
    EXPECT_EQ(f.cityChangedToPreferred, row.changed);
  }
}

}  // namespace
}  // namespace tarnwicktest
