// What the directory writer adds for the ZIP+4 reverse lookup, against the
// directory's format: reverse index entries in both location forms, the
// last-line and route fields of PO Box and route records, common firm-name
// pieces and the state-of-prefix table.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "testing/directory_writer.h"

namespace {

using testkit::ByteVector;

std::uint32_t Le16At(const ByteVector& b, std::size_t at) { return b.at(at) | static_cast<std::uint32_t>(b.at(at + 1)) << 8; }
std::uint32_t Le32At(const ByteVector& b, std::size_t at) {
  return Le16At(b, at) | Le16At(b, at + 2) << 16;
}
std::uint32_t Be32At(const ByteVector& b, std::size_t at) {
  return static_cast<std::uint32_t>(b.at(at)) << 24 | static_cast<std::uint32_t>(b.at(at + 1)) << 16 |
         static_cast<std::uint32_t>(b.at(at + 2)) << 8 | b.at(at + 3);
}
ByteVector Part(const ByteVector& b, std::size_t at, std::size_t n) {
  return ByteVector(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
}

TEST(DirectoryReverseLookupWriterTest, ReverseIndexEntriesTakeTheFormOfTheDirectoryFormat) {
  const std::vector<testkit::ReverseIndexEntry> entries = {
      {.zip4 = 152011234, .kind = 0, .ordinal = 5, .district = 7},
      {.zip4 = 152011234, .kind = 2, .ordinal = 0xABC, .district = 63},
      {.zip4 = 152010001, .kind = 3, .ordinal = 1, .district = 0}};
  // Four-byte: key & 0xFFF, ordinal from bit 12, district from 24, kind
  // from 30, in block ZIP+4 >> 12. Five-byte: the key mod 1,000,000 with the
  // ordinal from bit 20, then district and kind, in block ZIP+4 / 1,000,000.
  // Sorted by key, equal keys in the order given.
  struct Case {
    int format;
    std::map<std::uint32_t, ByteVector> blocks;
  };
  const Case cases[] = {
      {6,
       {{37111, {0x11, 0x1D, 0x00, 0xC0}},                              // 0xD11, ordinal 1, route
        {37112, {0xE2, 0x51, 0x00, 0x07, 0xE2, 0xC1, 0xAB, 0xBF}}}},  // 0x1E2
      {4,
       {{152, {0x11, 0x27, 0x10, 0x00, 0xC0,     // 10001 = 0x2711, ordinal 1, route
               0xE2, 0x2B, 0x50, 0x00, 0x07,     // 11234 = 0x2BE2, ordinal 5, district 7
               0xE2, 0x2B, 0xC0, 0xAB, 0xBF}}}}};  // ordinal 0xABC, district 63, PO Box
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(testkit::ReverseIndexBlocks(entries, c.format), c.blocks);
  }
  testkit::DirectoryDescription d;
  d.reverseEntries = entries;
  const auto files = testkit::DirectoryWriter(d).Files();
  const ByteVector& index = files.at("str/rlu_plus4_loc.ndx");
  const ByteVector& data = files.at("str/rlu_plus4_loc.bin");
  const std::uint32_t start = Le32At(index, 4 * 37112);
  EXPECT_EQ(Le32At(index, 4 * 37113) - start, 8u);
  EXPECT_EQ(Part(data, start, 4), (ByteVector{0xE2, 0x51, 0x00, 0x07}));
}

TEST(DirectoryReverseLookupWriterTest, BoxRouteFirmAndStateFieldsTakeTheirPlaces) {
  testkit::DirectoryDescription d;
  d.format = 6;
  testkit::DirectoryPoBox box;
  box.body = testkit::PoBoxEntry(0xA0, 0x0100, 0, "10", "14");
  box.entries = 1;
  box.lastLine = "ABC123";
  testkit::DirectoryRuralRoutes routes;
  routes.routes = {{.rural = true, .boxes = 1, .boxEntries = testkit::RouteBoxEntry(0x0102, 0x21, {"5"}),
                    .number = 258, .routeLevel = 1, .lastLine = "XYZ000"}};
  testkit::StreetRecord record;
  record.ranges = {{.numbers = testkit::GrossNumbers0(0x100, 0x199), .frm = true,
                    .holdouts = {{.addOn = 0x1301, .firm = true, .firmName = "AB", .commonFirmPiece = 0x0102}}}};
  testkit::DirectoryStreetBlock block;
  block.streets = {{{{"MAIN"}}, {record}}};
  d.zips = {{.zip = 15201, .poBox = box, .routes = routes, .streets = testkit::DirectoryStreetData{.block = block}}};
  d.scfStates = {{152, 40}, {6, 52}};
  const auto files = testkit::DirectoryWriter(d).Files();

  const ByteVector& pobNdx = files.at("pob/pob.ndx");
  const ByteVector& pob = files.at("pob/pob.bin");
  const std::uint32_t group = Le32At(pobNdx, 14 + 12 * 15201);
  EXPECT_EQ(Le16At(pob, group + 8), 28u);  // the first entry follows the head
  EXPECT_EQ(Part(pob, group + 12, 5), testkit::TarnwickPackedKey("ABC123"));
  ByteVector entry = {0xA0, 0x01, 0x00};
  for (const auto& text : {"10", "14"}) {
    const ByteVector counted = testkit::TarnwickCountedText(text);
    entry.insert(entry.end(), counted.begin(), counted.end());
  }
  EXPECT_EQ(Part(pob, group + 28, entry.size()), entry);

  const ByteVector& rrtNdx = files.at("rrt/rrt.ndx");
  const ByteVector& rrt = files.at("rrt/rrt.bin");
  const std::uint32_t data = Le32At(rrtNdx, 18 + 8 * 15201);
  const std::uint32_t route = data + Le16At(rrt, data + 8);
  EXPECT_EQ(Part(rrt, route, 4), (ByteVector{1, 0, 0x81, 0x02}));  // route level, RR 258
  EXPECT_EQ(Part(rrt, route + 8, 5), testkit::TarnwickPackedKey("XYZ000"));
  EXPECT_EQ(Part(rrt, data + Le16At(rrt, route + 6), 3), (ByteVector{0x01, 0x02, 0x21}));

  // The firm-name area: the group mark, the shared piece, the name's piece
  // (last character first).
  const ByteVector& strbin = files.at("str/strbin.001");
  const ByteVector& strref = files.at("str/strref.ndx");
  const std::uint32_t firms = Be32At(strref, 298 + 34 * 15201 + 20);
  EXPECT_EQ(Part(strbin, firms, 7), (ByteVector{0x80, 0x40, 0x01, 0x02, 2, 2, 1}));

  const ByteVector& states = files.at("out/scfst.ndx");
  ASSERT_EQ(states.size(), 1000u);
  EXPECT_EQ(states[152], 40);
  EXPECT_EQ(states[6], 52);
  EXPECT_EQ(states[153], 255);
  EXPECT_EQ(testkit::DirectoryWriter(testkit::DirectoryDescription{}).Files().count("out/scfst.ndx"), 0u);
}

}  // namespace
