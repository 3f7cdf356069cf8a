// Finding entries and the rows that best fit the typed texts, on a dialog
// whose lists are filled by hand (no window needed).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "browsedialog/AddressBrowsingDlg.h"

namespace {

namespace BD = AddressBrowsing::BrowsingDialog;
using AddressBrowsing::CAddressBrowsingAnswer;
using BD::CAddressBrowsingDlg;
using BD::EntryPtr;

// Checks the dialog's matching by calling it directly on entries built here and placed in its
// range and location lists. The searches return row indexes through their last two arguments, with
// -1 for no row, and the range search also writes a mark into each entry. Both lists are searched
// in order, so the order in which a test fills them decides ties. The last test needs no dialog:
// it compares recorded steps and joins texts.
EntryPtr Range(const char* low, const char* high, int parity, const char* secondaryLow = "",
               const char* secondaryHigh = "") {
  auto entry = std::make_shared<CAddressBrowsingAnswer>();
  entry->SetPrimaryRange(low, high);
  entry->m_primaryParity = parity;
  entry->SetSecondaryRange(secondaryLow, secondaryHigh);
  entry->m_secondaryParity = 0;
  return entry;
}

// A serial of -2 means "keep the one the entry already has". It can't be -1, because a test passes
// -1 as a real value for an entry without a serial.
EntryPtr Street(const char* preDirectional, const char* name, const char* suffix, int serial = -2) {
  auto entry = std::make_shared<CAddressBrowsingAnswer>();
  entry->PreDirectional = preDirectional;
  entry->StreetName = name;
  entry->Suffix = suffix;
  if (serial != -2) entry->m_serial = serial;
  return entry;
}

TEST(BrowseDialogEntryMatchingTest, BestRangeRows) {
  CAddressBrowsingDlg dialog;
  // Parity 1 takes even numbers and 2 odd ones, so 150 and 151 land in different rows although the
  // ranges overlap. The two rows for 200 differ only in their units.
  dialog.m_rangeEntries = {Range("100", "198", 1), Range("101", "199", 2), Range("200", "", 3),
                           Range("200", "", 3, "1", "20"), Range("1 2", "", 3)};
  struct Row {
    const char* primary;
    const char* secondary;
    bool strip;
    int best;
    // The last row whose primary range holds the number, whatever its unit: 200 without a unit
    // gives best row 2 but last row 3.
    int lastPrimary;
    std::vector<int> marks;  // empty: not compared
    const char* note;
  };
  const Row rows[] = {
      {"150", "", true, 0, 0, {2, 0, 0, 0, 0}, "inside a wider range: mark 2, the first fitting row"},
      {"151", "", true, 1, 1, {0, 2, 0, 0, 0}, "the parity chooses the range"},
      {"200", "", true, 2, 3, {0, 0, 1, 0, 0}, "a single number: mark 1; its unit range wants a typed unit"},
      {"200", "7", true, 3, 3, {0, 0, 0, 1, 0}, "a typed unit: only the row whose unit range holds it"},
      {"2", "", true, 2, -1, {0, 0, 0, 0, 0}, "no range fits: the longest shared prefix"},
      {"12", "", true, 4, -1, {}, "blanks of a low number are dropped when comparing"},
      {"12", "", false, 0, -1, {}, "kept blanks: the first row sharing one digit"},
      {"9", "", true, -1, -1, {}, "no shared prefix at all"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    int best = -5;
    int last = -5;
    // The same entries serve all the cases, so each call has to reset the old marks: "2" expects
    // five zeros right after 200 with unit 7 has marked row 3.
    dialog.FindBestRangeRow(r.primary, r.secondary, r.strip, best, last);
    EXPECT_EQ(best, r.best);
    EXPECT_EQ(last, r.lastPrimary);
    for (std::size_t i = 0; i < r.marks.size(); ++i) EXPECT_EQ(dialog.m_rangeEntries[i]->m_matchMark, r.marks[i]) << i;
  }
}

TEST(BrowseDialogEntryMatchingTest, BestLocationRows) {
  CAddressBrowsingDlg dialog;
  // Rows 2 and 4 are equal, which shows that the first exact row wins. The names are in mixed case
  // while the typed texts are capitals, so case must not count.
  dialog.m_locationEntries = {Street("", "(All)", "", BD::kAllRowSerial), Street("", "Main", "Ave"),
                              Street("", "Main", "St"), Street("N", "Main", "St"), Street("", "Main", "St")};
  struct Row {
    const char* line;
    const char* name;
    int exact;
    int prefix;
    const char* note;
  };
  const Row rows[] = {
      {"MAINST", "MAINST", 2, -1, "the first exact street line"},
      {"NMAINST", "MAINST", 3, -1, "a directional is part of the line"},
      {"MAIN", "MAIN", -1, 1, "no exact line: the first longest name prefix"},
      {"(ALL)", "(ALL)", -1, -1, "the (All) row is never matched"},
      {"", "MAINST", -1, -1, "nothing typed"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    int exact = -5;
    int prefix = -5;
    // An exact row leaves the prefix at -1. An empty line ends the search even when a name is
    // given, as the last case shows.
    dialog.FindBestLocationRow(r.line, r.name, true, exact, prefix);
    EXPECT_EQ(exact, r.exact);
    EXPECT_EQ(prefix, r.prefix);
  }
}

TEST(BrowseDialogEntryMatchingTest, EntriesBySerialNumber) {
  CAddressBrowsingDlg dialog;
  const EntryPtr range = Range("100", "198", 1);
  const EntryPtr street = Street("", "Main", "St");
  // Takes the serial of the range on purpose, so that the result tells which list was searched.
  const EntryPtr sameSerial = Street("", "Oak", "Ave", range->m_serial);
  const EntryPtr noSerial = Street("", "Elm", "St", -1);
  dialog.m_rangeEntries = {range};
  dialog.m_locationEntries = {sameSerial, street, noSerial};
  EXPECT_EQ(dialog.FindEntryById(street->m_serial), street);
  // The range list is searched first.
  EXPECT_EQ(dialog.FindEntryById(range->m_serial), range);
  // -1 finds nothing, although the list holds an entry with that very serial.
  EXPECT_EQ(dialog.FindEntryById(-1), nullptr);
  EXPECT_EQ(dialog.FindEntryById(street->m_serial + 1000), nullptr);
  EntryPtr found;
  EXPECT_TRUE(dialog.FindLocationEntryById(range->m_serial, found));
  EXPECT_EQ(found, sameSerial);
  struct Prefix {
    const char* first;
    const char* second;
    int length;
  };
  // Counting stops at the first difference or at the end of the shorter text: A1 and B1 share 0,
  // not the later 1.
  for (const Prefix p : {Prefix{"", "", 0}, Prefix{"", "12", 0}, Prefix{"12", "", 0}, Prefix{"123", "12", 2},
                         Prefix{"12", "123", 2}, Prefix{"A1", "B1", 0}})
    EXPECT_EQ(CAddressBrowsingDlg::CommonPrefixLength(p.first, p.second), p.length) << p.first << "/" << p.second;
}

TEST(BrowseDialogEntryMatchingTest, StepsAndJoinedTexts) {
  const BD::BrowseStep typed("1 MAIN ST", "", "SPRINGFIELD IL", "MAIN ST", "1", "");
  BD::BrowseStep same = typed;
  same.entry = std::make_shared<CAddressBrowsingAnswer>();
  EXPECT_TRUE(same == typed);  // the entry is not compared
  BD::BrowseStep other = typed;
  other.secondary = "2";
  EXPECT_FALSE(other == typed);
  EXPECT_TRUE(BD::BrowseStep() == BD::BrowseStep(std::make_shared<CAddressBrowsingAnswer>()));
  // Empty texts are dropped together with their separator, so no doubled, leading or trailing
  // separator appears.
  EXPECT_EQ(BD::JoinNonEmptyTexts(std::vector<std::string>{"N", "", "MAIN", "ST", ""}, ' '), "N MAIN ST");
  EXPECT_EQ(BD::JoinNonEmptyTexts(std::vector<platform::CString>{"", "SPRINGFIELD IL"}, "\r\n"), "SPRINGFIELD IL");
  EXPECT_EQ(BD::JoinNonEmptyTexts(std::vector<platform::CString>{"1 MAIN ST", "", "X"}, "\r\n"), "1 MAIN ST\r\nX");
}

}  // namespace
