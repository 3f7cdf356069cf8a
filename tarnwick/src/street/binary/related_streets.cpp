// The streets related to a matched street record: from the matched record's
// street, the walk visits every street reached through alias, alternate and
// base-street links once, in ascending street order; records with ranges of
// their own are kept when a range holds the caller's number, records that
// share the reference record's ranges by their directionals and suffix, and
// a street with neither gives its fallback or alias candidate. Every record
// and range is read through the bounded accessors; a walk that would examine
// more records and ranges than any ZIP Code holds ends there.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "database/access/six_bit_code.h"
#include "database/access/street_data_records.h"
#include "database/open/directory_data.h"

namespace {

// A walk beyond the start street needs one of these flags on the matched record or on the start
// street's first record.
constexpr std::uint8_t kRelatingFlags = 0x02 | 0x04 | 0x08 | 0x10 | kAliasRecord;
// Without 0x10: a record that CodeTest keeps with that flag alone can let the walk start, but adds
// no street to it.
constexpr std::uint8_t kLinkingFlags = 0x02 | 0x04 | 0x08 | kAliasRecord;
constexpr std::size_t kCallerTextRoom = 10;
// One budget of 1,048,576 for the whole search, spent by records, ranges and sub-range entries
// alike.
constexpr std::size_t kMostExamined = 1 << 20;
constexpr int kMostBaseLinks = 4;
constexpr std::uint8_t kFillerCode = 0x1C;

// The street number is stored low byte first: bytes 0x34, 0x12 give 0x1234, street 4660.
std::int32_t LinkedStreet(const std::uint8_t* record) { return record[13] | record[14] << 8; }
// The high half of this byte is the range type, so the mask must stay.
int PreDirectional(const std::uint8_t* record) { return record[1] & 0x0F; }
int PostDirectional(const std::uint8_t* record) { return record[2] & 0x0F; }
int SuffixCode(const std::uint8_t* record) { return record[0]; }

bool SameCodes(const std::uint8_t* a, const std::uint8_t* b) {
  return PreDirectional(a) == PreDirectional(b) && PostDirectional(a) == PostDirectional(b) &&
         SuffixCode(a) == SuffixCode(b);
}

// +1 when two codes agree, -1 when they differ, 0 when both are empty.
int Agreement(int a, int b) {
  if (a == 0 && b == 0) return 0;
  return a == b ? 1 : -1;
}

// Leading zeros make text order follow number order: "99" becomes "0000000099" and sorts before
// "0000000100". Empty text stays empty, and text of ten or more characters is returned unchanged.
std::string PaddedToTen(const std::string& text) {
  if (text.empty() || text.size() >= kCallerTextRoom) return text;
  return std::string(kCallerTextRoom - text.size(), '0') + text;
}

// The low and high of a gross range as the search reads them: numbers for
// types 0, 1 and 3, texts for type 2.
struct RangeBounds {
  std::uint32_t low = 0, high = 0;
  std::string lowText, highText;
};

// The value takes three bytes (0x12, 0x34, 0x56 give 0x123456), but the filler test looks at a
// fourth, so the caller must have at + 4 bytes in the span.
std::uint32_t Bounded24(std::span<const std::uint8_t> range, std::size_t at) {
  if (std::all_of(range.begin() + static_cast<std::ptrdiff_t>(at), range.begin() + static_cast<std::ptrdiff_t>(at + 4),
                  [](std::uint8_t b) { return b == kFillerCode; }))
    return 0;
  return static_cast<std::uint32_t>(range[at] << 16 | range[at + 1] << 8 | range[at + 2]);
}

// Drops leading zeros and blanks, so "000000012A" becomes "12A" and a text of nothing else becomes
// empty.
std::string RangeText(std::span<const std::uint8_t> range, std::size_t at) {
  std::string text;
  for (std::size_t i = at; i < at + 10; ++i) text += DecodeWhole(range[i]);
  return text.substr(std::min(text.find_first_not_of("0 "), text.size()));
}

// The bytes a range of the type is read over and the step to the next.
std::size_t RangeReadBytes(int type) {
  // Type 0 is read over 13 bytes though its step is 12, because the filler test of the high bound
  // at 9 reaches byte 12. Other types need six, enough for the flag byte at 5.
  static constexpr std::size_t kBytes[] = {13, 13, 26, 14};
  return type >= 0 && type <= 3 ? kBytes[type] : 6;
}
// Flag 0x40 in byte 5 lengthens a range by three bytes, so a type 1 range then steps 19. Call it
// only after DecodeRange accepted the range, which guarantees that byte 5 can be read.
std::size_t RangeStep(std::span<const std::uint8_t> range, int type) {
  static constexpr std::size_t kSteps[] = {12, 16, 26, 14};
  if (type < 0 || type > 3) return 0;
  return kSteps[type] + ((range[5] & 0x40) != 0 ? 3 : 0);
}

// False when the range's bytes run past the section.
bool DecodeRange(std::span<const std::uint8_t> range, int type, RangeBounds& out) {
  // Clears the bounds first, so a refused range or a type outside 0 to 3 leaves zeros and empty
  // texts, not the previous range's values.
  out = RangeBounds{};
  if (range.size() < RangeReadBytes(type)) return false;
  if (type == 0 || type == 1) {
    out.low = Bounded24(range, 6);
    out.high = Bounded24(range, 9);
  } else if (type == 2) {
    out.lowText = RangeText(range, 6);
    out.highText = RangeText(range, 16);
  } else if (type == 3) {
    out.low = static_cast<std::uint32_t>(range[6] << 24 | range[7] << 16 | range[8] << 8 | range[9]);
    out.high = static_cast<std::uint32_t>(range[10] << 24 | range[11] << 16 | range[12] << 8 | range[13]);
  }
  return true;
}

// State of a single search. The pending and visited sets drive the walk, while the reference
// record, the first kept 'O' record and the listed streets carry over from street to street, so
// the visiting order affects what is kept. Items are appended to the caller's list and point into
// the street data.
class RelatedStreetSearch {
 public:
  RelatedStreetSearch(const StreetDataRecords& records, const std::uint8_t* matched, const char* text,
                      std::uint32_t number, std::list<RelatedStreetItem>& results)
      : records_(records), matched_(matched), reference_(matched), number_(number), results_(results) {
    // Reads at most ten characters, so a text that fills its ten bytes needs no terminator.
    if (text != nullptr) callerText_.assign(text, strnlen(text, kCallerTextRoom));
    // Streets the caller already listed count as listed for AliasTest too.
    for (const RelatedStreetItem& item : results_) listedStreets_.insert(item.street);
    // Base 16 keeps the digits as they are written, the form the packed bounds have: "1234" gives
    // 0x1234. Reading stops at the first character that is no hex digit, and empty text gives 0.
    value_ = static_cast<std::uint32_t>(std::strtoul(callerText_.c_str(), nullptr, 16));
  }

  // Answers -1 when no walk was made and 0 after one. The start street's own item is appended
  // before that is decided, so the list can have grown even on -1.
  std::int32_t Run(const std::uint8_t** recordRef, std::int32_t street) {
    if (matched_ == nullptr) return -1;
    std::int32_t count = 0;
    const std::uint8_t* first = records_.GetStreetListRecord(street, count, 0);
    if (first != nullptr && (first[kRecordFlags] & (kAlternateRecord | kRangedAlternateRecord)) == 0)
      Append(10, street, matched_);
    pending_.insert(street);
    const bool relating = (matched_ != nullptr && (matched_[kRecordFlags] & kRelatingFlags) != 0) ||
                          (first != nullptr && (first[kRecordFlags] & kRelatingFlags) != 0);
    if (!relating || !directoryData.newFormat) return -1;
    while (!pending_.empty()) {
      // The set is ordered, so the lowest waiting street comes first. A link to a still lower
      // street found on the way is taken next.
      const std::int32_t m = *pending_.begin();
      pending_.erase(pending_.begin());
      visited_.insert(m);
      // WalkStreet answers false only when the budget is spent; a street that gives nothing does
      // not end the walk.
      if (!WalkStreet(recordRef, m)) break;
    }
    return 0;
  }

 private:
  void Append(std::int32_t score, std::int32_t street, const std::uint8_t* record) {
    results_.push_back({score, street, record});
    listedStreets_.insert(street);
  }
  // Counts a record or range looked at; false once the walk has looked at
  // more than a ZIP Code holds.
  bool Examine() { return ++examined_ <= kMostExamined; }
  // A street is marked visited before its records are read, so links back to it, or round a ring
  // of streets, cannot queue it again.
  void Visit(std::int32_t street) {
    if (visited_.count(street) == 0) pending_.insert(street);
  }

  bool WalkStreet(const std::uint8_t** recordRef, std::int32_t m) {
    // These two belong to one street and must be cleared for each, unlike the 'O' state, which
    // lasts for the search.
    fallback_ = aliasCandidate_ = nullptr;
    std::int32_t count = 0, ignored = 0;
    records_.GetStreetListRecord(m, count, 0);
    // RangeTest raises this to 2 at a ranged alternate record. When that is the record at position
    // 0, the next ones read are at 2 and 4.
    std::size_t step = 1;
    bool found = false;
    for (std::int32_t i = 0; i < count; ++i) {
      if (!Examine()) return false;
      const std::uint8_t* r = records_.GetStreetListRecord(m, ignored, static_cast<std::int32_t>(i * static_cast<std::int64_t>(step)));
      if (r == nullptr) break;
      *recordRef = r;
      found = false;
      if (HasOwnRanges(r)) {
        found = RangeTest(r, m, step);
      } else if (GrossRangeOffset(r) == GrossRangeOffset(reference_)) {
        // Leaving the loop here still lets the street's fallback or alias candidate be considered
        // below.
        if (!CodeTest(r, m)) break;
      } else {
        AliasTest(r);
      }
    }
    if (found) return true;
    // The fallback goes before the alias candidate. Its link is followed whatever its flags are,
    // where CodeTest asks for a linking flag.
    if (const std::uint8_t* kept = fallback_ != nullptr ? fallback_ : aliasCandidate_) {
      Append(10, m, kept);
      Visit(LinkedStreet(kept));
    }
    return true;
  }

  // An alias record counts only with a range count above zero; an alternate record of either sort
  // counts without that test.
  static bool HasOwnRanges(const std::uint8_t* r) {
    const std::uint8_t flags = r[kRecordFlags];
    return ((flags & kAliasRecord) != 0 && GrossRangeCount(r) != 0) ||
           (flags & (kAlternateRecord | kRangedAlternateRecord)) != 0;
  }

  // False when the street's record loop is to be left.
  bool CodeTest(const std::uint8_t* r, std::int32_t m) {
    // A 'P' record without directionals is accepted whatever its suffix; others must equal the
    // reference record in all three codes.
    const bool plain = StreetNameTypeLetter(r) == 'P' && PreDirectional(r) == 0 && PostDirectional(r) == 0;
    if (!plain && !SameCodes(r, reference_)) {
      // Only the street's first refused record is remembered.
      if (fallback_ == nullptr) fallback_ = r;
      return true;
    }
    // The predirectional gives 17 when equal and present, 16 when absent from both, else 15.
    // Postdirectional and suffix then move it by one each: an equal predirectional, no
    // postdirectional on either and equal suffixes give 17 + 0 + 1 = 18.
    std::int32_t score = 15;
    if (PreDirectional(r) == 0 && PreDirectional(reference_) == 0) score = 16;
    else if (PreDirectional(r) == PreDirectional(reference_)) score = 17;
    score += Agreement(PostDirectional(r), PostDirectional(reference_)) + Agreement(SuffixCode(r), SuffixCode(reference_));
    if (StreetNameTypeLetter(r) == 'O') {
      if (keptOther_) {
        // After the first 'O' record of the search, a later one must carry the codes of the first
        // one's base record and takes over its score. If that base was not found, later ones are
        // all refused.
        if (otherBase_ == nullptr || !SameCodes(r, otherBase_)) return false;
        score = otherScore_;
      } else {
        keptOther_ = true;
        otherBase_ = records_.GetStreetRecord(r);
        otherScore_ = score;
      }
    }
    Append(score, m, r);
    if ((r[kRecordFlags] & kLinkingFlags) != 0) Visit(LinkedStreet(r));
    return true;
  }

  bool Matches(const RangeBounds& bounds, int type) const {
    // Without caller text any range matches.
    if (callerText_.empty()) return true;
    if (type == 2) return bounds.lowText <= callerText_ && callerText_ <= bounds.highText;
    return bounds.low <= value_ && value_ <= bounds.high;
  }

  // True when the record was kept (its S mark).
  bool RangeTest(const std::uint8_t* r, std::int32_t m, std::size_t& step) {
    std::int32_t count = 0;
    const std::uint8_t* first = records_.GetDetailRecord(r, count);
    if (first == nullptr || count <= 0) return false;
    const bool ranged = (r[kRecordFlags] & kRangedAlternateRecord) != 0;
    if (ranged) step = 2;
    const int type = r[1] >> 4;
    std::span<const std::uint8_t> range = records_.StreetDataFrom(first);
    for (std::int32_t k = 0; k < count && Examine(); ++k) {
      RangeBounds bounds;
      if (!DecodeRange(range, type, bounds)) return false;
      // Ranged alternate records are tested with the separate number argument, the others with the
      // caller's text or its value.
      const bool match = ranged ? bounds.low <= number_ && number_ <= bounds.high : Matches(bounds, type);
      if (match) {
        // From here on, records sharing ranges are compared with this record's base. The change
        // stays even when FirstMatch then refuses the record.
        if (ranged) reference_ = records_.GetStreetRecord(r) != nullptr ? records_.GetStreetRecord(r) : reference_;
        return FirstMatch(r, m);
      }
      // The step is cut to the bytes left, so a range running past the end leaves a short span
      // that DecodeRange refuses.
      range = range.subspan(std::min(RangeStep(range, type), range.size()));
    }
    return false;
  }

  // Scores the base record against the originally matched record, not the moving reference. Shared
  // ranges give 15 instead of 10, and each of the three codes adds or takes one: 15 with equal
  // predirectionals, no postdirectionals and equal suffixes gives 17.
  bool FirstMatch(const std::uint8_t* r, std::int32_t m) {
    const std::uint8_t* base = records_.GetStreetRecord(r);
    std::int32_t score = 10;
    if (base != nullptr) {
      if (GrossRangeOffset(base) == GrossRangeOffset(matched_)) score = 15;
      score += Agreement(PreDirectional(base), PreDirectional(matched_)) +
               Agreement(PostDirectional(base), PostDirectional(matched_)) +
               Agreement(SuffixCode(base), SuffixCode(matched_));
    }
    // This test must come before the append, so that a refused record leaves neither an item nor a
    // queued link.
    if (!BaseStreetHolds(r)) return false;
    Append(score, m, r);
    Visit(LinkedStreet(r));
    return true;
  }

  // The record of the same position in the street its links lead to, past
  // at most four records of linked name types.
  const std::uint8_t* BaseStreetRecord(const std::uint8_t* r) const {
    std::int32_t street = LinkedStreet(r), count = 0;
    const std::uint8_t* first = records_.GetStreetListRecord(street, count, 0);
    for (int seen = 1; first != nullptr; ++seen) {
      const char type = StreetNameTypeLetter(first);
      if (type != 'A' && type != 'P' && type != 'C' && type != 'O') {
        // Bytes 5 and 6 hold the record's position, low byte first, read as a signed 16-bit
        // number.
        return records_.GetStreetListRecord(street, count, static_cast<std::int16_t>(r[5] | r[6] << 8));
      }
      // Stops a ring of linked streets, which would otherwise be followed forever.
      if (seen == kMostBaseLinks) return nullptr;
      street = LinkedStreet(first);
      first = records_.GetStreetListRecord(street, count, 0);
    }
    return nullptr;
  }

  bool BaseStreetHolds(const std::uint8_t* r) {
    const std::uint8_t* base = BaseStreetRecord(r);
    std::int32_t count = 0;
    const std::uint8_t* first = base != nullptr ? records_.GetDetailRecord(base, count) : nullptr;
    if (first == nullptr) return false;
    const int type = base[1] >> 4;
    std::span<const std::uint8_t> range = records_.StreetDataFrom(first);
    bool holds = false;
    for (std::int32_t k = 0; k < count && Examine(); ++k) {
      RangeBounds bounds;
      // A cut-off range ends the loop but keeps a hit found before it.
      if (!DecodeRange(range, type, bounds)) break;
      callerText_ = PaddedToTen(callerText_);
      bool hit = bounds.low <= value_ && value_ <= bounds.high;
      // Bounds lost their leading zeros in RangeText, so they are padded again to compare with the
      // padded caller text.
      if (type == 2) hit = PaddedToTen(bounds.lowText) <= callerText_ && callerText_ <= PaddedToTen(bounds.highText);
      if (hit) {
        // Flag 0x80 accepts the number without looking at sub-ranges.
        if ((range[5] & 0x80) != 0) return true;
        holds = holds || SubRangesHold(range);
      }
      range = range.subspan(std::min(RangeStep(range, type), range.size()));
    }
    return holds;
  }

  // A range without sub-ranges holds the number; one with them when an
  // entry holds its last three digits on its side or for both.
  bool SubRangesHold(std::span<const std::uint8_t> range) {
    if ((range[2] | range[3] << 8) == 0) return true;
    std::int32_t count = 0;
    const std::uint8_t* entry = records_.GetStreetRecordSlot(range.data(), count);
    // Three packed digits are the low 12 bits: 0x1234 leaves 0x234.
    const std::uint32_t digits = value_ & 0xFFF;
    // The last digit's parity picks the side bit: 0x1234 is even and needs 0x20, 0x1235 needs
    // 0x10.
    const std::uint8_t side = (value_ & 1) != 0 ? 0x10 : 0x20;
    const std::size_t stride = directoryData.newFormat ? 6 : 5;
    for (std::int32_t k = 0; entry != nullptr && k < count && Examine(); ++k, entry += stride) {
      const bool inside = ReadPacked12(entry) <= digits && digits <= ReadPacked12At2(entry);
      // Either bit of 0x60 in byte 2 admits both parities; otherwise the entry must carry the
      // number's own side bit.
      if (inside && ((entry[2] & 0x60) != 0 || (entry[0] & side) != 0)) return true;
    }
    return false;
  }

  // Keeps the street's first record whose link leads to a street already in the result list. An
  // alias record must also hold the caller's value in its first range, which is read as type 0
  // whatever the record's type.
  void AliasTest(const std::uint8_t* r) {
    if (aliasCandidate_ != nullptr) return;
    if (listedStreets_.count(LinkedStreet(r)) == 0) return;
    if ((r[kRecordFlags] & kAliasRecord) == 0) {
      aliasCandidate_ = r;
      return;
    }
    std::int32_t count = 0;
    const std::uint8_t* range = records_.GetDetailRecord(r, count);
    RangeBounds bounds;
    if (range != nullptr && DecodeRange(records_.StreetDataFrom(range), 0, bounds) && bounds.low <= value_ &&
        value_ <= bounds.high)
      aliasCandidate_ = r;
  }

  const StreetDataRecords& records_;
  const std::uint8_t* matched_;
  const std::uint8_t* reference_;
  // Used for ranged alternate records only; value_ comes from the caller's text.
  std::uint32_t number_;
  std::list<RelatedStreetItem>& results_;
  std::string callerText_;
  std::uint32_t value_ = 0;
  std::set<std::int32_t> pending_, visited_;
  // The streets of the items in the result list.
  std::set<std::int32_t> listedStreets_;
  const std::uint8_t* fallback_ = nullptr;
  const std::uint8_t* aliasCandidate_ = nullptr;
  bool keptOther_ = false;
  const std::uint8_t* otherBase_ = nullptr;
  std::int32_t otherScore_ = 0;
  std::size_t examined_ = 0;
};

}  // namespace

std::int32_t StreetDataRecords::CollectRelatedStreets(const std::uint8_t** recordRef, std::int32_t n,
                                                      const char* text, std::list<RelatedStreetItem>& results,
                                                      std::uint32_t number) {
  const std::uint8_t* matched = recordRef != nullptr ? *recordRef : nullptr;
  // A record not wholly inside the street data is treated as none, and Run then answers -1 without
  // reading it.
  if (matched != nullptr && !HoldsStreetData(matched, StreetRecordWidth())) matched = nullptr;
  RelatedStreetSearch search(*this, matched, text, number, results);
  // Run overwrites the caller's pointer with each record it reads, so the matched record is taken
  // out beforehand.
  const std::uint8_t* scratch = matched;
  return search.Run(recordRef != nullptr ? recordRef : &scratch, n);
}
