/*
 * Reads a string table, either from a file of its own or from an area inside a larger data file,
 * and hands out its sections one at a time. Open picks the file and forgets the previous
 * directory; ReadDirectory must come next, since it checks the layout and sets directoryRead_,
 * without which EnterSection refuses to work. The section loaders seek and check a header through
 * EnterSection, then read the body from the position it leaves. Failures are thrown inside and
 * come back through the caller's error object by way of Run. The free functions at the end turn
 * word ids into text, read integers and edit bit masks.
 */
#include "datafiles/StringTableFile.h"

#include <cstring>
#include <vector>

#include "datafiles/ReaderErrors.h"
#include "errorhandling/ResultCodes.h"
#include "platform/byteorder.h"
#include "platform/text.h"

namespace AddressMatching::DataFiles {

using ErrorHandling::CGenericError;
using FileHandling::CFileLocation;
namespace ErrorType = ErrorHandling::ErrorType;
namespace ResultCode = ErrorHandling::ResultCode;

namespace {

constexpr std::uint32_t kPrefixTableBytes = CStringTableFile::kPrefixTableWords * 4;
// An entry head is two 32-bit integers, as ReadSemanticEntryHead reads them, and a form is a
// 32-bit id plus 16 role bits, as ReadSemanticForm reads it. The size checks rely on both figures,
// so change them together with those readers.
constexpr std::uint32_t kSemanticEntryHeadSize = 8;
constexpr std::uint32_t kSemanticFormSize = 6;

// The string table's checks report with type 2 (the host sees these codes and
// types as they are).
[[noreturn]] void RaiseTableCorrupt() { throw FileCorruptError(ErrorType::InvalidArgument, "Address.cas"); }
[[noreturn]] void RaiseTableIncorrectType() { throw IncorrectFileTypeError(ErrorType::InvalidArgument, "Address.cas"); }
[[noreturn]] void RaiseTableNewVersion() {
  throw NewVersionError(ErrorType::InvalidArgument, ResultCode::DatafileNewer, "Address.cas");
}

// Runs a step that raises its failure and stores the outcome in error.
template <typename Step>
CGenericError& Run(CGenericError& error, Step step) {
  // Callers may pass the same error object to call after call, so the old outcome is cleared
  // before the step runs.
  error = CGenericError::NoError();
  error = CaughtAsError(step);
  return error;
}

}  // namespace

void CStringTableDirectory::Init() {
  *this = CStringTableDirectory();
  section.Init();
}

// Takes the fields from fixed little-endian positions after the section header; the last one ends
// at byte 52, so the buffer must hold at least that much. Nothing is validated here; ReadDirectory
// does that before it keeps the result.
void CStringTableDirectory::Decode(const std::uint8_t* bytes) {
  section.Decode(bytes, false);
  blobOffset = platform::LoadI32LE(bytes + 16);
  semanticOffset = platform::LoadI32LE(bytes + 20);
  prefixTableOffset = platform::LoadI32LE(bytes + 24);
  multiWordOffset = platform::LoadI32LE(bytes + 28);
  urbanizationOffset = platform::LoadI32LE(bytes + 32);
  stringCount = platform::LoadI32LE(bytes + 36);
  stringSize = platform::LoadI32LE(bytes + 40);
  semanticCount = platform::LoadI32LE(bytes + 44);
  formTotal = platform::LoadI32LE(bytes + 48);
}

CGenericError& CStringTableFile::Open(CGenericError& error, const CFileLocation& location) {
  return Run(error, [&] {
    if (!location.DirectoryExists()) throw MissingDirectoryError();
    CFileLocation at = location;
    // Without embedding, the caller's file name is always replaced by one of two fixed names. With
    // embedding, a given name is kept and the default fills in only for an empty one.
    if (embedded_ == 0) {
      at.SetFileName(bare_ != 0 ? u"StringTable.cas" : u"USZP4Str.cas");
    } else if (at.GetFileName().empty()) {
      at.SetFileName(u"Address.cas");
    }
    if (!at.FileExists()) throw MissingFileError(platform::WideToNarrow(at.GetFileName()));
    directory_.Init();
    // Offsets from a previously opened file must not be used on this one, so the loaders stay
    // blocked until ReadDirectory succeeds.
    directoryRead_ = false;
    COstrelCacheFile::Open(at, FileHandling::kReadAccess).ThrowIfError();
  });
}

void CStringTableFile::RaiseIfNotOpen() {
  if (!IsOpen()) throw NotOpenError();
}

CGenericError& CStringTableFile::ReadDirectory(CGenericError& error, std::int32_t& stringCount,
                                               std::int32_t& stringSize) {
  return Run(error, [&] {
    RaiseIfNotOpen();
    // Cleared before anything is read, so a failure part way leaves the section loaders blocked
    // rather than working from old offsets.
    directoryRead_ = false;
    directory_.Init();
    SeekToStart().ThrowIfError();
    const auto fileSize = static_cast<std::int64_t>(GetSize());
    // A bare table has no file prefix, so the checks on kind, version and total length apply only
    // to the other layouts.
    if (bare_ == 0) {
      ReadDataFilePrefix(*this, prefix_);
      if (!prefix_.head.HasKind("CASS")) RaiseTableIncorrectType();
      // The unsigned cast turns a negative version into a huge number, so one comparison accepts 0
      // to 5 and rejects the rest.
      if (static_cast<std::uint32_t>(prefix_.head.version) > 5) RaiseTableNewVersion();
      if (fileSize != prefix_.head.length) RaiseTableCorrupt();
    } else {
      prefix_ = CDataFilePrefix();
    }
    const std::int64_t start = AreaStart();
    // Must come before the seek, where start is cast to unsigned and a negative value would become
    // a huge position.
    if (start < 0 || start + CStringTableDirectory::kSize > fileSize) RaiseTableCorrupt();
    FileHandling::SeekOrRaise(*this, static_cast<std::uint64_t>(start));
    std::uint8_t bytes[CStringTableDirectory::kSize];
    FileHandling::ReadFixedRecord(*this, bytes, CStringTableDirectory::kSize);
    CStringTableDirectory directory;
    directory.Decode(bytes);
    if (!directory.section.HasName("STBL")) RaiseTableIncorrectType();
    if (static_cast<std::uint32_t>(directory.section.version) > 1) RaiseTableNewVersion();
    const std::int64_t length = directory.section.length;
    if (embedded_ != 0 && start + length > prefix_.stringTableEnd) RaiseTableCorrupt();
    // The sections lie in the order of the directory, inside the area.
    const std::int64_t order[] = {CStringTableDirectory::kSize, directory.blobOffset, directory.semanticOffset,
                                  directory.prefixTableOffset, directory.multiWordOffset,
                                  directory.urbanizationOffset, length};
    // Equal neighbours pass. As the list starts with the directory's own size, this also rules out
    // negative offsets and sections that overlap the directory.
    for (std::size_t i = 1; i < std::size(order); ++i) {
      if (order[i] < order[i - 1]) RaiseTableCorrupt();
    }
    if (start + length > fileSize || directory.stringCount < 0 || directory.stringSize < 0 ||
        directory.semanticCount < 0 || directory.formTotal < 0) {
      RaiseTableCorrupt();
    }
    // The sizes callers allocate by must fit their sections.
    if (std::int64_t{directory.blobOffset} + CDataSectionHeader::kSize + directory.stringSize >
            directory.semanticOffset ||
        std::int64_t{directory.semanticOffset} + CDataSectionHeader::kSize +
                std::int64_t{directory.semanticCount} * kSemanticEntryHeadSize +
                std::int64_t{directory.formTotal} * kSemanticFormSize >
            directory.prefixTableOffset) {
      RaiseTableCorrupt();
    }
    // The members and the caller's counts are set only after every check has passed, so a failed
    // read leaves stringCount and stringSize as they were.
    directory_ = directory;
    directoryRead_ = true;
    stringCount = directory_.stringCount;
    stringSize = directory_.stringSize;
  });
}

// Reads the header at the current position, so the caller must seek first. The limit is an
// absolute file position, not an offset within the area.
CGenericError& CStringTableFile::CheckSection(CGenericError& error, const char* name, std::uint64_t limit) {
  return Run(error, [&] {
    const std::uint64_t at = GetPosition();
    CDataSectionHeader header;
    header.Read(*this);
    if (!header.HasSignature() || !header.HasName(name) || at + header.length > limit ||
        header.length < CDataSectionHeader::kSize) {
      RaiseTableCorrupt();
    }
    if (static_cast<std::uint32_t>(header.version) > 1) RaiseTableNewVersion();
  });
}

// Takes offset and limit relative to the start of the area and adds that start to both. It throws
// instead of returning an error, so call it inside a Run step. Afterwards the file stands behind
// the section header, where the loaders begin reading.
void CStringTableFile::EnterSection(const char* name, std::int32_t offset, std::int64_t limit) {
  RaiseIfNotOpen();
  if (!directoryRead_) RaiseTableCorrupt();
  const std::int64_t start = AreaStart();
  FileHandling::SeekOrRaise(*this, static_cast<std::uint64_t>(start + offset));
  CGenericError error;
  CheckSection(error, name, static_cast<std::uint64_t>(start + limit)).ThrowIfError();
}

// The buffer must hold at least the stringSize bytes reported by ReadDirectory. No terminator is
// added, and a size of zero reads nothing.
CGenericError& CStringTableFile::LoadStringBlob(CGenericError& error, char* buffer) {
  return Run(error, [&] {
    if (buffer == nullptr) {
      throw CGenericError::CGenericErrorWithTextAndCode(ErrorType::InvalidArgument,
                                                        "Pointer must be allocated before loading string blob.",
                                                        ResultCode::NullArgument);
    }
    EnterSection("BLOB", directory_.blobOffset, directory_.semanticOffset);
    if (std::int64_t{directory_.blobOffset} + CDataSectionHeader::kSize + directory_.stringSize >
        directory_.semanticOffset) {
      RaiseTableCorrupt();
    }
    if (directory_.stringSize > 0) {
      FileHandling::ReadFixedRecord(*this, buffer, static_cast<std::uint32_t>(directory_.stringSize));
    }
  });
}

// Also leaves the file at the first semantic entry. ReadSemanticEntryHead and ReadSemanticForm do
// not seek but continue from the current position, so call this first, move the file nowhere else
// in between, and use the counts to know when to stop.
CGenericError& CStringTableFile::ReadSemanticCounts(CGenericError& error, std::int32_t& entryCount,
                                                    std::int32_t& formTotal) {
  // Copied outside the step, so both outputs are written even when the call reports a failure.
  entryCount = directory_.semanticCount;
  formTotal = directory_.formTotal;
  return Run(error, [&] {
    EnterSection("SEMT", directory_.semanticOffset, directory_.prefixTableOffset);
    const std::int64_t body = std::int64_t{directory_.semanticCount} * kSemanticEntryHeadSize +
                              std::int64_t{directory_.formTotal} * kSemanticFormSize;
    if (std::int64_t{directory_.semanticOffset} + CDataSectionHeader::kSize + body > directory_.prefixTableOffset) {
      RaiseTableCorrupt();
    }
  });
}

CGenericError& CStringTableFile::ReadSemanticEntryHead(CGenericError& error, std::int32_t& value,
                                                       std::int32_t& formCount) {
  return Run(error, [&] {
    RaiseIfNotOpen();
    ReadInt32FromFile(value, *this);
    ReadInt32FromFile(formCount, *this);
  });
}

CGenericError& CStringTableFile::ReadSemanticForm(CGenericError& error, std::int32_t& id, std::uint16_t& roleBits) {
  return Run(error, [&] {
    RaiseIfNotOpen();
    std::uint8_t bytes[kSemanticFormSize];
    FileHandling::ReadFixedRecord(*this, bytes, kSemanticFormSize);
    id = platform::LoadI32LE(bytes);
    roleBits = platform::LoadU16LE(bytes + 4);
  });
}

CGenericError& CStringTableFile::LoadPrefixTable(CGenericError& error, PrefixTable& table) {
  return Run(error, [&] {
    EnterSection("PRLK", directory_.prefixTableOffset, directory_.multiWordOffset);
    if (std::int64_t{directory_.prefixTableOffset} + CDataSectionHeader::kSize + kPrefixTableBytes >
        directory_.multiWordOffset) {
      RaiseTableCorrupt();
    }
    // The raw bytes are read in full before decoding, so a failed read leaves the caller's table
    // untouched.
    std::vector<std::uint8_t> bytes(kPrefixTableBytes);
    FileHandling::ReadFixedRecord(*this, bytes.data(), kPrefixTableBytes);
    for (std::size_t i = 0; i < kPrefixTableWords; ++i) table[i] = platform::LoadI32LE(bytes.data() + 4 * i);
  });
}

CGenericError& CStringTableFile::LoadMultiWordMap(CGenericError& error, CNormStringKeyListMap& map) {
  return Run(error, [&] {
    EnterSection("MWRD", directory_.multiWordOffset, directory_.urbanizationOffset);
    // The map receives the start of the next section as an absolute file position, which marks
    // where its data must end.
    map.Load(*this, static_cast<std::uint64_t>(AreaStart() + directory_.urbanizationOffset));
  });
}

CGenericError& CStringTableFile::LoadUrbanizationMap(CGenericError& error, CNormStringKeyListMap& map) {
  return Run(error, [&] {
    // This is the last section, so the area's length serves as its limit in place of a following
    // offset.
    EnterSection("URB ", directory_.urbanizationOffset, directory_.section.length);
    map.Load(*this, static_cast<std::uint64_t>(AreaStart() + directory_.section.length));
  });
}

CGenericError& CStringTableFile::CacheAhead(CGenericError& error, std::uint32_t length) {
  return Run(error, [&] {
    RaiseIfNotOpen();
    // The part starts at the current file position, so seek to the wanted data before calling.
    AddCachedPart(GetPosition(), length);
  });
}

// Word-id helpers.

bool NormStringIdToNumberText(std::int32_t id, std::string& text) {
  std::int32_t number = 0;
  // An id that does not stand for a number returns false and leaves text unchanged.
  if (!NormStringIdToNumber(id, number)) return false;
  text = std::to_string(number);
  return true;
}

bool NormStringIdToOrdinalText(std::int32_t id, std::string& text) {
  std::int32_t ordinal = 0;
  if (!NormStringIdToOrdinal(id, ordinal)) return false;
  text = std::to_string(ordinal);
  const char last = text.back();
  // Numbers ending in 10 to 19 take TH whatever their last digit: 11 gives 11TH and 112 gives
  // 112TH, while 21 gives 21ST. The size test keeps single digits from reading before the start of
  // the string.
  const bool teen = text.size() >= 2 && text[text.size() - 2] == '1';
  if (!teen && last == '1') {
    text += "ST";
  } else if (!teen && last == '2') {
    text += "ND";
  } else if (!teen && last == '3') {
    text += "RD";
  } else {
    text += "TH";
  }
  return true;
}

bool GetNormStringTableIndex(const CNormStringKey& key, std::int32_t& index) {
  return NormStringIdToTableIndex(key.GetId(), index);
}

// Throws on a failed read instead of returning an error, so callers wrap it in a step of their
// own.
void ReadInt32FromFile(std::int32_t& value, FileHandling::IOstrelFile& file) {
  std::uint8_t bytes[4];
  FileHandling::ReadFixedRecord(file, bytes, 4);
  value = platform::LoadI32LE(bytes);
}

void SetWordClassBit(std::uint32_t& mask, int k, bool set) {
  // The value -1 empties the whole mask, whatever set says; other values outside 0 to 31 change
  // nothing, which also keeps the shifts below defined.
  if (k == -1) {
    mask = 0;
    return;
  }
  if (k < 0 || k > 31) return;
  if (set) {
    mask |= 1u << k;
  } else {
    mask &= ~(1u << k);
  }
  // Four bits bring a lower companion with them. Setting 13 in an empty mask gives 0x2000 plus
  // 0x20 for bit 5, so 0x2020.
  switch (k) {
    case 13: mask |= 1u << 5; break;
    case 14: mask |= 1u << 7; break;
    case 15: mask |= 1u << 8; break;
    case 16: mask |= 1u << 9; break;
    default: break;
  }
}

}  // namespace AddressMatching::DataFiles
