#pragma once
// The walks over the ZIP+4 data and the filters they hand each item to. A
// filter receives a reference to the walk's own object, which the walk reuses
// for the next item: it copies what it keeps.

#include <cstdint>
#include <vector>

#include "datafiles/DataFileHeader.h"
#include "datafiles/DataKeys.h"
#include "datafiles/NormStringKey.h"
#include "datafiles/Plus4Data.h"
#include "datatypes/PhoneticKey.h"

namespace AddressMatching::DataFiles {

// One street of a phonetic group: its words and where its locations lie.
struct CGroupStreet {
  CNormStringKeyList words;
  CFinPlusStreetKey key;
};

// A street of a group by its word count and first word's id together (0
// for a street without words), so that the streets whose ids may equal a
// list's are found without visiting the others.
struct CStreetHead {
  std::uint64_t head = 0;
  std::uint32_t index = 0;

  static std::uint64_t Of(const CNormStringKeyList& words) {
    const std::int32_t first = words.GetCount() > 0 ? words.GetKeys().front().GetId() : 0;
    return (static_cast<std::uint64_t>(words.GetCount()) << 32) | static_cast<std::uint32_t>(first);
  }
};

// The streets of a phonetic group a walk has met before, whole and in file
// order. The serial number names the group's place in one opening of its
// file: every thread that keeps the group gives it the same number, and no
// other group of the process has it, so that a filter may keep (and share
// between threads) what it derives from the streets under it. heads, where
// given, holds the head of each street ordered by head and then index.
struct CStreetGroup {
  std::uint64_t serial = 0;
  const std::vector<CGroupStreet>* streets = nullptr;
  const std::vector<CStreetHead>* heads = nullptr;
};

class CFinPlusStreetFilterInterface {
 public:
  virtual ~CFinPlusStreetFilterInterface() = default;
  virtual void Filter(const CNormStringKeyList& words, CFinPlusStreetKey key, bool flag) = 0;
  // A whole group at once; by default each street in order.
  virtual void FilterGroup(const CStreetGroup& group, bool flag) {
    for (const CGroupStreet& street : *group.streets) Filter(street.words, street.key, flag);
  }
};

class CLocationFilterInterface {
 public:
  virtual ~CLocationFilterInterface() = default;
  virtual void Filter(const CLocationMinusData& location) = 0;
};

class CPlus4FilterInterface {
 public:
  virtual ~CPlus4FilterInterface() = default;
  virtual void Filter(const CPlus4Data& record) = 0;
};

class CAliasFilterInterface {
 public:
  virtual ~CAliasFilterInterface() = default;
  virtual void Filter(const CAliasData& alias) = 0;
};

class CBaseLocationFilterInterface {
 public:
  virtual ~CBaseLocationFilterInterface() = default;
  virtual void Filter(const CLocationMinusData& location) = 0;
};

class CAliasLocationFilterInterface {
 public:
  virtual ~CAliasLocationFilterInterface() = default;
  virtual void Filter(const CLocationMinusData& location) = 0;
};

// The ZIP+4 data as the matching core and the address browser walk it. The
// walks call their filter synchronously for every item, in file order.
// Absent data visits nothing; damaged data raises the corrupt-file error
// (type 8, code 0x8004040E); errors raised by a filter pass through.
class CZipPlus4DataInterface {
 public:
  virtual ~CZipPlus4DataInterface() = default;

  // The streets of the finance area's phonetic group whose words have the
  // ids of words (forms are not compared); the filter's flag is true.
  virtual void VisitStreetByName(const CNormStringKeyList& words, const DataTypes::CPhoneticKey& key,
                                 const CFinanceKeyEntry& financeKey, CFinPlusStreetFilterInterface& filter) = 0;
  // Every street of the phonetic group; false for finance code 0xFFFF. A
  // group met before may go to the filter whole (FilterGroup).
  virtual bool VisitStreetsByPhonetic(const DataTypes::CPhoneticKey& key, const CFinanceKeyEntry& financeKey,
                                      CFinPlusStreetFilterInterface& filter, bool flag) = 0;
  virtual void VisitStreetLocations(CFinPlusStreetKey street, CLocationFilterInterface& filter) = 0;
  virtual void VisitZipPlus4Records(CLocationMinusKey location, CPlus4FilterInterface& filter) = 0;
  // The first ZIP+4 record of the ZIP Code (whose add-on range holds the
  // add-on when matchAddOn is set); false when there is none.
  virtual bool FindZipPlus4Record(std::int32_t zip, std::int32_t addOn, CPlus4Data& out, bool matchAddOn) = 0;
  virtual void VisitAliases(const CLocationMinusData& owner, CAliasFilterInterface& filter) = 0;
  virtual void VisitLocationsByKey(const CLocationMinusKey& key, CBaseLocationFilterInterface& filter) = 0;
  virtual void VisitAliasLocations(const CLocationMinusData& base, CAliasLocationFilterInterface& filter) = 0;
  // The words of the street that owns the alias.
  virtual CNormStringKeyList GetStreetWords(const CAliasData& alias) = 0;
  virtual CDataFileDate GetDataDate() const = 0;
  virtual CDataFileDate GetReleaseDate() const = 0;
};

}  // namespace AddressMatching::DataFiles
