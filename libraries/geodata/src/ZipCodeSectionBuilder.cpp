// Pages of sections, and the builder's side of a section: inserting lines,
// storing their attributes and archiving sections in packing passes.

#include <algorithm>

#include "errorhandling/ResultCodes.h"
#include "geodata/GeoText.h"
#include "platform/ascii.h"
#include "geodata/ZipCodeSection.h"

namespace GeoData::US {

namespace {

constexpr std::uint8_t kLengthFlag = 0x80;
constexpr int kOneByteLength = 0x80;
constexpr std::size_t kStateCountyLength = 5;
constexpr std::size_t kStateLength = 2;
constexpr std::size_t kCountyLength = 3;
constexpr std::size_t kBlockTractLength = 6;
constexpr std::size_t kBlockNumberLength = 4;
constexpr std::size_t kRouteNumberLength = 3;
// A page stores the add-on list's byte count in 15 bits; an entry takes at
// most 3 bytes.

std::string_view SubText(std::string_view text, std::size_t start, std::size_t length) {
  // A start past the end gives empty text, where substr alone would throw.
  return start < text.size() ? text.substr(start, length) : std::string_view();
}

std::string_view LastChars(std::string_view text, std::size_t count) {
  return text.size() <= count ? text : text.substr(text.size() - count);
}

// The reason must end with an opening quote, since the code and the closing quote are added here.
ErrorHandling::CGenericError RefusedLine(const char* reason, std::string_view code) {
  return ErrorHandling::CGenericError::CGenericErrorWithStringAndCode(
      ErrorHandling::ErrorType::InvalidArgument, std::string(reason) + std::string(code) + "\".",
      ErrorHandling::ResultCode::InputRecord);
}

}  // namespace

void ZipCodeSection::Pack(Packing::PageWriter& writer) {
  // A sector has no children and its page holds only data. Unpack makes the same test, so Level
  // must be right before either one runs.
  if (Level != kSectorLevel) {
    writer.Put<std::uint16_t>(static_cast<std::uint16_t>(ChildKeys.size()));
    // LookupLowerSector relies on key order, and entries arrive in the order in which the children
    // were archived, possibly over several passes.
    std::stable_sort(ChildKeys.begin(), ChildKeys.end(),
                     [](const auto& a, const auto& b) { return a->Key.Value < b->Key.Value; });
    for (const auto& entry : ChildKeys) {
      writer.Put<std::uint32_t>(entry->Offset);
      writer.Put<std::uint32_t>(entry->Length);
      entry->Key.Pack(writer);
    }
  }
  PackData(writer);
}

void ZipCodeSection::Unpack(Packing::PageReader& reader) {
  if (Level != kSectorLevel) {
    const auto count = reader.Get<std::int16_t>();
    for (int i = 0; i < count; ++i) {
      auto entry = std::make_shared<Packing::ChildEntry>();
      entry->Offset = reader.Get<std::uint32_t>();
      entry->Length = reader.Get<std::uint32_t>();
      entry->Key.Unpack(reader);
      ChildKeys.push_back(std::move(entry));
    }
  }
  UnpackData(reader);
}

// Goes down one level per call, making missing sections on the way, until AddLineHere takes the
// line. "12345 " passes the root and level 1 and is stored at level 2 under key 45.
ErrorHandling::CGenericError ZipCodeSection::InsertLine(std::string_view line, std::string_view code,
                                                        IReport& report) {
  std::size_t start = 0, length = 0;
  if (!GetKeyChunk(Level, start, length)) return {};
  // Each level checks just its own digits. "1234 " is refused at level 2, where the chunk is "4 ".
  if (start < code.size() && !platform::ascii::AllDigits(SubText(code, start, length))) {
    return RefusedLine("A geographic line has a code that is not digits: \"", code);
  }
  bool refused = false;
  if (AddLineHere(line, code, start, length, report, refused)) {
    if (refused) return RefusedLine("A geographic line would overflow the section that stores it: \"", code);
    return {};
  }
  const std::string_view keyText = SubText(code, start, length);
  std::shared_ptr<ZipCodeSection> child = FindLoadedChild(keyText);
  if (child == nullptr || child->Level == kNoLevel) {
    // Once written, a child is known only by its entry. A second section with the same key would
    // stay hidden behind it, as FindChildEntry returns the first match, so all lines of a section
    // must come before the pass that writes it.
    if (FindChildEntry(static_cast<std::uint8_t>(ParseIntOrZero(keyText))) != nullptr) {
      return RefusedLine("A geographic line falls under a section written already: \"", code);
    }
    child = std::make_shared<ZipCodeSection>(GetChildLevel(Level));
    child->SetKey(keyText);
    child->Parent = this;
    LoadedChildren.push_back(child);
  }
  if (child->Level == kNoLevel) return {};
  return child->InsertLine(line, code, report);
}

// False sends the line on to a child. True means that it ends here, whether stored, refused or too
// short to store. The blank after the key shows that the code stops at this level, while a sector,
// the lowest level, does not look for one.
bool ZipCodeSection::AddLineHere(std::string_view line, std::string_view code, std::size_t start,
                                 std::size_t length, IReport& report, bool& refused) {
  const std::size_t end = start + length;
  if (code.empty() || end >= code.size()) return true;
  if (Level != kSectorLevel && code[end] != ' ') return false;
  const auto key = static_cast<std::uint8_t>(ParseIntOrZero(code.substr(start, length)));
  GeoPostalPointsData record;
  record.ParseLine(line);
  // Only a section whose list or a table is one line from full keeps a copy
  // to return to: a line adds at most one entry per table.
  const bool nearlyFull = IsNearlyFull();
  ZipCodeSection saved(Level);
  if (nearlyFull) saved.CopyDataFrom(*this);
  AddRecord(record, key, report);
  if (nearlyFull && Overflows()) {
    CopyDataFrom(saved);
    // CopyDataFrom restores the tables alone, so the count that AddRecord made is taken back here.
    --RecordCount;
    refused = true;
  }
  return true;
}

void ZipCodeSection::AddRecord(const GeoPostalPointsData& record, std::uint8_t key, IReport& report) {
  // Counted before the check, so that a sector whose lines were all reported still passes the
  // RecordCount test in IsArchivable.
  ++RecordCount;
  if (record.CodeLength > 7 && (record.Latitude == 0.0f || record.Longitude == 0.0f)) {
    report.Report(std::to_string(record.CodeNumber));
    return;
  }
  Latitudes.Add(key, record.Latitude);
  Longitudes.Add(key, record.Longitude);
  if (record.CodeLength > 3) AddCarrierRoute(key, record.CarrierRoute);
  // ComputePointData reads the tables at the start of the range, so key must equal the last two
  // digits of AddOnLow for the values to be found.
  if (record.CodeLength > 5) AddAddOnRange(record);
  if (record.CodeLength > 7) LocationCodes.Add(key, record.LocationCode);
  if (!record.MsaCode.empty()) MsaCodes.Add(key, static_cast<std::int16_t>(ParseIntOrZero(record.MsaCode)));
  const std::string prefix = record.GetStateCountyPrefix();
  AddStateCounty(key, prefix);
  AddBlock(key, record.CensusBlock);
  AddTract(key, record.CensusTract, prefix);
}

// Writes the form that DecodeAddOn reads: 1205 to 1210 has start 5 and length 5 and gives 0x85
// 0x05, while 1205 alone gives 0x05. The hundreds are dropped here and put back by GetDataForKey
// from the sector's key.
void ZipCodeSection::AddAddOnRange(const GeoPostalPointsData& record) {
  const int start = record.AddOnLow > 0 ? record.AddOnLow % 100 : 0;
  if (record.AddOnHigh <= record.AddOnLow) {
    AddOnRanges.push_back(static_cast<std::uint8_t>(start));
    return;
  }
  const int length = record.AddOnHigh - record.AddOnLow;
  AddOnRanges.push_back(static_cast<std::uint8_t>(start | kLengthFlag));
  if (length < kOneByteLength) {
    AddOnRanges.push_back(static_cast<std::uint8_t>(length));
  } else {
    AddOnRanges.push_back(static_cast<std::uint8_t>(kLengthFlag | (length >> 8)));
    AddOnRanges.push_back(static_cast<std::uint8_t>(length & 0xFF));
  }
}

void ZipCodeSection::AddStateCounty(std::uint8_t key, std::string_view text) {
  if (text.empty()) return;
  StateCodes.Add(key, static_cast<std::uint8_t>(ParseIntOrZero(text.substr(0, kStateLength))));
  if (text.size() > 4) {
    CountyCodes.Add(key, static_cast<std::int16_t>(ParseIntOrZero(SubText(text, kStateLength, kCountyLength))));
  }
}

void ZipCodeSection::AddBlock(std::uint8_t key, std::string_view text) {
  if (text.empty()) return;
  AddStateCounty(key, text.substr(0, kStateCountyLength));
  const std::string_view rest = SubText(text, kStateCountyLength, std::string_view::npos);
  // For "060372074001012" the rest is "2074001012": its first six digits give tract 207400 and its
  // last four block 1012.
  BlockTracts.Add(key, ParseIntOrZero(rest.substr(0, kBlockTractLength)));
  BlockNumbers.Add(key, static_cast<std::int16_t>(ParseIntOrZero(LastChars(rest, kBlockNumberLength))));
}

void ZipCodeSection::AddTract(std::uint8_t key, std::string_view text, std::string_view prefix) {
  if (text.empty()) return;
  // A county is stored for the tract only where its first five digits differ from the record's.
  // With prefix "06037" and tract "06059062610" this stores 59, and ComputePointData prints it in
  // place of 37.
  if (prefix != text.substr(0, kStateCountyLength)) {
    TractCountyCodes.Add(key, static_cast<std::int16_t>(ParseIntOrZero(SubText(text, kStateLength, kCountyLength))));
  }
  Tracts.Add(key, ParseIntOrZero(SubText(text, kStateCountyLength, std::string_view::npos)));
}

void ZipCodeSection::AddCarrierRoute(std::uint8_t key, std::string_view text) {
  if (text.empty()) return;
  RouteLetters.Add(key, text.front());
  // "C007" is kept as C and 7, and printing pads the number to three digits again.
  RouteNumbers.Add(key, static_cast<std::int16_t>(ParseIntOrZero(LastChars(text, kRouteNumberLength))));
}

// A partial pass writes a section only together with all its children: a
// section that keeps an unwritten child in memory stays there too, so that
// the child is written with it later.
bool ZipCodeSection::IsArchivable() const {
  // The root and level 1 stay in memory until the last pass.
  if (Level <= 1) return false;
  if (!LoadedChildren.empty()) return false;
  if (!ChildKeys.empty()) return true;
  // Without written children only a sector with records can go early. A higher section that has
  // just its own data waits for the last pass.
  return Level == kSectorLevel && RecordCount > 0;
}

std::shared_ptr<Packing::ChildEntry> ZipCodeSection::Archive(Packing::IndexPacker& packer) {
  // Children go first, because their offsets and lengths are part of this section's page. A child
  // that returns null stays in memory, and one that was written is replaced by its entry and
  // released.
  for (auto child = LoadedChildren.begin(); child != LoadedChildren.end();) {
    auto entry = (*child)->Archive(packer);
    if (entry == nullptr) {
      ++child;
      continue;
    }
    ChildKeys.push_back(std::move(entry));
    child = LoadedChildren.erase(child);
  }
  if (packer.IsPartial() && !IsArchivable()) return nullptr;
  const auto writer = packer.BeginPage();
  Pack(*writer);
  const Packing::PageKey where = packer.EndPage();
  return std::make_shared<Packing::ChildEntry>(where.Offset, where.Length, KeyId);
}

}  // namespace GeoData::US
