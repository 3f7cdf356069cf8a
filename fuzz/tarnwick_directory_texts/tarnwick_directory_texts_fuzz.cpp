// Feeds arbitrary bytes to the readers of the lookup library's directory
// texts. The input gives a marker switch, a position, a text number and a
// unit-number text, then the block the readers work on, held in a buffer of
// exactly its size so that a read past its end is reported. Common street
// groups are slices of the same block. Every output must end inside its
// field, and the unit number's parts must agree with its shape.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "database/access/coded_words.h"
#include "database/access/directory_access.h"
#include "database/access/directory_text.h"
#include "database/access/name_list_reader.h"
#include "database/access/six_bit_code.h"
#include "database/access/unit_number.h"
#include "fuzz_setup.h"
#include "lookup/lookup_options.h"
#include "result/inquiry/address_record.h"
#include "result/record/coded_text.h"
#include "testing/fuzz_blocks.h"

namespace {

using fuzzing::Check;
using fuzzing::Terminated;

// The common street group i is a slice of the block.
class BlockDirectory : public DirectoryAccess {
 public:
  explicit BlockDirectory(std::span<const std::uint8_t> block) : block_(block) {}
  void GetEntryKey(std::int32_t, std::int32_t, std::uint8_t*) const override {}
  std::span<const std::uint8_t> StreetReferenceIndex() const override { return {}; }
  // An index that leaves remainder 4 on division by 5 has no group, and a multiple of 40 gives a
  // slice of length zero. Otherwise the index picks both start and length: with 100 bytes, index
  // 38 starts at 266 % 100 = 66 and asks for 38 bytes, but gets the 34 that are left.
  std::span<const std::uint8_t> GetCommonStreetName(std::uint32_t index) const override {
    if (block_.empty() || index % 5 == 4) return {};
    // The modulo needs the return above for an empty block. It also keeps the start below the
    // size, so the subtraction on the next line cannot wrap.
    const std::size_t start = (index * 7u) % block_.size();
    return block_.subspan(start, std::min<std::size_t>(index % 40, block_.size() - start));
  }
  // Compares addresses, not contents: a copy of the same bytes elsewhere does not count as held.
  // An empty part has no bytes to place, so its pointer is not looked at.
  bool Holds(std::span<const std::uint8_t> part) const {
    return part.empty() || (part.data() >= block_.data() && part.data() + part.size() <= block_.data() + block_.size());
  }

 private:
  std::span<const std::uint8_t> block_;
};

// The parts are compared with their flags only for a valid number, since a refused one may have
// stopped halfway. The checks after the block apply to every status.
void CheckUnitNumber(const ncla::UnitNumber& unit) {
  Check(unit.Status() >= ncla::kUnitValid && unit.Status() <= ncla::kUnitTextPart3NotLetters);
  if (unit.Status() == ncla::kUnitValid) {
    Check(unit.HasFraction() == !unit.FractionText().empty());
    Check(unit.HasTextPart3() == !unit.TextPart3().empty());
    Check(unit.HasNumber2() == !unit.Number2Text().empty());
    Check(unit.HasTextPart2() == !unit.TextPart2().empty());
    Check(unit.HasNumber1() == !unit.Number1Text().empty());
    Check(unit.HasTextPart1() == !unit.TextPart1().empty());
    Check(unit.Number1Value() <= 9999999 && unit.Number2Value() <= 9999999);
    Check(ncla::ValidateUnitRange(unit, unit, "B") == ncla::kRangeValid);
  }
  // Each number must be equal to itself and not greater than itself, even when its text was
  // refused.
  Check(unit.Equals(unit) && !unit.IsGreater(unit) && unit.IsLessOrEqual(unit));
  // Indexes 0 and 4 lie just outside the three text parts and must give an empty text.
  Check(unit.GetTextPart(0).empty() && unit.GetTextPart(4).empty());
}

void UnitNumbers(const std::string& text, std::span<const std::uint8_t> block) {
  const ncla::UnitNumber unit(text);
  CheckUnitNumber(unit);
  const char* field = reinterpret_cast<const char*>(block.data());
  // The field constructors get a bare pointer and a width, not the block's size, so this test has
  // to keep their reads inside the block.
  if (block.size() >= 10) {
    const ncla::UnitNumber secondary(field, ncla::UnitFieldWidth::kSecondary);
    const ncla::UnitNumber primary(field, ncla::UnitFieldWidth::kPrimary);
    CheckUnitNumber(secondary);
    CheckUnitNumber(primary);
    // An empty text is passed as a null pointer, so the range check is also run without its third
    // argument.
    const int code = ncla::ValidateUnitRange(unit, secondary, text.empty() ? nullptr : text.c_str());
    Check(code >= ncla::kRangeValid && code <= ncla::kRangeOddEvenMismatch);
    // The three answers add up as 0 or 1 each; a sum of 1 means that exactly one of them holds, so
    // the order has neither gaps nor overlaps.
    Check(unit.IsLess(primary) + unit.Equals(primary) + unit.IsGreater(primary) == 1);
  }
}

void NameTexts(std::span<const std::uint8_t> block, std::size_t position, std::int32_t n,
               const BlockDirectory& directory) {
  char out[40];
  std::memset(out, 'x', sizeof out);
  // The remainder is compared with 0 because n may be negative: -3 % 2 is -1, which a test for 1
  // would miss.
  const int length = NameListReader::DecodeText(block, position, out, 32, n % 2 != 0);
  // A text that fills all 32 places needs no terminator. The length is tested first, so
  // out[length] is read only for a shorter text.
  Check(length >= 0 && length <= 32 && (length == 32 || out[length] == '\0'));
  NameListReader reader(block);
  // The buffer is filled again so that the byte after the 32 allowed ones is known to be 'x'
  // before the next call.
  std::memset(out, 'x', sizeof out);
  reader.DecodeNthText(n, out, 32);
  Check(out[32] == 'x');
  const std::span<const std::uint8_t> names = NameListReader::FindStreetNameEntry(block, n, &directory);
  // The directory is built over this same block, so one test covers an entry found in the block
  // itself and one taken from a common street group.
  Check(directory.Holds(names));
  if (!names.empty()) NameListReader::DecodeText(names, 0, out, 32, false);
}

void DirectoryNames(std::span<const std::uint8_t> block, std::int32_t position, bool marked) {
  char out[33];
  out[32] = 'x';
  DecodeDirectoryText(block, position, out, marked);
  // Puts 5 in the upper half, so a reader that cut the position to 32 bits would land on the plain
  // position: 16 becomes 21474836496. The unsigned cast stops a negative position from spreading
  // its sign over the upper half.
  const auto wide = static_cast<std::int64_t>(std::uint64_t{5} << 32 | static_cast<std::uint32_t>(position));
  DecodeDirectoryText64(block, wide, out, !marked);
  Check(out[32] == 'x');
  std::string codes;
  Check(AppendCountedText(block, position, codes) <= 32);
  Check(FetchMarkedText(block, position, codes, 32) <= 32);
  // The string is not emptied between the two calls, so the limit is 32 + 32.
  Check(codes.size() <= 64);
}

// The header fields are cut from n with masks, which keep them in range for a negative n too. For
// n = 1234 (0x4D2) the first byte is 210, the second nibble field 2 and the third 13.
void AddressRecords(std::span<const std::uint8_t> block, std::int32_t n, const BlockDirectory& directory) {
  vqm::HeaderInfo header;
  header.number = n;
  header.firstByte = n & 0xFF;
  header.lowNibble2 = n & 0x0F;
  header.lowNibble3 = (n >> 4) & 0x0F;
  for (const std::uint8_t compact : {0, 1}) {
    lookupOptions.Set(Option::kCompactLists, compact);
    const vqm::AddressRecord record(header, block, &directory);
    Check(record.streetName[32] == '\0' && Terminated(record.suffix, sizeof record.suffix));
    Check(Terminated(record.predirectional, 3) && Terminated(record.postdirectional, 3));
  }
  // The option is shared by the whole process, so it is put back to 0 before the next steps and
  // the next input.
  lookupOptions.Set(Option::kCompactLists, 0);
}

void CodedTexts(std::span<const std::uint8_t> block) {
  std::vector<std::uint8_t> text(block.begin(), block.end());
  // The decoder gets only a pointer, so the added zero is what ends its reading. It also keeps the
  // vector from being empty when the block is.
  text.push_back(0);
  char out[11];
  const int read = DecodeCodedText(out, text.data());
  Check(read >= 0 && static_cast<std::size_t>(read) < text.size() && Terminated(out, sizeof out));
  // The second half keeps the added zero: 7 block bytes make 8, and the reading takes the last 4.
  // With an empty block it is the single zero.
  const std::size_t half = text.size() / 2;
  std::vector<std::uint8_t> reading(text.begin() + static_cast<std::ptrdiff_t>(half), text.end());
  char number[11], readText[11];
  SetPrimaryNumberTexts(text.data(), reading.data(), static_cast<int>(block.size() % 12), number, readText);
  Check(Terminated(number, sizeof number) && Terminated(readText, sizeof readText));
  // This reader is told the size, so it gets the block without the added zero.
  Check(DecodeCountedText(out, block.data(), block.size()) <= static_cast<int>(block.size()));
  Check(Terminated(out, sizeof out));
}

// The word tables the address records read, loaded once as the directory
// load loads them.
bool LoadWordTables() {
  // The tables stay loaded for the life of the process. The function returns a value only so that
  // a static variable can run it once.
  LoadUnitDesignatorTable();
  LoadLevelDesignatorTable();
  LoadDirectionalTable();
  LoadSuffixTable();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool loaded = LoadWordTables();
  Check(loaded);
  testkit::FuzzInput input(data, size);
  const bool marked = input.Flag();
  const int position = input.Int();
  const int n = input.Int() % 4096;
  const std::string unitText = input.Text('\n');
  // The order of these reads is the layout of an input; changing it gives saved inputs another
  // meaning.
  const std::string rest = input.Rest();
  // The bytes are copied out of the string because a string keeps a readable zero after its last
  // character, which would hide a read one byte too far.
  const std::vector<std::uint8_t> bytes(rest.begin(), rest.end());
  const std::span<const std::uint8_t> block(bytes);
  const BlockDirectory directory(block);
  UnitNumbers(unitText, block);
  // Adding 1 before the sign change keeps the lowest int from overflowing: -1 becomes 0 and
  // -2147483648 becomes 2147483647.
  NameTexts(block, static_cast<std::size_t>(position < 0 ? -(position + 1) : position), n, directory);
  DirectoryNames(block, position, marked);
  AddressRecords(block, n, directory);
  CodedTexts(block);
  return 0;
}
