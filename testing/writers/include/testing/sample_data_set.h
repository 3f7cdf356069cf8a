#pragma once
// The sample data set of the example hosts, tests and benchmarks: the street
// corpus scaled to the number of generated streets asked for (every fifth
// generated street with a high-rise of apartments), written as Address.cas
// over the sample City-State data, with a DPV.cas whose points are the
// corpus's addresses. Counting the street addresses (record type S): every
// seventh is absent (the address matches but DPV does not confirm it); of
// the others every eleventh is vacant, every thirteenth a CMRA and every
// seventeenth a no-stat point (reason 01). A high-rise address given
// without its unit confirms the building only (secondary missing).
// SuiteLink.cas lists suites of firms at the high-rise 200 MAIN ST
// (62704-2000) and the street range of 150 MAIN ST (62704-1001), dated as
// Address.cas. Header
// only: include it from programs that link the engine's data types, whose
// phonetic key the written indexes use.
//
// LACSLink.cas converts three old addresses into corpus addresses: the
// rural route RR 2 BOX 17 (62701); 20 HILLTOP RD (62704), a street whose
// ZIP+4 record is LACS-coded (HILLTOP RD 1-99, add-on 4900, added to the
// corpus for this); and 10 HILLTOP RD APT 5, which converts once its unit is
// dropped. Other HILLTOP RD addresses are looked up and not found.
//
// Geocode.cas gives every corpus ZIP+4 a point of its own (see
// SampleGeoPoint) and each corpus ZIP Code the point of its centre.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/address_cas.h"
#include "testing/address_cas_phonetic.h"
#include "testing/dpv_cas.h"
#include "testing/geocode_cas.h"
#include "testing/lacslink_cas.h"
#include "testing/sample_point_kind.h"
#include "testing/sample_dictionary.h"
#include "testing/street_corpus.h"
#include "testing/suitelink_cas.h"

namespace testkit {

// Every fifth generated street holds a high-rise.
constexpr std::size_t kSampleHighRiseEvery = 5;

struct SampleDataSet {
  StreetCorpus corpus;
  // The kind of every corpus address's point, by address.
  std::vector<SamplePointKind> pointKinds;
  std::size_t addressBytes = 0;
  std::size_t dpvBytes = 0;
  std::size_t lacsLinkBytes = 0;
  std::size_t geocodeBytes = 0;
};

// One conversion of the sample LACSLink.cas: the old address as a host
// writes it, the corpus address it becomes and the LACSLink texts.
struct SampleCorpusLacsConversion {
  std::string line1;
  std::string lastLine;
  StreetCorpusAddress converted;
  std::string footnote;
  std::string indicator;
};

constexpr std::int32_t kSampleLacsStreetAddOn = 4900;
constexpr std::int32_t kSampleLacsStreetZip = 62704;

// The LACS-coded street: HILLTOP RD 1-99 (both sides) in 62704.
inline void AddSampleLacsStreet(StreetCorpus& corpus) {
  CasPlus4Record record = StreetCorpusRecord('S', "1", "99", 0, kSampleLacsStreetAddOn, "C001");
  record.lacs = true;
  CasLocation location;
  location.zip = kSampleLacsStreetZip;
  location.number16 = sample_ids::kRoad;
  location.records = {record};
  AddCorpusStreet(corpus, "HILLTOP", {location});
}

// The first three plain street addresses of the corpus receive the
// conversions: the rural route, the LACS-coded street and its unit address.
inline std::vector<SampleCorpusLacsConversion> SampleLacsLinkConversions(const StreetCorpus& corpus) {
  std::vector<const StreetCorpusAddress*> targets;
  for (const StreetCorpusAddress& a : corpus.addresses) {
    if (a.recordType == 'S' && a.line2.empty() && a.line1.find("HILLTOP") == std::string::npos) targets.push_back(&a);
    if (targets.size() == 3) break;
  }
  return {{"RR 2 BOX 17", "SPRINGFIELD IL 62701", *targets[0], "A", "Y"},
          {"20 HILLTOP RD", "SPRINGFIELD IL 62704", *targets[1], "A", "Y"},
          {"10 HILLTOP RD APT 5", "SPRINGFIELD IL 62704", *targets[2], "92", "S"}};
}

// The LACSLink.cas description: the keys of the old addresses as the
// engine standardizes them (ZIP Code, delivery line), each valued with its
// target's ZIP+4 and delivery digits (the last two of its house number);
// one candidate record per target, a single house number on its street.
inline lacslink::LacsLinkData SampleLacsLinkData(const StreetCorpus& corpus) {
  const std::vector<SampleCorpusLacsConversion> conversions = SampleLacsLinkConversions(corpus);
  const char* keyLines[] = {"RR 2 BOX 17", "20 HILLTOP RD", "10 HILLTOP RD"};
  const char* keyZips[] = {"62701", "62704", "62704"};
  lacslink::LacsLinkData d;
  d.streets = {{"62701", "", "RR 2", "", ""}};
  for (std::size_t i = 0; i < conversions.size(); ++i) {
    const StreetCorpusAddress& t = conversions[i].converted;
    std::vector<std::string> words;
    for (std::size_t at = 0; at < t.line1.size();) {
      const std::size_t end = std::min(t.line1.find(' ', at), t.line1.size());
      words.push_back(t.line1.substr(at, end - at));
      at = end + 1;
    }
    lacslink::AddressRecord r;
    const std::uint32_t zip4 = static_cast<std::uint32_t>(std::stoul(t.zip) * 10000 + std::stoul(t.addOn));
    r.zip4 = zip4;
    r.primaryLow = r.primaryHigh = words.front();
    std::size_t first = 1;
    for (const char* direction : {"N", "S", "E", "W", "NE", "NW", "SE", "SW"}) {
      if (words.size() > 3 && words[1] == direction) {
        r.preDirectional = direction;
        first = 2;
      }
    }
    r.suffix = words.back();
    for (std::size_t w = first; w + 1 < words.size(); ++w) r.streetName += (r.streetName.empty() ? "" : " ") + words[w];
    r.lastLineKey = "L" + t.zip;
    d.addresses.push_back(r);
    const std::size_t stateAt = t.lastLine.rfind(' ', t.lastLine.rfind(' ') - 1);
    d.lastLines.push_back({r.lastLineKey, t.lastLine.substr(stateAt + 1, 2), "", t.lastLine.substr(0, stateAt)});
    const std::uint64_t digits = std::stoul(words.front()) % 100;
    d.conversions.push_back({keyZips[i], keyLines[i], std::uint64_t{zip4} * 100 + digits});
  }
  return d;
}

// The DPV record bits and no-stat reason of each kind: bit 0 of the first
// flag byte confirms the point, bit 1 marks a CMRA, bit 2 a vacant point; a
// no-stat point carries its reason in the record's code.
constexpr std::uint8_t kSampleDpvConfirmed = 0x01;
constexpr std::uint8_t kSampleDpvCmra = 0x02;
constexpr std::uint8_t kSampleDpvVacant = 0x04;
constexpr std::uint8_t kSampleNoStatReason = 1;

// Writes bytes to a file; raises std::runtime_error when it cannot.
inline void SampleWriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// The kind of each address's point, counting the street addresses: every
// seventh absent, of the others every eleventh vacant, every thirteenth a
// CMRA, every seventeenth a no-stat point.
inline std::vector<SamplePointKind> SamplePointKinds(const StreetCorpus& corpus) {
  std::vector<SamplePointKind> kinds(corpus.addresses.size(), SamplePointKind::Confirmed);
  std::size_t streets = 0;
  for (std::size_t i = 0; i < corpus.addresses.size(); ++i) {
    if (corpus.addresses[i].recordType != 'S') continue;
    ++streets;
    if (streets % 7 == 0) {
      kinds[i] = SamplePointKind::Absent;
    } else if (streets % 11 == 0) {
      kinds[i] = SamplePointKind::Vacant;
    } else if (streets % 13 == 0) {
      kinds[i] = SamplePointKind::Cmra;
    } else if (streets % 17 == 0) {
      kinds[i] = SamplePointKind::NoStat;
    }
  }
  return kinds;
}

// The DPV.cas description of the set: one record per address that is not
// absent, with the bits of its kind.
inline DpvCas SampleDpvCas(const StreetCorpus& corpus, const std::vector<SamplePointKind>& kinds) {
  StreetCorpus present = corpus;
  present.addresses.clear();
  std::vector<SamplePointKind> presentKinds;
  for (std::size_t i = 0; i < corpus.addresses.size(); ++i) {
    if (kinds[i] == SamplePointKind::Absent) continue;
    present.addresses.push_back(corpus.addresses[i]);
    presentKinds.push_back(kinds[i]);
  }
  DpvCas dpv = BuildStreetCorpusDpv(present);
  for (std::size_t i = 0; i < dpv.records.size(); ++i) {
    DpvRecord& record = dpv.records[i];
    record.flags0 = kSampleDpvConfirmed;
    if (presentKinds[i] == SamplePointKind::Cmra) record.flags0 |= kSampleDpvCmra;
    if (presentKinds[i] == SamplePointKind::Vacant) record.flags0 |= kSampleDpvVacant;
    if (presentKinds[i] == SamplePointKind::NoStat) record.code = kSampleNoStatReason;
  }
  return dpv;
}

// The sample LACSLink.cas, dated as the corpus's Address.cas.
inline std::vector<std::uint8_t> SampleLacsLinkCas(const StreetCorpus& corpus) {
  lacslink::CasContainer container;
  container.year = corpus.cas.dataDate.year;
  container.month = corpus.cas.dataDate.month;
  container.day = corpus.cas.dataDate.day;
  container.releaseYear = corpus.cas.releaseDate.year;
  container.releaseMonth = corpus.cas.releaseDate.month;
  container.releaseDay = corpus.cas.releaseDate.day;
  container.tables = lacslink::BuildLacsLinkTables(SampleLacsLinkData(corpus));
  return lacslink::WriteCasContainer(container);
}

// The sample coordinates: a ZIP+4 lies north-east of its ZIP Code's centre
// by its add-on in units of 0.00001 degree.
struct SampleGeoPoint {
  float latitude = 0;
  float longitude = 0;
};
constexpr float kSampleZipLatitude = 39.78f;
constexpr float kSampleZipLongitude = -89.65f;
constexpr int kSampleGeoState = 17;    // Illinois
constexpr int kSampleGeoCounty = 167;  // Sangamon
constexpr int kSampleGeoMsa4 = 4410;   // MSA 44100
inline SampleGeoPoint SampleGeoPointOf(int addOn) {
  return {kSampleZipLatitude + static_cast<float>(addOn) * 0.00001f,
          kSampleZipLongitude + static_cast<float>(addOn) * 0.00001f};
}

// The Geocode.cas records of the corpus: each ZIP+4 once, each ZIP Code once.
inline std::vector<geocode::GeoRecord> SampleGeoRecords(const StreetCorpus& corpus) {
  std::vector<geocode::GeoRecord> records;
  std::set<std::string> seen;
  auto once = [&](const std::string& code) { return seen.insert(code).second; };
  for (const StreetCorpusAddress& a : corpus.addresses) {
    if (a.zip.size() != 5) continue;
    if (once(a.zip)) {
      geocode::GeoRecord zip;
      zip.code = a.zip;
      zip.latitude = kSampleZipLatitude;
      zip.longitude = kSampleZipLongitude;
      zip.msa4 = kSampleGeoMsa4;
      zip.state = kSampleGeoState;
      zip.county = kSampleGeoCounty;
      records.push_back(zip);
    }
    if (a.addOn.size() != 4 || !once(a.zip + a.addOn)) continue;
    const SampleGeoPoint point = SampleGeoPointOf(std::stoi(a.addOn));
    geocode::GeoRecord plus4;
    plus4.code = a.zip + a.addOn;
    plus4.latitude = point.latitude;
    plus4.longitude = point.longitude;
    plus4.msa4 = kSampleGeoMsa4;
    plus4.state = kSampleGeoState;
    plus4.county = kSampleGeoCounty;
    plus4.blockTract = 1502;
    plus4.blockNumber = 1000 + std::stoi(a.addOn) % 1000;
    records.push_back(plus4);
  }
  return records;
}

// The set's corpus, with that many generated streets beyond the fixed ones.
// An Address.cas written from it has the word table of the set's own.
inline StreetCorpus SampleCorpus(std::size_t streets) {
  StreetCorpus corpus = BuildStreetCorpus(streets, kSampleHighRiseEvery);
  AddSampleLacsStreet(corpus);
  UseEnginePhoneticKeys(corpus.cas);
  return corpus;
}

// Builds the set and writes Address.cas, SuiteLink.cas, LACSLink.cas, Geocode.cas and DPV.cas
// into folder (which must exist). streets: generated streets beyond the fixed
// ones.
inline SampleDataSet WriteSampleDataSet(const std::string& folder, std::size_t streets, bool withDpv = true) {
  SampleDataSet set;
  set.corpus = SampleCorpus(streets);
  const WrittenAddressCas address = WriteAddressCas(set.corpus.cas);
  set.addressBytes = address.bytes.size();
  SampleWriteFile(folder + "/Address.cas", address.bytes);
  SampleWriteFile(folder + "/SuiteLink.cas", WriteSuiteLinkCas(SampleSuiteLinkCas()).bytes);
  const std::vector<std::uint8_t> lacsLinkBytes = SampleLacsLinkCas(set.corpus);
  set.lacsLinkBytes = lacsLinkBytes.size();
  SampleWriteFile(folder + "/LACSLink.cas", lacsLinkBytes);
  const std::vector<std::uint8_t> geocodeBytes = geocode::WriteGeocodeFile(geocode::FileOfRecords(SampleGeoRecords(set.corpus)));
  set.geocodeBytes = geocodeBytes.size();
  SampleWriteFile(folder + "/Geocode.cas", geocodeBytes);
  if (!withDpv) return set;
  set.pointKinds = SamplePointKinds(set.corpus);
  const WrittenDpvCas dpv = WriteDpvCas(SampleDpvCas(set.corpus, set.pointKinds));
  set.dpvBytes = dpv.bytes.size();
  SampleWriteFile(folder + "/DPV.cas", dpv.bytes);
  return set;
}

}  // namespace testkit
