/*
 * Assembles numbers byte by byte from a view, after checking that the whole width fits.
 */
#include "support/file_image.h"

std::uint32_t ReadBigEndian(std::span<const std::uint8_t> image, std::uint64_t offset, int width) {
  if (!Spans(image, offset, static_cast<std::uint64_t>(width))) return 0;
  std::uint32_t value = 0;
  // Bytes 12 34 (hex) give 0x1234; the value has room for widths up to 4.
  for (int i = 0; i < width; ++i) value = (value << 8) | image[offset + static_cast<std::uint64_t>(i)];
  return value;
}

std::uint32_t ReadLittleEndian(std::span<const std::uint8_t> image, std::uint64_t offset, int width) {
  if (!Spans(image, offset, static_cast<std::uint64_t>(width))) return 0;
  std::uint32_t value = 0;
  // Starts at the last byte, so 34 12 gives 0x1234.
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | image[offset + static_cast<std::uint64_t>(i)];
  return value;
}
