// Levels, keys and the lookup over the sections of a file being read.

#include "geodata/ZipCodeSection.h"

#include <cstdio>

#include "geodata/GeoText.h"

namespace GeoData::US {

namespace {

constexpr int kRootLevel = 0;
constexpr int kFirstDigitLevel = 1;

struct Chunk {
  std::size_t start;
  std::size_t length;
};
// The digits that a section of each level takes from a code: for 123456789 the root takes 1, and
// the levels below take 23, 45, 67 and 89. A section's own key is therefore the chunk of the level
// above it.
constexpr Chunk kChunkOfLevel[] = {{0, 1}, {1, 2}, {3, 2}, {5, 2}, {7, 2}};

std::string PaddedNumber(int value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

}  // namespace

int ZipCodeSection::GetChildLevel(int level) {
  return level >= kRootLevel && level <= kSectorLevel ? level + 1 : kNoLevel;
}

bool ZipCodeSection::GetKeyChunk(int level, std::size_t& start, std::size_t& length) {
  if (level < kRootLevel || level > kSectorLevel) return false;
  start = kChunkOfLevel[level].start;
  length = kChunkOfLevel[level].length;
  return true;
}

// The level past the sectors also has a width, because GetDataForKey asks for the width one level
// below its own.
int ZipCodeSection::KeyWidthOfLevel(int level) {
  if (level == kRootLevel) return 1;
  return level >= kFirstDigitLevel && level <= kSectorLevel + 1 ? 2 : 0;
}

std::int32_t ZipCodeSection::ParseKey(std::string_view text) { return ParseIntOrZero(text); }

// Level must be set first, as it chooses the padding: one digit at level 1, two below it, so that
// 7 becomes "07". GetKeyPrefix strings these texts together, and a lost zero would shift the
// digits after it.
void ZipCodeSection::SetKey(std::string_view text) {
  KeyId.Value = static_cast<unsigned char>(ParseIntOrZero(text));
  const int width = Level == kFirstDigitLevel ? 1 : (Level >= 2 && Level <= kSectorLevel + 1 ? 2 : 0);
  KeyText = width == 0 ? std::string() : PaddedNumber(KeyId.Value, width);
}

std::string ZipCodeSection::GetKeyPrefix() const {
  if (Level <= kRootLevel || Level == kNoLevel || Parent == nullptr) return {};
  return Parent->GetKeyPrefix() + KeyText;
}

// Tries the last record, then the cache, then the stored data. The caller gets the cached record
// itself, so changing it would change later answers. A null result is not cached.
std::shared_ptr<GeoPostalPointsData> ZipCodeSection::GetDataForKey(std::int16_t key) {
  if (LastRecord != nullptr && LastRecord->Key == key) return LastRecord;
  for (const auto& cached : RecordCache) {
    if (cached->Key == key) {
      LastRecord = cached;
      return cached;
    }
  }
  auto record = ComputePointData(key, Level == kSectorLevel);
  if (record == nullptr) return nullptr;
  // A key past 99 reaches from this sector into a higher one: the code is
  // the requested one, the range stays the one stored here.
  const std::string prefix = GetKeyPrefix();
  const int width = KeyWidthOfLevel(GetChildLevel(Level));
  if (Level == kSectorLevel) {
    record->AddOnLow = static_cast<std::int16_t>(record->AddOnLow + 100 * KeyId.Value);
    record->AddOnHigh = static_cast<std::int16_t>(record->AddOnHigh + 100 * KeyId.Value);
  }
  // Key 105 in sector 12 of ZIP Code 12345 gives 1234512 * 100 + 105 = 123451305, which is add-on
  // 05 of sector 13.
  record->CodeNumber = ParseIntOrZero(prefix) * 100 + key;
  record->CodeLength = static_cast<std::int32_t>(prefix.size()) + width;
  record->Key = key;
  RecordCache.push_back(record);
  LastRecord = record;
  return record;
}

// Needs the whole code, unlike LookupSection, because the chunk is cut out by its position from
// the start.
std::shared_ptr<GeoPostalPointsData> ZipCodeSection::GetData(std::string_view code) {
  std::size_t start = 0, length = 0;
  if (!GetKeyChunk(Level, start, length)) return nullptr;
  const std::string_view chunk = start < code.size() ? code.substr(start, length) : std::string_view();
  int key = ParseIntOrZero(chunk);
  std::size_t sectorStart = 0, sectorLength = 0;
  if (Level == kSectorLevel && GetKeyChunk(Level - 1, sectorStart, sectorLength)) {
    const std::string_view sector = sectorStart < code.size() ? code.substr(sectorStart, sectorLength) : std::string_view();
    // Counts the add-on from this sector, which may be a lower one than the code names. For
    // 123451305 in sector 12 the key is 5 + 100 * (13 - 12) = 105.
    key += 100 * (ParseIntOrZero(sector) - KeyId.Value);
  }
  return GetDataForKey(static_cast<std::int16_t>(key));
}

// The text must match KeyText with its leading zero, as in "07".
std::shared_ptr<ZipCodeSection> ZipCodeSection::FindLoadedChild(std::string_view text) const {
  for (const auto& child : LoadedChildren) {
    if (child->KeyText == text) return child;
  }
  return nullptr;
}

const Packing::ChildEntry* ZipCodeSection::FindChildEntry(std::uint8_t key) const {
  for (const auto& entry : ChildKeys) {
    if (entry->Key.Value == key) return entry.get();
  }
  return nullptr;
}

// Meant for sections read from a file: loading a child drops the ones held before, so that one
// path of sections stays in memory. In a section being built this would lose unwritten children. A
// child that fails to load is returned but not kept, so callers test its Level.
std::shared_ptr<ZipCodeSection> ZipCodeSection::FindOrLoadChild(std::string_view text, Packing::IndexPacker& packer) {
  std::shared_ptr<ZipCodeSection> loaded = FindLoadedChild(text);
  if (loaded != nullptr && loaded->Level != kNoLevel) return loaded;
  const Packing::ChildEntry* entry = FindChildEntry(static_cast<std::uint8_t>(ParseIntOrZero(text)));
  if (entry == nullptr) return loaded;
  auto child = std::make_shared<ZipCodeSection>(GetChildLevel(Level));
  child->SetKey(text);
  if (packer.LoadSection(*child, *entry)) {
    child->Parent = this;
    if (Level < kSectorLevel) LoadedChildren.clear();
    LoadedChildren.push_back(child);
  }
  return child;
}

// Each level cuts its digits off the front of the code and passes on the rest. The deepest section
// with data answers, so a ZIP+4 that is not found falls back to its ZIP Code. The section must be
// owned by a shared_ptr, as shared_from_this requires.
std::shared_ptr<ZipCodeSection> ZipCodeSection::LookupSection(std::string_view code, Packing::IndexPacker& packer) {
  const std::size_t width = static_cast<std::size_t>(KeyWidthOfLevel(Level));
  const std::string_view head = code.substr(0, std::min(width, code.size()));
  const std::string_view rest = code.substr(head.size());
  if (rest.empty()) return HasDataFor(head) ? shared_from_this() : nullptr;
  const std::shared_ptr<ZipCodeSection> child = FindOrLoadChild(head, packer);
  if (child != nullptr && child->Level != kNoLevel) {
    auto found = child->LookupSection(rest, packer);
    if (found != nullptr && found->Level != kNoLevel) return found;
  }
  if (Level == kSectorLevel - 1) {
    auto found = LookupLowerSector(head, rest, packer);
    if (found != nullptr) return found;
  }
  return HasDataFor(head) ? shared_from_this() : nullptr;
}

// An add-on range is stored in the sector where it begins and may reach into
// higher sectors: a ZIP+4 that its own sector does not answer is looked for
// in the next lower sector present, whether or not its own is present, with
// its add-on counted from that sector (100 per sector between them). Only a
// range that holds it answers; otherwise the sector or ZIP Code data do.
std::shared_ptr<ZipCodeSection> ZipCodeSection::LookupLowerSector(std::string_view head, std::string_view rest,
                                                                  Packing::IndexPacker& packer) {
  const auto key = static_cast<std::uint8_t>(ParseIntOrZero(head));
  std::size_t at = 0;
  while (at < ChildKeys.size() && ChildKeys[at]->Key.Value != key) ++at;
  if (at == ChildKeys.size()) {
    // Pack wrote the entries in key order, so the one before this position is the nearest lower
    // sector. With 10, 12 and 15 stored, a search for 13 stops at 15 and takes 12.
    at = 0;
    while (at < ChildKeys.size() && ChildKeys[at]->Key.Value < key) ++at;
  }
  if (at == 0) return nullptr;
  const std::string lowerText = std::to_string(ChildKeys[at - 1]->Key.Value);
  const std::shared_ptr<ZipCodeSection> lower = FindOrLoadChild(lowerText, packer);
  if (lower == nullptr || lower->Level == kNoLevel) return nullptr;
  const int offsetKey = ParseIntOrZero(rest) + 100 * (key - ChildKeys[at - 1]->Key.Value);
  // In a sector GetDataForKey gives a record only if a range holds the key. The record stays
  // cached there, so a GetData call on the returned section finds it at once.
  return lower->GetDataForKey(static_cast<std::int16_t>(offsetKey)) != nullptr ? lower : nullptr;
}

}  // namespace GeoData::US
