/*
 * Finds the address records that carry one ZIP+4 by turning its reverse index entries into a work
 * list and walking each entry as a PO Box, route, general delivery or street group. Lookup drives
 * the run: it collects the list, slices the ZIP Code's street data into spans, walks the entries
 * and sets the status. Each walk fills the shared current_ record, restarted by StartEntry, and
 * appends copies of it to results_; street walks may also add work for referenced groups.
 * GetResults is called after Lookup and sorts, thins and finishes the list in place.
 */
#include "database/reverse/zip4_reverse_lookup.h"
#include "database/reverse/zip4_walk_bytes.h"

#include <algorithm>
#include <cstring>

#include "database/access/directory_accessors.h"
#include "database/access/directory_lookups.h"
#include "database/access/directory_words.h"
#include "database/access/location_codes.h"
#include "database/access/location_entries.h"
#include "database/access/packed_code.h"
#include "database/access/six_bit_code.h"
#include "database/access/street_sections.h"
#include "database/data_files/lacs_table.h"
#include "database/open/directory_data.h"
#include "lookup/lookup_options.h"

namespace {

// Directories with a format version below this store reverse index entries in five bytes, the
// others in four.
constexpr int kFourByteEntriesFormat = 5;
constexpr std::uint32_t kGeneralDeliveryAddOn = 0x9999;
// This index has to stay inside referenceHead_, which holds 298 bytes.
constexpr std::size_t kStreetFormatByte = 296;
constexpr std::uint8_t kFormatWithReferenceHeaders = 7;
constexpr std::uint64_t kReferenceSizeField = 4, kReferenceRoutesOnlyField = 24;
constexpr std::size_t kBinHeaderBytes = 96;
constexpr std::size_t kNameListHeadBytes = 217;
constexpr std::uint8_t kPoBoxKind = 2, kRouteKind = 3;
// Six characters of six bits take 36 bits, which fit in five bytes.
constexpr std::size_t kLastLinePackedBytes = 5;
constexpr std::size_t kLastLineKeyCharacters = 6;
constexpr std::int32_t kPreferredLastLineScf = 6;

// The BCD form of a number below 10,000.
std::uint16_t ToBcd(std::uint32_t number) {
  // Digits are taken from the right and placed four bits higher each time: 1234 gives 0x4, 0x34,
  // 0x234 and at last 0x1234.
  std::uint16_t bcd = 0;
  for (int shift = 0; shift < 16; shift += 4, number /= 10) bcd = static_cast<std::uint16_t>(bcd | (number % 10) << shift);
  return bcd;
}

std::string UnpackedKey(const std::uint8_t* packed) {
  // The key is copied by its fixed length, so no terminating zero is needed and the result has six
  // characters whatever they hold.
  char key[kLastLineKeyCharacters] = {};
  UnpackSixBitCodes(key, packed);
  return std::string(key, kLastLineKeyCharacters);
}

// Adds one to the last character of a range end (with the carry of
// digits), or takes one away from it (with the borrow of digits; an end
// of zeros only stays).
std::string AddOne(std::string text) {
  // Trailing nines turn to 0 until a character can take the carry: "199" becomes "200". Where none
  // can, a 1 is put in front of the zeros, so "99" becomes "100" and "A9" becomes "A10". A text
  // ending in a non-digit just has that character raised, "12A" to "12B".
  std::size_t i = text.size();
  if (i == 0) return text;
  if (text[i - 1] < '0' || text[i - 1] > '9') {
    ++text[i - 1];
    return text;
  }
  while (i > 0 && text[i - 1] == '9') text[--i] = '0';
  if (i > 0 && text[i - 1] >= '0' && text[i - 1] <= '8') ++text[i - 1];
  else text.insert(i, 1, '1');
  return text;
}

std::string SubtractOne(std::string text) {
  // The loop below changes zeros to nines before it knows whether a digit can lend, so the
  // untouched text is kept for the case where none can. "100" becomes "099" with its width kept,
  // while "000" and "A0" come back unchanged.
  const std::string original = text;
  std::size_t i = text.size();
  while (i > 0 && text[i - 1] == '0') text[--i] = '9';
  if (i == 0 || text[i - 1] < '1' || text[i - 1] > '9') return original;
  --text[i - 1];
  return text;
}

bool EvenDigit(char c) { return c >= '0' && c <= '9' && (c - '0') % 2 == 0; }
bool OddDigit(char c) { return c >= '0' && c <= '9' && (c - '0') % 2 == 1; }

// Narrows a range to the first and last numbers of its own parity: 100 to 200 becomes 101 to 199
// for 'O', and 101 to 199 becomes 102 to 198 for 'E'. Any other parity letter leaves the ends
// alone.
void MoveEndsToParity(Zip4DetailRecord& r) {
  const char parity = r.PrimaryOddEvenFlag3;
  if (parity != 'O' && parity != 'E') return;
  std::string low = r.PrimaryLow, high = r.PrimaryHigh;
  if (parity == 'O') {
    // An even last digit is at most 8, so raising it cannot carry, whereas lowering a high end
    // such as "200" needs the borrow.
    if (!low.empty() && EvenDigit(low.back())) ++low.back();
    if (!high.empty() && EvenDigit(high.back())) high = SubtractOne(high);
  } else {
    // The low end is tested by the lowest bit of its character code, so letters count too: 'A' is
    // 65 and moves to 'B'. The high end moves only when it ends in an odd digit.
    if (!low.empty() && (static_cast<unsigned char>(low.back()) & 1) != 0) low = AddOne(low);
    if (!high.empty() && OddDigit(high.back())) --high.back();
  }
  // The setters run only for an end that moved, as they rebuild more than the displayed text.
  if (low != r.PrimaryLow) r.SetPrimaryLowText(low);
  if (high != r.PrimaryHigh) r.SetPrimaryHighText(high);
}

// The LACS type code of a record's type word.
std::int32_t LacsTypeCode(const std::string& type) {
  // The first letter alone decides, so "Street" gives 1 and "Highrise" 6. With 0, GetResults
  // leaves the LACS table unasked for that record.
  if (type.empty()) return 0;
  switch (type.front()) {
    case 'F': return 5;
    case 'G': return 4;
    case 'H': return 6;
    case 'S': return 1;
    default: return 0;
  }
}

}  // namespace

// Both references are kept, so the lookups and the LACS table must outlive this object.
Zip4ReverseLookup::Zip4ReverseLookup(DirectoryLookups& lookups, LacsTable& lacs)
    : lookups_(lookups), lacs_(lacs), directoryPath_(directoryData.folder) {
  Zip4DetailRecord::OpenNameFiles(directoryPath_);
}

// The state-of-prefix table is not released here, because other records of the process share it.
Zip4ReverseLookup::~Zip4ReverseLookup() = default;

void Zip4ReverseLookup::ReverseText(std::string& text) { std::reverse(text.begin(), text.end()); }

const std::uint8_t* Zip4ReverseLookup::BlockAt(std::int64_t offset, std::size_t count) const {
  // The offset is compared with the size before the subtraction, which therefore cannot wrap. With
  // 100 bytes of data, offset 90 and count 10 pass, and count 11 gives null.
  if (offset < 0 || static_cast<std::uint64_t>(offset) > data_.size() || data_.size() - static_cast<std::uint64_t>(offset) < count)
    return nullptr;
  return data_.data() + offset;
}

std::span<const std::uint8_t> Zip4ReverseLookup::BlockFrom(std::int64_t offset) const {
  // An offset equal to the size is accepted and gives an empty span, the same as one outside the
  // data.
  if (offset < 0 || static_cast<std::uint64_t>(offset) > data_.size()) return {};
  return data_.subspan(static_cast<std::size_t>(offset));
}

void Zip4ReverseLookup::Lookup(std::uint32_t zip4, bool force) {
  if (!force && lookupOptions.Get(Option::kReverseLookup) == 0) return;
  lookupPath_ = directoryPath_;
  results_.clear();
  zip4_ = zip4;
  // The add-on is kept in BCD so that its digit pairs can be split by bytes: 1234 becomes 0x1234,
  // with sector 0x12 and segment 0x34.
  addOn_ = ToBcd(AddOnNumber());
  sector_ = static_cast<std::uint8_t>(addOn_ >> 8);
  segment_ = static_cast<std::uint8_t>(addOn_);
  rangeParity_ = ' ';
  std::vector<WorkItem> work;
  if (!CollectWorkList(work)) {
    // A ZIP+4 without index entries still yields one cleared record, so a caller has to tell this
    // case by the status and not by an empty list.
    current_.Clear();
    status_ = kReverseLookupNoEntry;
    results_.push_back(current_);
    return;
  }
  SelectStreetData();
  // WalkEntry may append to work, so the size is read anew each round and the item is passed as a
  // copy; a reference into the vector would dangle once it grows.
  for (std::size_t i = 0; i < work.size(); ++i) WalkEntry(WorkItem(work[i]), work);
  SetFinalStatus();
  // The spans point into street data kept alive by holder_, so they are emptied before the holder
  // is let go and the sections are released.
  data_ = names_ = firmData_ = {};
  holder_.reset();
  bin_.reset();
  lookups_.ReleaseStreetSections();
}

// Unpacks the index entries into one common form and answers false when there are none. Four-byte
// example: 0x83005002 gives kind 2, district 3, ordinal 5 and key 2.
bool Zip4ReverseLookup::CollectWorkList(std::vector<WorkItem>& work) const {
  LocationEntryList entries;
  const bool fiveByte = directoryData.formatVersion < kFourByteEntriesFormat;
  if (fiveByte) CollectLocationEntries(zip4_, entries); else CollectPlus4LocationEntries(zip4_, entries);
  for (const LocationEntry& e : entries) {
    WorkItem item;
    if (fiveByte) {
      // Here the word holds a 20-bit key and a 12-bit ordinal, and the fifth byte holds the
      // district in its low six bits and the kind in its top two.
      item = {e.word & 0xFFFFF, e.word >> 20, static_cast<std::uint8_t>(e.fifth & 0x3F),
              static_cast<std::uint8_t>(e.fifth >> 6)};
    } else {
      item = {e.word & 0xFFF, (e.word >> 12) & 0xFFF, static_cast<std::uint8_t>((e.word >> 24) & 0x3F),
              static_cast<std::uint8_t>(e.word >> 30)};
    }
    work.push_back(item);
  }
  return !work.empty();
}

// Prepares data_, names_, firmData_ and bin_ for the street walks. On an early return bin_ stays
// empty, which makes WalkEntryKind end street entries without records, while PO Box, route and
// general delivery entries are still walked.
void Zip4ReverseLookup::SelectStreetData() {
  const std::span<const std::uint8_t> references = directoryData.strrefNdx.View();
  // Zeros fill whatever a short file does not supply, so its format byte reads as 0 and format7_
  // becomes false.
  referenceHead_.fill(0);
  std::copy_n(references.begin(), std::min(references.size(), referenceHead_.size()), referenceHead_.begin());
  format7_ = referenceHead_[kStreetFormatByte] >= kFormatWithReferenceHeaders;
  const std::uint64_t entry = StreetReferenceAt(Zip());
  if (ReadDirectoryWord(references, entry + kReferenceSizeField) == 0) return;
  if (ReadDirectoryHalfWord(references, entry + kReferenceRoutesOnlyField) == 0) return;
  const StreetDataView view = lookups_.ZipStreetData(Zip());
  // The header fields below are read at fixed offsets up to byte 94, so this size check must come
  // first.
  if (view.data.size() < kBinHeaderBytes) return;
  data_ = view.data;
  holder_ = view.holder;
  const std::uint8_t* h = data_.data();
  BinHeader bin;
  bin.headerIndex = zip4walk::Big32(h + 8);
  bin.headers = zip4walk::Big32(h + 12);
  // This field is little-endian, unlike the other multi-byte fields around it.
  bin.firmIndex = zip4walk::Little32(h + 20);
  bin.grossRanges = zip4walk::Big32(h + 24);
  bin.holdoutDetail = zip4walk::Big32(h + 28);
  bin.binRecords = zip4walk::Big32(h + 32);
  bin.nameListSize = zip4walk::Big32(h + 76);
  bin.firmDataSize = zip4walk::Big32(h + 84);
  bin.firmEntries = static_cast<std::uint16_t>(zip4walk::Big16(h + 92));
  bin.lastLine = h[94];
  bin_ = bin;
  // The stated list size includes the 217 head bytes. Both sizes are checked so that neither
  // subtraction wraps; a stated 1217 leaves at most 1000 bytes of names, fewer if the view is
  // shorter.
  if (view.names.size() >= kNameListHeadBytes && bin.nameListSize >= kNameListHeadBytes) {
    const std::span<const std::uint8_t> list = view.names.subspan(kNameListHeadBytes);
    names_ = list.first(std::min<std::size_t>(list.size(), bin.nameListSize - kNameListHeadBytes));
  }
  const std::uint8_t* firms = lookups_.GetZipFirmNameArea(Zip());
  // The firm area comes as a bare pointer and is used only if it lies inside data_; its length is
  // then cut to what remains there.
  if (firms != nullptr && firms >= data_.data() && firms < data_.data() + data_.size()) {
    const auto at = static_cast<std::size_t>(firms - data_.data());
    firmData_ = data_.subspan(at, std::min<std::size_t>(data_.size() - at, bin.firmDataSize));
  }
}

// Brings current_ back to the state each entry starts from: type "Street", the ZIP+4, and the
// city, state and finance number of the ZIP Code. The walks overwrite whatever differs for their
// kind.
void Zip4ReverseLookup::StartEntry() {
  current_.Clear();
  status_ = kReverseLookupCleared;
  current_.SetType("Street");
  current_.SetZip4(zip4_);
  std::int32_t state = -1;
  const std::int32_t city = DirectoryImageAccessors::ResolveZipCity(-1, state, Zip());
  current_.SetCityEntry(static_cast<std::int16_t>(city));
  // Clear leaves StateIndex as it was, so the state has to be set before the finance number and
  // city names that are looked up by it.
  current_.SetStateByIndex(state);
  current_.SetFinanceNumber(DirectoryLookups::FindSegmentForZip(current_.StateIndex, city, Zip()));
  std::string name;
  if (DirectoryLookups::GetStateCityName(city, current_.StateIndex, name)) current_.SetCityName(name);
  cityText_ = current_.CityName;
  current_.PreferredCityEntry = DirectoryImageAccessors::ResolveZipCityArgs(city, current_.StateIndex, Zip());
  std::string preferred;
  if (DirectoryLookups::GetStateCityName(current_.PreferredCityEntry, current_.StateIndex, preferred))
    current_.SetPreferredCityName(preferred);
}

// Makes an entry all or nothing: if its walk calls Fail, the records it had already added are cut
// off again, and those of earlier entries stay.
void Zip4ReverseLookup::WalkEntry(const WorkItem& item, std::vector<WorkItem>& work) {
  const std::size_t before = results_.size();
  failed_ = false;
  WalkEntryKind(item, work);
  if (failed_) results_.resize(before);
}

void Zip4ReverseLookup::WalkEntryKind(const WorkItem& item, std::vector<WorkItem>& work) {
  StartEntry();
  firmCounter_ = 0;
  ordinal_ = item.ordinal;
  // Kind is tested before the add-on, so a PO Box or route entry with add-on 9999 still goes to
  // its own walk.
  if (item.kind == kPoBoxKind) {
    WalkPoBoxes(item.district);
    return;
  }
  if (item.kind == kRouteKind) {
    WalkRuralRoutes(item.district);
    return;
  }
  if (addOn_ == kGeneralDeliveryAddOn && IsZipFlag10(Zip()) != 0) {
    WalkGeneralDelivery(item.district);
    return;
  }
  if (!bin_ || names_.empty()) return;
  const std::optional<std::string> name = FindGroupName(item.ordinal);
  if (!name) return;
  current_.SetPrimaryName(*name);
  // A set gathers the groups that the headers refer to, so a group named several times is followed
  // once.
  std::set<std::uint32_t> references;
  WalkStreetHeaders(item.ordinal, item.district, bin_->lastLine != 0, references);
  if (failed_) return;
  for (const std::uint32_t reference : references) {
    WorkItem added = item;
    added.ordinal = reference;
    // Items already in the list, walked or waiting, are not added again. This keeps groups that
    // refer to each other from being walked without end.
    if (std::find(work.begin(), work.end(), added) == work.end()) work.push_back(added);
  }
}

// Fills the fields that depend on the finished range, so the primary ends and the type must
// already be in current_. Steps below 4 stop after the carrier route, 4 also sets the header
// position, and 5 or more appends the record to results_.
void Zip4ReverseLookup::CompleteRecord(std::uint8_t district, int steps) {
  const std::int32_t addOn = static_cast<std::int32_t>(AddOnNumber());
  current_.SetCongressionalDistrict(
      static_cast<std::uint8_t>(LocationCodes::ResolveSplitDistrict(Zip(), addOn, district, current_.PrimaryLow)));
  current_.SetCountyCode(LocationCodes::GetCountyCode(Zip(), addOn, current_.StateIndex, current_.PrimaryLow));
  const char letter = current_.Type.empty() ? '\0' : current_.Type.front();
  current_.SetCarrierRoute(static_cast<std::uint16_t>(
      lookups_.FindCarrierRoute(Zip(), addOn, current_.PrimaryLow, current_.PrimaryHigh, letter)));
  if (steps < 4) return;
  current_.SetHeaderGroup(static_cast<std::int16_t>(group_));
  current_.SetHeaderOrdinal(static_cast<std::int16_t>(headerOrdinal_));
  if (steps < 5) return;
  results_.push_back(current_);
}

// Adds one record for the ZIP Code's general delivery. The city comes from the general delivery
// key if there is one, otherwise from the ZIP Code itself; if the key leads to no city, the one
// set by StartEntry stays.
void Zip4ReverseLookup::WalkGeneralDelivery(std::uint8_t district) {
  current_.SetType("General Delivery");
  const std::int32_t addOn = static_cast<std::int32_t>(AddOnNumber());
  current_.SetCongressionalDistrict(
      static_cast<std::uint8_t>(LocationCodes::ResolveSplitDistrict(Zip(), addOn, district, current_.PrimaryLow)));
  current_.SetCountyCode(LocationCodes::GetCountyCode(Zip(), addOn, current_.StateIndex, current_.PrimaryLow));
  std::string key;
  DirectoryImageAccessors::GetGeneralDeliveryKey(key, Zip());
  if (!key.empty()) {
    current_.SetLastLineKey(key);
    // The key's characters are packed as they stand, the way a city's key
    // is stored (a letter by its place in the alphabet, a digit as itself).
    PackedCode packed;
    packed.Init(key.c_str(), 0);
    packed.Pack(packed.code);
    std::int32_t city = -1, state = -1;
    // A result of 0 means the key was found, and only then are city and state used.
    if (DirectoryImageAccessors::FindZipCityByKey(Zip(), packed.code, &city, &state) == 0) {
      std::string name;
      if (DirectoryLookups::GetStateCityName(city, state, name)) current_.SetCityName(name);
      cityText_ = current_.CityName;
      ApplyPreferredLastLine(city);
      current_.SetFinanceNumber(DirectoryLookups::FindSegmentForZip(current_.StateIndex, city, Zip()));
    }
  } else {
    std::int32_t state = -1;
    const std::int32_t city = DirectoryImageAccessors::ResolveZipCity(-1, state, Zip());
    std::string name;
    if (city >= 0 && state >= 0 && DirectoryLookups::GetStateCityName(city, state, name)) {
      current_.SetCityName(name);
      std::uint8_t packed[kLastLinePackedBytes] = {};
      DirectoryImageAccessors::GetEntryKey(city, state, packed);
      current_.SetLastLineKey(UnpackedKey(packed));
    }
  }
  current_.SetCarrierRoute(static_cast<std::uint16_t>(lookups_.FindCarrierRoute(Zip(), addOn, "", "", '\0')));
  results_.push_back(current_);
}

// Replaces the last line key with that of the preferred city and keeps the former one as the
// alternate. It relies on PreferredCityEntry from StartEntry and on LastLineKey being set already.
void Zip4ReverseLookup::ApplyPreferredLastLine(std::int32_t city) {
  const std::int32_t kinds = DirectoryImageAccessors::GetScfInfoCount(kPreferredLastLineScf);
  const std::int32_t state = DirectoryImageAccessors::GetScfInfoByte(
      DirectoryImageAccessors::GetScfInfoOffset(kPreferredLastLineScf), kinds - 1);
  if (kinds < 1 || current_.StateIndex != state || DirectoryImageAccessors::GetTrailerMark(city) != 1) return;
  // The present key must be saved before the line below overwrites it.
  current_.SetAlternateLastLineKey(current_.LastLineKey);
  std::uint8_t packed[kLastLinePackedBytes] = {};
  DirectoryImageAccessors::GetEntryKey(current_.PreferredCityEntry, current_.StateIndex, packed);
  current_.SetLastLineKey(UnpackedKey(packed));
}

// The count is taken before GetResults drops equal records, so the status for several can go with
// a list that is later thinned to one. Without results the status stays as StartEntry set it, 0.
void Zip4ReverseLookup::SetFinalStatus() {
  if (results_.size() > 1) {
    status_ = kReverseLookupSeveral;
  } else if (results_.size() == 1) {
    const Zip4DetailRecord& only = results_.front();
    const bool bare = only.Type == "Highrise" && only.RoomLow.empty() && only.RoomKeyword.empty();
    status_ = bare ? kReverseLookupBareHighrise : kReverseLookupOne;
  }
}

// The returned reference is to the object's own list, which the next Lookup that runs clears.
std::vector<Zip4DetailRecord>& Zip4ReverseLookup::GetResults() {
  std::stable_sort(results_.begin(), results_.end(),
                   [](const Zip4DetailRecord& a, const Zip4DetailRecord& b) { return a.IsBefore(b); });
  // Only neighbours are compared here, so the sort has to come first to bring equal records
  // together.
  results_.erase(std::unique(results_.begin(), results_.end(),
                             [](const Zip4DetailRecord& a, const Zip4DetailRecord& b) { return a.IsEqual(b); }),
                 results_.end());
  for (Zip4DetailRecord& r : results_) {
    // The ends move after sorting and thinning, which therefore work on the ends as the walks
    // stored them, and before the LACS match, which uses the moved low end.
    MoveEndsToParity(r);
    const std::int32_t code = LacsTypeCode(r.Type);
    if (code == 0) continue;
    // The number splits into ZIP Code and add-on: 123456789 gives 12345 and 6789.
    const std::int32_t zip = static_cast<std::int32_t>(r.Zip4 / 10000), addOn = static_cast<std::int32_t>(r.Zip4 % 10000);
    if (lacs_.MatchLacsAddress(zip, addOn, code, r.PrimaryLow.c_str(), " ")) r.SetLacsIndicator('Y');
  }
  return results_;
}
