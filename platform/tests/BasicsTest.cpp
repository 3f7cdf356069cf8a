/*
 * Exercises the small platform services one by one: string editing, text conversion, path
 * handling, error state, the clock and the memory figure. Most tests call a function and compare
 * its result with a literal. Some touch state that outlasts a call, such as the thread's error
 * information, the manual clock or a fixed memory figure, and there the order of calls matters.
 * Path tests build their files in a temporary folder, and the per-thread claims are checked from a
 * second thread that is joined before the test goes on.
 */
#include <gtest/gtest.h>

#include <sys/sysinfo.h>

#include <cstdint>
#include <thread>

#include "platform/clock.h"
#include "platform/comerror.h"
#include "platform/cstring.h"
#include "platform/errors.h"
#include "platform/libexception.h"
#include "platform/memory_status.h"
#include "platform/path.h"
#include "platform/text.h"
#include "platform/win_files.h"
#include "testing/environment.h"

namespace {

using platform::CString;

TEST(CStringTest, PositionsOutsideTheTextAreClamped) {
  const CString s("abcdef");
  struct Case {
    CString got;
    const char* want;
  };
  // A negative start counts as 0 and one past the end gives an empty text. A count is cut to what
  // is left, so Mid(4, 10) of six characters gives two, and a negative count gives none.
  const Case cases[] = {
      {s.Mid(2), "cdef"},    {s.Mid(-3), "abcdef"}, {s.Mid(9), ""},       {s.Mid(2, 2), "cd"},
      {s.Mid(4, 10), "ef"},  {s.Mid(1, -1), ""},    {s.Left(0), ""},      {s.Left(-2), ""},
      {s.Left(10), "abcdef"}, {s.Right(2), "ef"},   {s.Right(-1), ""},    {s.Right(99), "abcdef"},
      {CString().Mid(0), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);

  EXPECT_EQ(s.Find('c'), 2);
  EXPECT_EQ(s.Find('c', 3), -1);
  EXPECT_EQ(s.Find('a', 100), -1);
  EXPECT_EQ(s.Find("de"), 3);
  // An empty search text is not found, unlike std::string::find, which would answer 0.
  EXPECT_EQ(s.Find(""), -1);
  EXPECT_EQ(s.ReverseFind('z'), -1);
  // GetAt does not clamp: index 6 is the length, one past the last character. The exception
  // arrives as a pointer, and the catcher has to dispose of it with Delete.
  try {
    s.GetAt(6);
    ADD_FAILURE() << "no exception";
  } catch (platform::CLibException* e) {
    e->Delete();
  }
}

TEST(CStringTest, EditingOperations) {
  CString s("  Hello, World \t");
  s.Trim();
  EXPECT_EQ(s, "Hello, World");
  // The result is the number of replacements, here the o of Hello and the o of World.
  EXPECT_EQ(s.Replace("o", "0"), 2);
  EXPECT_EQ(s, "Hell0, W0rld");
  s.MakeUpper();
  EXPECT_EQ(s, "HELL0, W0RLD");
  EXPECT_EQ(s.CompareNoCase("hell0, w0rld"), 0);
  // Twelve characters less the first four leave eight, so the count of 100 is cut to 8.
  s.Delete(4, 100);
  EXPECT_EQ(s, "HELL");
  // A position past the end appends.
  s.Insert(99, '!');
  EXPECT_EQ(s, "HELL!");
  CString f;
  f.Format("%s-%04d", "x", 7);
  EXPECT_EQ(f, "x-0007");
  // Tokenize keeps its place in pos, which has to start at 0 and be passed on unchanged. The empty
  // piece between the two semicolons is skipped, and once nothing is left pos turns to -1.
  int pos = 0;
  const CString list("a;;b;");
  EXPECT_EQ(list.Tokenize(";", pos), "a");
  EXPECT_EQ(list.Tokenize(";", pos), "b");
  EXPECT_EQ(list.Tokenize(";", pos), "");
  EXPECT_EQ(pos, -1);
}

TEST(TextTest, NarrowAndWideRoundTrip) {
  // The last four bytes are one character beyond U+FFFF, which takes a surrogate pair in UTF-16.
  const std::string text = "Caf\xC3\xA9 \xF0\x9F\x98\x80";
  const std::u16string wide = platform::NarrowToWide(text);
  EXPECT_EQ(wide, u"Café 😀");
  EXPECT_EQ(platform::WideToNarrow(wide), text);
  // A stray byte is taken as Latin-1, never dropped.
  EXPECT_EQ(platform::NarrowToWide("a\xE9z"), u"a\u00E9z");
  // Half a surrogate pair has no UTF-8 form and becomes U+FFFD, the replacement character.
  EXPECT_EQ(platform::WideToNarrow(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(PathTest, NativeForms) {
  EXPECT_EQ(platform::NativePath("C:\\Data\\x.cas"), "/Data/x.cas");
  // Without a slash after the drive the path is relative, so no leading slash may appear.
  EXPECT_EQ(platform::NativePath("c:Data"), "Data");
  EXPECT_EQ(platform::NativePath("\\\\server\\share"), "//server/share");
  EXPECT_EQ(platform::NativePath("/tmp/a/b"), "/tmp/a/b");
  EXPECT_EQ(platform::FileNameOfPath("a\\b/c.txt"), "c.txt");
  // Either separator splits, whichever comes last, and the folder part keeps its spelling instead
  // of turning native.
  EXPECT_EQ(platform::FolderOfPath("a\\b/c.txt"), "a\\b");
  EXPECT_TRUE(platform::IsBareFileName("Vokra.INI"));
  EXPECT_FALSE(platform::IsBareFileName("C:Vokra.INI"));
}

TEST(PathTest, MissingNamesAreFoundIgnoringCase) {
  testkit::TempDir dir;
  dir.WriteFile("Data/USData/Address.CAS", "x");
  EXPECT_EQ(platform::ResolvePath(dir.path() + "\\data\\usdata\\address.cas"), dir.path() + "/Data/USData/Address.CAS");
  // "data" would match "Data", but since the last name is missing the path comes back as asked,
  // not half corrected.
  EXPECT_EQ(platform::ResolvePath(dir.path() + "/data/nothing"), dir.path() + "/data/nothing");
  // A file's twin taken for a folder names nothing: the path stays as given.
  dir.WriteFile("x", "");
  EXPECT_EQ(platform::ResolvePath(dir.path() + "/./X//.."), dir.path() + "/./X//..");
  EXPECT_EQ(platform::ResolvePath(dir.path() + "/DATA/usdata/.."), dir.path() + "/Data/USData/..");
  EXPECT_EQ(platform::ResolvePath(dir.path() + "/data/usdata/address.cas/"), dir.path() + "/Data/USData/Address.CAS/");
  EXPECT_TRUE(platform::IsRegularFile(dir.path() + "/DATA/usdata/ADDRESS.cas"));
  EXPECT_TRUE(platform::IsDirectory(dir.path() + "/DATA"));
}

// A private temporary folder asked for through a name longer than the
// system holds is refused, also where a ".." after the name steps back out.
TEST(PathTest, ATemporaryFolderThroughATooLongNameIsRefused) {
  testkit::TempDir dir;
  // Common Linux file systems hold names of up to 255 bytes.
  const std::string tooLong(300, 'n');
  for (const std::string& asked : {dir.path() + "\\" + tooLong, dir.path() + "\\" + tooLong + "\\.."}) {
    const testkit::ScopedEnv temp("OSTREL_TEMP_DIR", asked);
    EXPECT_EQ(platform::GetTempPathA(), "") << asked.size();
    // Failure shows as an empty path, with the reason in the last error.
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_INVALID_NAME);
  }
  const testkit::ScopedEnv temp("OSTREL_TEMP_DIR", dir.path() + "\\private");
  // The folder comes back in native form, yet closed with a backslash.
  EXPECT_EQ(platform::GetTempPathA(), dir.path() + "/private\\");
}

TEST(PathTest, SpellingsOfOneFolderAreOneFile) {
  testkit::TempDir dir;
  dir.WriteFile("Data/Sub/file.txt", "x");
  const std::string root = dir.path();
  struct Case {
    std::string a, b;
    bool same;
  };
  // Case, separators, a trailing slash and ".." must not matter, even when the folder before the
  // ".." or the named folder itself does not exist.
  const Case cases[] = {
      {root + "\\Data\\", root + "/data", true},
      {root + "\\Data\\", root + "\\missing\\..\\Data\\", true},
      {root + "/Data", root + "/Data/Sub/../", true},
      {root + "/New/", root + "/New", true},  // a folder not made yet
      {root + "/Data/Sub/file.txt", root + "/DATA/SUB/FILE.TXT", true},
      {root + "/Data/", root + "/Data/Sub/", false},
      {root + "/Data/Sub/file.txt", root + "/Data/Sub", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::SameFile(c.a, c.b), c.same) << c.a << " | " << c.b;
    // The answer must not depend on which path comes first.
    EXPECT_EQ(platform::SameFile(c.b, c.a), c.same) << c.b << " | " << c.a;
  }
}

TEST(ErrorInfoTest, ReadingTakesTheThreadsInformation) {
  std::shared_ptr<platform::ErrorInfo> info;
  ASSERT_EQ(platform::CreateErrorInfo(&info), platform::S_OK);
  info->SetDescription(u"broken");
  ASSERT_EQ(platform::SetErrorInfo(0, info), platform::S_OK);

  // The information is still set on the first thread while this one looks, so S_FALSE shows that
  // it is kept per thread. The join ensures that the look comes before the reading below, which
  // takes it away.
  std::thread([] {
    std::shared_ptr<platform::ErrorInfo> other;
    EXPECT_EQ(platform::GetErrorInfo(0, &other), platform::S_FALSE);
  }).join();

  std::shared_ptr<platform::ErrorInfo> got;
  EXPECT_EQ(platform::GetErrorInfo(0, &got), platform::S_OK);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Description(), u"broken");
  // The first reading emptied the slot. The second also clears got, which still held the earlier
  // object.
  EXPECT_EQ(platform::GetErrorInfo(0, &got), platform::S_FALSE);
  EXPECT_FALSE(got);
}

TEST(ErrorsTest, LastErrorIsPerThreadAndFolds) {
  platform::SetLastError(5);
  std::thread([] { EXPECT_EQ(platform::GetLastError(), 0u); }).join();
  EXPECT_EQ(platform::GetLastError(), 5u);
  // The code goes into the low 16 bits under the failure bit and facility 7, giving 0x80070002;
  // code 0 stays success.
  EXPECT_EQ(platform::HResultFromSystemError(2), static_cast<platform::HRESULT>(0x80070002u));
  EXPECT_EQ(platform::HResultFromSystemError(0), 0);
  EXPECT_EQ(platform::SystemErrorMessage(2), "The system cannot find the file specified.\r\n");
  EXPECT_EQ(platform::SystemErrorMessage(99999), "");
}

TEST(ClockTest, ManualClockDrivesTimeAndTicks) {
  platform::SetManualClock(1704153600);  // 2024-01-02 00:00:00 UTC
  const std::uint32_t tick = platform::TickCount();
  platform::AdvanceManualClock(1500);
  // 1500 ms move the clock by one whole second, the rest being cut off, while the tick count moves
  // by the full 1500. Ticks are compared by difference, which also holds if the 32-bit counter
  // wraps.
  EXPECT_EQ(platform::UnixTimeNow(), 1704153601);
  EXPECT_EQ(platform::TickCount() - tick, 1500u);
  // 11644473600 seconds lie between 1601 and 1970. The sum is in milliseconds, and 10000 units of
  // 100 ns make one.
  EXPECT_EQ(platform::SystemTime100ns(), (1704153601500LL + 11644473600000LL) * 10000);
  platform::SetTimeZone("UTC");
  std::tm tm{};
  ASSERT_TRUE(platform::ToLocalTime(1704153600, &tm));
  // tm_year counts from 1900.
  EXPECT_EQ(tm.tm_year, 124);
  EXPECT_EQ(tm.tm_mday, 2);
  // A negative tm_isdst leaves it to the conversion to find out whether daylight saving applies.
  tm.tm_isdst = -1;
  EXPECT_EQ(platform::FromLocalTime(tm), 1704153600);
  platform::SetTimeZone("America/New_York");
  ASSERT_TRUE(platform::ToLocalTime(1704153600, &tm));
  // New York is five hours behind UTC in January, so midnight on the 2nd is 19:00 on the 1st.
  EXPECT_EQ(tm.tm_mday, 1);
  EXPECT_EQ(tm.tm_hour, 19);
  platform::ClearManualClock();
}

TEST(MemoryStatusTest, TheKernelFigureLiesWithinTheMachinesMemoryUnlessATestFixesIt) {
  struct sysinfo machine {};
  ASSERT_EQ(::sysinfo(&machine), 0);
  // totalram counts units of mem_unit bytes; widening first keeps the product from overflowing
  // where long has 32 bits.
  const std::uint64_t total = static_cast<std::uint64_t>(machine.totalram) * machine.mem_unit;
  const std::uint64_t available = platform::AvailablePhysicalMemory();
  EXPECT_GT(available, 0u);
  EXPECT_LE(available, total);
  platform::SetAvailablePhysicalMemory(4096);
  EXPECT_EQ(platform::AvailablePhysicalMemory(), 4096u);
  platform::ClearAvailablePhysicalMemory();
  EXPECT_GT(platform::AvailablePhysicalMemory(), 0u);
  EXPECT_LE(platform::AvailablePhysicalMemory(), total);
}

}  // namespace
