#pragma once
// The address-change files of a LACSLink set, written from their formats
// (the layouts are copied here, never taken from the library):
// - "llk_rv9.esd": 26-byte records sorted by the ZIP+4 (unsigned 32-bit,
//   most significant byte first), then the packed numbers A (8 bytes), B
//   (8) and S (6), mixed-radix numbers of codes and record numbers (lowest
//   digit first; A: record type 7, pre-directional 9, low secondary
//   200,000, descriptor 25, primary odd/even 4, low primary 420,000, low
//   add-on; B: post-directional 9, suffix 210, secondary odd/even 4, high
//   secondary 200,000, high primary 420,000, high add-on; S: last line
//   35,000, carrier route 2,000, street name);
// - the seven component files of packed texts (three characters of
//   " -./0123456789A...Z" in one 16-bit word, the rest one byte each), one
//   record per distinct text, numbered from 1 in order of first use;
// - "llk_leftrite.txt", "llk_lcd", "llk_cln.dat" and "llk_czp.dat";
// - "llk.hsa": the bit table of confirmed delivery points; each point's key
//   (the DPV key rules) is digested (SHA-1 or SHA-256) and nine bits are
//   set, one per digest window at bytes 0, 2, ..., 16 (the window's four
//   bytes, most significant first, masked by the table size - 1; the bit
//   0x80 shifted right by the window's first byte / 32).

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "testing/addon_header_writer.h"

namespace testkit {

// One ZIP+4 address range. Codes: record type " FGHPRS", directionals
// "", "E", "N", "NE", "NW", "S", "SE", "SW", "W", odd/even " BEO".
struct LacsLinkRange {
  std::string zip4;  // nine digits
  char recordType = 'S';
  std::string preDirectional, streetName, suffix, postDirectional;
  std::string primaryLow, primaryHigh;
  char primaryOddEven = 'B';
  std::string secondaryDescriptor, secondaryLow, secondaryHigh;
  char secondaryOddEven = ' ';
  std::uint32_t addOnLow = 0, addOnHigh = 0;
  std::string lastLine;  // six characters
  std::string carrierRoute;
};

// A record given by its numbers.
struct LacsLinkRawRange {
  std::uint32_t zip4 = 0;
  std::uint64_t a = 0, b = 0, s = 0;  // s: 48 bits
};

struct LacsLinkConfirmedPoint {
  std::string zip4;                            // nine digits (the add-on before translation)
  std::string primary, descriptor, secondary;  // at most 10, 4 and 8
};

struct LacsLinkCity {
  std::string key;  // last-line number (6) or ZIP Code (5)
  std::string state, abbreviation, city;
};

struct LacsLinkAddressChangeSet {
  std::vector<LacsLinkRange> ranges;
  std::vector<LacsLinkRawRange> rawRanges;
  // Component records written after those the ranges use: file name
  // ("llk_nam.dat", ...) -> records (each the component's record width).
  std::map<std::string, std::vector<std::string>> extraComponents;
  std::map<std::string, char> sides;                  // ZIP+4 -> 'L' or 'R'
  std::map<std::string, std::uint16_t> translations;  // ZIP+4 -> add-on
  std::vector<LacsLinkCity> lastLineCities;           // "llk_cln.dat"
  std::vector<LacsLinkCity> zipCities;                // "llk_czp.dat"
  std::vector<LacsLinkConfirmedPoint> confirmed;
  AddonDigest digest = AddonDigest::kSha1;
  std::uint32_t bitTableBytes = 1u << 16;  // a power of two
  std::set<std::string> omitted;           // file names not written
};

// The packed text of a component (width characters).
std::string LacsLinkPackedText(const std::string& text, std::size_t width);
// The eight bytes of a confirmed point's key.
std::array<std::uint8_t, 8> LacsLinkPointKey(const LacsLinkConfirmedPoint& point,
                                             const std::map<std::string, std::uint16_t>& translations);
// Every file: name -> bytes.
std::map<std::string, std::string> LacsLinkAddressChangeFiles(const LacsLinkAddressChangeSet& set);
// Writes them into the folder (created when missing).
void WriteLacsLinkAddressChangeSet(const LacsLinkAddressChangeSet& set, const std::string& folder);

}  // namespace testkit
