// Arbitrary bytes read with a fixed set of SOFL schemas, in both packings,
// from memory and from a file: sequences of fixed and variable width with
// their searches, maps kept in the file and held in memory, and a variable
// tuple whose second member is a concatenation of three components. The
// first byte picks the packing and the window of the file reader; the rest
// is the data. Every read must end in values or in SOFLException.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "filehandling/SOFLException.h"
#include "suitelink/SoflConcat.h"
#include "suitelink/SoflMap.h"
#include "suitelink/SoflSchemas.h"
#include "testing/tempdir.h"

namespace {

namespace SOFL = Ostrel::FileHandling::SOFL;

using Count32 = SOFL::IntSchema<unsigned int, 32>;
using Pair = SOFL::TupleSchema<std::tuple<SOFL::IntSchema<int, 30>, SOFL::IntSchema<int, 14>>>;
using Pairs = SOFL::SequenceSchema<Pair, Count32>;
using Text = SOFL::SequenceSchema<SOFL::IntSchema<char, 8>, SOFL::IntSchema<unsigned char, 8>>;
using Texts = SOFL::SequenceSchema<Text, Count32>;
using Record = SOFL::TupleSchema<std::tuple<SOFL::RepeatSchema<SOFL::IntSchema<unsigned char, 8>, 8>,
                                            SOFL::RepeatSchema<SOFL::IntSchema<char, 8>, 4>>>;
using Records = SOFL::SequenceSchema<Record, Count32>;
using RecordMap = SOFL::MapSchema<SOFL::IntSchema<unsigned char, 7>, Records>;
using Body = SOFL::ConcatSchema<std::tuple<Pairs, Texts, RecordMap>>;
using Whole = SOFL::VarTupleSchema<std::tuple<SOFL::IntSchema<unsigned int, 16>, Body>>;
using WholeValue = SOFL::VarTupleValue<std::tuple<SOFL::IntSchema<unsigned int, 16>, Body>>;

// Caps the elements visited in one sequence, since a 32-bit count read from the input can claim
// billions of them in a few bytes.
constexpr std::uint32_t kMostElements = 24;

void FuzzPairs(const Pairs::Value& pairs) {
  const std::uint32_t n = pairs->Count() < kMostElements ? pairs->Count() : kMostElements;
  for (std::uint32_t i = 0; i < n; ++i) pairs->At(i);
  // Searches only a sequence the loop above has read in full: with 24 pairs both steps run, with
  // 25 the first 24 are read and the search is left out.
  if (pairs->Count() <= kMostElements) {
    SOFL::SoflLowerBound(pairs->begin(), pairs->end(), 12345,
                         [](const auto& a, const auto& b) {
                           // The search may pass the key on either side, so the type of the first
                           // argument tells the order: an int is the key, anything else is a pair
                           // compared by its first member.
                           if constexpr (std::is_same_v<std::decay_t<decltype(a)>, int>) {
                             return a < std::get<0>(b);
                           } else {
                             return std::get<0>(a) < b;
                           }
                         });
  }
}

void FuzzTexts(const Texts::Value& texts) {
  std::uint32_t seen = 0;
  // The step to the next text must work even when the inner loop stopped after 24 characters of a
  // longer one.
  for (auto it = texts->begin(); it != texts->end() && seen < kMostElements; ++it, ++seen) {
    const Text::Value& text = *it;
    std::uint32_t chars = 0;
    for (auto c = text->begin(); c != text->end() && chars < kMostElements; ++c, ++chars) (void)*c;
  }
}

void FuzzRecordMap(const RecordMap::Value& map) {
  const std::uint32_t n = map->Size() < kMostElements ? map->Size() : kMostElements;
  for (std::uint32_t i = 0; i < n; ++i) {
    const Records::Value records = map->ValueAt(map->Entry(i).first);
    // The last record lies furthest into the range the count claims. The test for zero keeps the
    // unsigned subtraction from wrapping.
    if (records->Count() > 0) records->At(records->Count() - 1);
    const std::uint8_t key = 0x80;
    const auto less = [](const auto& a, const auto& b) {
      if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::uint8_t>) {
        return a < (*std::get<0>(b))[0];
      } else {
        return (*std::get<0>(a))[0] < b;
      }
    };
    // Arbitrary records need not be sorted by first byte, so the range found is dropped; the
    // search just has to end or throw.
    SOFL::SoflEqualRange(records->begin(), records->end(), key, less);
  }
}

template <class Schema, class Use>
void FuzzRead(const Schema& schema, const std::vector<std::uint8_t>& bytes, const SOFL::StreamPtr& stream,
              bool bitPacked, Use use) {
  try {
    SOFL::BitCursor cursor{bytes.data(), 0, bytes.data() + bytes.size()};
    // An empty vector may have a null data pointer, so only the file read below runs then. The
    // value is used inside the try because reading its elements can throw as well.
    if (!bytes.empty()) use(schema.Read(cursor, bitPacked, true));
  } catch (const SOFL::SOFLException&) {
  }
  try {
    // The stream is shared by the reads of one input, and an earlier one leaves it wherever it
    // stopped or threw.
    stream->SeekBits(0);
    use(schema.Read(stream, bitPacked, true));
  } catch (const SOFL::SOFLException&) {
  }
}

void FuzzWhole(const SOFL::StreamPtr& stream, bool bitPacked) {
  const Body body(std::make_tuple(Pairs(), Texts(), RecordMap(64)));
  const Whole whole(Whole::Functions([](const WholeValue&) { return SOFL::IntSchema<unsigned int, 16>(); },
                                     [body](const WholeValue& v) {
                                       // Reads the 16-bit member while the second member's schema
                                       // is being chosen, so it must be available by then. Its
                                       // value does not affect the choice.
                                       v.Get<0>();
                                       return body;
                                     }));
  try {
    stream->SeekBits(0);
    const Whole::Value value = whole.Read(stream, bitPacked);
    const auto& concat = value->Get<1>();
    // Components are asked for from last to first, so the map must be found before the texts and
    // pairs are walked. Its own try keeps damage in the map from hiding the other two.
    try {
      FuzzRecordMap(concat->Get<2>());
    } catch (const SOFL::SOFLException&) {
    }
    try {
      FuzzTexts(concat->Get<1>());
    } catch (const SOFL::SOFLException&) {
    }
    FuzzPairs(concat->Get<0>());
  } catch (const SOFL::SOFLException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const testkit::TempDir dir;
  const bool bitPacked = (data[0] & 1) != 0;
  // Bits 1 to 6 give the window, 1 to 64; bit 7 drops out in the modulo. A first byte of 0x07
  // means bit packing and a window of 3 + 1 = 4.
  const std::int32_t window = 1 + (data[0] >> 1) % 64;
  const std::vector<std::uint8_t> bytes(data + 1, data + size);
  const std::string path = dir.WriteFile("fuzz.sofl", std::string(bytes.begin(), bytes.end()));
  const auto stream = std::make_shared<SOFL::BitInputStream>(path, window);
  FuzzRead(Pairs(), bytes, stream, bitPacked, FuzzPairs);
  FuzzRead(Texts(), bytes, stream, bitPacked, FuzzTexts);
  FuzzRead(RecordMap(0), bytes, stream, bitPacked, FuzzRecordMap);
  FuzzRead(RecordMap(1 << 16), bytes, stream, bitPacked, FuzzRecordMap);
  FuzzWhole(stream, bitPacked);
  return 0;
}
