#pragma once
// A DPV data set written from its format: the hashed tables ("dph.hs*",
// the split segments "dph.hsa.zNN", "rts.hs9" and "rts.hs11"), the ZIP+4
// translation file "lcd.dnx" and the header file "dvdhdr01.dat". Each
// address is keyed by the delivery-point key rules and digested with SHA-1
// (the system crypto library) or SHA-256 (testkit::Sha256); the writer
// sets the bits, bytes and nibbles at the digest windows of the keys and
// checks that every wanted answer reads back by the format's probe rules.

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "testing/addon_header_writer.h"
#include "testing/translation_table_writer.h"

namespace testkit {

using DpvDigest = std::array<std::uint8_t, 20>;

// The first 20 digest bytes of a key.
DpvDigest DpvKeyDigest(const void* key, std::size_t length, AddonDigest digest);

struct DpvAddressFields {
  std::string zip4;        // 9 characters: ZIP and add-on
  std::string primary;     // up to 10 characters
  std::string designator;  // up to 5
  std::string secondary;   // up to 10
};

// The 8-byte delivery-point key of an address whose add-on has already
// been translated to addOn (4 digits).
std::uint64_t DpvDeliveryPointKey(const DpvAddressFields& fields, const std::string& addOn);
// The key's 8 bytes, most significant first.
std::array<std::uint8_t, 8> DpvKeyBytes(std::uint64_t key);

// The attribute tables that hold a delivery point by membership.
inline const std::vector<std::string> kDpvMembershipTables = {"hsc", "hsf", "hsx", "hsv", "hsp",
                                                              "hsu", "hsn", "hst", "hsy", "hsd"};

struct DpvPoint {
  DpvAddressFields address;
  bool deliverable = true;           // in "dph.hsa" (and its segment)
  std::set<std::string> attributes;  // membership tables holding it ("hsc", "hsx", ...)
  std::uint8_t hszValue = 0;         // byte of "dph.hsz", 0 for none
  std::uint8_t hsrCode = 0;          // nibble of "dph.hsr", 0 for none
};

// A deliverable point of an address, in the given membership tables.
inline DpvPoint DeliverablePoint(std::string zip4, std::string primary, std::string designator,
                                 std::string secondary, std::set<std::string> attributes = {}) {
  DpvPoint p;
  p.address = {std::move(zip4), std::move(primary), std::move(designator), std::move(secondary)};
  p.attributes = std::move(attributes);
  return p;
}

struct AddonDpvSet {
  AddonHeader header;                       // every table's header
  std::map<std::string, AddonHeader> headers;  // per file name, instead of the one above
  std::vector<TranslationEntry> translations;
  std::vector<DpvPoint> points;
  std::vector<std::string> rdi9;   // ZIP+4 texts (9 digits) held by "rts.hs9"
  std::vector<std::string> rdi11;  // delivery points (11 digits) held by "rts.hs11"
  std::uint32_t membershipBytes = 1u << 16;  // a power of two
  // When not 0, each membership table is the smallest power of two of at
  // least membershipBytes that gives every key it holds this many bytes, as
  // the tables of a real set differ in size by what they hold.
  std::uint32_t bytesPerMember = 0;
  std::uint32_t byteMapBytes = 1u << 24;     // used only when a point has a value
  std::uint32_t nibbleMapBytes = 1u << 26;   // used only when a point has a code
  bool whole = true;                         // write "dph.hsa"
  std::set<int> segments;                    // write "dph.hsa.zNN" for these numbers
  std::string detailTag = "TDPS";            // at bytes 66-69 of "dvdhdr01.dat"; empty: no file
  std::set<std::string> omitted;             // file names not written
};

// Every file of the set: name -> bytes.
std::map<std::string, std::vector<std::uint8_t>> AddonDpvSetFiles(const AddonDpvSet& set);
// Writes them into folder (created when missing).
void WriteAddonDpvSet(const AddonDpvSet& set, const std::string& folder);

// The add-on the translation entries give a ZIP+4 (its own when absent).
std::string DpvTranslatedAddOn(const std::vector<TranslationEntry>& entries, const std::string& zip4);

// The segment number of a ZIP+4 text: its first two digits.
int DpvSegmentOf(const std::string& zip4);
std::string DpvSegmentName(int segment);

// The header file "dvdhdr01.dat" with a tag at bytes 66-69.
std::vector<std::uint8_t> DpvDetailHeaderBytes(const std::string& tag);

}  // namespace testkit
