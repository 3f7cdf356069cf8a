/*
 * Compresses byte strings with adaptive Huffman coding and turns the result into Base64 text and
 * back. Encode and Decode both load the start tree with InitTree, then take one symbol at a time:
 * EncodeSymbol or DecodeSymbol uses the current tree, and UpdateModel changes it afterwards. Both
 * sides must make the same changes in the same order, or the decoder reads wrong bits. Nodes sit
 * in one array by falling weight, root at 0, siblings at an odd index and the next even one;
 * slots_ maps a symbol to its leaf. Inner steps throw CGenericError, which Encode and Decode
 * return.
 */
#include "tasksupport/AdaptiveHuffmanCoder.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <new>
#include <utility>

#include <boost/iostreams/copy.hpp>
#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/device/back_inserter.hpp>
#include <boost/iostreams/filtering_stream.hpp>

#include "errorhandling/ResultCodes.h"
#include "generalcode/Base64Filters.h"
#include "platform/errors.h"

using ErrorHandling::CGenericError;
namespace ErrorType = ErrorHandling::ErrorType;
namespace ResultCode = ErrorHandling::ResultCode;

namespace {

// Both the first size of the output buffer and the step by which AppendByte grows it.
constexpr std::size_t kBufferBlock = 32767;
constexpr std::streamsize kBase64BufferSize = 300;

// The engine's start tree: 81 leaves (the end-of-stream and escape symbols,
// the digits, the letters and 17 punctuation characters) weighted by how
// often they occur in the texts protected (passwords, user names), built in
// sibling order.
const HuffmanNode kStartTree[] = {
    {322, -1, 0, 1},
    {191, 0, 0, 3},
    {131, 0, 0, 5},
    {106, 1, 0, 7},
    {85, 1, 0, 9},
    {67, 2, 0, 11},
    {64, 2, 0, 13},
    {56, 3, 0, 15},
    {50, 3, 0, 17},
    {46, 4, 0, 19},
    {39, 4, 0, 21},
    {35, 5, 0, 23},
    {32, 5, 0, 25},
    {32, 6, 0, 27},
    {32, 6, 0, 29},
    {29, 7, 0, 31},
    {27, 7, 0, 33},
    {25, 8, 0, 35},
    {25, 8, 1, 101},
    {24, 9, 0, 37},
    {22, 9, 0, 39},
    {20, 10, 0, 41},
    {19, 10, 0, 43},
    {18, 11, 1, 116},
    {17, 11, 0, 45},
    {16, 12, 0, 47},
    {16, 12, 0, 49},
    {16, 13, 0, 51},
    {16, 13, 0, 53},
    {16, 14, 0, 55},
    {16, 14, 1, 97},
    {15, 15, 1, 111},
    {14, 15, 0, 57},
    {14, 16, 1, 105},
    {13, 16, 1, 110},
    {13, 17, 1, 115},
    {12, 17, 0, 59},
    {12, 19, 0, 61},
    {12, 19, 1, 104},
    {12, 20, 1, 114},
    {10, 20, 0, 63},
    {10, 21, 0, 65},
    {10, 21, 0, 67},
    {10, 22, 0, 69},
    {9, 22, 0, 71},
    {9, 24, 1, 100},
    {8, 24, 0, 73},
    {8, 25, 0, 75},
    {8, 25, 0, 77},
    {8, 26, 0, 79},
    {8, 26, 0, 81},
    {8, 27, 0, 83},
    {8, 27, 0, 85},
    {8, 28, 0, 87},
    {8, 28, 0, 89},
    {8, 29, 1, 49},
    {8, 29, 1, 108},
    {7, 32, 0, 91},
    {7, 32, 1, 50},
    {6, 36, 0, 93},
    {6, 36, 1, 48},
    {6, 37, 1, 99},
    {6, 37, 1, 117},
    {5, 40, 1, 51},
    {5, 40, 1, 52},
    {5, 41, 1, 53},
    {5, 41, 1, 54},
    {5, 42, 1, 55},
    {5, 42, 1, 56},
    {5, 43, 1, 57},
    {5, 43, 1, 109},
    {5, 44, 1, 119},
    {4, 44, 0, 95},
    {4, 46, 0, 97},
    {4, 46, 0, 99},
    {4, 47, 0, 101},
    {4, 47, 0, 103},
    {4, 48, 0, 105},
    {4, 48, 0, 107},
    {4, 49, 0, 109},
    {4, 49, 0, 111},
    {4, 50, 0, 113},
    {4, 50, 0, 115},
    {4, 51, 0, 117},
    {4, 51, 0, 119},
    {4, 52, 0, 121},
    {4, 52, 0, 123},
    {4, 53, 0, 125},
    {4, 53, 1, 102},
    {4, 54, 1, 103},
    {4, 54, 1, 112},
    {4, 57, 1, 121},
    {3, 57, 0, 127},
    {3, 59, 1, 46},
    {3, 59, 1, 98},
    {2, 72, 0, 129},
    {2, 72, 0, 131},
    {2, 73, 0, 133},
    {2, 73, 0, 135},
    {2, 74, 0, 137},
    {2, 74, 0, 139},
    {2, 75, 0, 141},
    {2, 75, 0, 143},
    {2, 76, 0, 145},
    {2, 76, 0, 147},
    {2, 77, 0, 149},
    {2, 77, 0, 151},
    {2, 78, 0, 153},
    {2, 78, 0, 155},
    {2, 79, 0, 157},
    {2, 79, 0, 159},
    {2, 80, 1, 32},
    {2, 80, 1, 33},
    {2, 81, 1, 45},
    {2, 81, 1, 64},
    {2, 82, 1, 65},
    {2, 82, 1, 69},
    {2, 83, 1, 73},
    {2, 83, 1, 76},
    {2, 84, 1, 78},
    {2, 84, 1, 79},
    {2, 85, 1, 82},
    {2, 85, 1, 83},
    {2, 86, 1, 84},
    {2, 86, 1, 95},
    {2, 87, 1, 107},
    {2, 87, 1, 118},
    {2, 92, 1, 257},
    {1, 92, 1, 35},
    {1, 95, 1, 36},
    {1, 95, 1, 37},
    {1, 96, 1, 38},
    {1, 96, 1, 42},
    {1, 97, 1, 43},
    {1, 97, 1, 47},
    {1, 98, 1, 58},
    {1, 98, 1, 61},
    {1, 99, 1, 63},
    {1, 99, 1, 66},
    {1, 100, 1, 67},
    {1, 100, 1, 68},
    {1, 101, 1, 70},
    {1, 101, 1, 71},
    {1, 102, 1, 72},
    {1, 102, 1, 74},
    {1, 103, 1, 75},
    {1, 103, 1, 77},
    {1, 104, 1, 80},
    {1, 104, 1, 81},
    {1, 105, 1, 85},
    {1, 105, 1, 86},
    {1, 106, 1, 87},
    {1, 106, 1, 88},
    {1, 107, 1, 89},
    {1, 107, 1, 90},
    {1, 108, 1, 106},
    {1, 108, 1, 113},
    {1, 109, 1, 120},
    {1, 109, 1, 122},
    {1, 110, 1, 126},
    {1, 110, 1, 256},
    {-1, -1, -1, -1},
};

// The error of the thread's last system error; a failure even when the
// system left no error number behind.
CGenericError LastErrorFailure() {
  CGenericError error = CGenericError::FromLastError("");
  // Callers return this from catch blocks, where a value without an error would read as success.
  if (!error.IsError()) {
    error.type = ErrorType::FailedResult;
    error.result = platform::E_FAIL;
  }
  return error;
}

CGenericError InvalidTree(const std::string& text) {
  return CGenericError::CGenericErrorWithStringAndCode(ErrorType::InvalidArgument,
                                                       "Invalid protected-value coder tree: " + text,
                                                       ResultCode::InvalidArgument);
}

// Leaves the coding loops from any depth; Encode and Decode catch the error and return it.
[[noreturn]] void ThrowInvalidCode() {
  throw CGenericError::CGenericErrorWithTextAndCode(ErrorType::InvalidArgument, "The coded data is not valid.",
                                                    ResultCode::InvalidArgument);
}

// Accepts one whole decimal number with blanks or tabs around it. They are trimmed by hand because
// std::from_chars skips no leading space.
bool ParseNumber(std::string_view text, std::int32_t& value) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test rejects trailing characters, so "12x" fails although from_chars reads 12 from it;
  // a number too large for 32 bits fails through ec.
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Builds the tree on the first call and hands out the same object afterwards; initialization of a
// local static is thread-safe.
const HuffmanStartTree& BuiltInHuffmanStartTree() {
  static const HuffmanStartTree tree = [] {
    HuffmanStartTree t;
    for (const HuffmanNode& n : kStartTree) {
      // The row of four -1 values ends the table and is no node; copied along, its weight would
      // fail CheckHuffmanStartTree.
      if (n.weight == -1 && n.parent == -1 && n.childIsLeaf == -1 && n.child == -1) break;
      t.push_back(n);
    }
    return t;
  }();
  return tree;
}

// Writes weight, parent, leaf flag and child per node, in the form ParseHuffmanStartTree reads.
// The built-in tree starts "322,-1,0,1;191,0,0,3"; an empty tree gives an empty string.
std::string FormatHuffmanStartTree(const HuffmanStartTree& tree) {
  std::string text;
  for (const HuffmanNode& n : tree) {
    if (!text.empty()) text += ';';
    text += std::to_string(n.weight) + ',' + std::to_string(n.parent) + ',' + std::to_string(n.childIsLeaf) + ',' +
            std::to_string(n.child);
  }
  return text;
}

// Reads the nodes into a local tree and moves it to the caller only after CheckHuffmanStartTree
// accepts it, so a failure leaves the argument as it was. Empty text fails there with 0 nodes.
CGenericError ParseHuffmanStartTree(const std::string& text, HuffmanStartTree& tree) {
  HuffmanStartTree parsed;
  std::string_view rest(text);
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    const std::string_view group = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // Blanks after a final semicolon are accepted; an empty group anywhere else falls through and
    // is reported as a bad node.
    if (group.find_first_not_of(" \t") == std::string_view::npos && rest.empty() && !parsed.empty()) break;
    std::int32_t values[4];
    std::string_view fields = group;
    for (int i = 0; i < 4; ++i) {
      const std::size_t comma = fields.find(',');
      // A comma must follow the first three fields and be absent after the fourth, so "1,2,3"
      // fails at the third field and "1,2,3,4,5" at the fourth.
      if ((comma == std::string_view::npos) != (i == 3) || !ParseNumber(fields.substr(0, comma), values[i])) {
        return InvalidTree("node " + std::to_string(parsed.size()) + " is not four numbers.");
      }
      fields = comma == std::string_view::npos ? std::string_view() : fields.substr(comma + 1);
    }
    parsed.push_back({values[0], values[1], values[2], values[3]});
    // One node over the limit is enough for the check below to reject the tree, so longer text is
    // not read further.
    if (parsed.size() > static_cast<std::size_t>(CAdaptiveHuffmanCoder::kNodeCount)) break;
  }
  CGenericError e = CheckHuffmanStartTree(parsed);
  if (e.IsError()) return e;
  tree = std::move(parsed);
  return CGenericError::NoError();
}

// Proves the properties the coder relies on without testing them again: falling weights, links
// that agree in both directions, sums that add up and one leaf per symbol. The smallest tree has 3
// nodes, a root over the end-of-stream and escape leaves.
CGenericError CheckHuffmanStartTree(const HuffmanStartTree& tree) {
  const std::size_t n = tree.size();
  if (n < 3 || n > static_cast<std::size_t>(CAdaptiveHuffmanCoder::kNodeCount)) {
    return InvalidTree("it has " + std::to_string(n) + " nodes.");
  }
  std::vector<bool> symbolSeen(CAdaptiveHuffmanCoder::kSymbolCount, false);
  for (std::size_t i = 0; i < n; ++i) {
    const HuffmanNode& node = tree[i];
    const std::string where = "node " + std::to_string(i) + " ";
    if (node.weight < 1) return InvalidTree(where + "has no positive weight.");
    // UpdateModel finds a node's new place by stepping left over lighter nodes, which works only
    // in this order.
    if (i > 0 && node.weight > tree[i - 1].weight) return InvalidTree(where + "weighs more than the node before.");
    if (i == 0) {
      if (node.parent != -1) return InvalidTree("the root has a parent.");
      // UpdateModel compares the root with kMaxWeight for equality, so a tree starting above it
      // would miss the rebuild.
      if (node.weight >= CAdaptiveHuffmanCoder::kMaxWeight) return InvalidTree("the root weighs too much.");
    } else {
      const std::int32_t p = node.parent;
      // The parent lies before its child and has therefore passed its own checks when its child
      // index is read here.
      if (p < 0 || static_cast<std::size_t>(p) >= i || tree[p].childIsLeaf != 0 ||
          (tree[p].child != static_cast<std::int32_t>(i) && tree[p].child + 1 != static_cast<std::int32_t>(i))) {
        return InvalidTree(where + "is not a child of its parent.");
      }
    }
    if (node.childIsLeaf == 1) {
      // A second leaf for the same symbol would be unreachable for the encoder, since slots_ holds
      // one index per symbol.
      if (node.child < 0 || node.child >= CAdaptiveHuffmanCoder::kSymbolCount || symbolSeen[node.child]) {
        return InvalidTree(where + "holds no symbol of its own.");
      }
      symbolSeen[node.child] = true;
    } else if (node.childIsLeaf == 0) {
      const std::int32_t c = node.child;
      // The first child must be odd because EncodeSymbol takes each bit from the parity of the
      // node index. A negative odd index gives -1 for the remainder and fails too.
      if (c % 2 != 1 || static_cast<std::size_t>(c) <= i || static_cast<std::size_t>(c) + 1 >= n ||
          tree[c].parent != static_cast<std::int32_t>(i) || tree[c + 1].parent != static_cast<std::int32_t>(i)) {
        return InvalidTree(where + "has children that do not point back to it.");
      }
      if (node.weight != tree[c].weight + tree[c + 1].weight) {
        return InvalidTree(where + "does not weigh what its children weigh.");
      }
    } else {
      return InvalidTree(where + "has a leaf flag other than 0 or 1.");
    }
  }
  // EncodeSymbol falls back to the escape leaf without checking that it exists, and InitTree
  // clears only the 256 byte slots, so both special leaves must come from the start tree.
  if (!symbolSeen[CAdaptiveHuffmanCoder::kEndOfStream] || !symbolSeen[CAdaptiveHuffmanCoder::kEscape]) {
    return InvalidTree("the end-of-stream or the escape symbol has no leaf.");
  }
  return CGenericError::NoError();
}

// ---------------------------------------------------------------------------
// CBitOutputBuffer

CGenericError CBitOutputBuffer::Open() {
  // A buffer in use is refused rather than emptied; Reset must come first.
  if (IsOpen()) return CGenericError::CGenericErrorWithText(ErrorType::OutOfSequence, "Buffer Already Open.");
  try {
    data_.assign(kBufferBlock, 0);
  } catch (const std::bad_alloc&) {
    data_.clear();
    return LastErrorFailure();
  }
  length_ = 0;
  // Bits fill a byte from the top: the mask starts at 0x80 and moves right, with bitIndex_
  // counting down beside it.
  bitMask_ = 0x80;
  bitIndex_ = 7;
  currentByte_ = 0;
  return CGenericError::NoError();
}

// Writes the low n bits of value, highest first, so value 5 with n 3 gives 1, 0, 1. Bits sent to a
// closed buffer are dropped silently, while a failed append is thrown.
void CBitOutputBuffer::WriteBits(std::uint32_t value, unsigned n) {
  if (!IsOpen()) return;
  for (unsigned bit = n; bit-- > 0;) {
    if (((value >> bit) & 1u) != 0) currentByte_ |= bitMask_;
    bitMask_ >>= 1;
    --bitIndex_;
    if (bitMask_ == 0) {
      const CGenericError e = AppendByte(currentByte_);
      if (e.IsError()) throw e;
      bitMask_ = 0x80;
      bitIndex_ = 7;
      currentByte_ = 0;
    }
  }
}

CGenericError CBitOutputBuffer::AppendByte(std::uint8_t byte) {
  if (!IsOpen()) return CGenericError::CGenericErrorWithText(ErrorType::OutOfSequence, "Missing Buffer");
  data_[length_++] = byte;
  // Growing as soon as the last slot is taken keeps a free one for the next call, which stores
  // before it tests.
  if (length_ == data_.size()) {
    try {
      data_.resize(data_.size() + kBufferBlock);
    } catch (const std::bad_alloc&) {
      // Takes the byte back out of the count, so length_ stays below the unchanged buffer size.
      --length_;
      return LastErrorFailure();
    }
  }
  return CGenericError::NoError();
}

// Stores a partly filled byte, its unused low bits zero. A mask of 0x80 means that no bits are
// waiting. The bit position is not reset, so a second call would append the same byte again.
CGenericError CBitOutputBuffer::Close() {
  if (IsOpen() && bitMask_ != 0x80) return AppendByte(currentByte_);
  return CGenericError::NoError();
}

void CBitOutputBuffer::Reset() {
  // Swapping with an empty vector releases the memory, which clear() would keep as capacity.
  std::vector<std::uint8_t>().swap(data_);
  length_ = 0;
  bitMask_ = 0x80;
  bitIndex_ = 7;
  currentByte_ = 0;
}

// ---------------------------------------------------------------------------
// CAdaptiveHuffmanCoder

CAdaptiveHuffmanCoder::CAdaptiveHuffmanCoder() : CAdaptiveHuffmanCoder(BuiltInHuffmanStartTree()) {}

// A bad tree does not throw here: the error is kept, and Encode and Decode return it before
// touching the tree. The check reads startTree_, so that member must be declared before
// startTreeError_.
CAdaptiveHuffmanCoder::CAdaptiveHuffmanCoder(HuffmanStartTree startTree)
    : startTree_(std::move(startTree)), startTreeError_(CheckHuffmanStartTree(startTree_)) {
  ResetTables();
}

CAdaptiveHuffmanCoder::~CAdaptiveHuffmanCoder() { FreeBitBuffer(); }

void CAdaptiveHuffmanCoder::ResetTables() {
  // A slot of -1 means that the symbol has no leaf.
  slots_.fill(-1);
  nodes_.fill(HuffmanNode());
  nextFreeNode_ = -1;
  output_.Reset();
  input_.Reset();
}

void CAdaptiveHuffmanCoder::FreeBitBuffer() {
  output_.Reset();
  input_.Reset();
}

// Puts the model back to the start tree for each Encode or Decode, so no value depends on one
// coded earlier. Nodes past the start tree may keep old contents; AddSymbol overwrites them before
// they are linked in.
void CAdaptiveHuffmanCoder::InitTree() {
  std::fill(slots_.begin(), slots_.begin() + 256, -1);
  std::int32_t i = 0;
  for (const HuffmanNode& row : startTree_) {
    nodes_[i] = row;
    if (row.childIsLeaf == 1) slots_[row.child] = i;
    ++i;
  }
  nextFreeNode_ = i;
}

// Writes the path to the symbol's leaf or, for a byte without one, the path to the escape leaf and
// then the byte in 8 plain bits. In the built-in tree 101 sits at node 18, below 8, 3 and 1; even
// nodes give 1 and odd ones 0, so from the root down it is 0011.
void CAdaptiveHuffmanCoder::EncodeSymbol(int symbol) {
  std::int32_t node = slots_[symbol];
  if (node == -1) node = slots_[kEscape];
  // The bits from the leaf up to the root (the root gives none), written
  // from the root down.
  bool path[kNodeCount];
  int count = 0;
  for (; node != 0; node = nodes_[node].parent) path[count++] = node % 2 == 0;
  while (count > 0) output_.WriteBits(path[--count] ? 1u : 0u, 1);
  if (slots_[symbol] == -1) {
    output_.WriteBits(static_cast<std::uint32_t>(symbol), 8);
    // Must follow the writing of the path, as adding a leaf can move the escape leaf; DecodeSymbol
    // also adds only after reading the byte.
    AddSymbol(symbol);
  }
}

// Walks from the root, adding each bit to the child index: 0 picks the odd sibling, 1 the even
// one. End-of-stream is returned like a byte, and the caller has to stop on it.
int CAdaptiveHuffmanCoder::DecodeSymbol() {
  std::int32_t node = 0;
  while (nodes_[node].childIsLeaf == 0) node = nodes_[node].child + static_cast<std::int32_t>(input_.ReadCodedBit());
  int symbol = nodes_[node].child;
  if (symbol == kEscape) {
    symbol = static_cast<int>(input_.ReadCodedBits(8));
    // A valid stream escapes only bytes that have no leaf yet.
    if (slots_[symbol] != -1) ThrowInvalidCode();
    AddSymbol(symbol);
  }
  return symbol;
}

// Splits the last node: its leaf moves to f, the new symbol gets f + 1 with weight 0, and the old
// place becomes their parent. From the built-in 161 nodes, the leaf at 160 moves to 161, the new
// one goes to 162 and 163 is free next. The count stays odd, so new pairs also start at an odd
// index.
void CAdaptiveHuffmanCoder::AddSymbol(int symbol) {
  const std::int32_t f = nextFreeNode_;
  if (f < 1 || f + 1 >= kNodeCount) ThrowInvalidCode();
  const std::int32_t lightest = f - 1;
  nodes_[f] = nodes_[lightest];
  nodes_[f].parent = lightest;
  slots_[nodes_[f].child] = f;
  nodes_[lightest].childIsLeaf = 0;
  nodes_[lightest].child = f;
  nodes_[f + 1] = {0, lightest, 1, symbol};
  // The weight of 0 leaves the sums unchanged; the UpdateModel call that follows raises it to 1
  // along with its ancestors.
  slots_[symbol] = f + 1;
  nextFreeNode_ = f + 2;
}

// Adds one to the symbol's leaf and each node above it, first moving a node that has become
// heavier than its left neighbours. In the built-in tree, 101 at node 18 goes from 25 to 26,
// passes node 17 with 25 and stops at node 16 with 27; node 8 then rises from 50 to 51.
void CAdaptiveHuffmanCoder::UpdateModel(int symbol) {
  // Comes before the leaf lookup because rebuilding moves leaves.
  if (nodes_[0].weight == kMaxWeight) RebuildTree();
  std::int32_t node = slots_[symbol];
  while (node != -1) {
    const std::int32_t weight = ++nodes_[node].weight;
    // Nodes of equal old weight lie side by side, so one swap with the leftmost lighter node
    // restores the order.
    std::int32_t target = node;
    while (target > 0 && nodes_[target - 1].weight < weight) --target;
    if (target != node) {
      SwapNodes(node, target);
      node = target;
    }
    // Read after the swap: the parent belongs to the position, and it is the new position's
    // ancestors that gained weight.
    node = nodes_[node].parent;
  }
}

// Exchanges the contents of two positions, subtrees included, but leaves both parent links in
// place.
void CAdaptiveHuffmanCoder::SwapNodes(int i, int j) {
  auto redirect = [this](int from, int to) {
    if (nodes_[from].childIsLeaf == 1) {
      slots_[nodes_[from].child] = to;
    } else {
      nodes_[nodes_[from].child].parent = to;
      nodes_[nodes_[from].child + 1].parent = to;
    }
  };
  // Both redirects read the child fields and must run before these are swapped.
  redirect(i, j);
  redirect(j, i);
  std::swap(nodes_[i].weight, nodes_[j].weight);
  std::swap(nodes_[i].childIsLeaf, nodes_[j].childIsLeaf);
  std::swap(nodes_[i].child, nodes_[j].child);
}

// Halves the leaf weights and builds the inner nodes anew, keeping the number of nodes. Leaves of
// 3, 2 and 1 become 2, 1 and 1 at nodes 2 to 4; nodes 3 and 4 pair into weight 2 at node 1, then
// nodes 1 and 2 into a root of 4.
void CAdaptiveHuffmanCoder::RebuildTree() {
  const std::int32_t used = nextFreeNode_;
  // The leaves, halved, gathered at the high end in their order.
  std::int32_t j = used - 1;
  for (std::int32_t i = used - 1; i >= 0; --i) {
    if (nodes_[i].childIsLeaf == 1) {
      // Going downwards, j stays at or above i, so no unread leaf is overwritten.
      nodes_[j] = nodes_[i];
      // Rounding up keeps a leaf of weight 1 at 1.
      nodes_[j].weight = (nodes_[j].weight + 1) / 2;
      --j;
    }
  }
  // The inner nodes, each placed after every node that weighs more.
  for (std::int32_t i = used - 2; j >= 0; i -= 2, --j) {
    const std::int32_t weight = nodes_[i].weight + nodes_[i + 1].weight;
    // The search stops before the pair at i, since neither child outweighs their sum; the child
    // index stored below therefore remains valid.
    std::int32_t k = j;
    while (k + 1 < used && nodes_[k + 1].weight > weight) ++k;
    for (std::int32_t m = j; m < k; ++m) nodes_[m] = nodes_[m + 1];
    nodes_[k] = {weight, -1, 0, i};
  }
  // Parents and slots are set last because the insertions above shift nodes.
  for (std::int32_t i = used - 1; i >= 0; --i) {
    if (nodes_[i].childIsLeaf == 1) {
      slots_[nodes_[i].child] = i;
    } else {
      nodes_[nodes_[i].child].parent = i;
      nodes_[nodes_[i].child + 1].parent = i;
    }
  }
  nodes_[0].parent = -1;
}

// Fills out only on success; empty input still gives the code for end-of-stream.
CGenericError CAdaptiveHuffmanCoder::Encode(const std::uint8_t* first, const std::uint8_t* last,
                                            std::vector<std::uint8_t>& out) {
  if (startTreeError_.IsError()) return startTreeError_;
  try {
    InitTree();
    CGenericError e = output_.Open();
    if (e.IsError()) return e;
    for (const std::uint8_t* p = first; p != last; ++p) {
      EncodeSymbol(*p);
      UpdateModel(*p);
    }
    // No model update follows, just as Decode leaves its loop at this symbol without one.
    EncodeSymbol(kEndOfStream);
    e = output_.Close();
    if (e.IsError()) {
      output_.Reset();
      return e;
    }
    out.assign(output_.data(), output_.data() + output_.length());
    output_.Reset();
    return CGenericError::NoError();
  } catch (const CGenericError& e) {
    output_.Reset();
    return e;
  } catch (...) {
    output_.Reset();
    return LastErrorFailure();
  }
}

// Replaces the text with coded bytes, which may include zeros; on failure it is unchanged.
CGenericError CAdaptiveHuffmanCoder::EncodeText(std::string& text) {
  std::vector<std::uint8_t> coded;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  CGenericError e = Encode(bytes, bytes + text.size(), coded);
  if (!e.IsError()) text.assign(coded.begin(), coded.end());
  return e;
}

// Collects the bytes locally, so an error halfway through leaves out as it was.
CGenericError CAdaptiveHuffmanCoder::Decode(const std::uint8_t* first, const std::uint8_t* last,
                                            std::vector<std::uint8_t>& out) {
  if (startTreeError_.IsError()) return startTreeError_;
  std::vector<std::uint8_t> bytes;
  try {
    InitTree();
    CGenericError e = input_.OpenCoded(first, first != nullptr ? static_cast<std::size_t>(last - first) : 0);
    if (e.IsError()) return e;
    for (int symbol = DecodeSymbol(); symbol != kEndOfStream; symbol = DecodeSymbol()) {
      bytes.push_back(static_cast<std::uint8_t>(symbol));
      UpdateModel(symbol);
    }
  } catch (const CGenericError& e) {
    input_.Reset();
    return e;
  } catch (...) {
    input_.Reset();
    return LastErrorFailure();
  }
  input_.Reset();
  out = std::move(bytes);
  return CGenericError::NoError();
}

CGenericError CAdaptiveHuffmanCoder::DecodeText(std::string& text) {
  std::vector<std::uint8_t> plain;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  CGenericError e = Decode(bytes, bytes + text.size(), plain);
  if (!e.IsError()) text.assign(plain.begin(), plain.end());
  return e;
}

// ---------------------------------------------------------------------------
// Protected-value text

CGenericError EncodeProtectedValue(CAdaptiveHuffmanCoder& coder, std::string& text) {
  std::string coded = text;
  CGenericError e = coder.EncodeText(coded);
  if (e.IsError()) return e;
  try {
    std::string base64;
    boost::iostreams::filtering_ostream out;
    out.push(Base64_Encoder(kBase64BufferSize));
    out.push(boost::iostreams::back_inserter(base64));
    out.write(coded.data(), static_cast<std::streamsize>(coded.size()));
    // Closes the chain so the encoder writes its last group; base64 is incomplete before this.
    out.reset();
    text = std::move(base64);
  } catch (const CGenericError& error) {
    return error;
  } catch (...) {
    return LastErrorFailure();
  }
  return CGenericError::NoError();
}

// Undoes EncodeProtectedValue in reverse order, Base64 first, and leaves text unchanged on
// failure.
CGenericError DecodeProtectedValue(CAdaptiveHuffmanCoder& coder, std::string& text) {
  std::string coded;
  try {
    boost::iostreams::filtering_istream in;
    in.push(Base64_Decoder(kBase64BufferSize));
    // The source reads text's own buffer, so text must not change until the copy is done.
    in.push(boost::iostreams::array_source(text.data(), text.size()));
    boost::iostreams::copy(in, boost::iostreams::back_inserter(coded));
  } catch (const Base64FormatError&) {
    return CGenericError::CGenericErrorWithTextAndCode(
        ErrorType::InvalidArgument, "The protected value is not valid Base64 text.", ResultCode::InvalidArgument);
  } catch (const CGenericError& error) {
    return error;
  } catch (...) {
    return LastErrorFailure();
  }
  CGenericError e = coder.DecodeText(coded);
  if (e.IsError()) return e;
  text = std::move(coded);
  return CGenericError::NoError();
}
