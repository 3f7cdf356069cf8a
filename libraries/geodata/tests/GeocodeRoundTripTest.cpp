// A file the builder writes from lines and one the test writer lays out
// from the same data answer every code alike.

#include <gtest/gtest.h>

#include "GeoTestSupport.h"
#include "geodata/GeocodeBuilder.h"

namespace {

namespace gc = testkit::geocode;

// One entry in the two forms the test needs: line has the text fields the builder reads, record
// the fields the test writer lays out. The helpers below set both sides together, so that the two
// files start from the same data.
struct Both {
  gc::GeoLine line;
  gc::GeoRecord record;
};

// The longitude text counts degrees west, so the record takes its negative: "74.25" becomes
// -74.25. The record's code is the ZIP text with the low add-on behind it: "12345" and "68" give
// "1234568".
Both Point(const char* zip, const char* low, const char* high, const char* lat, const char* lonWest) {
  Both b;
  b.line.zip = zip;
  b.line.addOnLow = low;
  b.line.addOnHigh = high;
  b.line.latitude = lat;
  b.line.longitudeWest = lonWest;
  b.record.code = std::string(zip) + low;
  // An empty high end, or one equal to the low end, makes no range and leaves addOnHigh at its
  // default. std::stoi would throw on the empty text.
  if (*high != '\0' && std::string(high) != low) b.record.addOnHigh = std::stoi(high);
  b.record.latitude = std::stof(lat);
  b.record.longitude = -std::stof(lonWest);
  return b;
}

// Needs a letter followed by digits: "C007" gives C and 7.
void Route(Both& b, const char* route) {
  b.line.route = route;
  b.record.routeLetter = route[0];
  b.record.routeNumber = std::stoi(route + 1);
}

// Leading zeros vanish in the record's numbers, and the msa text "35620" is held there without its
// last digit, as 3562.
void Block(Both& b) {
  b.line.state = "34";
  b.line.county = "023";
  b.line.tract = "001502";
  b.line.block = "2001";
  b.line.msa = "35620";
  b.record.state = 34;
  b.record.county = 23;
  b.record.blockTract = 1502;
  b.record.blockNumber = 2001;
  b.record.msa4 = 3562;
}

// Every coordinate is a multiple of a quarter, which a float holds exactly, so the test can
// compare them with plain equality.
std::vector<Both> Data() {
  std::vector<Both> data;
  data.push_back(Point("12345", "6789", "", "40.5", "74.25"));
  Route(data.back(), "C007");
  Block(data.back());
  data.back().line.location = "R";
  data.back().record.location = 'R';
  data.push_back(Point("12345", "6601", "6650", "40.25", "74.5"));
  Route(data.back(), "R012");
  data.back().line.location = "U";
  data.back().record.location = 'U';
  data.push_back(Point("12345", "68", "", "41.5", "75.25"));
  Route(data.back(), "C007");
  data.push_back(Point("12345", "", "", "42.5", "76.25"));
  Route(data.back(), "C007");
  Block(data.back());
  data.push_back(Point("123", "", "", "43.5", "77.25"));
  data.push_back(Point("98765", "4321", "", "44.5", "78.25"));
  data.back().line.location = "X";
  data.back().record.location = 'X';
  return data;
}

TEST(GeocodeRoundTripTest, TheBuilderAndTheWriterAnswerAlike) {
  testkit::TempDir dir;
  std::vector<gc::GeoRecord> records;
  GeoData::US::GeocodeBuilder builder;
  const std::string built = dir.Join("Built.cas");
  ASSERT_FALSE(builder.Create(built, {{2026, 11, 1}, {2026, 11, 15}}).IsError());
  for (const Both& b : Data()) {
    records.push_back(b.record);
    const auto error = builder.AddLine(gc::BuilderLine(b.line));
    ASSERT_FALSE(error.IsError()) << error.message;
  }
  ASSERT_FALSE(builder.Finish().IsError());
  const std::string written = geotest::WriteGeocode(dir, gc::WriteGeocodeFile(gc::FileOfRecords(records)));
  GeoData::US::GeoDataImp fromBuilder, fromWriter;
  ASSERT_FALSE(fromBuilder.OpenFile(geotest::LocationOf(built)).IsError());
  ASSERT_FALSE(fromWriter.OpenFile(geotest::LocationOf(written)).IsError());
  int answered = 0;
  // 123456620 lies inside the range 6601 to 6650, while 123456651 is one past its end.
  for (const char* code : {"123456789", "123456620", "123456651", "123456899", "1234568", "12345", "123",
                           "12399", "987654321", "987650000", "98765", "11111"}) {
    SCOPED_TRACE(code);
    const auto a = fromBuilder.Lookup(code);
    const auto b = fromWriter.Lookup(code);
    // Ends the test when only one side answers, so past the next line both pointers can be read.
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (a == nullptr) continue;
    ++answered;
    EXPECT_EQ(a->CodeNumber, b->CodeNumber);
    EXPECT_EQ(a->CodeLength, b->CodeLength);
    EXPECT_EQ(a->AddOnLow, b->AddOnLow);
    EXPECT_EQ(a->AddOnHigh, b->AddOnHigh);
    EXPECT_EQ(a->Latitude, b->Latitude);
    EXPECT_EQ(a->Longitude, b->Longitude);
    EXPECT_EQ(a->CarrierRoute, b->CarrierRoute);
    EXPECT_EQ(a->LocationCode, b->LocationCode);
    EXPECT_EQ(a->MsaCode, b->MsaCode);
    EXPECT_EQ(a->StateCountyCode, b->StateCountyCode);
    EXPECT_EQ(a->CensusTract, b->CensusTract);
    EXPECT_EQ(a->CensusBlock, b->CensusBlock);
  }
  // Without this count the test would also pass if both sides answered null to every code.
  EXPECT_EQ(answered, 9);
}

}  // namespace
