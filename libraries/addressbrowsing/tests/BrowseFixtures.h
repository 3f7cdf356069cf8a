#pragma once
// A browse query over a matching module opened on the street corpus's
// Address.cas (its string table becomes the process-wide table; the program
// drops the table after each case), and helpers that hand the corpus's
// records to the browse items as the readers do.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addressbrowsing/LocationItems.h"
#include "addressbrowsing/StateCityItems.h"
#include "addressbrowsing/StreetInfo.h"
#include "addressbrowsing/ZipQuery.h"
#include "datafiles/DataFileInfo.h"
#include "datafiles/ZipPlus4DataInterface.h"
#include "datatypes/PhoneticKey.h"
#include "filehandling/FileLocation.h"
#include "matchinglogic/MatchingModule.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"
#include "platform/text.h"
#include "testing/address_cas.h"
#include "testing/address_cas_phonetic.h"
#include "testing/street_corpus.h"
#include "testing/tempdir.h"

namespace browse_fixtures {

namespace AB = AddressBrowsing;
namespace DF = AddressMatching::DataFiles;
namespace ML = AddressMatching::MatchingLogic;

// The corpus written once and a module opened on it.
class CorpusModule {
 public:
  // amend, when given, adds records to the corpus before it is written;
  // damage changes the written file before it is opened.
  explicit CorpusModule(std::size_t streets = 0,
                        const std::function<void(testkit::WrittenAddressCas&)>& damage = nullptr,
                        const std::function<void(testkit::AddressCas&)>& amend = nullptr)
      : corpus(testkit::BuildStreetCorpus(streets)) {
    if (amend) amend(corpus.cas);
    testkit::UseEnginePhoneticKeys(corpus.cas);
    folder_ = files_.MakeDir("data");
    testkit::WrittenAddressCas written = testkit::WriteAddressCas(corpus.cas);
    if (damage) damage(written);
    files_.WriteFile("data/Address.cas", written.bytes);
    module = std::make_shared<ML::CMatchingModule>();
    FileHandling::CFileLocation location;
    location.SetDirectory(platform::NarrowToWide(folder_));
    location.SetFileName(platform::NarrowToWide("Address.cas"));
    loaded_ = !module->InitDataFileByType(location, DataFileInfo::FileIDs::AddressFile).IsError() &&
              AddressMatching::Parsing::GetSemanticStringTable() != nullptr;
  }

  bool Loaded() const { return loaded_; }
  DF::CCityStateFileInterface& CityState() const { return *module->GetDataFiles().GetCityStateReader(); }
  DF::CZipPlus4DataInterface& ZipPlus4() const { return *module->GetDataFiles().GetZipPlus4Reader(); }

  testkit::StreetCorpus corpus;
  std::shared_ptr<ML::CMatchingModule> module;

 private:
  testkit::TempDir files_;
  std::string folder_;
  bool loaded_ = false;
};

inline std::int32_t StateId(const std::string& abbreviation) { return testkit::SampleSemanticId(abbreviation); }

// The first street of that name among the streets, or their end.
inline std::vector<testkit::CasStreet>::iterator StreetNamed(std::vector<testkit::CasStreet>& streets,
                                                             const std::string& name) {
  return std::find_if(streets.begin(), streets.end(), [&name](const testkit::CasStreet& s) { return s.name == name; });
}

// A city item with the city-state data of the ZIP Code's preferred city.
inline std::shared_ptr<AB::CCityInfo> CityOfZip(DF::CCityStateFileInterface& cityState, std::int32_t zip) {
  auto city = std::make_shared<AB::CCityInfo>();
  const std::int32_t key = DF::PreferredCityOfZip(cityState, zip);
  cityState.GetCityKeys(key, *city);
  city->keyId = key;
  cityState.GetCityName(key, city->m_cityKeys, city->m_stateId);
  return city;
}

// Hands the city's streets of every phonetic group of its finance areas to
// the city's name index, as the street search files them, and each
// street's location records to the street.
class StreetLoader : public DF::CFinPlusStreetFilterInterface {
 public:
  StreetLoader(DF::CZipPlus4DataInterface& zip4, AB::CCityInfo& city) : zip4_(zip4), city_(city) {}

  void Filter(const DF::CNormStringKeyList& words, DF::CFinPlusStreetKey key, bool) override {
    auto street = std::make_shared<AB::CStreetInfo>(words, key, &city_);
    auto stored = city_.m_streetNameIndex->Insert(street->GetStreetName(), street);
    if (*stored->FindItem(*street) != street) return;
    zip4_.VisitStreetLocations(key, *street);
  }

  void LoadAll() {
    static const char kCodes[] = "ABFHJKLMNPRSXcTtVWY0123456789";
    for (const auto& financeKey : city_.financeKeys) {
      for (const char* code = kCodes; *code != '\0'; ++code) {
        AddressMatching::DataTypes::CPhoneticKey key;
        key.SetKeyChar(*code);
        zip4_.VisitStreetsByPhonetic(key, financeKey, *this, false);
      }
    }
    city_.m_streetsLoaded = 1;
  }

 private:
  DF::CZipPlus4DataInterface& zip4_;
  AB::CCityInfo& city_;
};

}  // namespace browse_fixtures
