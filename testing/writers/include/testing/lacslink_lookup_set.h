#pragma once
// The LACSLink data set as the lookup library's LACSLink conversion reads
// it, written from the format (the library is never called):
// - the key of an old address is its ZIP Code (5) and delivery line (50),
//   blank-filled; its digest the first 20 bytes of SHA-1 or SHA-256;
// - "llk.hsl": a presence table of bits; a key sets nine bits, one per big-
//   endian word of its digest at bytes 0, 2, ..., 16: the word masked by the
//   table size names the byte, the top three bits of the word's first byte
//   the bit (0x80 for 0);
// - "llk.hs1" to "llk.hs6": the hashed tables, one byte of a key's value
//   each. A key's probe values come from its window stream: the digest,
//   then digest after digest of the 20 bytes before (the first of the
//   digest itself), and value n the big-endian word of stream bytes n to
//   n + 3. Table 1 starts at value 1; a table whose probe for the key took
//   k further values passes value (start + max(k, 4)) on to the next one.
//   A probe meets 0 (free: the key's byte goes there), 255 (taken: probe
//   on) or another key's byte, which then becomes 255 and that key moves on
//   along its own stream. The value: the code's five base-254 digits, each
//   plus one, lowest first, then the hint byte (1-253 a record of
//   "llk_hint.dat", 254 none);
// - "llkhdr01.dat": records of 80 characters and LF; record 1 names the
//   digest in characters 73 to 80, record 3 holds the date in characters
//   19 to 26;
// - "llk_hint.lst" (a line a hint) and "llk_hint.dat" (8 characters and
//   LF a record);
// - "llk_strname.txt", "llk_x11" and "llk_urbx.lst" sorted by their keys;
// - every other file of the set as given, or as one blank record.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "testing/addon_header_writer.h"
#include "testing/dpv_set_writer.h"

namespace testkit {

struct LacsLinkOldAddress {
  LacsLinkOldAddress(std::string zipCode, std::string deliveryLine, std::uint64_t code, std::uint8_t hintByte = 254,
                     bool present = true, bool hashed = true)
      : zip(std::move(zipCode)),
        line(std::move(deliveryLine)),
        newCode(code),
        hint(hintByte),
        inPresenceTable(present),
        inHashedTables(hashed) {}

  std::string zip;   // five digits
  std::string line;  // the delivery line as it is keyed
  std::uint64_t newCode = 0;          // ZIP Code, add-on, delivery point as one number
  std::uint8_t hint = 254;            // 1-253: record of "llk_hint.dat"; 254: none
  bool inPresenceTable = true;        // sets its bits in "llk.hsl"
  bool inHashedTables = true;         // has its value in "llk.hs1"-"llk.hs6"
  // Bytes of the six tables instead of the ones the code and hint give.
  std::optional<std::array<std::uint8_t, 6>> rawValue;
};

struct LacsLinkStreetRow {
  std::string zip, predir, name, suffix, postdir;
};

struct LacsLinkTranslationRow {
  std::string oldCode;  // eleven digits
  char code = 'A';
  std::string newCode;  // eleven digits
};

struct LacsLinkUrbanizationRow {
  std::string zip4;  // nine digits
  std::string name;
};

struct LacsLinkLookupSet {
  AddonDigest digest = AddonDigest::kSha1;
  std::string date = "20240115";
  // Characters 73 to 80 of header record 1; unset: "SHA-256" or "SHA-1".
  std::optional<std::string> digestName;
  std::size_t headerRecords = 8;
  std::vector<LacsLinkOldAddress> addresses;
  std::vector<std::string> hints;
  std::uint32_t presenceBytes = 1u << 14;  // a power of two
  std::uint32_t hashedBytes = 1u << 12;    // a power of two
  std::vector<LacsLinkStreetRow> streets;
  std::vector<LacsLinkTranslationRow> translations;
  std::vector<LacsLinkUrbanizationRow> urbanizations;
  // Further files by name, or replacements of written ones.
  std::map<std::string, std::string> files;
  std::set<std::string> omitted;
};

// The 55 key characters of an address.
std::string LacsLinkKeyText(const std::string& zip, const std::string& line);
DpvDigest LacsLinkKeyDigest(const std::string& zip, const std::string& line, AddonDigest digest);
// Values 1 to count of a key's window stream.
std::vector<std::uint32_t> LacsLinkStreamValues(const DpvDigest& digest, AddonDigest kind, std::size_t count);
// The six bytes of a code and hint.
std::array<std::uint8_t, 6> LacsLinkValueBytes(std::uint64_t code, std::uint8_t hint);

// Every file of the set: name -> bytes.
std::map<std::string, std::string> LacsLinkLookupFiles(const LacsLinkLookupSet& set);
// Writes them into the folder (created when missing).
void WriteLacsLinkLookupSet(const LacsLinkLookupSet& set, const std::string& folder);

}  // namespace testkit
