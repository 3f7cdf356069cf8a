// The data products of a folder switched on as the single-address checks
// of address_check switch them, on the engine library opened with dlopen:
// each one that stays off is named with its file and why; and the field
// lists checked against the record field names.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data_products.h"
#include "engine_objects.h"
#include "field_names.h"
#include "testing/environment.h"
#include "testing/sample_data_set.h"
#include "testing/tempdir.h"

namespace {

constexpr std::size_t kProductStreets = 20;

class DataProductsTest : public ::testing::Test {
 protected:
  DataProductsTest() : library_(::dlopen(OSTREL_LIB_TOLVANE, RTLD_NOW | RTLD_LOCAL)) {
    folder_ = dir_.MakeDir("data");
    testkit::WriteSampleDataSet(folder_, kProductStreets);
  }
  ~DataProductsTest() override {
    if (library_ != nullptr) ::dlclose(library_);
  }

  testkit::IsolatedSystem system_;
  testkit::TempDir dir_;
  std::string folder_;
  void* library_;
};

TEST_F(DataProductsTest, AProductThatCannotBeOpenedIsNamedAndStaysOff) {
  ASSERT_NE(library_, nullptr);
  struct Case {
    const char* name;
    void (*damage)(const testkit::TempDir&);
    std::vector<std::string> refusals;  // with FOLDER for the folder
    bool dpvOn;
  };
  const Case cases[] = {
      {"whole", [](const testkit::TempDir&) {}, {}, true},
      {"no DPV.cas, LACSLink.cas empty",
       [](const testkit::TempDir& dir) {
         std::filesystem::remove(dir.Join("data/DPV.cas"));
         dir.WriteFile("data/LACSLink.cas", "");
       },
       {"the DPV data can not be used: FOLDER lacks DPV.cas (0x800404CB)",
        "the LACSLink data can not be used: LACSLink.cas in FOLDER is damaged or no LACSLink data (0x800404D6)"},
       false},
      {"SuiteLink.cas cut short",
       [](const testkit::TempDir& dir) { dir.WriteFile("data/SuiteLink.cas", "SLNK"); },
       {"the SuiteLink data can not be used: SuiteLink.cas in FOLDER is damaged or no SuiteLink data (0x800404E2)"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::WriteSampleDataSet(folder_, kProductStreets);
    c.damage(dir_);
    const std::unique_ptr<ITolvaneSingle> single = CreateSingle(library_, folder_, "DataProductsTest");
    ASSERT_TRUE(single);
    ASSERT_EQ(single->PrepareTask(), 0);
    std::vector<std::string> expected;
    for (std::string refusal : c.refusals) expected.push_back(refusal.replace(refusal.find("FOLDER"), 6, folder_));
    EXPECT_EQ(SwitchOnProducts(*single, folder_), expected);
    // The answers are given without what is off.
    single->SetAddressBlock("151 MAIN ST\r\nSPRINGFIELD IL 62704");
    EXPECT_EQ(single->CheckAddress(), 0);
    bool dpvOn = !c.dpvOn;
    single->GetUseDPV(&dpvOn);
    EXPECT_EQ(dpvOn, c.dpvOn);
    char indicator = ' ';
    single->GetDPVIndicator(&indicator);
    EXPECT_EQ(indicator, c.dpvOn ? 'Y' : ' ');
  }
}

TEST(FieldNamesTest, AFieldListNamesRecordFieldsOnly) {
  struct Case {
    const char* list;
    const char* problem;
  };
  const Case cases[] = {
      {"FLD_RECORD_ID,FLD_ZIPCODE", ""},
      {" FLD_RECORD_ID , FLD_ZIP4_RAW_DATA", ""},  // blanks around names, the last field of the list
      {"FLD_RECORD_ID,FOO,BAR", "FOO is no field name"},
      {"fld_zipcode", "fld_zipcode is no field name"},  // letter case counts, as for the engine
      {"FLD_RECORD_ID,,FLD_CITY", "an empty field name"},
      {"FLD_CITY,", "an empty field name"},
      {"LAST_FIELD_INDEX", "LAST_FIELD_INDEX is no field name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(FieldListProblem(c.list), c.problem);
  }
}

}  // namespace
