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

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/address_cas.h"
#include "testing/address_cas_phonetic.h"
#include "testing/dpv_cas.h"
#include "testing/street_corpus.h"
#include "testing/suitelink_cas.h"

namespace testkit {

// What DPV.cas says of a corpus address.
enum class SamplePointKind { Confirmed, Absent, Vacant, Cmra, NoStat };

// Every fifth generated street holds a high-rise.
constexpr std::size_t kSampleHighRiseEvery = 5;

struct SampleDataSet {
  StreetCorpus corpus;
  // The kind of every corpus address's point, by address.
  std::vector<SamplePointKind> pointKinds;
  std::size_t addressBytes = 0;
  std::size_t dpvBytes = 0;
};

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

// Builds the set and writes Address.cas, SuiteLink.cas and DPV.cas into
// folder (which must exist). streets: generated streets beyond the fixed
// ones.
inline SampleDataSet WriteSampleDataSet(const std::string& folder, std::size_t streets, bool withDpv = true) {
  SampleDataSet set;
  set.corpus = BuildStreetCorpus(streets, kSampleHighRiseEvery);
  UseEnginePhoneticKeys(set.corpus.cas);
  const WrittenAddressCas address = WriteAddressCas(set.corpus.cas);
  set.addressBytes = address.bytes.size();
  SampleWriteFile(folder + "/Address.cas", address.bytes);
  SampleWriteFile(folder + "/SuiteLink.cas", WriteSuiteLinkCas(SampleSuiteLinkCas()).bytes);
  if (!withDpv) return set;
  set.pointKinds = SamplePointKinds(set.corpus);
  const WrittenDpvCas dpv = WriteDpvCas(SampleDpvCas(set.corpus, set.pointKinds));
  set.dpvBytes = dpv.bytes.size();
  SampleWriteFile(folder + "/DPV.cas", dpv.bytes);
  return set;
}

}  // namespace testkit
