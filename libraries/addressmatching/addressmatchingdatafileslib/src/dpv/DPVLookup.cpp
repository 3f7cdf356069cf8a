// The DPV and DSF2 reader: opening, the delivery-point key, the per-thread key
// cache and the lookup that turns a record into letters and footnotes.
//
// Record bits with a role here: bit 0 of flags0 confirms the delivery point,
// bit 1 of flags0 marks a commercial mail receiving agency, bit 1 of flags1
// is the list flag. The twelve result flags carry the others by position.

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "datafiles/DPVFile.h"
#include "datafiles/ReaderErrors.h"
#include "generalcode/LoadTimeConstants.h"
#include "lacslink/Sha256Key.h"
#include "platform/text.h"

namespace AddressMatching::DataFiles {

using ErrorHandling::CGenericError;

namespace {

// Open takes the next number from here, so ids start at 1 and no two opens share one. It is atomic
// because readers may be opened on different threads.
std::atomic<std::uint64_t> lastCacheId{0};

// The lookups of a reader's last keys on this thread, a new one written over
// the oldest (at next): the candidates of one address and the confirmation
// of the answer chosen among them look the same few keys up again.
struct DPVKeyCache {
  static constexpr std::size_t kKeys = 4;
  struct Kept {
    DPVKeyRecord key;
    std::shared_ptr<TDPVTable::Lookup> lookup;
  };
  // Weak, so a thread's cache does not keep the token alive; once the reader is destroyed it
  // expires, and CachedLookup uses that to drop the entry.
  std::weak_ptr<const bool> owner;
  std::array<Kept, kKeys> kept;
  std::size_t next = 0;
};

// The calling thread's caches by reader; destroyed with the thread.
std::map<std::uint64_t, DPVKeyCache>& ThreadKeyCaches() {
  // Being per thread, the caches need no lock; the price is that a reader cannot clear the entries
  // other threads hold for it.
  thread_local std::map<std::uint64_t, DPVKeyCache> caches;
  return caches;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

template <std::size_t N>
bool AllBlank(const std::array<char, N>& field) {
  return std::all_of(field.begin(), field.end(), [](char c) { return c == ' '; });
}

template <std::size_t N>
void ShiftLeft(std::array<char, N>& field) {
  std::rotate(field.begin(), field.begin() + 1, field.end());
  field[N - 1] = ' ';
}

// The first characters of the text into a field, upper-cased, padded.
template <std::size_t N>
void Fill(std::array<char, N>& field, const std::string& text, bool upper) {
  // Text longer than the field is cut without an error, and shorter text keeps the blanks that key
  // comparison and BuildKey count on.
  field.fill(' ');
  for (std::size_t i = 0; i < N && i < text.size(); ++i) field[i] = upper ? platform::ToUpperAscii(text[i]) : text[i];
}

// The value of the text's leading digits.
std::uint64_t LeadingNumber(const std::string& text) {
  std::uint64_t value = 0;
  // Nineteen digits are the most that cannot overflow: 9999999999999999999 is still below 2^64.
  for (std::size_t i = 0; i < text.size() && i < 19 && IsDigit(text[i]); ++i) {
    value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  return value;
}

// A to Z give 1 to 26, so 0 is left to mean that there is no letter.
std::uint64_t LetterCode(char c) { return IsUpper(c) ? static_cast<std::uint64_t>(c - 'A' + 1) : 0; }

// Replaces every occurrence; returns how many there were.
int ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  int replaced = 0;
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    // Stepping past the inserted text keeps a replacement from being searched again. The text to
    // find must not be empty, or the loop would never end.
    at += to.size();
    ++replaced;
  }
  return replaced;
}

char YesNo(bool set) { return set ? 'Y' : 'N'; }

// The record's answer fields.
void TakeRecord(const TDPVTable::Lookup& lookup, DPVLookupResult& result) {
  const DPVRecordFields& f = lookup.Fields();
  result.cmra = YesNo(lookup.IsCmra());
  // The order is part of the result's contract: Lookup later writes flags[2] (flags0 bit 4) for
  // phantom routes and reads flags[6] (flags1 bit 0) in its last check, so moving an entry changes
  // both.
  result.flags = {YesNo(f.Flags1Bit(4)), YesNo(f.Flags0Bit(2)), YesNo(f.Flags0Bit(4)), YesNo(f.Flags0Bit(5)),
                  YesNo(f.Flags0Bit(6)), YesNo(f.Flags0Bit(7)), YesNo(f.Flags1Bit(0)), YesNo(f.Flags1Bit(2)),
                  YesNo(f.Flags1Bit(3)), YesNo(f.Flags1Bit(5)), YesNo(f.Flags1Bit(6)), YesNo(f.Flags1Bit(7))};
  result.extraCode = f.extraCode;
  result.code = f.code;
  result.count = f.count;
  result.value = f.value;
  result.listFlag = lookup.ListFlag() ? 1 : 0;
}

// Confirmation, second indicator and footnotes are left out on purpose: the outer lookup sets
// those itself from how the nested one ended.
void TakeNested(const DPVLookupResult& nested, DPVLookupResult& result) {
  result.cmra = nested.cmra;
  result.flags = nested.flags;
  result.extraCode = nested.extraCode;
  result.code = nested.code;
  result.count = nested.count;
  result.value = nested.value;
  result.listFlag = nested.listFlag;
}

}  // namespace

DPVKeyRecord::DPVKeyRecord() {
  primary.fill(' ');
  zip4.fill('0');
  designator.fill(' ');
  secondary.fill(' ');
}

CDPVFileInterface::CDPVFileInterface() : CDPVFileInterface("DPV.cas") {}

CDPVFileInterface::CDPVFileInterface(std::string defaultFileName)
    : defaultFileName_(std::move(defaultFileName)), alive_(std::make_shared<const bool>(true)) {}

CDPVFileInterface::~CDPVFileInterface() { Close(); }

CDSFFileInterface::CDSFFileInterface() : CDPVFileInterface("DSF.cas") {}

void CDPVFileInterface::Close() {
  // The pre-read is stopped before anything is released, and the table goes before the header it
  // was built from.
  preRead_.Stop();
  table_.reset();
  map_ = DPVZip4Map();
  header_.reset();
}

CGenericError CDPVFileInterface::Open(const FileHandling::CFileLocation& location) {
  Close();
  // A new id on each open means that lookups cached from a previously opened file, on whatever
  // thread, are no longer found.
  cacheId_ = ++lastCacheId;
  return OpenOrRelease(
      [&] {
        FileHandling::CFileLocation at = location;
        if (at.GetFileName().empty()) at.SetFileName(platform::NarrowToWide(defaultFileName_));
        auto header = std::make_unique<DPVFileHeader>();
        header->Read(at, defaultFileName_);
        const std::uint32_t version = header->VersionCode();
        if (version != 2566 && version != 3566) {
          return CGenericError::CGenericErrorWithString(
              ErrorHandling::ErrorType::UnknownValue,
              "Unknown code number encountered in DPV.cas: " + std::to_string(version));
        }
        auto table = std::make_unique<TDPVTableFlat>(*header, defaultFileName_);
        DPVZip4Map map;
        map.Load(*header, defaultFileName_);
        // This check comes after the table and map have loaded, so an error found while loading
        // them is the one reported.
        if (header->DataFileType() != 4) return InvalidVersionNumberError();
        // The map's entries are read at every lookup: have the system cache them.
        preRead_ = FileHandling::StartFilePreReadThread(at.GetFullPath(), header->MapOffset(), header->MapLength());
        // Moving the pointer leaves the header object at its address, so references taken to it
        // while the table was built stay good. The three members are set only after the checks
        // have passed.
        header_ = std::move(header);
        table_ = std::move(table);
        map_ = std::move(map);
        return CGenericError::NoError();
      },
      [this] { Close(); });
}

CDataFileDate CDPVFileInterface::GetDataDate() const { return header_ ? header_->DataDate() : CDataFileDate(); }

char CDPVFileInterface::GetHeaderFlag() const { return header_ ? header_->Flag() : 'f'; }

std::string CDPVFileInterface::MapZip4(const std::string& text) const {
  if (!header_) return text.size() == 9 ? text.substr(5) : "0000";
  return map_.MapZip4(text, header_->File());
}

// Normalizes copies of the fields and packs them into one number, whose digest CachedLookup looks
// up. The steps depend on their order: leading zeros and blanks go first so that the word
// comparisons see the text at the front. The number must match what the data was built with, so
// even a small change here makes records unfindable.
std::uint64_t CDPVFileInterface::BuildKey(const DPVKeyRecord& key) const {
  std::array<char, 10> p = key.primary;
  std::array<char, 4> d = key.designator;
  std::array<char, 8> s = key.secondary;
  const std::string z(key.zip4.begin(), key.zip4.end());
  const std::string addOn = MapZip4(z);

  // At most eight shifts, which ends the loop for a field of only zeros or blanks and leaves it
  // blank; "0012" becomes "12".
  for (int i = 0; i < 8 && (s[0] == '0' || s[0] == ' '); ++i) ShiftLeft(s);
  for (std::string_view word : positionWords) {
    std::array<char, 8> padded;
    padded.fill(' ');
    std::copy(word.begin(), word.end(), padded.begin());
    // The whole padded field has to equal the word, so longer text that merely begins with it is
    // left alone. A match shrinks to the word's first letter.
    if (s == padded) {
      s.fill(' ');
      s[0] = word[0];
      break;
    }
  }

  while (!AllBlank(p) && (p[0] == '0' || p[0] == ' ')) ShiftLeft(p);
  for (std::size_t i = 0; i < repeatedDigitWords.size(); ++i) {
    // Only the first four characters are compared, so text after them does not prevent a match.
    if (std::string_view(p.data(), 4) == repeatedDigitWords[i]) {
      std::copy(repeatedDigitReplacements[i].begin(), repeatedDigitReplacements[i].end(), p.begin());
      break;
    }
  }
  // A single digit is padded to three: "5" becomes "500".
  if (IsDigit(p[0]) && std::all_of(p.begin() + 1, p.end(), [](char c) { return c == ' '; })) {
    p[1] = '0';
    p[2] = '0';
  }
  // The designator counts toward the key only when there is no secondary; otherwise its letters
  // and digits would mix into the values collected below.
  if (!AllBlank(s)) d.fill(' ');

  // A fraction one-half after a blank becomes nine-ninths.
  if (std::any_of(p.begin(), p.end(), [](char c) { return !IsDigit(c) && c != ' '; })) {
    // Starting at 6 keeps p[i + 3] within the ten characters. "123 1/2" becomes "123 9/9", which
    // later yields the digits 0012399.
    for (int i = 6; i >= 1; --i) {
      if (p[i] == ' ' && p[i + 1] == '1' && !IsUpper(p[i + 2]) && !IsDigit(p[i + 2]) && p[i + 3] == '2') {
        p[i + 1] = '9';
        p[i + 3] = '9';
      }
    }
  }
  if (s[0] == '1' && !IsUpper(s[1]) && !IsDigit(s[1]) && s[2] == '2' &&
      std::all_of(s.begin() + 3, s.end(), [](char c) { return c == ' '; })) {
    s[0] = '9';
    s[2] = '9';
  }

  // The last seven digits and the last two letters of primary, designator
  // and secondary.
  std::array<char, 22> all;
  // Ten, four and eight characters fill the 22 exactly. The secondary is last, so the scan from
  // the right takes its digits and letters before those of the primary.
  std::copy(s.begin(), s.end(), std::copy(d.begin(), d.end(), std::copy(p.begin(), p.end(), all.begin())));
  char digits[7] = {'0', '0', '0', '0', '0', '0', '0'};
  int filled = 0;
  char letter1 = ' ';
  char letter2 = ' ';
  int letters = 0;
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (IsDigit(*it)) {
      // Digits fill from the right and extra ones on the left are dropped. Primary "12A" with
      // secondary "4B" gives 0000124, letter1 B and letter2 A.
      if (filled < 7) digits[6 - filled++] = *it;
    } else if (IsUpper(*it)) {
      if (letters == 0) letter1 = *it;
      if (letters == 1) letter2 = *it;
      ++letters;
    }
  }

  // Nine characters of ZIP Code and add-on as the map gives them, then the
  // seven digits; characters that are not digits count as 0.
  std::uint64_t value = 0;
  const auto addDigits = [&value](std::string_view text) {
    for (char c : text) value = value * 10 + (IsDigit(c) ? static_cast<std::uint64_t>(c - '0') : 0);
  };
  addDigits(std::string_view(z).substr(0, 5));
  addDigits(std::string_view(addOn).substr(0, 4));
  addDigits(std::string_view(digits, 7));
  // The letters add at most 26 * 27 + 26 = 728, so they stay within the three places made by the
  // factor 1000; A and B from the example add 1 * 27 + 2 = 29. Sixteen digits before them keep the
  // whole below 2^64.
  return value * 1000 + LetterCode(letter2) * 27 + LetterCode(letter1);
}

// Finds the record for a key, hashing only when this thread has not kept it. Entries match on the
// key alone, so a caller must not pair one key with different zip4 values. Keys are compared as
// given, before normalizing: "0012" and "12" take separate slots though they build the same
// number.
std::shared_ptr<TDPVTable::Lookup> CDPVFileInterface::CachedLookup(const DPVKeyRecord& key, std::uint64_t zip4) {
  auto& caches = ThreadKeyCaches();
  auto it = caches.find(cacheId_);
  if (it != caches.end()) {
    for (const DPVKeyCache::Kept& kept : it->second.kept) {
      // The null test skips unused slots, whose default key could equal a blank one.
      if (kept.lookup && kept.key == key) return kept.lookup;
    }
  }

  const std::uint64_t number = BuildKey(key);
  std::uint8_t bytes[8];
  // The digest is taken over the number's bytes with the highest first, whatever the machine's own
  // order: 258 ends in the bytes 1, 2.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(number >> (56 - 8 * i));
  DPVDigest digest{};
  LACSLink::Sha256OfShortText(sizeof bytes, bytes, digest.data());
  std::shared_ptr<TDPVTable::Lookup> lookup = table_->CreateLookup(zip4, digest);

  if (it == caches.end()) {
    // Caches of readers that are gone go when this thread next adds one.
    std::erase_if(caches, [](const auto& entry) { return entry.second.owner.expired(); });
    it = caches.emplace(cacheId_, DPVKeyCache()).first;
    it->second.owner = alive_;
  }
  DPVKeyCache& cache = it->second;
  cache.kept[cache.next] = {key, lookup};
  cache.next = (cache.next + 1) % DPVKeyCache::kKeys;
  return lookup;
}

// Answers the cases that need no record first, then looks up the full key and, failing that, calls
// itself once with a reduced address. The adjustments at the end run in the nested call too, so
// its confirmation already reflects them.
void CDPVFileInterface::Lookup(const DPVLookupInput& in, DPVLookupResult& result) {
  result.Reset();
  if (!table_) {
    result.confirmation = 'E';
    result.footnotes = "EX";
    return;
  }
  const std::string t = in.zip + in.addon;
  const std::uint64_t zip4 = LeadingNumber(t);
  const char type = in.recordType;
  const bool streetOrRural = type == 'P' || type == 'R';

  if (in.military) {
    result.footnotes = "AAF1";
    result.confirmation = result.secondIndicator = 'Y';
    return;
  }
  if (type == 'G') {
    result.footnotes = "AAG1";
    result.confirmation = result.secondIndicator = 'Y';
    return;
  }
  if (in.uniqueZip && t.size() > 5) {
    result.footnotes = "AAU1";
    result.confirmation = result.secondIndicator = 'Y';
    return;
  }
  // Without an add-on there is no delivery point to look up; the confirmation stays as Reset left
  // it.
  if (t.empty() || t.size() == 5) {
    if (in.matched) {
      result.footnotes = "AA";
      if (in.primary.empty()) result.footnotes += "M1";
    } else {
      result.footnotes = "A1";
    }
    return;
  }
  // Types P and R go on with an empty primary and end with footnote P1 if the record is confirmed.
  if (in.primary.empty()) {
    if (type == 'S') {
      result.footnotes = "AAM1";
      return;
    }
    if (type == 'H') {
      result.footnotes = (!in.secondary.empty() || !in.designator.empty()) ? "AAM1" : "AAM1N1";
      return;
    }
  }

  DPVKeyRecord key;
  Fill(key.primary, in.primary, true);
  const std::string nine = t.substr(0, 9);
  // Aligned to the right, so a text that is too short keeps the constructor's zeros in front.
  std::copy(nine.begin(), nine.end(), key.zip4.end() - static_cast<std::ptrdiff_t>(nine.size()));
  Fill(key.designator, in.designator, true);
  Fill(key.secondary, in.secondary, true);
  const std::shared_ptr<TDPVTable::Lookup> record = CachedLookup(key, zip4);

  result.footnotes = "AA";
  result.confirmation = result.secondIndicator = 'N';
  const bool longRecords = table_->HasLongRecords();
  const bool noSecondary = in.secondary.empty() && in.designator.empty();

  if (record->IsConfirmed()) {
    result.confirmation = result.secondIndicator = 'Y';
    TakeRecord(*record, result);
    if (type == 'H' && noSecondary) {
      result.footnotes += "N1";
      result.confirmation = result.secondIndicator = 'D';
    } else if (streetOrRural && in.primary.empty()) {
      result.footnotes += "P1";
      result.confirmation = result.secondIndicator = 'D';
    } else {
      if (longRecords) {
        // With long records a count of 0 turns BB into N1 for types other than P and R, while the
        // confirmation stays Y.
        result.footnotes += (result.count != 0 || streetOrRural) ? "BB" : "N1";
      } else {
        result.footnotes += "BB";
      }
      result.confirmation = result.secondIndicator = 'Y';
    }
  } else if (!noSecondary) {
    DPVLookupInput building = in;
    // With both fields empty and the trailing letter disallowed, the nested call can reach neither
    // recursive branch, so the recursion is one level deep.
    building.secondary.clear();
    building.designator.clear();
    building.military = false;
    building.allowTrailingAlpha = false;
    DPVLookupResult nested;
    Lookup(building, nested);
    // The test is for N, not Y, because a confirmed building of type H without a secondary answers
    // D.
    if (nested.confirmation == 'N') {
      result.footnotes += streetOrRural ? "P3" : "M3";
    } else {
      result.confirmation = result.secondIndicator = 'S';
      if (longRecords && nested.count == 0 && !streetOrRural) {
        result.footnotes += "C1";
      } else if (type != 'H') {
        result.footnotes += "BBCC";
        result.secondIndicator = 'Y';
      } else {
        result.footnotes += "C1";
      }
      TakeNested(nested, result);
    }
  } else if (in.allowTrailingAlpha && type == 'S') {
    DPVLookupInput shorter = in;
    // The primary cannot be empty here, since type S without one has already returned.
    shorter.primary = in.primary.substr(0, in.primary.size() - 1);
    shorter.secondary.clear();
    shorter.designator.clear();
    shorter.recordType = 'S';
    shorter.military = false;
    shorter.allowTrailingAlpha = false;
    DPVLookupResult nested;
    Lookup(shorter, nested);
    if (nested.confirmation == 'N') {
      result.footnotes += "M3";
    } else {
      result.confirmation = 'S';
      result.secondIndicator = 'Y';
      result.footnotes += "BBTA";
      TakeNested(nested, result);
    }
  } else if (!streetOrRural) {
    result.footnotes += "M3";
  } else {
    result.footnotes += in.primary.empty() ? "P1" : "P3";
  }

  // Nested footnotes are discarded, so this adds the mark once, from the flag taken over from
  // whichever record answered.
  if (result.cmra == 'Y') result.footnotes += in.pmb.empty() ? "R1" : "RR";

  if (in.phantomRoute) {
    if (result.confirmation == 'D' || result.confirmation == 'S' || result.confirmation == 'Y') {
      result.footnotes += "R7";
      result.secondIndicator = 'R';
      result.flags[2] = 'Y';
    } else {
      result.secondIndicator = 'N';
    }
  }

  // Code 6 withdraws a full confirmation. "AABB" without a secondary becomes "AAN1" with D;
  // "AABBCC" with one becomes "AAC1" with S. The count from ReplaceAll decides whether CC is
  // dropped or replaced, so the new footnote is not written twice.
  if (result.code == 6) {
    if (result.footnotes.find("TA", 1) != std::string::npos) {
      ReplaceAll(result.footnotes, "BB", "N1");
      result.confirmation = 'S';
      // The R set above for a phantom route is kept.
      if (!in.phantomRoute) result.secondIndicator = 'S';
    } else if (noSecondary) {
      result.confirmation = 'D';
      if (!in.phantomRoute) result.secondIndicator = 'D';
      if (ReplaceAll(result.footnotes, "BB", "N1") > 0) {
        ReplaceAll(result.footnotes, "CC", "");
      } else {
        ReplaceAll(result.footnotes, "CC", "N1");
      }
    } else {
      result.confirmation = 'S';
      if (!in.phantomRoute) result.secondIndicator = 'S';
      if (ReplaceAll(result.footnotes, "BB", "C1") > 0) {
        ReplaceAll(result.footnotes, "CC", "");
      } else {
        ReplaceAll(result.footnotes, "CC", "C1");
      }
    }
  } else if (result.code == 3) {
    // Only the letters change; footnotes already collected stay, and a nested call ending here
    // makes the outer one report M3 or P3.
    result.confirmation = result.secondIndicator = 'N';
  }

  // Last because it overrides everything before it, replacing the footnotes instead of adding to
  // them.
  if (longRecords && result.flags[6] == 'Y' && result.listFlag != 0) {
    result.footnotes = "AAM3";
    result.confirmation = result.secondIndicator = 'N';
  }
}

}  // namespace AddressMatching::DataFiles
