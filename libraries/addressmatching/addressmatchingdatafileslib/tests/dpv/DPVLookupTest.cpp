// The DPV lookup on written DPV.cas and DSF.cas files: delivery-point keys
// worked out by hand from the key rules, the letters and footnotes of each
// case, and the per-thread key cache.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "AddressCasSample.h"
#include "datafiles/DPVFile.h"
#include "testing/dpv_cas.h"
#include "testing/dpv_keys.h"
#include "testing/sha256.h"
#include "testing/tempdir.h"

namespace {

namespace DF = AddressMatching::DataFiles;
using DF::CDPVFileInterface;
using DF::CDSFFileInterface;
using DF::DPVLookupInput;
using DF::DPVLookupResult;

// Keys of ZIP+4 12345-6789 (not in the map, so its add-on stays 6789): the
// 16 digits 12345, 6789 and the last seven digits of primary, designator and
// secondary, times 1,000, plus 27 x the second letter's code and the first
// letter's code (blank 0, A 1 ... Z 26), letters counted from the end.
constexpr std::uint64_t kKey100 = 1234567890000100000ull;     // "100"
constexpr std::uint64_t kKey100A = 1234567890000100001ull;    // "100A": letter A
constexpr std::uint64_t kKey200 = 1234567890000200000ull;     // "200"
constexpr std::uint64_t kKey300 = 1234567890000300000ull;     // "300"
constexpr std::uint64_t kKey400 = 1234567890000400000ull;     // "400"
constexpr std::uint64_t kKey500 = 1234567890000500000ull;     // "500"
// With no digits in any part the seven-digit field stays zero, so the key is the nine digits of
// the ZIP+4 followed by ten zeros.
constexpr std::uint64_t kKeyBlank = 1234567890000000000ull;   // no primary number
// "600" and "12" run together as 60012, which fills the seven-digit field as 0060012; times 1,000
// that leaves 000 for the absent letters.
constexpr std::uint64_t kKey600Apt12 = 1234567890060012000ull;  // "600", APT 12: the designator leaves the key

// The record holds a digest of the key, not the key itself, so a lookup can match only by building
// the very same number. Bit 0 of flags0 makes the delivery point confirmed and bit 1 marks a CMRA,
// hence 0x01 and 0x03 in the tests. The default ZIP Code is the one that Input() asks for.
testkit::DpvRecord Record(std::uint64_t key, std::uint8_t flags0, std::uint8_t flags1 = 0, std::uint8_t code = 0,
                          std::uint8_t count = 0, std::uint32_t zip = 12345) {
  testkit::DpvRecord r;
  r.zip = zip;
  r.digest = testkit::KeyDigest(key);
  r.flags0 = flags0;
  r.flags1 = flags1;
  r.code = code;
  r.count = count;
  return r;
}

// ZIP Code and add-on are fixed to 12345-6789 because the key constants are built on them:
// Input("100") leads to kKey100. The defaults describe a matched street address without secondary;
// a case that needs anything else changes the returned copy.
DPVLookupInput Input(const char* primary, char type = 'S', const char* secondary = "", const char* designator = "") {
  DPVLookupInput in;
  in.zip = "12345";
  in.addon = "6789";
  in.primary = primary;
  in.secondary = secondary;
  in.designator = designator;
  in.recordType = type;
  in.matched = true;
  return in;
}

class DPVLookupTest : public ::testing::Test {
 protected:
  // ASSERT_FALSE needs a function that returns void, so the reader comes in by reference instead
  // of being returned. A failed assertion leaves this helper, not the test that called it.
  void Open(CDPVFileInterface& reader, const testkit::DpvCas& cas, const char* name) {
    const auto error = reader.Open(sample::LocationOf(dir.WriteFile(name, testkit::WriteDpvCas(cas).bytes)));
    ASSERT_FALSE(error.IsError()) << error.message;
  }
  // Each call starts with a result of its own, so letters seen by a test cannot be left over from
  // an earlier lookup through the output parameter.
  DPVLookupResult Look(CDPVFileInterface& reader, const DPVLookupInput& in) {
    DPVLookupResult result;
    reader.Lookup(in, result);
    return result;
  }

  // Readers are locals of a test or members of a derived fixture, so they are destroyed before
  // this directory object is.
  testkit::TempDir dir;
};

// The expected keys are literals, and both the reader's BuildKey and the test writers'
// DeliveryPointKey are held against them. Comparing the two with each other alone would miss a
// mistake they share.
TEST_F(DPVLookupTest, KeysFollowTheKeyRules) {
  testkit::DpvCas cas;
  cas.map = {{123450001, 77}};
  CDPVFileInterface reader;
  Open(reader, cas, "DPV.cas");
  struct Case {
    const char* zip4;
    const char* primary;
    const char* designator;
    const char* secondary;
    std::uint64_t key;
  };
  // The digits of the parts are joined after each part has been rewritten: "7" becomes "700" and
  // "1/2" becomes "99", giving 0070099. The letters have room for two: in "12A" with "STE" the
  // last two are E (5) and T (20), so 27 x 20 + 5 = 545, and the S and the A drop out.
  const Case cases[] = {
      {"123456789", "100", "", "", kKey100},
      {"123456789", "0012", "", "", 1234567890000012000ull},  // leading zeros go
      {"123456789", "12", "", "", 1234567890000012000ull},
      {"123456789", "5", "", "", 1234567890000500000ull},     // one digit becomes "500"
      {"123456789", "1111", "", "", 1234567890002345000ull},  // a repeated digit is replaced
      {"123456789", "12 1/2", "", "", 1234567890001299000ull},  // the half becomes "9/9"
      {"123456789", "7", "", "1/2", 1234567890070099000ull},    // so does a secondary half
      {"123456789", "10", "APT", "NORTH", 1234567890000010014ull},  // "NORTH" is "N"; the designator goes
      {"123456789", "10", "APT", "0012", 1234567890001012000ull},   // "0012" is "12"
      {"123456789", "12A", "STE", "", 1234567890000012545ull},      // letters E, then T
      {"123456789", "600", "APT", "12", kKey600Apt12},
      {"123450001", "100", "", "", 1234500770000100000ull},  // the map's add-on 0077
  };
  for (const Case& c : cases) {
    // The copies below write the characters without a terminator, so a new record for each case
    // keeps the tail of a longer string from showing behind a shorter one. The ZIP+4 copy takes
    // exactly nine characters, which each case must supply.
    DF::DPVKeyRecord key;
    std::copy(c.zip4, c.zip4 + 9, key.zip4.begin());
    std::copy(c.primary, c.primary + std::strlen(c.primary), key.primary.begin());
    std::copy(c.designator, c.designator + std::strlen(c.designator), key.designator.begin());
    std::copy(c.secondary, c.secondary + std::strlen(c.secondary), key.secondary.begin());
    EXPECT_EQ(reader.BuildKey(key), c.key) << c.primary << "|" << c.designator << "|" << c.secondary;
    // The test writers' own key agrees with the hand-derived one.
    EXPECT_EQ(testkit::DeliveryPointKey({c.zip4, c.primary, c.designator, c.secondary}, {{123450001u, 77u}}), c.key)
        << c.primary << "|" << c.designator << "|" << c.secondary;
  }
}

// Gives its tests a reader already opened on one small file. What is left out matters too: "999"
// and "100A" have no record, and "600" has one only together with its secondary 12.
class DPVLetters : public DPVLookupTest {
 protected:
  void SetUp() override {
    testkit::DpvCas cas;
    cas.records = {Record(kKey100, 0x01),
                   Record(kKey200, 0x01),
                   Record(kKey300, 0x01, 0, 6),
                   Record(kKey400, 0x01, 0, 3),
                   Record(kKey500, 0x03),  // a CMRA
                   Record(kKeyBlank, 0x01),
                   Record(kKey600Apt12, 0x01)};
    Open(reader, cas, "DPV.cas");
  }
  CDPVFileInterface reader;
};

TEST_F(DPVLetters, GiveTheLettersAndFootnotesOfEachCase) {
  struct Case {
    const char* what;
    DPVLookupInput in;
    char confirmation;
    char second;
    const char* footnotes;
  };
  // Takes the input by value, so a case can start from Input(), switch on one option and still be
  // written as a single expression in the table.
  auto with = [](DPVLookupInput in, const std::function<void(DPVLookupInput&)>& change) {
    change(in);
    return in;
  };
  // Footnotes are two-character codes strung together, so "AABBCC" is AA, BB and CC. Where the
  // full key has no record, the shorter one decides: "100A" misses, "100" is found, and the answer
  // is S with TA. The box case with add-on 0001 needs that change because kKeyBlank is recorded
  // for 6789 and would otherwise give D. Without an add-on or a needed primary number both letters
  // stay blank.
  const Case cases[] = {
      {"confirmed street", Input("100"), 'Y', 'Y', "AABB"},
      {"absent street", Input("999"), 'N', 'N', "AAM3"},
      {"absent PO box", Input("999", 'P'), 'N', 'N', "AAP3"},
      {"absent box without number", with(Input("", 'R'), [](auto& i) { i.addon = "0001"; }), 'N', 'N', "AAP1"},
      {"confirmed box without number", Input("", 'P'), 'D', 'D', "AAP1"},
      {"high-rise without secondary", Input("200", 'H'), 'D', 'D', "AAN1"},
      {"high-rise, building only", Input("200", 'H', "5", "APT"), 'S', 'S', "AAC1"},
      {"street, building only", Input("100", 'S', "5", "APT"), 'S', 'Y', "AABBCC"},
      {"confirmed secondary", Input("600", 'H', "12", "APT"), 'Y', 'Y', "AABB"},
      {"trailing letter", with(Input("100A"), [](auto& i) { i.allowTrailingAlpha = true; }), 'S', 'Y', "AABBTA"},
      {"trailing letter not allowed", Input("100A"), 'N', 'N', "AAM3"},
      {"CMRA with PMB", with(Input("500"), [](auto& i) { i.pmb = "12"; }), 'Y', 'Y', "AABBRR"},
      {"CMRA without PMB", Input("500"), 'Y', 'Y', "AABBR1"},
      {"phantom route", with(Input("100"), [](auto& i) { i.phantomRoute = true; }), 'Y', 'R', "AABBR7"},
      {"phantom route, absent", with(Input("999"), [](auto& i) { i.phantomRoute = true; }), 'N', 'N', "AAM3"},
      {"code 6 without secondary", Input("300"), 'D', 'D', "AAN1"},
      {"code 6, building only", Input("300", 'S', "5", "APT"), 'S', 'S', "AAC1"},
      {"code 6, trailing letter", with(Input("300A"), [](auto& i) { i.allowTrailingAlpha = true; }), 'S', 'S',
       "AAN1TA"},
      {"code 3", Input("400"), 'N', 'N', "AABB"},
      {"military", with(Input("100"), [](auto& i) { i.military = true; }), 'Y', 'Y', "AAF1"},
      {"general delivery", Input("100", 'G'), 'Y', 'Y', "AAG1"},
      {"unique ZIP", with(Input("100"), [](auto& i) { i.uniqueZip = true; }), 'Y', 'Y', "AAU1"},
      {"no add-on", with(Input("100"), [](auto& i) { i.addon.clear(); }), ' ', ' ', "AA"},
      {"no add-on nor primary", with(Input(""), [](auto& i) { i.addon.clear(); }), ' ', ' ', "AAM1"},
      {"no add-on, unmatched", with(Input("100"), [](auto& i) {
         // Both changes are needed for A1: with the add-on cleared but the address still matched,
         // the case two rows above gives AA.
         i.addon.clear();
         i.matched = false;
       }),
       ' ', ' ', "A1"},
      {"street without primary", Input(""), ' ', ' ', "AAM1"},
      {"high-rise without primary", Input("", 'H'), ' ', ' ', "AAM1N1"},
      {"high-rise without primary, with secondary", Input("", 'H', "5"), ' ', ' ', "AAM1"},
  };
  // One reader serves the whole table, and neighbouring cases often share a key while their
  // options differ, such as military, general delivery and unique ZIP for "100". The letters must
  // therefore follow the input even when the record is the same.
  for (const Case& c : cases) {
    const DPVLookupResult r = Look(reader, c.in);
    EXPECT_EQ(r.confirmation, c.confirmation) << c.what;
    EXPECT_EQ(r.secondIndicator, c.second) << c.what;
    EXPECT_EQ(r.footnotes, c.footnotes) << c.what;
  }
}

TEST_F(DPVLetters, CopyTheRecordFieldsIntoTheResult) {
  DPVLookupInput in = Input("500");
  in.phantomRoute = true;
  const DPVLookupResult r = Look(reader, in);
  EXPECT_EQ(r.cmra, 'Y');
  EXPECT_EQ(std::string(r.flags.begin(), r.flags.end()), "NNYNNNNNNNNN");  // the phantom route sets the third
  // A blank says that no record was found, while N below says that the record was found without
  // the CMRA bit.
  EXPECT_EQ(Look(reader, Input("999")).cmra, ' ');
  EXPECT_EQ(Look(reader, Input("100")).cmra, 'N');
}

// A lookup before Open is answered through the result, with E and the footnote EX, and does not
// raise an error.
TEST_F(DPVLookupTest, AnUnopenedReaderAnswersE) {
  CDPVFileInterface reader;
  const DPVLookupResult r = Look(reader, Input("100"));
  EXPECT_EQ(r.confirmation, 'E');
  EXPECT_EQ(r.footnotes, "EX");
}

TEST_F(DPVLookupTest, LongRecordsTellBuildingsWithSecondariesFromThoseWithout) {
  testkit::DpvCas cas;
  cas.versionCode = 3566;
  // Puts the primary number straight into the key, which holds for numbers that the key rules
  // leave alone, such as 110. It would be wrong for 5, which the rules turn into 500, or for a
  // repeated digit such as 1111.
  const auto key = [](int primary) { return 1234567890000000000ull + static_cast<std::uint64_t>(primary) * 1000; };
  // The last argument is the number of secondaries at the address, and it is what separates
  // otherwise equal records: 100 and 110 differ in nothing else.
  cas.records = {Record(key(100), 0x01, 0, 0, 0), Record(key(110), 0x01, 0, 0, 2), Record(key(120), 0x01, 0, 0, 0),
                 Record(key(130), 0x01, 0, 0, 0), Record(key(140), 0x01, 0, 0, 3),
                 // The seventh result flag (bit 0 of flags1) with the list flag.
                 Record(key(150), 0x01, 0x03, 0, 2)};
  CDPVFileInterface reader;
  Open(reader, cas, "DPV.cas");
  struct Case {
    DPVLookupInput in;
    char confirmation;
    char second;
    const char* footnotes;
  };
  // With a count of 0, a confirmed street gets N1 in place of BB, and an unknown secondary gives S
  // and C1; with a count above 0 the same inputs give BB, and S with BBCC. Number 150 is refused
  // although its confirmed bit is set and its count is 2, because of its flags1.
  const Case cases[] = {
      {Input("100"), 'Y', 'Y', "AAN1"},             // no secondaries at the address
      {Input("110"), 'Y', 'Y', "AABB"},             // some
      {Input("120", 'P'), 'Y', 'Y', "AABB"},        // boxes always
      {Input("130", 'S', "5", "APT"), 'S', 'S', "AAC1"},
      {Input("140", 'S', "5", "APT"), 'S', 'Y', "AABBCC"},
      {Input("150"), 'N', 'N', "AAM3"},
  };
  for (const Case& c : cases) {
    const DPVLookupResult r = Look(reader, c.in);
    EXPECT_EQ(r.confirmation, c.confirmation) << c.in.primary;
    EXPECT_EQ(r.secondIndicator, c.second) << c.in.primary;
    EXPECT_EQ(r.footnotes, c.footnotes) << c.in.primary;
  }
  EXPECT_EQ(Look(reader, Input("110")).count, 2);
}

TEST_F(DPVLookupTest, DpvAndDsfLookupsOfOneAddressEachAnswerFromTheirOwnFile) {
  testkit::DpvCas dpv;
  dpv.records = {Record(kKey100, 0x01)};
  testkit::DpvCas dsf;
  dsf.kind = "SDSF";
  // "100" is in both files but confirmed only by DPV, and "200" is in this file alone, so an
  // answer taken from the wrong file shows at once.
  dsf.records = {Record(kKey100, 0x00, 0xE0), Record(kKey200, 0x01, 0x10)};
  CDPVFileInterface dpvReader;
  CDSFFileInterface dsfReader;
  Open(dpvReader, dpv, "DPV.cas");
  Open(dsfReader, dsf, "DSF.cas");
  // The lookups alternate between the readers with the same key. A cache that compared keys
  // without regard to the reader would give the DPV answer Y to the DSF lookup of "100"; the
  // second round repeats this with the caches already filled.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Look(dpvReader, Input("100")).confirmation, 'Y');
    EXPECT_EQ(Look(dsfReader, Input("100")).confirmation, 'N');
    EXPECT_EQ(Look(dpvReader, Input("200")).confirmation, 'N');
    const DPVLookupResult dsf200 = Look(dsfReader, Input("200"));
    EXPECT_EQ(dsf200.confirmation, 'Y');
    EXPECT_EQ(dsf200.flags[0], 'Y');  // bit 4 of flags1: a DSF2 flag of the DSF record
  }
}

TEST_F(DPVLookupTest, ALookupOfOneOfTheLastFourKeysOnOneThreadReusesItsRecord) {
  testkit::DpvCas cas;
  cas.records = {Record(kKey100, 0x01), Record(kKey200, 0x01)};
  CDPVFileInterface reader;
  Open(reader, cas, "DPV.cas");
  EXPECT_EQ(Look(reader, Input("100")).confirmation, 'Y');
  // The same file, same size, with neither record confirmed.
  cas.records = {Record(kKey100, 0x00), Record(kKey200, 0x00)};
  dir.WriteFile("DPV.cas", testkit::WriteDpvCas(cas).bytes);
  EXPECT_EQ(Look(reader, Input("100")).confirmation, 'Y');  // not searched again
  EXPECT_EQ(Look(reader, Input("200")).confirmation, 'N');
  EXPECT_EQ(Look(reader, Input("100")).confirmation, 'Y') << "one of the reader's last four keys";
  for (const char* other : {"300", "400", "500"}) EXPECT_EQ(Look(reader, Input(other)).confirmation, 'N') << other;
  EXPECT_EQ(Look(reader, Input("100")).confirmation, 'N') << "four other keys came since";
  // A reader opened anew never answers from what the old one cached.
  cas.records = {Record(kKey100, 0x01)};
  Open(reader, cas, "DPV.cas");
  EXPECT_EQ(Look(reader, Input("100")).confirmation, 'Y');
}

}  // namespace
