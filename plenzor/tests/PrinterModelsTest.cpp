/*
 * Checks the printer table through its public lookups: from a name to a row number, from a row to
 * its resolved names, pitch sets and flag bytes, and from a row or code to an emulation name.
 * Expected values are written out as literals tied to row numbers, so moving a row in the table
 * breaks these tests. Row 0 does double duty as the "(All)" row and as the answer for a name that
 * is not found. The last test walks the table from row 1 and feeds its names back into the lookup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/printer_models.h"

namespace {

using plenzor::PrinterIndexOf;
using plenzor::ResolvePrinterInfo;

// Lists the set bits in ascending order so that a set can be compared with a plain literal and a
// failure prints numbers. All 256 positions are looked at, so a stray bit far outside the expected
// values also shows up.
std::vector<int> Members(const std::bitset<256>& set) {
  std::vector<int> members;
  for (int i = 0; i < 256; ++i) {
    if (set.test(static_cast<std::size_t>(i))) members.push_back(i);
  }
  return members;
}

// Both ends are included: Range(1, 12) gives twelve values. A first above last gives an empty
// list.
std::vector<int> Range(int first, int last) {
  std::vector<int> members;
  for (int i = first; i <= last; ++i) members.push_back(i);
  return members;
}

struct IndexCase {
  std::string name;
  bool full;
  int row;
};

// The flag picks which of a row's two names is compared. "Mannesmann Tally MT691" finds row 66 as
// a full name but gives 0 as a type name, because the type name is spelled with an underscore.
// Case differences do not matter, and an empty name gives 0 in both modes.
TEST(PrinterModelsTest, IndexOfFindsTheFirstRowIgnoringCase) {
  const IndexCase cases[] = {
      {"Epson Compatible", true, 13},
      {"Genicom 4000 Series", true, 19},
      {"OTC Euroline", true, 33},
      {"epson compatible (alternate)", false, 14},
      {"Genicom 3000 Series", false, 18},
      {"", false, 0},
      {"", true, 0},
      {"Mannesmann_Tally MT691", false, 66},
      {"Mannesmann Tally MT691", true, 66},
      {"Mannesmann Tally MT691", false, 0},
      {"Pitney_Bowes", false, 36},
      {"Citizen America 1000", true, 5},
      {"CIE 1000 (DLP Emulation)", false, 5},
      {"Citizen_America 1000", false, 0},
      {"Jevra T100", false, 76},
      {"JEVRA T600", true, 81},
      {"No Such Printer", false, 0},
      {"Universal", false, 1},
  };
  for (const IndexCase& c : cases) {
    EXPECT_EQ(PrinterIndexOf(c.name, c.full), c.row) << '"' << c.name << "\" full " << c.full;
  }
}

struct RowCase {
  int row;
  std::string fullName;
  std::string typeName;
  std::string manufacturer;
  std::string model;
  std::vector<int> cpi;
  std::vector<int> lpi;
  int flags;
  int flags2;
};

// The names are separate data and cannot be derived from each other: row 5 has two quite different
// names, row 35 differs only by an underscore, and row 80 begins with "Jevra" while its
// manufacturer is "Jevra Software".
TEST(PrinterModelsTest, RowsResolveNamesSetsAndBytes) {
  const RowCase cases[] = {
      {0, "", "", "", "(All)", Range(1, 20), Range(1, 12), 0x20, 0x08},
      {5,
       "Citizen America 1000",
       "CIE 1000 (DLP Emulation)",
       "Citizen America",
       "1000",
       {10, 11, 12, 13, 15, 16},
       {6, 8},
       0x00,
       0x05},
      {26, "HP PCL", "HP PCL", "HP", "(All PCL Compatible)", Range(1, 20), Range(1, 12), 0x50, 0x08},
      {28, "Okidata Microline", "Okidata Microline", "Okidata", "Microline", {10, 12, 16, 20}, {6, 8}, 0x08, 0x08},
      {35, "Pitney Bowes W600 Series", "Pitney_Bowes W600 Series", "Pitney Bowes", "W600 Series", Range(1, 20),
       Range(1, 12), 0x26, 0x11},
      {66,
       "Mannesmann Tally MT691",
       "Mannesmann_Tally MT691",
       "Mannesmann Tally",
       "MT691",
       {5, 10, 12, 13, 15, 16, 20},
       {6, 8, 10},
       0x09,
       0x01},
      {1, "Universal", "Universal", "Universal", "(All)", Range(1, 20), Range(1, 12), 0x20, 0x01},
      {80, "Jevra T500", "Jevra T500", "Jevra Software", "T500", {7, 10, 12, 16, 20}, {6}, 0x46, 0x01},
      {81, "Jevra T600", "Jevra T600", "Jevra Software", "T600", Range(1, 20), Range(1, 12), 0x22, 0x00},
      {54,
       "Tally T6050",
       "Tally T6050",
       "Tally",
       "T6050",
       {5, 6, 7, 8, 9, 10, 12, 13, 15, 16, 17, 20},
       {1, 2, 3, 4, 5, 6, 8, 9, 10, 12},
       0x09,
       0x01},
  };
  for (const RowCase& c : cases) {
    const plenzor::TJevraPrinterInfo& info = ResolvePrinterInfo(static_cast<std::uint8_t>(c.row));
    // The checks below do not name the row themselves; the trace adds it to their failure
    // messages.
    SCOPED_TRACE("row " + std::to_string(c.row));
    EXPECT_TRUE(info.Resolved);
    EXPECT_EQ(info.FullName, c.fullName);
    EXPECT_EQ(info.TypeName, c.typeName);
    EXPECT_EQ(info.Manufacturer, c.manufacturer);
    EXPECT_EQ(info.Model, c.model);
    EXPECT_EQ(Members(info.CpiSet), c.cpi);
    EXPECT_EQ(Members(info.LpiSet), c.lpi);
    EXPECT_EQ(info.Flags, c.flags);
    EXPECT_EQ(info.Flags2, c.flags2);
  }
}

// Row 28 has row 13 as its parent and still reports its own emulation, 3, which is the code for
// "Epson".
TEST(PrinterModelsTest, ChildKeepsItsOwnEmulationAndParent) {
  EXPECT_EQ(ResolvePrinterInfo(28).Emulation, 3);
  EXPECT_EQ(ResolvePrinterInfo(28).Parent, 13);
  EXPECT_EQ(plenzor::PrinterEmulationNameOf(28), "Epson");
  EXPECT_EQ(plenzor::PrinterEmulationNameOf(50), "MT660");
}

// The top bit is ignored: 0x83 & 0x7F is 3, so it names "Epson", and 0x80 becomes 0, which has no
// name. 0xFF becomes 127, and like 8 and 9 it gives empty text.
TEST(PrinterModelsTest, EmulationNamesUseTheLowSevenBits) {
  const std::pair<int, std::string> cases[] = {{0, ""},         {1, "ANSI X3.64"},    {2, "DLP"},
                                               {0x83, "Epson"}, {7, "Serial Matrix"}, {8, ""},
                                               {9, ""},         {0x80, ""},           {0xFF, ""}};
  for (const auto& [code, name] : cases)
    EXPECT_EQ(plenzor::PrinterEmulationName(static_cast<std::uint8_t>(code)), name) << code;
}

// Row 46 takes its pitches from its parent 44, while 44 and 0 answer with themselves.
TEST(PrinterModelsTest, PitchRowIsTheParentOrTheRowItself) {
  const std::pair<int, int> cases[] = {{46, 44}, {44, 44}, {0, 0}, {66, 65}, {74, 53}, {37, 3}};
  for (const auto& [row, pitch] : cases)
    EXPECT_EQ(plenzor::PrinterPitchRow(static_cast<std::uint8_t>(row)), pitch) << row;
}

// Type names must lead back to exactly their own row, because the settings store a printer type by
// that name. Full names may be shared, and the lookup stops at the first match, so there the
// answer may be a lower row. Row 0 is left out because its names are empty.
TEST(PrinterModelsTest, EveryRowNameFindsItsRowUnlessAnEarlierRowSharesIt) {
  for (int row = 1; row < plenzor::kPrinterModelCount; ++row) {
    // The row functions take a byte, so the loop relies on the table having at most 256 rows.
    const auto r = static_cast<std::uint8_t>(row);
    const int byType = PrinterIndexOf(plenzor::PrinterName(r, false), false);
    EXPECT_EQ(byType, row) << plenzor::PrinterName(r, false);
    EXPECT_LE(PrinterIndexOf(plenzor::PrinterFullName(r), true), row);
  }
}

}  // namespace
