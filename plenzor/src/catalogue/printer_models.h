#pragma once
// The catalogue of addressing and impact printer models: one row per model
// with its names, emulation, character pitches and line spacings. Rows are
// completed (names split, parent's sets taken over) the first time they are
// asked for. Row numbers lie in 0..81; row 0 means no model.

#include <bitset>
#include <cstdint>
#include <string>

namespace plenzor {

inline constexpr std::uint8_t kPrinterModelCount = 82;

struct TJevraPrinterInfo {
  bool Resolved = false;
  std::string FullName;
  std::string TypeName;
  std::string Manufacturer;
  std::string Model;
  std::uint8_t Emulation = 0;
  std::uint8_t Parent = 0;
  std::bitset<256> CpiSet;
  std::bitset<256> LpiSet;
  std::uint8_t Flags = 0;
  std::uint8_t Flags2 = 0;
};

// The completed row.
const TJevraPrinterInfo& ResolvePrinterInfo(std::uint8_t row);
// The name of an emulation code (its low seven bits); empty when unnamed.
std::string PrinterEmulationName(std::uint8_t code);
std::string PrinterEmulationNameOf(std::uint8_t row);
// The row whose pitches and spacings apply: the parent, or the row itself.
std::uint8_t PrinterPitchRow(std::uint8_t row);
// FullName when full, TypeName otherwise.
std::string PrinterName(std::uint8_t row, bool full);
std::string PrinterFullName(std::uint8_t row);
// The first row whose name equals the text ignoring ASCII case; 0 when none.
std::uint8_t PrinterIndexOf(const std::string& name, bool full);

}  // namespace plenzor
