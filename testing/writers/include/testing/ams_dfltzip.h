#pragma once
// Writes the default-ZIP pair of the AMS data: "dfltzip.dat", records of 41
// bytes grouped by state (state abbreviation, the city's 4-byte name key,
// the city name in 30 blank-filled characters, the default ZIP Code packed
// two digits a byte right-aligned in 3 bytes, CR LF), and "dfltzip.ndx",
// text records of 14 characters (state abbreviation, one more than the
// byte offset of the state's first data record in 6 digits, the state's
// record count in 4 digits, CR LF).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

struct AmsDefaultZip {
  std::string state;  // two letters
  std::string city;   // at most 30 characters
  std::string zip;    // five digits
  // The name key; none: the key the name rule gives for city.
  std::optional<std::array<std::uint8_t, 4>> cityCode;
};

struct AmsDefaultZipFiles {
  std::vector<unsigned char> data;
  std::vector<unsigned char> index;
};

// The pair for the entries: states in order of first appearance, the
// entries of each state in the order given.
AmsDefaultZipFiles BuildAmsDefaultZipFiles(const std::vector<AmsDefaultZip>& entries);

}  // namespace testkit
