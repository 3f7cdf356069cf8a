// The unit text of a street match taken from a span of the input line, and
// the private-mailbox number and hyphenated unit text met on the way.

#include "street/secondary/unit_text_collection.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "database/access/six_bit_code.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/secondary/secondary_stage.h"

namespace {

constexpr std::uint8_t kUnitNumberSignCode = 59;
constexpr std::uint8_t kUnitHyphenCode = 32;
constexpr std::uint8_t kUnitFirstDigitCode = 48;
constexpr std::int32_t kUnitMatchStatusBits = 0x3F;
constexpr int kUnitLongestGroup = 8;
constexpr int kUnitHyphenTextRoom = 16;
constexpr int kUnitMostBeforeHyphen = 5;
// At most 8 codes are kept and a sign index of 0 counts as no sign, so no more than 7 codes can
// follow a noted sign.
constexpr int kUnitMostSignCodes = 7;

bool UnitInTable(const InputTextTable& table, int p) { return p >= 0 && p < table.positionCount && p < kInputTextSize; }

// The packed-text index of position p's first byte.
std::size_t UnitPackedIndexOf(const InputTextTable& table, int p) {
  // The clamp keeps a stored index outside the packed text from being used as a subscript; such a
  // position reads the nearest end instead.
  return static_cast<std::size_t>(std::clamp(table.positions[static_cast<std::size_t>(p)].packedIndex, 0,
                                             kInputTextSize - 1));
}

// The last reading of position p: the byte closing its group within 8
// bytes, else its only reading.
std::uint8_t UnitLastReadingAt(const InputTextTable& table, int p) {
  const std::size_t k = UnitPackedIndexOf(table, p);
  const std::uint8_t x = table.packedText[k];
  // A byte that opens no group, or opens and closes one at once, is the position's single reading.
  // Only an opening byte without the closing bit starts the search, and if no closing byte turns
  // up in the next seven, the opening byte's own code is the answer.
  if ((x & kGroupFirst) == 0 || (x & kGroupLast) != 0) return x & kCodeMask;
  for (std::size_t j = k + 1; j < k + kUnitLongestGroup && j < table.packedText.size(); ++j) {
    if ((table.packedText[j] & kGroupLast) != 0) return table.packedText[j] & kCodeMask;
  }
  return x & kCodeMask;
}

// The word of the group at index, or null.
const WordAlternative* UnitWordOf(const InputTextTable& table, std::int32_t group, std::int32_t index) {
  if (group < 0 || group >= kMaxWordGroups || group >= table.groupCount) return nullptr;
  const WordGroup& g = table.groups[static_cast<std::size_t>(group)];
  if (index < 0 || index >= g.wordCount || index >= kMaxGroupWords) return nullptr;
  return &g.words[static_cast<std::size_t>(index)];
}

}  // namespace

std::uint8_t FirstReadingAt(const InputTextTable& table, int p) {
  if (!UnitInTable(table, p)) return 0;
  return table.packedText[UnitPackedIndexOf(table, p)] & kCodeMask;
}

std::uint8_t SecondReadingAt(const InputTextTable& table, int p) {
  if (!UnitInTable(table, p)) return 0;
  const std::size_t k = UnitPackedIndexOf(table, p);
  const std::uint8_t x = table.packedText[k];
  if ((x & kGroupFirst) != 0 && (x & kGroupLast) == 0 && k + 1 < table.packedText.size()) {
    return table.packedText[k + 1] & kCodeMask;
  }
  return x & kCodeMask;
}

int PositionClassAt(const InputTextTable& table, int p) {
  return UnitInTable(table, p) ? table.positions[static_cast<std::size_t>(p)].cls : 0;
}

// Assigning a fresh collector drops the target and the noted sign too, so SetTarget has to come
// after Bind.
void SecondaryTextCollector::Bind(LookupResult* result, const InputTextTable* table) {
  *this = SecondaryTextCollector();
  result_ = result;
  table_ = table;
}

void SecondaryTextCollector::SetTarget(std::int32_t* count, std::uint8_t* codes, std::uint8_t* second,
                                       std::int32_t group, std::int32_t type, std::int32_t alternative,
                                       std::int32_t alternativeAgain) {
  count_ = count;
  codes_ = codes;
  second_ = second;
  group_ = group;
  type_ = type;
  alternative_ = alternative;
  alternativeAgain_ = alternativeAgain;
}

// CollectSpanCodes has already found the sign as the second reading; the first must be the sign as
// well, or the position stays an ordinary code. A later sign replaces the index of an earlier one,
// so the sign at the lowest position counts.
bool SecondaryTextCollector::NoteNumberSign(std::int32_t index, std::int32_t position) {
  if (table_ == nullptr || FirstReadingAt(*table_, position) != kUnitNumberSignCode) return false;
  signIndex_ = index;
  return true;
}

// Characters are appended in the order of the walk, from high positions to low, and are not turned
// round afterwards. From the end of "X 1 - 2" the walk takes 2, the hyphen and 1, passes the blank
// and also takes X, giving "2-1X"; a further blank would end it.
void SecondaryTextCollector::GatherText(const InputTextTable& table, std::int32_t& position, DesignatorText& out,
                                        bool letters) const {
  bool blankNoted = false;
  std::int32_t p = position - 1;
  for (; UnitInTable(table, p); --p) {
    const int cls = PositionClassAt(table, p);
    if (cls == kClassSeparator) {
      // One blank is passed and the second ends the walk, except that a blank with a hyphen just
      // below it clears the note, so the blank on the hyphen's other side is allowed as well.
      if (!blankNoted) {
        blankNoted = true;
      } else if (PositionClassAt(table, p - 1) == kClassHyphen) {
        blankNoted = false;
      } else {
        break;
      }
      continue;
    }
    const std::uint8_t code = UnitLastReadingAt(table, p);
    if (code == kUnitNumberSignCode) {
      // A number sign outranks a hyphen in either order: it overwrites the hyphen state here, and
      // a hyphen met later leaves it alone. The sign itself is not added to the text.
      out.state = DesignatorText::kNumberSignSeen;
      // Steps onto the blank below the sign, which the loop then passes, so that it does not use
      // up the one blank allowed.
      if (PositionClassAt(table, p - 1) == kClassSeparator) --p;
    } else if (cls == kClassHyphen) {
      if (out.state != DesignatorText::kNumberSignSeen) out.state = DesignatorText::kHyphenSeen;
      out.text.push_back('-');
    } else {
      out.text.push_back(letters && code < kUnitFirstDigitCode ? DecodeMasked(code) : static_cast<char>(code));
    }
  }
  position = p;
}

// A missing result counts as taken, which is why the Finish methods can use result_ without a
// further check. Kinds 3 and 4, set by this class, do not count, so a later find may replace an
// earlier one.
bool SecondaryTextCollector::StateTaken() const {
  return result_ == nullptr || result_->pmbKind == 1 || result_->pmbKind == 2;
}

const WordAlternative* SecondaryTextCollector::DesignatorWord(std::int32_t offset) const {
  return table_ == nullptr ? nullptr : UnitWordOf(*table_, group_, alternative_ + offset);
}

// The caller must have checked table_ and result_. The position is a copy that GatherText moves,
// so the result receives the place where the walk stopped; without a number sign the result stays
// untouched.
bool SecondaryTextCollector::StoreGatheredSign(std::int32_t position, std::int32_t state) {
  DesignatorText gathered;
  gathered.Init();
  GatherText(*table_, position, gathered, false);
  if (gathered.state != DesignatorText::kNumberSignSeen) return false;
  result_->SetWorkText(gathered.text, group_);
  result_->pmbKind = state;
  result_->pmbPosition = position;
  return true;
}

void SecondaryTextCollector::FinishForward(std::int32_t count, std::int32_t position) {
  if (!HasTarget() || table_ == nullptr || StateTaken()) return;
  if (signIndex_ != 0) {
    const std::int32_t i = std::clamp(signIndex_, 0, kMostUnitCodes);
    // Codes lie in the order collected, so those from the noted index on were read below the sign.
    // With 5 codes and a sign at index 2, the unit keeps codes 0 and 1, and the other 3 go to the
    // result from the second readings.
    const std::int32_t after = count - i;
    *count_ = i;
    codes_[i] = 0;
    if (second_ != nullptr) {
      if (after >= 1 && after <= kUnitMostSignCodes) result_->SetDecodedText(second_ + i, after, group_);
      second_[i] = 0;
    }
    result_->pmbKind = kSignInUnitWord;
    // In this branch the field receives the number of codes split off, not a place in the table as
    // in StoreGatheredSign.
    result_->pmbPosition = after;
    return;
  }
  if (type_ != 0) return;
  const WordAlternative* before = DesignatorWord(-1);
  if (alternative_ > 1 && before != nullptr && before->length == 1) StoreGatheredSign(position, kSignInUnitWord);
  const WordAlternative* next = DesignatorWord(1);
  // Both neighbours are tried, and the next word comes last, so its text and state replace those
  // of the word before when both hold a sign. GatherText starts one below the position it is
  // given, hence first + 1 to begin on the word's first position.
  if (alternative_ + 2 < table_->AlternativeCount(group_) && next != nullptr && next->length == 1) {
    StoreGatheredSign(next->first + 1, kSignInNextWord);
  }
}

// The upward collection never notes a sign, so there is no index to split at and only the word
// before the designator is examined.
void SecondaryTextCollector::FinishBackward(std::int32_t position) {
  if (!HasTarget() || table_ == nullptr || StateTaken() || type_ != 0) return;
  const WordAlternative* before = DesignatorWord(-1);
  if (alternative_ > 1 && before != nullptr && before->length == 1) StoreGatheredSign(position, kSignInUnitWord);
}

void SecondaryTextCollector::CaptureHyphenText(std::int32_t position) {
  if (!HasTarget() || table_ == nullptr || result_ == nullptr || type_ != 0) return;
  DesignatorText gathered;
  gathered.Init();
  GatherText(*table_, position, gathered, true);
  if (gathered.state != DesignatorText::kHyphenSeen) return;
  // The position is recorded even when the text is too long to store: 15 characters are copied
  // over a zeroed buffer, while 16 leave the earlier hyphenText as it was.
  result_->hyphenPosition = position;
  if (gathered.text.size() < kUnitHyphenTextRoom) {
    result_->hyphenText.fill('\0');
    std::copy(gathered.text.begin(), gathered.text.end(), result_->hyphenText.begin());
  }
}

bool SecondaryStage::PrivateMailboxCollection() const {
  return in_.lookup.privateMailbox != 0 && lookupOptions.Get(Option::kStreetMatchRules) != 0;
}

// Works in two ways. With a nonzero end above start it reads the span downwards; otherwise it
// measures one word upwards from start and then reads that downwards. Either way the code at the
// highest position comes first in the buffers.
void SecondaryStage::CollectSpanCodes(std::int32_t end, std::int32_t start, std::uint8_t* codes, std::uint8_t* second,
                                      std::int32_t& count, const InputTextTable& table,
                                      SecondaryTextCollector& collector) {
  std::fill_n(codes, kUnitTextRoom, 0);
  if (second != nullptr) std::fill_n(second, kUnitTextRoom, 0);
  const bool mailbox = PrivateMailboxCollection();
  if (end != 0 && start < end) {
    std::int32_t kept = 0;
    for (std::int32_t p = end - 1; p >= start && p >= 0; --p) {
      if (PositionClassAt(table, p) == kClassSeparator) continue;
      // A ninth code empties both buffers and leaves at once, so count keeps its incoming value
      // and the collector's closing calls are not made.
      if (kept == kMostUnitCodes) {
        std::fill_n(codes, kUnitTextRoom, 0);
        if (second != nullptr) std::fill_n(second, kUnitTextRoom, 0);
        return;
      }
      const std::uint8_t first = FirstReadingAt(table, p);
      const std::uint8_t other = SecondReadingAt(table, p);
      if (mailbox && other == kUnitNumberSignCode && collector.NoteNumberSign(kept, p)) continue;
      const bool noMatchYet =
          in_.lookup.currentResult == nullptr || (in_.lookup.currentResult->recordTypeCode & kUnitMatchStatusBits) == 0;
      // A hyphen is dropped only while nothing has been kept and the current result shows no match
      // in its low six bits; once a code is stored, hyphens are kept.
      if (first == kUnitHyphenCode && kept == 0 && noMatchYet) continue;
      codes[kept] = first;
      if (second != nullptr) second[kept] = other;
      ++kept;
    }
    // Must be set before FinishForward, which may shorten this same count through the collector's
    // target; assigning it afterwards would undo the cut.
    count = kept;
    if (mailbox) {
      collector.CaptureHyphenText(start - 1);
      collector.FinishForward(count, start - 1);
    }
    return;
  }
  // From start upwards: the characters of the word, a blank-hyphen-blank
  // early on counting as one.
  std::int32_t counted = 0;
  std::int32_t hyphen = -1;
  std::int32_t p = start;
  while (UnitInTable(table, p) && PositionClassAt(table, p) != kClassSeparator) {
    ++counted;
    ++p;
    // For "12 - 3" two characters are counted, then the blank-hyphen-blank adds one and p jumps to
    // the 3, making 4 in all. This is accepted once, and only after at most 4 characters.
    if (PositionClassAt(table, p) == kClassSeparator && PositionClassAt(table, p + 1) == kClassHyphen &&
        PositionClassAt(table, p + 2) == kClassSeparator && counted < kUnitMostBeforeHyphen && hyphen < 0) {
      ++counted;
      hyphen = p + 1;
      p += 3;
    }
  }
  if (counted > kMostUnitCodes) {
    count = 0;
    return;
  }
  std::int32_t kept = 0;
  for (std::int32_t q = p - 1; q >= start && q >= 0; --q) {
    // The blanks around the joined hyphen were not counted, so they are skipped here; the hyphen
    // itself is stored as a code.
    if (hyphen >= 0 && (q == hyphen - 1 || q == hyphen + 1)) continue;
    codes[kept] = FirstReadingAt(table, q);
    if (second != nullptr) second[kept] = SecondReadingAt(table, q);
    ++kept;
  }
  count = kept;
  if (second != nullptr && mailbox) collector.FinishBackward(start - 1);
}

// Picks the span by type and hands it to CollectSpanCodes. A unit already present is kept unless
// replace is set; then only the second unit's fields can still be filled. The old textLength helps
// to find the start, so it must be read before the collection overwrites it.
void SecondaryStage::FillUnitText(StreetMatchDetail& detail, int type, bool second, bool replace) {
  const InputTextTable& table = in_.words.Table();
  const StreetSpanState& spans = in_.streetWorkspace.spanState;
  SecondaryTextCollector collector;
  collector.Bind(in_.lookup.currentResult, &table);
  const bool unitPresent = detail.packedText[0] != 0;
  const bool keep = unitPresent && !replace;
  if (PrivateMailboxCollection() && (!keep || second)) {
    std::int32_t* count = keep ? &detail.secondUnitLength : &detail.textLength;
    std::uint8_t* codes = keep ? detail.secondUnitText.data() : detail.packedText.data();
    collector.SetTarget(count, codes, detail.unitSecondReadings.data(), spans.group, type, spans.designatorWord,
                        spans.designatorWord);
  }
  std::int32_t start = 0;
  std::int32_t end = 0;
  if (type == 2) {
    start = spans.levelStart;
    end = spans.levelEnd;
    CollectSpanCodes(end, start, detail.secondUnitText.data(), nullptr, detail.secondUnitLength, table, collector);
  } else if (type == 1) {
    start = spans.levelStart;
    end = spans.levelEnd;
    const WordAlternative* a = UnitWordOf(table, spans.levelGroup, spans.levelWord);
    // A text longer than the level word may have been joined from the one or two words before it.
    // With textLength 5 and lengths 2 and 3, the span starts at the earlier word; blanks between
    // them are skipped on collection.
    if (a != nullptr && a->index != 0 && detail.textLength > a->length) {
      const WordAlternative* a1 = UnitWordOf(table, spans.levelGroup, a->index - 1);
      const WordAlternative* a2 = UnitWordOf(table, spans.levelGroup, a->index - 2);
      if (a1 != nullptr && a1->length + a->length == detail.textLength) {
        start = a1->first;
      } else if (a1 != nullptr && a2 != nullptr && a2->length + a1->length + a->length == detail.textLength) {
        start = a2->first;
      }
    }
  } else if (!keep) {
    start = spans.designatorStart;
    end = spans.designatorEnd;
    const WordAlternative* a = UnitWordOf(table, spans.group, spans.designatorWord);
    if (a != nullptr && a->index != 0 && detail.textLength >= a->length) {
      const WordAlternative* a1 = UnitWordOf(table, spans.group, a->index - 1);
      const WordAlternative* a2 = a->index >= 2 ? UnitWordOf(table, spans.group, a->index - 2) : nullptr;
      // When two earlier words exist, all three lengths must add up to textLength: 1, 2 and 3 for
      // a text of 6 move the start to the first of them.
      const std::int32_t sum = (a1 != nullptr ? a1->length : 0) + a->length + (a2 != nullptr ? a2->length : 0);
      if (a1 != nullptr && sum == detail.textLength) start = a2 != nullptr ? a2->first : a1->first;
    }
  } else if (second) {
    // Each retained choice overwrites the one before, so the last decides. A choice at 10 with
    // length 3 gives the positions 7 to 11, as end is exclusive.
    for (const StreetChoice& choice : CandidateMatcher().retainedChoices) {
      detail.secondDesignatorPosition = choice.start + 1;
      start = choice.start - choice.length;
      end = choice.start + 2;
      detail.secondUnitEnd = start;
    }
  }
  if (keep) {
    if (second) {
      CollectSpanCodes(end, start, detail.secondUnitText.data(), nullptr, detail.secondUnitLength, table, collector);
      // Computed after the collection because it needs the new length: a start of 20 with 3 codes
      // gives 22.
      detail.secondUnitEnd = detail.secondUnitLength + start - 1;
    }
    return;
  }
  CollectSpanCodes(end, start, detail.packedText.data(), detail.unitSecondReadings.data(), detail.textLength, table,
                   collector);
  if (replace) detail.unitEnd = detail.textLength + start - 1;
}

// Only codes, lengths and kind codes change places; the second readings and the recorded positions
// stay where they are.
void SecondaryStage::SwapUnitTexts(StreetMatchDetail& detail) {
  std::swap(detail.packedText, detail.secondUnitText);
  std::swap(detail.textLength, detail.secondUnitLength);
  std::swap(detail.unitKind, detail.secondDesignatorCode);
}

// All 24 bytes are written even for an empty text; of a 30-byte text 23 are copied.
void CopyUnitCodes(std::uint8_t* to, const std::string& from) {
  std::fill_n(to, kUnitTextRoom, 0);
  std::copy_n(from.begin(), std::min<std::size_t>(from.size(), kUnitTextRoom - 1), to);
}
