/*
 * Builds lookup tables from files of fixed-length records that hold either a pair of names or a
 * single word. One template opens the file and steps through its records, and a callable passed to
 * it decides what each record adds to the new table. The name-pair loaders differ only in path and
 * layout, while the word-set loader takes its path and record length from the caller and checks
 * the length first.
 */
#include <vector>

#include "ncoalinkserver/NcoaFastFile.h"
#include "ncoalinkserver/NcoaFieldDecoding.h"
#include "ncoalinkserver/NcoaLinkDataMgr.h"
#include "ncoalinkserver/NcoaLinkKeyMapTable.h"
#include "ncoalinkserver/NcoaLinkNames.h"

namespace NcoaLink {
namespace {

// The error text in LoadWordSetTable repeats this limit, so the two must change together.
constexpr std::uint32_t kLongestWordRecord = 100;

// Where the key and the value of a name-pair record lie.
struct NamePairLayout {
  std::uint32_t recordLength;
  int keyLength;
  int valueOffset;
  int valueLength;
};

// The two names adjoin: bytes 0 to 14 and 15 to 29.
constexpr NamePairLayout kNicknameLayout{30, 15, 15, 15};
// 15 + 1 + 15 bytes; the byte at offset 15 lies between the names and is skipped.
constexpr NamePairLayout kNormalFirstNameLayout{31, 15, 16, 15};
// 20 + 1 + 20 bytes; the byte at offset 20 is skipped.
constexpr NamePairLayout kNormalLastNameLayout{41, 20, 21, 20};

platform::CString TrimmedWordField(const char* bytes, int length) {
  platform::CString text = FixedFieldToCString(bytes, length);
  text.Trim();
  return text;
}

// Reads every record of the file and adds what add makes of it.
template <typename AddRecord>
std::shared_ptr<CNcoaLinkKeyMapTable> ReadWordRecords(const platform::CString& path, std::uint32_t recordLength,
                                                      AddRecord add) {
  auto table = std::make_shared<CNcoaLinkKeyMapTable>();
  CNcoaFastFile file;
  file.Open(path);
  // One buffer serves the whole file, so add must take what it needs before it returns; the next
  // read overwrites the record.
  std::vector<char> record(recordLength);
  while (!file.IsEOF()) {
    // Read raises an error rather than return part of a record, so the file's size must be a
    // multiple of recordLength.
    file.Read(record.data(), recordLength);
    add(*table, record.data());
  }
  return table;
}

std::shared_ptr<CNcoaLinkKeyMapTable> ReadNamePairs(const platform::CString& path, const NamePairLayout& layout) {
  return ReadWordRecords(path, layout.recordLength, [&](CNcoaLinkKeyMapTable& table, const char* record) {
    table.Add(TrimmedWordField(record, layout.keyLength),
              TrimmedWordField(record + layout.valueOffset, layout.valueLength));
  });
}

}  // namespace

std::shared_ptr<CNcoaLinkKeyMapTable> CNcoaLinkDataMgr::LoadNicknameTable() const {
  return ReadNamePairs(TableDirectory(TableId::kNickname) + kNicknameFile, kNicknameLayout);
}

std::shared_ptr<CNcoaLinkKeyMapTable> CNcoaLinkDataMgr::LoadNormalFirstNameTable() const {
  return ReadNamePairs(TableDirectory(TableId::kNormalFirstName) + kNormalFirstNameFile, kNormalFirstNameLayout);
}

std::shared_ptr<CNcoaLinkKeyMapTable> CNcoaLinkDataMgr::LoadNormalLastNameTable() const {
  return ReadNamePairs(TableDirectory(TableId::kNormalLastName) + kNormalLastNameFile, kNormalLastNameLayout);
}

std::shared_ptr<CNcoaLinkKeyMapTable> CNcoaLinkDataMgr::LoadWordSetTable(const platform::CString& path,
                                                                         std::uint32_t recordLength) {
  // A length of 0 would never move the reader forward, and the loop over a file with content would
  // not end.
  if (recordLength == 0 || recordLength > kLongestWordRecord) {
    throw CGenericError::CGenericErrorWithText(ErrorHandling::ErrorType::InvalidArgument,
                                               "The word list's record length must be 1 to 100 bytes.");
  }
  return ReadWordRecords(path, recordLength, [&](CNcoaLinkKeyMapTable& table, const char* record) {
    // The whole record is the word, and trimming drops its padding and a closing line feed. The
    // value only marks the word as present.
    table.Add(TrimmedWordField(record, static_cast<int>(recordLength)), "TRUE");
  });
}

}  // namespace NcoaLink
