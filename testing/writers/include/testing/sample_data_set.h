#pragma once
// The sample data set of the example hosts, tests and benchmarks: the street
// corpus scaled to the number of generated streets asked for, written as
// Address.cas over the sample City-State data, with a DPV.cas whose points
// are the corpus's addresses except every seventh street address (an absent
// point: the address matches but DPV does not confirm it). A high-rise
// address given without its unit confirms the building only (secondary
// missing). Header only: include it from programs that link the engine's
// data types, whose phonetic key the written indexes use.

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

namespace testkit {

struct SampleDataSet {
  StreetCorpus corpus;
  // Corpus addresses whose delivery point DPV.cas leaves out.
  std::vector<std::size_t> absentPoints;
  std::size_t addressBytes = 0;
  std::size_t dpvBytes = 0;
};

// Writes bytes to a file; raises std::runtime_error when it cannot.
inline void SampleWriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// The addresses a DPV.cas of the set leaves out: every seventh street address.
inline std::vector<std::size_t> SampleAbsentPoints(const StreetCorpus& corpus) {
  std::vector<std::size_t> absent;
  std::size_t streets = 0;
  for (std::size_t i = 0; i < corpus.addresses.size(); ++i) {
    if (corpus.addresses[i].recordType != 'S') continue;
    if (++streets % 7 == 0) absent.push_back(i);
  }
  return absent;
}

// Builds the set and writes Address.cas and DPV.cas into folder (which
// must exist). streets: generated streets beyond the fixed ones.
inline SampleDataSet WriteSampleDataSet(const std::string& folder, std::size_t streets, bool withDpv = true) {
  SampleDataSet set;
  set.corpus = BuildStreetCorpus(streets);
  UseEnginePhoneticKeys(set.corpus.cas);
  const WrittenAddressCas address = WriteAddressCas(set.corpus.cas);
  set.addressBytes = address.bytes.size();
  SampleWriteFile(folder + "/Address.cas", address.bytes);
  if (!withDpv) return set;
  set.absentPoints = SampleAbsentPoints(set.corpus);
  StreetCorpus confirmed = set.corpus;
  confirmed.addresses.clear();
  std::size_t next = 0;
  for (std::size_t i = 0; i < set.corpus.addresses.size(); ++i) {
    if (next < set.absentPoints.size() && set.absentPoints[next] == i) {
      ++next;
      continue;
    }
    confirmed.addresses.push_back(set.corpus.addresses[i]);
  }
  const WrittenDpvCas dpv = WriteDpvCas(BuildStreetCorpusDpv(confirmed));
  set.dpvBytes = dpv.bytes.size();
  SampleWriteFile(folder + "/DPV.cas", dpv.bytes);
  return set;
}

}  // namespace testkit
