#pragma once
// The builders of the directory writer (directory_writer.h): each adds its
// files, by relative name, to one map.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "testing/directory_writer.h"

namespace testkit::directory {

using FileMap = std::map<std::string, ByteVector>;

// The bytes every data area starts after.
inline constexpr std::size_t kFiller = 4;
inline constexpr std::uint32_t kLocationIndexEntries = 244141;
inline constexpr int kZipCodes = 100000;
inline constexpr int kScfs = 1000;

// out.ndx, out.chr, out.bin (without a size-list tail), out.zip, zipdat.out.
void AddOutFiles(const DirectoryDescription& d, FileMap& files);
// pob.ndx, pob.bin, pobodz.txt, rrt.ndx, rrt.bin, strref.ndx, cr.ndx, the
// street data files and strfrm.chr.
void AddZipFiles(const DirectoryDescription& d, FileMap& files);
// The street data of a ZIP Code that lands at offset at of its strbin file,
// and where its street-name list and firm-name area land in that file (0:
// none); the firm names' texts are appended to strfrm.
struct LaidOutStreets {
  ByteVector bytes{};
  std::uint32_t nameList = 0;
  std::uint32_t firmArea = 0;
};
LaidOutStreets LayOutStreets(const DirectoryStreetBlock& block, int cycle, std::uint32_t at, ByteVector& strfrm);
// The side tables and small files of the str folder.
void AddSideFiles(const DirectoryDescription& d, FileMap& files);

// out/scfst.ndx when the description gives prefixes' states.
void AddStatePrefixFile(const DirectoryDescription& d, FileMap& files);
// The head fields of a PO Box group naming its first entry and its
// last-line key; the route number, route-level word and last-line key of a
// 13-byte route record.
void PutPoBoxLastLine(ByteVector& head, const std::string& lastLine);
void PutRouteFields(ByteVector& record, const DirectoryRoute& route);

// A decimal number in a field of width characters, zero-padded.
std::string Digits(long long value, int width);
// A text cut or blank-padded to width characters.
std::string Field(const std::string& text, std::size_t width);
void AppendText(ByteVector& bytes, const std::string& text);

}  // namespace testkit::directory
