// The PO Box line: the box number after the keyword, the ZIP Codes that may
// hold it (the input's ZIP Code, or those of the last line), the directory
// search and the result written for the line.

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include "control/line_kind/line_kind_stage.h"
#include "control/po_box_readings.h"
#include "control/zip_block_table.h"
#include "database/access/box_entries.h"
#include "database/access/directory_accessors.h"
#include "database/access/six_bit_code.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "street/binary/binary_match_workspace.h"

namespace {

// Matches a PO Box line from its keyword to the written answer. MatchPoBox clears the workspace
// and the ZIP-block table, loads the box number, then searches the input ZIP Code; a negative
// answer there passes control to the last line's ZIP Codes, and a failure among those to
// po_box_zip when one is set. The steps speak to each other through the PO Box workspace, and
// flags set in the first search decide whether the second may run at all. The final answer is 0
// for a written match and 2 otherwise, with the reason, if one was noted, in the result code.
constexpr int kPoBoxKeywordClass = 3;
constexpr int kPoBoxOnlyKeywordClass = 4;
constexpr std::int32_t kPoBoxResultType = 48;
constexpr std::int32_t kNoScfSearched = 71;
constexpr std::int32_t kPoBoxRefused = 72;
constexpr std::int32_t kNoPoBoxBlock = 74;
constexpr std::int32_t kCandidatesFailed = 75;
constexpr std::uint8_t kBoxUnreadable = 47;
constexpr std::uint8_t kBoxBlank = 28;
// A position with several readings is stored as a run: every byte carries 0x80, the last one 0x40
// as well, and the low six bits hold the code.
constexpr std::uint8_t kBoxRunMember = 0x80;
constexpr std::uint8_t kBoxRunLastMember = 0x40;
constexpr int kPrefixDigitsFlag = 0x80;
constexpr std::int32_t kStreetMatchLevel = 2;
constexpr int kSplitWordKind = 8;
constexpr int kSeparatedKind = 9;

// The first dictionary match of a word, or null.
const LexiconEntry* FirstLexiconEntry(const LexiconEntryList& list, const WordAlternative& w) {
  if (w.lexiconCount <= 0 || w.lexiconFirst < 0 || w.lexiconFirst >= list.count) return nullptr;
  const LexiconEntry& entry = list.entries[static_cast<std::size_t>(w.lexiconFirst)];
  return entry.code == nullptr ? nullptr : &entry;
}

bool IsPoBoxKeyword(const LexiconEntry* entry) {
  return entry != nullptr && (entry->code->cls == kPoBoxKeywordClass || entry->code->cls == kPoBoxOnlyKeywordClass);
}

// Appends the readings at text[k] (one code, or a run ended by the closing
// flag) in the box text's form; false when they do not fit.
bool AppendBoxReadings(const std::uint8_t* text, int k, PoBoxNumberText::Text& out, int& used, bool& several) {
  // Collects the whole run first, so that one that does not fit leaves the text untouched.
  // Readings 3 and 9 become 0x83 and 0xC9.
  std::uint8_t run[8] = {};
  int n = 0;
  if ((text[k] & kReadingOpens) == 0) {
    run[n++] = static_cast<std::uint8_t>(text[k] & 0x3F);
  } else {
    for (; n < 6 && k < kInputTextSize; ++k) {
      run[n++] = static_cast<std::uint8_t>(text[k] & 0x3F);
      if ((text[k] & kReadingCloses) != 0) break;
    }
  }
  several = n > 1;
  if (n == 1 && run[0] == kBoxBlank) return true;
  if (used + n > PoBoxNumberText::kTextBytes) return false;
  for (int i = 0; i < n; ++i) {
    std::uint8_t byte = run[i];
    if (n > 1) byte = static_cast<std::uint8_t>(byte | kBoxRunMember | (i == n - 1 ? kBoxRunLastMember : 0));
    out[static_cast<std::size_t>(used++)] = byte;
  }
  return true;
}

// The entry's first position and the entry after it in a box text.
int EntryBytes(const PoBoxNumberText::Text& text, int k) {
  // The bytes 0x83 0xC9 make one entry of 2, a byte without 0x80 an entry of 1.
  if ((text[static_cast<std::size_t>(k)] & kBoxRunMember) == 0) return 1;
  int n = 1;
  while (k + n < PoBoxNumberText::kTextBytes && (text[static_cast<std::size_t>(k + n - 1)] & kBoxRunLastMember) == 0) ++n;
  return n;
}

}  // namespace

// Answers 1 for an equal digit, 47 for an unreadable position and 0 for a different one. Selector
// 0 sets the ZIP Code's fourth digit against the box's first position, any other selector the
// fifth against the second: for 22045 these are 4 and 5.
int CompareZipDigitWithBox(std::int32_t zip, const std::uint8_t* pattern, int selector) {
  const std::uint8_t digit = static_cast<std::uint8_t>(kFirstDigitCode + (selector == 0 ? zip / 10 : zip) % 10);
  int k = 0;
  if (selector != 0) {
    if ((pattern[0] & kBoxRunMember) != 0)
      while (k < PoBoxNumberText::kTextBytes - 1 && (pattern[k] & kBoxRunLastMember) == 0) ++k;
    ++k;
  }
  if (k >= PoBoxNumberText::kTextBytes) return 0;
  const auto single = [digit](std::uint8_t byte) {
    const std::uint8_t code = byte & 0x3F;
    return code == digit ? 1 : code == kBoxUnreadable ? 47 : 0;
  };
  if ((pattern[k] & kBoxRunMember) == 0) return single(pattern[k]);
  // In a run one equal reading is enough, but an unreadable member ends the test before later
  // readings are seen.
  for (; k < PoBoxNumberText::kTextBytes; ++k) {
    if ((pattern[k] & 0x3F) == digit) return 1;
    if ((pattern[k] & kBoxRunLastMember) != 0) return single(pattern[k]);
    if ((pattern[k] & 0x3F) == kBoxUnreadable) return 47;
  }
  return 0;
}

// Loads count positions from first downwards, the order in which the number is written, into both
// the digit and the letter text. count comes back smaller when the word is cut at a separator or
// separators are passed over, so callers hand in a copy. Returns the positions stored.
int LineKindStage::LoadBoxNumberInto(PoBoxNumberText& box, int first, int& count) {
  box = PoBoxNumberText{};
  const InputTextTable& table = TextTable();
  // A word of kind 8 or 9 is cut before its last inner separator.
  if (first >= 0 && first < std::min(table.positionCount, kInputTextSize)) {
    const InputPosition& at = table.positions[static_cast<std::size_t>(first)];
    if (at.group >= 0 && at.group < std::min(table.groupCount, kMaxWordGroups) && at.word >= 0 && at.word < kMaxGroupWords) {
      const WordAlternative& word = table.WordGroup(at.group)->words[static_cast<std::size_t>(at.word)];
      // The separator is looked for only in the part that belongs to the word at first. With first
      // at 20 and a separator at 16, count becomes 4 and positions 20 to 17 are read.
      const int own = std::min(count, first - word.first + 1);
      const int separator =
          word.kind == kSplitWordKind || word.kind == kSeparatedKind ? table.FindInnerSeparator(first, own) : -1;
      if (separator >= 0) count = first - separator;
    }
  }
  int digitsUsed = 0;
  int lettersUsed = 0;
  int stored = 0;
  // Fixed before the loop, because the loop lowers count for each separator it drops.
  const int last = first - count + 1;
  for (int p = first; p >= std::max(last, 0) && p < table.positionCount && p < kInputTextSize; --p) {
    const InputPosition& entry = table.positions[static_cast<std::size_t>(p)];
    if (entry.cls == kClassSeparator) {
      --count;
      ++box.droppedBlanks;
      continue;
    }
    if (stored == PoBoxNumberText::kClasses) break;
    if (entry.cls == kClassUnrecognised) ++box.unrecognisedCount;
    if (entry.cls == kClassHyphen) ++box.hyphenCount;
    bool severalDigits = false;
    bool severalLetters = false;
    // Both texts must take the position; when either is full the loading ends and the position is
    // not counted.
    if (!AppendBoxReadings(table.digitText.data(), entry.digitIndex, box.digitText, digitsUsed, severalDigits) ||
        !AppendBoxReadings(table.packedText.data(), entry.packedIndex, box.letterText, lettersUsed, severalLetters))
      break;
    if (severalLetters) ++box.severalReadings;
    box.positionClasses[static_cast<std::size_t>(stored++)] = static_cast<std::uint8_t>(entry.cls);
  }
  box.length = stored;
  box.endPosition = last;
  return stored;
}

// A number may be one position shorter than the shortest box on file: with a shortest of 4, length
// 3 passes and 2 fails. Hyphens, or a second form in the input ZIP Code, lift that test. Where box
// numbers begin with ZIP digits, a 47 passes and only a 0 refuses.
bool LineKindStage::PoBoxZipAcceptable(std::int32_t zip, std::int32_t flags, std::int32_t shortest) {
  const PoBoxWorkspace& w = BinaryWorkspace().poBox;
  if (w.box.hyphenCount == 0 && !(w.boxNumberMode == 2 && w.inputZipFlag != 0) && w.box.length < shortest - 1)
    return false;
  if ((flags & kPrefixDigitsFlag) == 0) return true;
  return CompareZipDigitWithBox(zip, w.box.digitText.data(), 0) != 0 &&
         CompareZipDigitWithBox(zip, w.box.digitText.data(), 1) != 0;
}

void LineKindStage::ApplyZipPrefixToBoxNumber(std::int32_t zip) {
  PoBoxNumberText& box = BinaryWorkspace().poBox.box;
  // With fewer than three positions the number would consist of ZIP digits alone.
  if (box.length < 3) return;
  const auto replace = [zip](PoBoxNumberText::Text& text) {
    // Positions are measured in bytes, since a run takes several. For 22045, a first position of 2
    // bytes and a second of 1 become the digits 4 and 5, and the rest moves from byte 3 to byte 2.
    const int first = EntryBytes(text, 0);
    const int second = first < PoBoxNumberText::kTextBytes ? EntryBytes(text, first) : 0;
    PoBoxNumberText::Text out{};
    out[0] = static_cast<std::uint8_t>(kFirstDigitCode + zip / 10 % 10);
    out[1] = static_cast<std::uint8_t>(kFirstDigitCode + zip % 10);
    std::copy(text.begin() + std::min(first + second, PoBoxNumberText::kTextBytes), text.end(), out.begin() + 2);
    text = out;
  };
  replace(box.digitText);
  replace(box.letterText);
  box.positionClasses[0] = kClassDigit;
  box.positionClasses[1] = kClassDigit;
}

int LineKindStage::CollectPoBoxZips() {
  if (CollectLastLineZipBlocks(true) == 0) return 0;
  ZipBlockTable& table = BinaryWorkspace().zipBlocks;
  table.KeepIndexedZips(
      [](std::int32_t key, std::uint32_t& size) { return GetPoBoxScfIndexEntry(key, nullptr, &size); });
  return 1;
}

// Clears the bit of each ZIP Code that cannot hold the box. A key stays in the table even when its
// last bit goes, so the later test for a usable prefix still passes.
int LineKindStage::FilterPoBoxZips() {
  ZipBlockTable& table = BinaryWorkspace().zipBlocks;
  const RecordLocator& city = Afbuf().city;
  for (int i = 0; i < std::min(table.count, ZipBlockTable::kKeys); ++i) {
    const std::int32_t prefix = table.keys[static_cast<std::size_t>(i)];
    if (prefix < 0 || prefix > 999) continue;
    auto& image = table.images[static_cast<std::size_t>(i)];
    for (int d = 0; d < 100; ++d) {
      if (!table.HasSuffix(i, d)) continue;
      const std::int32_t zip = prefix * 100 + d;
      std::int32_t onFile = 0, shortest = 0, longest = 0, flags = 0, groups = 0;
      const bool listed = BoxEntries::GetPoBoxZipIndexEntry(zip, &onFile, &shortest, &longest, &flags, &groups) != nullptr;
      bool keep = listed && onFile != 0 && PoBoxZipAcceptable(zip, flags, shortest);
      // For a last line with a city record, the ZIP Code must carry the flag for that city or for
      // the city it resolves to; a ZIP Code that resolves to none is kept.
      if (keep && city.CityEntry() >= 0 &&
          DirectoryImageAccessors::ZipCityHasFlag40(city.CityEntry(), city.StateIndex(), zip) == 0) {
        std::int32_t state = city.StateIndex();
        const std::int32_t resolved = DirectoryImageAccessors::ResolveZipCity(city.CityEntry(), state, zip);
        keep = resolved < 0 || DirectoryImageAccessors::ZipCityHasFlag40(resolved, state, zip) != 0;
      }
      // Suffix 13 is bit 0x80 >> 5 = 0x04 of byte 1.
      if (!keep) image[static_cast<std::size_t>(d / 8)] &= static_cast<std::uint8_t>(~(0x80 >> (d % 8)));
    }
  }
  return 1;
}

void LineKindStage::WritePoBoxResult() {
  PoBoxWorkspace& w = BinaryWorkspace().poBox;
  PoBoxResult& r = w.result;
  r.zip = w.matchedZip;
  r.addOn = w.matchedAddOn;
  r.boxCode = w.boxTwoDigitCode;
  r.groupCode = w.matchedGroupCode;
  r.groupCodeByte = w.matchedGroupCodeByte;
  r.resultCode = 0;
  r.recordTypeCode = kPoBoxResultType;
  r.present = 1;
  NotePoBoxRecord(r.zip);
  char box[11] = {};
  std::memcpy(box, w.boxNumberText.data(), w.boxNumberText.size());
  const std::uint8_t* low = w.matchedLow[0] != 0 ? w.matchedLow.data() : nullptr;
  const std::uint8_t* high = w.matchedHigh[0] != 0 ? w.matchedHigh.data() : nullptr;
  if (in_.lookup.currentData != nullptr) in_.lookup.currentData->StorePoBoxOutput(box, low, high, w.wordGroup);
  if (in_.lookup.currentResult == nullptr) return;
  // Stored separately only when the current result is not the one inside the current data, which
  // was written above.
  if (in_.lookup.currentData == nullptr || in_.lookup.currentResult != &in_.lookup.currentData->result)
    vqm::StorePoBoxOutputIn(*in_.lookup.currentResult, box, low, high, w.wordGroup);
  in_.lookup.currentResult->assignedCodes.zip = r.zip;
  in_.lookup.currentResult->assignedCodes.zip4 = r.addOn;
  in_.lookup.currentResult->assignedCodes.Normalize();
  in_.lookup.currentResult->recordTypeCode = kPoBoxResultType;
  in_.lookup.currentResult->markerValue = r.addOn == 10001 ? w.markerValue : in_.lookup.currentResult->markerValue;
  in_.lookup.currentResult->primaryNumber.fill('\0');
  std::memcpy(in_.lookup.currentResult->primaryNumber.data(), w.boxNumberText.data(),
              std::min(w.boxNumberText.size(), in_.lookup.currentResult->primaryNumber.size() - 1));
  // The box number is the matched address's secondary number, as the
  // answer of a box record reports it.
  SetFixedText(in_.lookup.currentResult->nineDigit.matchedSecondaryNumber, FixedText(in_.lookup.currentResult->primaryNumber));
}

// The matched box as the current record: its number, and whether the box
// numbers of its ZIP Code begin with the ZIP Code's fourth and fifth
// digits.
void LineKindStage::NotePoBoxRecord(std::int32_t zip) {
  BinaryMatchWorkspace& binary = BinaryWorkspace();
  BinaryMatchWorkspace::CurrentRecord& record = binary.currentRecord;
  std::int32_t onFile = 0, shortest = 0, longest = 0, flags = 0, groups = 0;
  BoxEntries::GetPoBoxZipIndexEntry(zip, &onFile, &shortest, &longest, &flags, &groups);
  record.boxFlag = (flags & kPrefixDigitsFlag) != 0 ? 1 : 0;
  record.packedNumber = {};
  const auto& box = BinaryWorkspace().poBox.boxNumberText;
  for (std::size_t k = 0; k < box.size() && k < record.packedNumber.size() && box[k] != '\0'; ++k)
    record.packedNumber[k] = EncodeInputCharacter(static_cast<unsigned char>(box[k]));
}

int LineKindStage::RefusePoBox(std::int32_t code) {
  PoBoxResult& r = BinaryWorkspace().poBox.result;
  r.resultCode = code;
  r.addOn = 0;
  r.recordTypeCode = 0;
  return 2;
}

// position must lie in the keyword's word. The first dictionary entry of that word has to be of a
// PO Box class, while FindPoBoxKeyword then looks at all entries and may settle on a word at a
// higher index.
int LineKindStage::MatchPoBox(int position) {
  PoBoxWorkspace& w = BinaryWorkspace().poBox;
  w.Clear();
  BinaryWorkspace().zipBlocks.Clear();
  const InputTextTable& table = TextTable();
  if (position < 0 || position >= table.positionCount || position >= kInputTextSize) return 2;
  const int g = table.positions[static_cast<std::size_t>(position)].group;
  if (g < 0 || g >= kMaxWordGroups) return 2;
  const ::WordGroup& group = *table.WordGroup(g);
  const int keywordIndex = table.positions[static_cast<std::size_t>(position)].word;
  if (keywordIndex < 0 || keywordIndex >= std::min(group.wordCount, kMaxGroupWords)) return 2;
  const LexiconEntry* first = FirstLexiconEntry(Lexicon(), group.words[static_cast<std::size_t>(keywordIndex)]);
  if (!IsPoBoxKeyword(first) || PoBoxGuardRefuses(g)) return 2;
  PreparePoBoxLine(g, keywordIndex);
  const LexiconEntry* entry = nullptr;
  const int keyword = FindPoBoxKeyword(g, keywordIndex, entry);
  if (keyword < 0 || entry == nullptr) return 2;
  LoadPoBoxNumberAfterKeyword(g, keyword, *entry);
  w.wordGroup = g;
  w.matchedZip = 0;
  TakePoBoxAddOns();
  const int answer = MatchPoBoxInInputZip(position);
  // 0 and 2 are final; only a negative answer moves on to the last line.
  return answer >= 0 ? answer : MatchPoBoxFromLastLine();
}

void LineKindStage::TakePoBoxAddOns() {
  PoBoxWorkspace& w = BinaryWorkspace().poBox;
  const AFBUF& afbuf = Afbuf();
  // Rebuilt from the input on every call, so the second call before the last-line search does not
  // add to the list.
  w.addOnListPresent = afbuf.addon_read != 0 ? 1 : 0;
  w.addOnList = InputZipReadings{};
  if (w.addOnListPresent == 0) return;
  w.addOnList.present = 1;
  const int n = std::clamp(afbuf.addon_count, 0, 8);
  for (int i = 0; i < n; ++i) {
    w.addOnList.addOns[i][0] = afbuf.addon_packed[i][0];
    w.addOnList.addOns[i][1] = afbuf.addon_packed[i][1];
  }
  w.addOnList.addOnCount = n;
}

// Only a ZIP Code of kind 1 is tested; others, and one without a usable position, count as
// adjacent. With the box in group 3, a ZIP Code in group 1 fails, and one in group 2 passes if its
// word is the last alternative.
bool LineKindStage::InputZipAdjacentToBox(int g) {
  const AFBUF& afbuf = Afbuf();
  if (afbuf.zip_kind != 1) return true;
  const InputTextTable& table = TextTable();
  const int p = afbuf.zip_position;
  if (p < 0 || p >= std::min(table.positionCount, kInputTextSize)) return true;
  const InputPosition& at = table.positions[static_cast<std::size_t>(p)];
  if (std::abs(at.group - g) >= 2) return false;
  if (at.group < 0 || at.group >= kMaxWordGroups || at.word < 0 || at.word >= kMaxGroupWords) return true;
  return table.IsLastAlternative(table.WordGroup(at.group)->words[static_cast<std::size_t>(at.word)]);
}

// Returns 1 when candidates were added, -1 to go on to the last line and 2 for a refusal. A ZIP
// Code on file stands alone; otherwise the candidate list supplies the ZIP Codes.
int LineKindStage::AddInputPoBoxZips() {
  PoBoxWorkspace& w = BinaryWorkspace().poBox;
  const std::int32_t zip = Afbuf().zip;
  std::int32_t onFile = 0, shortest = 0, longest = 0, flags = 0, groups = 0;
  BoxEntries::GetPoBoxZipIndexEntry(zip, &onFile, &shortest, &longest, &flags, &groups);
  if (onFile != 0) {
    // Set before the acceptance test, which reads it, and left set when that fails:
    // MatchPoBoxFromLastLine then refuses unless an option allows it.
    w.inputZipFlag = 1;
    if (!PoBoxZipAcceptable(zip, flags, shortest)) return -1;
    std::uint32_t size = 0;
    GetPoBoxScfIndexEntry(zip / 100, nullptr, &size);
    if (size == 0) {
      BinaryWorkspace().zipBlocks.Clear();
      return RefusePoBox(kNoPoBoxBlock);
    }
    if (AddZipBlockKey(zip) == 0) return RefusePoBox(kNoPoBoxBlock);
    w.candidateZipCount = 1;
    w.prefixFlags = flags;
    w.prefixZip = zip;
    return 1;
  }
  ZipIndexList& candidates = Bfbuf().zip_list_a;
  for (auto it = candidates.Begin(); it != candidates.End(); ++it) {
    std::int32_t candidateOnFile = 0, candidateShortest = 0, candidateFlags = 0;
    BoxEntries::GetPoBoxZipIndexEntry(it->Zip(), &candidateOnFile, &candidateShortest, &longest, &candidateFlags, &groups);
    if (candidateOnFile == 0 || !PoBoxZipAcceptable(it->Zip(), candidateFlags, candidateShortest)) continue;
    if (AddZipBlockKey(it->Zip()) == 0) return RefusePoBox(kNoPoBoxBlock);
    ++w.candidateZipCount;
    // Only the last candidate's flags and ZIP Code survive, which is why the caller uses them for
    // a count of one only.
    w.prefixFlags = candidateFlags;
    w.prefixZip = it->Zip();
  }
  return w.candidateZipCount > 0 ? 1 : -1;
}

int LineKindStage::MatchPoBoxInInputZip(int position) {
  PoBoxWorkspace& w = BinaryWorkspace().poBox;
  const AFBUF& afbuf = Afbuf();
  if (afbuf.zip_present == 0 || afbuf.zip == 0) return -1;
  if (!InputZipAdjacentToBox(w.wordGroup)) {
    w.zipNotAdjacent = 1;
    return -1;
  }
  const int added = AddInputPoBoxZips();
  if (added != 1) return added;
  // Acceptance has excluded digits that differ, so a value other than 1 means an unreadable digit,
  // which the single candidate can supply.
  if (w.candidateZipCount == 1 && (w.prefixFlags & kPrefixDigitsFlag) != 0 &&
      (CompareZipDigitWithBox(w.prefixZip, w.box.digitText.data(), 0) != 1 ||
       CompareZipDigitWithBox(w.prefixZip, w.box.digitText.data(), 1) != 1))
    ApplyZipPrefixToBoxNumber(w.prefixZip);
  // With a retry pending the search needs the number's own position instead of the keyword's.
  const int found = SearchPoBoxDirectory(w.retry != 0, w.retry != 0 ? w.retryPosition : position);
  if (PoBoxStopSet()) return StopPoBox();
  if (found <= 0) return -1;
  WritePoBoxResult();
  return 0;
}

// Refuses with 72 before any search when an earlier step has ruled the line out, the city match is
// weak or a street match already stands.
int LineKindStage::MatchPoBoxFromLastLine() {
  PoBoxWorkspace& w = BinaryWorkspace().poBox;
  const AFBUF& afbuf = Afbuf();
  const bool zipGiven = afbuf.zip_present != 0 && afbuf.zip != 0;
  const bool optionsAllow =
      lookupOptions.Get(Option::kInputAddOnRules) != 0 || lookupOptions.Get(Option::kCycleNRules) != 0;
  const bool weakCity = afbuf.city.CityEntry() >= 0 && afbuf.cityWeakMatch != 0;
  const BFBUF& bfbuf = Bfbuf();
  const bool streetMatched =
      bfbuf.match_level >= kStreetMatchLevel && bfbuf.match_count >= 1 && (zipGiven || afbuf.po_box_zip != 0);
  if (bfbuf.noPoBoxFlag != 0 || w.box.unrecognisedCount > 0 || (zipGiven && w.inputZipFlag != 0 && !optionsAllow) ||
      w.zipNotAdjacent != 0 || weakCity || streetMatched)
    return RefusePoBox(kPoBoxRefused);
  if (CollectPoBoxZips() == 0 || FilterPoBoxZips() == 0) return RefusePoBox(kCandidatesFailed);
  TakePoBoxAddOns();
  // Switches off the second-form pass in SearchPoBoxDirectory, which belongs to the input ZIP
  // Code.
  w.inputZipFlag = 0;
  const ZipBlockTable& table = BinaryWorkspace().zipBlocks;
  const bool anyScf = std::any_of(table.keys.begin(), table.keys.begin() + std::clamp(table.count, 0, ZipBlockTable::kKeys),
                                  [](std::int32_t key) { return key >= 1 && key <= 999; });
  const int found = anyScf ? SearchPoBoxDirectory(false, 0) : 0;
  if (PoBoxStopSet()) return StopPoBox();
  if (found <= 0) {
    // A code of 73 from the search is kept, a 0 after a failed block load becomes 72, and no
    // prefix from 1 to 999 gives 71. The code is set first, so it stands unless the fallback
    // matches or sets its own.
    RefusePoBox(anyScf && w.poBoxResultCode != 0 ? w.poBoxResultCode : anyScf ? kPoBoxRefused : kNoScfSearched);
    if (afbuf.po_box_zip != 0) return MatchPoBoxForInputZip(w.wordGroup);
    return 2;
  }
  // A loose match is not enough to overrule a ZIP Code the input gave.
  if (w.looseMatchFlag != 0 && zipGiven && w.matchedZip != afbuf.zip) {
    PoBoxResult& r = w.result;
    r.zip = 0;
    r.boxCode = -1;
    return RefusePoBox(kPoBoxRefused);
  }
  WritePoBoxResult();
  return 0;
}
