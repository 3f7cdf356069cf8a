// The hashed LACSLink tables: probes through "llk.hs1"-"llk.hs6" along a
// key's probe values, the code in base 254, the hint records, and the
// presence table of "llk.hsl". Tables are laid out by hand from the key's
// window stream, or written whole by the data-set writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "addons/lacslink/preload_data.h"
#include "addons/lacslink/record_tables.h"
#include "addons/lacslink/table_lookup.h"
#include "database/data_files/file_mapper.h"
#include "lacslink_set.h"
#include "testing/tarnwick_record_files.h"

namespace {

using testkit::AddonDigest;
using tarnwicktest::LacsLinkSetTest;

// Probe values are reduced modulo this size, so whatever value the stream gives falls inside the
// table.
constexpr std::uint32_t kTableBytes = 1u << 16;

// All keys share one ZIP, so within a digest kind the tests tell keys apart by the delivery line
// alone. The result starts zeroed, and bytes the digest does not fill stay zero.
KeyDigestBytes Digest(const std::string& line, AddonDigest kind = AddonDigest::kSha1) {
  const testkit::DpvDigest d = testkit::LacsLinkKeyDigest("15201", line, kind);
  KeyDigestBytes bytes{};
  std::copy(d.begin(), d.end(), bytes.begin());
  return bytes;
}

class LacsLinkTableLookupTest : public LacsLinkSetTest {
 protected:
  // Six tables holding the key's bytes, table t after takenBefore[t] slots
  // of 255 on the key's probe path.
  void WriteTables(const KeyDigestBytes& digest, const std::array<std::uint8_t, 6>& bytes,
                   const std::array<std::size_t, 6>& takenBefore = {}) {
    // The probe values are always drawn as for a SHA-1 key, so the digest given must be of that
    // kind and the lookup must be told false for SHA-256.
    testkit::DpvDigest seed{};
    std::copy(digest.begin(), digest.end(), seed.begin());
    const std::vector<std::uint32_t> values = testkit::LacsLinkStreamValues(seed, AddonDigest::kSha1, 200);
    // start counts from one, hence the "- 1" at each index into values. The 200 values are ample:
    // with six taken slots in each table the last index used is 31 + 6 - 1 = 36.
    std::size_t start = 1;
    for (std::size_t t = 0; t < 6; ++t) {
      std::string table(kTableBytes, '\0');
      for (std::size_t k = 0; k < takenBefore[t]; ++k) table[values[start + k - 1] % kTableBytes] = '\xff';
      // Written after the 255s, so the byte survives even if two probe values fall on the same
      // slot.
      table[values[start + takenBefore[t] - 1] % kTableBytes] = static_cast<char>(bytes[t]);
      Write("llk.hs" + std::to_string(t + 1), table);
      // The next table starts at least four values further on, and more only if more than four
      // slots were taken. With {0, 2, 0, 5, 0, 0} the six starts are 1, 5, 9, 13, 18 and 22: two
      // taken slots still move it by four, five move it by five.
      start += std::max<std::size_t>(takenBefore[t], 4);
    }
  }
  // Each record is eight characters, cut or filled with blanks, plus a line feed, which makes the
  // nine bytes of the hint layout. An empty list still creates the file, and that matters because
  // a lookup fails without it.
  void WriteHints(const std::vector<std::string>& hints) {
    std::string records;
    for (const std::string& h : hints) records += testkit::FixedText(h, 8) + "\n";
    Write("llk_hint.dat", records);
  }
};

TEST_F(LacsLinkTableLookupTest, TheFirstProbeOfEveryTableGivesCodeZeroAndABlankHint) {
  const KeyDigestBytes key = Digest("12 OAK RD");
  // A byte of 1 stands for the digit 0, since 0 is kept for an empty slot. The first five bytes
  // make the code and the sixth is the hint byte, where 254 means a blank hint.
  WriteTables(key, {1, 1, 1, 1, 1, 254});
  WriteHints({});
  const lacs::TableLookup found(key, false);
  EXPECT_TRUE(found.IsFound());
  // The code is filled with zeros to eleven digits, and the NUL behind them is part of the
  // returned string.
  EXPECT_EQ(found.GetCode(), std::string("00000000000") + '\0');
  EXPECT_EQ(found.GetHint(), "        ");
}

TEST_F(LacsLinkTableLookupTest, ATakenSlotSendsTheProbeOnAndShiftsTheNextTablesStart) {
  const KeyDigestBytes key = Digest("RR 2 BOX 7");
  // 152010101 01 in base 254: the digits lowest first, each plus one.
  const std::uint64_t code = 15201010101;
  // 15201010101 is 117 + 32 * 254 + 158 * 254^2 + 165 * 254^3 + 3 * 254^4, so the first five bytes
  // are 118, 33, 159, 166 and 4.
  auto bytes = testkit::LacsLinkValueBytes(code, 254);
  // The patterns cover a shift below the minimum of four, a mix of two and five taken slots, and
  // six in each table, where the starts become 1, 7, 13, 19, 25 and 31. A wrong start for one
  // table would read an empty slot or a foreign byte there.
  for (const std::array<std::size_t, 6> taken :
       {std::array<std::size_t, 6>{1, 0, 0, 0, 0, 0}, {0, 2, 0, 5, 0, 0}, {6, 6, 6, 6, 6, 6}}) {
    WriteTables(key, bytes, taken);
    WriteHints({});
    const lacs::TableLookup found(key, false);
    EXPECT_TRUE(found.IsFound());
    EXPECT_EQ(found.GetCode(), std::string("15201010101") + '\0');
  }
}

TEST_F(LacsLinkTableLookupTest, HintBytesNameRecordsOfTheHintFile) {
  const KeyDigestBytes key = Digest("HC 1 BOX 9");
  const struct {
    std::uint8_t hintByte;
    bool found;
    std::string hint;
  } cases[] = {
      {3, true, "THIRD HI"}, {1, true, "FIRST   "}, {254, true, "        "},
      // Beyond the file, 0 and 255 name no record: the key counts as absent.
      {4, false, "        "}, {253, false, "        "}, {0, false, "        "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.hintByte));
    // The five code bytes are valid in each case, so the hint byte alone decides whether the key
    // is found. Hint bytes count records from one: 3 gives "THIRD HINT", cut to its eight
    // characters.
    WriteTables(key, {2, 3, 4, 5, 6, c.hintByte});
    WriteHints({"FIRST", "SECOND", "THIRD HINT"});
    const lacs::TableLookup found(key, false);
    EXPECT_EQ(found.IsFound(), c.found);
    EXPECT_EQ(found.GetHint(), c.hint);
  }
}

TEST_F(LacsLinkTableLookupTest, WithoutTheHintFileNoKeyIsFound) {
  const KeyDigestBytes key = Digest("HC 1 BOX 9");
  // The hint byte 254 needs no record, yet the key is still not found, so the presence of the file
  // is itself a condition.
  WriteTables(key, {2, 3, 4, 5, 6, 254});
  EXPECT_FALSE(lacs::TableLookup(key, false).IsFound());
}

TEST_F(LacsLinkTableLookupTest, AMissingOrEmptyTableOrAnEmptySlotIsNotFound) {
  const KeyDigestBytes key = Digest("12 OAK RD");
  WriteHints({});
  WriteTables(key, {9, 9, 9, 9, 9, 254});
  // Removed after all six tables are written, so table 4 is the only reason for the miss.
  std::remove((folder.path() + "/llk.hs4").c_str());
  lacs::TableLookup missing(key, false);
  EXPECT_FALSE(missing.IsFound());
  // Tables 1 to 3 did hold bytes for this key, but a failed lookup reports the zero code and not a
  // partial one.
  EXPECT_EQ(missing.GetCode(), std::string("00000000000") + '\0');
  // All six tables are written anew before each case, so that the damage of the case before does
  // not cause the miss.
  WriteTables(key, {9, 9, 9, 9, 9, 254});
  Write("llk.hs2", "");
  EXPECT_FALSE(lacs::TableLookup(key, false).IsFound());
  WriteTables(key, {9, 9, 9, 9, 9, 254});
  // Here the five code bytes are found and only the last table has an empty slot, which is enough
  // to make the key absent.
  Write("llk.hs6", std::string(kTableBytes, '\0'));
  EXPECT_FALSE(lacs::TableLookup(key, false).IsFound());
}

TEST_F(LacsLinkTableLookupTest, TheLargestCodeHasThirteenDigits) {
  const KeyDigestBytes key = Digest("12 OAK RD");
  // Each of the five digits is 254 - 1 = 253, so the code is 254^5 - 1 = 1057227821023. Eleven
  // digits are thus a least width and not a limit.
  WriteTables(key, {254, 254, 254, 254, 254, 254});
  WriteHints({});
  const lacs::TableLookup found(key, false);
  ASSERT_TRUE(found.IsFound());
  EXPECT_EQ(found.GetCode(), std::string("1057227821023") + '\0');
}

TEST_F(LacsLinkTableLookupTest, ATableTakenThroughoutEndsTheSearch) {
  const KeyDigestBytes key = Digest("12 OAK RD");
  WriteTables(key, {2, 2, 2, 2, 2, 254});
  WriteHints({});
  // The probe meets nothing but 255 here, so the test finishes only because the lookup gives up
  // after a bounded number of probes.
  Write("llk.hs3", std::string(kTableBytes, '\xff'));
  EXPECT_FALSE(lacs::TableLookup(key, false).IsFound());
}

TEST_F(LacsLinkTableLookupTest, ManyCollidingKeysAreEachFoundWithTheirCodeAndHint) {
  for (const AddonDigest kind : {AddonDigest::kSha1, AddonDigest::kSha256}) {
    testkit::LacsLinkLookupSet set;
    set.digest = kind;
    set.hashedBytes = 4096;
    set.hints = {"H1", "H2", "H3"};
    // For i = 5 the code is 15201000035 and the hint byte is 1 + 5 % 3 = 3, which names "H3". Each
    // fourth key has 254 and therefore a blank hint.
    for (int i = 0; i < 200; ++i) {
      set.addresses.push_back({"15201", std::to_string(i) + " OAK RD", 15201000000ull + static_cast<std::uint64_t>(i) * 7,
                               static_cast<std::uint8_t>(i % 4 == 0 ? 254 : 1 + i % 3)});
    }
    WriteSet(set);
    // The first pass looks up without preloaded images, the second with them in memory, and both
    // must give the same answers.
    for (const std::int32_t mode : {0, 1}) {
      std::unique_ptr<lacs::PreloadData> images;
      if (mode == 1) images = std::make_unique<lacs::PreloadData>(lacs::PreloadData::kInMemory);
      for (int i = 0; i < 200; ++i) {
        const auto& a = set.addresses[static_cast<std::size_t>(i)];
        const lacs::TableLookup found(Digest(a.line, kind), kind == AddonDigest::kSha256);
        ASSERT_TRUE(found.IsFound()) << a.line;
        char expected[16];
        std::snprintf(expected, sizeof expected, "%011llu", static_cast<unsigned long long>(a.newCode));
        EXPECT_EQ(found.GetCode(), std::string(expected) + '\0');
        // The hint byte counts from one and the vector from zero, hence the subtraction. 254 must
        // be sorted out first, as it would index far beyond the three hints.
        EXPECT_EQ(found.GetHint(), a.hint == 254 ? "        " : testkit::FixedText(set.hints[a.hint - 1u], 8));
      }
      // The other digest kind gives other probe values.
      int foundWithOtherKind = 0;
      for (int i = 0; i < 200; ++i) {
        const auto& a = set.addresses[static_cast<std::size_t>(i)];
        // The digest bytes stay the same and only the flag is turned round, so the lookup follows
        // a different path through the same tables.
        foundWithOtherKind += lacs::TableLookup(Digest(a.line, kind), kind != AddonDigest::kSha256).IsFound();
      }
      // A few stray hits are tolerated, because a foreign path can happen to land on filled slots
      // in all six tables. The bound is a tenth of the keys.
      EXPECT_LT(foundWithOtherKind, 20);
    }
    // Drops the images before the next digest kind writes its own tables under the same names.
    ncla::ClearFileImages();
  }
}

TEST_F(LacsLinkTableLookupTest, ThePresenceTableHoldsTheWrittenKeysOnly) {
  testkit::LacsLinkLookupSet set;
  set.presenceBytes = 1u << 12;
  for (int i = 0; i < 40; ++i) {
    // The first flag is true for even house numbers only, and those are the keys the presence
    // table must hold.
    set.addresses.push_back({"15201", std::to_string(i) + " ELM ST", 1, 254, i % 2 == 0, true});
  }
  WriteSet(set);
  lacs::LlkHsl presence(tarnwicktest::kLlkHslNumber, ncla::FileMapper::kStreamReads);
  int wrongly = 0;
  for (int i = 0; i < 40; ++i) {
    const KeyDigestBytes key = Digest(std::to_string(i) + " ELM ST");
    if (i % 2 == 0) {
      EXPECT_TRUE(presence.Contains(key.data())) << i;
    } else {
      wrongly += presence.Contains(key.data());
    }
  }
  // A hashed table can claim a key that was not written but must not deny one that was. So one
  // false hit among the 20 odd numbers is allowed, while a miss on an even number fails at once.
  EXPECT_LE(wrongly, 1);
  Write("llk.hsl", "");
  lacs::LlkHsl empty(tarnwicktest::kLlkHslNumber, ncla::FileMapper::kStreamReads);
  // "0 ELM ST" was held by the table before, so the answer comes from the emptied file.
  EXPECT_FALSE(empty.Contains(Digest("0 ELM ST").data()));
}

}  // namespace
