/*
 * Gives reader tests three kinds of help: patching bytes of a written file, turning a raised error
 * into a value that can be compared, and recording what a reader's walk reports. The collectors
 * implement the filter interfaces and append each call to seen, so the order of the walk can be
 * checked as well as its content. They do not clear seen themselves; a test that reuses one for a
 * second walk finds both results in it.
 */
#pragma once
// Small helpers of the reader tests: result codes, dates, byte patches and
// filters that collect what a walk visits.

#include <cstdint>
#include <functional>
#include <vector>

#include "datafiles/CityStateFile.h"
#include "datafiles/DataFileHeader.h"
#include "datafiles/ZipPlus4DataInterface.h"
#include "errorhandling/GenericError.h"

namespace readertest {

using Bytes = std::vector<std::uint8_t>;

// The patch helpers use at(), so an offset outside the file raises std::out_of_range instead of
// writing past the buffer.
inline void PutU8(Bytes& b, std::size_t at, std::uint8_t v) { b.at(at) = v; }
// Low byte first: 0x1234 is stored as 34 12.
inline void PutU16(Bytes& b, std::size_t at, std::uint16_t v) {
  b.at(at) = static_cast<std::uint8_t>(v);
  b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}
inline void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(v >> (8 * i));
}
inline std::uint32_t GetU32(const Bytes& b, std::size_t at) {
  // The top byte is widened to unsigned before the shift, because a byte of 0x80 or more shifted
  // by 24 does not fit a signed int.
  return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) | (static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}

// The error a call raises; type 0 when it raises none.
template <typename F>
ErrorHandling::CGenericError RaisedBy(F&& f) {
  // Only CGenericError is turned into a result; an exception of another type passes through and
  // fails the test.
  try {
    f();
  } catch (const ErrorHandling::CGenericError& e) {
    return e;
  }
  return ErrorHandling::CGenericError();
}

namespace DF = AddressMatching::DataFiles;

// Result codes of the readers' errors.
constexpr std::int32_t kCorrupt = static_cast<std::int32_t>(0x8004040Eu);   // damaged data
constexpr std::int32_t kNotFound = static_cast<std::int32_t>(0x8004040Du);  // missing file or entry
constexpr std::int32_t kOlder = static_cast<std::int32_t>(0x80040410u);     // older than Address.cas
constexpr std::int32_t kNewer = static_cast<std::int32_t>(0x80040411u);     // a newer version

// The engine's registry key.
constexpr const char* kEngineKey = "SOFTWARE\\Ostrel Software\\Vokra";

// Keeps the order of the ids, which matters because the list stands for the words of a name in
// sequence.
inline DF::CNormStringKeyList Ids(const std::vector<std::int32_t>& ids) {
  DF::CNormStringKeyList l;
  for (const std::int32_t id : ids) l.AddId(id);
  return l;
}

inline DF::CDataFileDate Date(int year, int month, int day) {
  DF::CDataFileDate d;
  d.year = year;
  d.month = month;
  d.day = day;
  return d;
}

// One reported street, with its word keys reduced to plain ids so that they compare directly with
// a vector of numbers.
struct StreetSeen {
  std::vector<std::int32_t> ids;
  DF::CFinPlusStreetKey key;
  bool flag = false;
};

class StreetCollector : public DF::CFinPlusStreetFilterInterface {
 public:
  void Filter(const DF::CNormStringKeyList& words, DF::CFinPlusStreetKey key, bool flag) override {
    StreetSeen s;
    for (const auto& k : words.GetKeys()) s.ids.push_back(k.GetId());
    s.key = key;
    s.flag = flag;
    seen.push_back(s);
  }
  std::vector<StreetSeen> seen;
};

// A single Filter overrides the one declared in each of the three interfaces, so the same object
// can be passed to a walk over any of these location kinds.
class LocationCollector : public DF::CLocationFilterInterface,
                          public DF::CBaseLocationFilterInterface,
                          public DF::CAliasLocationFilterInterface {
 public:
  void Filter(const DF::CLocationMinusData& location) override {
    seen.push_back(location);
    // Runs after the location is stored, so the callback already finds it at the end of seen. An
    // unset callback is skipped, as calling an empty std::function throws.
    if (onEach) onEach(location);
  }
  std::vector<DF::CLocationMinusData> seen;
  std::function<void(const DF::CLocationMinusData&)> onEach;
};

class RecordCollector : public DF::CPlus4FilterInterface {
 public:
  void Filter(const DF::CPlus4Data& record) override { seen.push_back(record); }
  std::vector<DF::CPlus4Data> seen;
};

class AliasCollector : public DF::CAliasFilterInterface {
 public:
  void Filter(const DF::CAliasData& alias) override { seen.push_back(alias); }
  std::vector<DF::CAliasData> seen;
};

// One reported city entry; the same cityId may appear more than once, since a city can be listed
// under several names.
struct CitySeen {
  std::vector<std::int32_t> ids;
  std::int32_t stateId = 0;
  std::uint8_t flag = 0;
  std::int32_t cityId = 0;
};

class CityCollector : public DF::CCityStKeyFilterInterface {
 public:
  void Filter(const DF::CNormStringKeyList& name, std::int32_t stateId, std::uint8_t flag,
              std::int32_t cityId) override {
    CitySeen c;
    for (const auto& k : name.GetKeys()) c.ids.push_back(k.GetId());
    c.stateId = stateId;
    c.flag = flag;
    c.cityId = cityId;
    seen.push_back(c);
  }
  std::vector<CitySeen> seen;
};

}  // namespace readertest
