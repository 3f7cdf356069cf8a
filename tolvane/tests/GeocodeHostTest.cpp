// Geographic codes through libTolvane on the sample data set, as a host
// asks for them: a matched ZIP+4 gets the point of its add-on and the
// footnote of a ZIP+4 answer; an address matched to its ZIP Code alone gets
// the ZIP Code's point.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "SingleHostSupport.h"
#include "testing/sample_data_set.h"
#include "tolvane/ITolvaneBatch.h"

namespace {

using singlehost::Read;

// Runs geographic coding over a freshly written sample data set of 20 streets, first through the
// single-address object and then through a batch. The fixture writes the data and log folders
// before a test makes its task from them. Expected points come from the same generator that knows
// the sample's points, looked up by the number of an address's add-on. Tasks are declared after
// the fixture, so they are released before the folder and the library they use.
struct GeoHost : singlehost::SingleHost {
  GeoHost() {
    folder = dir.MakeDir("data");
    logs = dir.MakeDir("logs");
    set = testkit::WriteSampleDataSet(folder, 20);
  }
  testkit::IsolatedSystem system;
  testkit::TempDir dir;
  std::string folder;
  std::string logs;
  testkit::SampleDataSet set;
};

// Gives five decimals, the text form the library's coordinates are compared in: -89.5 becomes
// "-89.50000". Comparing texts avoids a tolerance between floats.
std::string Degrees(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.5f", static_cast<double>(value));
  return text;
}

TEST(GeocodeHostTest, AMatchedZipPlus4GetsThePointOfItsAddOn) {
  GeoHost host;
  auto single = host.Create(host.folder, host.logs);
  ASSERT_NE(single, nullptr);
  ASSERT_EQ(single->PrepareTask(), 0);
  // Switched on after preparation, since before it the call returns 0 with nothing opened.
  ASSERT_EQ(single->SetUseGeocode(true), 0);
  int checked = 0;
  for (const auto& address : host.set.corpus.addresses) {
    // Addresses with a second line are passed over because the check below sends an empty one.
    // After five checks the remaining addresses are skipped.
    if (!singlehost::IsPlainStreetAddress(address) || !address.line2.empty() || checked == 5) continue;
    ++checked;
    SCOPED_TRACE(address.line1 + " | " + address.lastLine);
    single->SetAddressLine1(address.line1.c_str());
    single->SetAddressLine2("");
    single->SetLastLine(address.lastLine.c_str());
    ASSERT_GE(single->CheckAddress(), 0);
    const std::string zip = Read(single.get(), &ITolvaneSingle::GetZipCode);
    ASSERT_EQ(zip.substr(0, 5), address.zip);
    // The search starts at index 5, behind the ZIP Code, so an add-on's digits cannot be found
    // inside the ZIP Code itself.
    ASSERT_NE(zip.find(address.addOn, 5), std::string::npos) << zip;
    // The add-on is taken as a number, so leading zeros drop out: "0012" asks for point 12.
    const testkit::SampleGeoPoint point = testkit::SampleGeoPointOf(std::stoi(address.addOn));
    EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetGeocodeLatitude), Degrees(point.latitude));
    EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetGeocodeLongitude), Degrees(point.longitude));
    // The two-digit level, as a batch writes it.
    EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetGeocodeFootnote), "09");
    EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetGeocodeMSACode), "44100");
    EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetGeocodeCensusBlock).substr(0, 11), "17167001502");
  }
  // Guards against a corpus with too few plain addresses, where the loop would pass having checked
  // little or nothing.
  EXPECT_EQ(checked, 5);
}

TEST(GeocodeHostTest, ASingleAddressGetsTheFootnoteOfTheLevelThatAnswered) {
  GeoHost host;
  auto single = host.Create(host.folder, host.logs);
  ASSERT_NE(single, nullptr);
  ASSERT_EQ(single->PrepareTask(), 0);
  ASSERT_EQ(single->SetUseGeocode(true), 0);
  const testkit::StreetCorpusAddress& address = singlehost::FirstPlainStreetAddress(host.set.corpus);
  const testkit::SampleGeoPoint plus4 = testkit::SampleGeoPointOf(std::stoi(address.addOn));
  const testkit::SampleGeoPoint zipOnly{testkit::kSampleZipLatitude, testkit::kSampleZipLongitude};
  // Both cases share one task and one last line; only the street differs. The unknown street runs
  // second, so an add-on or point left from the full match would show.
  const struct {
    const char* what;
    std::string line1;
    std::string zip;
    const char* footnote;
    testkit::SampleGeoPoint point;
  } cases[] = {
      {"a ZIP+4 answer: the point of its add-on", address.line1, address.zip + "-" + address.addOn, "09", plus4},
      {"an unknown street: the ZIP Code's point", "1 NOWHERE RD", address.zip, "05", zipOnly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    single->SetAddressLine1(c.line1.c_str());
    single->SetAddressLine2("");
    // Written again for each case, because a check puts its answer into the fields it read.
    single->SetLastLine(address.lastLine.c_str());
    ASSERT_GE(single->CheckAddress(), 0);
    EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetZipCode), c.zip);
    EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetGeocodeFootnote), c.footnote);
    EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetGeocodeLatitude), Degrees(c.point.latitude));
    EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetGeocodeLongitude), Degrees(c.point.longitude));
    EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetGeocodeMSACode), "44100");
  }
}

TEST(GeocodeHostTest, ABatchWritesTheFootnoteOfTheLevelThatAnswered) {
  GeoHost host;
  auto createBatch = host.library.Function<ITolvaneBatch*(ITolvaneSettings*)>("CreateTolvaneBatch");
  ITolvaneSettings* settings = host.Settings(host.folder, host.logs);
  std::unique_ptr<ITolvaneBatch> batch(createBatch(settings));
  // The settings are released before preparation, so the batch has to work without them from here
  // on.
  delete settings;
  ASSERT_NE(batch, nullptr);
  ASSERT_EQ(batch->PrepareTask(), 0);
  // Property 200 names the input columns and 201 the output columns, tab-separated and in record
  // order. Both are set before validation.
  ASSERT_EQ(batch->SetStringProperty(200, "FLD_ADDRESSLINE1\tFLD_LASTLINE"), 0);
  ASSERT_EQ(batch->SetStringProperty(
                201, "FLD_ZIPCODE\tFLD_GEOCODE_FOOTNOTE\tFLD_GEOCODE_LATITUDE\tFLD_GEOCODE_LONGITUDE"),
            0);
  ASSERT_EQ(batch->ValidateProperties(), 0);
  const testkit::StreetCorpusAddress& address = singlehost::FirstPlainStreetAddress(host.set.corpus);
  const testkit::SampleGeoPoint point = testkit::SampleGeoPointOf(std::stoi(address.addOn));
  // Two records parted by a newline, each with its two fields in the order given to property 200.
  const std::string block = address.line1 + "\t" + address.lastLine + "\n" + "1 NOWHERE RD\t" +
                            "SPRINGFIELD IL " + address.zip;
  IKvString* out = nullptr;
  ASSERT_EQ(batch->Update(block.c_str(), &out), 0);
  const std::string records = singlehost::Take(out);
  const std::string first = records.substr(0, records.find('\n'));
  EXPECT_EQ(first, address.zip + "-" + address.addOn + "\t09\t" + Degrees(point.latitude) + "\t" +
                       Degrees(point.longitude));
  const std::string second = records.substr(records.find('\n') + 1);
  // Nine characters cover the five-digit ZIP Code, a tab, the two-digit footnote and a tab. The
  // tab straight after the ZIP Code shows that no add-on was written.
  EXPECT_EQ(second.substr(0, 9), address.zip + "\t05\t") << records;
}

}  // namespace
