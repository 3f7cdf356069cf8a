#include "database/access/directory_words.h"

#include "lookup/lookup_options.h"
#include "support/file_image.h"

namespace {
constexpr int kLittleEndianWordsOption = 3;
}

bool LittleEndianDirectoryWords() { return lookupOptions.Get(kLittleEndianWordsOption) != 0; }

std::uint32_t ReadDirectoryWord(std::span<const std::uint8_t> image, std::uint64_t offset) {
  return LittleEndianDirectoryWords() ? ReadLittleEndian(image, offset, 4) : ReadBigEndian(image, offset, 4);
}

std::uint16_t ReadDirectoryHalfWord(std::span<const std::uint8_t> image, std::uint64_t offset) {
  return static_cast<std::uint16_t>(LittleEndianDirectoryWords() ? ReadLittleEndian(image, offset, 2)
                                                                 : ReadBigEndian(image, offset, 2));
}
