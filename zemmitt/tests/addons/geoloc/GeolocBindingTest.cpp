// The geolocator binding: libgeoloc.so and stand-in modules bound directly,
// through z4open and z4close in this process, and by a host that loads a
// staged copy of the library; the z4GEOLOC exports over each.
#include "addons/geoloc/geoloc_binding.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine_test_data.h"
#include "fresh_library.h"
#include "support/config.h"
#include "testing/ams_dataset.h"
#include "testing/environment.h"
#include "testing/tempdir.h"
#include "z4/z4.h"
#include "zemmitt/zemmitt.h"

namespace zemmitt {
namespace {

namespace fs = std::filesystem;

void StageGeoloc(const std::string& module, const std::string& folder) {
  fs::copy_file(module, folder + "/" + kGeolocModuleName, fs::copy_options::overwrite_existing);
}

// RTLD_NOLOAD loads nothing: it yields a handle only if the library at this path is already in the
// process. A handle obtained this way still counts as a reference, so it is given back at once;
// without that the probe itself would keep the module loaded and the checks after a close would
// fail.
bool GeolocLoaded(const std::string& path) {
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) ::dlclose(handle);
  return handle != nullptr;
}

// Both records carry the same ZIP+4, so a query for 62701-1234 must answer a count of 2, with C1
// before C2.
testkit::GeolocDataSet GeolocSample() {
  testkit::GeolocDataSet set;
  set.records = {{"627011234", "C1", "SPRINGFIELD", "39.781721", "-89.650148"},
                 {"627011234", "C2", "CAPITOL", "39.798", "-89.654"}};
  return set;
}

// A block whose result fields name 62701-1234.
ZIP4_PARM GeolocQueryBlock() {
  ZIP4_PARM parm{};
  std::strcpy(parm.zipc, "62701");
  std::strcpy(parm.addon, "1234");
  return parm;
}

// The tests reach the binding by two routes: StepWith calls geoloc_open_step directly on a staged
// module, and OpenLibrary goes through z4opencfg with a written configuration. Two tests use
// neither and load a staged copy of the whole library instead.
class GeolocBindingTest : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  // Tests that bind through StepWith do not call z4close, so the module is shut down here as well.
  // Clearing the settings keeps GEOLOCFLAG, GEOLOCPATH and LIBPATH of one test from reaching the
  // next.
  void TearDown() override {
    z4remove();
    geoloc_shutdown(nullptr);
    config_clear();
  }
  // Stages module (none when null) in a fresh folder and opens it with
  // GEOLOCFLAG "Y" and GEOLOCPATH folder; answers geoloc_open_step.
  int StepWith(const char* module, const std::string& data_folder) {
    // The counter gives a new folder per call, starting with "stage1". The loader recognises a
    // library it already holds by its file, so a module staged over an earlier one could be
    // mistaken for it.
    const std::string stage = dir_.MakeDir("stage" + std::to_string(++round_));
    if (module != nullptr) StageGeoloc(module, stage);
    config_set("LIBPATH", -1, stage.c_str(), -1);
    // The flag is given in lower case here and in upper case in the configuration files; the cases
    // that expect a loaded module show that both switch the geolocator on.
    config_set("GEOLOCFLAG", -1, "y", -1);
    config_set("GEOLOCPATH", -1, data_folder.c_str(), -1);
    return geoloc_open_step(nullptr);
  }
  std::string GeolocFolder() {
    dir_.WriteFile("geo/geoloc.dat", testkit::BuildGeolocFile(GeolocSample()));
    return dir_.Join("geo");
  }
  // z4opencfg over the AMS sample with the geolocator's settings.
  int OpenLibrary(const testkit::AmsSettings& more) {
    testkit::AmsDataSet set = enginetest::SampleDataSet();
    set.geolocator = GeolocSample();
    testkit::AmsSettings all = testkit::WriteAmsDataSet(dir_, "data", set);
    // The caller's settings follow those of the data set. Z4OpenWithoutItsDataAnswers18 depends on
    // a GEOLOCPATH passed this way taking effect.
    all.insert(all.end(), more.begin(), more.end());
    dir_.WriteFile("conf/z4config.dat", testkit::AmsZ4ConfigText(all));
    Z4OPEN_PARM parm{};
    // fname is a bare pointer, so the path needs a named string that lives until z4opencfg
    // returns.
    const std::string folder = dir_.Join("conf");
    parm.fname = folder.c_str();
    return z4opencfg(&parm);
  }

  testkit::TempDir dir_;
  // Shared by StepWith and the host test to number their folders.
  int round_ = 0;
};

// The step answers 0 when the module is ready, 1 when the library cannot be used and 2 when its
// data is missing. An answer of 1 or 2 from geoopen comes back unchanged, and a module that has no
// geoopen counts as opened.
TEST_F(GeolocBindingTest, OpenStepAnswersByModule) {
  const std::string data = GeolocFolder();
  const struct {
    const char* name;
    const char* module;
    const char* data;
    int answer;
  } cases[] = {
      {"the project's module", OSTREL_LIB_GEOLOC, data.c_str(), 0},
      {"the project's module without its data", OSTREL_LIB_GEOLOC, "/nonexistent", 2},
      {"no module", nullptr, data.c_str(), 1},
      {"no geoopen", OSTREL_LIB_GEOLOC_STANDIN_NO_OPEN, data.c_str(), 0},
      {"geoopen answering 1", OSTREL_LIB_GEOLOC_STANDIN_OPEN_ONE, data.c_str(), 1},
      {"geoopen answering 2", OSTREL_LIB_GEOLOC_STANDIN_OPEN_TWO, data.c_str(), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StepWith(c.module, c.data), c.answer);
    // Unbinding here makes the next case start from nothing bound, so its answer comes from its
    // own module.
    geoloc_shutdown(nullptr);
  }
}

TEST_F(GeolocBindingTest, StepDoesNothingWithTheFlagOff) {
  StepWith(OSTREL_LIB_GEOLOC, GeolocFolder());
  geoloc_shutdown(nullptr);
  config_set("GEOLOCFLAG", -1, "N", -1);
  EXPECT_EQ(geoloc_open_step(nullptr), 0);
  // The first StepWith staged into "stage1", and LIBPATH still names that folder. A step that
  // ignored the flag would therefore find the module there and load it, which this probe would
  // show.
  EXPECT_FALSE(GeolocLoaded(dir_.Join("stage1/") + kGeolocModuleName));
}

TEST_F(GeolocBindingTest, QueryCopiesTheModulesEntries) {
  ASSERT_EQ(StepWith(OSTREL_LIB_GEOLOC, GeolocFolder()), 0);
  ZIP4_PARM parm = GeolocQueryBlock();
  GEOLOC_RESULT out;
  // The fill value marks bytes the query leaves alone; the checks of reserved and entries[2] below
  // read it back.
  std::memset(&out, 0x7F, sizeof out);
  EXPECT_EQ(geoloc_query(&parm, &out), 0);
  EXPECT_EQ(out.status, 'Y');
  EXPECT_EQ(out.reserved, 0x7F);  // never written
  ASSERT_EQ(out.count, 2);
  EXPECT_STREQ(out.entries[0].code, "C1");
  EXPECT_STREQ(out.entries[0].name, "SPRINGFIELD");
  EXPECT_STREQ(out.entries[1].latitude, "39.798");
  EXPECT_STREQ(out.entries[1].longitude, "-89.654");
  EXPECT_EQ(out.entries[2].code[0], 0x7F);  // entries past the count keep their content
}

// The request is filled twice from the same block. The first pass covers the widths and the set
// flags, the second shows that flags left from the first pass are overwritten in both directions.
TEST_F(GeolocBindingTest, RequestCarriesTheResultFieldsCutToTheirWidths) {
  ZIP4_PARM parm{};
  std::strcpy(parm.zipc, "62701");
  std::strcpy(parm.mpnum, "1234567890");
  std::memset(parm.punit, 'U', sizeof parm.punit);  // no terminator: cut to four
  std::strcpy(parm.msnum, "5B");
  // A footnote counts only when its field holds its own letter: 'Q' in foot.q becomes 'Y' in the
  // request, while a blank becomes 'N'.
  parm.foot.q = 'Q';
  parm.foot.y = 'X';  // set by another mark than its letter: not footnote Y
  parm.stack[0].rec_type = 'G';
  GEOLOC_REQUEST request;
  // With the block full of 0x55, the five zero bytes expected in addon prove that the whole field
  // is cleared and not just its first byte.
  std::memset(&request, 0x55, sizeof request);
  geoloc_fill_request(parm, request);
  EXPECT_STREQ(request.zipc, "62701");
  EXPECT_EQ(std::string(request.addon, sizeof request.addon), std::string(5, '\0'));  // an empty add-on
  EXPECT_STREQ(request.mpnum, "1234567890");
  EXPECT_STREQ(request.punit, "UUUU");
  EXPECT_STREQ(request.msnum, "5B");
  EXPECT_EQ(request.foot_q, 'Y');
  EXPECT_EQ(request.foot_y, 'N');
  EXPECT_EQ(request.general_delivery, 'Y');
  // Only foot and stack[0] change between the passes. A record type of 'S' must turn the general
  // delivery flag, left at 'Y' by 'G', back to 'N'.
  parm.stack[0].rec_type = 'S';
  parm.foot.q = ' ';
  parm.foot.y = 'Y';
  geoloc_fill_request(parm, request);
  EXPECT_EQ(request.foot_q, 'N');
  EXPECT_EQ(request.foot_y, 'Y');
  EXPECT_EQ(request.general_delivery, 'N');
}

TEST_F(GeolocBindingTest, StandInEntriesAreCutAndACountAbove50IsHeldTo50) {
  const struct {
    const char* name;
    const char* module;
    int count;
  } cases[] = {
      {"three entries", OSTREL_LIB_GEOLOC_STANDIN_NO_OPEN, 3},
      {"a count of 60", OSTREL_LIB_GEOLOC_STANDIN_COUNT_SIXTY, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(StepWith(c.module, "/nonexistent"), 0);
    ZIP4_PARM parm = GeolocQueryBlock();
    parm.stack[0].rec_type = 'G';
    GEOLOC_RESULT out;
    std::memset(&out, 0x7F, sizeof out);
    geoloc_query(&parm, &out);
    EXPECT_EQ(out.status, 'S');
    ASSERT_EQ(out.count, c.count);
    const GEOLOC_ENTRY& last = out.entries[c.count - 1];
    EXPECT_EQ(std::string(last.code), "E" + std::to_string(c.count - 1 + 100).substr(1));
    // The request as the module saw it: ZIP Code, add-on, empty texts, the flags.
    EXPECT_EQ(std::string(last.name), "62701.1234" + std::string(20, '.'));
    // The final three characters are the flags of the request: neither footnote is set, and the
    // record type 'G' makes the last one 'Y'.
    EXPECT_STREQ(last.latitude, "......NNY");
    EXPECT_EQ(std::string(last.longitude), std::string(11, 'L'));  // twelve without a terminator, cut
    // The look past the count needs a slot there: entries[3] in the first case. With the count
    // held to 50 the check is left out.
    if (c.count < 50) {
      EXPECT_EQ(out.entries[c.count].code[0], 0x7F);
    }
    geoloc_shutdown(nullptr);
  }
}

// Without a module the query still resets status and count, so a caller does not read stale
// values, but it leaves the entries as they were. A null block or null result is answered with 0
// too.
TEST_F(GeolocBindingTest, NothingBoundAnswersZeroAndFillsNothing) {
  ZIP4_PARM parm = GeolocQueryBlock();
  GEOLOC_RESULT out;
  std::memset(&out, 0x7F, sizeof out);
  EXPECT_EQ(z4GEOLOCQuery(&parm, &out), 0);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.count, 0);
  EXPECT_EQ(out.entries[0].code[0], 0x7F);
  EXPECT_EQ(z4GEOLOCQuery(&parm, nullptr), 0);
  EXPECT_EQ(z4GEOLOCQuery(nullptr, &out), 0);
  GEOLOC_INFO info;
  // Prefilling with 'x' shows that the info call clears the whole codes field when nothing is
  // bound, not merely its first byte.
  std::memset(&info, 'x', sizeof info);
  EXPECT_EQ(z4GEOLOCInfoSTD(&info), 0);
  EXPECT_EQ(std::string(info.codes, sizeof info.codes), std::string(sizeof info.codes, '\0'));
  EXPECT_EQ(z4GEOLOCInfo(nullptr), 0);
}

TEST_F(GeolocBindingTest, InfoCopiesTheWholeBlockOfTheModule) {
  ASSERT_EQ(StepWith(OSTREL_LIB_GEOLOC_STANDIN_NO_OPEN, "/nonexistent"), 0);
  // Starting from zeros is what gives the check of the last byte its meaning: an 'x' there can
  // only come from a copy that runs past the first terminator to the end of the block.
  GEOLOC_INFO info{};
  EXPECT_EQ(z4GEOLOCInfo(&info), 0);
  EXPECT_STREQ(info.codes, "STANDIN=1");
  EXPECT_EQ(info.codes[sizeof info.codes - 1], 'x');
}

TEST_F(GeolocBindingTest, Z4OpenBindsOpensAndZ4CloseUnloads) {
  const std::string module = dir_.Join("data/geoloc");
  ASSERT_EQ(OpenLibrary({{"GEOLOCFLAG", "Y"}}), 0);
  EXPECT_TRUE(GeolocLoaded(OSTREL_LIB_GEOLOC));
  ZIP4_PARM parm = GeolocQueryBlock();
  GEOLOC_RESULT out{};
  EXPECT_EQ(z4GEOLOCQuerySTD(&parm, &out), 0);
  EXPECT_EQ(out.status, 'Y');
  EXPECT_EQ(out.count, 2);
  EXPECT_EQ(z4close(), 0);
  // The probe finds the module as long as one reference remains, so this requires z4close to
  // release every handle the open took.
  EXPECT_FALSE(GeolocLoaded(OSTREL_LIB_GEOLOC));
  out = GEOLOC_RESULT{};
  EXPECT_EQ(z4GEOLOCQuery(&parm, &out), 0);
  EXPECT_EQ(out.count, 0);
}

// A module that loads but has no data makes the open fail with 18. The cause is then read through
// z4geterror, where the text separates missing data from a missing library.
TEST_F(GeolocBindingTest, Z4OpenWithoutItsDataAnswers18) {
  dir_.MakeDir("empty");
  ASSERT_EQ(OpenLibrary({{"GEOLOCFLAG", "Y"}, {"GEOLOCPATH", dir_.Join("empty")}}), 18);
  Z4_ERROR error{};
  z4geterror(&error);
  EXPECT_EQ(error.iErrorCode, 14);
  EXPECT_EQ(error.iFileCode, 22);
  EXPECT_STREQ(error.strDiagnostics, "Missing GEO Data Files");
  EXPECT_TRUE(GeolocLoaded(OSTREL_LIB_GEOLOC));  // loaded until the close
  // The close is needed after a failed open as well, since the module stays loaded until then.
  EXPECT_EQ(z4close(), 0);
  EXPECT_FALSE(GeolocLoaded(OSTREL_LIB_GEOLOC));
}

// The data set still includes the geolocator's records, so the flag alone decides. The query
// leaves status at 0, unlike the 'N' the project's module answers for a ZIP+4 without records.
TEST_F(GeolocBindingTest, FlagOffLoadsNothingAndQueriesFindNothing) {
  ASSERT_EQ(OpenLibrary({{"GEOLOCFLAG", "N"}}), 0);
  EXPECT_FALSE(GeolocLoaded(OSTREL_LIB_GEOLOC));
  ZIP4_PARM parm = GeolocQueryBlock();
  GEOLOC_RESULT out;
  std::memset(&out, 0x7F, sizeof out);
  z4GEOLOCQuery(&parm, &out);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.count, 0);
}

// A host that loads a staged libZemmitt.so with or without a module beside it.
TEST_F(GeolocBindingTest, AHostsOpenAnswersByTheModuleBesideTheLibrary) {
  // Answers 1 and 2 of the open step both surface as 18 from z4opencfg and differ only in the
  // text. A geoopen answering 1 reads the same as an absent module.
  const struct {
    const char* name;
    const char* module;
    int answer;
    const char* text;
    bool queries;  // the project's module finds the sample's entries
  } cases[] = {
      {"the project's module", OSTREL_LIB_GEOLOC, 0, "", true},
      {"no module", nullptr, 18, "Missing GEO Library", false},
      {"no geoopen", OSTREL_LIB_GEOLOC_STANDIN_NO_OPEN, 0, "", false},
      {"geoopen answering 1", OSTREL_LIB_GEOLOC_STANDIN_OPEN_ONE, 18, "Missing GEO Library", false},
      {"geoopen answering 2", OSTREL_LIB_GEOLOC_STANDIN_OPEN_TWO, 18, "Missing GEO Data Files", false},
  };
  // One configuration and one data set serve all cases; only the module beside the library
  // changes.
  testkit::AmsDataSet set = enginetest::SampleDataSet();
  set.geolocator = GeolocSample();
  testkit::AmsSettings all = testkit::WriteAmsDataSet(dir_, "data", set);
  all.emplace_back("GEOLOCFLAG", "Y");
  dir_.WriteFile("conf/z4config.dat", testkit::AmsZ4ConfigText(all));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string stage = dir_.MakeDir("host" + std::to_string(++round_));
    // Each case gets its own copy of the library in its own folder. The loader treats it as a
    // separate library with state of its own, and the folder decides which module lies beside it.
    fs::copy_file(OSTREL_LIB_ZEMMITT, stage + "/libZemmitt.so");
    if (c.module != nullptr) StageGeoloc(c.module, stage);
    testkit::LoadedLibrary library(stage + "/libZemmitt.so");
    auto* opencfg = library.Function<int(Z4OPEN_PARM*)>("z4opencfg");
    auto* close = library.Function<int()>("z4close");
    auto* geterror = library.Function<int(Z4_ERROR*)>("z4geterror");
    auto* query = library.Function<int(ZIP4_PARM*, GEOLOC_RESULT*)>("z4GEOLOCQuery");
    Z4OPEN_PARM parm{};
    const std::string folder = dir_.Join("conf");
    parm.fname = folder.c_str();
    EXPECT_EQ(opencfg(&parm), c.answer);
    Z4_ERROR error{};
    geterror(&error);
    EXPECT_STREQ(error.strDiagnostics, c.text);
    // The file code is 22 for both kinds of failure and 0 after a successful open.
    EXPECT_EQ(error.iFileCode, c.answer == 0 ? 0 : 22);
    if (c.queries) {
      ZIP4_PARM inquiry = GeolocQueryBlock();
      GEOLOC_RESULT out{};
      query(&inquiry, &out);
      EXPECT_EQ(out.count, 2);
    }
    // The module counts as loaded even where its geoopen answered 1 or 2; the close below must
    // unload it in those cases too.
    EXPECT_EQ(GeolocLoaded(stage + "/" + kGeolocModuleName), c.module != nullptr);
    EXPECT_EQ(close(), 0);
    EXPECT_FALSE(GeolocLoaded(stage + "/" + kGeolocModuleName));
  }
}

// The library stays loaded between both opens. The second one succeeds only if the failure to find
// the module is not remembered past z4close.
TEST_F(GeolocBindingTest, AFailedOpenThenCloseThenTheModuleInstalledOpens) {
  testkit::AmsDataSet set = enginetest::SampleDataSet();
  set.geolocator = GeolocSample();
  testkit::AmsSettings all = testkit::WriteAmsDataSet(dir_, "data", set);
  all.emplace_back("GEOLOCFLAG", "Y");
  dir_.WriteFile("conf/z4config.dat", testkit::AmsZ4ConfigText(all));
  const std::string stage = dir_.MakeDir("host");
  fs::copy_file(OSTREL_LIB_ZEMMITT, stage + "/libZemmitt.so");
  testkit::LoadedLibrary library(stage + "/libZemmitt.so");
  auto* opencfg = library.Function<int(Z4OPEN_PARM*)>("z4opencfg");
  auto* close = library.Function<int()>("z4close");
  Z4OPEN_PARM parm{};
  const std::string folder = dir_.Join("conf");
  parm.fname = folder.c_str();
  EXPECT_EQ(opencfg(&parm), 18);
  // The failed open is closed before the retry, so that the second z4opencfg starts from a closed
  // library.
  close();
  StageGeoloc(OSTREL_LIB_GEOLOC, stage);
  EXPECT_EQ(opencfg(&parm), 0);
  EXPECT_TRUE(GeolocLoaded(stage + "/" + kGeolocModuleName));
  EXPECT_EQ(close(), 0);
}

}  // namespace
}  // namespace zemmitt
