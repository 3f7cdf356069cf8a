/*
 * Pins the table that maps task property ids to an INI key, an owner list and a default text, and
 * checks that the property store follows it. The first tests compare the table with fixed totals
 * and samples, so a row that is added, lost or edited by mistake shows up. The section test covers
 * the second half of an address in the INI file, which is chosen from the id, the current template
 * and the mailer. The last test joins both: it writes nearly every property through one store and
 * reads it back through another and straight from the file.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "generalcode/ConfigAccess.h"
#include "platform/profile.h"
#include "tasksupport/TaskPropertyTable.h"
#include "tasksupport/USProperties.h"
#include "testing/environment.h"

namespace {

using platform::CString;
using USImplementation::CUSProperties;
using USImplementation::FindTaskPropertyRow;
using USImplementation::TaskPropertyRow;
using USImplementation::TaskPropertyRowCount;
using USImplementation::TaskPropertyRows;
using USImplementation::TaskPropertySection;

TEST(TaskPropertyTableTest, HasItsRowsAndIdsOnce) {
  // The loop below indexes the table up to this count, so a wrong count ends the test here. A new
  // row changes this number and also the totals per owner and per default at the end.
  ASSERT_EQ(TaskPropertyRowCount(), 612u);
  std::set<std::int32_t> ids;
  std::map<std::int32_t, int> perOwner;
  std::map<std::string, int> perDefault;
  for (std::size_t i = 0; i < TaskPropertyRowCount(); ++i) {
    const TaskPropertyRow& row = TaskPropertyRows()[i];
    EXPECT_NE(std::string(row.key), "") << row.id;
    if (!ids.insert(row.id).second) {
      // Only 7239 repeats, in two identical consecutive rows.
      EXPECT_EQ(row.id, 7239);
      // The index can't fall below 0: the first row is always new to the set, so a repeat is found
      // at row 1 at the earliest.
      const TaskPropertyRow& before = TaskPropertyRows()[i - 1];
      EXPECT_EQ(before.id, 7239);
      EXPECT_STREQ(before.key, row.key);
    }
    ++perOwner[row.ownerList];
    const std::string d = row.defaultText;
    ++perDefault[d.empty() ? "empty" : d == "0" ? "0" : "other"];
  }
  // One less than the number of rows, which allows exactly one repeat. A third row with 7239 would
  // pass the checks in the loop but fail here.
  EXPECT_EQ(ids.size(), 611u);
  // Both groupings split the same 612 rows, so each set of counts must add up to that: 502 + 48 +
  // 23 + 16 + 12 + 9 + 2, and 300 + 170 + 142. Moving a row to another owner changes two of the
  // counts.
  EXPECT_EQ(perOwner, (std::map<std::int32_t, int>{
                          {-1, 23}, {602, 502}, {6856, 48}, {6857, 9}, {6901, 16}, {7122, 12}, {7262, 2}}));
  EXPECT_EQ(perDefault, (std::map<std::string, int>{{"empty", 300}, {"0", 170}, {"other", 142}}));
}

TEST(TaskPropertyTableTest, RowsAreFoundById) {
  struct Case {
    std::int32_t id;
    const char* key;
    std::int32_t owner;
    const char* defaultText;
  };
  // Some keys appear under several ids, which is why a row is looked up by id and not by key.
  // CASING has the default 0 under 250 but 2 under 295, and MailAnywhereAccountNumber belongs to
  // list 602 under 7178 but to 6856 under 7179.
  const Case cases[] = {
      {150, "INIFilename", 602, "Vokra.INI"},
      {151, "CurrentTemplate", -1, "Generic Template"},
      {152, "TCFFilename", -1, "VokraUSConfig.tcf"},
      {250, "CASING", 602, "0"},
      {295, "CASING", 602, "2"},
      {278, "ListName", 602, ""},
      {300, "ListName", 602, ""},
      {414, "INTERNAL_CT_KEEP_NON_MAILING_CITY", 6856, ""},
      {526, "NonAdvertise", 602, "55.555"},
      {602, "NumNames", -1, "0"},
      {6706, "BreakIndicator", 602, "##"},
      {6843, "FerrolinVersion", 602, "1-Sep"},
      {6845, "Description", 6857, ""},
      {6851, "CurrentMailerTemplate", 6857, ""},
      {6864, "PermitNumber", 6856, ""},
      {6899, "IsThirdParty", 6857, "0"},
      {6904, "TrayLabel", 6901, ""},
      {7002, "RellquistPassword", 602, ""},
      {7097, "FacingSlipColumns", 7122, ""},
      {7178, "MailAnywhereAccountNumber", 602, ""},
      {7179, "MailAnywhereAccountNumber", 6856, ""},
      {7239, "MailDeliveryCheckBaseURL", 602, ""},
      {7260, "RellquistClientTrackingPassword", 7262, ""},
      {7278, "CT_PRIMARY_ADDRESS_LENGTH_LIMIT", 602, "1000"},
      {7292, "PRESORT_FERROLIN_INFORMED_TEMPLATE_CODE", 602, "A"},
      {7328, "SUITELINK_BUSINESS_OUTPUT", 602, "0"},
      {99556, "TVPitch", 602, "2"},
      {99561, "PageHeight", 602, "11"},
  };
  for (const Case& c : cases) {
    const TaskPropertyRow* row = FindTaskPropertyRow(c.id);
    ASSERT_NE(row, nullptr) << c.id;
    EXPECT_STREQ(row->key, c.key) << c.id;
    EXPECT_EQ(row->ownerList, c.owner) << c.id;
    EXPECT_STREQ(row->defaultText, c.defaultText) << c.id;
  }
  // Gaps between the used ids, as well as 0 and -1, must give null and not a neighbouring row.
  for (std::int32_t id : {100, 200, 201, 654, 6859, 7222, 0, -1}) EXPECT_EQ(FindTaskPropertyRow(id), nullptr) << id;
  // Every row is reached through its id (the first row of 7239).
  for (std::size_t i = 0; i < TaskPropertyRowCount(); ++i) {
    const TaskPropertyRow* row = FindTaskPropertyRow(TaskPropertyRows()[i].id);
    ASSERT_NE(row, nullptr);
    // Compares the key and not the row's address, because the second row of 7239 is answered with
    // the first one.
    EXPECT_STREQ(row->key, TaskPropertyRows()[i].key);
  }
}

// A default is the table's: the row's text, and empty for an id without a
// row, the in-memory ids 6859 and 7222 among them.
TEST(TaskPropertyTableTest, DefaultsAreTheTablesOwn) {
  for (std::size_t i = 0; i < TaskPropertyRowCount(); ++i) {
    // The pointer is used unchecked. This relies on every id of the table being found, which the
    // test before this one asserts.
    const TaskPropertyRow& row = *FindTaskPropertyRow(TaskPropertyRows()[i].id);
    EXPECT_EQ(USImplementation::GetPropertyDefault(row.id), CString(row.defaultText)) << row.id;
  }
  for (std::int32_t id : {100, 654, 6859, 7222, 0, -1}) {
    EXPECT_EQ(USImplementation::GetPropertyDefault(id), CString()) << id;
  }
}

TEST(TaskPropertyTableTest, SectionIsChosenById) {
  const CString current = "My Template";
  const CString mailer = "M7";
  // Many entries sit on both sides of a border, where a wrong comparison would show: 6797 and 6806
  // follow the current template while 6798 and 6805 do not, and 6844 to 6850 belong to the mailer
  // while 6843 and 6851 do not. The owner list has no say here: 6864 is owned by 6856 but still
  // goes to the current template.
  const std::map<std::int32_t, std::string> fixed = {
      {151, "TemplateNames"},
      {204, "TemplateNames"},
      {602, "TemplateNames"},
      {603, "TemplateNames"},
      {152, "ConfigFile"},
      {153, "ConfigFile"},
      {6798, "Generic Designer Template"},
      {6805, "Generic Designer Template"},
      {6844, "OSTREL:MAILER:M7"},
      {6850, "OSTREL:MAILER:M7"},
      {6856, "PermitNames"},
      {6857, "OSTREL:Mailers"},
      {6858, "IM_Configuration"},
      {7039, "IM_Configuration"},
      {6901, "LabelNames"},
      {7122, "FacingSlipNames"},
      {7139, "SortProperties"},
      {7140, "SortProperties"},
      {7262, "RellquistClientTemplateNames"},
      // The rest follow the current template, whatever list owns them.
      {150, "My Template"},
      {6797, "My Template"},
      {6806, "My Template"},
      {6843, "My Template"},
      {6851, "My Template"},
      {6864, "My Template"},
      {7259, "My Template"},
      {99561, "My Template"},
  };
  for (const auto& [id, section] : fixed) EXPECT_EQ(TaskPropertySection(id, current, mailer).str(), section) << id;
  // Without a mailer the prefix stands alone. The current template does not step in for it.
  EXPECT_EQ(TaskPropertySection(6845, current, "").str(), "OSTREL:MAILER:");
}

// Every row is reachable by id and key through the store: each id's value
// lands under its own key, and a store that starts afresh reads it back.
TEST(TaskPropertyTableTest, EveryRowIsStoredUnderItsKey) {
  testkit::IsolatedSystem system;
  testkit::ScopedEnv noLogSource{"OSTRELLOGINI", std::nullopt};
  // The current template and the list counts steer where others land.
  const std::set<std::int32_t> steering = {151, 602, 6856, 6857, 6901, 7122, 7262};
  CUSProperties writer;
  writer.Reset();
  for (std::size_t i = 0; i < TaskPropertyRowCount(); ++i) {
    const TaskPropertyRow& row = TaskPropertyRows()[i];
    if (steering.count(row.id) != 0) continue;
    // The value is made from the key and not from the id on purpose. Ids that share a key, such as
    // 250 and 295 with CASING, may land in the same place, and the later write then leaves the
    // same text there.
    ASSERT_FALSE(writer.WriteStoredProperty(row.id, "", "", CString("v:") + row.key).IsError()) << row.id;
  }
  CUSProperties reader;
  reader.Reset();
  for (std::size_t i = 0; i < TaskPropertyRowCount(); ++i) {
    const TaskPropertyRow& row = TaskPropertyRows()[i];
    if (steering.count(row.id) != 0) continue;
    CString section;
    CString key;
    CString defaultText;
    std::int32_t owner = 0;
    ASSERT_TRUE(reader.GetPropertyLocation(row.id, section, key, defaultText, owner));
    EXPECT_EQ(key, row.key);
    EXPECT_EQ(owner, row.ownerList);
    CString out;
    ASSERT_FALSE(reader.ReadStoredProperty(row.id, "", "", out).IsError()) << row.id;
    EXPECT_EQ(out.str(), std::string("v:") + row.key) << row.id;
    CString inFile;
    // Reads the file directly at the place the store reported. This shows that the value really
    // lies under that section and key, and that the reader did not answer from the table's
    // default.
    ASSERT_TRUE(Configuration::ReadConfigString(section, key, "", inFile, "Vokra.INI")) << row.id;
    EXPECT_EQ(inFile, out) << row.id;
  }
}

}  // namespace
