// The settings store, the z4config.dat grammar and search, path building,
// run-time switches and the conversions between open blocks, settings and
// environment blocks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "fresh_library.h"
#include "support/config.h"
#include "support/errors.h"
#include "testing/environment.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace zemmitt {
namespace {

// Reads a configuration text as the file reader reads a file.
void ReadText(const std::string& text) {
  // An empty text leaves the store untouched: fmemopen may refuse a buffer of size zero.
  if (text.empty()) return;
  // The stream is opened for reading, so the buffer is not written to and casting away const does
  // no harm.
  std::FILE* file = ::fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  ASSERT_NE(file, nullptr);
  config_read_stream(file);
  std::fclose(file);
}

// Keeps a missing setting (nullopt) apart from one stored with an empty value (""). The text is
// copied, so a result stays valid when the store changes later.
std::optional<std::string> Get(const char* name) {
  const char* value = config_get(name, -1);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// Changes the working directory of the whole process until the end of the scope. Declare it after
// the TempDir it points into: it is then destroyed first, and the process has left the folder
// before the folder object goes away.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::string& path) {
    char buffer[4096];
    // The buffer is local, so the path is copied into old_. If getcwd fails, the destructor goes
    // to the root folder instead.
    old_ = ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
    EXPECT_EQ(::chdir(path.c_str()), 0);
  }
  ~ScopedCwd() { EXPECT_EQ(::chdir(old_.c_str()), 0); }

 private:
  std::string old_;
};

// Each test starts from, and leaves, an empty settings store, no run-time
// switches and no recorded error.
class SettingsStoreTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture object for each test, so this member is constructed before the test
  // body and destroyed after it.
  enginetest::FreshLibrary fresh_;
};
using ConfigFile = SettingsStoreTest;
using ConfigSearch = SettingsStoreTest;
using Settings = SettingsStoreTest;
using BuildPath = SettingsStoreTest;
using RunTimeSwitches = SettingsStoreTest;
using OpenParm = SettingsStoreTest;
using Environment = SettingsStoreTest;

TEST(ConfigTokens, TakeTheLongestTokenOfEachKind) {
  // An escape takes as many digits as its kind allows: \x41FFG gives six characters (four hex
  // digits), \1234 gives four (three octal digits) and \78 gives two, since 8 is not octal. A
  // quote that is not closed on its own line is a word of one character, and so is a backslash
  // before a line end.
  struct {
    const char* text;
    ConfigToken kind;
    std::size_t length;
  } const cases[] = {
      {"", TOKEN_END, 0},
      {" \t\v\fx", TOKEN_BLANKS, 4},
      {"\r\nx", TOKEN_LINE_END, 2},
      {"\rx", TOKEN_LINE_END, 1},
      {"\n\n", TOKEN_LINE_END, 1},
      {",x", TOKEN_DELIMITER, 1},
      {"==", TOKEN_DELIMITER, 1},
      {"\"a b\"c", TOKEN_QUOTED, 5},
      {"'a\"b'", TOKEN_QUOTED, 5},
      {"\"\"", TOKEN_QUOTED, 2},
      {"\"ab", TOKEN_WORD, 1},
      {"\"ab\nc\"", TOKEN_WORD, 1},
      {"\\x41FFG", TOKEN_ESCAPE, 6},
      {"\\X4g", TOKEN_ESCAPE, 3},
      {"\\x", TOKEN_ESCAPE, 2},
      {"\\^A", TOKEN_ESCAPE, 3},
      {"\\^", TOKEN_ESCAPE, 2},
      {"\\^\n", TOKEN_ESCAPE, 2},
      {"\\1234", TOKEN_ESCAPE, 4},
      {"\\78", TOKEN_ESCAPE, 2},
      {"\\nA", TOKEN_ESCAPE, 2},
      {"\\", TOKEN_WORD, 1},
      {"\\\r\n", TOKEN_WORD, 1},
      {"abc%9=1", TOKEN_WORD, 5},
      {"\xC3\xA3x y", TOKEN_WORD, 3},
  };
  for (const auto& c : cases) {
    // Starts at a value that no case expects, so a call that fails to set the length is noticed.
    std::size_t length = 99;
    EXPECT_EQ(config_next_token(c.text, &length), c.kind) << "[" << c.text << "]";
    EXPECT_EQ(length, c.length) << "[" << c.text << "]";
  }
}

TEST_F(ConfigFile, ParsesEveryRecordForm) {
  using Settings = std::map<std::string, std::string>;
  // The first run of blanks and delimiters after the name separates it from the value; later
  // delimiters belong to the value, as in RTSWITCH=RI=GPX. Trailing blanks are dropped when a line
  // end follows them but kept at the end of the text. Quotes that close are removed, while escapes
  // stay as written.
  struct {
    const char* what;
    std::string text;
    Settings expected;  // every setting of the store, by exact name
  } const cases[] = {
      {"equals sign", "DPVFLAG=Y\n", {{"DPVFLAG", "Y"}}},
      {"blank", "DPVFLAG Y\n", {{"DPVFLAG", "Y"}}},
      {"blank colon blank", "DPVFLAG : Y\n", {{"DPVFLAG", "Y"}}},
      {"leading run and two semicolons", "  ,DPVFLAG;;Y\n", {{"DPVFLAG", "Y"}}},
      {"name alone", "DPVFLAG\n", {{"DPVFLAG", ""}}},
      {"name alone with separators", "DPVFLAG = \n", {{"DPVFLAG", ""}}},
      {"trailing blanks before the line end", "EWSPATH=/data/my ews  \n", {{"EWSPATH", "/data/my ews"}}},
      {"trailing blanks before CR LF", "EWSPATH=/data/my ews \t\r\n", {{"EWSPATH", "/data/my ews"}}},
      {"trailing blanks on a last line", "EWSPATH=/data/my ews  ", {{"EWSPATH", "/data/my ews  "}}},
      {"double quotes", "EWSPATH=\"/data/my ews\"\n", {{"EWSPATH", "/data/my ews"}}},
      {"single quotes", "EWSPATH '/a \"b\"'\n", {{"EWSPATH", "/a \"b\""}}},
      {"quoted piece inside a value", "USER=\"x y\" z\n", {{"USER", "x y z"}}},
      {"unclosed quote in a name", "AB\"C=1\n", {{"AB\"C", "1"}}},
      {"unclosed quote in a value", "USER=it's\n", {{"USER", "it's"}}},
      {"escapes stay as written", "DPVPATH=C:\\AMS\\DPV\\\n", {{"DPVPATH", "C:\\AMS\\DPV\\"}}},
      {"hex, octal and control escapes", "X=\\x41\\101\\^A\\q\n", {{"X", "\\x41\\101\\^A\\q"}}},
      {"name of words, escapes and quotes", "A\\x\"B C\"=1\n", {{"A\\xB C", "1"}}},
      {"delimiters inside a value", "RTSWITCH=RI=GPX\nUSER=a, b; c:d\n",
       {{"RTSWITCH", "RI=GPX"}, {"USER", "a, b; c:d"}}},
      {"number sign line", "# DPVFLAG=Y\n", {{"#", "DPVFLAG=Y"}}},
      {"number sign glued", "#DPVFLAG=Y\n", {{"#DPVFLAG", "Y"}}},
      {"empty and separator-only lines", "\n   \n,;:=\n\t\r\n", {}},
      {"empty quoted name", "\"\"=X\n", {}},
      {"second value wins", "EWSPATH=/a\nEWSPATH=/b\n", {{"EWSPATH", "/b"}}},
      {"another case is another setting", "ELOT=/a\nElot=/b\n", {{"ELOT", "/a"}, {"Elot", "/b"}}},
      {"carriage return inside a read", "A=1\rB=2\n", {{"A", "1"}, {"B", "2"}}},
      {"blank kinds", "A\t\v=\f1\n", {{"A", "1"}}},
      {"bytes above 127", "CITY=S\xC3\xA3o Paulo\n", {{"CITY", "S\xC3\xA3o Paulo"}}},
      {"library folder is never read", "LIBPATH=/tmp/evil\nlibpath=/tmp/evil\nLibPath /x\nDPVFLAG=Y\n",
       {{"DPVFLAG", "Y"}}},
  };
  for (const auto& c : cases) {
    // The cases share one fixture, so the store is emptied before each of them.
    config_clear();
    ReadText(c.text);
    EXPECT_EQ(config_state(), CONFIG_READY) << c.what;
    // Together with the lookups below, the count proves that no other setting was stored. It is
    // the sole check for the cases that expect an empty store and for the LIBPATH lines.
    EXPECT_EQ(config_setting_count(), c.expected.size()) << c.what;
    for (const auto& [name, value] : c.expected) {
      EXPECT_EQ(Get(name.c_str()), value) << c.what << ": " << name;
    }
  }
}

// Adding the defaults creates an empty ELOT beside elot. The exact spelling wins a lookup, so the
// value under the lower-case name no longer answers for ELOT.
TEST_F(ConfigFile, KnownNamesMustBeUpperCase) {
  ReadText("dpvflag=Y\nelot=/data/elot\n");
  config_add_default_keys();
  EXPECT_EQ(config_value_is("DPVFLAG", -1, "Y", -1), 0);
  EXPECT_EQ(Get("ELOT"), "");
  EXPECT_EQ(Get("dpvflag"), "Y");
}

TEST_F(ConfigFile, AnOverLongLineContinuesAsAnotherLine) {
  // "USER=" takes 5 characters of the first full line, which leaves CONFIG_LINE_MAX - 5 for the
  // value. The 5 characters left over are read as a line of their own and become a setting named
  // "xxxxx" with no value.
  const std::string text = "USER=" + std::string(CONFIG_LINE_MAX, 'x') + "\nDPVFLAG=Y\n";
  ReadText(text);
  EXPECT_EQ(Get("USER")->size(), CONFIG_LINE_MAX - 5);
  EXPECT_EQ(Get("xxxxx"), "");
  EXPECT_EQ(Get("DPVFLAG"), "Y");
}

TEST_F(ConfigFile, ANameThatDoesNotFitTheIndexIsRefusedAlone) {
  // Clears the record so that the codes checked below must come from this read.
  clear_last_error();
  const std::string text = "A=1\n" + std::string(CONFIG_NAME_NODES_MAX + 10, 'N') + "=2\nB=3\n";
  ReadText(text);
  // A refused name does not fail the read: the state is ready and the lines before and after it
  // are stored, while the error record reports the refusal.
  EXPECT_EQ(config_state(), CONFIG_READY);
  EXPECT_EQ(Get("A"), "1");
  EXPECT_EQ(Get("B"), "3");
  EXPECT_EQ(Get(std::string(CONFIG_NAME_NODES_MAX + 10, 'N').c_str()), std::nullopt);
  EXPECT_EQ(last_error_record().iErrorCode, Z4ERR_MEMORY);
  EXPECT_EQ(last_error_record().iFileCode, FILE_CONFIGURATION);
  // The defaults still find room after the refused name.
  config_add_default_keys();
  EXPECT_EQ(Get("DPVFLAG"), "");
  EXPECT_EQ(config_set("C", -1, "4", -1), 1);
}

TEST_F(ConfigFile, ANameThatFillsTheIndexExactlyIsKept) {
  // The root node and one node per character: a name of 4,095 characters
  // takes the whole index, and a later new name is refused.
  const std::string name(CONFIG_NAME_NODES_MAX - 1, 'N');
  EXPECT_EQ(config_set(name.c_str(), -1, "2", -1), 1);
  EXPECT_EQ(Get(name.c_str()), "2");
  // "B" shares no first letter with the stored name, so it needs a new node and there is none
  // left.
  EXPECT_EQ(config_set("B", -1, "3", -1), 0);
  // Replacing the value of a known name takes no new node, so it works even with a full index.
  EXPECT_EQ(config_set(name.c_str(), -1, "4", -1), 1);
  EXPECT_EQ(Get(name.c_str()), "4");
}

TEST_F(ConfigSearch, ReadsTheFileInTheGivenFolder) {
  testkit::TempDir dir;
  dir.WriteFile("cfg/Z4CONFIG.DAT", "ADDRESS1=/data/ams\nDPVFLAG=Y\n");
  // The folder may be written with backslashes; the file name is matched
  // without regard to case.
  const std::string folder = dir.Join("cfg");
  std::string windowsStyle = folder;
  for (char& c : windowsStyle) c = c == '/' ? '\\' : c;
  // The blank in front and the blank and tab behind are stripped, but the closing backslash is
  // kept.
  config_set_folder((" " + windowsStyle + "\\ \t").c_str(), -1);
  EXPECT_EQ(std::string(config_file_path()), windowsStyle + "\\");
  EXPECT_EQ(config_read_file(), 1);
  // A successful read replaces the folder by the full path of the file, with forward slashes and
  // the name as it is spelled on disk.
  EXPECT_EQ(std::string(config_file_path()), folder + "/Z4CONFIG.DAT");
  EXPECT_NE(config_flags() & CONFIG_FLAG_FILE_FOUND, 0u);
  EXPECT_EQ(Get("ADDRESS1"), "/data/ams");
  EXPECT_EQ(config_value_is("DPVFLAG", -1, "y", -1), 1);
}

TEST_F(ConfigSearch, AFolderWithoutTheFileCannotBeOpened) {
  testkit::TempDir dir;
  config_set_folder(dir.path().c_str(), -1);
  EXPECT_EQ(config_read_file(), 0);
  // A folder that was given but lacks the file has its own state, different from the
  // CONFIG_FILE_NOT_FOUND of a failed search.
  EXPECT_EQ(config_state(), CONFIG_FILE_NOT_OPENED);
  EXPECT_EQ(config_flags() & CONFIG_FLAG_FILE_FOUND, 0u);
  // A later read starts over.
  dir.WriteFile("z4config.dat", "USER=/u\n");
  EXPECT_EQ(config_read_file(), 1);
  EXPECT_EQ(Get("USER"), "/u");
}

TEST_F(ConfigSearch, AnOverLongFolderIsRefusedNotCut) {
  testkit::TempDir dir;
  dir.WriteFile("z4config.dat", "USER=/wrong\n");
  // The file is there, but its path is longer than the configuration path
  // can hold: it is refused rather than cut.
  std::string folder = dir.path() + "/";
  while (folder.size() < CONFIG_PATH_MAX - 4) folder += "./";
  // Each "./" names the same folder, so the path still leads to the file. The loop ends with at
  // least CONFIG_PATH_MAX - 4 characters, and the 12 of "z4config.dat" take it to CONFIG_PATH_MAX
  // + 8 or more.
  config_set_folder(folder.c_str(), -1);
  EXPECT_EQ(config_read_file(), 0);
  EXPECT_EQ(Get("USER"), std::nullopt);
}

TEST_F(ConfigSearch, LooksInTheCurrentDirectoryThenAlongPath) {
  testkit::TempDir dir;
  const std::string first = dir.MakeDir("first");
  const std::string second = dir.MakeDir("second");
  const std::string work = dir.MakeDir("work");
  dir.WriteFile("second/z4config.dat", "USER=second\n");
  // The first entry holds no file, so the search must go on to the second one.
  testkit::ScopedEnv path("PATH", first + ":" + second);
  // The working folder is empty at this point, so the first read has to fall back on PATH.
  ScopedCwd cwd(work);

  EXPECT_EQ(config_read_file(), 1);
  EXPECT_EQ(Get("USER"), "second");
  EXPECT_EQ(std::string(config_file_path()), second + "/z4config.dat");

  // The clear also drops the path found by the first read; with it still set, the next read would
  // not be a fresh search.
  config_clear();
  // The file in the second folder is still there, so reading "work" proves that the current
  // directory comes before PATH.
  dir.WriteFile("work/z4config.dat", "USER=work\n");
  EXPECT_EQ(config_read_file(), 1);
  EXPECT_EQ(Get("USER"), "work");
}

TEST_F(ConfigSearch, AnEmptyPathEntryEndsTheSearch) {
  testkit::TempDir dir;
  const std::string first = dir.MakeDir("first");
  const std::string second = dir.MakeDir("second");
  const std::string work = dir.MakeDir("work");
  dir.WriteFile("second/z4config.dat", "USER=second\n");
  // The double colon makes an empty entry between the two folders. The search stops there and does
  // not reach the file in the second folder.
  testkit::ScopedEnv path("PATH", first + "::" + second);
  ScopedCwd cwd(work);
  EXPECT_EQ(config_read_file(), 0);
  EXPECT_EQ(config_state(), CONFIG_FILE_NOT_FOUND);
  EXPECT_EQ(Get("USER"), std::nullopt);
}

TEST_F(ConfigSearch, AFolderNamedLikeTheFileIsNotAFile) {
  testkit::TempDir dir;
  // The name matches but it is a directory, so the search must pass over it and end as not found.
  dir.MakeDir("work/z4config.dat");
  const std::string work = dir.Join("work");
  testkit::ScopedEnv path("PATH", std::nullopt);
  ScopedCwd cwd(work);
  EXPECT_EQ(config_read_file(), 0);
  EXPECT_EQ(config_state(), CONFIG_FILE_NOT_FOUND);
}

TEST_F(Settings, LookupsIgnoreCaseButPreferTheExactSpelling) {
  ReadText("ELOT=/a\nElot=/b\nDpvPath=/dpv\n");
  EXPECT_EQ(Get("ELOT"), "/a");
  EXPECT_EQ(Get("Elot"), "/b");
  // "elot" matches neither stored spelling exactly and gets the value of Elot.
  EXPECT_EQ(Get("elot"), "/b");
  EXPECT_EQ(Get("DPVPATH"), "/dpv");
  // A name must match over its full length: neither a prefix of a stored name nor a longer name
  // finds it.
  EXPECT_EQ(Get("ELO"), std::nullopt);
  EXPECT_EQ(Get("ELOTS"), std::nullopt);
  EXPECT_STREQ(config_get("ELOTFLAG", 4), "/a");  // a name given by its length
  EXPECT_EQ(Get(nullptr), std::nullopt);
}

TEST_F(Settings, ManyNamesAreAllFoundAfterTheIndexGrows) {
  // Three hundred names branch into some three hundred and forty nodes of
  // the name index, more than it starts with.
  std::string text;
  // The names need 1 root node, 4 for "NAME", 3 for the hundreds, 30 for the tens and 300 for the
  // last digits, 338 in all.
  for (int i = 0; i < 300; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "NAME%03d=%d\n", i, i * 7);
    text += line;
  }
  ReadText(text);
  for (int i = 0; i < 300; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "NAME%03d", i);
    EXPECT_EQ(Get(name), std::to_string(i * 7)) << name;
    // The changed first letter makes the lookup ignore case from the first step into the index.
    name[0] = 'n';
    EXPECT_EQ(Get(name), std::to_string(i * 7)) << name;
  }
  EXPECT_EQ(config_setting_count(), 300u);
  EXPECT_EQ(Get("NAME300"), std::nullopt);
}

TEST_F(Settings, StoreReplaceAndFail) {
  EXPECT_EQ(config_set("EWSPATH", -1, "/a", -1), 1);
  const char* first = config_get("EWSPATH", -1);
  // The length cuts the value to its first three characters, "/bb". The count stays at 1 because
  // the old value is replaced.
  EXPECT_EQ(config_set("EWSPATH", -1, "/bb/ccc", 3), 1);
  EXPECT_EQ(Get("EWSPATH"), "/bb");
  EXPECT_EQ(config_setting_count(), 1u);
  // Checks just that the first lookup succeeded. The text behind the pointer is not read, since
  // the value has been replaced since then.
  EXPECT_NE(first, nullptr);
  // A null value of length 0 is stored as an empty setting, whereas an empty or null name is
  // refused.
  EXPECT_EQ(config_set("USER", -1, nullptr, 0), 1);
  EXPECT_EQ(Get("USER"), "");
  EXPECT_EQ(config_set("", -1, "x", -1), 0);
  EXPECT_EQ(config_set(nullptr, -1, "x", -1), 0);

  // With true the number is stored as a character, so '1' gives "1" and 0 gives an empty value.
  // With false it is written in decimal digits, so -12 gives "-12".
  EXPECT_EQ(config_set_number("DPVTYPE", -1, '1', true), 1);
  EXPECT_EQ(Get("DPVTYPE"), "1");
  EXPECT_EQ(config_set_number("ORAFLAG", -1, 0, true), 1);
  EXPECT_EQ(Get("ORAFLAG"), "");
  EXPECT_EQ(config_set_number("OPENMETHOD", -1, -12, false), 1);
  EXPECT_EQ(Get("OPENMETHOD"), "-12");
}

TEST_F(Settings, ValueComparison) {
  // A count of -1 compares the whole texts and a positive count just that many characters, without
  // regard to case. "abc" equals "ABD" over 2 characters, but "ab" differs from "abc" over 3
  // because the value ends first. A missing setting or a null text does not match.
  struct {
    std::optional<std::string> value;
    const char* text;
    int count;
    int expected;
  } const cases[] = {
      {"Y", "Y", -1, 1},     {"y", "Y", -1, 1},     {"YES", "Y", -1, 0}, {"N", "Y", -1, 0},
      {"", "Y", -1, 0},      {std::nullopt, "Y", -1, 0}, {"Yes", "Y", 1, 1}, {"9", "9", 1, 1},
      {"9x", "9", 1, 1},     {"", "9", 1, 0},       {"1", "9", 1, 0},    {"Y", nullptr, -1, 0},
      {"abc", "ABD", 2, 1},  {"ab", "abc", 3, 0},
  };
  for (const auto& c : cases) {
    config_clear();
    if (c.value) config_set("DPVFLAG", -1, c.value->c_str(), -1);
    EXPECT_EQ(config_value_is("DPVFLAG", -1, c.text, c.count), c.expected)
        << (c.value ? *c.value : "(missing)") << " vs " << (c.text ? c.text : "(null)") << " count " << c.count;
  }
}

TEST_F(Settings, DefaultsFillTheKnownNames) {
  config_set("DPVFLAG", -1, "Y", -1);
  config_add_default_keys();
  // DPVFLAG is one of the 32 known names: it is counted once and keeps the value set before the
  // defaults.
  EXPECT_EQ(config_setting_count(), 32u);
  EXPECT_EQ(Get("DPVFLAG"), "Y");
  for (const char* name : {"ABRSTFLAG", "ADDRESS2", "ADDRESS3", "DDPVFLAG", "DDPVPATH", "GEOLOCPATH", "USER",
                           "TRPFLAG", "RTSWITCH", "CDROM"}) {
    EXPECT_EQ(Get(name), "") << name;
  }
  // These two names get no default, so a lookup can tell whether they have been set.
  EXPECT_EQ(Get("LIBPATH"), std::nullopt);
  EXPECT_EQ(Get("OPENMETHOD"), std::nullopt);
  config_clear();
  EXPECT_EQ(config_setting_count(), 0u);
  EXPECT_STREQ(config_file_path(), "");
}

TEST_F(BuildPath, JoinsFolderAndFile) {
  // A slash is added unless the folder is empty or already ends in a slash, a backslash or a
  // colon. A missing folder setting gives the bare file name, and null or empty file and suffix
  // add nothing.
  struct {
    std::optional<std::string> folder;
    const char* file;
    const char* suffix;
    std::string expected;
  } const cases[] = {
      {"/data/", "ews.txt", nullptr, "/data/ews.txt"},
      {"C:\\AMS\\", "ews.txt", nullptr, "C:\\AMS\\ews.txt"},
      {"C:", "ews.txt", nullptr, "C:ews.txt"},
      {"/data", "ews.txt", nullptr, "/data/ews.txt"},
      {"", "ews.txt", nullptr, "ews.txt"},
      {std::nullopt, "ews.txt", nullptr, "ews.txt"},
      {"/data", "zadrfle", ".dat", "/data/zadrfle.dat"},
      {"/data", nullptr, nullptr, "/data/"},
      {"/data/", "", "", "/data/"},
  };
  for (const auto& c : cases) {
    config_clear();
    if (c.folder) config_set("EWSPATH", -1, c.folder->c_str(), -1);
    char out[64];
    // The return value is the folder setting, not the joined path. It is null for a missing
    // setting even though the path has been built, so null alone does not mean failure; the error
    // record tells the two apart.
    const char* result = config_build_path(out, sizeof out, "EWSPATH", c.file, c.suffix);
    EXPECT_EQ(std::string(out), c.expected);
    if (c.folder) {
      EXPECT_STREQ(result, c.folder->c_str());
    } else {
      EXPECT_EQ(result, nullptr);
    }
  }
  EXPECT_EQ(last_error_record().iErrorCode, 0);
}

TEST_F(BuildPath, AnOverLongPathIsAnErrorNotAnOverflow) {
  const std::string folder(40, 'f');
  config_set("ADDRESS1", -1, folder.c_str(), -1);
  char out[64];
  std::memset(out, '#', sizeof out);
  // 40 + '/' + 7 + 4 = 52 characters fit in 53 bytes, not in 52.
  EXPECT_NE(config_build_path(out, 53, "ADDRESS1", "zadrfle", ".dat"), nullptr);
  EXPECT_EQ(std::strlen(out), 52u);
  std::memset(out, '#', sizeof out);
  EXPECT_EQ(config_build_path(out, 52, "ADDRESS1", "zadrfle", ".dat"), nullptr);
  EXPECT_EQ(out[0], '\0');
  // A refused call empties the buffer by writing its first byte and leaves the rest alone, so no
  // cut path can be used by mistake.
  EXPECT_EQ(out[1], '#');
  const Z4_ERROR& error = last_error_record();
  EXPECT_EQ(error.iErrorCode, Z4ERR_MEMORY);
  EXPECT_EQ(error.iFileCode, FILE_CONFIGURATION);
  EXPECT_STREQ(error.strErrorMessage, "Memory Error: [Configuration File]");
  EXPECT_NE(std::strstr(error.strDiagnostics, "ADDRESS1"), nullptr) << error.strDiagnostics;
}

TEST_F(RunTimeSwitches, LoadFromTheSwitchText) {
  // The characters after the first '=' are switches when R and I, in either case, stand right
  // before it. In "ABRI=A=B" the second '=' is a switch itself, which gives "=AB". A length of 4
  // cuts "RI=GPX" to "RI=G".
  struct {
    const char* text;
    int length;
    const char* on;   // switches on afterwards
  } const cases[] = {
      {"RI=gpx", -1, "GPX"},
      {"ri=7", -1, "7"},
      {"IGNR=GP", -1, ""},  // not R and I before the '='
      {"GPX", -1, ""},
      {"ABRI=A=B", -1, "=AB"},
      {"=G", -1, ""},
      {"RI=GPX", 4, "G"},
  };
  for (const auto& c : cases) {
    RTSWITCH_SET set{};
    const int count = rtswitch_load(&set, c.text, c.length);
    std::string on;
    // Walks the bytes in ascending order, so the expected strings are sorted by code: '=' comes
    // before the letters.
    for (int b = 0; b < 256; ++b) {
      if (b >= 'a' && b <= 'z') continue;  // letters read folded, as their upper case
      if (rtswitch_is_on(&set, static_cast<unsigned char>(b))) on += static_cast<char>(b);
    }
    EXPECT_EQ(on, c.on) << c.text;
    EXPECT_EQ(count, static_cast<int>(std::strlen(c.on))) << c.text;
    EXPECT_EQ(rtswitch_any(&set), c.on[0] != '\0' ? 1 : 0) << c.text;
  }
}

TEST_F(RunTimeSwitches, LoadingAddsToAndRemovesFromTheOwnSet) {
  // A null set stands for the library's own set. Each load returns the number of switches that are
  // on afterwards: G makes 1 and P makes 2.
  EXPECT_EQ(rtswitch_load(nullptr, "RI=G", -1), 1);
  EXPECT_EQ(rtswitch_load(nullptr, "RI=P", -1), 2);
  EXPECT_EQ(rtswitch_is_on(nullptr, 'g'), 1);
  // A prefix other than RI takes the listed switches off, here G by its lower-case form, and
  // leaves P on.
  EXPECT_EQ(rtswitch_load(nullptr, "XX=g", -1), 1);
  EXPECT_EQ(rtswitch_is_on(nullptr, 'G'), 0);
  EXPECT_EQ(rtswitch_is_on(nullptr, 'P'), 1);
  rtswitch_set(nullptr, 'p', true);  // already on: the count stays
  // An empty text changes nothing, so this load serves to read the count.
  EXPECT_EQ(rtswitch_load(nullptr, "", -1), 1);
  rtswitch_clear(nullptr);
  EXPECT_EQ(rtswitch_any(nullptr), 0);
  EXPECT_EQ(rtswitch_is_on(nullptr, 'P'), 0);
}

// Zeroes the whole block, so each test sets just the fields it is about, and character fields
// filled with memcpy are still terminated if they are not full.
Z4OPEN_PARM BlankOpenParm() {
  Z4OPEN_PARM parm;
  std::memset(&parm, 0, sizeof parm);
  return parm;
}

TEST_F(OpenParm, WithoutFolderOrPathsStoresOnlyTheMethod) {
  Z4OPEN_PARM parm = BlankOpenParm();
  // An empty folder counts as no folder, and these three paths alone do not make the block a
  // source of paths. Neither they nor the DPV flag reach the store.
  parm.fname = "";
  parm.config.address1 = "/a";
  parm.config.addrindex = "/i";
  parm.config.citystate = "/c";
  parm.dpvflag = 'Y';
  EXPECT_EQ(config_store_open_parm(&parm), OPEN_FROM_SEARCH);
  EXPECT_EQ(config_setting_count(), 1u);
  EXPECT_EQ(Get("OPENMETHOD"), "9");
  EXPECT_EQ(parm.status, 0);  // the block is not written here
  EXPECT_EQ(config_store_open_parm(nullptr), 0);
}

TEST_F(OpenParm, AFolderIsStoredAlone) {
  Z4OPEN_PARM parm = BlankOpenParm();
  // The surrounding blanks are stripped before the folder is stored.
  parm.fname = "  /etc/ams  ";
  parm.config.address1 = "/a";
  parm.config.addrindex = "/i";
  parm.config.citystate = "/c";
  parm.config.crossref = "/x";
  std::memcpy(parm.rtsw, "RI=GPXSHDF7", 11);
  parm.rsvd2[OPEN_RSVD2_TRPFLAG] = 'Y';
  EXPECT_EQ(config_store_open_parm(&parm), OPEN_FROM_FOLDER);
  EXPECT_STREQ(config_file_path(), "/etc/ams");
  // The folder wins over the paths, which are dropped although they are filled in. The run-time
  // switches and the TRP flag are still stored.
  EXPECT_EQ(Get("ADDRESS1"), std::nullopt);
  EXPECT_EQ(Get("RTSWITCH"), "RI=GPXSHDF7");
  EXPECT_EQ(Get("TRPFLAG"), "Y");
  EXPECT_EQ(Get("OPENMETHOD"), "1");
}

TEST_F(OpenParm, PathsAndFlagsBecomeSettings) {
  Z4OPEN_PARM parm = BlankOpenParm();
  CONFIG_PARM& c = parm.config;
  c.address1 = "/ams/addr";
  c.addrindex = "/ams/index";
  c.cdrom = "/cdrom";
  c.citystate = "/ams/city";
  c.crossref = "/ams/xref";
  c.system = "/sys";
  c.elot = "/elot";
  c.elotindex = "/elotidx";
  c.llkpath = "/llk";
  c.ewspath = "/ews";
  c.dpvpath = "/dpv";
  c.fnsnpath = "/fnsn";
  c.stelnkpath = "/slk";
  c.abrstpath = nullptr;
  c.rsvd[CONFIG_RSVD_ORAPATH] = "/ora";
  c.rsvd[CONFIG_RSVD_GEOLOCPATH] = "/geo";
  // This slot must not become a setting. Nothing names it below, so the count of settings would
  // reveal it.
  c.rsvd[2] = "/never read";
  parm.ewsflag = 'Y';
  parm.elotflag = 'N';
  parm.llkflag = 'y';
  parm.dpvflag = 'Y';
  parm.systemflag = 'Y';
  std::memcpy(parm.rtsw, "RI=ABCDEFGHIJKLM", 16);  // fills the field, no terminator
  parm.dpvtypeflag = '1';
  parm.stelnkflag = 'Y';
  parm.abrstflag = '\0';
  parm.rsvd2[OPEN_RSVD2_ORAFLAG] = 'Y';
  parm.rsvd2[OPEN_RSVD2_GEOLOCFLAG] = 'N';
  parm.rsvd2[OPEN_RSVD2_DPVTYPE] = '1';
  // A zero TRP flag stores no setting at all, unlike the zero abrstflag above, which is stored as
  // an empty value.
  parm.rsvd2[OPEN_RSVD2_TRPFLAG] = '\0';
  parm.rsvd2[4] = 'Z';

  EXPECT_EQ(config_store_open_parm(&parm), OPEN_FROM_PATHS);
  const std::map<std::string, std::string> expected = {
      {"ABRSTFLAG", ""},        {"ABRSTPATH", ""},      {"ADDRESS1", "/ams/addr"}, {"ADDRINDEX", "/ams/index"},
      {"CDROM", "/cdrom"},      {"CITYSTATE", "/ams/city"}, {"CROSSREF", "/ams/xref"}, {"DPVFLAG", "Y"},
      {"DPVPATH", "/dpv"},      {"DPVTYPE", "1"},       {"ELOT", "/elot"},         {"ELOTFLAG", "N"},
      {"ELOTINDEX", "/elotidx"}, {"EWSFLAG", "Y"},      {"EWSPATH", "/ews"},       {"FNSNPATH", "/fnsn"},
      {"GEOLOCFLAG", "N"},      {"GEOLOCPATH", "/geo"}, {"LLKFLAG", "y"},          {"LLKPATH", "/llk"},
      {"ORAFLAG", "Y"},         {"ORAPATH", "/ora"},    {"SLNKFLAG", "Y"},         {"SLNKPATH", "/slk"},
      {"SYSTEM", "/sys"},       {"RTSWITCH", "RI=ABCDEFGHIJKLM"}, {"OPENMETHOD", "2"},
  };
  // The count guards the other direction: a setting made from systemflag or from an unread
  // reserved slot would make it too large.
  EXPECT_EQ(config_setting_count(), expected.size());
  for (const auto& [name, value] : expected) EXPECT_EQ(Get(name.c_str()), value) << name;
  EXPECT_EQ(Get("TRPFLAG"), std::nullopt);

  config_clear();
  // A '2' in the reserved byte gives "0" although dpvtypeflag still holds '1', so the reserved
  // byte decides the setting.
  parm.rsvd2[OPEN_RSVD2_DPVTYPE] = '2';
  config_store_open_parm(&parm);
  EXPECT_EQ(Get("DPVTYPE"), "0");
}

TEST_F(Environment, ReportsTheSettings) {
  ReadText(
      "ADDRESS1=/ams/addr\nADDRINDEX=C:\\AMS\\\nCDROM=D:\nCITYSTATE=/ams/city/\nSLNKPATH=/slk\n"
      "ORAPATH=/ora\nGEOLOCPATH=/geo\nDPVPATH=/dpv\nGEOLOCFLAG=Yes\nSLNKFLAG=Y\nEWSFLAG=n\nDPVFLAG=Y\n"
      "ORAFLAG=Y\n");
  config_add_default_keys();
  // The library folder has to be set by a call, because the file reader skips LIBPATH lines.
  config_set("LIBPATH", -1, "/usr/lib/ostrel", -1);
  config_set_folder("/etc/ams", -1);

  Z4_ENV env;
  // The filler makes visible which bytes config_fill_env writes.
  std::memset(&env, '#', sizeof env);
  config_fill_env(&env);
  // No file has been read, so the configuration path is still the bare folder that was set.
  EXPECT_STREQ(env.strConfigFile, "/etc/ams");
  EXPECT_STREQ(env.address1, "/ams/addr/");
  // A folder that already ends in a backslash, a colon or a slash is reported unchanged; others
  // get a slash. An empty folder stays empty.
  EXPECT_STREQ(env.addrindex, "C:\\AMS\\");
  EXPECT_STREQ(env.cdrom, "D:");
  EXPECT_STREQ(env.citystate, "/ams/city/");
  EXPECT_STREQ(env.crossref, "");
  EXPECT_STREQ(env.stelnkpath, "/slk/");
  EXPECT_STREQ(env.abrstpath, "");
  EXPECT_STREQ(env.rsvd1 + ENV_RSVD1_ORAPATH, "/ora/");
  EXPECT_STREQ(env.rsvd1 + ENV_RSVD1_GEOLOCPATH, "/geo/");
  // Flags are a single character, so "Yes" is reported by its first letter, in the case it was
  // stored in.
  EXPECT_EQ(env.rsvd1[ENV_RSVD1_GEOLOCFLAG], 'Y');
  EXPECT_STREQ(env.rsvd1 + ENV_RSVD1_DPVPATH, "/dpv/");
  EXPECT_STREQ(env.rsvd1 + ENV_RSVD1_LIBPATH, "/usr/lib/ostrel");
  EXPECT_EQ(env.stelnkflag, 'Y');
  EXPECT_EQ(env.abrstflag, '\0');
  EXPECT_EQ(env.ewsflag, 'n');
  EXPECT_EQ(env.elotflag, '\0');
  EXPECT_EQ(env.llkflag, '\0');
  EXPECT_EQ(env.dpvflag, 'Y');
  EXPECT_EQ(env.rsvd2[ENV_RSVD2_ORAFLAG], 'Y');
  // Bytes behind a field's terminator and behind the last field stay.
  EXPECT_EQ(env.address1[11], '#');
  EXPECT_EQ(env.rsvd2[1], '#');
  EXPECT_EQ(reinterpret_cast<const char*>(&env)[sizeof env - 1], '#');
  EXPECT_EQ(env.rsvd1[1205], '#');
  EXPECT_EQ(last_error_record().iErrorCode, 0);
}

TEST_F(Environment, LeavesTheLibraryFolderAloneUntilItIsSet) {
  Z4_ENV env;
  std::memset(&env, 0, sizeof env);
  // Without a LIBPATH setting this field keeps what the caller put there, while the other folders
  // are written even when they are empty.
  std::strcpy(env.rsvd1 + ENV_RSVD1_LIBPATH, "caller's text");
  config_fill_env(&env);
  EXPECT_STREQ(env.rsvd1 + ENV_RSVD1_LIBPATH, "caller's text");
  EXPECT_STREQ(env.address1, "");
  config_fill_env(nullptr);
}

TEST_F(Environment, AFolderTooLongForItsFieldIsRefused) {
  // 299 characters and the added slash make 300, which still fits the field. A folder of 300 would
  // need 301 and is refused.
  const std::string fits(299, 'a');
  const std::string tooLong(300, 'b');
  config_set("ADDRESS1", -1, fits.c_str(), -1);
  config_set("CROSSREF", -1, tooLong.c_str(), -1);
  config_set("LIBPATH", -1, (tooLong + "cut").c_str(), -1);
  Z4_ENV env;
  std::memset(&env, '#', sizeof env);
  config_fill_env(&env);
  EXPECT_EQ(std::string(env.address1), fits + "/");
  // The refused folder is reported as an empty string, not left with the caller's filler.
  EXPECT_STREQ(env.crossref, "");
  EXPECT_EQ(last_error_record().iErrorCode, Z4ERR_MEMORY);
  EXPECT_NE(std::strstr(last_error_record().strDiagnostics, "CROSSREF"), nullptr);
  // The library folder and the configuration path are reported cut to 300.
  EXPECT_EQ(std::string(env.rsvd1 + ENV_RSVD1_LIBPATH), tooLong);
}

}  // namespace
}  // namespace zemmitt
