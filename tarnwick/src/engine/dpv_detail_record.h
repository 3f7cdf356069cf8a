#pragma once
// The DPV detail of one lookup: blank-filled indicator bytes. Byte 8 is the
// DPV confirmation indicator; the bytes a reset of the assignment blanks are
// listed once here.

#include <array>
#include <cstddef>

struct DpvDetailRecord {
  static constexpr std::size_t kSize = 32;
  static constexpr std::size_t kConfirmation = 8;
  static constexpr std::array<std::size_t, 12> kAssignmentBytes{8, 10, 11, 13, 15, 17, 19, 21, 23, 25, 29, 31};

  DpvDetailRecord() { bytes.fill(' '); }

  char Confirmation() const { return bytes[kConfirmation]; }

  std::array<char, kSize> bytes{};
};
