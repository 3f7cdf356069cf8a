// Version numbers: the generic and the Mail.dat parse rules, comparison and
// the texts, and the Version_ and MDVersion_ exports as a host calls them.
#include <gtest/gtest.h>

#include "fake_host.h"
#include "ferrolin/ferrolin.h"
#include "host.h"
#include "version.h"

namespace ferrolin {
namespace {

using utility::Version;

std::string Parts(const Version& v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revisionMajor) + "." +
         std::to_string(v.revisionMinor);
}

// Only std::runtime_error is turned into its message; another exception type leaves the helper and
// fails the test. The fixed "no error" makes a missing throw show up as a text mismatch.
std::string ErrorOf(auto&& action) {
  try {
    action();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

// Dot and dash both separate, a leading blank or plus sign is accepted, letters right behind the
// fourth number are dropped, and numbers not given become 0. Each number may use the full unsigned
// 32-bit range, up to 4294967295.
TEST(VersionParse, AcceptsTwoToFourNumbers) {
  const std::pair<const char*, const char*> cases[] = {
      {"24-1", "24.1.0.0"},         {"24.1", "24.1.0.0"},       {" 24.1", "24.1.0.0"},
      {"17.1.0.1", "17.1.0.1"},     {"17-1-0-1", "17.1.0.1"},   {"1.2.3.4abc", "1.2.3.4"},
      {"+3.4", "3.4.0.0"},
      {"10000.10000.1.1", "10000.10000.1.1"}, {"4294967295.4294967295.4294967295.4294967295",
                                              "4294967295.4294967295.4294967295.4294967295"},
  };
  for (const auto& [text, expected] : cases) {
    Version v(text);
    EXPECT_EQ(Parts(v), expected) << text;
    EXPECT_EQ(v.text, expected) << text;
    MDVersion md(text);
    EXPECT_EQ(Parts(md), expected) << text;
    EXPECT_EQ(md.text, "") << text;
  }
}

TEST(VersionParse, RefusesWithTheMessageOfItsClass) {
  struct Case {
    const char* text;
    const char* generic;
    const char* mailDat;
  };
  // Two kinds of refusal: the first three texts have one, no or five numbers, the other three have
  // a suitable count of parts but one that cannot be read. 4294967296 is one past the 32-bit
  // maximum and counts as unreadable.
  const Case cases[] = {
      {"24", "Invalid data in input string", "Invalid input string"},
      {"", "Invalid data in input string", "Invalid input string"},
      {"1.2.3.4.5", "Invalid data in input string", "Invalid input string"},
      {"24.x", "version did not have required number of fields", "non-numberic tokens in input string"},
      {"1..2", "version did not have required number of fields", "non-numberic tokens in input string"},
      {"4294967296.1", "version did not have required number of fields", "non-numberic tokens in input string"},
  };
  for (const Case& c : cases) {
    Version v;
    EXPECT_EQ(ErrorOf([&] { v.parse(c.text); }), c.generic) << c.text;
    MDVersion md;
    EXPECT_EQ(ErrorOf([&] { md.parse(c.text); }), c.mailDat) << c.text;
  }
}

// Version zeroes all four numbers before it reads, so "5.6.x" leaves 5.6.0.0. MDVersion overwrites
// only what it managed to read, so the same text leaves the old revisions in 5.6.9.9.
TEST(VersionParse, AFailedParseKeepsWhatWasRead) {
  Version v("9.9.9.9");
  EXPECT_THROW(v.parse("5.6.x"), std::runtime_error);
  EXPECT_EQ(Parts(v), "5.6.0.0");
  EXPECT_EQ(v.text, "9.9.9.9");
  MDVersion md;
  md.parse("9.9.9.9");
  EXPECT_THROW(md.parse("5.6.x"), std::runtime_error);
  EXPECT_EQ(Parts(md), "5.6.9.9");
  md.parse("7.8.1");
  EXPECT_EQ(Parts(md), "7.8.1.0");
}

TEST(VersionCompare, ComparesTheFourNumbersInOrder) {
  EXPECT_EQ(Version("10.0").compareTo(Version("9.9")), 1);
  EXPECT_EQ(Version("9.9").compareTo(Version("10.0")), -1);
  EXPECT_EQ(Version("24.1").compareTo(Version("24-1")), 0);
  EXPECT_FALSE(Version("24.1").isNewer(Version("24.1")));
  EXPECT_TRUE(Version("17.1.0.1").isNewer(Version("17.1")));
  // Held as a signed 32-bit value, this major would be -1 and sort below 1.
  EXPECT_TRUE(Version("4294967295.0").isNewer(Version("1.0")));  // unsigned
}

TEST(VersionText, MailDatForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"5.1", "05-1"}, {"5.2", "05-2"}, {"24.1", "24-1"}, {"17.1.0.1", "17-1"}, {"123.4", "123-4"}, {"0.0", "00-0"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(MDVersion(text).versionString(), expected);
  Version v;
  EXPECT_EQ(v.toString(), "0.0.0.0");
  EXPECT_EQ(v.text, "0.0.0.0");
}

// The exports, linked in as a host that registered its callbacks.
class VersionExports : public ::testing::Test {
 protected:
  // The log is one static list for the whole process, so entries of an earlier test would
  // otherwise show up in this one. The callback that reads host strings is not registered here;
  // the test that needs it does so itself.
  void SetUp() override {
    test::FakeHost::Log().clear();
    RegisterCallbacks(&test::FakeHost::SetString, &test::FakeHost::ResizeList, &test::FakeHost::SetListItem);
  }
  static std::string LastError() {
    const char* message = Ferrolin_lastError();
    return message != nullptr ? message : "";
  }
};

TEST_F(VersionExports, CreateParseAndPrint) {
  FerrolinVersion* v = Version_create2("24-1");
  ASSERT_NE(v, nullptr);
  test::HostString text;
  Version_toString(v, &text);
  EXPECT_EQ(text.text, "24.1.0.0");
  // The handle came from Version_create2, yet the MDVersion_ exports accept it: both families work
  // on the same handle type.
  MDVersion_versionString(v, &text);
  EXPECT_EQ(text.text, "24-1");
  MDVersion_revisionString(v, &text);
  EXPECT_EQ(text.text, "24-1");
  Version_delete(&v);
  EXPECT_EQ(v, nullptr);
  Version_delete(&v);  // a null handle: nothing but null
  Version_delete(nullptr);
}

TEST_F(VersionExports, GenericParseRunsAlsoOnAMailDatVersion) {
  FerrolinVersion* md = MDVersion_create();
  // The export called picks the parse rules, not the way the handle was made: "24" gets the
  // generic message here and the Mail.dat one from MDVersion_parse below.
  Version_parse(md, "24");
  EXPECT_EQ(LastError(), "Invalid data in input string");
  Version_parse(md, "24.1");
  EXPECT_EQ(LastError(), "");
  test::HostString text;
  MDVersion_toString(md, &text);
  EXPECT_EQ(text.text, "24.1.0.0");
  MDVersion_parse(md, "24");
  EXPECT_EQ(LastError(), "Invalid input string");
  MDVersion_parse(md, "25.2");
  MDVersion_versionString(md, &text);
  EXPECT_EQ(text.text, "25-2");
  EXPECT_EQ(reinterpret_cast<Version*>(md)->text, "24.1.0.0");  // MDVersion_parse leaves the text
  MDVersion_delete(&md);
  EXPECT_EQ(md, nullptr);
}

TEST_F(VersionExports, ClearKeepsTheTextUntilPrinted) {
  FerrolinVersion* v = Version_create2("3.4.5.6");
  EXPECT_EQ(Version_clear(v), v);
  EXPECT_EQ(reinterpret_cast<Version*>(v)->text, "3.4.5.6");
  test::HostString text;
  Version_toString(v, &text);
  EXPECT_EQ(text.text, "0.0.0.0");
  Version_delete(&v);
}

TEST_F(VersionExports, CompareAndCopy) {
  FerrolinVersion* a = Version_create2("17.1.0.1");
  FerrolinVersion* b = MDVersion_create2("17-1");
  EXPECT_EQ(Version_compareTo(a, b), 1);
  EXPECT_EQ(MDVersion_compareTo(b, a), -1);
  EXPECT_TRUE(Version_isNewer(a, b));
  EXPECT_FALSE(MDVersion_isNewer(b, a));
  EXPECT_EQ(Version_compareTo2(a, "17.1.0.1"), 0);
  EXPECT_EQ(MDVersion_compareTo2(b, "18.0"), -1);
  FerrolinVersion* copy = MDVersion_create3(a);
  EXPECT_EQ(Version_compareTo(copy, a), 0);
  // The fourth number survives the copy into a Mail.dat version, although that form's printed text
  // would leave it out.
  EXPECT_EQ(reinterpret_cast<Version*>(copy)->revisionMinor, 1u);
  for (FerrolinVersion** v : {&a, &b, &copy}) Version_delete(v);
}

// Parse errors reach the host as failure values and a message, never as an
// exception.
TEST_F(VersionExports, FailuresAreValuesAndMessages) {
  EXPECT_EQ(Version_create2("24"), nullptr);
  EXPECT_EQ(LastError(), "Invalid data in input string");
  EXPECT_EQ(MDVersion_create2("24.x"), nullptr);
  EXPECT_EQ(LastError(), "non-numberic tokens in input string");
  EXPECT_EQ(Version_create2(nullptr), nullptr);
  EXPECT_NE(LastError(), "");
  FerrolinVersion* v = Version_create();
  // -2 lies outside the comparison results -1, 0 and 1, so a host can tell a failure from an
  // answer. Version_isNewer has no such spare value: its false for a null handle looks like a
  // plain "not newer".
  EXPECT_EQ(Version_compareTo2(v, "bad"), -2);
  EXPECT_EQ(LastError(), "Invalid data in input string");
  EXPECT_EQ(Version_compareTo(v, nullptr), -2);
  EXPECT_FALSE(Version_isNewer(nullptr, v));
  EXPECT_EQ(Version_clear(nullptr), nullptr);
  EXPECT_EQ(MDVersion_create3(nullptr), nullptr);
  EXPECT_EQ(Version_compareTo2(v, "0.0"), 0);
  EXPECT_EQ(LastError(), "");  // a call that succeeds clears the record
  Version_delete(&v);
}

TEST_F(VersionExports, CreateFromAHostString) {
  test::HostString source{"19-1"};
  EXPECT_EQ(Version_create3(&source), nullptr);  // no way to read host strings yet
  EXPECT_EQ(LastError(), "no GetStringCallback has been registered");
  RegisterGetStringCallback(&test::FakeHost::GetString);
  FerrolinVersion* v = Version_create3(&source);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(reinterpret_cast<Version*>(v)->text, "19.1.0.0");
  Version_delete(&v);
  // The registration outlasts the test and SetUp does not reset it; left in place, it would make
  // the first expectation fail when the test is repeated in the same process.
  RegisterGetStringCallback(nullptr);
}

TEST_F(VersionExports, TextsGoOnlyToAHostString) {
  FerrolinVersion* v = MDVersion_create2("5.2");
  Version_toString(v, nullptr);
  MDVersion_versionString(v, nullptr);
  // The fake callback logs even when its host string is null, so an empty log shows that it was
  // not called at all.
  EXPECT_TRUE(test::FakeHost::Log().empty());
  test::HostString text;
  MDVersion_versionString(v, &text);
  EXPECT_EQ(test::FakeHost::Log(), (std::vector<std::string>{"set:05-2"}));
  Version_delete(&v);
}

}  // namespace
}  // namespace ferrolin
