// The dialog's text normalisers for row matching and its "(All)" rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "browsedialog/AddressBrowsingDlg.h"

namespace {

using AddressBrowsing::CAddressBrowsingAnswer;
using AddressBrowsing::BrowsingDialog::CAddressBrowsingDlg;
using AddressBrowsing::BrowsingDialog::EntryPtr;
using platform::CString;

// Both expected texts belong to the same typed text, but each comes from a separate call on a
// fresh copy, so neither function sees the other's result.
struct NormaliseRow {
  const char* typed;
  const char* line;  // RemoveBlanksUpper
  const char* name;  // StripLeadingDirectional
};

// A directional counts only when it starts the text and a blank follows it: "E" stays, "E "
// becomes empty, and " N MAIN" keeps its leading blank. Once one is stripped the remaining blanks
// go too, so "NE 5TH  ST" gives "5THST", while "MAIN ST" without one keeps its blank.
TEST(QueryStepsTextTest, StreetTextsAsTheRowsCompareThem) {
  const NormaliseRow rows[] = {
      {"N MAIN ST", "NMAINST", "MAINST"},
      {"n main st", "NMAINST", "MAINST"},
      {"MAIN ST", "MAINST", "MAIN ST"},
      {"NORTH MAIN", "NORTHMAIN", "NORTH MAIN"},
      {"EN MAIN", "ENMAIN", "EN MAIN"},
      {"WS MAIN", "WSMAIN", "WS MAIN"},
      {"NE 5TH  ST", "NE5THST", "5THST"},
      {"sw a", "SWA", "A"},
      {"E", "E", "E"},
      {"E ", "E", ""},
      {" N MAIN", "NMAIN", " N MAIN"},
      {"X MAIN", "XMAIN", "X MAIN"},
      {"NEW MAIN", "NEWMAIN", "NEW MAIN"},
      {"", "", ""},
      {"1 2", "12", "1 2"},
      // A multibyte letter keeps its bytes; only ASCII letters change case.
      {"\xc3\xa9" "cole st", "\xc3\xa9" "COLEST", "\xc3\xa9" "COLE ST"},
      {"S \xc3\xa9" "cole", "S\xc3\xa9" "COLE", "\xc3\xa9" "COLE"},
  };
  for (const NormaliseRow& row : rows) {
    // The function edits its argument in place, hence a new CString here and again for the second
    // call.
    CString line(row.typed);
    CAddressBrowsingDlg::RemoveBlanksUpper(line);
    EXPECT_EQ(line.str(), row.line) << row.typed;
    CString name(row.typed);
    CAddressBrowsingDlg::StripLeadingDirectional(name);
    EXPECT_EQ(name.str(), row.name) << row.typed;
  }
}

// Fields build up with the level: 1 has no city, 2 adds it, 4 adds the street parts, 8 the record
// type. Address lines and ranges are filled at every level, so that finding them empty in the
// "(All)" row shows they were cleared.
EntryPtr Entry(int level) {
  auto entry = std::make_shared<CAddressBrowsingAnswer>();
  entry->State = "IL";
  entry->m_stateText = "ILLINOIS";
  entry->CountyNumber = 167;
  entry->ZipCode = "62704";
  entry->AddressLine1 = "100 MAIN ST";
  entry->AddressLine2 = "APT 1";
  entry->LastLine = "SPRINGFIELD IL 62704";
  if (level >= 2) entry->City = "SPRINGFIELD";
  if (level >= 4) {
    entry->PreDirectional = "N";
    entry->StreetName = "MAIN";
    entry->Suffix = "ST";
    entry->PostDirectional = "E";
  }
  if (level >= 8) entry->SetRecordType("S");
  entry->SetPrimaryRange("100", "198");
  entry->SetSecondaryRange("1", "9");
  return entry;
}

// With kind 0 the level decides how much stays: 1 keeps no state, 2 keeps the state, 4 and 8 also
// the city. Kind 1 keeps the street, which is empty for level 2 because Entry sets none there.
TEST(QueryStepsTextTest, AllRowsByLevelAndKind) {
  const struct {
    int level;
    int kind;
    const char* state;
    const char* city;
    const char* pre;
    const char* street;
  } rows[] = {
      {1, 0, "(All)", "(All)", "", "(All)"},
      {2, 0, "IL", "(All)", "", "(All)"},
      {4, 0, "IL", "SPRINGFIELD", "", "(All)"},
      {8, 0, "IL", "SPRINGFIELD", "", "(All)"},
      {8, 1, "IL", "SPRINGFIELD", "N", "MAIN"},
      {2, 1, "IL", "SPRINGFIELD", "", ""},
  };
  for (const auto& row : rows) {
    const EntryPtr source = Entry(row.level);
    const EntryPtr all = CAddressBrowsingDlg::MakeAllRow(source, row.kind);
    ASSERT_NE(all, nullptr);
    EXPECT_NE(all, source);
    EXPECT_EQ(all->m_serial, 0);
    EXPECT_EQ(all->State, row.state) << row.level << "/" << row.kind;
    EXPECT_EQ(all->City, row.city) << row.level << "/" << row.kind;
    EXPECT_EQ(all->PreDirectional, row.pre) << row.level << "/" << row.kind;
    EXPECT_EQ(all->StreetName, row.street) << row.level << "/" << row.kind;
    if (row.kind == 0) {
      EXPECT_TRUE(all->Suffix.empty() && all->PostDirectional.empty());
    }
    EXPECT_TRUE(all->AddressLine1.empty() && all->AddressLine2.empty() && all->LastLine.empty());
    EXPECT_TRUE(all->m_primaryLow.IsEmpty() && all->m_primaryHigh.IsEmpty());
    EXPECT_TRUE(all->m_secondaryLow.IsEmpty() && all->m_secondaryHigh.IsEmpty());
    // These survive even at level 1, where State itself reads "(All)".
    EXPECT_EQ(all->ZipCode, "62704");
    EXPECT_EQ(all->m_stateText, "ILLINOIS");
    // The source keeps its fields and its own serial number.
    EXPECT_GT(source->m_serial, 10);
    // Checked after the copy was changed, so a row sharing its fields with the source would fail
    // here.
    EXPECT_EQ(source->State, "IL");
    EXPECT_EQ(source->m_primaryLow, "100");
  }
  EXPECT_EQ(CAddressBrowsingDlg::MakeAllRow(nullptr, 0), nullptr);
}

TEST(QueryStepsTextTest, AStateAllRowTakesNoCountyCodeOfItsState) {
  const EntryPtr source = Entry(1);
  source->GetFIPSCountyCode();
  // State code 17 and county 167 give "17167"; asserting it before the copy shows that the empty
  // code below is not simply inherited.
  ASSERT_EQ(source->GetFIPSCode(), "17167");
  const EntryPtr all = CAddressBrowsingDlg::MakeAllRow(source, 0);
  EXPECT_EQ(all->GetFIPSCode(), "");
}

}  // namespace
