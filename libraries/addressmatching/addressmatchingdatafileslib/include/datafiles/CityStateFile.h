#pragma once
// The City-State block of Address.cas: which finance area and state each
// 5-digit ZIP Code belongs to, the cities with their names, ZIP Codes and
// finance keys, the cities of each state grouped by the first letter of their
// phonetic key, an index of all cities by that letter, the counties and the
// table of name word ids.
//
// Layout (little-endian; offsets relative to the block's start C, the
// prefix's word at 28, unless stated otherwise):
//   C: "CYST" directory, 44 bytes {4 bytes, version 0..2, "CYST", block
//      length, offsets of "ZIP ", "ZIP2", "CITY", "SATE", "CIDX", "CNTY",
//      "NAME"}; version 1 has 36 bytes and the offsets of "ZIP ", "CITY",
//      "SATE", "CNTY", "NAME".
//   "ZIP ": 20-byte header, 100,000 entries of 10 bytes {finance code
//      (0xFFFF none), finance position, ZIP value, state index, kind (bits
//      0-5) with flag B (bit 6) and flag A (bit 7)}.
//   "ZIP2": 24-byte header, count entries {list offset from the section, 16-bit
//      count (0xFFFF none)}; the lists hold 16-bit city ids.
//   "CITY": 22-byte header, count city records of 18 bytes (17 in section
//      version 1) {ZIP list offset from the section, ZIP list count, state
//      index, flags, first and second name word counts, first and second name
//      indexes}; the ZIP lists hold 10-byte entries {mark bit 31 and ZIP Code,
//      finance code, finance position}.
//   "SATE": 24-byte header, 64 state entries of 11 bytes {4 bytes, cities
//      present, letter group offset from the section, group count}; letter
//      groups of 7 bytes {letter, entry offset from the section, entry count};
//      state references of 8 bytes {city id, byte, flag bit 7 and word count,
//      name index}.
//   "CIDX": 28-byte header {.., group offset from the section, group count};
//      letter groups as above and entries of 9 bytes {city id, byte, flag and
//      word count, name index, state index}.
//   "CNTY": 20-byte header, count entries of 7 bytes {code, word count, name
//      index}.
//   "NAME": 20-byte header, count word ids of 32 bits.
//
// Every section, table and list is checked against its place before it is
// used: a damaged block fails to open with the corrupt-file error (type 8,
// code 0x8004040E), and damage found by a query (a list that leaves its
// section) raises that error.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "datafiles/DataFileHeader.h"
#include "datafiles/DataKeys.h"
#include "datafiles/NormStringKey.h"
#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"
#include "filehandling/OstrelFile.h"
#include "datatypes/PhoneticKey.h"

namespace AddressMatching::DataFiles {

// The state word id of a state index (0..61), -1 for another index; the
// state index of a word id, 255 for another id.
std::int32_t StateIdFromIndex(std::int32_t index);
std::int32_t StateIndexFromId(std::int32_t id);

// The City-State record of one ZIP Code.
struct CityStateZipRecord {
  std::int32_t financeCode = -1;
  std::int32_t financePosition = 0;
  std::int32_t kind = 0;
  std::uint8_t flagA = 0;
  std::uint8_t found = 0;
  std::uint8_t flagB = 0;
  std::int32_t stateId = -1;
};

// Receives the city candidates of a query: the name's words, the city's
// state word id, the reference's flag and the city id.
class CCityStKeyFilterInterface {
 public:
  virtual void Filter(const CNormStringKeyList& name, std::int32_t stateId, std::uint8_t flag,
                      std::int32_t cityId) = 0;

 protected:
  ~CCityStKeyFilterInterface() = default;
};

class CCityStateDataInterface {
 public:
  virtual ~CCityStateDataInterface() = default;

  virtual bool GetZipRecord(std::int32_t zip, CityStateZipRecord& out) = 0;
  // The state's references in the letter group of the key's letter whose
  // name has the ids of name.
  virtual void FindCitiesByName(const CNormStringKeyList& name, const DataTypes::CPhoneticKey& key,
                                std::int32_t stateId, CCityStKeyFilterInterface& visitor) = 0;
  // Every reference of the state's letter group; false when a group holds
  // more than limit references or the state has no cities.
  virtual bool VisitLetterGroup(std::int32_t limit, const DataTypes::CPhoneticKey& key, std::int32_t stateId,
                                CCityStKeyFilterInterface& visitor) = 0;
  virtual bool GetCityKeys(std::int32_t cityId, CLastLineKeys& keys) = 0;
  // The ZIP value of a ZIP Code (a ZIP+4 number is cut to its ZIP Code); -1
  // when the ZIP Code has no entry.
  virtual std::int32_t GetZipValue(std::int32_t zip) = 0;
  virtual void GetCityName(std::int32_t cityId, CNormStringKeyList& name, std::int32_t& stateId) = 0;
  virtual void GetCitySecondName(std::int32_t cityId, CNormStringKeyList& name, std::int32_t& stateId) = 0;
  virtual void GetCounty(std::int32_t index, CNormStringKeyList& name, std::int32_t& code) = 0;
  // The cities of one "ZIP2" list: each city's first name (flag 0) and second
  // name (flag 1).
  virtual bool VisitZipCities(std::int32_t index, CCityStKeyFilterInterface& visitor) = 0;
  virtual bool VisitStateCities(std::int32_t stateId, CCityStKeyFilterInterface& visitor) = 0;
  virtual void VisitCitiesByLetter(const DataTypes::CPhoneticKey& key, CCityStKeyFilterInterface& visitor) = 0;
};

// The preferred city of a ZIP Code: the first city of the ZIP Code's "ZIP2"
// list (the ZIP entry's value is the list's index), as the data orders it;
// -1 when the ZIP Code has no entry or no list (directory version 1).
std::int32_t PreferredCityOfZip(CCityStateDataInterface& data, std::int32_t zip);

class CCityStateFileInterface : public CCityStateDataInterface {
 public:
  CCityStateFileInterface();
  ~CCityStateFileInterface() override;
  CCityStateFileInterface(const CCityStateFileInterface&) = delete;
  CCityStateFileInterface& operator=(const CCityStateFileInterface&) = delete;

  // Opens Address.cas at the location on a file object of its own and loads
  // the block's tables. Nothing is raised.
  ErrorHandling::CGenericError Open(const FileHandling::CFileLocation& location);
  bool IsLoaded() const { return loaded_; }
  std::int32_t GetDirectoryVersion() const { return directoryVersion_; }
  std::int32_t GetCityCount() const { return cityCount_; }
  std::int32_t GetCountyCount() const { return static_cast<std::int32_t>(counties_.size() / 7); }

  bool GetZipRecord(std::int32_t zip, CityStateZipRecord& out) override;
  void FindCitiesByName(const CNormStringKeyList& name, const DataTypes::CPhoneticKey& key, std::int32_t stateId,
                        CCityStKeyFilterInterface& visitor) override;
  bool VisitLetterGroup(std::int32_t limit, const DataTypes::CPhoneticKey& key, std::int32_t stateId,
                        CCityStKeyFilterInterface& visitor) override;
  bool GetCityKeys(std::int32_t cityId, CLastLineKeys& keys) override;
  std::int32_t GetZipValue(std::int32_t zip) override;
  void GetCityName(std::int32_t cityId, CNormStringKeyList& name, std::int32_t& stateId) override;
  void GetCitySecondName(std::int32_t cityId, CNormStringKeyList& name, std::int32_t& stateId) override;
  void GetCounty(std::int32_t index, CNormStringKeyList& name, std::int32_t& code) override;
  bool VisitZipCities(std::int32_t index, CCityStKeyFilterInterface& visitor) override;
  bool VisitStateCities(std::int32_t stateId, CCityStKeyFilterInterface& visitor) override;
  void VisitCitiesByLetter(const DataTypes::CPhoneticKey& key, CCityStKeyFilterInterface& visitor) override;

 private:
  struct City {
    std::int64_t zipListOffset = 0;  // from the "CITY" section
    std::int32_t zipCount = 0;
    std::int32_t stateIndex = 0;
    std::uint8_t flags = 0;
    std::int32_t firstWords = 0;
    std::int32_t secondWords = 0;
    std::int64_t firstIndex = 0;
    std::int64_t secondIndex = 0;
  };
  struct Section {
    std::int64_t offset = 0;  // from C
    std::int64_t length = 0;
    std::int32_t count = 0;
  };
  struct LetterGroup {
    char letter = 0;
    std::int64_t offset = 0;  // from its section
    std::int32_t count = 0;
  };
  // A state reference of a letter group.
  struct Reference {
    std::int32_t cityId = 0;
    std::uint8_t flag = 0;
    std::int32_t words = 0;
    std::int64_t nameIndex = 0;
  };

  ErrorHandling::CGenericError Load();
  void Close();
  // Reads length bytes at offset inside a section; they must lie in it.
  std::vector<std::uint8_t> ReadInSection(const Section& section, std::int64_t offset, std::int64_t length);
  bool ReadCity(std::int32_t cityId, City& city) const;
  void BuildName(std::int64_t index, std::int32_t count, CNormStringKeyList& name) const;
  // Length bytes at offset inside the "SATE" section: from the copy kept in
  // memory, or read into spare when the section could not be kept.
  const std::uint8_t* StateBytes(std::int64_t offset, std::int64_t length, std::vector<std::uint8_t>& spare);
  // Hands the state's letter groups to visit in turn, decoded where they lie,
  // until visit returns false; whether it never did.
  template <typename Visit>
  bool VisitStateGroups(std::int32_t stateIndex, Visit&& visit);
  // Hands the group's references to visit in turn, decoded where they lie.
  template <typename Visit>
  void VisitReferences(const LetterGroup& group, Visit&& visit);
  bool StateHasCities(std::int32_t stateIndex) const;
  std::vector<LetterGroup> DecodeGroups(const std::uint8_t* bytes, std::size_t count) const;
  bool LoadStateSection();
  bool LoadZip2();
  bool LoadCityIndex();

  FileHandling::COstrelFile file_;
  bool loaded_ = false;
  std::uint64_t serial_;  // tells this reader from every other, for the per-thread city cache
  CDataFilePrefix prefix_;
  std::int64_t blockStart_ = 0;  // C
  std::int64_t blockLength_ = 0;
  std::int32_t directoryVersion_ = 0;
  Section zip_, zip2_, city_, state_, cityIndex_, county_, name_;
  std::vector<std::uint8_t> zipTable_;
  std::vector<std::uint8_t> cityContent_;  // the "CITY" section after its header
  std::int32_t cityCount_ = 0;
  std::int32_t cityRecordSize_ = 18;
  std::vector<std::uint8_t> states_;
  std::vector<std::uint8_t> counties_;
  std::vector<std::int32_t> names_;
  std::int64_t cityIndexGroupOffset_ = 0;
  std::int32_t cityIndexGroupCount_ = 0;

  // The whole "SATE" section, read on the first city lookup: every lookup
  // reads its letter groups and references.
  std::mutex stateSectionLock_;
  std::atomic<bool> stateSectionLoaded_{false};
  std::vector<std::uint8_t> stateSection_;
  std::mutex zip2Lock_;
  std::atomic<bool> zip2Loaded_{false};
  std::vector<std::uint8_t> zip2Entries_;
  std::mutex cityIndexLock_;
  std::atomic<bool> cityIndexLoaded_{false};
  std::vector<LetterGroup> cityIndexGroups_;
};

}  // namespace AddressMatching::DataFiles
