// The standard cities list: where it is found, how its lines become
// records, its states and messages, and the answers of Check, over files
// written from the format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "database/data_files/standard_cities_file.h"
#include "platform/memory_status.h"
#include "testing/environment.h"
#include "testing/standard_cities_writer.h"
#include "testing/tempdir.h"

namespace {

// One text for each failed state, compared in full. A loaded or released file has a null message
// instead.
constexpr const char* kNotAvailableText = "Standard Cities Info File <STANDARD_CITIES.txt> is not available";
constexpr const char* kCannotOpenText = "Cannot open the Standard Cities Info File <STANDARD_CITIES.txt>";
constexpr const char* kNoSizeText = "Cannot determine the size of the Standard Cities Info File <STANDARD_CITIES.txt>";
constexpr const char* kNoMemoryText = "Cannot allocate memory for Standard Cities Info File <STANDARD_CITIES.txt>";

// A working folder of its own, so the bare file name finds only what a
// test puts there.
class StandardCitiesFileTest : public ::testing::Test {
 protected:
  StandardCitiesFileTest() : cwd_(work_.path()) {}

  // Returns the folder and not the file's path, because the folder is what StandardCitiesFile
  // takes. An empty relativeFolder means the top of dir_.
  std::string WriteCities(const std::string& relativeFolder, const std::string& text) const {
    const std::string folder = relativeFolder.empty() ? dir_.path() : dir_.Join(relativeFolder);
    dir_.WriteFile((relativeFolder.empty() ? std::string() : relativeFolder + "/") + "standard_cities.txt", text);
    return folder;
  }

  // Copies each record's text, so the result stays valid after the file is released.
  std::vector<std::string> Records(const StandardCitiesFile& file) const {
    std::vector<std::string> records;
    for (std::int32_t i = 0; i < file.recordCount(); ++i) records.emplace_back(file.Record(i));
    return records;
  }

  testkit::TempDir dir_;
  testkit::TempDir work_;
  // Must stay below work_: members are built in order, and this one needs work_'s path. In reverse
  // order it is destroyed first, before the folder it switched to.
  testkit::ScopedWorkingDirectory cwd_;
};

// A file of several ZIP Codes, one of them with seven cities so that the
// bisection lands on a later record of that ZIP than its first.
std::string SevenCitiesFile(const testkit::StandardCitiesLayout& layout = {}) {
  // Nine records: 0 is ZIP 10001, 1 to 7 are ZIP 15213 and 8 is ZIP 99950. The middle one, record
  // 4, is SHADYSIDE, so finding PITTSBURGH means going back to record 1. Cities within the ZIP are
  // not sorted; the search can rely on the ZIP order alone.
  return testkit::StandardCitiesText({{"10001", "NEW YORK"},
                                      {"15213", "PITTSBURGH"},
                                      {"15213", "OAKLAND"},
                                      {"15213", "SQUIRREL HILL"},
                                      {"15213", "SHADYSIDE"},
                                      {"15213", "BLOOMFIELD"},
                                      {"15213", "POLISH HILL"},
                                      {"15213", "HILL DISTRICT"},
                                      {"99950", "KETCHIKAN"}},
                                     layout);
}

TEST_F(StandardCitiesFileTest, EveryStateCarriesItsMessageAndOnlyALoadedFileAnswers) {
  struct Case {
    const char* name;
    std::string content;
    bool write;  // the content is written as the file
    // Zero leaves the platform's own figure in place; another value is reported as the available
    // memory while the file loads.
    std::uint64_t availableMemory;
    StandardCitiesFile::State state;
    const char* message;
    int answer;
  } const cases[] = {
      {"no file", "", false, 0, StandardCitiesFile::kNotAvailable, kNotAvailableText, 0},
      {"empty file", "", true, 0, StandardCitiesFile::kCannotDetermineSize, kNoSizeText, 0},
      {"a folder in the file's place", "", true, 0, StandardCitiesFile::kCannotOpen, kCannotOpenText, 0},
      {"memory refused", SevenCitiesFile(), true, 100, StandardCitiesFile::kCannotAllocate, kNoMemoryText, 0},
      {"loaded", SevenCitiesFile(), true, 0, StandardCitiesFile::kLoaded, nullptr, 2},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = dir_.MakeDir("case" + std::to_string(row++));
    // The state selects this row, since its write flag cannot express a folder bearing the file's
    // name. row was already advanced, hence row - 1.
    if (c.state == StandardCitiesFile::kCannotOpen) {
      dir_.MakeDir("case" + std::to_string(row - 1) + "/standard_cities.txt");
    } else if (c.write) {
      dir_.WriteFile("case" + std::to_string(row - 1) + "/standard_cities.txt", c.content);
    }
    // The constructor does the loading, so the figure must be set before it and cleared right
    // after, or later rows would be refused memory too.
    if (c.availableMemory != 0) platform::SetAvailablePhysicalMemory(c.availableMemory);
    StandardCitiesFile file(folder.c_str());
    platform::ClearAvailablePhysicalMemory();
    EXPECT_EQ(file.state(), c.state);
    if (c.message == nullptr) {
      EXPECT_EQ(file.message(), nullptr);
    } else {
      EXPECT_STREQ(file.message(), c.message);
    }
    // Check answers 0 when no file is loaded, 1 when the loaded file lacks the city under that
    // ZIP, and 2 when it has it.
    EXPECT_EQ(file.Check("15213", "PITTSBURGH"), c.answer);
    EXPECT_EQ(file.Check("15213", "NOWHERE"), c.answer == 0 ? 0 : 1);
  }
}

TEST_F(StandardCitiesFileTest, ReleaseReturnsToTheFirstStateAndAnswersNotLoaded) {
  const std::string folder = WriteCities("", SevenCitiesFile());
  StandardCitiesFile file(folder.c_str());
  ASSERT_EQ(file.state(), StandardCitiesFile::kLoaded);
  EXPECT_EQ(file.recordCount(), 9);
  // The default layout pads each line to 5 ZIP and 28 city characters and ends it with CR LF: 35
  // bytes. The length is that of the file on disk, line ends included.
  EXPECT_EQ(file.fileLength(), 9 * 35);
  file.Release();
  // A released file is not started, which differs from not available: there is no message, though
  // Check answers 0 in both states.
  EXPECT_EQ(file.state(), StandardCitiesFile::kNotStarted);
  EXPECT_EQ(file.message(), nullptr);
  EXPECT_EQ(file.recordCount(), 0);
  EXPECT_EQ(file.Check("15213", "PITTSBURGH"), 0);
  // A second release must be harmless, as nothing is held any more.
  file.Release();
  EXPECT_EQ(file.state(), StandardCitiesFile::kNotStarted);
}

TEST_F(StandardCitiesFileTest, TheOutFolderComesFirstThenTheDirectoryThenTheWorkingFolder) {
  struct Case {
    const char* name;
    bool inOut;
    bool inDirectory;
    bool inWorkingFolder;
    const char* directory;  // "" empty, "-" null, "d" the written directory
    // A leading "D" stands for the row's folder, whose name is known only at run time. The doubled
    // slashes belong to the path as it is built and are compared literally.
    std::string expectedPath;
    const char* city;  // each place lists another city
  } const cases[] = {
      {"out folder wins", true, true, true, "d", "D//out//standard_cities.txt", "OUT"},
      {"then the directory", false, true, true, "d", "D//standard_cities.txt", "DIR"},
      {"then the working folder", false, false, true, "d", "standard_cities.txt", "WORK"},
      {"an empty directory text tries only the working folder", true, true, true, "", "standard_cities.txt", "WORK"},
      {"so does a null one", true, true, true, "-", "standard_cities.txt", "WORK"},
      {"nowhere", false, false, false, "d", "", nullptr},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "dir" + std::to_string(row++);
    const std::string folder = dir_.MakeDir(name);
    if (c.inOut) dir_.WriteFile(name + "/out/standard_cities.txt", testkit::StandardCitiesText({{"15213", "OUT"}}));
    if (c.inDirectory) dir_.WriteFile(name + "/standard_cities.txt", testkit::StandardCitiesText({{"15213", "DIR"}}));
    if (c.inWorkingFolder) {
      work_.WriteFile("standard_cities.txt", testkit::StandardCitiesText({{"15213", "WORK"}}));
    } else {
      // The working folder is shared by all rows, so a file left by an earlier row would be found
      // in the "nowhere" row. The directory needs no such cleaning, being new for each row.
      std::remove(work_.Join("standard_cities.txt").c_str());
    }
    const std::string directory = c.directory[0] == 'd' ? folder : "";
    // "" and "-" both leave directory empty; only "-" passes a null pointer, so the two cases stay
    // distinct.
    StandardCitiesFile file(c.directory[0] == '-' ? nullptr : directory.c_str());
    std::string expected = c.expectedPath;
    // Only the marker is upper case; the bare "standard_cities.txt" starts with a small letter and
    // stays as it is.
    if (expected.starts_with("D")) expected = folder + expected.substr(1);
    EXPECT_EQ(file.path(), expected);
    if (c.city == nullptr) {
      EXPECT_EQ(file.state(), StandardCitiesFile::kNotAvailable);
      EXPECT_EQ(file.Check("15213", "WORK"), 0);
    } else {
      // As each place lists a different city, an answer of 2 proves which file was read, beyond
      // what path() claims.
      EXPECT_EQ(file.Check("15213", c.city), 2);
    }
  }
}

// A directory text whose path does not fit the 255 characters is not tried:
// as if the file were missing there, never written past its buffer.
TEST_F(StandardCitiesFileTest, APathLongerThanTwoHundredFiftyFiveCharactersIsAsIfMissing) {
  const std::string outTail = "//out//standard_cities.txt";  // 26 characters
  const std::string plainTail = "//standard_cities.txt";     // 21 characters
  // A directory of the given length below the test folder, in components
  // of at most 100 characters.
  auto folderOfLength = [&](std::size_t length, const std::string& tag) {
    std::string relative = tag;
    // The test folder's path and the slash that joins the relative part to it.
    const std::size_t base = dir_.path().size() + 1;
    // Worked out anew at each call from the current relative. The subtraction is unsigned and
    // would wrap if length were too small; the caller's check of the temporary path prevents that.
    auto room = [&] { return length - base - relative.size(); };
    while (room() > 102) relative += "/" + std::string(99, 'x');
    if (room() == 1) {
      relative += "y";
    } else if (room() >= 2) {
      // Fills what is left with one more component. With 205 characters of room, the loop takes
      // 100 twice, and this adds a slash and four letters.
      relative += "/" + std::string(room() - 1, 'x');
    }
    EXPECT_EQ(base + relative.size(), length);
    return relative;
  };
  // The limits follow from the tails: 229 + 26 = 255 fits, while 230 + 26 = 256 does not, though
  // the plain path of 230 + 21 = 251 still does. At 235 the plain path reaches 256 as well, and
  // nothing is tried.
  struct Case {
    const char* name;
    std::size_t directoryLength;
    bool inOut;
    bool inDirectory;
    StandardCitiesFile::State state;
    const char* foundTail;
  } const cases[] = {
      {"the out path of exactly 255 fits", 255 - outTail.size(), true, true, StandardCitiesFile::kLoaded, "out"},
      {"one more skips the out path", 256 - outTail.size(), true, true, StandardCitiesFile::kLoaded, "dir"},
      {"the plain path of exactly 255 fits", 255 - plainTail.size(), false, true, StandardCitiesFile::kLoaded, "dir"},
      {"neither fits", 256 - plainTail.size(), true, true, StandardCitiesFile::kNotAvailable, ""},
      {"far too long", 600, true, true, StandardCitiesFile::kNotAvailable, ""},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Eight characters cover the joining slash and the short tag with room to spare. The skip
    // leaves the whole test, not just this row.
    if (dir_.path().size() + 8 > c.directoryLength) GTEST_SKIP() << "the temporary folder's path is too long";
    const std::string relative = folderOfLength(c.directoryLength, "p" + std::to_string(row++));
    dir_.MakeDir(relative);
    // The files are written even where their paths are too long, so "not available" can only come
    // from the limit.
    if (c.inOut) dir_.WriteFile(relative + "/out/standard_cities.txt", testkit::StandardCitiesText({{"15213", "OUT"}}));
    if (c.inDirectory)
      dir_.WriteFile(relative + "/standard_cities.txt", testkit::StandardCitiesText({{"15213", "DIR"}}));
    const std::string directory = dir_.Join(relative);
    StandardCitiesFile file(directory.c_str());
    EXPECT_EQ(file.state(), c.state);
    // Holds for failed rows too: a path that does not fit must not be reported either.
    EXPECT_LE(file.path().size(), StandardCitiesFile::kPathLimit);
    if (c.state == StandardCitiesFile::kLoaded) {
      EXPECT_EQ(file.Check("15213", std::string(c.foundTail) == "out" ? "OUT" : "DIR"), 2);
    } else {
      EXPECT_STREQ(file.message(), kNotAvailableText);
    }
  }
}

TEST_F(StandardCitiesFileTest, CheckAnswersByZipAndExactCity) {
  struct Case {
    const char* zip;
    const char* city;
    int answer;
  } const cases[] = {
      {"15213", "PITTSBURGH", 2},  // the ZIP's first record; the bisection lands on a later one
      {"15213", "HILL DISTRICT", 2},
      {"15213", "SHADYSIDE", 2},
      {"10001", "NEW YORK", 2},      // the very first record of the file
      {"99950", "KETCHIKAN", 2},     // the last
      {"15213-1234", "OAKLAND", 2},  // only the first 5 characters of the ZIP count
      {"15213", "NEW YORK", 1},      // listed, but for another ZIP
      {"15213", "OAKLAN", 1},
      {"15213", "OAKLAND ", 1},
      {"15213", "oakland", 1},  // case counts
      {"15213", "", 1},
      {"15214", "PITTSBURGH", 1},  // a ZIP not in the file
      {"00000", "NEW YORK", 1},
      {"99999", "KETCHIKAN", 1},
      {"1521", "PITTSBURGH", 1},
  };
  // Line ends and padding vanish on reading, so one table of answers has to hold for all four
  // layouts. Each is written to its own folder.
  for (const bool crLf : {true, false}) {
    for (const bool padded : {true, false}) {
      testkit::StandardCitiesLayout layout;
      layout.crLf = crLf;
      layout.padded = padded;
      const std::string folder =
          WriteCities(crLf ? (padded ? "a" : "b") : (padded ? "c" : "d"), SevenCitiesFile(layout));
      StandardCitiesFile file(folder.c_str());
      ASSERT_EQ(file.state(), StandardCitiesFile::kLoaded);
      ASSERT_EQ(file.recordCount(), 9);
      for (const Case& c : cases) {
        EXPECT_EQ(file.Check(c.zip, c.city), c.answer)
            << c.zip << " " << c.city << " crlf " << crLf << " padded " << padded;
      }
      // Null for either argument counts as not listed, answer 1, and not as the 0 of a file that
      // is not loaded.
      EXPECT_EQ(file.Check(nullptr, "PITTSBURGH"), 1);
      EXPECT_EQ(file.Check("15213", nullptr), 1);
    }
  }
}

TEST_F(StandardCitiesFileTest, ReadsAreNormalisedIntoRecords) {
  // A read takes up to 34 characters including the line end, and a record keeps at most 33. A
  // 40-character line is thus read as 34 and 6, losing its 34th character. A line of exactly 34
  // leaves its line end for the next read, which becomes an empty record. The row with a zero byte
  // gives its length, 11, because the literal would otherwise stop at that byte.
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> records;
  } const cases[] = {
      {"padded and unpadded lines give one record",
       "15213PITTSBURGH                  \r\n15213PITTSBURGH\n",
       {"15213PITTSBURGH", "15213PITTSBURGH"}},
      {"leading blanks vanish, runs of blanks become one", "   15213SQUIRREL    HILL  \n", {"15213SQUIRREL HILL"}},
      {"a blank between ZIP and city stays in the city", "15213 PITTSBURGH\n", {"15213 PITTSBURGH"}},
      {"a 28-character city fills the record",
       "15213" + std::string(28, 'A') + "\r\n15214B\r\n",
       {"15213" + std::string(28, 'A'), "15214B"}},
      {"a 40-character line gives its first 33 and last 6 characters",
       "15213" + std::string(28, 'A') + "X" + "BCDEFG\n",
       {"15213" + std::string(28, 'A'), "BCDEFG"}},
      {"a 34-character line leaves its line end as an empty record",
       "15213" + std::string(29, 'A') + "\n",
       {"15213" + std::string(28, 'A'), ""}},
      {"a last line without its end", "15213A\n15214B", {"15213A", "15214B"}},
      {"a lone CR is a blank", "15213A\rB\n", {"15213A B"}},
      {"a zero byte ends the record", std::string("15213AB\0CD\n", 11), {"15213AB"}},
      {"an empty line is an empty record", "15213A\n\n15214B\n", {"15213A", "", "15214B"}},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = WriteCities("r" + std::to_string(row++), c.text);
    StandardCitiesFile file(folder.c_str());
    ASSERT_EQ(file.state(), StandardCitiesFile::kLoaded);
    // Comparing the full list also catches extra or missing records, not just wrong texts.
    EXPECT_EQ(Records(file), c.records);
  }
}

TEST_F(StandardCitiesFileTest, TwentyEightCharacterCitiesMatchExactlyAndLongLinesSplit) {
  const std::string full(28, 'M');
  // A 40-character line: its 34th character is lost, its last 6 form a
  // record of their own.
  const std::string longCity = std::string(28, 'L') + "Z" + "15214B";
  // Three lines give four records: the 40 characters of the second split into "15214" with 28 L's,
  // and "15214B". The tail begins with the same ZIP, so the order holds and "15215" behind it can
  // still be found.
  const std::string folder =
      WriteCities("", testkit::StandardCitiesText({{"15213", full}, {"15214", longCity}, {"15215", "NEXT"}}));
  StandardCitiesFile file(folder.c_str());
  ASSERT_EQ(file.state(), StandardCitiesFile::kLoaded);
  ASSERT_EQ(file.recordCount(), 4);
  EXPECT_STREQ(file.Record(2), "15214B");
  EXPECT_EQ(file.Check("15213", full.c_str()), 2);
  EXPECT_EQ(file.Check("15213", full.substr(0, 27).c_str()), 1);
  // A city of 29 characters must not match on its first 28, even though a record can hold no more
  // than those.
  EXPECT_EQ(file.Check("15213", (full + "1").c_str()), 1);
  // The stored part of the long city answers as a city, and so does its tail, "B" under 15214. The
  // whole name was never stored in one record, so it is not found.
  EXPECT_EQ(file.Check("15214", std::string(28, 'L').c_str()), 2);
  EXPECT_EQ(file.Check("15214", "B"), 2);
  EXPECT_EQ(file.Check("15214", longCity.c_str()), 1);
  EXPECT_EQ(file.Check("15215", "NEXT"), 2);
}

// The records are searched by bisection: a long line whose tail does not
// sort in place hides the records behind it.
TEST_F(StandardCitiesFileTest, ATailOutOfOrderHidesLaterRecordsFromTheBisection) {
  // The second line has 5 + 29 + 5 = 39 characters. Its first read takes 34, and "TAILX" becomes
  // record 2, between 15214 and 15215.
  const std::string folder = WriteCities(
      "", testkit::StandardCitiesText({{"15213", "A"}, {"15214", std::string(29, 'L') + "TAILX"}, {"15215", "NEXT"}}));
  StandardCitiesFile file(folder.c_str());
  ASSERT_EQ(file.recordCount(), 4);
  EXPECT_STREQ(file.Record(2), "TAILX");
  // "TAILX" sorts above any ZIP. A search for 15213 turns down from it and still finds record 0,
  // but one for 15215 turns down as well, away from record 3.
  EXPECT_EQ(file.Check("15213", "A"), 2);
  EXPECT_EQ(file.Check("15215", "NEXT"), 1);
}

TEST_F(StandardCitiesFileTest, LowerCaseRecordsAnswerOnlyLowerCaseCities) {
  // Loading keeps the letters as written and Check compares them exactly, so a caller has to use
  // the case of the list.
  const std::string folder =
      WriteCities("", testkit::StandardCitiesText({{"15213", "pittsburgh"}, {"15214", "Mount Oliver"}}));
  StandardCitiesFile file(folder.c_str());
  EXPECT_EQ(file.Check("15213", "pittsburgh"), 2);
  EXPECT_EQ(file.Check("15213", "PITTSBURGH"), 1);
  EXPECT_EQ(file.Check("15214", "Mount Oliver"), 2);
  EXPECT_EQ(file.Check("15214", "MOUNT OLIVER"), 1);
}

// The area holds one record per read, so lines of any length never write
// past it (the sanitizer watches the writes).
TEST_F(StandardCitiesFileTest, TheRecordAreaHoldsEveryReadOfLongLines) {
  // A line and its end are lineLength + 1 characters, read 34 at a time and rounded up: 33 gives
  // 34 / 34 = 1 read, 34 gives 2, 67 gives 68 / 34 = 2, and 200 gives 201 / 34, so 6.
  struct Case {
    std::size_t lineLength;
    int linesCount;
    int readsPerLine;
  } const cases[] = {{33, 50, 1}, {34, 50, 2}, {40, 50, 2}, {67, 20, 2}, {68, 20, 3}, {200, 10, 6}};
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lineLength);
    std::string text;
    // After Z the letters start again at A, so these records are not sorted. That does not matter
    // here, as the test reads them by position and never calls Check.
    for (int i = 0; i < c.linesCount; ++i) text += std::string(c.lineLength, static_cast<char>('A' + i % 26)) + "\r\n";
    const std::string folder = WriteCities("l" + std::to_string(row++), text);
    StandardCitiesFile file(folder.c_str());
    ASSERT_EQ(file.state(), StandardCitiesFile::kLoaded);
    // Ten lines of 200 characters make 60 records, so an area sized by the number of lines would
    // be far too small.
    EXPECT_EQ(file.recordCount(), c.linesCount * c.readsPerLine);
    // The last read holds what is left after the full ones: 200 % 34 = 30 characters. For 34 and
    // 68 nothing but the line end remains, and the record is empty.
    EXPECT_EQ(std::string(file.Record(file.recordCount() - 1)).size(),
              c.lineLength % 34 == 0 ? 0 : std::min<std::size_t>(c.lineLength % 34, 33));
  }
}

}  // namespace
