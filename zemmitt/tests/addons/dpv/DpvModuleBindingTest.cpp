// The loader of outside modules and the DDPV binding: libddpv1.so over
// written DPV data and stand-in modules with one fault each, bound
// directly, through z4open, and by a host that loads a staged copy of the
// library.
#include "addons/dpv/dpv_module_binding.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "addons/shared_object_loader.h"
#include "dpv_test_data.h"
#include "engine_test_data.h"
#include "fresh_library.h"
#include "support/config.h"
#include "testing/ams_dataset.h"
#include "testing/environment.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace zemmitt {
namespace {

namespace fs = std::filesystem;

// Copies a built module into folder under the name the library loads.
void StageModule(const std::string& module, const std::string& folder) {
  // Overwriting lets a test put another module in a folder that already has one; without the
  // option the copy would fail on an existing file.
  fs::copy_file(module, folder + "/" + kDdpvModuleName, fs::copy_options::overwrite_existing);
}

// RTLD_NOLOAD gives a handle only when the module is already in the process, so asking does not
// load it. A successful call still adds a reference, which is returned at once; otherwise the
// module would stay loaded after its release and the checks for unloading would fail.
bool ModuleLoaded(const std::string& path) {
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) ::dlclose(handle);
  return handle != nullptr;
}

// Passing null to the ddpv functions means the default binding, which outlives a single test. The
// tests therefore share state, and TearDown has to undo it. Some tests bind directly through
// BindFrom, others go through the whole open with OpenWith.
class DdpvBindingTest : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  // The release is needed besides z4remove because some tests bind without opening the engine.
  // Clearing the configuration removes the LIBPATH that BindFrom sets.
  void TearDown() override {
    z4remove();
    ddpv_release(nullptr);
    config_clear();
  }
  // Binds the default binding with LIBPATH set to folder.
  int BindFrom(const std::string& folder) {
    // The folder must be in the configuration before the bind, which looks the module up there.
    config_set("LIBPATH", -1, folder.c_str(), -1);
    return ddpv_bind(nullptr);
  }
  // Writes the AMS sample, a DDPV data set and z4config.dat with the given
  // settings; answers z4opencfg over the configuration folder.
  int OpenWith(const testkit::AmsSettings& more, const char* ddpv_date = "20240110", bool with_path = true) {
    testkit::AmsSettings all = testkit::WriteAmsDataSet(dir_, "data", enginetest::SampleDataSet());
    const std::string ddpv = dir_.MakeDir("ddpv");
    testkit::WriteDpvDataSet(ddpv, dpvtest::BindingDataSet(ddpv_date));
    // Leaving the path out while the data is still written lets a test show what the open does
    // when no slot knows its folder.
    if (with_path) all.emplace_back("DDPVPATH", ddpv);
    all.insert(all.end(), more.begin(), more.end());
    dir_.WriteFile("conf/z4config.dat", testkit::AmsZ4ConfigText(all));
    Z4OPEN_PARM parm{};
    const std::string folder = dir_.Join("conf");
    // The block holds only a pointer, so the folder string has to live until z4opencfg returns.
    parm.fname = folder.c_str();
    return z4opencfg(&parm);
  }

  testkit::TempDir dir_;
};

TEST_F(DdpvBindingTest, TheLoaderLoadsOnlyPathsWithAFolder) {
  EXPECT_EQ(load_module(nullptr), nullptr);
  EXPECT_EQ(load_module(""), nullptr);
  // A bare name would be looked for in the system's search order.
  EXPECT_EQ(load_module("libc.so.6"), nullptr);
  EXPECT_EQ(load_module(dir_.Join("missing.so").c_str()), nullptr);
  // This is the full path of the built module, so it passes the rule that a path must name a
  // folder.
  void* module = load_module(OSTREL_LIB_DDPV1);
  ASSERT_NE(module, nullptr);
  EXPECT_NE(bind_entry(module, "InterfaceDDPV"), nullptr);
  EXPECT_NE(bind_entry(module, "IsInterfaceDDPV"), nullptr);
  EXPECT_EQ(bind_entry(module, "dpv_interface"), nullptr);  // the module exports its two entries only
  EXPECT_EQ(bind_entry(module, nullptr), nullptr);
  EXPECT_EQ(bind_entry(nullptr, "InterfaceDDPV"), nullptr);
  free_module(module);
  free_module(nullptr);
}

TEST_F(DdpvBindingTest, BindingCodesByModule) {
  // Three of these modules fail to bind and give a SUBENGINE code. The last one binds, and its own
  // error, 7, is passed on.
  const struct {
    const char* name;
    const char* module;  // null: no module file
    std::int32_t code;
  } cases[] = {
      {"the project's module", OSTREL_LIB_DDPV1, 0},
      {"no module file", nullptr, SUBENGINE_MISSING_MODULE},
      {"no presence entry", OSTREL_LIB_DDPV_STANDIN_NO_PRESENCE, SUBENGINE_INCOMPATIBLE},
      {"create returns nothing", OSTREL_LIB_DDPV_STANDIN_NULL_CREATE, SUBENGINE_NO_RESOURCES},
      {"engine reports an error", OSTREL_LIB_DDPV_STANDIN_ENGINE_ERROR, 7},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each round keeps the modules apart, so a check by path cannot be answered
    // by the module of an earlier round.
    const std::string folder = dir_.MakeDir("lib" + std::to_string(++round));
    if (c.module != nullptr) StageModule(c.module, folder);
    const int bound = BindFrom(folder + "/");  // a trailing separator gives one, not two
    // The conditional applies to the whole "or": codes 0 and 7 expect 1, the others 0. An engine
    // that reports an error is still bound.
    EXPECT_EQ(bound, c.code == 0 || c.code == 7 ? 1 : 0);
    EXPECT_EQ(ddpv_error_code(nullptr), c.code);
    EXPECT_EQ(ddpv_has_error(nullptr), c.code != 0);
    // A module that was found stays loaded even when binding to it failed; it is the release that
    // unloads it.
    EXPECT_EQ(ModuleLoaded(folder + "/" + kDdpvModuleName), c.module != nullptr);
    ddpv_release(nullptr);
    EXPECT_FALSE(ModuleLoaded(folder + "/" + kDdpvModuleName));
    ddpv_release(nullptr);  // twice: nothing happens
  }
}

TEST_F(DdpvBindingTest, AFailedBindingIsNotRetriedUntilReleased) {
  const std::string folder = dir_.MakeDir("lib");
  EXPECT_EQ(BindFrom(folder), 0);
  EXPECT_EQ(ddpv_error_code(nullptr), SUBENGINE_MISSING_MODULE);
  // The module is in place from here on, so the next bind answers 0 only because the earlier
  // failure is remembered.
  StageModule(OSTREL_LIB_DDPV1, folder);
  EXPECT_EQ(ddpv_bind(nullptr), 0);
  // A call on the failed binding answers 0 and does not try to load the module either.
  EXPECT_EQ(ddpv_call(nullptr, kDdpvComparable, 0, 0), 0);
  EXPECT_FALSE(ModuleLoaded(folder + "/" + kDdpvModuleName));
  // The release forgets the failure, and the same folder now binds.
  ddpv_release(nullptr);
  EXPECT_EQ(BindFrom(folder), 1);
  EXPECT_TRUE(ModuleLoaded(folder + "/" + kDdpvModuleName));
}

// With no folder the bare module name is not handed to the system's search, so the module counts
// as missing.
TEST_F(DdpvBindingTest, AnEmptyLibraryFolderLoadsNothing) {
  EXPECT_EQ(BindFrom(""), 0);
  EXPECT_EQ(ddpv_error_code(nullptr), SUBENGINE_MISSING_MODULE);
}

TEST_F(DdpvBindingTest, DatesMatchUnlessBothHaveDifferentDigits) {
  const std::string folder = dir_.MakeDir("lib");
  StageModule(OSTREL_LIB_DDPV1, folder);
  const std::string data = dir_.MakeDir("data");
  testkit::WriteDpvDataSet(data, dpvtest::BindingDataSet("20240110"));
  ASSERT_EQ(BindFrom(folder), 1);
  // Every slot gets the same folder and finds its own file name in it. A slot without a file keeps
  // an empty path, while a slot number out of range gives null.
  for (int slot = 0; slot < kDdpvSlotCount; ++slot) ddpv_set_path(nullptr, slot, data.c_str());
  ASSERT_EQ(ddpv_open(nullptr), 1);
  EXPECT_STREQ(ddpv_get_date(nullptr), "20240110");
  EXPECT_EQ(std::string(ddpv_get_path(nullptr, 0)), data + "/dphe.hsa");
  EXPECT_STREQ(ddpv_get_path(nullptr, 4), "");
  EXPECT_EQ(ddpv_get_path(nullptr, 26), nullptr);
  EXPECT_EQ(std::string(ddpv_table_info(nullptr, 0)), data + "/dphe.hsa");
  EXPECT_EQ(ddpv_table_info(nullptr, 1), nullptr);  // dphe.hsb is not in the set
  // Measured against 20240110, the day does not count, so 20240116 and 202401 match while 20231201
  // does not. Zeros, an empty text and null stand for no date and match, but 2024x is a mismatch.
  const struct {
    const char* date;
    int match;
  } cases[] = {{"20240116", 1}, {"202401", 1}, {"20231201", 0}, {"00000000", 1}, {"", 1}, {nullptr, 1}, {"2024x", 0}};
  for (const auto& c : cases) EXPECT_EQ(ddpv_dates_match(nullptr, c.date), c.match) << (c.date ? c.date : "null");
}

// The last case pairs old data with the flag off: the answer is 0 because the module is not even
// loaded, so no date is compared.
TEST_F(DdpvBindingTest, TheOpenStepByFlagDataAndModule) {
  const struct {
    const char* name;
    const char* flag;
    const char* date;
    int answer;
    std::int32_t code;
  } cases[] = {
      {"flag on, data of the library's month", "Y", "20240110", 0, 0},
      {"flag in lower case", "y", "20240110", 0, 0},
      {"data of another date", "Y", "20231201", 10, SUBENGINE_NOT_SYNCHRONIZED},
      {"flag off", "N", "20231201", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OpenWith({{"DDPVFLAG", c.flag}}, c.date), c.answer);
    const bool loaded = ModuleLoaded(OSTREL_LIB_DDPV1);
    // The module stays loaded after the date mismatch too, although the open answered 10.
    EXPECT_EQ(loaded, c.flag[0] != 'N');
    if (loaded) {
      EXPECT_EQ(ddpv_error_code(nullptr), c.code);
    }
    // Closing succeeds even after an open that answered 10, and it must unload the module.
    EXPECT_EQ(z4close(), 0);
    EXPECT_FALSE(ModuleLoaded(OSTREL_LIB_DDPV1));
  }
}

TEST_F(DdpvBindingTest, WithoutADataPathTheModuleOpensNothing) {
  // No slot gets a path; the open is still asked for, and the module's LCD
  // table reports that its data file cannot be read.
  EXPECT_EQ(OpenWith({{"DDPVFLAG", "Y"}}, "20240110", false), 10);
  EXPECT_STREQ(ddpv_get_path(nullptr, 0), "");
  EXPECT_EQ(ddpv_error_code(nullptr), 5);
}

TEST_F(DdpvBindingTest, AHostLoadsAStagedLibraryBesideItsModule) {
  const struct {
    const char* name;
    const char* module;
    int answer;
  } cases[] = {
      {"the project's module", OSTREL_LIB_DDPV1, 0},
      {"no module", nullptr, 10},
      {"no presence entry", OSTREL_LIB_DDPV_STANDIN_NO_PRESENCE, 10},
      {"create returns nothing", OSTREL_LIB_DDPV_STANDIN_NULL_CREATE, 10},
      {"engine reports an error", OSTREL_LIB_DDPV_STANDIN_ENGINE_ERROR, 10},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string stage = dir_.MakeDir("stage" + std::to_string(++round));
    // The library is copied into a folder of its own so that the module staged beside it, or the
    // lack of one, decides the outcome.
    fs::copy_file(OSTREL_LIB_ZEMMITT, stage + "/libZemmitt.so");
    if (c.module != nullptr) StageModule(c.module, stage);
    testkit::AmsSettings all = testkit::WriteAmsDataSet(dir_, "data", enginetest::SampleDataSet());
    const std::string ddpv = dir_.MakeDir("ddpv");
    testkit::WriteDpvDataSet(ddpv, dpvtest::BindingDataSet());
    all.emplace_back("DDPVPATH", ddpv);
    all.emplace_back("DDPVFLAG", "Y");
    dir_.WriteFile("conf/z4config.dat", testkit::AmsZ4ConfigText(all));
    // The staged copy is a different file from the library this test is linked with, so it is
    // loaded separately. The two function pointers are valid only while this object lives, which
    // is one round.
    testkit::LoadedLibrary library(stage + "/libZemmitt.so");
    auto* opencfg = library.Function<int(Z4OPEN_PARM*)>("z4opencfg");
    auto* close = library.Function<int()>("z4close");
    Z4OPEN_PARM parm{};
    const std::string folder = dir_.Join("conf");
    parm.fname = folder.c_str();
    EXPECT_EQ(opencfg(&parm), c.answer);
    // A module that is present is loaded even when the open answers 10, and it remains so until
    // the close.
    EXPECT_EQ(ModuleLoaded(stage + "/" + kDdpvModuleName), c.module != nullptr);
    EXPECT_EQ(close(), 0);
    EXPECT_FALSE(ModuleLoaded(stage + "/" + kDdpvModuleName));
  }
}

}  // namespace
}  // namespace zemmitt
