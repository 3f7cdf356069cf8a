// The result lister's texts and columns, worked without a window: range
// texts, cells by column level, and the level a queue of entries shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "browsedialog/AddressBrowsingLister.h"

namespace {

using AddressBrowsing::CAddressBrowsingAnswer;
using AddressBrowsing::BrowsingDialog::CAddressBrowsingLister;
using AddressBrowsing::BrowsingDialog::EntryPtr;
using AddressBrowsing::BrowsingDialog::EntryQueue;

// Checks how the lister turns entries into cell texts and how it picks its columns, without
// creating a window. The levels are single bits: 1 for states, 2 for cities, 4 for streets and 8
// for ranges. SetEntries derives the column level from the last entry and the level mask, and
// GetCellText then reads an entry by that level and the column number. Some tests set the column
// level directly to check the cells apart from that choice.
struct RangeRow {
  const char* low;
  const char* high;
  int parity;
  const char* primary;
  const char* secondary;
};

TEST(ListerCellsTest, RangeTexts) {
  // Both formatters get the same input and differ only when both ends are empty: "(All)" for the
  // primary, nothing for the secondary. A low end alone is shown without its parity. The arrow
  // replaces the dash only if both ends contain a dash themselves, so 10 to 1-20 still gives
  // "10-1-20". A parity other than 0, 1 or 2 leaves the brackets empty.
  const RangeRow rows[] = {
      {"100", "198", 1, "100-198 (Even)", "100-198 (Even)"},
      {"100", "198", 2, "100-198 (Odd)", "100-198 (Odd)"},
      {"100", "198", 0, "100-198 (Both)", "100-198 (Both)"},
      {"100", "198", 3, "100-198 ()", "100-198 ()"},
      {"1-10", "1-20", 0, "1-10->1-20 (Both)", "1-10->1-20 (Both)"},
      {"10", "1-20", 7, "10-1-20 ()", "10-1-20 ()"},
      {"12", "", 1, "12", "12"},
      {"", "", 3, "(All)", ""},
      {"", "8", 2, "-8 (Odd)", "-8 (Odd)"},
  };
  for (const RangeRow& row : rows) {
    CAddressBrowsingAnswer entry;
    entry.SetPrimaryRange(row.low, row.high);
    entry.m_primaryParity = row.parity;
    entry.SetSecondaryRange(row.low, row.high);
    entry.m_secondaryParity = row.parity;
    EXPECT_EQ(CAddressBrowsingLister::FormatPrimaryRange(entry).str(), row.primary) << row.low << " " << row.high;
    EXPECT_EQ(CAddressBrowsingLister::FormatSecondaryRange(entry).str(), row.secondary) << row.low << " " << row.high;
  }
}

// A range entry with every field the cells read.
std::shared_ptr<CAddressBrowsingAnswer> RangeEntry() {
  auto entry = std::make_shared<CAddressBrowsingAnswer>();
  entry->State = "IL";
  entry->m_stateText = "ILLINOIS";
  entry->City = "SPRINGFIELD";
  entry->PreDirectional = "N";
  entry->StreetName = "MAIN";
  entry->Suffix = "ST";
  entry->PostDirectional = "SW";
  entry->UnitDesignator = "APT";
  entry->SetPrimaryRange("100", "198");
  entry->m_primaryParity = 1;
  entry->SetSecondaryRange("1", "9");
  entry->m_secondaryParity = 2;
  entry->ZipCode = "62704";
  entry->AddOn = "1234";
  entry->Business = "ACME";       // the firm, as the dialog stores it
  entry->RecordName = "RECORD";   // never the Firm cell
  entry->m_recordType = 4;
  entry->m_matchMark = 2;
  return entry;
}

struct CellRow {
  unsigned level;
  int column;
  const char* text;
};

// One range entry is read at each level, so the text depends on the lister's level and not on what
// the entry is. A column outside the level's set, such as -1 or 7 at level 8, gives an empty text,
// and so does a level that isn't one of the four bits, such as 3.
TEST(ListerCellsTest, CellsFollowTheShownLevelNotTheEntry) {
  const CellRow rows[] = {
      {1, 0, "IL"},         {1, 1, "ILLINOIS"},  {1, 2, ""},
      {2, 0, "SPRINGFIELD"}, {2, 1, "IL"},        {2, 2, ""},
      {4, 0, "N"},          {4, 1, "MAIN"},      {4, 2, "ST"},           {4, 3, "SW"}, {4, 4, ""},
      {8, 0, "*"},          {8, 1, "100-198 (Even)"}, {8, 2, "APT"},    {8, 3, "1-9 (Odd)"},
      {8, 4, "62704-1234"}, {8, 5, "ACME"},      {8, 6, "R"},            {8, 7, ""},  {8, -1, ""},
      {0, 0, ""},           {3, 0, ""},          {16, 1, ""},
  };
  auto entry = RangeEntry();
  CAddressBrowsingLister lister;
  for (const CellRow& row : rows) {
    lister.m_columnLevel = row.level;
    EXPECT_EQ(lister.GetCellText(*entry, row.column).str(), row.text) << row.level << "/" << row.column;
  }
}

// Only marks 1 and 2 show the star. Record types are numbered from 0 in the order F, G, H, P, R,
// S, where R is covered by the test above; numbers outside 0 to 5 show nothing.
TEST(ListerCellsTest, MarkAndTypeCells) {
  const struct {
    int matchMark;
    int recordType;
    const char* mark;
    const char* type;
  } rows[] = {
      {0, 0, "", "F"}, {1, 1, "*", "G"}, {2, 2, "*", "H"}, {3, 3, "", "P"},
      {-1, 5, "", "S"}, {1, 6, "*", ""}, {0, -1, "", ""},  {0, 7, "", ""},
  };
  CAddressBrowsingLister lister;
  lister.m_columnLevel = 8;
  for (const auto& row : rows) {
    auto entry = RangeEntry();
    entry->m_matchMark = row.matchMark;
    entry->m_recordType = row.recordType;
    EXPECT_EQ(lister.GetCellText(*entry, 0).str(), row.mark) << row.matchMark;
    EXPECT_EQ(lister.GetCellText(*entry, 6).str(), row.type) << row.recordType;
  }
}

// Each level keeps the fields of the levels below it and adds its own, so an entry of level 8 also
// has a state, a city and a street. The lister has to go by the deepest field filled.
EntryPtr EntryOfLevel(int level) {
  auto entry = std::make_shared<CAddressBrowsingAnswer>();
  entry->State = "IL";
  if (level >= 2) entry->City = "SPRINGFIELD";
  if (level >= 4) entry->StreetName = "MAIN";
  if (level >= 8) entry->SetRecordType("S");
  return entry;
}

// The result is the highest bit of the mask that isn't above the last entry's level; the first
// entry has no say. A last level of 8 with mask 7 falls back to 4, and with mask 3 to 2. A last
// level of 4 with mask 8 finds no bit and gives 0.
TEST(ListerCellsTest, TheLastEntryAndTheMaskChooseTheColumns) {
  const struct {
    int firstLevel;
    int lastLevel;
    unsigned mask;
    unsigned columns;
  } rows[] = {
      {1, 1, 7, 1}, {2, 2, 7, 2}, {4, 4, 7, 4}, {1, 8, 7, 4}, {8, 8, 8, 8},
      {8, 4, 8, 0}, {4, 1, 8, 0}, {8, 2, 7, 2}, {2, 8, 15, 8}, {4, 8, 3, 2},
  };
  for (const auto& row : rows) {
    CAddressBrowsingLister lister;
    // Set before SetEntries, which is where the mask is applied.
    lister.m_levelMask = row.mask;
    EntryQueue entries{EntryOfLevel(row.firstLevel), EntryOfLevel(row.lastLevel)};
    lister.SetEntries(&entries);
    EXPECT_EQ(lister.m_columnLevel, row.columns) << row.firstLevel << " " << row.lastLevel << " " << row.mask;
    // The lister keeps a pointer to the caller's queue, not a copy, so the queue has to outlive
    // its use there.
    EXPECT_EQ(lister.m_entries, &entries);
  }
}

// An empty queue has no last entry to take a level from, so the city columns stay. A null queue
// keeps them too, but it detaches the list: rows then give null and the selected serial is -1.
TEST(ListerCellsTest, NoEntriesKeepTheColumns) {
  CAddressBrowsingLister lister;
  lister.m_levelMask = 7;
  EntryQueue cities{EntryOfLevel(2)};
  lister.SetEntries(&cities);
  ASSERT_EQ(lister.m_columnLevel, 2u);
  EntryQueue none;
  lister.SetEntries(&none);
  EXPECT_EQ(lister.m_columnLevel, 2u);
  lister.SetEntries(nullptr);
  EXPECT_EQ(lister.m_columnLevel, 2u);
  EXPECT_EQ(lister.m_entries, nullptr);
  EXPECT_EQ(lister.GetEntryAt(0), nullptr);
  EXPECT_EQ(lister.GetSelectedEntryId(), -1);
}

TEST(ListerCellsTest, EntriesByRow) {
  CAddressBrowsingLister lister;
  EntryQueue entries{EntryOfLevel(2), EntryOfLevel(4)};
  lister.SetEntries(&entries);
  // Row -1, which stands for no selection, and the row just past the end both give null, so a
  // caller can pass a selection on unchecked but must test the result.
  EXPECT_EQ(lister.GetEntryAt(-1), nullptr);
  EXPECT_EQ(lister.GetEntryAt(0), entries[0]);
  EXPECT_EQ(lister.GetEntryAt(1), entries[1]);
  EXPECT_EQ(lister.GetEntryAt(2), nullptr);
}

}  // namespace
