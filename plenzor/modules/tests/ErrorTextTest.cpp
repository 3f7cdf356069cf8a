/*
 * Checks how error texts are put together from a caller's message, the system's text and a code,
 * and which exceptions carry them. The Win32 cases expect decimal codes and the OLE cases eight
 * hex digits; the later tests cover message inserts, the thread's last error and the raising
 * functions.
 */
#include "plenzor/modules/error_text.h"

#include <ostream>

#include <gtest/gtest.h>

#include "testing/raised.h"

namespace plenzor::shared {
namespace {

using platform::HRESULT;

struct Win32Case {
  const char* message;
  std::uint32_t code;
  const char* text;
};

// GoogleTest finds this by overload and uses it to show a case; without it the struct would be
// printed as raw bytes.
void PrintTo(const Win32Case& c, std::ostream* out) { *out << c.message << " " << c.code; }

class Win32Texts : public ::testing::TestWithParam<Win32Case> {};

TEST_P(Win32Texts, JoinMessageSystemTextAndCode) {
  EXPECT_EQ(Win32ErrorText(GetParam().message, GetParam().code), GetParam().text);
}

// A stop is added only where the message lacks one, an empty message brings no line break, and
// code 0 is left out of the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, Win32Texts,
    ::testing::Values(
        Win32Case{"Cannot create the directory 'X'", 5, "Cannot create the directory 'X'.\r\nAccess is denied (5)"},
        Win32Case{"Already ends.", 2, "Already ends.\r\nThe system cannot find the file specified (2)"},
        Win32Case{"msg", 0, "msg.\r\nUnspecified error"}, Win32Case{"", 0, "Unspecified error"},
        // A code the system has no text for borrows the text of E_FAIL.
        Win32Case{"m", 99999, "m.\r\nUnspecified error (99999)"}));

struct OleCase {
  const char* message;
  // Unsigned because values such as 0x80040111 do not fit a signed 32-bit integer; the test casts
  // them to HRESULT.
  std::uint32_t result;
  const char* text;
};

void PrintTo(const OleCase& c, std::ostream* out) { *out << c.message << " " << std::hex << c.result; }

class OleTexts : public ::testing::TestWithParam<OleCase> {};

TEST_P(OleTexts, HexCodeAndInterfaceFacility) {
  EXPECT_EQ(OleErrorText(GetParam().message, static_cast<HRESULT>(GetParam().result)), GetParam().text);
}

// The low word of both 0x80040005 and 0x80070005 is 5, but only facility 7 holds Win32 codes, so
// only the second may read "Access is denied".
INSTANTIATE_TEST_SUITE_P(
    Cases, OleTexts,
    ::testing::Values(OleCase{"", 0x80040111u, "Unspecified error (80040111)"},
                      OleCase{"Lookup", 0x80040005u, "Lookup.\r\nUnspecified error (80040005)"},
                      OleCase{"Open", 0x80070005u, "Open.\r\nAccess is denied (80070005)"},
                      OleCase{"", 0x80004005u, "Unspecified error (80004005)"}));

TEST(MessageText, LosesTrailingStopAndLineBreak) {
  EXPECT_EQ(FormatMessageText(5), "Access is denied");
  EXPECT_EQ(FormatMessageText(0x80004005u), "Unspecified error");
  EXPECT_EQ(FormatMessageText(424242), "");
}

TEST(MessageText, InsertsTakeTheArgumentsOrStay) {
  const std::vector<std::string> arguments = {"5", "netmsg"};
  EXPECT_EQ(FormatMessageText(317, &arguments),
            "The system cannot find message text for message number 0x5 in the message file for netmsg");
  // Without arguments the inserts stay as %1 and %2; with one argument only %1 is replaced.
  EXPECT_EQ(FormatMessageText(317),
            "The system cannot find message text for message number 0x%1 in the message file for %2");
  const std::vector<std::string> one = {"7"};
  EXPECT_EQ(SystemErrorText(317, &one),
            "The system cannot find message text for message number 0x7 in the message file for %2");
}

TEST(MessageText, SystemErrorTextKeepsTheLastError) {
  // The lookup may itself change the last error, so a value unrelated to code 2 shows that it is
  // put back.
  platform::SetLastError(1234);
  EXPECT_EQ(SystemErrorText(2), "The system cannot find the file specified");
  EXPECT_EQ(platform::GetLastError(), 1234u);
}

TEST(MessageText, ComposeWithoutCodeOrMessage) {
  // CodeFormat::None drops the 7, and the text still loses its final stop.
  EXPECT_EQ(ComposeErrorText("", "Text.", 7, CodeFormat::None), "Text");
  EXPECT_EQ(ComposeErrorText("A", "B", 7, CodeFormat::Hex8), "A.\r\nB (00000007)");
}

TEST(OleCheckTest, RaisesOnlyForFailures) {
  EXPECT_NO_THROW(OleCheck(platform::S_OK));
  // S_FALSE is a success code although it is not zero, so a test against S_OK alone would fail
  // here.
  EXPECT_NO_THROW(OleCheck(platform::S_FALSE));
  const auto e = testkit::Raised<EOleSysError>([] { OleCheck(platform::E_FAIL, "Shell"); });
  EXPECT_EQ(e.ErrorCode, platform::E_FAIL);
  EXPECT_EQ(e.HelpContext, 0);
  EXPECT_EQ(e.Message(), "Shell.\r\nUnspecified error (80004005)");
}

TEST(RaiseWin32, CarriesTheLastError) {
  // RaiseWin32Error takes no code, so the last error must be set directly before the call.
  platform::SetLastError(5);
  const auto e = testkit::Raised<EWin32Error>([] { RaiseWin32Error("Cannot"); });
  EXPECT_EQ(e.ErrorCode, 5u);
  EXPECT_EQ(e.Message(), "Cannot.\r\nAccess is denied (5)");
}

}  // namespace
}  // namespace plenzor::shared
