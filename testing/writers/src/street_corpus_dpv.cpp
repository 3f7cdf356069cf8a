/*
 * Derives delivery point data from a street corpus: one record for each listed address, under the
 * corpus's own date. Each address line is split into words, its number and unit are picked out,
 * and the resulting point is stored as a digest beside the ZIP Code. Only line1 is read, so a unit
 * in line2 would not count.
 */
#include <sstream>
#include <string>
#include <vector>

#include "testing/dpv_keys.h"
#include "testing/street_corpus.h"

namespace testkit {

namespace {

std::vector<std::string> CorpusDpvWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool CorpusDpvIsNumber(const std::string& word) {
  return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

// The delivery point of one corpus address: the leading number, or for box
// and route lines the last one; a trailing APT or STE with its number.
DeliveryPointFields CorpusDpvPoint(const StreetCorpusAddress& address) {
  DeliveryPointFields point;
  point.zip4 = address.zip + address.addOn;
  const std::vector<std::string> words = CorpusDpvWords(address.line1);
  if (words.empty()) return point;
  // "150 MAIN ST" gives 150, while "PO BOX 45" starts with a word and gives 45.
  point.primary = CorpusDpvIsNumber(words.front()) ? words.front() : words.back();
  const std::size_t n = words.size();
  // "200 MAIN ST APT 5" has five words, so APT is the designator and 5 the secondary number.
  if (n >= 4 && (words[n - 2] == "APT" || words[n - 2] == "STE")) {
    point.designator = words[n - 2];
    point.secondary = words[n - 1];
  }
  return point;
}

}  // namespace

DpvCas BuildStreetCorpusDpv(const StreetCorpus& corpus) {
  DpvCas dpv;
  dpv.year = static_cast<std::uint32_t>(corpus.cas.dataDate.year);
  dpv.month = static_cast<std::uint32_t>(corpus.cas.dataDate.month);
  dpv.day = static_cast<std::uint32_t>(corpus.cas.dataDate.day);
  for (const StreetCorpusAddress& address : corpus.addresses) {
    DpvRecord record;
    record.zip = static_cast<std::uint32_t>(std::stoul(address.zip));
    record.digest = DeliveryPointDigest(CorpusDpvPoint(address));
    record.flags0 = 0x01;
    dpv.records.push_back(record);
  }
  return dpv;
}

}  // namespace testkit
