// LACSLink conversions that reach the address change: the new address in
// the output with its last line, ZIP block and urbanization, the "92" of a
// conversion without the secondary number, "14" for a code without a new
// address, and the conversion through the code's translations. Over data
// sets written from the formats, read from disk and from memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addons/lacslink/lookup.h"
#include "addons/lacslink/preload_data.h"
#include "lacslink_sample_set.h"
#include "lacslink_set.h"
#include "lookup/lookup_options.h"

namespace {

using tarnwicktest::LacsLinkSample;

// Takes the whole array, trailing blanks included, so comparisons also check the padding of a
// field.
template <std::size_t N>
std::string Text(const std::array<char, N>& field) {
  return std::string(field.data(), N);
}

// The text may not be longer than the width: the subtraction is unsigned and would wrap to a huge
// count, which std::string refuses with an exception.
std::string Padded(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); }

// Conversions here need the reverse-nine option on and a header that has not been read yet, so the
// fixture sets up both and puts both back for the tests that follow.
class LacsLinkConvertTest : public tarnwicktest::LacsLinkSetTest {
 protected:
  // The option is saved in the initializer list, before the body changes it. The reset makes the
  // first lookup read the header of this test's own set.
  LacsLinkConvertTest() : savedOption_(lookupOptions.Get(Option::kLacsReverseNine)) {
    lookupOptions.Set(Option::kLacsReverseNine, 1);
    lacs::Lookup::ResetState();
  }
  ~LacsLinkConvertTest() override {
    lookupOptions.Set(Option::kLacsReverseNine, savedOption_);
    lacs::Lookup::ResetState();
  }

  void WriteSample(const LacsLinkSample& sample) const { tarnwicktest::WriteLacsLinkSample(sample, folder.path()); }

  // Runs the check in both modes: from disk, then with the tables preloaded.
  template <class Check>
  void InBothModes(const Check& check) {
    {
      SCOPED_TRACE("from disk");
      check();
    }
    // Images and header state of the disk pass are dropped first, so the second pass works from
    // what the preload brings in.
    ncla::ClearFileImages();
    lacs::Lookup::ResetState();
    // Declared in this scope so that the preloaded set lives until the check below has returned.
    lacs::PreloadData preloaded(lacs::PreloadData::kInMemory);
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(preloaded.CheckTables());
    ::testing::internal::GetCapturedStdout();
    preloaded.PreloadHints();
    // The disk trace ended with its block, so a failure from here on names only this mode.
    SCOPED_TRACE("in memory");
    check();
  }

 private:
  std::uint8_t savedOption_;
};

TEST_F(LacsLinkConvertTest, AnOldAddressBecomesItsNewStreetAddress) {
  LacsLinkSample sample = tarnwicktest::MakeLacsLinkSample(150);
  // The urbanization is keyed by the ZIP+4 of the new address, 152021005, and not by that of the
  // old one.
  sample.lookup.urbanizations = {{"152021005", "URB LAS FLORES"}};
  WriteSample(sample);
  InBothModes([] {
    // The first argument is the digest kind expected (false for SHA-1), the second asks for the
    // abbreviated city in the last line.
    lacs::Lookup lookup(false, true);
    ASSERT_TRUE(lookup.Convert("RR 1 BOX 105", "105", "", "", "15201", nullptr));
    EXPECT_EQ(lookup.Status(), lacs::kLacsConverted);
    const lacs::LookupOutput& out = lookup.GetOutput();
    EXPECT_EQ(out.returnCode, "A ");
    EXPECT_EQ(Text(out.deliveryLine), Padded("104 OAK ST", 50));
    EXPECT_EQ(Text(out.primaryNumber), Padded("104", 10));
    EXPECT_EQ(Text(out.streetName), Padded("OAK", 28));
    EXPECT_EQ(Text(out.suffix), "ST  ");
    EXPECT_EQ(Text(out.city), Padded("PITTSBURGH", 28));
    EXPECT_EQ(Text(out.state), "PA");
    // ZIP Code 15202, add-on 1005 and delivery point 04. The last line below shows the same eleven
    // digits split by hyphens.
    EXPECT_EQ(Text(out.zipCodes), "15202100504");
    // The check digit: (10 - digit sum mod 10) mod 10, with the sum 20.
    EXPECT_EQ(Text(out.zipBlock), "152021005040");
    EXPECT_EQ(Text(out.lastLine), Padded("PITTSBURGH PA 15202-1005-04", 50));
    EXPECT_EQ(Text(out.carrierRoute), "C001");
    EXPECT_EQ(out.recordTypeLetter, 'S');
    EXPECT_EQ(Text(out.urbanization), Padded("URB LAS FLORES", 28));
  });
}

TEST_F(LacsLinkConvertTest, DroppingTheSecondaryNumberConvertsWithNinetyTwo) {
  WriteSample(tarnwicktest::MakeLacsLinkSample(20));
  InBothModes([] {
    lacs::Lookup lookup(false, true);
    // The sample is expected to hold box 3 without a unit, so the full line misses and the retry,
    // cut before APT, finds it. The conversion succeeds, but 92 tells the caller that the unit was
    // dropped.
    EXPECT_TRUE(lookup.Convert("RR 1 BOX 3 APT 9", "3", "9", "APT", "15201", nullptr));
    EXPECT_EQ(lookup.Status(), lacs::kLacsConvertedWithoutSecondary);
    EXPECT_EQ(lookup.GetOutput().returnCode, "92");
    EXPECT_EQ(Text(lookup.GetOutput().deliveryLine), Padded("102 OAK ST", 50));
    // The key left in the lookup is the one of the retry, without APT 9.
    EXPECT_EQ(std::string(lookup.Key().View()), testkit::LacsLinkKeyText("15201", "RR 1 BOX 3"));
  });
}

TEST_F(LacsLinkConvertTest, ACodeWithoutANewAddressIsFourteenFirstAndDoubleZeroOnTheRetry) {
  LacsLinkSample sample = tarnwicktest::MakeLacsLinkSample(20);
  // Codes of a ZIP+4 that has no range.
  sample.lookup.addresses.emplace_back("15201", "HC 4 BOX 1", 15299000001ull);
  // Both addresses are stored without a unit, so BOX 2 asked for with a suite can only be found by
  // the retry.
  sample.lookup.addresses.emplace_back("15201", "HC 4 BOX 2", 15299000002ull);
  WriteSample(sample);
  InBothModes([] {
    lacs::Lookup first(false, true);
    // The line is found at the first try, but its code leads to no range: 14.
    EXPECT_FALSE(first.Convert("HC 4 BOX 1", "1", "", "", "15201", nullptr));
    EXPECT_EQ(first.Status(), lacs::kLacsNoNewAddress);
    EXPECT_EQ(first.GetOutput().returnCode, "14");
    lacs::Lookup retried(false, true);
    // The line with STE 1 is not in the table. The retry finds HC 4 BOX 2, whose code has no new
    // address either, and a retry that fails ends in 00 and not in 14.
    EXPECT_FALSE(retried.Convert("HC 4 BOX 2 STE 1", "2", "1", "STE", "15201", nullptr));
    EXPECT_EQ(retried.GetOutput().returnCode, "00");
  });
}

TEST_F(LacsLinkConvertTest, ACodeWithoutRangesConvertsThroughItsTranslations) {
  LacsLinkSample sample = tarnwicktest::MakeLacsLinkSample(20);
  // Neither code has a range of its own, so a new address can only come from the translations
  // below.
  sample.lookup.addresses.emplace_back("15201", "HC 5 BOX 1", 15299000001ull);
  sample.lookup.addresses.emplace_back("15201", "HC 5 BOX 2", 15299000002ull);
  // The first translation has no range either; the second converts.
  sample.lookup.translations = {{"15299000001", 'A', "15298000001"},
                                {"15299000001", 'A', "15202100007"},
                                {"15299000002", 'A', "15298000002"}};
  WriteSample(sample);
  InBothModes([] {
    lacs::Lookup lookup(false, true);
    // 15299000001 is first translated to 15298000001, which has no range, then to 15202100007,
    // which gives 107 OAK ST. A translation that fails must not end the search.
    EXPECT_TRUE(lookup.Convert("HC 5 BOX 1", "1", "", "", "15201", nullptr));
    EXPECT_EQ(lookup.GetOutput().returnCode, "A ");
    EXPECT_EQ(Text(lookup.GetOutput().deliveryLine), Padded("107 OAK ST", 50));
    lacs::Lookup untranslated(false, true);
    // The only translation of this code leads to a ZIP+4 without a range, so the result is the 14
    // of an untranslated code.
    EXPECT_FALSE(untranslated.Convert("HC 5 BOX 2", "2", "", "", "15201", nullptr));
    EXPECT_EQ(untranslated.GetOutput().returnCode, "14");
  });
}

TEST_F(LacsLinkConvertTest, TranslationsBeforeTheSearchHitAreNotTried) {
  // Three translations of one code, read from disk: the search hits the
  // middle one (record 2 of 3) and goes on from there.
  const struct {
    // The only target that converts, 15202100007, moves from record 1 to 3. As record 1 it lies
    // before the hit and is missed; as record 2 it is the hit itself; as record 3 it is reached by
    // going on.
    std::vector<std::string> targets;
    bool converted;
  } cases[] = {
      {{"15202100007", "15298000001", "15298000002"}, false},
      {{"15298000001", "15202100007", "15298000002"}, true},
      {{"15298000001", "15298000002", "15202100007"}, true},
  };
  for (const auto& c : cases) {
    // Each case writes a new set into the same folder, so the header state of the previous one is
    // cleared first.
    lacs::Lookup::ResetState();
    LacsLinkSample sample = tarnwicktest::MakeLacsLinkSample(20);
    sample.lookup.addresses.emplace_back("15201", "HC 6 BOX 1", 15299000001ull);
    for (const std::string& target : c.targets) sample.lookup.translations.push_back({"15299000001", 'A', target});
    WriteSample(sample);
    lacs::Lookup lookup(false, true);
    EXPECT_EQ(lookup.Convert("HC 6 BOX 1", "1", "", "", "15201", nullptr), c.converted);
    EXPECT_EQ(lookup.GetOutput().returnCode, c.converted ? "A " : "14");
  }
}

TEST_F(LacsLinkConvertTest, ALongCityNameGivesWayToItsAbbreviationInTheLastLine) {
  LacsLinkSample sample = tarnwicktest::MakeLacsLinkSample(10);
  // The city entry holds the last line key, the state, the short name and the full name, in that
  // order.
  sample.change.lastLineCities = {{"L00001", "PA", "N HUNTINGDON", "NORTH HUNTINGDON TWP"}};
  WriteSample(sample);
  const struct {
    bool abbreviate;
    std::string lastLine;
  } cases[] = {{true, "N HUNTINGDON PA 15202-1000-02"}, {false, "NORTH HUNTINGDON TWP PA 15202-1000-02"}};
  for (const auto& c : cases) {
    lacs::Lookup lookup(false, c.abbreviate);
    ASSERT_TRUE(lookup.Convert("RR 1 BOX 3", "3", "", "", "15201", nullptr));
    EXPECT_EQ(Text(lookup.GetOutput().lastLine), Padded(c.lastLine, 50));
    // The abbreviation touches only the last line; the city field keeps the full name in both
    // cases.
    EXPECT_EQ(Text(lookup.GetOutput().city), Padded("NORTH HUNTINGDON TWP", 28));
  }
}

TEST_F(LacsLinkConvertTest, Sha256SetsConvertToo) {
  WriteSample(tarnwicktest::MakeLacsLinkSample(10, testkit::AddonDigest::kSha256));
  // The expected kind must be SHA-256 here, since a header of another kind than expected has its
  // date refused and the date check below would fail.
  lacs::Lookup lookup(true, true);
  EXPECT_EQ(lacs::Lookup::DataDate(), "20240115");
  EXPECT_TRUE(lookup.Convert("RR 1 BOX 10", "10", "", "", "15201", nullptr));
  EXPECT_EQ(Text(lookup.GetOutput().deliveryLine), Padded("109 OAK ST", 50));
}

}  // namespace
