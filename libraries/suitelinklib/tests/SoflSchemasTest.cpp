// Repeats, tuples, sequences with their iterators and searches, and maps, in
// both packings, from memory and from a file.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "SoflTestSupport.h"
#include "suitelink/SoflMap.h"
#include "suitelink/SoflSchemas.h"
#include "testing/sofl_writer.h"

namespace SOFL = Ostrel::FileHandling::SOFL;
using sofltest::CursorOver;
using sofltest::SoflMessage;

namespace {

using Int30 = SOFL::IntSchema<int, 30>;
using Int14 = SOFL::IntSchema<int, 14>;
using Count32 = SOFL::IntSchema<unsigned int, 32>;
using Pair = SOFL::TupleSchema<std::tuple<Int30, Int14>>;
using PairSequence = SOFL::SequenceSchema<Pair, Count32>;
using ByteString = SOFL::SequenceSchema<SOFL::IntSchema<char, 8>, SOFL::IntSchema<unsigned char, 8>>;
using Words = SOFL::SequenceSchema<ByteString, Count32>;
using Hash = SOFL::RepeatSchema<SOFL::IntSchema<unsigned char, 8>, 8>;
using HashRecord = SOFL::TupleSchema<std::tuple<Hash, SOFL::RepeatSchema<SOFL::IntSchema<char, 8>, 4>>>;
using Records = SOFL::SequenceSchema<HashRecord, Count32>;

// Collects the characters through the iterators, so an empty byte string gives an empty text.
std::string Text(const ByteString::Value& value) {
  std::string text;
  for (auto it = value->begin(); it != value->end(); ++it) text += *it;
  return text;
}

// Where each test reads from: memory or a file, in either packing.
struct Source {
  bool bitPacked;
  bool fromFile;
};
const Source kSources[] = {{true, false}, {false, false}, {true, true}, {false, true}};

// Gives the tests one Read for all four sources. It keeps the bytes and the stream as members and
// records in end_ where the source stood afterwards, in bits from the start, so that memory and
// file can be held to the same expectations.
class SoflSchemasTest : public ::testing::TestWithParam<Source> {
 protected:
  // Reads a value with the schema from the written bytes; the memory stays
  // alive with the fixture.
  template <class Schema>
  typename Schema::Value Read(const Schema& schema, const testkit::SoflWriter& writer, bool skip = false) {
    // A value read from memory fetches its elements from these bytes later on. Another Read
    // replaces them, so a test must be done with the earlier value by then.
    bytes_ = writer.bytes();
    if (GetParam().fromFile) {
      stream_ = sofltest::StreamOver(dir_, bytes_);
      auto value = schema.Read(stream_, GetParam().bitPacked, skip);
      end_ = stream_->TellBits();
      return value;
    }
    SOFL::BitCursor cursor = CursorOver(bytes_);
    auto value = schema.Read(cursor, GetParam().bitPacked, skip);
    // Whole bytes passed plus the bits into the current byte, the same unit that TellBits gives
    // for a stream.
    end_ = static_cast<std::uint64_t>(cursor.pointer - bytes_.data()) * 8 + cursor.offset;
    return value;
  }

  testkit::TempDir dir_;
  std::vector<std::uint8_t> bytes_;
  SOFL::StreamPtr stream_;
  std::uint64_t end_ = 0;
};

// A pair takes 30 + 14 = 44 bits when bit-packed and 4 + 2 bytes, 48 bits, when byte-packed.
// Behind the 32-bit count, element 2 therefore starts at bit 120 or 128, and can be reached
// without reading the ones before it.
TEST_P(SoflSchemasTest, FixedWidthElementsLieAtStartPlusIndexTimesWidth) {
  const bool packed = GetParam().bitPacked;
  testkit::SoflWriter writer(packed);
  writer.Count(3).Int(111111111, 30).Int(1, 14).Int(222222222, 30).Int(9999, 14).Int(0x3FFFFFFF, 30).Int(8191, 14);
  const PairSequence::Value sequence = Read(PairSequence(), writer);
  EXPECT_EQ(sequence->Count(), 3u);
  EXPECT_EQ(end_, 32u);  // left at the first element
  EXPECT_EQ(Pair().Width(packed), packed ? 44u : 48u);
  EXPECT_EQ(sequence->At(2), std::make_tuple(0x3FFFFFFF, 8191));
  EXPECT_EQ(sequence->At(0), std::make_tuple(111111111, 1));
  auto it = sequence->begin();
  it += 1;
  EXPECT_EQ(std::get<1>(*it), 9999);
  EXPECT_EQ(sequence->end() - sequence->begin(), 3);
  // With skip the source moves past every element.
  Read(PairSequence(), writer, true);
  // Three elements end at bit 164 when bit-packed and at bit 176 when byte-packed.
  EXPECT_EQ(end_, 32u + 3 * (packed ? 44u : 48u));
}

// Strings differ in length, so an element's place is known only after the ones before it have been
// walked. The empty string in the middle checks that the walk still advances by its length byte.
TEST_P(SoflSchemasTest, VariableWidthElementsAreWalkedInOrder) {
  testkit::SoflWriter writer(GetParam().bitPacked);
  writer.Count(3).ByteString("THE").ByteString("").ByteString("INC").Int(7, 8);
  const Words::Value words = Read(Words(), writer, true);
  std::vector<std::string> texts;
  for (auto it = words->begin(); it != words->end(); ++it) texts.push_back(Text(*it));
  EXPECT_EQ(texts, (std::vector<std::string>{"THE", "", "INC"}));
  // A 32-bit count, then 4, 1 and 4 bytes make 104 bits. The trailing 7 lies behind that and must
  // not be passed.
  EXPECT_EQ(end_, 32u + 8 * (1 + 3 + 1 + 1 + 3));
}

TEST_P(SoflSchemasTest, AnEmptyByteStringTakesOnlyItsLength) {
  testkit::SoflWriter writer(GetParam().bitPacked);
  writer.ByteString("").Int(0xAB, 8);
  // With no elements to pass, reading with and without skip must end at the same bit, just before
  // the 0xAB.
  for (const bool skip : {false, true}) {
    const ByteString::Value text = Read(ByteString(), writer, skip);
    EXPECT_EQ(text->Count(), 0u);
    EXPECT_EQ(end_, 8u);
  }
}

// Each record has an 8-byte hash, zero except for its last byte, and a 4-byte text such as "R1..",
// which names its index. The key 3 stands three times, so its range is [1, 4). Keys that are
// absent give an empty range at the place where they would be inserted: 2 at index 1, 5 at 4 and 9
// at the end, 5.
TEST_P(SoflSchemasTest, SearchesFindBoundsAndRanges) {
  testkit::SoflWriter writer(GetParam().bitPacked);
  const std::vector<std::uint8_t> keys{1, 3, 3, 3, 7};
  writer.Count(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    for (int b = 0; b < 7; ++b) writer.Int(0, 8);
    writer.Int(keys[i], 8);
    for (const char c : std::string("R") + std::to_string(i) + "..") writer.Int(static_cast<unsigned char>(c), 8);
  }
  const Records::Value records = Read(Records(), writer);
  // The searches pass a record and a key in either order, so both sides are turned into 8-byte
  // lists before they are compared.
  const auto less = [](const auto& a, const auto& b) {
    const auto bytesOf = [](const auto& x) {
      if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::uint8_t>) {
        return std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, x};
      } else {
        return *std::get<0>(x);
      }
    };
    return bytesOf(a) < bytesOf(b);
  };
  const struct {
    std::uint8_t key;
    std::uint32_t first;
    std::uint32_t last;
  } cases[] = {{3, 1, 4}, {1, 0, 1}, {7, 4, 5}, {0, 0, 0}, {2, 1, 1}, {5, 4, 4}, {9, 5, 5}};
  for (const auto& c : cases) {
    const auto range = SOFL::SoflEqualRange(records->begin(), records->end(), c.key, less);
    EXPECT_EQ(range.first.Index(), c.first) << int{c.key};
    EXPECT_EQ(range.second.Index(), c.last) << int{c.key};
    // The two ends of the equal range must agree with the separate lower and upper bound searches.
    EXPECT_EQ(SOFL::SoflLowerBound(records->begin(), records->end(), c.key, less).Index(), c.first);
    EXPECT_EQ(SOFL::SoflUpperBound(records->begin(), records->end(), c.key, less).Index(), c.last);
  }
  const auto middle = SOFL::SoflEqualRange(records->begin(), records->end(), std::uint8_t{3}, less);
  // The text of the first match is "R1..", so the search found the first of the three equal
  // records and not just one of them.
  EXPECT_EQ((*std::get<1>(*middle.first))[1], '1');

  // With no elements the searches must return the end without reading a record.
  testkit::SoflWriter none(GetParam().bitPacked);
  none.Count(0);
  const Records::Value empty = Read(Records(), none);
  EXPECT_TRUE(empty->begin() == empty->end());
  EXPECT_TRUE(SOFL::SoflEqualRange(empty->begin(), empty->end(), std::uint8_t{3}, less).first == empty->end());
  EXPECT_TRUE(SOFL::SoflLowerBound(empty->begin(), empty->end(), std::uint8_t{3}, less) == empty->end());
}

using Key7 = SOFL::IntSchema<unsigned char, 7>;
using ValueList = SOFL::SequenceSchema<SOFL::IntSchema<unsigned int, 16>, Count32>;
using TestMap = SOFL::MapSchema<Key7, ValueList>;

// The list of a key has key % 4 values, counting up from key * 100: 5 gives {500}, 40 gives an
// empty list and 99 gives {9900, 9901, 9902}. Entries are written in ascending key order.
testkit::SoflWriter ThreeEntryMap(bool packed, unsigned offsetWidth) {
  testkit::SoflWriter map(packed);
  std::vector<testkit::SoflMapEntry> entries;
  for (const std::uint64_t key : {5, 40, 99}) {
    testkit::SoflWriter list(packed);
    list.Count(key % 4);
    for (std::uint64_t i = 0; i < key % 4; ++i) list.Int(key * 100 + i, 16);
    entries.push_back({key, list});
  }
  testkit::WriteSoflMap(map, offsetWidth, 7, entries);
  return map;
}

TEST_P(SoflSchemasTest, MapsGiveTheirEntriesAndValues) {
  const bool packed = GetParam().bitPacked;
  // A limit of 0 leaves a map from a file on its stream; the large one lets the block be loaded
  // into memory. The entries and values must be the same both ways.
  for (const std::uint64_t limit : {0u, 1u << 20}) {
    SCOPED_TRACE(limit);
    testkit::SoflWriter writer = ThreeEntryMap(packed, 40);
    const std::size_t mapBits = writer.bitCount();
    // Data behind the map, so that the map's end differs from the end of the source.
    writer.Int(0x5A, 8);
    const TestMap::Value map = Read(TestMap(limit), writer);
    EXPECT_EQ(end_, mapBits);  // at the map end
    ASSERT_EQ(map->Size(), 3u);
    const std::vector<std::uint64_t> keys{5, 40, 99};
    for (std::uint32_t i = 0; i < 3; ++i) {
      // An entry holds an offset and a key but not the value itself; ValueAt follows the offset to
      // the list.
      const auto [offset, key] = map->Entry(i);
      EXPECT_EQ(key, keys[i]);
      const ValueList::Value list = map->ValueAt(offset);
      ASSERT_EQ(list->Count(), keys[i] % 4);
      if (list->Count() > 0) {
        // The last element is the one that shows up a wrong offset or element width: for key 99 it
        // is 9900 + 3 - 1 = 9902.
        EXPECT_EQ(list->At(list->Count() - 1), keys[i] * 100 + keys[i] % 4 - 1);
      }
    }
    if (GetParam().fromFile) {
      EXPECT_EQ(map->IsInMemory(), limit > 0);
    }
  }
  // Header 136 bits byte-packed (134 bit-packed); entries of a 40-bit
  // offset and a 7-bit key take 5 + 1 bytes (47 bits).
  EXPECT_EQ(SOFL::PackedBits(6, packed) + 128, packed ? 134u : 136u);
  EXPECT_EQ(TestMap::EntrySchema().Width(packed) + SOFL::PackedBits(40, packed), packed ? 47u : 48u);
}

// The offset width is read from the data, so a width of 0 can be detected only at run time, even
// for a map without entries.
TEST_P(SoflSchemasTest, MapOffsetWidthsAreChecked) {
  const bool packed = GetParam().bitPacked;
  testkit::SoflWriter zero(packed);
  testkit::WriteSoflMap(zero, 0, 7, {});
  EXPECT_EQ(SoflMessage([&] { Read(TestMap(), zero); }),
            "The bit width of a field must be a positive integer, not 0.");
}

INSTANTIATE_TEST_SUITE_P(Sources, SoflSchemasTest, ::testing::ValuesIn(kSources),
                         [](const ::testing::TestParamInfo<Source>& info) {
                           // Gives readable test names such as BitPackedFile. Each combination
                           // must have its own name.
                           return std::string(info.param.bitPacked ? "BitPacked" : "BytePacked") +
                                  (info.param.fromFile ? "File" : "Memory");
                         });

// A map held in memory is bounded by its block: an offset or a count beyond
// it is an error, never a read of other memory.
TEST(SoflMapTest, DamagedOffsetsAndCountsStayInsideTheBlock) {
  const char* const kPastEnd = "Attempt to read past the end of a memory block.";
  const testkit::TempDir dir;
  testkit::SoflWriter writer = ThreeEntryMap(false, 32);
  std::vector<std::uint8_t> bytes = writer.bytes();
  // Entry 1's offset (index after 17 header bytes and an 8-byte count;
  // entries of 4 + 1 bytes) points far beyond the data.
  const std::size_t offsetAt = 17 + 8 + 5;
  bytes[offsetAt] = 0x7F;
  for (const bool fromFile : {false, true}) {
    TestMap::Value map;
    if (fromFile) {
      // The limit makes the file's map load into memory, so both rounds test the same block check,
      // once on a loaded copy and once on the caller's bytes.
      map = TestMap(1 << 20).Read(sofltest::StreamOver(dir, bytes), false);
      EXPECT_TRUE(map->IsInMemory());
    } else {
      SOFL::BitCursor cursor = CursorOver(bytes);
      map = TestMap().Read(cursor, false);
    }
    // The entry itself can still be read; the error comes when its offset is followed.
    EXPECT_EQ(SoflMessage([&] { map->ValueAt(map->Entry(1).first); }), kPastEnd);
  }
  // A count read into memory that claims more elements than the block holds.
  std::vector<std::uint8_t> counted = ThreeEntryMap(false, 32).bytes();
  SOFL::BitCursor cursor = CursorOver(counted);
  const TestMap::Value map = TestMap().Read(cursor, false);
  // The last list ends the block with three 2-byte values, so its count's low byte is the seventh
  // from the end. The change is made after the map was read and still takes effect, because a
  // list's count is read when ValueAt is called.
  counted[counted.size() - 3 * 2 - 1] = 0x7F;  // low byte of the last list's count
  const ValueList::Value list = map->ValueAt(map->Entry(2).first);
  EXPECT_EQ(list->Count(), 0x7Fu);
  // The count of 127 is taken as it stands and each access is checked by itself: index 2 lies
  // inside the block, while index 3 would start at its end.
  EXPECT_EQ(list->At(2), 9902u);
  EXPECT_EQ(SoflMessage([&] { list->At(3); }), kPastEnd);
}

// Index length and data length are checked separately, each with its own message, and before the
// block they describe is used.
TEST(SoflMapTest, LengthsAreCheckedAgainstTheirSource) {
  // From memory a length above 2^31 - 1 bits is refused.
  testkit::SoflWriter big(true);
  // An offset width of 8, then an index length of 2^31 bits, one above the limit, and a data
  // length of 0.
  big.RawBits(8, 6).Int(std::uint64_t{1} << 31, 64).Int(0, 64);
  std::vector<std::uint8_t> bytes = big.bytes();
  // Room behind the header, so that the refusal is due to the length itself and not to the bytes
  // running out.
  bytes.resize(bytes.size() + 16);
  SOFL::BitCursor cursor = CursorOver(bytes);
  EXPECT_EQ(SoflMessage([&] { TestMap().Read(cursor, true); }), "Index length is too large");
  testkit::SoflWriter data(true);
  // Here the index length of 64 is acceptable, so the check goes on to the data length.
  data.RawBits(8, 6).Int(64, 64).Int(std::uint64_t{1} << 31, 64);
  bytes = data.bytes();
  // The new contents may have moved the vector's storage, so the cursor has to be made again.
  cursor = CursorOver(bytes);
  EXPECT_EQ(SoflMessage([&] { TestMap().Read(cursor, true); }), "Data length is too large.");
  // A cached map whose block the file cannot fill.
  std::vector<std::uint8_t> cut = ThreeEntryMap(false, 32).bytes();
  // The header is whole but the block it announces lacks 3 bytes, so loading it into memory must
  // fail instead of giving a partly filled map.
  cut.resize(cut.size() - 3);
  const testkit::TempDir dir;
  EXPECT_EQ(SoflMessage([&] { TestMap(1 << 20).Read(sofltest::StreamOver(dir, cut), false); }),
            "Unexpected EOF inside cached map");
}

}  // namespace
