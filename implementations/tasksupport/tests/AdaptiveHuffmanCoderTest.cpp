/*
 * Checks the adaptive Huffman coder, the start trees it works from, its bit output buffer and the
 * Base64 wrapping of protected values. Most tests push a text through Encoded and DecodeInto,
 * which build a new coder for each call, so both directions begin at the same start tree and must
 * adapt it in the same way to agree. Other tests build coded bytes by hand from LeafCode and a bit
 * writer, to pin the bit layout itself. The decoding tests also hold the coder to one rule on
 * failure: the caller's text stays what it was before the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tasksupport/AdaptiveHuffmanCoder.h"
#include "testing/bytes.h"

namespace {

using ErrorHandling::CGenericError;

// With kEscape this makes up the two symbols that are not byte values. The tree text parsed
// further down shows their numbers, 256 and 257, just above the bytes 0 to 255.
constexpr int kEndOfStream = CAdaptiveHuffmanCoder::kEndOfStream;
constexpr int kEscape = CAdaptiveHuffmanCoder::kEscape;

// The code of a leaf in a start tree, root first: at each node on the way
// from the root, 0 for the first child (an odd index) and 1 for the second.
std::vector<bool> LeafCode(const HuffmanStartTree& tree, int symbol) {
  // Stays -1 when no leaf holds the symbol. The climb below then never starts and the result is
  // empty, which callers use as the sign for "not in the tree".
  int node = -1;
  for (std::size_t i = 0; i < tree.size(); ++i) {
    if (tree[i].childIsLeaf == 1 && tree[i].child == symbol) node = static_cast<int>(i);
  }
  std::vector<bool> code;
  // Climbs from the leaf to the root, so each bit goes in at the front to end up root first. In
  // SmallestTree the end-of-stream leaf at index 1 gets the code 0 and the escape leaf at index 2
  // gets the code 1.
  for (; node > 0; node = tree[node].parent) code.insert(code.begin(), node % 2 == 0);
  return code;
}

// A coding error is reported without ending the test, and the text is returned as the coder left
// it.
std::string Encoded(const std::string& text, const HuffmanStartTree& tree = BuiltInHuffmanStartTree()) {
  CAdaptiveHuffmanCoder coder(tree);
  std::string coded = text;
  const CGenericError e = coder.EncodeText(coded);
  EXPECT_FALSE(e.IsError()) << e.message;
  return coded;
}

// The coded bytes are copied into the text first because DecodeText works in place. After a
// failure the text therefore equals the coded input, not what the caller had in it before.
CGenericError DecodeInto(const std::string& coded, std::string& text,
                         const HuffmanStartTree& tree = BuiltInHuffmanStartTree()) {
  CAdaptiveHuffmanCoder coder(tree);
  text = coded;
  return coder.DecodeText(text);
}

// The standard fixes the output of mt19937 for a given seed, so a seed names the same text on
// every platform and a failing case can be repeated. The bytes run from 0 to alphabet - 1.
std::string RandomText(std::size_t size, unsigned seed, int alphabet = 256) {
  std::mt19937 random(seed);
  std::string text(size, '\0');
  for (char& c : text) c = static_cast<char>(random() % static_cast<unsigned>(alphabet));
  return text;
}

// Three nodes: the root over the end-of-stream and escape leaves.
HuffmanStartTree SmallestTree() { return {{2, -1, 0, 1}, {1, 0, 1, kEndOfStream}, {1, 0, 1, kEscape}}; }

// A binary tree in which every inner node has two children has 2n - 1 nodes for n leaves, so 81
// leaves fit the 161 nodes. Two of the leaves are end-of-stream and escape, which leaves 79 byte
// values with a code from the start.
TEST(AdaptiveHuffmanCoderTest, BuiltInTreeHasTheShapeOfTheFormat) {
  const HuffmanStartTree& tree = BuiltInHuffmanStartTree();
  ASSERT_EQ(tree.size(), 161u);
  EXPECT_FALSE(CheckHuffmanStartTree(tree).IsError());
  std::set<int> symbols;
  int leafWeights = 0;
  for (const HuffmanNode& n : tree) {
    if (n.childIsLeaf == 1) {
      symbols.insert(n.child);
      leafWeights += n.weight;
    }
  }
  EXPECT_EQ(symbols.size(), 81u);
  EXPECT_EQ(symbols.count(kEndOfStream), 1u);
  EXPECT_EQ(symbols.count(kEscape), 1u);
  // Each inner node weighs as much as its two children together, so the root must equal the sum
  // over all leaves.
  EXPECT_EQ(tree[0].weight, leafWeights);
  // Settings hold the same tree as text.
  HuffmanStartTree parsed;
  ASSERT_FALSE(ParseHuffmanStartTree(FormatHuffmanStartTree(tree), parsed).IsError());
  EXPECT_EQ(parsed, tree);
}

// The end of the text is coded as a symbol of its own, so even an empty text gives at least one
// byte. The rest of that byte is filled up with zero bits.
TEST(AdaptiveHuffmanCoderTest, EmptyTextIsTheEndOfStreamCodeAlone) {
  const std::vector<bool> code = LeafCode(BuiltInHuffmanStartTree(), kEndOfStream);
  testkit::BitWriter w;
  for (bool bit : code) w.Bit(bit);
  w.AlignToByte();
  const std::string coded = Encoded("");
  EXPECT_EQ(coded, std::string(w.bytes().begin(), w.bytes().end()));
  std::string text = "x";
  ASSERT_FALSE(DecodeInto(coded, text).IsError());
  EXPECT_EQ(text, "");
}

TEST(AdaptiveHuffmanCoderTest, TextsRoundTrip) {
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  // The list mixes bytes with and without a leaf in the start tree. A zero byte must not end the
  // text, everyByte forces an escape for each value that has no leaf yet, and its doubled form
  // meets all those values again once they have leaves. The 5000 equal bytes pull one leaf far up
  // the tree.
  const std::string texts[] = {"a",
                               "password",
                               "S3cr3t!pa$$w0rd",
                               std::string(1, '\0'),
                               everyByte,
                               everyByte + everyByte,
                               std::string(5000, 'e'),
                               RandomText(3000, 1),
                               RandomText(3000, 2, 40)};
  for (const std::string& text : texts) {
    std::string back;
    const CGenericError e = DecodeInto(Encoded(text), back);
    ASSERT_FALSE(e.IsError()) << e.message;
    EXPECT_EQ(back, text);
  }
}

TEST(AdaptiveHuffmanCoderTest, LongTextsGoOnAfterTheWeightsAreHalved) {
  // The root starts near 300 and gains one per byte: these texts pass the
  // limit of 32,768 once and several times.
  for (const std::string& text : {RandomText(40000, 3, 90), RandomText(200000, 4), std::string(100000, 'z')}) {
    std::string back;
    const CGenericError e = DecodeInto(Encoded(text), back);
    ASSERT_FALSE(e.IsError()) << e.message;
    // Compared inside EXPECT_TRUE so that a failure does not print texts of up to 200,000 bytes.
    EXPECT_TRUE(back == text);
  }
}

TEST(AdaptiveHuffmanCoderTest, UnknownByteIsEscapedOnceThenCodedByItsOwnLeaf) {
  const HuffmanStartTree& tree = BuiltInHuffmanStartTree();
  ASSERT_TRUE(LeafCode(tree, '(').empty());  // not in the start tree
  // The first '(' is the escape code followed by its 8 bits.
  testkit::BitWriter w;
  for (bool bit : LeafCode(tree, kEscape)) w.Bit(bit);
  w.Bits('(', 8);
  // Only these bits can be predicted from the start tree. The end-of-stream code that follows is
  // taken from a tree that has already changed through the new leaf.
  const std::size_t prefixBits = LeafCode(tree, kEscape).size() + 8;
  const std::string once = Encoded("(");
  const std::string expected(w.bytes().begin(), w.bytes().end());
  for (std::size_t bit = 0; bit < prefixBits; ++bit) {
    // Bits fill each byte from the top: bit 0 is the highest bit of byte 0, and bit 10 is found in
    // byte 1 after a shift by 5.
    const bool got = (static_cast<unsigned char>(once[bit / 8]) >> (7 - bit % 8)) & 1u;
    const bool want = (static_cast<unsigned char>(expected[bit / 8]) >> (7 - bit % 8)) & 1u;
    ASSERT_EQ(got, want) << bit;
  }
  // Later occurrences are cheaper than another escape.
  const std::string many = Encoded(std::string(40, '('));
  EXPECT_LT(many.size() * 8, 40 * prefixBits);
  std::string back;
  ASSERT_FALSE(DecodeInto(many, back).IsError());
  EXPECT_EQ(back, std::string(40, '('));
}

TEST(AdaptiveHuffmanCoderTest, TextCodedWithOneTreeDoesNotComeBackWithAnother) {
  const std::string text = "correct horse battery staple";
  const std::string coded = Encoded(text, SmallestTree());
  std::string back;
  ASSERT_FALSE(DecodeInto(coded, back, SmallestTree()).IsError());
  EXPECT_EQ(back, text);
  // The wrong tree may run into an error or may happen to reach an end-of-stream code and give
  // some other text. Both outcomes are accepted, as long as the original text does not appear.
  const CGenericError e = DecodeInto(coded, back);
  EXPECT_TRUE(e.IsError() || back != text);
}

TEST(AdaptiveHuffmanCoderTest, DecodingStopsAtTheEndOfTheData) {
  const std::string coded = Encoded(RandomText(500, 5));
  // DecodeInto overwrites this value with the coded bytes, which is why the check below expects
  // the cut input and not "kept".
  std::string back = "kept";
  CGenericError e = DecodeInto(coded.substr(0, coded.size() / 2), back);
  EXPECT_EQ(e.type, 3);
  EXPECT_EQ(e.message, "End of File.");
  EXPECT_EQ(back, coded.substr(0, coded.size() / 2));  // the text is left as it was

  // Empty input has its own error, apart from data that ends too early: type 2 here, type 3 above.
  e = DecodeInto("", back);
  EXPECT_EQ(e.type, 2);
  EXPECT_EQ(e.message, "Data source buffer is NULL");
}

TEST(AdaptiveHuffmanCoderTest, EscapeOfAByteThatHasALeafIsRejected) {
  const HuffmanStartTree& tree = BuiltInHuffmanStartTree();
  // Escapes of a byte already in the tree would add a second leaf for it and,
  // repeated, run past the node table.
  testkit::BitWriter w;
  for (int i = 0; i < 300; ++i) {
    for (bool bit : LeafCode(tree, kEscape)) w.Bit(bit);
    w.Bits('e', 8);
  }
  std::string text;
  const CGenericError e = DecodeInto(std::string(w.bytes().begin(), w.bytes().end()), text);
  EXPECT_EQ(e.type, 2);
  EXPECT_EQ(e.message, "The coded data is not valid.");
}

// The coded bytes are the input's leading bytes, up to the unused low bits of
// the last one, which the coder writes as 0.
bool IsCodedPrefixOf(const std::string& coded, const std::string& input) {
  // Even an empty text codes to at least one bit, so an empty coding can't be right. It may well
  // be shorter than the input, because the decoder stops at the end-of-stream code and ignores
  // what follows.
  if (coded.empty() || coded.size() > input.size()) return false;
  const std::size_t last = coded.size() - 1;
  if (coded.compare(0, last, input, 0, last) != 0) return false;
  const auto codedLast = static_cast<unsigned char>(coded[last]);
  const auto inputLast = static_cast<unsigned char>(input[last]);
  for (int unused = 0; unused < 8; ++unused) {
    // Tries each possible number of padding bits by clearing that many low bits of the input byte.
    // With 3 unused bits the mask is 0xF8, so an input byte 0xAF matches a coded byte 0xA8.
    if (codedLast == (inputLast & (0xFFu << unused) & 0xFFu)) return true;
  }
  return false;
}

TEST(AdaptiveHuffmanCoderTest, RandomBytesNeverCrashTheDecoder) {
  // Random bytes either are refused with the coder's error, the text left as
  // it was, or decode to bytes whose coding is where the decoder stopped
  // reading them.
  int refused = 0;
  int decoded = 0;
  for (unsigned seed = 0; seed < 300; ++seed) {
    // Lengths run from 1 to 64 bytes, so that some inputs end within the first codes and others
    // last long enough to reshape the tree.
    const std::string input = RandomText(1 + seed % 64, seed);
    std::string text;
    const CGenericError e = DecodeInto(input, text);
    if (e.IsError()) {
      ++refused;
      const bool endOfData = e.type == 3 && e.message == "End of File.";
      const bool invalid = e.type == 2 && e.message == "The coded data is not valid.";
      EXPECT_TRUE(endOfData || invalid) << seed << ": " << e.type << " " << e.message;
      EXPECT_EQ(text, input) << seed;
      continue;
    }
    ++decoded;
    // Coding the decoded text again must give the same bits, because a text has just one coding: a
    // byte that has a leaf can't also be sent as an escape. If the decoder took such escapes, the
    // second coding would differ from the input.
    const std::string coded = Encoded(text);
    EXPECT_TRUE(IsCodedPrefixOf(coded, input)) << seed << ": " << coded.size() << " of " << input.size() << " bytes";
    std::string back;
    ASSERT_FALSE(DecodeInto(coded, back).IsError()) << seed;
    EXPECT_EQ(back, text) << seed;
  }
  // Both outcomes occur among these inputs.
  EXPECT_GT(refused, 0);
  EXPECT_GT(decoded, 0);
}

// The cases start from the smallest good tree and mostly break one rule at a time. The fields of a
// node are weight, parent index, leaf flag and child, where the child is a symbol for a leaf and
// the index of the first child otherwise.
TEST(AdaptiveHuffmanCoderTest, StartTreesThatCannotWorkAreRefused) {
  const HuffmanStartTree good = SmallestTree();
  ASSERT_FALSE(CheckHuffmanStartTree(good).IsError());
  struct Case {
    const char* what;
    HuffmanStartTree tree;
  };
  auto with = [&good](int node, HuffmanNode n) {
    HuffmanStartTree t = good;
    t[node] = n;
    return t;
  };
  // Where a weight is the point, the sums are kept right so that no other rule is broken: 0x4000 +
  // 0x4000 gives the root of 0x8000, and 1 + 2 gives 3 while the heavier node comes later in the
  // table. Child 2 fails for being even. Child 3 is odd, but a table of three nodes ends at index
  // 2.
  const Case cases[] = {
      {"too small", {good[0], good[1]}},
      {"too large", HuffmanStartTree(517, good[1])},
      {"root with a parent", with(0, {2, 0, 0, 1})},
      {"root too heavy", {{0x8000, -1, 0, 1}, {0x4000, 0, 1, kEndOfStream}, {0x4000, 0, 1, kEscape}}},
      {"wrong parent", with(2, {1, 1, 1, kEscape})},
      {"no escape", with(2, {1, 0, 1, 'a'})},
      {"same symbol twice", with(2, {1, 0, 1, kEndOfStream})},
      {"symbol out of range", with(2, {1, 0, 1, 258})},
      {"weights growing", {{3, -1, 0, 1}, {1, 0, 1, kEndOfStream}, {2, 0, 1, kEscape}}},
      {"zero weight", {{1, -1, 0, 1}, {1, 0, 1, kEndOfStream}, {0, 0, 1, kEscape}}},
      {"sum wrong", with(0, {3, -1, 0, 1})},
      {"child index even", with(0, {2, -1, 0, 2})},
      {"child out of the table", with(0, {2, -1, 0, 3})},
      {"leaf flag 2", with(1, {1, 0, 2, kEndOfStream})},
  };
  for (const Case& c : cases) {
    const CGenericError e = CheckHuffmanStartTree(c.tree);
    EXPECT_EQ(e.type, 2) << c.what;
    // A coder given such a tree refuses to code rather than misbehave.
    CAdaptiveHuffmanCoder coder(c.tree);
    std::string text = "abc";
    EXPECT_TRUE(coder.EncodeText(text).IsError()) << c.what;
    EXPECT_EQ(text, "abc");
  }
}

TEST(AdaptiveHuffmanCoderTest, TreeTextIsParsedStrictly) {
  HuffmanStartTree tree;
  // Spaces around entries and a semicolon after the last one are accepted.
  ASSERT_FALSE(ParseHuffmanStartTree(" 2,-1,0,1 ; 1,0,1,256;1,0,1,257;", tree).IsError());
  EXPECT_EQ(tree, SmallestTree());
  // In order: no text, a missing node, a field too few, a field too many, a letter for a number,
  // an empty entry, and a number that does not fit 32 bits. The tree is cleared each time to show
  // that a failed parse puts nothing in it.
  for (const char* bad : {"", "2,-1,0,1;1,0,1,256", "2,-1,0;1,0,1,256;1,0,1,257", "2,-1,0,1,5;1,0,1,256;1,0,1,257",
                          "2,-1,0,x;1,0,1,256;1,0,1,257", "2,-1,0,1;;1,0,1,256;1,0,1,257",
                          "2,-1,0,99999999999;1,0,1,256;1,0,1,257"}) {
    tree.clear();
    EXPECT_EQ(ParseHuffmanStartTree(bad, tree).type, 2) << bad;
    EXPECT_TRUE(tree.empty()) << bad;
  }
}

TEST(AdaptiveHuffmanCoderTest, BitOutputBufferOpensOnceGrowsAndPadsTheLastByte) {
  CBitOutputBuffer b;
  b.WriteBits(1, 1);  // not open: nothing happens
  EXPECT_EQ(b.AppendByte(1).message, "Missing Buffer");
  ASSERT_FALSE(b.Open().IsError());
  const CGenericError e = b.Open();
  EXPECT_EQ(e.type, 5);
  EXPECT_EQ(e.message, "Buffer Already Open.");
  // Whole bytes are written first so that the last three bits start a new byte. The final length
  // of 40,001 also shows that the bit written before Open left no trace.
  for (int i = 0; i < 40000; ++i) b.WriteBits(static_cast<std::uint32_t>(i & 0xFF), 8);
  b.WriteBits(0b101, 3);
  ASSERT_FALSE(b.Close().IsError());
  ASSERT_EQ(b.length(), 40001u);
  for (int i = 0; i < 40000; ++i) ASSERT_EQ(b.data()[i], i & 0xFF) << i;
  // The bits 101 sit at the top of the last byte, with five zero bits below them.
  EXPECT_EQ(b.data()[40000], 0b10100000);
  b.Reset();
  EXPECT_FALSE(b.IsOpen());
  EXPECT_FALSE(b.Open().IsError());
}

TEST(ProtectedValueTest, ValuesRoundTripThroughBase64) {
  for (const std::string& value : {std::string("hunter2"), std::string(""), RandomText(1000, 7)}) {
    CAdaptiveHuffmanCoder encoder;
    std::string text = value;
    ASSERT_FALSE(EncodeProtectedValue(encoder, text).IsError());
    // The allowed set has no line break, so the Base64 text must come out as a single line however
    // long the value is.
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // A second coder takes over, so nothing but the text itself can carry information from
    // encoding to decoding.
    CAdaptiveHuffmanCoder decoder;
    ASSERT_FALSE(DecodeProtectedValue(decoder, text).IsError());
    EXPECT_EQ(text, value);
  }
}

TEST(ProtectedValueTest, CodedZeroBytesSurviveTheBase64Stage) {
  // Find a short value whose coded bytes hold a zero byte.
  std::string value;
  // A candidate always has six bytes, so an empty value means that none has been found yet. The
  // assertion after the loop keeps the test from passing on an empty value if the search fails.
  for (unsigned seed = 0; seed < 10000 && value.empty(); ++seed) {
    const std::string candidate = RandomText(6, seed, 128);
    if (Encoded(candidate).find('\0') != std::string::npos) value = candidate;
  }
  ASSERT_FALSE(value.empty());
  CAdaptiveHuffmanCoder encoder;
  std::string text = value;
  ASSERT_FALSE(EncodeProtectedValue(encoder, text).IsError());
  CAdaptiveHuffmanCoder decoder;
  ASSERT_FALSE(DecodeProtectedValue(decoder, text).IsError());
  EXPECT_EQ(text, value);
}

TEST(ProtectedValueTest, DamagedValuesGiveErrorsAndKeepTheText) {
  CAdaptiveHuffmanCoder coder;
  std::string text = "";
  CGenericError e = DecodeProtectedValue(coder, text);
  EXPECT_EQ(e.message, "Data source buffer is NULL");

  // Cut short: the coded bytes end before the end-of-stream symbol.
  std::string full = RandomText(300, 8);
  CAdaptiveHuffmanCoder encoder;
  ASSERT_FALSE(EncodeProtectedValue(encoder, full).IsError());
  // Cuts at a multiple of 4 characters so that what remains is still well-formed Base64 and the
  // error comes from the Huffman stage. For 404 characters, half is 202 and the cut falls at 200.
  text = full.substr(0, full.size() / 2 / 4 * 4);
  CAdaptiveHuffmanCoder decoder;
  e = DecodeProtectedValue(decoder, text);
  EXPECT_EQ(e.message, "End of File.");
  EXPECT_EQ(text, full.substr(0, full.size() / 2 / 4 * 4));

  // The length is no multiple of 4, a character lies outside the alphabet, and a padding sign
  // stands before the end.
  for (const char* bad : {"abc", "a*cd", "ab=c"}) {
    text = bad;
    CAdaptiveHuffmanCoder again;
    e = DecodeProtectedValue(again, text);
    EXPECT_EQ(e.type, 2) << bad;
    EXPECT_EQ(e.message, "The protected value is not valid Base64 text.") << bad;
    EXPECT_EQ(text, bad);
  }
}

}  // namespace
