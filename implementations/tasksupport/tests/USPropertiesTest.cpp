/*
 * Exercises the property store CUSProperties through numeric ids, and WriteTwoByteField through a
 * real file and a stream with limited room. StoreTest runs each of its cases against an INI and a
 * JSON configuration, while StoreFileTest works on the settings file itself. The usual path is a
 * write through one store, then a read through a new store, whose empty cache forces the value to
 * come from the configuration, or a direct look at the stored text. Values meant to stay in memory
 * are told apart because a new store does not see them. The fixtures replace the configuration,
 * system and environment before each test, so the expected defaults hold whatever ran earlier.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "errorhandling/ResultCodes.h"
#include "filehandling/OstrelFile.h"
#include "filehandling/PathHelpers.h"
#include "generalcode/ConfigAccess.h"
#include "generalcode/ConfigJSON.h"
#include "platform/clock.h"
#include "platform/printers.h"
#include "platform/profile.h"
#include "tasksupport/AdaptiveHuffmanCoder.h"
#include "tasksupport/USProperties.h"
#include "testing/environment.h"
#include "testing/fresh_configuration.h"
#include "testing/tempdir.h"

namespace {

using ErrorHandling::CGenericError;
using platform::CString;
using USImplementation::CUSProperties;
namespace ResultCode = ErrorHandling::ResultCode;

// The time of day matters as well as the date: property 653 turns 10:00:00 into the sequence id
// "100000".
constexpr std::int64_t kJan2 = 1704189600;  // 2024-01-02 10:00:00 UTC

enum class Backend { Ini, Json };

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Backend. Without it a failing case would show the parameter as raw bytes.
void PrintTo(Backend backend, std::ostream* os) { *os << (backend == Backend::Ini ? "INI" : "JSON"); }

// The result becomes the last part of the test name, as in Backends/StoreTest.TypedAccessors/Ini.
// GoogleTest accepts only letters, digits and underscores here, and the names must be unique.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Ini ? "Ini" : "Json";
}

class StoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  // Runs after the fixture's members are constructed, so logs.path() already exists when the JSON
  // text is built. The configuration is loaded before a test creates its first store.
  void SetUp() override {
    // The JSON configuration also configures the logger: keep its files here.
    if (GetParam() == Backend::Json) {
      Configuration::LoadJsonConfiguration(R"({"Logging":{"LogDirectory":")" + logs.path() + R"("}})");
    }
    platform::SetTimeZone("UTC");
    // A fixed clock makes generated values exact. SequenceIdComesFromTheClockOnce moves it on by
    // hand.
    platform::SetManualClock(kJan2);
  }
  // GoogleTest calls this even when a failed ASSERT ends the test body early, so a manual clock or
  // printer set does not leak into the next test.
  void TearDown() override {
    platform::ClearManualClock();
    platform::SetPrinterOverride(std::nullopt);
  }

  bool Json() const { return GetParam() == Backend::Json; }

  // A store as a task has it after creating it.
  static std::unique_ptr<CUSProperties> NewStore() {
    // Each call gives a store with its own cache and its own current template. Reset comes before
    // the first access, and the caller owns the result.
    auto store = std::make_unique<CUSProperties>();
    store->Reset();
    return store;
  }

  // A failed read is recorded against the id but does not stop the test, and the text left in out
  // is still returned. Tests that expect an error call GetStringProperty themselves.
  static std::string Get(CUSProperties& store, std::int32_t id) {
    CString out;
    const CGenericError e = store.GetStringProperty(id, out);
    EXPECT_FALSE(e.IsError()) << id << ": " << e.message;
    return out.str();
  }

  // Only for writes that should succeed. The id in the message tells which call failed, since the
  // reported line is the one in this helper.
  static void Set(CUSProperties& store, std::int32_t id, const std::string& value) {
    const CGenericError e = store.SetStringProperty(id, value);
    EXPECT_FALSE(e.IsError()) << id << ": " << e.message;
  }

  // What a fresh store (nothing cached) reads.
  static std::string Fresh(std::int32_t id) { return Get(*NewStore(), id); }

  // The stored text of a key, wherever the configuration keeps it.
  static std::string Stored(const std::string& section, const std::string& key,
                            const std::string& fileName = "Vokra.INI") {
    CString out;
    if (!Configuration::ReadConfigString(section.c_str(), key.c_str(), "<none>", out, fileName.c_str())) {
      return "<none>";
    }
    return out.str();
  }

  // Members are constructed in this order and destroyed in reverse, so the configuration is
  // replaced first and put away last.
  testkit::FreshConfiguration freshConfiguration;
  testkit::IsolatedSystem system;
  testkit::TempDir logs;
  // PasswordsNeverReachTheLog gives this variable the path of a logging settings file. Here it
  // gets no value, so a setting in the caller's environment does not steer the tests.
  testkit::ScopedEnv noLogSource{"OSTRELLOGINI", std::nullopt};
};

// TEST_P cases run only through an instantiation. This one runs each StoreTest case twice, once
// for each backend.
INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values(Backend::Ini, Backend::Json), BackendName);

TEST_P(StoreTest, NewStoreHasItsDefaults) {
  // Built without NewStore on purpose: the defaults have to be there straight after construction,
  // before Reset is called.
  CUSProperties store;
  EXPECT_EQ(Get(store, 150), "Vokra.INI");
  EXPECT_EQ(Get(store, 813), "0");
  EXPECT_EQ(Get(store, 303), "-1");
  // The in-memory ids without a row in the table start empty.
  EXPECT_EQ(Get(store, 7222), "");
  EXPECT_EQ(Get(store, 6859), "");
  EXPECT_EQ(Get(store, 175), "\t");
  EXPECT_EQ(Get(store, 654), "0");
  EXPECT_EQ(USImplementation::GetPropertyDefault(7222), "");
  // UnknownIdsAreRefused shows that 100 is no valid id. Asking for its default still gives an
  // empty text and not an error.
  EXPECT_EQ(USImplementation::GetPropertyDefault(100), "");
  store.Reset();
  EXPECT_EQ(Get(store, 151), "Generic Template");
}

TEST_P(StoreTest, TemplatePropertiesShareKeysAndRoundTrip) {
  auto store = NewStore();
  // 250 and 295 share the key CASING but have different defaults, "0" and "2". The default belongs
  // to the id and applies only until the key is written; from then on both read the same text.
  EXPECT_EQ(Get(*store, 250), "0");
  EXPECT_EQ(Get(*store, 295), "2");
  Set(*store, 295, "1");
  // 250 was read as "0" just before, so this also checks that a write through 295 replaces what
  // the same store has cached for 250.
  EXPECT_EQ(Get(*store, 250), "1");
  EXPECT_EQ(Fresh(250), "1");
  EXPECT_EQ(Fresh(295), "1");
  EXPECT_EQ(Stored("Generic Template", "CASING"), "1");
  // The template joins the template list once, however often it is written.
  Set(*store, 295, "0");
  // A third write under the same template, through another key. NumNames must still be "1"
  // afterwards.
  Set(*store, 551, "4.5");
  std::vector<CString> names;
  NewStore()->GetNameList(602, names);
  EXPECT_EQ(names, std::vector<CString>{"Generic Template"});
  EXPECT_EQ(Stored("TemplateNames", "NumNames"), "1");
  EXPECT_EQ(Fresh(551), "4.5");
}

TEST_P(StoreTest, TemplateSwitchWritesIntoTheNamedTemplate) {
  // The current template is state of each store. Writing 151 changes it for this store and saves
  // the name; another store starts in "Generic Template" and follows the saved name only once 151
  // is read. Reading 276 before or after 151 therefore gives different results.
  auto store = NewStore();
  Set(*store, 151, "Invoices");
  Set(*store, 276, "yes");
  EXPECT_EQ(Stored("Invoices", "CR_SHOW_PAGE_SETUP"), "yes");
  EXPECT_EQ(Stored("TemplateNames", "CurrentTemplate"), "Invoices");
  auto fresh = NewStore();
  EXPECT_EQ(Get(*fresh, 276), "");           // still in "Generic Template"
  EXPECT_EQ(Get(*fresh, 151), "Invoices");  // reading the template switches to it
  EXPECT_EQ(Get(*fresh, 276), "yes");
  // An empty name is the generic template, and is written as such.
  Set(*store, 151, "");
  EXPECT_EQ(Stored("TemplateNames", "CurrentTemplate"), "Generic Template");
  EXPECT_EQ(Get(*store, 276), "");
}

TEST_P(StoreTest, ListOwnedSectionsAreIndexedInTheirLists) {
  // Writing a property for a named permit also enters the name in the permit list. Three writes
  // with two distinct names leave a count of 2, in the order of first use.
  auto store = NewStore();
  ASSERT_FALSE(store->SetProperty(6864, "Permit A", "", "123").IsError());
  ASSERT_FALSE(store->SetProperty(6864, "Permit B", "", "456").IsError());
  ASSERT_FALSE(store->SetProperty(6865, "Permit A", "", "Springfield").IsError());
  auto fresh = NewStore();
  CString out;
  ASSERT_FALSE(fresh->GetProperty(6864, "Permit B", "", out).IsError());
  EXPECT_EQ(out, "456");
  std::vector<CString> permits;
  fresh->GetNameList(6856, permits);
  EXPECT_EQ(permits, (std::vector<CString>{"Permit A", "Permit B"}));
  EXPECT_EQ(Stored("PermitNames", "PermitCount"), "2");

  // Mailer properties live in the section of the current mailer template.
  Set(*store, 6851, "M1");
  Set(*store, 6845, "Monthly mailer");
  EXPECT_EQ(Stored("OSTREL:MAILER:M1", "Description"), "Monthly mailer");
  fresh = NewStore();
  EXPECT_EQ(Get(*fresh, 6845), "");
  Set(*fresh, 6851, "M1");
  EXPECT_EQ(Get(*fresh, 6845), "Monthly mailer");
  std::vector<CString> mailers;
  fresh->GetNameList(6857, mailers);
  EXPECT_EQ(mailers, std::vector<CString>{"OSTREL:MAILER:M1"});
}

TEST_P(StoreTest, ZipListsSpreadOverNumberedKeys) {
  auto store = NewStore();
  // Two items write three keys: SCFZip0, SCFZip1 and an empty SCFZip2 that marks the end. Without
  // that end mark, items left from a longer list could be read as part of a shorter one.
  Set(*store, 618, "30100,30200");
  EXPECT_EQ(Stored("Generic Template", "SCFZip0"), "30100");
  EXPECT_EQ(Stored("Generic Template", "SCFZip1"), "30200");
  EXPECT_EQ(Stored("Generic Template", "SCFZip2"), "");
  EXPECT_EQ(Fresh(618), "30100,30200");

  // Clearing the list must also blank SCFZip1, which still held "30200" from the write above.
  Set(*store, 618, "");
  EXPECT_EQ(Stored("Generic Template", "SCFZip0"), "");
  EXPECT_EQ(Stored("Generic Template", "SCFZip1"), "");
  EXPECT_EQ(Fresh(618), "");

  Set(*store, 626, "a,,b");
  EXPECT_EQ(Fresh(626), "a");  // the empty item ends the list

  // A named key is an ordinary value.
  ASSERT_FALSE(store->SetPropertyByKey(6746, "ICZip", "x").IsError());
  CString out;
  ASSERT_FALSE(NewStore()->GetPropertyByKey(6746, "ICZip", out).IsError());
  EXPECT_EQ(out, "x");
  EXPECT_EQ(Stored("Generic Template", "ICZip0"), "<none>");

  // 588 keeps its own key as well.
  Set(*store, 588, "1,2");
  EXPECT_EQ(Stored("Generic Template", "Zip0"), "1");
  EXPECT_EQ(Stored("Generic Template", "Zip1"), "2");
  EXPECT_EQ(Stored("Generic Template", "Zip2"), "");
  EXPECT_EQ(Stored("Generic Template", "DDUZip"), "1,2");
  EXPECT_EQ(Fresh(588), "1,2");

  // At most 1,001 values are read.
  std::string many;
  // The values run from 10000 to 11004, so each has five digits and takes six characters with its
  // comma.
  for (int i = 0; i < 1005; ++i) many += (i == 0 ? "" : ",") + std::to_string(10000 + i);
  Set(*store, 7238, many);
  // 1,001 items of six characters, less the comma after the last, are 6,005 characters. The list
  // read back ends with 11000, and the last four values are left out.
  EXPECT_EQ(Fresh(7238), many.substr(0, 1001 * 6 - 1));
}

TEST_P(StoreTest, TemplateListsHideInternalNamesAndCarryTheirDates) {
  auto store = NewStore();
  // Of the six entries only two are stored: the second B, the empty entry, the generic template
  // and the working template are dropped. B stays before A, so the order given is kept and not
  // sorted.
  Set(*store, 605, "B;A;B;;Generic Template;WorkingTemplate3");
  EXPECT_EQ(Stored("TemplateNames", "NumNames"), "2");
  EXPECT_EQ(Stored("TemplateNames", "N0"), "B");
  EXPECT_EQ(Stored("TemplateNames", "N1"), "A");
  EXPECT_EQ(Fresh(605), "B;A");
  // 601 stores a text for one template, and 610 reads the list as name:text pairs. B has no text
  // and still appears, as "B:".
  ASSERT_FALSE(store->SetProperty(601, "A", "", "x").IsError());
  EXPECT_EQ(Fresh(610), "B:;A:x");

  // A missing entry reads as the count's default, "0".
  ASSERT_FALSE(store->SetProperty(602, "TemplateNames", "N1", "").IsError());
  std::vector<CString> names;
  NewStore()->GetNameList(602, names);
  EXPECT_EQ(names, std::vector<CString>{"B"});
  Configuration::SectionMap without;
  without["NumNames"] = "2";
  without["N0"] = "B";
  // Writes the section as a whole, so the empty N1 from before is gone while NumNames still
  // promises two entries.
  Configuration::WriteConfigSection("TemplateNames", without, "Vokra.INI");
  NewStore()->GetNameList(602, names);
  EXPECT_EQ(names, (std::vector<CString>{"B", "0"}));
}

TEST_P(StoreTest, PrintersFanOutAndAreChecked) {
  // Two known printers and no default one. The missing default decides what an empty name does
  // further down.
  platform::SetPrinterOverride(platform::PrinterSet{{"Laser", "Label Writer"}, std::nullopt});
  auto store = NewStore();
  EXPECT_EQ(Get(*store, 609), "Laser;Label Writer");
  // One write to 327 sets the thirteen ids below. The name is stored as it was given, "laser", and
  // not in the spelling of the printer list.
  Set(*store, 327, "laser");  // letter case does not matter for the check
  for (std::int32_t id : {328, 329, 330, 331, 333, 379, 378, 332, 651, 7117, 7120, 657, 356}) {
    EXPECT_EQ(Fresh(id), "laser") << id;
  }
  EXPECT_EQ(Fresh(327), "laser");
  // Once one of the ids holds another printer there is no common name to report, so 327 reads as
  // empty.
  Set(*store, 332, "Label Writer");
  EXPECT_EQ(Fresh(327), "");

  // A refused name must not replace the stored one: 328 still reads "laser" afterwards.
  CGenericError e = store->SetStringProperty(328, "Nope");
  EXPECT_EQ(e.type, 2);
  EXPECT_EQ(e.code, ResultCode::InvalidArgument);
  EXPECT_EQ(e.message, "Nope is not a valid printer name.");
  EXPECT_EQ(Fresh(328), "laser");
  // 348 lifts the check for 328 only in part of the ids: 330 goes on refusing unknown names until
  // 349 is set.
  Set(*store, 348, "2");  // reports not printed: any name
  Set(*store, 328, "Nope");

  // Tray labels follow LabelsDestination.
  EXPECT_TRUE(store->SetStringProperty(330, "Nope").IsError());
  Set(*store, 349, "3");
  Set(*store, 330, "Nope");

  // An empty name takes the default printer, or empties them all.
  Set(*store, 327, "");
  EXPECT_EQ(Fresh(356), "");
  platform::SetPrinterOverride(platform::PrinterSet{{"Laser", "Label Writer"}, "Label Writer"});
  Set(*store, 327, "");
  EXPECT_EQ(Fresh(7120), "Label Writer");
}

TEST_P(StoreTest, ReportSwitchesFanOut) {
  auto store = NewStore();
  EXPECT_EQ(Get(*store, 334), "0");
  // Writing "1" switches on ten settings, each stored as "-1", while 334 itself reads back as "1".
  Set(*store, 334, "1");
  for (std::int32_t id : {340, 335, 336, 337, 339, 338, 355, 361, 362, 7110}) EXPECT_EQ(Fresh(id), "-1") << id;
  EXPECT_EQ(Fresh(334), "1");
  // 7110 is switched by 334 but does not count when 334 is read, so 334 stays "1". Switching off
  // 361 does turn it to "0".
  ASSERT_FALSE(store->SetBoolProperty(7110, false).IsError());
  EXPECT_EQ(Fresh(334), "1");
  ASSERT_FALSE(store->SetBoolProperty(361, false).IsError());
  EXPECT_EQ(Fresh(334), "0");
  // 654 lives in memory.
  Set(*store, 654, "5");
  EXPECT_EQ(Get(*store, 654), "-1");
  EXPECT_EQ(Fresh(654), "0");
}

TEST_P(StoreTest, SequenceIdComesFromTheClockOnce) {
  auto store = NewStore();
  // The first read makes the id from the clock, 10:00:00 as "100000", and the store keeps it. Five
  // seconds later the same store must still give the same id.
  EXPECT_EQ(Get(*store, 653), "100000");
  platform::AdvanceManualClock(5000);
  EXPECT_EQ(Get(*store, 653), "100000");
  // The empty text goes to the configuration, yet this store goes on using the id it has already
  // made.
  Set(*store, 653, "");
  EXPECT_EQ(Get(*store, 653), "100000");
  EXPECT_EQ(Stored("Generic Template", "SequenceID"), "");
  Set(*store, 653, "ABC");
  EXPECT_EQ(Get(*store, 653), "ABC");
  EXPECT_EQ(Fresh(653), "ABC");
  // A stored id wins over the clock; an empty write then makes a new one.
  auto other = NewStore();
  // This store has made no id of its own, so the empty write leads to a new one from the clock,
  // now 10:00:05.
  Set(*other, 653, "");
  EXPECT_EQ(Get(*other, 653), "100005");
}

TEST_P(StoreTest, ProductConfigurationRoundTrips) {
  auto store = NewStore();
  // Starts with a text so that the check below proves the failed read empties it. An unknown id,
  // in contrast, leaves the output alone.
  CString out = "old";
  CGenericError e = store->GetStringProperty(7294, out);
  EXPECT_EQ(e.message, "Error retrieving data file paths");
  EXPECT_EQ(out, "");

  // One directory is expanded into ten fields, some the directory itself and some a data file in
  // it. Slashes are turned into backslashes.
  Set(*store, 7294, "/data/us");
  const std::string f = "\\data\\us";
  const std::string expected = f + "\t" + f + "\\DPV.cas\t" + f + "\\EWS.cas\t" + f + "\\Geocode.cas\t" + f +
                               "\\LACSLink.cas\t" + f + "\\RTS.hs9\t" + f + "\t" + f + "\t" + f + "\\SuiteLink.cas\t" +
                               f;
  EXPECT_EQ(Fresh(7294), expected);
  // Only the first character of 175 is used as the separator, so ";x" gives plain semicolons. The
  // read below uses the same store, since a new one separates with tabs as above.
  Set(*store, 175, ";x");
  std::string semicolons = expected;
  for (char& c : semicolons) {
    if (c == '\t') c = ';';
  }
  EXPECT_EQ(Get(*store, 7294), semicolons);
  EXPECT_EQ(store->SetStringProperty(7294, "").message, "Empty data path");
  EXPECT_EQ(store->SetStringProperty(7294, "a;b").message, "Invalid data path");

  Set(*store, 7300, "Mailer Pro");
  EXPECT_EQ(Fresh(7300), "Mailer Pro");
  EXPECT_EQ(store->SetStringProperty(7300, "").message, "Empty Tolvane product config");

  Set(*store, 7301, "TRACE");
  EXPECT_EQ(Fresh(7301), "TRACE");
  EXPECT_EQ(store->SetStringProperty(7301, "LOUD").message, "Invalid log level");
  EXPECT_EQ(store->SetStringProperty(7301, "").message, "Empty log level");
  EXPECT_EQ(Fresh(7301), "TRACE");
}

TEST_P(StoreTest, PasswordsAreStoredProtectedAndReadBackPlain) {
  auto store = NewStore();
  // The stored text starts with '#', which marks it as protected and tells a later read to decode
  // it.
  Set(*store, 7002, "pa55word");
  const std::string stored = Stored("Generic Template", "RellquistPassword");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored[0], '#');
  EXPECT_EQ(stored.find("pa55word"), std::string::npos);
  EXPECT_EQ(Fresh(7002), "pa55word");
  // The plain read gives the stored form.
  CString raw;
  ASSERT_FALSE(NewStore()->ReadStoredProperty(7002, "", "", raw).IsError());
  EXPECT_EQ(raw, stored);

  // 7260 keeps one password for each named client, and writing it also enters the client in the
  // list read through 7262.
  ASSERT_FALSE(store->SetProperty(7260, "Client 1", "", "s3cret").IsError());
  CString out;
  ASSERT_FALSE(NewStore()->GetProperty(7260, "Client 1", "", out).IsError());
  EXPECT_EQ(out, "s3cret");
  std::vector<CString> clients;
  NewStore()->GetNameList(7262, clients);
  EXPECT_EQ(clients, std::vector<CString>{"Client 1"});

  Set(*store, 7002, "");
  EXPECT_EQ(Stored("Generic Template", "RellquistPassword"), "");
  EXPECT_EQ(Fresh(7002), "");

  // A value that is not a protected text stays as it is; a damaged one
  // fails and is handed back as stored.
  ASSERT_FALSE(store->WriteStoredProperty(7002, "", "", "plain").IsError());
  EXPECT_EQ(Fresh(7002), "plain");
  ASSERT_FALSE(store->WriteStoredProperty(7002, "", "", "#").IsError());
  auto fresh = NewStore();
  // Emptied first, so that finding "#" afterwards proves that the failed read itself handed it
  // back.
  out = "";
  EXPECT_EQ(fresh->GetStringProperty(7002, out).message, "Data source buffer is NULL");
  EXPECT_EQ(out, "#");
  ASSERT_FALSE(store->WriteStoredProperty(7002, "", "", "#@@@@").IsError());
  EXPECT_TRUE(NewStore()->GetStringProperty(7002, out).IsError());
  EXPECT_EQ(out, "#@@@@");
}

TEST_P(StoreTest, CoderTreeComesFromTheSettingsWithTheBuiltInTreeAsDefault) {
  auto store = NewStore();
  // The built-in tree written out as the setting gives the same stored text.
  Set(*store, 7002, "pa55word");
  // Coded while no tree is set, this text is the reference for the comparisons below.
  const std::string builtIn = Stored("Generic Template", "RellquistPassword");
  Configuration::WriteConfigString(USImplementation::kProtectedValueSection,
                                   USImplementation::kProtectedValueTreeKey,
                                   FormatHuffmanStartTree(BuiltInHuffmanStartTree()).c_str(), "Vokra.INI");
  Set(*NewStore(), 7002, "pa55word");
  EXPECT_EQ(Stored("Generic Template", "RellquistPassword"), builtIn);

  // Another tree codes differently and reads its own values.
  Configuration::WriteConfigString(USImplementation::kProtectedValueSection,
                                   USImplementation::kProtectedValueTreeKey, "2,-1,0,1;1,0,1,256;1,0,1,257",
                                   "Vokra.INI");
  // A new store writes here, so the result does not depend on a tree that an earlier store may
  // have kept.
  Set(*NewStore(), 7002, "pa55word");
  EXPECT_NE(Stored("Generic Template", "RellquistPassword"), builtIn);
  EXPECT_EQ(Fresh(7002), "pa55word");

  // A tree that cannot work refuses both ways and writes nothing.
  Configuration::WriteConfigString(USImplementation::kProtectedValueSection,
                                   USImplementation::kProtectedValueTreeKey, "1,2,3", "Vokra.INI");
  const std::string before = Stored("Generic Template", "RellquistPassword");
  // The coding fails before anything is stored, so the text written with the previous tree must
  // still be there unchanged.
  const CGenericError e = NewStore()->SetStringProperty(7002, "other");
  EXPECT_EQ(e.type, 2);
  EXPECT_EQ(e.code, ResultCode::InvalidArgument);
  EXPECT_EQ(Stored("Generic Template", "RellquistPassword"), before);
  CString out;
  EXPECT_TRUE(NewStore()->GetStringProperty(7002, out).IsError());
  EXPECT_EQ(out.str(), before);
}

TEST_P(StoreTest, TypedAccessors) {
  auto store = NewStore();
  ASSERT_FALSE(store->SetBoolProperty(266, true).IsError());
  // True is stored as "-1", not "1".
  EXPECT_EQ(Fresh(266), "-1");
  bool on = false;
  ASSERT_FALSE(NewStore()->GetBoolProperty(266, on).IsError());
  EXPECT_TRUE(on);
  ASSERT_FALSE(store->SetIntProperty(579, -42).IsError());
  int value = 0;
  EXPECT_EQ(NewStore()->GetIntProperty(579, &value), 0);
  EXPECT_EQ(value, -42);
  // The number is read from the leading digits and the rest is ignored, without an error: "12abc"
  // gives 12.
  Set(*store, 580, "12abc");
  EXPECT_EQ(NewStore()->GetIntProperty(580, &value), 0);
  EXPECT_EQ(value, 12);

  EXPECT_EQ(store->SetPropertyFromVariantCode(581, VokraVariant(std::int32_t{12345})), 0);
  VokraVariant read;
  // An int32 was written, but what comes back is its text. std::get would throw if the variant
  // held another type.
  ASSERT_FALSE(NewStore()->GetPropertyAsVariant(581, "", read).IsError());
  EXPECT_EQ(std::get<std::string>(read), "12345");
  ASSERT_FALSE(store->SetPropertyFromVariant(581, "Other", VokraVariant(std::string("9"))).IsError());
  ASSERT_FALSE(NewStore()->GetPropertyAsVariant(581, "Other", read).IsError());
  EXPECT_EQ(std::get<std::string>(read), "9");
}

TEST_P(StoreTest, UnknownIdsAreRefused) {
  auto store = NewStore();
  CString out = "kept";
  // The ids share one output variable, so the check after the loop covers the failed reads
  // together.
  for (std::int32_t id : {100, 99999, 200}) {
    const CGenericError e = store->GetStringProperty(id, out);
    EXPECT_EQ(e.type, 2) << id;
    EXPECT_EQ(e.code, ResultCode::InvalidArgument) << id;
    EXPECT_EQ(e.message, "Unknown Property ID") << id;
    EXPECT_EQ(store->SetStringProperty(id, "x").message, "Unknown Property ID") << id;
  }
  EXPECT_EQ(out, "kept");
  int value = 7;
  // This accessor answers the bare result code instead of an error object, and on failure leaves
  // the caller's value at 7.
  EXPECT_EQ(store->GetIntProperty(100, &value), ResultCode::InvalidArgument);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(store->SetPropertyFromVariantCode(100, VokraVariant(std::string("x"))), ResultCode::InvalidArgument);
  EXPECT_FALSE(store->IsPropertyStored(100));
}

TEST_P(StoreTest, InMemoryPropertiesNeverReachTheFile) {
  auto store = NewStore();
  // 278 and 300 are two ids for one value in memory, so a write through either is seen through the
  // other in the same store.
  Set(*store, 278, "List A");
  EXPECT_EQ(Get(*store, 300), "List A");
  Set(*store, 300, "List B");
  EXPECT_EQ(Get(*store, 278), "List B");
  EXPECT_EQ(Fresh(300), "");
  EXPECT_EQ(Stored("Generic Template", "ListName"), "<none>");
  // 620 to 622 leave the output as it was.
  CString out = "as passed";
  ASSERT_FALSE(store->GetStringProperty(620, out).IsError());
  EXPECT_EQ(out, "as passed");
}

TEST_P(StoreTest, VariantsAreStoredAsTheirText) {
  using USImplementation::FormatVariantAsCString;
  // Small integers are formatted as numbers, while a char becomes the character itself.
  EXPECT_EQ(FormatVariantAsCString(VokraVariant(std::int16_t{-7})), "-7");
  EXPECT_EQ(FormatVariantAsCString(VokraVariant(std::int64_t{1} << 40)), "1099511627776");
  EXPECT_EQ(FormatVariantAsCString(VokraVariant('x')), "x");
  EXPECT_EQ(FormatVariantAsCString(VokraVariant(true)), "true");
  auto store = NewStore();
  // Floating-point values get six decimals, so 2.5 is stored as "2.500000".
  EXPECT_EQ(store->SetPropertyFromVariantCode(283, VokraVariant(2.5)), 0);
  EXPECT_EQ(Fresh(283), "2.500000");
}

// Data files are little-endian, and the field goes out as the member lies
// in memory.
static_assert(std::endian::native == std::endian::little);

TEST(WriteTwoByteFieldTest, WritesTwoBytesLowByteFirst) {
  struct Case {
    std::uint16_t member;
    std::string bytes;
  };
  // The lengths are spelled out because the texts contain zero bytes. Without the 2, "\x00\x01"
  // would end at its first byte and give an empty string.
  const Case cases[] = {
      {0x0000, std::string("\x00\x00", 2)}, {0x0001, std::string("\x01\x00", 2)},
      {0x00FF, std::string("\xFF\x00", 2)}, {0x0100, std::string("\x00\x01", 2)},
      {0x1234, std::string("\x34\x12", 2)}, {0x7FFF, std::string("\xFF\x7F", 2)},
      {0x8000, std::string("\x00\x80", 2)}, {0xFFFF, std::string("\xFF\xFF", 2)},
  };
  testkit::TempDir dir;
  const std::string path = dir.Join("fields.bin");
  std::string expected;
  {
    // The inner block ends the life of the file object before the file is read back by its path.
    FileHandling::COstrelFile file;
    ASSERT_FALSE(file.OpenPath(path, FileHandling::CFileAccess{true, true, true, true}).IsError());
    for (const Case& c : cases) {
      USImplementation::WriteTwoByteField(file, c.member);
      expected += c.bytes;
      // Checked after each write, so a field of the wrong width is reported at its own case: the
      // position must go 2, 4 and so on up to 16.
      EXPECT_EQ(file.GetPosition(), expected.size()) << c.member;
    }
    // Signed members at their limits go out the same way.
    for (std::int16_t member : {std::int16_t{-1}, std::numeric_limits<std::int16_t>::min(),
                                std::numeric_limits<std::int16_t>::max()}) {
      USImplementation::WriteTwoByteField(file, member);
    }
    // In two's complement -1 is FFFF, the minimum 8000 and the maximum 7FFF, each with its low
    // byte first.
    expected += std::string("\xFF\xFF\x00\x80\xFF\x7F", 6);
  }
  EXPECT_EQ(testkit::ReadFile(path), expected);
}

// A stream with room for a few bytes that answers how many it took.
class BoundedStream {
 public:
  explicit BoundedStream(std::size_t room) : room_(room) {}
  // Takes as much as still fits and answers that count. With room for 3, writes of two bytes
  // answer 2, 1 and 0. The text never grows past room_, which keeps the unsigned subtraction from
  // wrapping.
  std::size_t Write(const void* data, std::size_t width) {
    lastData = data;
    lastWidth = width;
    const std::size_t taken = std::min(width, room_ - bytes.size());
    bytes.append(static_cast<const char*>(data), taken);
    return taken;
  }
  std::string bytes;
  // Kept only to compare addresses; it is not read through after the call.
  const void* lastData = nullptr;
  std::size_t lastWidth = 0;

 private:
  std::size_t room_;
};

TEST(WriteTwoByteFieldTest, HandsTheMemberToTheStreamAndAnswersItsResult) {
  BoundedStream stream(3);
  const std::uint16_t first = 0xBEEF;
  const std::uint16_t second = 0x0102;
  EXPECT_EQ(USImplementation::WriteTwoByteField(stream, first), 2u);
  // The same address shows that the member is passed by reference down to the stream, without a
  // copy in between.
  EXPECT_EQ(stream.lastData, &first);
  EXPECT_EQ(stream.lastWidth, 2u);
  EXPECT_EQ(USImplementation::WriteTwoByteField(stream, second), 1u);
  EXPECT_EQ(stream.lastData, &second);
  EXPECT_EQ(USImplementation::WriteTwoByteField(stream, second), 0u);
  // 0xBEEF goes out as EF BE. Of 0x0102 only the low byte 02 found room.
  EXPECT_EQ(stream.bytes, "\xEF\xBE\x02");
}

// The settings file itself: switching it and carrying sections over.
class StoreFileTest : public ::testing::Test {
 protected:
  // The same surroundings as in StoreTest but without its SetUp: no JSON configuration is loaded
  // and the clock is not set.
  testkit::FreshConfiguration freshConfiguration;
  testkit::IsolatedSystem system;
  testkit::TempDir files;
  testkit::ScopedEnv noLogSource{"OSTRELLOGINI", std::nullopt};
};

TEST_F(StoreFileTest, SwitchingTheFileEmptiesTheCache) {
  const std::string other = files.Join("other.ini");
  CUSProperties store;
  store.Reset();
  ASSERT_FALSE(store.SetStringProperty(551, "1.5").IsError());
  // The store has 551 cached as "1.5" from the first file. If the switch kept the cache, the read
  // below would give that instead of the default.
  ASSERT_FALSE(store.SetStringProperty(150, other).IsError());
  CString out;
  ASSERT_FALSE(store.GetStringProperty(150, out).IsError());
  EXPECT_EQ(out, other);
  ASSERT_FALSE(store.GetStringProperty(551, out).IsError());
  EXPECT_EQ(out, "3.25");  // the new file's default
  ASSERT_FALSE(store.SetStringProperty(551, "2.5").IsError());
  EXPECT_NE(testkit::ReadFile(other).find("TWidth=2.5"), std::string::npos);
  // An empty path goes back to Vokra.INI, where the "1.5" written at the start is still stored.
  ASSERT_FALSE(store.SetStringProperty(150, "").IsError());
  ASSERT_FALSE(store.GetStringProperty(150, out).IsError());
  EXPECT_EQ(out, "Vokra.INI");
  ASSERT_FALSE(store.GetStringProperty(551, out).IsError());
  EXPECT_EQ(out, "1.5");
}

TEST_F(StoreFileTest, NewFileTakesTheDataPathsAndIntelligentMailSections) {
  // TWidth=9 is the counter-check: it lies outside the two sections that are carried over, so 551
  // must read its default in the new file.
  system.root().WriteFile("windows/Vokra.INI",
                          "[AddressDataFiles]\nAddress=C:\\data\n[IM_Configuration]\nIM_ENABLE_INTELLIGENT_MAIL=0\n"
                          "[Generic Template]\nTWidth=9\n");
  const std::string other = files.Join("new.ini");
  CUSProperties store;
  store.Reset();
  ASSERT_FALSE(store.SetStringProperty(7042, other).IsError());
  CString out;
  // The default of 6858 is "1", as the end of this test shows, so "0" can only come from the
  // copied section.
  ASSERT_FALSE(store.GetStringProperty(6858, out).IsError());
  EXPECT_EQ(out, "0");
  ASSERT_FALSE(store.GetStringProperty(551, out).IsError());
  EXPECT_EQ(out, "3.25");
  const std::string text = testkit::ReadFile(other);
  EXPECT_NE(text.find("Address=C:\\data"), std::string::npos);
  EXPECT_NE(text.find("IM_ENABLE_INTELLIGENT_MAIL=0"), std::string::npos);

  // A source file without them gives both sections empty.
  const std::string third = files.Join("third.ini");
  // Makes a file that was never written the source for the next switch.
  ASSERT_FALSE(store.SetStringProperty(150, files.Join("none.ini")).IsError());
  ASSERT_FALSE(store.SetStringProperty(7042, third).IsError());
  ASSERT_FALSE(store.GetStringProperty(6858, out).IsError());
  EXPECT_EQ(out, "1");
}

TEST_F(StoreFileTest, ConfigPathNamesTheConfigurationFile) {
  CUSProperties store;
  store.Reset();
  CString out;
  ASSERT_FALSE(store.GetStringProperty(152, out).IsError());
  EXPECT_EQ(out, "VokraUSConfig.tcf");
  // 153 gives the directory and 152 reads as directory and file name joined, with %MODULE_PATH%
  // replaced by the module's directory.
  ASSERT_FALSE(store.SetStringProperty(153, "%MODULE_PATH%/config").IsError());
  ASSERT_FALSE(store.GetStringProperty(152, out).IsError());
  EXPECT_EQ(out.str(), FileHandling::JoinPath(FileHandling::GetModuleDirectory() + "/config", "VokraUSConfig.tcf"));
  // A name written to 152 is returned as it stands, without the directory from 153.
  ASSERT_FALSE(store.SetStringProperty(152, "mine.tcf").IsError());
  ASSERT_FALSE(store.GetStringProperty(152, out).IsError());
  EXPECT_EQ(out, "mine.tcf");
}

TEST_F(StoreFileTest, SectionTooLargeToReadIsNotServedAsEmpty) {
  std::string text = "[Generic Template]\nTWidth=7\n";
  // Brings the section to nearly 95,000 bytes. TWidth stands at its very start, so a cut-off read
  // could still find 7; the test wants a failure instead.
  for (int i = 0; i < 3000; ++i) text += "Filler" + std::to_string(i) + "=" + std::string(20, 'x') + "\n";
  system.root().WriteFile("windows/Vokra.INI", text);
  CUSProperties store;
  store.Reset();
  CString out;
  // The second round checks that the first failure did not leave an empty section in the cache,
  // which would then answer with the default.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Not the default 3.25: the failure, on every read.
    EXPECT_THROW(store.GetStringProperty(551, out), CGenericError) << attempt;
  }
  EXPECT_EQ(out, "");
}

TEST_F(StoreFileTest, FailedWriteNamesNoProtectedValue) {
  // A settings file below a plain file cannot be written.
  const std::string plain = files.WriteFile("plain", "x");
  CUSProperties store;
  store.Reset();
  // Switching to the path succeeds; the failure shows only when a value is written, and then as an
  // exception rather than a returned error.
  ASSERT_FALSE(store.SetStringProperty(150, plain + "/x.ini").IsError());
  try {
    store.SetStringProperty(7002, "pa55word");
    ADD_FAILURE() << "the write did not fail";
  } catch (const CGenericError& e) {
    EXPECT_EQ(e.message.find("pa55word"), std::string::npos) << e.message;
    // Neither the plain password nor its stored form, which starts with '#', may appear. The
    // message names a placeholder instead.
    EXPECT_EQ(e.message.find("#"), std::string::npos) << e.message;
    EXPECT_NE(e.message.find("(protected value)"), std::string::npos) << e.message;
  }
}

TEST_F(StoreFileTest, PasswordsNeverReachTheLog) {
  testkit::TempDir logs;
  system.root().WriteFile("logging.ini", "[Logging]\nLogDirectory=" + logs.path() + "\nLogLevel=TRACE\n");
  // Covers the fixture's setting of the same variable until the test body ends. It is in place
  // before the store is created, so logging at TRACE applies from the start.
  testkit::ScopedEnv source{"OSTRELLOGINI", system.root().Join("logging.ini")};
  CUSProperties store;
  store.Reset();
  ASSERT_FALSE(store.SetStringProperty(7002, "pa55word").IsError());
  ASSERT_FALSE(store.SetProperty(7260, "Client", "", "pa55word").IsError());
  CString out;
  ASSERT_FALSE(store.GetStringProperty(7002, out).IsError());
  ASSERT_FALSE(store.SetStringProperty(150, "").IsError());  // something is logged
  std::string text;
  for (const auto& name : testkit::ListDir(logs.path())) text += testkit::ReadFile(logs.Join(name));
  // Proves that the log was written and read. Without it, an empty log would pass the password
  // check too.
  EXPECT_NE(text.find("Resetting the INI path"), std::string::npos);
  EXPECT_EQ(text.find("pa55word"), std::string::npos);
}

}  // namespace
