// Concatenations (their table, lazy components, recursion, refused tables)
// and variable tuples.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "SoflTestSupport.h"
#include "suitelink/SoflConcat.h"
#include "testing/sofl_writer.h"

namespace SOFL = Ostrel::FileHandling::SOFL;
using sofltest::SoflMessage;

namespace {

using Bytes = SOFL::SequenceSchema<SOFL::IntSchema<unsigned char, 8>, SOFL::IntSchema<unsigned char, 8>>;
using Five = SOFL::ConcatSchema<std::tuple<Bytes, Bytes, Bytes, Bytes, Bytes>>;
using FiveValue = SOFL::ConcatValue<std::tuple<Bytes, Bytes, Bytes, Bytes, Bytes>>;

// Five byte lists of the given lengths (in bytes, the count byte included),
// behind a 3-byte lead and followed by a marker byte.
std::vector<std::uint8_t> FiveComponents(const std::vector<unsigned>& sizes) {
  std::vector<testkit::SoflWriter> components;
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    testkit::SoflWriter component(false);
    if (sizes[k] > 0) {
      component.Int(sizes[k] - 1, 8);
      for (unsigned i = 1; i < sizes[k]; ++i) component.Int(10 * k + i, 8);
    }
    components.push_back(component);
  }
  testkit::SoflWriter out(false);
  out.Int(0xABCDEF, 24);
  testkit::WriteSoflConcat(out, components);
  out.Int(0x5A, 8);
  return out.bytes();
}

TEST(SoflConcatTest, StartsFollowTheTableAndTheStreamEndsAfterTheLastComponent) {
  const testkit::TempDir dir;
  const auto stream = sofltest::StreamOver(dir, FiveComponents({10, 20, 0, 5, 7}));
  stream->SeekBits(24);
  const Five::Value value = Five().Read(stream, false);
  // The lead takes 24 bits and the table five 64-bit lengths. The lengths are in bytes, so the
  // 10-byte first component puts the second at p + 80. The empty third one shares its start with
  // the fourth, at p + 240.
  const std::uint64_t p = 24 + 5 * 64;
  const std::vector<std::uint64_t> starts{p, p + 80, p + 240, p + 240, p + 280};
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(value->Start(k), starts[k]) << k;
  // All five take 42 bytes, or 336 bits; reading the marker shows that the stream stands just
  // behind them.
  EXPECT_EQ(stream->TellBits(), p + 336);
  EXPECT_EQ(stream->ReadByte(), 0x5A);
}

TEST(SoflConcatTest, ComponentsLoadOnceAndOnlyWhenAskedFor) {
  const testkit::TempDir dir;
  const auto stream = sofltest::StreamOver(dir, FiveComponents({10, 20, 1, 5, 7}));
  stream->SeekBits(24);
  int calls = 0;
  const Bytes bytes;
  // A component's schema comes from its function, so the number of calls shows how many components
  // were loaded.
  const auto counted = [&](FiveValue&) {
    ++calls;
    return bytes;
  };
  const auto value = Five(Five::Functions(counted, counted, counted, counted, counted)).Read(stream, false);
  const auto& fourth = value->Get<3>();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(value->IsLoaded(3));
  EXPECT_FALSE(value->IsLoaded(0));
  EXPECT_FALSE(value->IsLoaded(4));
  ASSERT_EQ(fourth->Count(), 4u);
  // The fourth component has k = 3, so its last element is 10 * 3 + 4.
  EXPECT_EQ(fourth->At(3), 34);
  // Asking again must hand out the same object without another call of the function.
  EXPECT_EQ(value->Get<3>().get(), fourth.get());
  EXPECT_EQ(calls, 1);
  // A component reads through its own stream: the caller's is not moved.
  stream->SeekBits(0);
  // The second component is 20 bytes long, a count and 19 elements; index 18 holds 10 + 19.
  EXPECT_EQ(value->Get<1>()->At(18), 29);
  EXPECT_EQ(stream->TellBits(), 0u);
}

TEST(SoflConcatTest, ARecursiveComponentFailsAndCanBeAskedForAgain) {
  const testkit::TempDir dir;
  const auto stream = sofltest::StreamOver(dir, FiveComponents({1, 1, 1, 3, 1}));
  stream->SeekBits(24);
  bool recurse = true;
  const Bytes bytes;
  const auto plain = [&](FiveValue&) { return bytes; };
  // Asks for component 2 while that component is being loaded, until recurse is switched off.
  const std::function<Bytes(FiveValue&)> selfish = [&](FiveValue& v) {
    if (recurse) v.Get<2>();
    return bytes;
  };
  const auto value = Five(Five::Functions(plain, plain, selfish, plain, plain)).Read(stream, false);
  EXPECT_EQ(SoflMessage([&] { value->Get<2>(); }),
            "Concatenation component 2 has a recursive dependency on itself.");
  // The failed load must leave no trace: neither a loaded mark nor an "in progress" state that
  // would refuse the second request.
  EXPECT_FALSE(value->IsLoaded(2));
  recurse = false;
  EXPECT_EQ(value->Get<2>()->Count(), 0u);
  EXPECT_TRUE(value->IsLoaded(2));
}

// Lengths are summed into positions: a sum that wraps round 64 bits, or one
// that passes the end of the file, would start components inside other
// data. Such a table is refused.
TEST(SoflConcatTest, ATableThatPassesTheEndOfTheFileIsRefused) {
  const char* const kRefused = "Concatenation table is corrupt: its components pass the end of the file.";
  const testkit::TempDir dir;
  // The file has 54 bytes: 3 of lead, 40 of table, 10 of components and the marker. Components
  // start at byte 43, so lengths adding up to 11 just reach the end and 12 pass it.
  const std::vector<std::uint8_t> good = FiveComponents({2, 2, 2, 2, 2});
  // The wrapping cases look harmless if the sum is not checked. A length of 2^61 bytes is 2^64
  // bits, which wraps to 0. In the last case the two lengths add up to 2^61 + 1 bytes, which wraps
  // to 8 bits.
  const struct {
    const char* name;
    std::vector<std::uint64_t> lengths;
    bool refused;
  } cases[] = {
      {"as written", {2, 2, 2, 2, 2}, false},
      {"all but the marker byte", {2, 2, 2, 2, 3}, false},
      {"one byte too many", {2, 2, 2, 2, 4}, true},
      {"wraps round in bits", {std::uint64_t{1} << 61, 2, 2, 2, 2}, true},
      {"wraps round in the sum", {2, ~std::uint64_t{0} / 8, 2, 2, 2}, true},
      {"sum of two wraps to a small one", {~std::uint64_t{0} / 16, ~std::uint64_t{0} / 16 + 3, 0, 0, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes = good;
    for (std::size_t k = 0; k < 5; ++k) {
      // Overwrites the table in place, behind the 3-byte lead, with each length's highest byte
      // first; the component data stays as it was.
      for (int b = 0; b < 8; ++b) bytes[3 + 8 * k + b] = static_cast<std::uint8_t>(c.lengths[k] >> (56 - 8 * b));
    }
    const auto stream = sofltest::StreamOver(dir, bytes);
    stream->SeekBits(24);
    EXPECT_EQ(SoflMessage([&] { Five().Read(stream, false); }), c.refused ? kRefused : "no exception");
  }
}

using One = SOFL::IntSchema<unsigned char, 8>;
using Tuple2 = SOFL::VarTupleSchema<std::tuple<One, Bytes>>;
using Tuple2Value = SOFL::VarTupleValue<std::tuple<One, Bytes>>;

TEST(SoflConcatTest, VariableTupleMembersSeeTheMembersBeforeThem) {
  const testkit::TempDir dir;
  testkit::SoflWriter writer(true);
  // All fields are 8 bits wide, so bit packing and byte packing give the same bytes, and the read
  // below can use byte packing.
  writer.Int(3, 8).Int(2, 8).Int(0x41, 8).Int(0x42, 8).Int(0xFF, 8);
  const auto stream = sofltest::StreamOver(dir, writer.bytes());
  std::vector<std::string> seen;
  const auto first = [&](const Tuple2Value& v) {
    seen.push_back(std::string("first:") + (v.IsLoaded(0) ? "0" : "") + (v.IsLoaded(1) ? "1" : ""));
    return One();
  };
  // When the second member's schema is chosen, the first is already loaded and its value, 3, can
  // be used.
  const auto second = [&](const Tuple2Value& v) {
    seen.push_back(std::string("second:") + (v.IsLoaded(0) ? "0" : "") + (v.IsLoaded(1) ? "1" : "") + ":" +
                   std::to_string(v.Get<0>()));
    return Bytes();
  };
  const auto value = Tuple2(Tuple2::Functions(first, second)).Read(stream, false);
  EXPECT_EQ(seen, (std::vector<std::string>{"first:", "second:0:3"}));
  // 8 bits for the first member and 8 for the list's count; the elements of the list are still
  // ahead.
  EXPECT_EQ(stream->TellBits(), 16u);  // the last member read without skip
  EXPECT_EQ(value->Get<1>()->At(1), 0x42);
  // An empty value has no member loaded, so asking for one is an error rather than a default
  // result.
  EXPECT_EQ(SoflMessage([&] { Tuple2Value().Get<1>(); }), "Forward reference loading tuple.");
}

}  // namespace
