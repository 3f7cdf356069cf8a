#pragma once
// The string-table area of the engine's data: the words the normalised-string
// ids stand for, the semantic word table and the two word-sequence maps.
// It lies inside Address.cas, in "USZP4Str.cas" (a file with its own prefix),
// or in a bare "StringTable.cas" without a prefix.
//
// Layout (little-endian): at S (the prefix's string-table offset; 0 in a bare
// file) the 64-byte "STBL" directory {signature, version 0 or 1, "STBL", area
// length, offsets from S of "BLOB", "SEMT", "PRLK", "MWRD" and "URB ",
// string count, string bytes, semantic entry count, form total, 12 bytes},
// then the sections in that order, each a 16-byte section header (version 0
// or 1, length from the header's first byte) and its body:
//   "BLOB": the strings, each ended by a zero byte, in ascending byte order;
//   "SEMT": per entry a 32-bit value, a 32-bit form count k and k forms of 6
//           bytes (a 32-bit id and 16 role bits);
//   "PRLK": 19,683 bucket starts and one closing value, 32 bits each;
//   "MWRD", "URB ": a serialised CNormStringKeyListMap.

#include <array>
#include <cstdint>
#include <string>

#include "datafiles/DataFileHeader.h"
#include "datafiles/NormStringKeyListMap.h"
#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"
#include "filehandling/OstrelCacheFile.h"

namespace AddressMatching::DataFiles {

// The 64-byte "STBL" directory.
struct CStringTableDirectory {
  static constexpr std::uint32_t kSize = 64;

  void Init();
  void Decode(const std::uint8_t* bytes);

  CDataSectionHeader section;  // its length is the area's length
  std::int32_t blobOffset = 0;
  std::int32_t semanticOffset = 0;
  std::int32_t prefixTableOffset = 0;
  std::int32_t multiWordOffset = 0;
  std::int32_t urbanizationOffset = 0;
  std::int32_t stringCount = 0;
  std::int32_t stringSize = 0;
  std::int32_t semanticCount = 0;
  std::int32_t formTotal = 0;
};

class CStringTableFile : public FileHandling::COstrelCacheFile {
 public:
  // 19,683 bucket starts and the closing value.
  static constexpr std::size_t kPrefixTableWords = 19684;
  using PrefixTable = std::array<std::int32_t, kPrefixTableWords>;

  // embedded: the area lies inside Address.cas. bare: the file has no prefix
  // and is named "StringTable.cas" (else "USZP4Str.cas") when not embedded.
  CStringTableFile(bool embedded, bool bare) : embedded_(embedded), bare_(bare) {}

  using COstrelCacheFile::Open;

  // Every operation returns error, also as its result; nothing is raised.
  ErrorHandling::CGenericError& Open(ErrorHandling::CGenericError& error, const FileHandling::CFileLocation& location);
  // Reads and checks the prefix (unless bare) and the directory; the string
  // size and the semantic counts it gives fit their sections.
  ErrorHandling::CGenericError& ReadDirectory(ErrorHandling::CGenericError& error, std::int32_t& stringCount,
                                              std::int32_t& stringSize);
  // Reads a section header at the position and checks its signature, name,
  // version and that it ends by limit (a file offset).
  ErrorHandling::CGenericError& CheckSection(ErrorHandling::CGenericError& error, const char* name,
                                             std::uint64_t limit);
  // Reads the directory's string size of "BLOB" bytes into buffer.
  ErrorHandling::CGenericError& LoadStringBlob(ErrorHandling::CGenericError& error, char* buffer);
  // Positions the file at the first "SEMT" entry and gives the counts.
  ErrorHandling::CGenericError& ReadSemanticCounts(ErrorHandling::CGenericError& error, std::int32_t& entryCount,
                                                   std::int32_t& formTotal);
  // The next entry's value and form count.
  ErrorHandling::CGenericError& ReadSemanticEntryHead(ErrorHandling::CGenericError& error, std::int32_t& value,
                                                      std::int32_t& formCount);
  // The next form: its id and its role bits.
  ErrorHandling::CGenericError& ReadSemanticForm(ErrorHandling::CGenericError& error, std::int32_t& id,
                                                 std::uint16_t& roleBits);
  ErrorHandling::CGenericError& LoadPrefixTable(ErrorHandling::CGenericError& error, PrefixTable& table);
  ErrorHandling::CGenericError& LoadMultiWordMap(ErrorHandling::CGenericError& error, CNormStringKeyListMap& map);
  ErrorHandling::CGenericError& LoadUrbanizationMap(ErrorHandling::CGenericError& error, CNormStringKeyListMap& map);
  // Loads length bytes from the position into memory.
  ErrorHandling::CGenericError& CacheAhead(ErrorHandling::CGenericError& error, std::uint32_t length);

  const CDataFilePrefix& GetPrefix() const { return prefix_; }
  const CStringTableDirectory& GetDirectory() const { return directory_; }
  bool IsEmbedded() const { return embedded_ != 0; }
  bool IsBare() const { return bare_ != 0; }

 private:
  // Positions the file on the section at offset (from S) after checking its
  // header against the limit (an offset from S); raises what fails.
  void EnterSection(const char* name, std::int32_t offset, std::int64_t limit);
  std::int64_t AreaStart() const { return bare_ ? 0 : prefix_.stringTableOffset; }
  void RaiseIfNotOpen();

  CDataFilePrefix prefix_;
  CStringTableDirectory directory_;
  std::uint8_t embedded_;
  std::uint8_t bare_;
  bool directoryRead_ = false;
};

// Word-id helpers of the semantic string table.
inline void InitNormStringId(std::int32_t& id) { id = NormStringIds::None; }
// The decimal text of a number id.
bool NormStringIdToNumberText(std::int32_t id, std::string& text);
// The decimal text of an ordinal id and its English suffix ("1ST", "12TH").
bool NormStringIdToOrdinalText(std::int32_t id, std::string& text);
bool GetNormStringTableIndex(const CNormStringKey& key, std::int32_t& index);
// Reads a signed 32-bit value; a file that ends first raises the corrupt-file
// error.
void ReadInt32FromFile(std::int32_t& value, FileHandling::IOstrelFile& file);
// Sets or clears bit k of a word-class mask (k = -1 clears the mask); classes
// 13 to 16 also set bits 5, 7, 8 and 9.
void SetWordClassBit(std::uint32_t& mask, int k, bool set);

}  // namespace AddressMatching::DataFiles
