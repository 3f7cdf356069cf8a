// The directory writer against the directory's format: each test follows
// the format's pointers from the header to the bytes a description asked
// for.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "testing/directory_writer.h"
#include "testing/tempdir.h"

namespace {

using testkit::ByteVector;

// The tests describe a directory, have DirectoryWriter turn the description into a map from
// relative path to bytes, and check those bytes. The small readers here follow offsets: a value
// read from one file gives the place of the next read, often in another file, so a wrong pointer
// shows up as wrong bytes further on. Byte order varies by table, so each read has to pick the
// matching reader. One test writes a folder to disk, and the last ones cover the early-warning
// text and the usage file.
std::uint32_t Be32(const ByteVector& b, std::size_t at) {
  return static_cast<std::uint32_t>(b.at(at)) << 24 | static_cast<std::uint32_t>(b.at(at + 1)) << 16 |
         static_cast<std::uint32_t>(b.at(at + 2)) << 8 | b.at(at + 3);
}
std::uint32_t Be16(const ByteVector& b, std::size_t at) { return static_cast<std::uint32_t>(b.at(at)) << 8 | b.at(at + 1); }
// Low byte first, so 1, 0, 0, 0 reads as 1. As in the other readers, at() throws past the end
// instead of reading foreign memory.
std::uint32_t Le32(const ByteVector& b, std::size_t at) {
  return b.at(at) | static_cast<std::uint32_t>(b.at(at + 1)) << 8 | static_cast<std::uint32_t>(b.at(at + 2)) << 16 |
         static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}
// The range at to at + n must lie inside b, because iterator arithmetic has no bounds check. Tests
// that take a long slice assert the size first.
ByteVector Slice(const ByteVector& b, std::size_t at, std::size_t n) {
  return ByteVector(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
}
// Built from a range, not from a C string, so zero bytes stay in the text and count towards its
// length.
std::string Text(const ByteVector& b) { return std::string(b.begin(), b.end()); }

// Two states; the second has a city of two hundreds and a segment.
testkit::DirectoryDescription TwoStates() {
  testkit::DirectoryDescription d;
  // 15201 and 15299 share the hundred 152 while 15301 falls into 153, so this one city needs two
  // bitmaps.
  d.states = {{"AK", {}},
              {"PA", {{"AB", {15201, 15299, 15301}, {}, {1, 2, 3, 4}, 0x5, {{0xABCDE, {15201, 15250}}}}}}};
  d.zips = {{.zip = 15201, .cities = {{1, 0, 2, 3}}, .flags = 0x40}, {.zip = 15301, .onFile = false}};
  d.scfs = {{152, 0x3, {9, 9}}};
  return d;
}

TEST(DirectoryWriterTest, AStateWithoutCitiesGetsAnEmptyNameBlockWhenAsked) {
  testkit::DirectoryDescription d = TwoStates();
  d.states[0].emptyNameBlock = true;
  const auto files = testkit::DirectoryWriter(std::move(d)).Files();
  const ByteVector& ndx = files.at("out/out.ndx");
  const ByteVector& chr = files.at("out/out.chr");
  // The word at 72 leads to a descriptor, whose word at 12 leads to the state table. State entries
  // are 44 bytes: city name pointer at 14, city entry pointer at 22, city count at 26, segment
  // list pointer at 36.
  const std::uint32_t states = Be32(ndx, Be32(ndx, 72) + 12);
  const std::uint32_t ak = Be32(ndx, states + 14);
  // A zero pointer means no block at all, so the bytes below are worth reading only after this
  // holds.
  ASSERT_NE(ak, 0u);
  EXPECT_EQ(Slice(chr, ak, 2), (ByteVector{0xC0, 0xC0}));
  EXPECT_EQ(Be16(ndx, states + 26), 0u);  // and no city
  // PA is the second entry, hence 44 bytes on. Its block holds one name between the two 0xC0
  // marks: length 2, then B as 2 and A as 1, then 0.
  EXPECT_EQ(Slice(chr, Be32(ndx, states + 44 + 14), 6), (ByteVector{0xC0, 2, 2, 1, 0, 0xC0}));
}

TEST(DirectoryWriterTest, TheHeaderLeadsToTheStatesAndTheirCities) {
  const auto files = testkit::DirectoryWriter(TwoStates()).Files();
  const ByteVector& ndx = files.at("out/out.ndx");
  const ByteVector& chr = files.at("out/out.chr");
  const ByteVector& bin = files.at("out/out.bin");
  EXPECT_EQ(ndx[24], 11);
  EXPECT_EQ(ndx[26], 6);
  EXPECT_EQ(Text(Slice(ndx, 103, 4)), "0124");
  EXPECT_EQ(ndx[108], 'T');
  const std::uint32_t d = Be32(ndx, 72);
  EXPECT_EQ(Be16(ndx, d + 16), 2u);
  // The abbreviation list: 0xC0, "AK" and "PA" stored last character first.
  EXPECT_EQ(Slice(chr, Be32(ndx, d + 8), 9), (ByteVector{0xC0, 2, 18, 1, 0, 2, 1, 23, 0}));
  const std::size_t pa = Be32(ndx, d + 12) + 44;
  // Without emptyNameBlock the pointer stays 0, in contrast to the test above.
  EXPECT_EQ(Be32(ndx, Be32(ndx, d + 12) + 14), 0u);  // no city names in AK
  EXPECT_EQ(Slice(chr, Be32(ndx, pa + 14), 6), (ByteVector{0xC0, 2, 2, 1, 0, 0xC0}));
  EXPECT_EQ(Be16(ndx, pa + 26), 1u);
  // The city entry: key, flags 5, bitmap 0; two bitmaps follow, the second last.
  const std::size_t city = Be32(ndx, pa + 22);
  // The four key bytes come first. Flags 5 fill the upper half of the next byte, giving 0x50, and
  // the bitmap number takes the bits after them.
  EXPECT_EQ(Slice(bin, city, 7), (ByteVector{1, 2, 3, 4, 0x50, 0, 0}));
  // The single city entry is 9 bytes long, so the bitmaps begin at city + 9, 14 bytes apiece. A
  // ZIP Code's last two digits k choose byte k / 8 and bit 0x80 >> (k % 8).
  const ByteVector first = Slice(bin, city + 9, 14), second = Slice(bin, city + 23, 14);
  EXPECT_EQ(first[0], 0x40);  // 15201: bit 1
  // 99 / 8 is byte 12 and 0x80 >> 3 is 0x10. Comparing the whole byte also proves that the
  // last-bitmap bit 0x04 is clear.
  EXPECT_EQ(first[12], 0x10);  // 15299: k = 99, and not the last block
  // The low ten bits of the last two bytes hold the hundred, which is why the flag bits are masked
  // off.
  EXPECT_EQ(Be16(first, 12) & 0x3FF, 152u);
  EXPECT_EQ(second[0], 0x40);
  EXPECT_EQ(second[12] & 0x04, 0x04);
  EXPECT_EQ(Be16(second, 12) & 0x3FF, 153u);
  // Segment list: first reference 0, one reference; the record names bitmap 0 and the value.
  const std::size_t list = Be32(ndx, pa + 36);
  EXPECT_EQ(Slice(bin, list, 5), (ByteVector{0, 0, 1, 0, 0}));
  const std::size_t area = Be32(ndx, 92);
  EXPECT_EQ(Be16(ndx, 100), 1u);
  EXPECT_EQ(Slice(bin, area, 6), (ByteVector{0, 0, 0, 0x0A, 0xBC, 0xDE}));
  // The segment's own bitmap follows its six-byte record. 15201 sets bit 1 of the first byte;
  // 15250 lies in a later byte, outside this slice.
  EXPECT_EQ(Slice(bin, area + 6, 2), (ByteVector{0x40, 0x00}));
  // The 88 is the two state entries of 44 bytes.
  EXPECT_EQ(ndx.size(), 236u + 88u + 4096u);
}

TEST(DirectoryWriterTest, TheLocationIndexGivesEveryBlocksStartInTheSetOfTheFormat) {
  for (const int format : {4, 5}) {
    testkit::DirectoryDescription d;
    d.format = format;
    // Blocks 0 and 2 are left out on purpose, and 244140 is the last number the full index holds.
    d.locationBlocks = {{1, {7, 7}}, {3, {8}}, {244140, {9}}};
    const auto files = testkit::DirectoryWriter(d).Files();
    const std::string set = format >= 5 ? "str/rlu_plus4_loc" : "str/rlu_loc";
    const ByteVector& index = files.at(set + ".ndx");
    // Four zero bytes come first, so the first block starts at 4. The blocks follow in order with
    // nothing between them.
    EXPECT_EQ(files.at(set + ".bin"), (ByteVector{0, 0, 0, 0, 7, 7, 8, 9}));
    // One 32-bit entry for each number from 0 to 244140: 4 * 244141 bytes.
    ASSERT_EQ(index.size(), 976564u);
    // An entry is 4 plus the lengths of the blocks before it. Block 1 is two bytes long, so entry
    // 2 moves to 6 although block 2 is empty; block 3 adds one and the entries after it stay at 7.
    EXPECT_EQ(Le32(index, 0), 4u);
    EXPECT_EQ(Le32(index, 4), 4u);
    EXPECT_EQ(Le32(index, 8), 6u);
    EXPECT_EQ(Le32(index, 12), 6u);
    EXPECT_EQ(Le32(index, 16), 7u);
    EXPECT_EQ(Le32(index, 4 * 244140), 7u);
    // A shorter index keeps its leading entries unchanged and simply stops; block 3 and the last
    // one then have no entry.
    d.locationIndexEntries = 2;
    EXPECT_EQ(testkit::DirectoryWriter(d).Files().at(set + ".ndx"), (ByteVector{4, 0, 0, 0, 4, 0, 0, 0}));
  }
}

TEST(DirectoryWriterTest, ACitysSingleValueTakesThePlaceOfItsBitmaps) {
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "A", .zips = {15201}, .singleValue = 0x1ABCD}, {.name = "B", .zips = {15301}}}}};
  const auto files = testkit::DirectoryWriter(d).Files();
  const ByteVector& ndx = files.at("out/out.ndx");
  const ByteVector& bin = files.at("out/out.bin");
  const std::size_t city = Be32(ndx, Be32(ndx, Be32(ndx, 72) + 12) + 22);
  // The value is shifted left by two and marked with 0x80000: 0x1ABCD << 2 is 0x6AF34, and with
  // the mark 0xEAF34. The flag half above it is 0.
  EXPECT_EQ(Slice(bin, city + 4, 3), (ByteVector{0x0E, 0xAF, 0x34}));
  // B's entry starts 9 bytes after A's. It gets bitmap 0 because A, having a single value, uses up
  // no bitmap number.
  EXPECT_EQ(Slice(bin, city + 13, 3), (ByteVector{0, 0, 0}));  // B: bitmap 0
  // The bitmap follows two 9-byte entries, and its fourteenth byte holds the low eight bits of the
  // hundred 153.
  EXPECT_EQ(bin.at(city + 18 + 13), 153);
}

TEST(DirectoryWriterTest, ZipCodeWordsPointAtTheirCityEntries) {
  const auto files = testkit::DirectoryWriter(TwoStates()).Files();
  const ByteVector& ndx = files.at("out/out.ndx");
  const ByteVector& zip = files.at("out/out.zip");
  const std::size_t c = Be32(ndx, 64 + 12);
  const std::size_t words = Be32(ndx, c + 8), cities = Be32(ndx, c + 28);
  // The table is indexed by the ZIP Code itself, four bytes each. The first byte is the described
  // flag 0x40 together with 0x80, which 15301, not on file, lacks below.
  EXPECT_EQ(Slice(zip, words + 4 * 15201, 4), (ByteVector{0xC0, 0x10, 0, 0}));
  // The last byte is 1 because 15201's one city entry comes before this ZIP Code's place in the
  // list.
  EXPECT_EQ(Slice(zip, words + 4 * 15301, 4), (ByteVector{0x00, 0x00, 0, 1}));
  // A ZIP Code the description does not mention keeps an all-zero word.
  EXPECT_EQ(Slice(zip, words + 4 * 15202, 4), (ByteVector{0, 0, 0, 0}));
  EXPECT_EQ(Slice(zip, cities, 5), (ByteVector{0, 0, 0, 2, 0xC1}));
  // zipdat.out lists the ZIP Code on file only.
  const ByteVector& dat = files.at("out/zipdat.out");
  EXPECT_EQ(Le32(dat, 8), 1u);
  EXPECT_EQ(Le32(dat, 12), 15201u);
}

TEST(DirectoryWriterTest, ScfBlocksHoldTheZipCodesRecords) {
  testkit::DirectoryDescription d = TwoStates();
  d.zips[0].poBox = testkit::DirectoryPoBox{{7, 7, 7}, 0x21, 5, 2};
  d.zips[1].ruralRoute = ByteVector{8, 8};
  d.zips[1].streets = testkit::DirectoryStreetData{{6, 6, 6}, {11, 12, 13}, 1};
  const auto files = testkit::DirectoryWriter(d).Files();
  const ByteVector& pobNdx = files.at("pob/pob.ndx");
  const ByteVector& pobBin = files.at("pob/pob.bin");
  const std::size_t entry = 14 + 12 * 15201;
  // The block starts after the file's four leading bytes.
  EXPECT_EQ(Le32(pobNdx, entry), 4u);
  EXPECT_EQ(Le32(pobNdx, entry + 4), 32u);  // 28 + 3, padded to 4
  EXPECT_EQ(Slice(pobNdx, entry + 8, 4), (ByteVector{0x21, 5, 2, 0}));
  // The block begins at 4, so the ZIP Code's text sits three bytes into its header.
  EXPECT_EQ(Text(Slice(pobBin, 7, 5)), "15201");
  // The header keeps the data's true length, 3, where the index gives the padded 32.
  EXPECT_EQ(Le32(pobBin, 4 + 18), 3u);
  // The SCF entries come after 100000 ZIP Code entries of 12 bytes: 14 + 1200000.
  const std::size_t scf = 1200014 + 19 * 152;
  // The same size 32 and start 4 appear again, but high byte first, unlike in the ZIP Code's
  // entry.
  EXPECT_EQ(Slice(pobNdx, scf + 12, 7), (ByteVector{0, 0, 32, 0, 0, 0, 4}));
  const ByteVector& rrtNdx = files.at("rrt/rrt.ndx");
  EXPECT_EQ(Le32(rrtNdx, 18 + 8 * 15301), 4u);
  // An 8-byte header and two data bytes make 10; this file does not round the size up to four.
  EXPECT_EQ(Slice(rrtNdx, 18 + 8 * 15301 + 4, 2), (ByteVector{10, 0}));
  EXPECT_EQ(Text(Slice(files.at("rrt/rrt.bin"), 7, 5)), "15301");
  const ByteVector& ref = files.at("str/strref.ndx");
  EXPECT_EQ(ref.size(), 3400298u);
  EXPECT_EQ(ref[296], 7);
  // With raw street bytes the words 11, 12 and 13 are copied as described. The writer computes
  // only the start, 4, so the words need not fit the three bytes of data.
  EXPECT_EQ(Slice(ref, 298 + 34 * 15301, 16), (ByteVector{0, 0, 0, 4, 0, 0, 0, 11, 0, 0, 0, 12, 0, 0, 0, 13}));
  EXPECT_EQ(Slice(files.at("str/strbin.001"), 4, 3), (ByteVector{6, 6, 6}));
  // No street data lands here, so just the four leading bytes remain.
  EXPECT_EQ(files.at("str/strbin.000").size(), 4u);
  EXPECT_EQ(files.at("str/cr.ndx").size(), 800000u);
  // The SCF table of out.bin: kind 3, offset 0, and the information bytes.
  const ByteVector& ndx = files.at("out/out.ndx");
  const ByteVector& bin = files.at("out/out.bin");
  const std::size_t b = Be32(ndx, 68);
  EXPECT_EQ(Be16(bin, Be32(ndx, b + 8) + 2 * 152), 0x3000u);
  EXPECT_EQ(Slice(bin, Be32(ndx, b + 12), 2), (ByteVector{9, 9}));
}

TEST(DirectoryWriterTest, SideTablesTakeTheirRecordLayouts) {
  testkit::DirectoryDescription d;
  d.countyRoutes = {{12, 0xA, {{"X", 0x1F}}}};
  // Numbers are padded with zeros, to five digits for the ZIP Code and four for the range. A state
  // without ranges is written as its bare number.
  d.splitStates = {{501, {{1, {{100, 199}}}, {2, {}}}}};
  d.generalDeliveryKeys = {{7, "MAIN"}};
  // 70001 is 0x11171 and needs 17 bits, so its top bit shares the third byte with the 3 shifted
  // left by one: 3 << 1 | 1 is 7. 0x123 follows low byte first, and the text is padded to ten
  // characters.
  d.holdouts = {{70001, 3, 0x123, "12345"}};
  d.cityAbbreviations = {{"K1", "SPRGFLD"}};
  d.crossStateCities = {{"K2", 7, "TOWN"}};
  d.poBoxZones = {501};
  d.splitDistricts = {{1203, 12, 1, 2, "1", "99"}};
  // The first four bytes hold 1 * 10000 + 2 = 10002, or 0x2712, low byte first. The two texts are
  // filled up with zero bytes, not spaces.
  d.lacs = {{1, 2, 'A', "10", "20"}};
  d.zipMoves = {{3, 4, 5, 6}};
  d.recordTypes = {{9, 1, 2, 'H'}};
  d.multiMatches = {{1, 2, "C001", 501, "1", "99", 'E'}};
  // The names go out as a length and the letter codes, last letter first: "BC" becomes 2, 3, 2.
  d.commonStreets = {{"A"}, {"BC"}};
  const auto files = testkit::DirectoryWriter(d).Files();
  // Strings with zero bytes are given an explicit length; without it they would end at the first
  // zero.
  const std::map<std::string, std::string> expected = {
      {"str/rlu_nd_county_cd_cr.txt", "12:A:X:1F\r\n"},
      {"str/rlu_zip_split_state.txt", "00501 1 0100-0199 2\r\n"},
      {"str/rlu_gendel_cskey.txt", "7 MAIN\r\n"},
      {"str/rlu_holdouts_without_default.bin", std::string("\x71\x11\x07\x23\x01", 5) + "12345     "},
      {"str/rlu_city_abbr.txt", "K1    SPRGFLD      \r\n"},
      {"str/rlu_xstate_cty.txt", "K2    07TOWN                        \r\n"},
      {"pob/pobodz.txt", "00501\r\n"},
      {"str/rlu_ext_split_congdist.txt", "012030012 00010002" "1          99        \r\n"},
      {"str/lacs.bin", std::string("\x12\x27\0\0A\0", 6) + "10" + std::string(9, '\0') + "20" + std::string(27, '\0')},
      {"str/zipmove.ndx", std::string("\3\0\0\0\4\0\5\0\6\0\0\0", 12)},
      {"str/rectype.bin", std::string("\x09\0\0\0\1\0\2\0H\0", 10)},
      {"str/crrtmultimatch.bin", "0001   0002   C001   00501   1            99           E\n"},
      {"str/commonstreets.ndx", std::string("\2\0\0\5\0\0", 6)},
      {"str/commonstreets.bin", std::string("\1\1\2\3\2", 5)},
  };
  for (const auto& [name, bytes] : expected) EXPECT_EQ(Text(files.at(name)), bytes) << name;
  EXPECT_EQ(files.at("str/rlu_ext_split_congdist.txt").size(), 41u);
  EXPECT_EQ(files.at("str/crrtmultimatch.bin").size(), 57u);
  EXPECT_EQ(files.at("str/lacs.bin").size(), 46u);
}

TEST(DirectoryWriterTest, EveryFileTheOpenReadsIsWrittenAndNoneIsEmptyButTheOptionalOnes) {
  const auto files = testkit::DirectoryWriter(testkit::DirectoryDescription{}).Files();
  for (const char* name :
       {"out/out.ndx", "out/out.chr", "out/out.bin", "out/out.zip", "out/zipdat.out", "pob/pob.ndx", "pob/pob.bin",
        "rrt/rrt.ndx", "rrt/rrt.bin", "str/strref.ndx", "str/cr.ndx", "str/lacs.bin", "str/zipmove.ndx",
        "str/zipmove.zpm", "str/commonstreets.ndx", "str/commonstreets.bin", "str/commonfirms.ndx",
        "str/commonfirms.bin", "str/strfrm.chr", "str/rectype.bin", "str/highriseuniquezip.bin",
        "str/rlu_county_codes.bin", "str/rlu_zip_county_from_cs.bin", "str/rlu_ext_county.bin",
        "str/rlu_ext_county.ndx", "str/rlu_ext_congdist.bin", "str/rlu_ext_congdist.ndx", "str/rlu_plus4_loc.bin",
        "str/rlu_plus4_loc.ndx", "str/strbin.000", "str/strbin.009"}) {
    // The assertion stops the test with the file's name, where at() below would only throw.
    ASSERT_TRUE(files.count(name)) << name;
    EXPECT_FALSE(files.at(name).empty()) << name;
  }
  // These files may be empty when nothing is described, so just their presence is checked.
  for (const char* name : {"str/rlu_nd_county_cd_cr.txt", "str/rlu_zip_split_state.txt", "str/rlu_gendel_cskey.txt",
                           "str/rlu_city_abbr.txt", "str/rlu_xstate_cty.txt", "pob/pobodz.txt",
                           "str/rlu_ext_split_county.txt", "str/rlu_ext_split_congdist.txt",
                           "str/rlu_ext_split_state.txt", "str/crrtmultimatch.bin"})
    EXPECT_TRUE(files.count(name)) << name;
  // Format 4 renames the location set, and countyRoutesInDFile moves the county routes to the name
  // ending in _d.
  testkit::DirectoryDescription old;
  old.format = 4;
  old.countyRoutesInDFile = true;
  const auto oldFiles = testkit::DirectoryWriter(old).Files();
  EXPECT_TRUE(oldFiles.count("str/rlu_loc.ndx"));
  EXPECT_FALSE(oldFiles.count("str/rlu_plus4_loc.ndx"));
  EXPECT_TRUE(oldFiles.count("str/rlu_nd_county_cd_cr_d.txt"));
}

TEST(DirectoryWriterTest, TheSizeListLivesInTheTailOfOutBinOrInCodirCsm) {
  testkit::DirectoryDescription d;
  // A listed size replaces the real one in the list; the file itself is not changed to match.
  d.listedSizes = {{"lacs.bin", 1}};
  d.unlisted = {"rectype.bin"};
  d.leadingSizeLines = {"zpob.bin 3"};
  const auto files = testkit::DirectoryWriter(d).Files();
  const ByteVector& bin = files.at("out/out.bin");
  // The subtractions below are unsigned and would wrap round for a shorter file.
  ASSERT_GT(bin.size(), 50000u);
  EXPECT_EQ(Text(Slice(bin, bin.size() - 6, 6)), "------");
  const std::string tail = Text(Slice(bin, bin.size() - 50000, 50000));
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: the leading lines come before the computed ones.
  EXPECT_EQ(tail.rfind("zpob.bin 3\r\n", 0), 0u);
  // The tail of 50000 bytes is not counted in out.bin's own listed size.
  EXPECT_NE(tail.find("\r\nout.bin " + std::to_string(bin.size() - 50000) + "\r\n"), std::string::npos);
  EXPECT_NE(tail.find("\r\nout.ndx " + std::to_string(files.at("out/out.ndx").size()) + "\r\n"), std::string::npos);
  EXPECT_NE(tail.find("\r\nlacs.bin 1\r\n"), std::string::npos);
  EXPECT_EQ(tail.find("rectype.bin"), std::string::npos);
  EXPECT_FALSE(files.count("codir.csm"));

  d.sizeList = testkit::SizeListSource::kCodirCsm;
  d.sizeLineEnd = "\n";
  const auto csmFiles = testkit::DirectoryWriter(d).Files();
  const std::string csm = Text(csmFiles.at("codir.csm"));
  // With the list in its own file there is no tail, so the full size is listed.
  EXPECT_NE(csm.find("\nout.bin " + std::to_string(csmFiles.at("out/out.bin").size()) + "\n"), std::string::npos);
  EXPECT_NE(Text(Slice(csmFiles.at("out/out.bin"), csmFiles.at("out/out.bin").size() - 6, 6)), "------");
}

TEST(DirectoryWriterTest, WritingLeavesHolesAndTheEarlyWarningTextBesideTheDirectory) {
  const testkit::TempDir dir;
  testkit::DirectoryDescription d;
  d.ews = std::vector<testkit::EwsRecord>{testkit::EwsRecord::Street(501, "N", "MAIN", "ST", "")};
  // Omitted and replaced files are named by their path inside the directory, as in the map of
  // Files().
  d.omitted = {"str/lacs.bin"};
  d.replaced = {{"str/rectype.bin", {1, 2}}};
  const testkit::WrittenDirectory w = testkit::DirectoryWriter(d).Write(dir.Join("dir"));
  EXPECT_EQ(w.folder, dir.Join("dir"));
  EXPECT_EQ(w.ewsFolder, dir.Join("dir") + "/ews/");
  EXPECT_EQ(testkit::ReadFile(w.ewsFolder + "ews.txt").size(), 89u);
  EXPECT_FALSE(testkit::FileExists(w.folder + "/str/lacs.bin"));
  EXPECT_EQ(testkit::ReadFile(w.folder + "/str/rectype.bin"), std::string("\1\2", 2));
  struct stat st {};
  // The size is the logical one, while st_blocks counts 512-byte units really allocated. The gap
  // between the two shows that the zero stretches were left as holes, which needs a file system
  // that supports them.
  ASSERT_EQ(::stat((w.folder + "/str/strref.ndx").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 3400298);
  EXPECT_LT(st.st_blocks * 512, 100000);
  EXPECT_EQ(w.sizes.at("str/strref.ndx"), 3400298u);
}

// Two streets of ZIP Code 15201 in wide records: an ordinary record with a
// range of its own add-on and one with a sub-range, and an FRM record
// whose extended range holds a firm with every holdout field.
testkit::DirectoryStreetBlock TwoStreets() {
  testkit::StreetRecord plain{.suffix = 5, .preDirectional = 1, .postDirectional = 2, .baseSecond = 1,
                              .flags = 0x40, .primaryName = 0x1234567, .nameType = 4, .lastLine = "ABC123"};
  plain.ranges = {{.numbers = testkit::GrossNumbers0(0x101, 0x199), .addOn = 0x1234, .flags = 0x32},
                  {.numbers = testkit::GrossNumbers0(0x201, 0x299), .flags = 0x12,
                   .subRanges = {{.low = 0x201, .high = 0x249, .oddEven = 0x10, .algorithm = 0x20, .segment = 5}}}};
  testkit::StreetRecord highRise{.suffix = 9};
  highRise.ranges = {{.numbers = testkit::GrossNumbers0(0x300, 0x300), .flags = 0x40, .extension = 7,
                      .holdouts = {{.addOn = 0x5678, .firm = true, .secondaryLow = "A", .secondaryHigh = "ABCDEFGHIJ",
                                    .addOnHigh = 0x5680, .designator = 0x85, .firmName = "ACME"}}}};
  testkit::DirectoryStreetBlock block;
  block.wide = true;
  block.routes = {{1, 9, 0x2001, 0}};
  // The last record has no ranges of its own: rangesOf = 0 makes it point at those of record 0.
  block.streets = {{{{"MAIN"}}, {plain}}, {{{"OAK"}}, {highRise, testkit::StreetRecord{.rangesOf = 0}}}};
  return block;
}

TEST(DirectoryWriterTest, TheStreetDataLeadsFromTheReferenceIndexToEveryArea) {
  testkit::DirectoryDescription d;
  d.zips = {{.zip = 15201, .streets = testkit::DirectoryStreetData{.county = 3, .district = 4, .block = TwoStreets()}}};
  const auto files = testkit::DirectoryWriter(d).Files();
  const ByteVector& index = files.at("str/strref.ndx");
  const ByteVector& file = files.at("str/strbin.001");
  const std::size_t entry = 298 + 34 * 15201;
  // Start and size count from the beginning of strbin.001. So do the entry's later offsets, which
  // is why start is subtracted from them further down.
  const std::uint32_t start = Be32(index, entry), size = Be32(index, entry + 4);
  EXPECT_EQ(start, 4u);
  ASSERT_EQ(file.size(), start + size);
  EXPECT_EQ(Slice(index, entry + 24, 9), (ByteVector{0, 1, 0, 0, 0, 0, 3, 0, 4}));
  // Pointers inside the street data count from its own first byte, so the rest of the test reads
  // from this slice.
  const ByteVector data = Slice(file, start, size);
  EXPECT_EQ(Le32(data, 72), 8u);
  EXPECT_EQ(Slice(data, 96, 8), testkit::CarrierRouteEntries({{1, 9, 0x2001, 0}}));
  EXPECT_EQ(Slice(data, 88, 8), (ByteVector{0, 2, 0, 0, 0, 1, 1, 0}));  // streets, firms, wide
  // The street list: first record and count, 16-bit little-endian each.
  EXPECT_EQ(Slice(data, Be32(data, 8), 8), (ByteVector{0, 0, 1, 0, 1, 0, 2, 0}));
  const std::size_t records = Be32(data, 12);
  // The last four bytes share two values: the name number 0x1234567 low byte first, with the name
  // type above it, so the top byte is 4 << 5 | 1 = 0x81.
  ByteVector plain = {5, 0x01, 0x32, 0, 0, 1, 0, 0, 0, 0, 0x40, 2, 0, 0x67, 0x45, 0x23, 0x81};
  const ByteVector key = testkit::TarnwickPackedKey("ABC123");
  plain.insert(plain.end(), key.begin(), key.end());
  EXPECT_EQ(Slice(data, records, 22), plain);
  // Offset 7 of a record gives the place of its first range in bytes, low byte first, then the
  // count. Two ranges of 12 bytes come before this one, hence 24 and 1.
  EXPECT_EQ(Slice(data, records + 22, 13), (ByteVector{9, 0, 0x30, 0, 0, 0, 0, 24, 0, 0, 0, 1, 0}));
  EXPECT_EQ(Slice(data, records + 44 + 7, 6), (ByteVector{0, 0, 0, 0, 2, 0}));  // the first record's ranges
  const std::size_t ranges = Be32(data, 24);
  // A range with its own add-on starts with that number. The others start with the number of their
  // first table entry and a count instead. The extension adds three bytes to the third range: 3 *
  // 12 + 3 = 39.
  EXPECT_EQ(Slice(data, ranges, 39),
            (ByteVector{0x12, 0x34, 0, 0, 0x32, 0, 0, 0x01, 0x01, 0, 0x01, 0x99,     // its own add-on
                        0, 0, 1, 0, 0x12, 0, 0, 0x02, 0x01, 0, 0x02, 0x99,           // table entry 0
                        0, 1, 1, 0, 0x40, 0xC0, 0, 0x03, 0, 0, 0x03, 0, 7, 0, 0}));  // entry 1, extended
  // The high digit of each bound shares a byte with a flag: 0x201 with 0x10 gives 0x12, 0x01, and
  // 0x249 with 0x20 gives 0x22, 0x49.
  EXPECT_EQ(Slice(data, Be32(data, 32), 12), (ByteVector{0x12, 0x01, 0x22, 0x49, 5, 0, 0, 0, 0, 0x56, 0x78, 0x1F}));
  const std::size_t holdout = Be32(data, 28);
  // A text is a 4-bit length and 6-bit letter codes: 0001, 000001 and zero filling make 0x10,
  // 0x40.
  EXPECT_EQ(Slice(data, holdout, 2), (ByteVector{0x10, 0x40}));  // "A"
  EXPECT_EQ(data.at(holdout + 2) >> 4, 10);
  // Ten letters take 4 + 60 bits, or eight bytes, so the upper add-on follows at holdout + 10.
  EXPECT_EQ(Slice(data, holdout + 10, 3), (ByteVector{0x56, 0x80, 0x85}));
  // The firm-name table names entry 1 and the text's place in strfrm.chr.
  EXPECT_EQ(Slice(data, Le32(data, 20), 6), (ByteVector{0, 1, 4, 0, 0, 0}));
  const ByteVector& firms = files.at("str/strfrm.chr");
  ASSERT_EQ(firms.size(), 64u);
  EXPECT_EQ(Text(Slice(firms, 4, 4)), "ACME");
  EXPECT_EQ(Slice(firms, 8, 56), ByteVector(56, 0));
  // The name list and the firm-name area, where the entry says they land.
  const std::size_t list = Be32(index, entry + 12) - start;
  // MAIN takes its four letters and two bytes before them, and OAK likewise 3 + 2.
  EXPECT_EQ(Be32(data, 76), 217u + 6 + 5);
  // The firm-name area must begin exactly where the name list ends.
  EXPECT_EQ(list + Be32(data, 76), Be32(index, entry + 20) - start);
  EXPECT_EQ(data.at(list), 0);
  EXPECT_EQ(Slice(data, list + 217, 6), (ByteVector{5, 4, 21, 9, 1, 20}));  // MAIN, last character first
  const std::size_t area = Be32(index, entry + 20) - start;
  EXPECT_EQ(Be32(data, 84), 8u);
  EXPECT_EQ(Slice(data, area, 8), (ByteVector{0x80, 4, 5, 20, 3, 1, 0, 0xC0}));  // ACME, last character first
  EXPECT_EQ(area + 8, data.size());
  // A listed count in place of the number of records.
  testkit::DirectoryStreetBlock counted = TwoStreets();
  counted.streets[1].listedCount = 1;
  d.zips[0].streets->block = counted;
  const ByteVector again = testkit::DirectoryWriter(d).Files().at("str/strbin.001");
  // This reads the whole file, so 4 is added to the pointer and to the place it leads to. The
  // listed count becomes 1 though OAK still has two records.
  EXPECT_EQ(Slice(again, 4 + Be32(again, 4 + 8) + 4, 4), (ByteVector{1, 0, 1, 0}));
}

TEST(DirectoryWriterTest, EarlierCyclesPackTheStreetListAndNarrowTheEntries) {
  // The expected sizes of a street record, a table entry and a firm-name entry, and the bytes of
  // the second street's list entry.
  struct Case {
    int cycle;
    std::size_t record, entry, firmEntry;
    ByteVector secondStreet;
  };
  const Case cases[] = {{11, 22, 6, 6, {1, 0, 2, 0}}, {5, 22, 6, 6, {0, 4, 2, 0}}, {3, 18, 5, 2, {0, 4, 2, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cycle);
    testkit::DirectoryDescription d;
    d.cycle = c.cycle;
    d.zips = {{.zip = 15201, .streets = testkit::DirectoryStreetData{.block = TwoStreets()}}};
    const auto files = testkit::DirectoryWriter(d).Files();
    const ByteVector& file = files.at("str/strbin.001");
    const ByteVector data = Slice(file, 4, file.size() - 4);
    EXPECT_EQ(Slice(data, Be32(data, 8) + 4, 4), c.secondStreet);
    EXPECT_EQ(Be32(data, 12) - Be32(data, 8), 8u);
    // The areas lie back to back, so the distance between two pointers gives the size of the area
    // between them: here three records, and below one firm-name entry and two table entries.
    EXPECT_EQ(Le32(data, 20) - Be32(data, 12), 3 * c.record);
    EXPECT_EQ(Be32(data, 24) - Le32(data, 20), c.firmEntry);
    EXPECT_EQ(Be32(data, 32) + 2 * c.entry, Be32(files.at("str/strref.ndx"), 298 + 34 * 15201 + 12) - 4);
    EXPECT_EQ(Slice(data, Le32(data, 20), 2), (ByteVector{0, 1}));
  }
}

TEST(DirectoryWriterTest, ReferenceWordsFollowTheDirectoryWordsOrder) {
  testkit::DirectoryDescription d;
  d.littleEndianWords = true;
  d.zips = {{.zip = 15201, .streets = testkit::DirectoryStreetData{.block = TwoStreets()}},
            {.zip = 15202, .streets = testkit::DirectoryStreetData{.bytes = {1, 2}, .words = {2, 0, 0}}}};
  const auto files = testkit::DirectoryWriter(d).Files();
  const ByteVector& index = files.at("str/strref.ndx");
  const std::size_t entry = 298 + 34 * 15201, next = entry + 34;
  const std::uint32_t size = Le32(index, entry + 4);
  EXPECT_EQ(Le32(index, entry), 4u);
  // The second ZIP Code's data follows the first's directly in the same file, and its size is the
  // first of the words given with the raw bytes.
  EXPECT_EQ(Le32(index, next), 4u + size);
  EXPECT_EQ(Le32(index, next + 4), 2u);
  EXPECT_EQ(Slice(index, entry + 24, 2), (ByteVector{1, 0}));
  EXPECT_EQ(files.at("str/strbin.001").size(), 4u + size + 2);
}

TEST(DirectoryWriterTest, DatesTakeTheirTextOrBinaryForm) {
  testkit::DirectoryDescription d;
  d.date.text = "9913";
  EXPECT_EQ(Text(Slice(testkit::DirectoryWriter(d).Files().at("out/out.ndx"), 103, 4)), "9913");
  d.date = {true, "", 7, 15, 2024};
  // The year goes low byte first: 2024 is 0x07E8.
  EXPECT_EQ(Slice(testkit::DirectoryWriter(d).Files().at("out/out.ndx"), 103, 4), (ByteVector{7, 15, 0xE8, 0x07}));
  // The date field has four bytes, so a text of three characters is refused. Binary form is
  // switched off again so that the text is used.
  d.date.text = "123";
  d.date.binary = false;
  EXPECT_THROW(testkit::DirectoryWriter(d).Files(), std::invalid_argument);
}

TEST(EwsTextTest, RecordsTakeTheirColumns) {
  const ByteVector text = testkit::EwsText(
      {testkit::EwsRecord::Header(7, 15, 2024), testkit::EwsRecord::Street(1203, "N", "ELM", "ST", "SW")});
  // Two records of 87 characters plus CR LF.
  ASSERT_EQ(text.size(), 178u);
  EXPECT_EQ(Text(Slice(text, 0, 1)), "C");
  EXPECT_EQ(Text(Slice(text, 19, 10)), "07/15/2024");
  EXPECT_EQ(Text(Slice(text, 87, 2)), "\r\n");
  EXPECT_EQ(Text(Slice(text, 89, 41)), "01203N ELM                         ST  SW");
}

TEST(EwsTextTest, TheStructuresFollowTheFormatsExamples) {
  const std::map<std::string, int> directionals = {{"N", 1}, {"S", 2}};
  const std::map<std::string, int> suffixes = {{"ST", 108}, {"AVE", 3}};
  const testkit::EwsStructures s = testkit::ExpectedEwsStructures(
      {testkit::EwsRecord::Header(7, 15, 2024), testkit::EwsRecord::Street(600, "", "OAK", "ST", ""),
       testkit::EwsRecord::Street(501, "N", "OAK", "ST", ""), testkit::EwsRecord::Street(501, "", "ELM", "AVE", "S"),
       testkit::EwsRecord::Street(501, "", "OAK", "XX", "N")},
      directionals, suffixes);
  // Names are sorted, stored once and ended by a zero, so OAK starts at 4 for both ZIP Codes.
  EXPECT_EQ(Text(s.names), std::string("ELM\0OAK\0", 8));
  // 501: ELM (one item), OAK (two items, in record order); 600: OAK.
  EXPECT_EQ(s.entries, (ByteVector{11, 0, 1, 0, 0, 0, 0, 0, 0, 3, 2,                 //
                                   14, 0, 2, 0, 4, 0, 0, 0, 1, 108, 0, 0, 0, 1,      //
                                   11, 0, 1, 0, 4, 0, 0, 0, 0, 108, 0}));
  // After the date come ten bytes per ZIP Code, in ascending order despite the input: number,
  // offset into the entries, and how many. 600 starts at 11 + 14 = 25.
  EXPECT_EQ(s.index, (ByteVector{7, 0, 15, 0, 0xE8, 7,  //
                                 0xF5, 1, 0, 0, 0, 0, 0, 0, 2, 0, 0x58, 2, 0, 0, 25, 0, 0, 0, 1, 0}));
}

TEST(EwsTextTest, AHeaderInTheLastRecordYieldsNoStreet) {
  const testkit::EwsStructures s =
      testkit::ExpectedEwsStructures({testkit::EwsRecord::Header(1, 2, 2003)}, {}, {});
  EXPECT_TRUE(s.names.empty());
  EXPECT_TRUE(s.entries.empty());
  EXPECT_EQ(s.index, (ByteVector{1, 0, 2, 0, 0xD3, 7}));
}

TEST(UsageFileTest, ListsAndCountersTakeTheirPlaces) {
  const ByteVector bytes = testkit::UsageFileBytes({{5, 6}, {7}, {{0, 9}, {999, 0x40000000}}, std::nullopt, 12});
  ASSERT_EQ(bytes.size(), 4072u);
  EXPECT_EQ(Le32(bytes, 0), 2u);
  EXPECT_EQ(Le32(bytes, 8), 6u);
  // The given 12 stands in place of the second list's real length, 1; the first list, with no such
  // override, keeps its own count of 2.
  EXPECT_EQ(Le32(bytes, 36), 12u);
  EXPECT_EQ(Le32(bytes, 40), 7u);
  EXPECT_EQ(Le32(bytes, 72), 9u);
  // Counters start at 72 with four bytes each, so number 999 is at 72 + 3996, the last word of the
  // file.
  EXPECT_EQ(Le32(bytes, 4068), 0x40000000u);
}

}  // namespace
