#include "testing/street_corpus.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/ascii.h"
#include "testing/dpv_keys.h"

namespace {

// The largest corpus the sample sets use and beyond, with a high-rise on
// every fifth generated street: every address keeps a four-digit add-on of
// its own within its ZIP Code, so its ZIP+4 names it and DPV.cas holds a
// point for it that no other address shares.
TEST(StreetCorpus, EveryAddressHasAFourDigitAddOnOfItsOwn) {
  const testkit::StreetCorpus corpus = testkit::BuildStreetCorpus(4000, 5);
  std::map<std::pair<std::string, std::string>, std::string> byZip4;
  for (const testkit::StreetCorpusAddress& a : corpus.addresses) {
    ASSERT_EQ(a.zip.size(), 5u) << a.line1;
    ASSERT_EQ(a.addOn.size(), 4u) << a.line1;
    ASSERT_TRUE(platform::ascii::AllDigits(a.addOn)) << a.line1;
    const auto [at, added] = byZip4.emplace(std::make_pair(a.zip, a.addOn), a.line1);
    EXPECT_TRUE(added) << a.line1 << " shares " << a.zip << "-" << a.addOn << " with " << at->second;
  }
  EXPECT_EQ(byZip4.size(), corpus.addresses.size());
  int apartments = 0;
  for (const testkit::StreetCorpusAddress& a : corpus.addresses) {
    if (a.recordType == 'H' && a.line1.find(" APT ") != std::string::npos) ++apartments;
  }
  EXPECT_EQ(apartments, 800 + 1);  // the generated buildings and 200 MAIN ST
  EXPECT_EQ(testkit::BuildStreetCorpus(4000).addresses.size(), corpus.addresses.size() - 800);
}

TEST(StreetCorpus, DeliveryPointsOfLaterStreetsAreDistinct) {
  const testkit::StreetCorpus corpus = testkit::BuildStreetCorpus(4000, 5);
  const testkit::DpvCas dpv = testkit::BuildStreetCorpusDpv(corpus);
  ASSERT_EQ(dpv.records.size(), corpus.addresses.size());
  std::set<std::string> digests;
  for (const testkit::DpvRecord& r : dpv.records) {
    digests.emplace(reinterpret_cast<const char*>(r.digest.data()), r.digest.size());
  }
  EXPECT_EQ(digests.size(), dpv.records.size());
}

}  // namespace
