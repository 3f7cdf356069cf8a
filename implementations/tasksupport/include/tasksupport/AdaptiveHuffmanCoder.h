#pragma once
// The coder of protected values: an adaptive Huffman coder over the 256 byte
// values and two control symbols that starts from a given tree, and the two
// stream functions that turn a text into its protected-value text (coded
// bytes written as Base64) and back.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/DataSourceBuffer.h"
#include "errorhandling/GenericError.h"

// One node of a coder tree. A node whose child is a leaf holds the symbol in
// child; any other node holds the index of the first of its two children
// (the second is the next node).
struct HuffmanNode {
  std::int32_t weight = -1;
  std::int32_t parent = -1;
  std::int32_t childIsLeaf = -1;
  std::int32_t child = -1;

  friend bool operator==(const HuffmanNode&, const HuffmanNode&) = default;
};

// A start tree in node order, the root first.
using HuffmanStartTree = std::vector<HuffmanNode>;

// The engine's own start tree (161 nodes, 81 leaves). Text protected with one
// start tree decodes only with the same tree.
const HuffmanStartTree& BuiltInHuffmanStartTree();

// The text form of a start tree, as settings hold it: one "weight,parent,
// leaf flag,child" group per node in node order, groups separated by ";".
std::string FormatHuffmanStartTree(const HuffmanStartTree& tree);
// Reads the text form (blanks around numbers and a final ";" are allowed) and
// checks the tree; an error of type 2 when the text is not a usable tree.
ErrorHandling::CGenericError ParseHuffmanStartTree(const std::string& text, HuffmanStartTree& tree);
// Checks that the nodes form a tree the coder can start from: 3 to 515 nodes,
// each inner node's children at an odd index after it pointing back to it,
// leaves holding distinct symbols among them the end-of-stream and escape
// symbols, positive weights that never grow in node order, every inner
// node's weight the sum of its children's and the root's below 32,768.
ErrorHandling::CGenericError CheckHuffmanStartTree(const HuffmanStartTree& tree);

// Bits written most significant first into memory the buffer owns; the
// output side of the coder.
class CBitOutputBuffer {
 public:
  CBitOutputBuffer() = default;
  CBitOutputBuffer(const CBitOutputBuffer&) = delete;
  CBitOutputBuffer& operator=(const CBitOutputBuffer&) = delete;

  // "Buffer Already Open." (type 5) when open; otherwise takes 32,767 bytes.
  ErrorHandling::CGenericError Open();
  // The low n bits of value, highest first; nothing when not open. Raises the
  // error of a byte that cannot be stored.
  void WriteBits(std::uint32_t value, unsigned n);
  // Stores a byte, enlarging the memory by 32,767 bytes when it is full;
  // "Missing Buffer" (type 5) when not open.
  ErrorHandling::CGenericError AppendByte(std::uint8_t byte);
  // Stores a partly filled last byte (its unused low bits 0); the bytes
  // written are then data()[0 .. length()).
  ErrorHandling::CGenericError Close();
  // Frees the memory: closed again.
  void Reset();

  bool IsOpen() const { return !data_.empty(); }
  const std::uint8_t* data() const { return data_.data(); }
  std::size_t length() const { return length_; }

 private:
  std::vector<std::uint8_t> data_;  // capacity bytes while open
  std::size_t length_ = 0;
  std::uint8_t bitMask_ = 0x80;
  int bitIndex_ = 7;
  std::uint8_t currentByte_ = 0;
};

class CAdaptiveHuffmanCoder {
 public:
  static constexpr int kSymbolCount = 258;
  static constexpr int kEndOfStream = 256;  // written once after the last byte
  static constexpr int kEscape = 257;       // announces a byte without a leaf; 8 raw bits follow
  static constexpr int kNodeCount = 2 * kSymbolCount - 1;
  static constexpr std::int32_t kMaxWeight = 0x8000;  // the root's weight that halves all weights

  // A coder that starts from the built-in tree, or from the given one (which
  // Encode and Decode check first).
  CAdaptiveHuffmanCoder();
  explicit CAdaptiveHuffmanCoder(HuffmanStartTree startTree);
  ~CAdaptiveHuffmanCoder();
  CAdaptiveHuffmanCoder(const CAdaptiveHuffmanCoder&) = delete;
  CAdaptiveHuffmanCoder& operator=(const CAdaptiveHuffmanCoder&) = delete;

  // Every symbol slot and node unused; the bit buffers closed.
  void ResetTables();
  void FreeBitBuffer();
  // Loads the start tree.
  void InitTree();

  // Codes the bytes; out is replaced only on success.
  ErrorHandling::CGenericError Encode(const std::uint8_t* first, const std::uint8_t* last,
                                      std::vector<std::uint8_t>& out);
  ErrorHandling::CGenericError EncodeText(std::string& text);
  // Decodes coded bytes up to the end-of-stream symbol; input that ends first
  // gives the reader's "End of File." error. out is replaced only on success.
  ErrorHandling::CGenericError Decode(const std::uint8_t* first, const std::uint8_t* last,
                                      std::vector<std::uint8_t>& out);
  ErrorHandling::CGenericError DecodeText(std::string& text);

 private:
  void EncodeSymbol(int symbol);
  int DecodeSymbol();
  void AddSymbol(int symbol);
  void UpdateModel(int symbol);
  void SwapNodes(int i, int j);
  void RebuildTree();

  HuffmanStartTree startTree_;
  ErrorHandling::CGenericError startTreeError_;
  std::array<std::int32_t, kSymbolCount> slots_{};
  std::int32_t nextFreeNode_ = 0;
  std::array<HuffmanNode, kNodeCount> nodes_{};
  CBitOutputBuffer output_;
  AddressMatching::DataFiles::CDataSourceBuffer input_;
};

// The text becomes its protected-value text: its bytes coded, then written as
// Base64. Left as it was on failure.
ErrorHandling::CGenericError EncodeProtectedValue(CAdaptiveHuffmanCoder& coder, std::string& text);
// The protected-value text becomes the plain text again; malformed Base64,
// coded bytes that end early or do not code anything valid give an error and
// leave the text as it was.
ErrorHandling::CGenericError DecodeProtectedValue(CAdaptiveHuffmanCoder& coder, std::string& text);
