// The abbreviated-street engine over written data: key numbers, record
// lengths of every line-end form, forms and their trimming, paths, flags,
// the memory image, the default instance and damaged indexes.
#include "addons/abs/abs_engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "console_input.h"
#include "testing/abs_files.h"
#include "testing/tempdir.h"

namespace zemmitt {
namespace {

// abs_interface takes its arguments as integers, so text travels as a converted pointer. The text
// must stay alive until the call returns.
std::intptr_t AbsArg(const char* text) { return reinterpret_cast<std::intptr_t>(text); }

// The keys cover a letter digit (D) and leading zeros, and one entry has an abbreviated form
// longer than its base form.
testkit::AbsDataSet AbsSampleSet() {
  testkit::AbsDataSet set;
  set.entries = {{"123451234", "MARTIN LUTHER KING JUNIOR", "MLK JR"},
                 {"12345D001", "NORTHWEST EXPRESSWAY", "NW EXPY"},
                 {"987650000", "A", "AVENUE OF THE AMERICAS"},
                 {"000010001", "OLD COUNTY ROAD", "OLD CO RD"}};
  set.lineWidth = 60;
  return set;
}

// Fixture with an engine instance of its own for each test, reached through abs_interface by
// operation code. Most tests write the files, set the folder, open or look up, and then read the
// result back as text.
class AbsEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = reinterpret_cast<void*>(abs_interface(nullptr, kAbsCreate, 0, 0));
    ASSERT_NE(engine_, nullptr);
  }
  void TearDown() override { abs_interface(engine_, kAbsDestroy, 0, 0); }

  std::intptr_t Call(std::int32_t op, std::intptr_t a1 = 0, std::intptr_t a2 = 0) {
    return abs_interface(engine_, op, a1, a2);
  }
  // A null answer becomes "(null)", so a test can tell a text that doesn't exist from an empty
  // one.
  std::string Text(std::int32_t op, std::intptr_t a1 = 0) {
    const char* text = reinterpret_cast<const char*>(Call(op, a1));
    return text != nullptr ? text : "(null)";
  }
  // The path has to be set before the open, which works on the paths held in the two slots.
  bool Open(const testkit::AbsDataSet& set) {
    const std::string folder = testkit::WriteAbsFiles(dir_, "abs", set);
    Call(kAbsSetPath, kAbsBothSlots, AbsArg(folder.c_str()));
    return Call(kAbsOpen, kAbsBothSlots) == 1;
  }
  // Length -1 lets the key run to its terminator; a length of 0 or more would bound it.
  std::intptr_t LookUp(const char* key) { return Call(kAbsLookUp, AbsArg(key), -1); }

  testkit::TempDir dir_;
  void* engine_ = nullptr;
};

// D counts as 10 and N as 11, in either case. "1N" is 1 * 12 + 11 = 23, and "12 34" stops at the
// blank with 1 * 12 + 2 = 14. Ten N's make 12^10 - 1 = 61917364223, which wraps in 32 bits to
// 1787822079.
TEST(AbsKeyNumberTest, ReadsBaseTwelveDigitsUpToTheFirstOtherCharacter) {
  struct Case {
    const char* key;
    std::uint32_t number;
  };
  const Case cases[] = {
      {"", 0},     {"7", 7},          {"D", 10},      {"n", 11},     {"1N", 23},
      {"10", 12},  {"12 34", 14},     {"1A2", 1},     {"d0", 120},   {"NNNNNNNNNN", 1787822079u},
  };
  for (const Case& c : cases) EXPECT_EQ(abs_key_number(c.key), c.number) << c.key;
}

TEST_F(AbsEngineTest, FindsEveryEntryWithEachLineEnd) {
  for (const char* line_end : {"\r\n", "\n", "\r", ""}) {
    testkit::AbsDataSet set = AbsSampleSet();
    set.lineEnd = line_end;
    set.lineWidth = line_end[0] == '\0' ? 57 : 60;
    // The message prints the length of the line end, since the characters themselves wouldn't
    // show.
    ASSERT_TRUE(Open(set)) << "line end size " << std::strlen(line_end);
    for (const testkit::AbsEntry& entry : set.entries) {
      EXPECT_EQ(LookUp(entry.key.c_str()), 1) << entry.key;
      EXPECT_EQ(Text(kAbsText, kAbsBaseText), entry.base);
      EXPECT_EQ(Text(kAbsText, kAbsAbbreviatedText), entry.abbreviated);
    }
    // The next pass writes its files into the same folder, so the present ones are closed first.
    Call(kAbsClose, kAbsBothSlots);
  }
}

TEST_F(AbsEngineTest, KeyIsTrimmedRaisedAndBoundedToFifteenCharacters) {
  ASSERT_TRUE(Open(AbsSampleSet()));
  EXPECT_EQ(LookUp("  12345d001  "), 1);
  EXPECT_EQ(Text(kAbsText, kAbsKeyText), "12345D001");
  EXPECT_EQ(Text(kAbsText, kAbsBaseText), "NORTHWEST EXPRESSWAY");
  // Seventeen letters, a to q, are cut to fifteen, so the key ends at O.
  Call(kAbsSetKey, 0, AbsArg("abcdefghijklmnopq"));
  EXPECT_EQ(Text(kAbsText, kAbsKeyText), "ABCDEFGHIJKLMNO");
  // With a first argument of 1 the call changes nothing, and the earlier key stands.
  Call(kAbsSetKey, 1, AbsArg("999"));
  EXPECT_EQ(Text(kAbsText, kAbsKeyText), "ABCDEFGHIJKLMNO");
  // The set key is used when no text is given.
  Call(kAbsSetKey, 0, AbsArg("987650000"));
  // A null text pointer falls back on the key set before.
  EXPECT_EQ(Call(kAbsLookUp, 0, -1), 1);
  EXPECT_EQ(Text(kAbsText, kAbsBaseText), "A");
  // A length bounds the key text.
  EXPECT_EQ(Call(kAbsLookUp, AbsArg("123451234XYZ"), 9), 1);
  EXPECT_EQ(Text(kAbsText, kAbsKeyText), "123451234");
}

// Base-twelve reading stops at the blank, so "54321 1234" has the same number as the entry "54321"
// and finds it.
TEST_F(AbsEngineTest, KeyWithABlankIsLookedUpByTheZipCodeAlone) {
  testkit::AbsDataSet set = AbsSampleSet();
  set.entries.push_back({"54321", "FIVE DIGIT STREET", "FIVE ST"});
  ASSERT_TRUE(Open(set));
  EXPECT_EQ(LookUp("54321 1234"), 1);
  EXPECT_EQ(Text(kAbsText, kAbsAbbreviatedText), "FIVE ST");
}

// A key that isn't there is no error: the look-up answers 0, the status stays ABS_OK, and the
// forms of the earlier hit must not remain readable.
TEST_F(AbsEngineTest, MissingKeyClearsTheFormsOfTheLastResult) {
  ASSERT_TRUE(Open(AbsSampleSet()));
  ASSERT_EQ(LookUp("123451234"), 1);
  EXPECT_EQ(LookUp("123451235"), 0);
  EXPECT_EQ(Text(kAbsText, kAbsBaseText), "");
  EXPECT_EQ(Text(kAbsText, kAbsAbbreviatedText), "");
  EXPECT_EQ(Call(kAbsHasResult), 0);
  EXPECT_EQ(Call(kAbsStatus), ABS_OK);
}

// Trimming stops at the first character, so a form of blanks keeps one blank. The abbreviated form
// ends at a comma before it is trimmed: "MN  ,EXTRA" gives "MN". Seventy B's are cut to 63 and
// forty C's to 31.
TEST_F(AbsEngineTest, FormsAreTrimmedCutAndKeepTheirFirstCharacter) {
  testkit::AbsDataSet set;
  set.entries = {{"1", "   ", "  "},
                 {"2", "MAIN   ", "MN  ,EXTRA"},
                 {"3", std::string(70, 'B'), std::string(40, 'C')}};
  set.lineWidth = 120;
  ASSERT_TRUE(Open(set));
  EXPECT_EQ(LookUp("1"), 1);
  EXPECT_EQ(Text(kAbsText, kAbsBaseText), " ");
  EXPECT_EQ(Text(kAbsText, kAbsAbbreviatedText), " ");
  EXPECT_EQ(LookUp("2"), 1);
  EXPECT_EQ(Text(kAbsText, kAbsBaseText), "MAIN");
  EXPECT_EQ(Text(kAbsText, kAbsAbbreviatedText), "MN");
  EXPECT_EQ(LookUp("3"), 1);
  EXPECT_EQ(Text(kAbsText, kAbsBaseText), std::string(63, 'B'));
  EXPECT_EQ(Text(kAbsText, kAbsAbbreviatedText), std::string(31, 'C'));
}

TEST_F(AbsEngineTest, IndexLineNumberPastTheDataEndsTheLookUpWithAReadError) {
  testkit::AbsDataSet set = AbsSampleSet();
  set.extraIndex = {{testkit::AbsKeyNumber("555550000"), 99}};
  ASSERT_TRUE(Open(set));
  EXPECT_EQ(LookUp("555550000"), 0);
  EXPECT_EQ(Call(kAbsStatus), ABS_READ_FAILED);
  EXPECT_EQ(Text(kAbsStatusText), "Error reading IO data");
  EXPECT_EQ(Text(kAbsText, kAbsBaseText), "");
}

TEST_F(AbsEngineTest, MemoryImageGivesTheSameAnswersAndKeepsItsBitWhileOpen) {
  const std::string folder = testkit::WriteAbsFiles(dir_, "abs", AbsSampleSet());
  Call(kAbsSetPath, kAbsBothSlots, AbsArg(folder.c_str()));
  Call(kAbsSetFlags, kAbsBothSlots, kAbsKeepImage);
  ASSERT_EQ(Call(kAbsOpen, kAbsBothSlots), 1);
  EXPECT_EQ(Call(kAbsTestFlags, kAbsDataSlot, kAbsKeepImage | kAbsPathExists), 1);
  // The second round repeats both keys, one from the end of the set and one from its middle, so
  // earlier look-ups may not disturb the image.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(LookUp("000010001"), 1);
    EXPECT_EQ(Text(kAbsText, kAbsAbbreviatedText), "OLD CO RD");
    EXPECT_EQ(LookUp("12345D001"), 1);
    EXPECT_EQ(Text(kAbsText, kAbsAbbreviatedText), "NW EXPY");
  }
  // Clearing the flags while the files are open changes neither bit: the image bit is held until
  // the close, and the path bit isn't the caller's to change.
  Call(kAbsSetFlags, kAbsBothSlots, 0);
  EXPECT_EQ(Call(kAbsFlags, kAbsBothSlots), kAbsKeepImage | kAbsPathExists);
}

// The path bit records what the engine itself found on disk, so it is dropped from the caller's
// value while 0x10 passes through.
TEST_F(AbsEngineTest, SetFlagsNeverSetsThePathBit) {
  Call(kAbsSetFlags, kAbsIndexSlot, kAbsPathExists | 0x10);
  EXPECT_EQ(Call(kAbsFlags, kAbsIndexSlot), 0x10);
}

TEST_F(AbsEngineTest, PathsFollowWhatExists) {
  const std::string folder = testkit::WriteAbsFiles(dir_, "abs", AbsSampleSet());
  // The blanks around the folder go, and the '/' it already ends in isn't doubled before the file
  // name.
  Call(kAbsSetPath, kAbsDataSlot, AbsArg(("  " + folder + "/  ").c_str()));
  EXPECT_EQ(Text(kAbsPath, kAbsDataSlot), folder + "/zabrfle.dat");
  EXPECT_EQ(Call(kAbsTestFlags, kAbsDataSlot, kAbsPathExists), 1);
  EXPECT_EQ(Text(kAbsPath, 2), "(null)");
  // One slot missing: the slot keeps the directory, the open fails.
  const std::string empty = dir_.MakeDir("empty");
  // The folder exists but holds no index file. The slot then keeps the bare folder as its path and
  // the open of both slots fails, even though the data slot is good.
  Call(kAbsSetPath, kAbsIndexSlot, AbsArg(empty.c_str()));
  EXPECT_EQ(Text(kAbsPath, kAbsIndexSlot), empty);
  EXPECT_EQ(Call(kAbsOpen, kAbsBothSlots), 0);
  EXPECT_EQ(Call(kAbsStatus), ABS_OPEN_FAILED);
  EXPECT_EQ(Text(kAbsStatusText), "Error opening table");
  EXPECT_EQ(LookUp("123451234"), 0);
}

TEST_F(AbsEngineTest, MissingFilesInAFolderFailTheOpenButWithoutAFolderAreNoError) {
  const std::string empty = dir_.MakeDir("empty");
  Call(kAbsSetPath, kAbsBothSlots, AbsArg(empty.c_str()));
  EXPECT_EQ(Text(kAbsPath, kAbsDataSlot), empty);
  EXPECT_EQ(Text(kAbsPath, kAbsIndexSlot), empty);
  EXPECT_EQ(Call(kAbsOpen, kAbsBothSlots), 0);
  EXPECT_EQ(Call(kAbsStatus), ABS_OPEN_FAILED);

  // A second instance starts without any path. Its blank folder leaves the path empty, so open and
  // look-up answer 0 but the status stays ABS_OK. TearDown knows only engine_, so the test
  // destroys this one itself.
  void* other = reinterpret_cast<void*>(abs_interface(nullptr, kAbsCreate, 0, 0));
  ASSERT_NE(other, nullptr);
  abs_interface(other, kAbsSetPath, kAbsBothSlots, AbsArg("  "));
  EXPECT_STREQ(reinterpret_cast<const char*>(abs_interface(other, kAbsPath, kAbsDataSlot, 0)), "");
  EXPECT_EQ(abs_interface(other, kAbsOpen, kAbsBothSlots, 0), 0);
  EXPECT_EQ(abs_interface(other, kAbsLookUp, AbsArg("123451234"), -1), 0);
  EXPECT_EQ(abs_interface(other, kAbsStatus, 0, 0), ABS_OK);
  abs_interface(other, kAbsDestroy, 0, 0);
}

TEST_F(AbsEngineTest, OverLongComposedPathIsRefusedNotCut) {
  const std::string folder = testkit::WriteAbsFiles(dir_, "abs", AbsSampleSet());
  // Each "./" still names the same folder, so the files would be found if length didn't matter.
  // The folder text ends at 1020 or 1021 characters, and the eleven of "zabrfle.dat" bring it to
  // 1031 or 1032.
  std::string directory = folder + "/";
  while (directory.size() < 1020) directory += "./";
  Call(kAbsSetPath, kAbsDataSlot, AbsArg(directory.c_str()));
  EXPECT_EQ(Call(kAbsTestFlags, kAbsDataSlot, kAbsPathExists), 0);
  // Not even a cut piece of the file name may be left in the slot.
  EXPECT_EQ(Text(kAbsPath, kAbsDataSlot).find("zabrfle"), std::string::npos);
}

TEST_F(AbsEngineTest, LookUpOpensTheFilesWhenTheIndexIsClosed) {
  const std::string folder = testkit::WriteAbsFiles(dir_, "abs", AbsSampleSet());
  Call(kAbsSetPath, kAbsBothSlots, AbsArg(folder.c_str()));
  // No open call came before this one: the look-up opens both slots from the paths already set.
  EXPECT_EQ(LookUp("987650000"), 1);
  EXPECT_EQ(Call(kAbsIsOpen, kAbsBothSlots), 1);
  // Closing one slot leaves the other open, and the closed slot keeps its path for a later open.
  Call(kAbsClose, kAbsIndexSlot);
  EXPECT_EQ(Call(kAbsIsOpen, kAbsDataSlot), 1);
  EXPECT_EQ(Call(kAbsIsOpen, kAbsIndexSlot), 0);
  EXPECT_EQ(Text(kAbsPath, kAbsIndexSlot), folder + "/zabrfle.ndx");
}

TEST_F(AbsEngineTest, TextsAndVersion) {
  EXPECT_EQ(Text(kAbsVersion), "1.1.2.N");
  EXPECT_EQ(Text(kAbsStatusText), "Successful operation");
  // A text number or an operation that doesn't exist answers 0, which a caller sees as a null
  // pointer.
  EXPECT_EQ(Call(kAbsText, 3), 0);
  EXPECT_EQ(Call(99), 0);
}

// A null handle selects one instance shared by the whole process, so what a test leaves in it
// would reach the next. Destroying it closes the files and forgets the paths; later null-handle
// calls still work, on an empty instance.
TEST(AbsDefaultEngineTest, NullHandleIsTheDefaultInstanceAndDestroyClearsIt) {
  testkit::TempDir dir;
  const std::string folder = testkit::WriteAbsFiles(dir, "abs", AbsSampleSet());
  abs_interface(nullptr, kAbsSetPath, kAbsBothSlots, AbsArg(folder.c_str()));
  EXPECT_EQ(abs_interface(nullptr, kAbsLookUp, AbsArg("123451234"), -1), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(abs_interface(nullptr, kAbsText, kAbsAbbreviatedText, 0)), "MLK JR");
  abs_interface(nullptr, kAbsDestroy, 0, 0);
  EXPECT_EQ(abs_interface(nullptr, kAbsIsOpen, kAbsBothSlots, 0), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(abs_interface(nullptr, kAbsPath, kAbsDataSlot, 0)), "");
  EXPECT_EQ(abs_interface(nullptr, kAbsLookUp, AbsArg("123451234"), -1), 0);
}

TEST(AbsInteractiveTest, AnswersKeysFromStandardInputUntilNo) {
  testkit::TempDir dir;
  const std::string folder = testkit::WriteAbsFiles(dir, "abs", AbsSampleSet());
  // The script gives the folder, a key, "yes" to go on, a second key and "n" to stop. The first
  // key line is cut after AND, and its number ends at the blank, so 12345D001 is still found.
  const std::string script = folder + "\n12345d001 and a long tail dropped\nyes\n987650000\nn\n";
  const std::string out = consoletest::RunWithStandardInput(
      script, [] { EXPECT_EQ(abs_interface(nullptr, kAbsInteractiveTest, 0, 0), 0); });
  EXPECT_NE(out.find("\nEnter database location: "), std::string::npos);
  EXPECT_NE(out.find("INPUT: 12345D001 AND\nBASE:  NORTHWEST EXPRESSWAY\nABBR:  NW EXPY\n"), std::string::npos) << out;
  EXPECT_NE(out.find("INPUT: 987650000\nBASE:  A\nABBR:  AVENUE OF THE AMERICAS\n"), std::string::npos) << out;
  // Searching on from the second answer must find no further one, which shows that "n" ended the
  // loop.
  EXPECT_EQ(out.find("INPUT: 987650000", out.find("ABBR:  AVENUE")), std::string::npos);
  // The default instance is destroyed at the end.
  EXPECT_EQ(abs_interface(nullptr, kAbsIsOpen, kAbsBothSlots, 0), 0);
}

}  // namespace
}  // namespace zemmitt
