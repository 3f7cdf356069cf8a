/*
 * Covers the helpers that work on record fields: an ordered list of field ids without duplicates,
 * the test for fields the engine fills, the clean-up of ZIP text and the lookup of installed
 * printers. The field tests use literal ids, so a renumbered field shows up here as a failure. The
 * printer test replaces the system's list with its own, which keeps it independent of the machine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "generalcode/FieldRoutines.h"
#include "generalcode/RecordFieldNames.h"
#include "platform/printers.h"

namespace {

using namespace GeneralCode;

using platform::CString;

TEST(FieldIdListTest, AddsNamedFieldsOnceInOrder) {
  FieldIdList list;
  // -1 means two things here: no last index in an empty list, and no id at a position outside the
  // list.
  EXPECT_EQ(list.GetLastIndex(), -1);
  EXPECT_EQ(list.GetIdAt(0), -1);
  EXPECT_TRUE(list.Add(19));
  EXPECT_TRUE(list.Add(1));
  EXPECT_FALSE(list.Add(19));   // already listed
  EXPECT_FALSE(list.Add(126));  // no field has that id
  EXPECT_FALSE(list.Add(LAST_FIELD_INDEX));
  EXPECT_FALSE(list.Add(-1));
  // The four refused calls left no trace: two ids were accepted, so the last index is 1.
  EXPECT_EQ(list.GetLastIndex(), 1);
  EXPECT_EQ(list.GetIdAt(0), 19);
  EXPECT_EQ(list.GetIdAt(1), 1);
  EXPECT_EQ(list.GetIdAt(2), -1);
  EXPECT_EQ(list.GetIdAt(-1), -1);
}

TEST(FieldIdListTest, GeocodeFieldsReplaceTheList) {
  FieldIdList list;
  ASSERT_TRUE(list.Add(19));
  EXPECT_TRUE(list.ResetToGeocodeFields());
  ASSERT_EQ(list.GetLastIndex(), 5);
  // The six ids run from 267 to 272 in ascending order, and the 19 added before is gone.
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(list.GetIdAt(i), 267 + i);
  // A second reset starts from an empty list again.
  EXPECT_TRUE(list.ResetToGeocodeFields());
  EXPECT_EQ(list.GetLastIndex(), 5);
}

TEST(FieldRoutinesTest, EngineFilledFieldsAreExactlyTheListedOnes) {
  // The ids are spelled out separately from the code under test, so a field added to or dropped
  // from IsEngineFilledField must be changed here too, together with the count of 84.
  std::vector<int> expected;
  auto range = [&expected](int first, int last) {
    for (int id = first; id <= last; ++id) expected.push_back(id);
  };
  range(1, 25);
  for (int id : {27, 28, 35, 51, 54, 55}) expected.push_back(id);
  range(104, 108);
  range(112, 121);
  expected.push_back(162);
  expected.push_back(182);
  range(189, 195);
  expected.push_back(211);
  range(229, 232);
  expected.push_back(354);
  range(494, 497);
  for (int id : {499, 546, 553}) expected.push_back(id);
  range(556, 562);
  for (int id : {575, 598, 601, 606}) expected.push_back(id);
  range(610, 612);
  for (int id : {628, 631}) expected.push_back(id);
  ASSERT_EQ(expected.size(), 84u);
  int filled = 0;
  // Starts below the first id and runs past the last listed one, 631, so ids outside the list are
  // checked to be refused as well.
  for (int id = -1; id <= 700; ++id) {
    const bool listed = std::find(expected.begin(), expected.end(), id) != expected.end();
    EXPECT_EQ(IsEngineFilledField(id), listed) << id;
    filled += IsEngineFilledField(id) ? 1 : 0;
  }
  EXPECT_EQ(filled, 84);
}

TEST(FieldRoutinesTest, ZipTextIsNormalisedOrEmptied) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Five or nine digits are accepted, with surrounding white space ignored. Blanks and hyphens may
  // stand only after the fifth digit, where any run of them becomes one hyphen: 12345 - -6789
  // gives 12345-6789. A hyphen with nothing after it is dropped, and other input leaves the text
  // empty instead of half corrected.
  const Case cases[] = {
      {"  12345 6789  ", "12345-6789"},
      {"12345-6789", "12345-6789"},
      {"12345", "12345"},
      {"\t12345\r\n", "12345"},
      {"123456789", "12345-6789"},
      {"12345 - -6789", "12345-6789"},
      {"12345-", "12345"},
      {"1234", ""},
      {"12345-67", ""},
      {"12345-678A", ""},
      {"1234A-6789", ""},
      {"12345-67890", ""},
      {"12345 67 89", ""},
      {"", ""},
      {"    ", ""},
  };
  for (const Case& c : cases) {
    CString text(c.in);
    NormalizeZipText(text);
    EXPECT_EQ(text, c.out) << '"' << c.in << '"';
  }
}

TEST(FieldRoutinesTest, PrintersComeFromTheInstalledList) {
  platform::SetPrinterOverride(platform::PrinterSet{});
  // The old entry shows that the list is cleared even when the call reports that there are no
  // printers.
  std::vector<CString> names{"stale"};
  EXPECT_FALSE(ListPrinters(names));  // nothing installed
  EXPECT_TRUE(names.empty());
  EXPECT_FALSE(IsInstalledPrinter("Label Printer"));

  platform::SetPrinterOverride(platform::PrinterSet{{"Label Printer", "Office Laser"}, std::nullopt});
  ASSERT_TRUE(ListPrinters(names));
  EXPECT_EQ(names, (std::vector<CString>{"Label Printer", "Office Laser"}));
  // Letter case is ignored, but the whole name has to match: Office alone does not find Office
  // Laser.
  EXPECT_TRUE(IsInstalledPrinter("label PRINTER"));
  EXPECT_TRUE(IsInstalledPrinter("Office Laser"));
  EXPECT_FALSE(IsInstalledPrinter("Office"));
  EXPECT_FALSE(IsInstalledPrinter(""));
}

}  // namespace
