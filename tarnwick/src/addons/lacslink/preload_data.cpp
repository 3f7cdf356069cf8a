/*
 * Opens the tables of the LACSLink set ahead of the lookups and reports what is wrong with them.
 * The constructor opens the tables and shares their streams, CheckTables then tests presence,
 * length and key order, and CheckConversionCodes looks into the bytes of two hashed tables.
 * Problems go into one list for the whole process, guarded by its own mutex, which FirstLoadError
 * and NextLoadError read through a shared cursor. CheckTables clears that list, so the deeper
 * check has to come after it.
 */
#include "addons/lacslink/preload_data.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// File numbers of the LACSLink set.
constexpr std::uint32_t kStreetNamesFile = 1;
constexpr std::uint32_t kSuffixesFile = 2;
constexpr std::uint32_t kCarrierRoutesFile = 4;
constexpr std::uint32_t kBitTableFile = 6;
constexpr std::uint32_t kHeaderFile = 7;
constexpr std::uint32_t kTranslationsFile = 9;
constexpr std::uint32_t kHintsFile = 12;
constexpr std::uint32_t kLastLineCitiesFile = 13;
constexpr std::uint32_t kLastLineNumbersFile = 14;
constexpr std::uint32_t kLeftRightFile = 15;
constexpr std::uint32_t kLcdFile = 16;
constexpr std::uint32_t kPrimariesFile = 23;
constexpr std::uint32_t kDescriptorsFile = 25;
constexpr std::uint32_t kSecondariesFile = 26;
constexpr std::uint32_t kUrbanizationsFile = 30;
constexpr std::uint32_t kZipCitiesFile = 32;
constexpr std::uint32_t kLacsStreetsFile = 36;
constexpr std::uint32_t kPresenceFile = 51;
constexpr std::uint32_t kHashedFile1 = 101;
constexpr std::uint32_t kNoFileOfItsOwn = 0;

constexpr std::int32_t kPreloadImage = ncla::FileMapper::kMemoryImage;

// The load errors: LacsLinkProblemList with its read position, and
// LacsLinkProblemText, which the reads fill and return.
struct LacsLinkProblems {
  // Guards the members below. Clear and TakeAtCursor do not take it themselves, so their callers
  // must hold it.
  std::mutex lock;
  std::vector<std::string> LacsLinkProblemList;
  std::size_t cursor = 0;
  std::string LacsLinkProblemText;

  // LacsLinkProblemText is left alone and keeps the last entry read.
  void Clear() {
    LacsLinkProblemList.clear();
    cursor = 0;
  }
  // The entry at the cursor into the text, and the cursor moves on.
  const std::string& TakeAtCursor() {
    if (cursor < LacsLinkProblemList.size()) {
      LacsLinkProblemText = LacsLinkProblemList[cursor++];
    } else {
      // Past the last entry the text is empty, which is how a reader knows the list has ended.
      LacsLinkProblemText.clear();
    }
    return LacsLinkProblemText;
  }
};

LacsLinkProblems& Problems() {
  static LacsLinkProblems problems;
  return problems;
}

}  // namespace

namespace lacs {

// Only words the message and does not test the length: 100 bytes with a width of 81 gives "100
// bytes is not a whole number of 81-byte records".
std::string RecordLengthProblem(std::uint32_t size, std::uint32_t width) {
  if (size == 0) return "Bad file length: no record";
  return "Bad file length: " + std::to_string(size) + " bytes is not a whole number of " + std::to_string(width) +
         "-byte records";
}

// The caller's mode reaches only the presence table, the LCD table, the six hashed tables and the
// reverse file; the other numbered files are opened as memory images whatever the mode.
PreloadData::PreloadData(std::int32_t preloadMode)
    : presence_(kPresenceFile, preloadMode),
      header_(kHeaderFile, kPreloadImage),
      streets_(kLacsStreetsFile, kPreloadImage),
      lcd_(kLcdFile, preloadMode),
      leftRight_(kLeftRightFile, kPreloadImage),
      lastLineCities_(kLastLineCitiesFile, kPreloadImage),
      lastLineNumbers_(kLastLineNumbersFile, kPreloadImage),
      reverse9_(kNoFileOfItsOwn, ncla::FileMapper::kProcessDefault),
      primaries_(kPrimariesFile, kPreloadImage),
      secondaryDescriptors_(kDescriptorsFile, kPreloadImage),
      secondaries_(kSecondariesFile, kPreloadImage),
      zipCities_(kZipCitiesFile, kPreloadImage),
      urbanizations_(kUrbanizationsFile, kPreloadImage),
      translations_(kTranslationsFile, kPreloadImage),
      bitTable_(kBitTableFile, kPreloadImage),
      streetNames_(kStreetNamesFile, kPreloadImage),
      streetSuffixes_(kSuffixesFile, kPreloadImage),
      carrierRoutes_(kCarrierRoutesFile, kPreloadImage),
      hashed1_(kHashedFile1, preloadMode),
      hashed2_(kHashedFile1 + 1, preloadMode),
      hashed3_(kHashedFile1 + 2, preloadMode),
      hashed4_(kHashedFile1 + 3, preloadMode),
      hashed5_(kHashedFile1 + 4, preloadMode),
      hashed6_(kHashedFile1 + 5, preloadMode),
      reverse9File_(ncla::kReverse9FileNumber, preloadMode) {
  ShareStreams();
}

// Tables held as images share nothing here: their images are shared already.
void PreloadData::ShareStreams() {
  presence_.ShareStream();
  header_.ShareStream();
  streets_.ShareStream();
  lcd_.ShareStream();
  leftRight_.ShareStream();
  lastLineCities_.ShareStream();
  lastLineNumbers_.ShareStream();
  primaries_.ShareStream();
  secondaryDescriptors_.ShareStream();
  secondaries_.ShareStream();
  zipCities_.ShareStream();
  urbanizations_.ShareStream();
  translations_.ShareStream();
  bitTable_.ShareStream();
  streetNames_.ShareStream();
  streetSuffixes_.ShareStream();
  carrierRoutes_.ShareStream();
  for (ncla::Clk* hashed : {&hashed1_, &hashed2_, &hashed3_, &hashed4_, &hashed5_, &hashed6_}) hashed->ShareStream();
  reverse9File_.ShareStream();
}

// The list belongs to the process and not to this object, so problems must be read before the
// object goes.
PreloadData::~PreloadData() {
  LacsLinkProblems& problems = Problems();
  const std::lock_guard<std::mutex> hold(problems.lock);
  problems.Clear();
}

// Takes the problem lock, so it must not be called with that lock held: the mutex is not
// recursive. Each problem also makes the result of CheckTables false.
void PreloadData::AppendLoadError(const std::string& path) {
  LacsLinkProblems& problems = Problems();
  {
    const std::lock_guard<std::mutex> hold(problems.lock);
    problems.LacsLinkProblemList.push_back(path);
  }
  allTablesOpen_ = false;
}

bool PreloadData::CheckTables() {
  allTablesOpen_ = true;
  LacsLinkProblems& problems = Problems();
  {
    // The lock is held for the clearing only, because the checks below take it again through
    // AppendLoadError.
    const std::lock_guard<std::mutex> hold(problems.lock);
    problems.Clear();
  }
  CheckTable(streetNames_);
  CheckTable(streetSuffixes_);
  CheckTable(carrierRoutes_);
  // Tested only for being open; no record length or key order is checked for this table.
  if (!bitTable_.IsOpen()) AppendLoadError(bitTable_.Path());
  CheckTable(translations_);
  CheckTable(lastLineCities_);
  CheckTable(lastLineNumbers_);
  CheckTable(lcd_);
  CheckTable(leftRight_);
  CheckTable(primaries_);
  CheckTable(secondaryDescriptors_);
  CheckTable(secondaries_);
  CheckTable(urbanizations_);
  // Every new address takes its city from the ZIP Code table, and the
  // header names the data set: neither may be empty.
  CheckTable(zipCities_, false);
  CheckTable(streets_);
  // The tables a conversion searches by a key field.
  CheckKeyOrder(lastLineCities_, ncla::CharsField<6>::kName);
  CheckKeyOrder(zipCities_, ncla::CharsField<5>::kName);
  CheckKeyOrder(streets_, ncla::CharsField<5>::kName);
  CheckKeyOrder(translations_, ncla::ElevenDigitZipField::kName);
  CheckKeyOrder(urbanizations_, ncla::CharsField<9>::kName);
  CheckKeyOrder(leftRight_, ncla::CharsField<9>::kName);
  CheckKeyOrder(lcd_, ncla::NineDigitField::kName);
  CheckHashedTable(presence_);
  CheckTable(header_, false);
  for (const ncla::Clk* hashed : {&hashed1_, &hashed2_, &hashed3_, &hashed4_, &hashed5_, &hashed6_}) {
    CheckHashedTable(*hashed);
  }
  CheckHashedSizesAgree();
  const std::lock_guard<std::mutex> hold(problems.lock);
  // Leaves the cursor at the end, so NextLoadError gives an empty text until FirstLoadError goes
  // back to the start.
  problems.cursor = problems.LacsLinkProblemList.size();
  return allTablesOpen_;
}

// Finds the size that most of the open tables share and reports those that differ. If five hold
// 1048576 bytes and one holds 524288, only the last is named.
void PreloadData::CheckHashedSizesAgree() {
  const std::array<const ncla::Clk*, 6> tables = {&hashed1_, &hashed2_, &hashed3_, &hashed4_, &hashed5_, &hashed6_};
  std::uint32_t common = 0;
  std::size_t mostAgreeing = 0;
  for (const ncla::Clk* table : tables) {
    if (!table->IsOpen()) continue;
    std::size_t agreeing = 0;
    // A table counts itself too, so one open table is enough to set the common size.
    for (const ncla::Clk* other : tables) agreeing += other->IsOpen() && other->GetFileSize() == table->GetFileSize();
    // Strictly greater, so in a tie, such as three against three, the size met first is taken as
    // the common one.
    if (agreeing > mostAgreeing) {
      mostAgreeing = agreeing;
      common = table->GetFileSize();
    }
  }
  for (const ncla::Clk* table : tables) {
    // A table that is not open takes the common size and is passed over below. So is a size that
    // is not a power of two: size & (size - 1) is zero only for powers of two and for 0.
    const std::uint32_t size = table->IsOpen() ? table->GetFileSize() : common;
    // A length refused on its own is listed already.
    if (size == common || size == 0 || (size & (size - 1)) != 0) continue;
    AppendLoadError(table->GetPath() + ": Bad file length: " + std::to_string(size) +
                    " bytes where the other conversion tables hold " + std::to_string(common));
  }
}

// Opening the hint file as a memory image is all this does; the table object itself ends with the
// call.
void PreloadData::PreloadHints() { const Hint hints(kHintsFile, kPreloadImage); }

namespace {

// The highest code an 11-digit code allows in its base-254 top digit,
// stored one above.
constexpr std::uint8_t kHighestTopDigitByte = 25;
// Base-254 digits run from 0 to 253 and are stored one above, as 1 to 254, which leaves 0 and 255
// free as slot marks.
constexpr std::uint8_t kEmptyCodeSlot = 0;
constexpr std::uint8_t kOtherKeySlot = 255;
constexpr std::uint8_t kBlankHintByte = 254;

// The first slot of the image whose code byte fails the test, or none.
template <class Test>
std::optional<std::size_t> FirstBadCodeSlot(std::span<const std::uint8_t> image, Test allowed) {
  // An image without bytes has no slot to refuse and gives none.
  for (std::size_t slot = 0; slot < image.size(); ++slot) {
    const std::uint8_t b = image[slot];
    // The two marks are let through before the test, since 255 would fail a test for an upper
    // bound.
    if (b != kEmptyCodeSlot && b != kOtherKeySlot && !allowed(b)) return slot;
  }
  return std::nullopt;
}

}  // namespace

// Reports at most one slot for each of the two tables, the first bad one, and checks the second
// table even when the first has failed.
bool PreloadData::CheckConversionCodes() {
  const Hint hints(kHintsFile, kPreloadImage);
  // The width is tested to avoid a division by zero. With a count of 0 the blank hint is the only
  // hint byte that passes.
  const std::uint32_t hintRecords = hints.GetWidth() > 0 ? hints.GetFileSize() / static_cast<std::uint32_t>(hints.GetWidth()) : 0;
  bool whole = true;
  // The largest 11-digit code, 99999999999, divided by 254^4 = 4162314256 gives 24, which is
  // stored as 25; a higher byte cannot belong to such a code.
  if (const std::optional<std::size_t> slot =
          FirstBadCodeSlot(hashed5_.ImageBytes(), [](std::uint8_t b) { return b <= kHighestTopDigitByte; })) {
    AppendLoadError(hashed5_.GetPath() + ": Slot " + std::to_string(*slot) + " holds a code of more than 11 digits");
    whole = false;
  }
  // Hint bytes count records from 1: with 40 records, bytes 1 to 40 pass and 41 is refused.
  if (const std::optional<std::size_t> slot = FirstBadCodeSlot(
          hashed6_.ImageBytes(), [hintRecords](std::uint8_t b) { return b == kBlankHintByte || b <= hintRecords; })) {
    AppendLoadError(hashed6_.GetPath() + ": Slot " + std::to_string(*slot) + " names a hint record that " +
                    "llk_hint.dat does not hold");
    whole = false;
  }
  return whole;
}

}  // namespace lacs

// Goes back to the start of the list and takes the first entry. The reference is to the one shared
// text, which the next read by either function overwrites, so copy it to keep it.
const std::string& FirstLoadError() {
  LacsLinkProblems& problems = Problems();
  const std::lock_guard<std::mutex> hold(problems.lock);
  problems.cursor = 0;
  return problems.TakeAtCursor();
}

// Shares its cursor with every other reader in the process, so two readers at once would each get
// only part of the list.
const std::string& NextLoadError() {
  LacsLinkProblems& problems = Problems();
  const std::lock_guard<std::mutex> hold(problems.lock);
  return problems.TakeAtCursor();
}
