// The reader's object of an OCR inquiry as a host hands it over, from the
// bytes the OCR block writer gives.
#pragma once

#include "tarnwick/ocr.h"

#include <cstring>
#include <stdexcept>

#include "testing/tarnwick_ocr_block.h"

namespace tarnwicktest {

inline AdfDataDx ReaderObjectOf(const testkit::OcrBlock& block) {
  const std::vector<std::uint8_t> bytes = testkit::WriteAdfDataDx(block);
  if (bytes.size() != sizeof(AdfDataDx)) throw std::logic_error("the written object has another size");
  AdfDataDx object;
  std::memcpy(&object, bytes.data(), sizeof object);
  return object;
}

}  // namespace tarnwicktest
