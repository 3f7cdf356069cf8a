/*
 * Checks the Base64 encoder and decoder by running them as filters in Boost.Iostreams chains.
 * Encode and Decode each build a fresh chain, with the filter's buffer size and, for writing, the
 * block size as parameters, so tests can vary how the data is cut up and still expect the same
 * result. DecodeError turns the decoder's exception into its text for the tests of malformed
 * input. Random data comes from fixed seeds, which makes failures repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include <boost/iostreams/copy.hpp>
#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/device/back_inserter.hpp>
#include <boost/iostreams/filtering_stream.hpp>

#include "generalcode/Base64Filters.h"

namespace {

namespace io = boost::iostreams;

// Writes data through an output chain of the encoder into a string, in
// blocks of the given size, and closes the chain.
std::string Encode(const std::string& data, std::streamsize bufferSize = 300, std::size_t block = 4096) {
  std::string text;
  io::filtering_ostream out;
  out.push(Base64_Encoder(bufferSize));
  out.push(io::back_inserter(text));
  for (std::size_t at = 0; at < data.size(); at += block) {
    out.write(data.data() + at, static_cast<std::streamsize>(std::min(block, data.size() - at)));
  }
  // Closing the chain lets the encoder put out its last group and padding; text is complete only
  // after this.
  out.reset();
  return text;
}

// Reads everything out of an input chain of the decoder over text.
std::string Decode(const std::string& text, std::streamsize bufferSize = 300) {
  std::string data;
  io::filtering_istream in;
  in.push(Base64_Decoder(bufferSize));
  // The source refers to text without copying it, so text must outlive the chain.
  in.push(io::array_source(text.data(), text.size()));
  io::copy(in, io::back_inserter(data), 4096);
  return data;
}

// The decoder's complaint about text; "" when it decodes.
std::string DecodeError(const std::string& text, std::streamsize bufferSize = 300) {
  try {
    Decode(text, bufferSize);
  } catch (const Base64FormatError& e) {
    return e.what();
  }
  return "";
}

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string data(size, '\0');
  // Bytes come straight from the generator, whose sequence the standard fixes, so a seed gives the
  // same data on each platform; a distribution would not promise that.
  for (char& c : data) c = static_cast<char>(random() & 0xFF);
  return data;
}

TEST(Base64FiltersTest, Rfc4648VectorsBothWays) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [data, text] : vectors) {
    EXPECT_EQ(Encode(data), text) << data;
    EXPECT_EQ(Decode(text), data) << text;
  }
}

TEST(Base64FiltersTest, HighBytesAreUnsigned) {
  // The bits of FF FE FD regroup as 63, 63, 59 and 61, which are "//79". The next input needs its
  // length given, as a plain literal would end at the zero byte.
  EXPECT_EQ(Encode("\xFF\xFE\xFD"), "//79");
  EXPECT_EQ(Encode(std::string("\x80\x00", 2)), "gAA=");
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Decode(Encode(all)), all);
}

TEST(Base64FiltersTest, EveryLengthModuloThreeRoundTrips) {
  for (std::size_t size : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 1022u, 1023u, 1024u, 1025u, 1026u, 3074u, 3075u, 3076u}) {
    const std::string data = RandomBytes(size, static_cast<unsigned>(size));
    const std::string text = Encode(data);
    SCOPED_TRACE(size);
    ASSERT_EQ(text.size(), (size + 2) / 3 * 4);
    // Size 4 leaves one byte over, so padding is 2: of 8 characters the last other than "=" is at
    // 5, and 8 - 5 is 3. For empty text find_last_not_of gives npos, and the unsigned subtraction
    // wraps to 1, which still agrees.
    const std::size_t padding = (3 - size % 3) % 3;
    EXPECT_EQ(text.size() - text.find_last_not_of('='), padding + 1);
    EXPECT_EQ(Decode(text), data);
  }
}

TEST(Base64FiltersTest, LongInputIsOneUnbrokenLine) {
  const std::string text = Encode(std::string(10000, 'x'));
  // 10000 bytes make 3334 groups of four, the last holding a single byte.
  ASSERT_EQ(text.size(), 13336u);
  EXPECT_EQ(text.substr(text.size() - 2), "==");
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
}

TEST(Base64FiltersTest, BlockAndBufferSizesDoNotChangeTheResult) {
  const std::string data = RandomBytes(20000, 7);
  const std::string reference = Encode(data);
  // No block size here is a multiple of three, so groups of three bytes are split between writes.
  for (std::size_t block : {1u, 2u, 5u, 1025u, 4096u}) {
    for (std::streamsize buffer : {1, 3, 300, 5000}) {
      SCOPED_TRACE(std::to_string(block) + " / " + std::to_string(buffer));
      EXPECT_EQ(Encode(data, buffer, block), reference);
      EXPECT_EQ(Decode(reference, buffer), data);
    }
  }
}

// A buffer smaller than the padding takes it over several flushes (two "="
// through a one-character buffer once never finished).
TEST(Base64FiltersTest, PaddingPassesThroughTheSmallestBuffers) {
  const char* const expected[] = {"", "Yg==", "YmM=", "YmNk", "YmNkZQ==", "YmNkZWY="};
  for (std::size_t length = 0; length < std::size(expected); ++length) {
    const std::string data = std::string("bcdef").substr(0, length);
    for (std::streamsize buffer = 1; buffer <= 4; ++buffer) {
      EXPECT_EQ(Encode(data, buffer, 1), expected[length]) << length << " / " << buffer;
    }
  }
}

TEST(Base64FiltersTest, RandomBytesRoundTrip) {
  std::mt19937 random(20240101);
  for (int round = 0; round < 40; ++round) {
    const std::string data = RandomBytes(random() % 6000, random());
    // The added 1 keeps the sizes above 0; with a block of 0 the loop in Encode would not advance.
    ASSERT_EQ(Decode(Encode(data, 1 + random() % 400, 1 + random() % 5000), 1 + random() % 400), data);
  }
}

TEST(Base64FiltersTest, MalformedTextIsRejected) {
  struct Case {
    std::string text;
    std::string reason;  // part of the message
  };
  // Offsets count from 0 over the whole text. "Zh==" fails because "h" is 33, binary 100001, and
  // its low four bits, which belong to no byte, are not zero; in "Zm9=" the "9" is 61 and leaves
  // its low two bits as 01.
  const Case cases[] = {
      {"Zm9v!mFy", "character 0x21 at offset 4 is not in the Base64 alphabet"},
      {" Zm9v", "character 0x20 at offset 0"},
      {"Zm9v\nYmFy", "character 0x0A at offset 4"},
      {"Zm9vYmFy\r\n", "character 0x0D at offset 8"},
      {"Zm9v\xC3\xA9", "character 0xC3 at offset 4"},
      {"Zm9", "inside a group of four"},
      {"Z", "inside a group of four"},
      {"Zm9vYg=", "inside a group of four"},
      {"Zm9vYmFyZ", "inside a group of four"},
      {"=Zm9", "\"=\" at offset 0 stands where data is expected"},
      {"Z===", "\"=\" at offset 1"},
      {"Zm=v", "character 0x76 at offset 3 follows \"=\""},
      {"Zg==Zg==", "character 0x5A at offset 4 follows the padding"},
      {"Zm8==", "character 0x3D at offset 4 follows the padding"},
      {"Zh==", "bits set"},
      {"Zm9=", "bits set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (std::streamsize buffer : {1, 300}) {
      const std::string error = DecodeError(c.text, buffer);
      // Searching back from position 0 tests the start of the message. Text that decodes gives "",
      // which fails here.
      EXPECT_EQ(error.rfind("Malformed Base64 text: ", 0), 0u) << error;
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
  }
}

TEST(Base64FiltersTest, DamageDeepInLongTextIsFound) {
  std::string text = Encode(RandomBytes(30000, 3));
  text[25000] = '*';
  EXPECT_NE(DecodeError(text).find("offset 25000"), std::string::npos);
  text = Encode(RandomBytes(30000, 3));
  // 30000 bytes encode to 40000 characters without padding, so removing one leaves three in the
  // last group.
  text.pop_back();
  EXPECT_NE(DecodeError(text).find("inside a group of four"), std::string::npos);
}

}  // namespace
