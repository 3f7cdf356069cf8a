// The matching module's opening of the data products: by type, through the
// option bytes and the Init operations, with engine doubles standing in for
// the geographic, LACSLink and SuiteLink engines.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "datafiles/DataFileInfo.h"
#include "errorhandling/ResultCodes.h"
#include "filehandling/FileLocation.h"
#include "generalcode/ConfigJSON.h"
#include "matchinglogic/MatchingModule.h"
#include "parsing/SemanticStringTable.h"
#include "platform/text.h"
#include "testing/address_cas.h"
#include "testing/address_cas_phonetic.h"
#include "testing/dpv_cas.h"
#include "testing/environment.h"
#include "testing/fresh_configuration.h"
#include "testing/street_corpus.h"
#include "testing/tempdir.h"

namespace {

namespace DF = AddressMatching::DataFiles;
namespace ML = AddressMatching::MatchingLogic;
namespace FileIDs = DataFileInfo::FileIDs;
namespace ResultCode = ErrorHandling::ResultCode;
using ErrorHandling::CGenericError;
using FileHandling::CFileLocation;

// What every engine double records.
struct EngineLog {
  // Counts OpenFile and Init calls alike, so a request refused before it reaches an engine leaves
  // this at zero.
  int opens = 0;
  // Counts Close and Unload calls, which shows whether a refused product was given back.
  int closes = 0;
  std::string lastFile;
};

// Opens without touching the disk and only notes the call. The log is held by reference because
// the module takes over the engine, while the test still has to read the counts.
class GeographicDouble final : public ML::IGeographicEngine {
 public:
  explicit GeographicDouble(EngineLog& log) : log_(log) {}
  CGenericError OpenFile(const CFileLocation& location) override {
    ++log_.opens;
    log_.lastFile = platform::WideToNarrow(location.GetFileName());
    open_ = true;
    return CGenericError::NoError();
  }
  bool IsOpen() const override { return open_; }
  void Close() override {
    ++log_.closes;
    open_ = false;
  }
  // Finding no record is enough here, since these tests open products and look nothing up.
  std::shared_ptr<const GeoData::US::GeoPostalPointsData> FindRecord(const std::string&) override { return nullptr; }

 private:
  EngineLog& log_;
  bool open_ = false;
};

// The date is fixed at construction, so a test can choose a release without writing a real product
// file.
class LACSLinkDouble final : public ML::ILACSLinkEngine {
 public:
  LACSLinkDouble(EngineLog& log, DF::CDataFileDate date) : log_(log), date_(date) {}
  CGenericError Init(const CFileLocation& location) override {
    ++log_.opens;
    log_.lastFile = platform::WideToNarrow(location.GetFileName());
    initialised_ = true;
    return CGenericError::NoError();
  }
  // Answers with the date whether or not Init has run, unlike the SuiteLink double.
  DF::CDataFileDate GetDataDate() const override { return date_; }
  bool IsInitialised() const override { return initialised_; }
  void Close() override {
    ++log_.closes;
    initialised_ = false;
  }
  CGenericError Process(const ML::CMatchingInput&, const ML::CMatchingOutput&, ML::CMatchingOutput&,
                        const DF::CDataFileModule&) override {
    return CGenericError::NoError();
  }

 private:
  EngineLog& log_;
  DF::CDataFileDate date_;
  bool initialised_ = false;
};

// Mirrors the LACSLink double, but through the SuiteLink interface, which returns the date through
// a parameter and closes with Unload.
class SuiteLinkDouble final : public ML::ISuiteLinkEngine {
 public:
  SuiteLinkDouble(EngineLog& log, DF::CDataFileDate date) : log_(log), date_(date) {}
  CGenericError Init(const CFileLocation& location) override {
    ++log_.opens;
    log_.lastFile = platform::WideToNarrow(location.GetFileName());
    initialised_ = true;
    return CGenericError::NoError();
  }
  // Before Init the caller gets a default date, so a release comparison made too early would not
  // see the date the test chose.
  void GetReleaseDate(DF::CDataFileDate& date) const override { date = initialised_ ? date_ : DF::CDataFileDate(); }
  bool IsInitialised() const override { return initialised_; }
  void Unload() override {
    ++log_.closes;
    initialised_ = false;
  }
  CGenericError Lookup(const std::string&, const ML::CMatchingOutput&, ML::CSuiteLinkResult&) override {
    return CGenericError::NoError();
  }

 private:
  EngineLog& log_;
  DF::CDataFileDate date_;
  bool initialised_ = false;
};

// The corpus's Address.cas dates 1 May 2024.
constexpr DF::CDataFileDate kCorpusDate{1, 5, 2024};

// Leaves the file name unset when none is given. The tests use that form to make the module supply
// the product's default name.
CFileLocation FolderOf(const std::string& path, const std::string& file = std::string()) {
  CFileLocation location;
  location.SetDirectory(platform::NarrowToWide(path));
  if (!file.empty()) location.SetFileName(platform::NarrowToWide(file));
  return location;
}

class MatchingModuleOpeningTest : public ::testing::Test {
 protected:
  // The folder is made from data in the initialiser list, so data must stay declared before
  // folder; members are initialised in declaration order.
  MatchingModuleOpeningTest() : folder(data.MakeDir("data")) {
    testkit::StreetCorpus corpus = testkit::BuildStreetCorpus(0);
    testkit::UseEnginePhoneticKeys(corpus.cas);
    data.WriteFile("data/Address.cas", testkit::WriteAddressCas(corpus.cas).bytes);
    // The same bytes go under a second name, so both files carry the same release date.
    data.WriteFile("data/USZP4Str.cas", testkit::WriteAddressCas(corpus.cas).bytes);
    testkit::DpvCas dpv;
    data.WriteFile("data/DPV.cas", testkit::WriteDpvCas(dpv).bytes);
    // The next three files hold only a word each, because the doubles take the name from the
    // location and never read the content.
    data.WriteFile("data/LACSLink.cas", "LACSLink");
    data.WriteFile("data/SuiteLink.cas", "SuiteLink");
    data.WriteFile("data/Geocode.cas", "Geocode");
  }

  // A module with doubles of all three engines, dated as given.
  std::unique_ptr<ML::CMatchingModule> WithEngines(DF::CDataFileDate lacsDate = kCorpusDate,
                                                   DF::CDataFileDate suiteDate = kCorpusDate) {
    // The engines are handed over by move and belong to the module afterwards. Only the three logs
    // remain within the test's reach.
    ML::CMatchingEngines engines;
    engines.geographic = std::make_unique<GeographicDouble>(geo);
    engines.lacsLink = std::make_unique<LACSLinkDouble>(lacs, lacsDate);
    engines.suiteLink = std::make_unique<SuiteLinkDouble>(suite, suiteDate);
    return std::make_unique<ML::CMatchingModule>(std::move(engines));
  }

  // The products' folder as the configured place of every data file.
  void Configure() {
    // Builds one JSON object with an inner object in which each key names the same folder:
    // "Address": folder, "Strings": folder and so on.
    std::string json = R"({"AddressDataFiles": {)";
    const char* keys[] = {"Address", "Strings", "DPV", "DSF", "eLOT", "EWS", "LACS", "SuiteLink", "Geocode", "RDI"};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
      // The comma goes before every entry but the first, so the list never ends in a stray one.
      json += std::string(i ? ", " : "") + "\"" + keys[i] + "\": \"" + folder + "\"";
    }
    // The two braces close the inner and the outer object.
    Configuration::LoadJsonConfiguration(json + "}}");
  }

  // Members are destroyed in reverse order, so the temporary folder goes before the configuration
  // set up here.
  testkit::FreshConfiguration configuration;
  testkit::IsolatedSystem system;
  testkit::TempDir data;
  std::string folder;
  // The logs live in the fixture and so outlast the modules, which are local to the test bodies.
  EngineLog geo, lacs, suite;
};

// Writing 7 into every option first makes sure the second round of checks sees a real reset and
// not values that were never changed.
TEST_F(MatchingModuleOpeningTest, OptionBytesStartAndResetToZeroZeroOneOne) {
  ML::CMatchingModule module;
  // Indexed by option number, so it needs at least as many entries as MatchingOption::Count.
  const std::uint8_t expected[] = {0, 0, 1, 1};
  for (std::size_t i = 0; i < ML::MatchingOption::Count; ++i) EXPECT_EQ(module.GetOption(i), expected[i]) << i;
  for (std::size_t i = 0; i < ML::MatchingOption::Count; ++i) module.SetOption(i, 7);
  EXPECT_FALSE(module.ResetOptionsAndCloseFiles().IsError());
  for (std::size_t i = 0; i < ML::MatchingOption::Count; ++i) EXPECT_EQ(module.GetOption(i), expected[i]) << i;
}

TEST_F(MatchingModuleOpeningTest, UnknownTypesAreRefusedAndChangeNothing) {
  auto module = WithEngines();
  // The cast below is needed because these are plain numbers and not FileIDs constants. The folder
  // is complete, so the refusal comes from the type alone.
  for (auto type : {0, 10, 11, 16, 21}) {
    const CGenericError error = module->InitDataFileByType(FolderOf(folder), static_cast<DataFileInfo::ComponentID>(type));
    EXPECT_EQ(error.type, ErrorHandling::ErrorType::FailedResult) << type;
    EXPECT_EQ(error.code, ResultCode::DatafileNotFound) << type;
    EXPECT_EQ(error.message, "Unknown datafile type") << type;
  }
  EXPECT_FALSE(module->IsInitialised());
  // All engines were present, so a sum of zero shows that none was tried for an unknown type.
  EXPECT_EQ(geo.opens + lacs.opens + suite.opens, 0);
}

TEST_F(MatchingModuleOpeningTest, TheAddressDataOpensOnceAndBuildsTheRouteWordKeys) {
  ML::CMatchingModule module;
  // The route word keys come with the address data; before it is open there is no key to return.
  EXPECT_FALSE(module.GetRouteWordKey(ML::RouteWord::Interstate).HasKey());
  const CGenericError error = module.InitDataFileByType(FolderOf(folder, "Address.cas"), FileIDs::AddressFile);
  ASSERT_FALSE(error.IsError()) << error.message;
  EXPECT_TRUE(module.IsInitialised());
  EXPECT_TRUE(module.IsComponentLoaded(FileIDs::AddressFile));
  // The loaded state is kept per type: opening the address file does not make the other address
  // types count as loaded.
  for (auto type : {FileIDs::StringTable, FileIDs::Ews, FileIDs::NationalAddressFile}) {
    EXPECT_FALSE(module.IsComponentLoaded(type)) << type;
  }
  EXPECT_EQ(module.GetRouteWordKey(ML::RouteWord::Us), AddressMatching::DataTypes::CPhoneticKey("US"));
  EXPECT_EQ(module.GetRouteWordKey(ML::RouteWord::Interstate), AddressMatching::DataTypes::CPhoneticKey("INTERSTATE"));

  // A second opening, even of a place without the file, does not reopen.
  EXPECT_FALSE(module.InitDataFileByType(FolderOf(data.Join("none"), "Address.cas"), FileIDs::StringTable).IsError());
  // Asking for StringTable at a place without the file succeeded and left the first opening as it
  // was.
  EXPECT_TRUE(module.IsComponentLoaded(FileIDs::AddressFile));

  module.ResetComponents();
  EXPECT_FALSE(module.IsInitialised());
  EXPECT_FALSE(module.IsComponentLoaded(FileIDs::AddressFile));
}

TEST_F(MatchingModuleOpeningTest, AddressDataOfAnotherReleaseThanTheLoadedTableIsRefused) {
  // This module stays in scope to the end, so its string table is still loaded when the next ones
  // open. The table is reached through a free function and not through a module, which is how one
  // module's release can matter to another.
  ML::CMatchingModule first;
  ASSERT_FALSE(first.InitDataFileByType(FolderOf(folder, "Address.cas"), FileIDs::AddressFile).IsError());
  ASSERT_NE(AddressMatching::Parsing::GetSemanticStringTable(), nullptr);

  testkit::StreetCorpus corpus = testkit::BuildStreetCorpus(0);
  testkit::UseEnginePhoneticKeys(corpus.cas);
  // Here the year comes first, while CDataFileDate takes the day first. The result is one month
  // later than the corpus date.
  corpus.cas.dataDate = {2024, 6, 1};
  data.WriteFile("data/Next.cas", testkit::WriteAddressCas(corpus.cas).bytes);
  ML::CMatchingModule second;
  const CGenericError error = second.InitDataFileByType(FolderOf(folder, "Next.cas"), FileIDs::AddressFile);
  EXPECT_TRUE(error.IsError());
  // A refused opening must not leave the module half open.
  EXPECT_FALSE(second.IsInitialised());

  // The same release opens in another module.
  ML::CMatchingModule third;
  EXPECT_FALSE(third.InitDataFileByType(FolderOf(folder, "Address.cas"), FileIDs::AddressFile).IsError());
  EXPECT_TRUE(third.IsInitialised());
}

TEST_F(MatchingModuleOpeningTest, EngineProductsOpenUnderTheirDefaultNamesAfterTheFolderCheck) {
  auto module = WithEngines();
  ASSERT_FALSE(module->InitDataFileByType(FolderOf(folder), FileIDs::AddressFile).IsError());
  EXPECT_FALSE(module->IsComponentLoaded(FileIDs::SuiteLink));

  // Each case points at its own engine's log, so the openings of one product do not disturb the
  // zero expected for the next.
  struct Case {
    DataFileInfo::ComponentID type;
    EngineLog* log;
    const char* file;
  };
  for (const Case& c : {Case{FileIDs::Geocode, &geo, "Geocode.cas"}, Case{FileIDs::LacsLink, &lacs, "LACSLink.cas"},
                        Case{FileIDs::SuiteLink, &suite, "SuiteLink.cas"}}) {
    // The missing folder is refused by the module itself; the engine's count stays at zero.
    const CGenericError missing = module->InitDataFileByType(FolderOf(data.Join("none")), c.type);
    EXPECT_EQ(missing.code, ResultCode::DatafileNotFound) << c.file;
    EXPECT_EQ(c.log->opens, 0) << c.file;
    EXPECT_FALSE(module->IsComponentLoaded(c.type)) << c.file;

    const CGenericError error = module->InitDataFileByType(FolderOf(folder), c.type);
    EXPECT_FALSE(error.IsError()) << c.file << ": " << error.message;
    // The location carried no file name, so the name the engine saw was filled in by the module.
    EXPECT_EQ(c.log->lastFile, c.file);
    EXPECT_TRUE(module->IsComponentLoaded(c.type)) << c.file;
  }

  module->ResetComponents();
  for (auto type : {FileIDs::Geocode, FileIDs::LacsLink, FileIDs::SuiteLink}) {
    EXPECT_FALSE(module->IsComponentLoaded(type)) << type;
  }
}

TEST_F(MatchingModuleOpeningTest, AProductOfAnotherReleaseIsRefusedAndNotLeftLoaded) {
  // Against the address data of 1 May 2024, LACSLink is a month older and SuiteLink a month newer.
  auto module = WithEngines(DF::CDataFileDate{1, 4, 2024}, DF::CDataFileDate{1, 6, 2024});
  ASSERT_FALSE(module->InitDataFileByType(FolderOf(folder), FileIDs::AddressFile).IsError());

  const CGenericError older = module->InitDataFileByType(FolderOf(folder), FileIDs::LacsLink);
  EXPECT_EQ(older.code, ResultCode::DatafileOlder);
  // One opening and one closing: the engine was initialised, its date was found wrong, and it was
  // closed again.
  EXPECT_EQ(lacs.opens, 1);
  EXPECT_EQ(lacs.closes, 1);
  EXPECT_FALSE(module->IsComponentLoaded(FileIDs::LacsLink));

  // The SuiteLink double reports its date only once initialised, so the answer "newer" also shows
  // that Init ran before the comparison.
  const CGenericError newer = module->InitDataFileByType(FolderOf(folder), FileIDs::SuiteLink);
  EXPECT_EQ(newer.code, ResultCode::DatafileNewer);
  EXPECT_EQ(suite.closes, 1);
  EXPECT_FALSE(module->IsComponentLoaded(FileIDs::SuiteLink));
}

TEST_F(MatchingModuleOpeningTest, WithoutEnginesTheirProductsAreSkippedWithoutError) {
  // The braces matter: with round brackets this line would declare a function instead of a module.
  ML::CMatchingModule module{ML::CMatchingEngines()};  // a module without engines
  Configure();
  ASSERT_FALSE(module.InitAddressDataFiles().IsError());
  // The three operations share one signature, which lets a single list of member pointers cover
  // them.
  for (auto init : {&ML::CMatchingModule::InitGeoDataFile, &ML::CMatchingModule::InitLACSLinkFile,
                    &ML::CMatchingModule::InitSuiteLinkFile}) {
    // A missing engine counts as success, so callers must ask IsComponentLoaded to learn whether
    // the product is there.
    EXPECT_FALSE((module.*init)().IsError());
  }
  EXPECT_FALSE(module.IsComponentLoaded(FileIDs::Geocode));
  EXPECT_FALSE(module.IsComponentLoaded(FileIDs::LacsLink));
  EXPECT_FALSE(module.IsComponentLoaded(FileIDs::SuiteLink));
  // Opening by type follows the same rule as the Init operations.
  EXPECT_FALSE(module.InitDataFileByType(FolderOf(folder), FileIDs::LacsLink).IsError());
  EXPECT_FALSE(module.IsComponentLoaded(FileIDs::LacsLink));
}

TEST_F(MatchingModuleOpeningTest, InitOperationsOpenEachProductOnceUntilTheReset) {
  auto module = WithEngines();
  Configure();
  ASSERT_FALSE(module->InitAddressDataFiles().IsError());
  EXPECT_TRUE(module->IsComponentLoaded(FileIDs::AddressFile));
  ASSERT_FALSE(module->InitDPV().IsError());
  EXPECT_TRUE(module->IsDPVLoaded());
  EXPECT_TRUE(module->IsDPVFlagSet());
  ASSERT_FALSE(module->InitLACSLinkFile().IsError());
  // The repeated call succeeds without reaching the engine, so the count below stays at 1.
  ASSERT_FALSE(module->InitLACSLinkFile().IsError());
  EXPECT_EQ(lacs.opens, 1);

  // The files may go: loaded products are not opened again.
  std::filesystem::remove(data.Join("data/DPV.cas"));
  std::filesystem::remove(data.Join("data/Address.cas"));
  EXPECT_FALSE(module->InitAddressDataFiles().IsError());
  EXPECT_FALSE(module->InitDPV().IsError());

  // After the reset nothing counts as loaded, so the next Init has to find its file on disk again.
  EXPECT_FALSE(module->ResetOptionsAndCloseFiles().IsError());
  EXPECT_FALSE(module->IsDPVLoaded());
  EXPECT_FALSE(module->IsComponentLoaded(FileIDs::LacsLink));
  // Set after the reset, because the reset puts the option bytes back to their starting values.
  module->SetOption(ML::MatchingOption::NoPrompt, 1);
  // Address.cas was removed above, so opening fails now. USZP4Str.cas is still in the folder and
  // is not taken in its place.
  EXPECT_TRUE(module->InitAddressDataFiles().IsError());
  EXPECT_FALSE(module->IsInitialised());
}

TEST_F(MatchingModuleOpeningTest, TheAddressDataChoiceOpensTheStringTableAlone) {
  ML::CMatchingModule module;
  Configure();
  // The choice has to be made before InitAddressDataFiles, which reads it when opening.
  module.SetOption(ML::MatchingOption::AddressDataChoice, 0);
  ASSERT_FALSE(module.InitAddressDataFiles().IsError());
  // The module counts as initialised and has an address container, yet the address file does not
  // count as loaded: the two questions are separate.
  EXPECT_TRUE(module.IsInitialised());
  EXPECT_NE(module.GetDataFiles().GetAddressContainer(), nullptr);
  EXPECT_FALSE(module.IsComponentLoaded(FileIDs::AddressFile));  // no ZIP+4 or City-State reader
}

TEST_F(MatchingModuleOpeningTest, TheReleaseCheckByteReachesTheDataFiles) {
  testkit::DpvCas dpv;
  // Month 4 against the corpus's month 5 makes this DPV file one release too old.
  dpv.month = 4;
  // Replaces the matching DPV file written by the fixture.
  data.WriteFile("data/DPV.cas", testkit::WriteDpvCas(dpv).bytes);
  Configure();
  ML::CMatchingModule checked;
  ASSERT_FALSE(checked.InitAddressDataFiles().IsError());
  EXPECT_EQ(checked.InitDPV().code, ResultCode::DatafileOlder);
  EXPECT_FALSE(checked.IsDPVLoaded());

  ML::CMatchingModule unchecked;
  // With the byte at 0 the same old file opens. It is set before any opening so that the data
  // files receive it.
  unchecked.SetOption(ML::MatchingOption::ReleaseCheck, 0);
  ASSERT_FALSE(unchecked.InitAddressDataFiles().IsError());
  EXPECT_FALSE(unchecked.InitDPV().IsError());
  EXPECT_TRUE(unchecked.IsDPVLoaded());
}

TEST_F(MatchingModuleOpeningTest, TwoModulesPreparingDsfAtOnceEachOpenIt) {
  testkit::DpvCas dsf;
  // The DPV writer also produces the DSF file once the kind and the flag are changed.
  dsf.kind = "SDSF";
  dsf.flag = 'f';
  data.WriteFile("data/DSF.cas", testkit::WriteDpvCas(dsf).bytes);
  Configure();
  ML::CMatchingModule a;
  ML::CMatchingModule b;
  const CGenericError opened = a.InitAddressDataFiles();
  ASSERT_FALSE(opened.IsError()) << opened.message;
  // Both modules have their address data before the threads start, so only the two InitDSF calls
  // run side by side.
  ASSERT_FALSE(b.InitAddressDataFiles().IsError());
  // Each thread writes its own error object, and both are read only after the joins, so the
  // results need no lock.
  CGenericError errorA, errorB;
  std::thread first([&] { errorA = a.InitDSF(); });
  std::thread second([&] { errorB = b.InitDSF(); });
  // Both threads are joined before any check, since destroying a joinable std::thread ends the
  // program.
  first.join();
  second.join();
  EXPECT_FALSE(errorA.IsError()) << errorA.message;
  EXPECT_FALSE(errorB.IsError()) << errorB.message;
  EXPECT_TRUE(a.IsComponentLoaded(FileIDs::Dsf2));
  EXPECT_TRUE(b.IsComponentLoaded(FileIDs::Dsf2));
}

}  // namespace
