#pragma once
// One ZIP+4 header record of a street match, shared by the street
// candidates that found it and the result record. Its first numbers come
// from the header's record in the ZIP's street data: the first byte is the
// street suffix code, the low halves of the next two bytes the pre- and
// postdirectional codes; number is the header's street-name group.

#include <cstdint>

#include "database/access/packed_code.h"

namespace vqm {

class HeaderInfo {
 public:
  HeaderInfo() { Init(); }

  // Numbers 0, number -1, no record, the block and key cleared, kind 'D'.
  HeaderInfo& Init();
  // The same; answers 0.
  int Clear();
  // Copies the other record (nothing for the record itself): its key text
  // up to the first zero byte and its flag, the block, the numbers, the kind.
  HeaderInfo& Assign(const HeaderInfo& other);
  // The numbers, the record, the kind and the first five key bytes (as a
  // text) are equal; the block and the key's flag are not compared.
  bool Equals(const HeaderInfo& other) const;

  const std::uint8_t* recordPointer = nullptr;
  std::int32_t number = -1;
  std::int32_t firstByte = 0;
  std::int32_t lowNibble2 = 0;
  std::int32_t lowNibble3 = 0;
  std::uint8_t block[16] = {};
  PackedCode code;
  std::uint8_t kind = 'D';
  std::int32_t dataOffset = 0;
  std::int32_t value = 0;
  // Set when the record's name was written into the standardized delivery
  // line.
  std::uint8_t used = 0;
};

}  // namespace vqm
