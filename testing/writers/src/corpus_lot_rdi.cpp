/*
 * Builds an ELotCas from the addresses of a street corpus and writes it, with two digest filters,
 * into a folder of a temporary directory. Each usable address adds its add-on under its ZIP Code
 * and route, in ordered containers that drop duplicates and fix the output order. One filter is
 * built from the SHA-256 digests of the listed strings, the other from an empty list.
 */
#include "testing/corpus_lot_rdi.h"

#include <array>
#include <cctype>
#include <map>
#include <set>

#include "testing/rdi_files.h"
#include "testing/sha256.h"

namespace testkit {

namespace {

constexpr std::uint16_t kAscendingBase = 10000;

bool CorpusLotRouteUsable(const std::string& route) {
  if (route.size() != 4 || std::isalpha(static_cast<unsigned char>(route[0])) == 0) return false;
  for (std::size_t i = 1; i < route.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(route[i])) == 0) return false;
  }
  return true;
}

bool CorpusLotAddOnUsable(const std::string& addOn) {
  if (addOn.size() != 4) return false;
  for (const char c : addOn) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

}  // namespace

ELotCas CorpusELotCas(const StreetCorpus& corpus) {
  // ZIP Code -> route -> add-ons.
  std::map<std::uint32_t, std::map<std::string, std::set<std::uint16_t>>> addOns;
  for (const StreetCorpusAddress& a : corpus.addresses) {
    // The add-on check guarantees that std::stoul below gets four digits, so the value is at most
    // 9999 and fits 16 bits.
    if (a.zip.size() != 5 || !CorpusLotRouteUsable(a.carrierRoute) || !CorpusLotAddOnUsable(a.addOn)) continue;
    addOns[static_cast<std::uint32_t>(std::stoul(a.zip))][a.carrierRoute].insert(
        static_cast<std::uint16_t>(std::stoul(a.addOn)));
  }
  ELotCas cas;
  cas.dataDate = corpus.cas.dataDate;
  cas.releaseDate = corpus.cas.releaseDate;
  for (const auto& [zip, routes] : addOns) {
    ELotZip entry{zip, {}};
    for (const auto& [route, values] : routes) {
      ELotRoute lot{route, {}};
      for (const std::uint16_t addOn : values) {
        ELotEntry range;
        range.low = range.high = addOn;
        // Each entry is a range of one add-on, and its sequence rises with it: add-on 0012 gives
        // 10012 and 9999 gives 19999, still within 16 bits.
        range.sequence = static_cast<std::uint16_t>(kAscendingBase + addOn);
        lot.entries.push_back(range);
      }
      entry.routes.push_back(lot);
    }
    cas.zips.push_back(entry);
  }
  return cas;
}

void WriteCorpusLotAndRdi(const TempDir& dir, const std::string& folder, const StreetCorpus& corpus,
                          const std::vector<std::string>& listedZipPlus4) {
  std::vector<std::array<std::uint8_t, 32>> listed;
  for (const std::string& zipPlus4 : listedZipPlus4) listed.push_back(Sha256(zipPlus4));
  dir.WriteFile(folder + "/ELot.cas", WriteELotCas(CorpusELotCas(corpus)).bytes);
  dir.WriteFile(folder + "/RTS.hs9", WriteRdiFilter(kCorpusRdiFilterSize, listed));
  dir.WriteFile(folder + "/RTS.hs11", WriteRdiFilter(kCorpusRdiFilterSize, {}));
}

}  // namespace testkit
