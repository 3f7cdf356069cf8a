// Feeds arbitrary bytes to the protected-value coder's decoder, which must
// either refuse them with an error or give a text that codes back to bytes
// that decode to the same text; anything else stops the run. The first byte
// chooses the start tree: the built-in one, or the smallest one possible.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tasksupport/AdaptiveHuffmanCoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const HuffmanStartTree tree =
      data[0] % 2 == 0 ? BuiltInHuffmanStartTree()
                       : HuffmanStartTree{{2, -1, 0, 1},
                                          {1, 0, 1, CAdaptiveHuffmanCoder::kEndOfStream},
                                          {1, 0, 1, CAdaptiveHuffmanCoder::kEscape}};
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  {
    CAdaptiveHuffmanCoder decoder(tree);
    if (decoder.DecodeText(text).IsError()) return 0;
  }
  std::string coded = text;
  CAdaptiveHuffmanCoder encoder(tree);
  if (encoder.EncodeText(coded).IsError()) std::abort();
  CAdaptiveHuffmanCoder again(tree);
  if (again.DecodeText(coded).IsError() || coded != text) std::abort();
  return 0;
}
