// One control kind's try: the ZIP Codes the kind searches, the search of
// the kind on the line, and the outcome carried into the lookup result.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "control/five_digit_text.h"
#include "database/access/box_entries.h"
#include "database/access/loaded_directory.h"
#include "database/access/zip_index_list.h"
#include "database/data_files/ews_street_check.h"
#include "database/data_files/ews_table.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_match_workspace.h"
#include "support/fixed_text.h"

namespace {

// Runs one kind of address search (PO box, street, route or military) on one input line and
// carries its outcome into the current lookup result. ProcessControlKind leads: PrepareKindZips
// gathers the ZIP Codes to search, a retry ZIP is chosen, AnalyzeStreetLine calls the search
// function set for the kind, and the match record is then copied or rejected. The steps share the
// AFBUF, which holds the parsed address, the BFBUF, which holds the ZIP list and the match, and
// the binary workspace. The order matters, because the search depends on the prepared ZIPs and the
// early-warning check can withdraw what the street search found.
constexpr int kCkpPoBoxKind = 1;
constexpr int kCkpStreetKind = 2;
constexpr int kCkpRouteKind = 4;
constexpr int kCkpMilitaryKind = 8;
constexpr std::int32_t kCkpNoKindZip = 52;
constexpr std::int32_t kCkpNoDeliveryLineYet = 51;
constexpr std::int32_t kCkpRejectedCandidate = 127;
constexpr std::int32_t kCkpEwsTermcode = 128;
// Street-step outcomes that name several candidates and no single match:
// several candidate ZIPs of which none was chosen, more matches than the
// search keeps, records that cannot be told apart.
constexpr std::int32_t kCkpSeveralCandidateCodes[] = {105, 106, 124};
// A marker rather than an add-on: a real one has four digits and cannot exceed 9999.
constexpr std::int32_t kCkpRejectedAddon = 10003;
constexpr std::int32_t kCkpExactGrade = 18;
constexpr int kCkpBoxWordClass = 3;
constexpr int kCkpBoxKeywordClass = 4;
constexpr int kCkpSuffixClass = 0;
constexpr int kCkpDirectionalClass = 1;

bool ZipInRangeCkp(std::int32_t zip) { return zip >= 1 && zip <= 99999; }

std::span<const std::uint8_t> OutBinFromBlockCkp(const std::uint8_t* block) {
  const std::span<const std::uint8_t> image = directoryData.outBin.View();
  // A pointer outside the loaded image gives an empty span. A valid one gives everything up to the
  // end of the image, so the span's size does not tell where the block ends.
  if (block == nullptr || image.empty() || block < image.data() || block >= image.data() + image.size()) return {};
  return image.subspan(static_cast<std::size_t>(block - image.data()));
}

// The number written in the first five barcode characters; 0 when one is
// no digit.
std::int32_t BarcodeFiveDigitsCkp(const AFBUF& a) {
  const std::int32_t z = FiveDigitNumber(a.barcode_digits);
  return z < 0 ? 0 : z;
}

// The entry of the word's first lexicon match; null without one.
const LexiconEntry* FirstEntryCkp(const WordAlternative& w, const LexiconEntryList& list) {
  if (w.lexiconCount <= 0 || w.lexiconFirst < 0 || w.lexiconFirst >= list.count) return nullptr;
  const LexiconEntry& e = list.entries[static_cast<std::size_t>(w.lexiconFirst)];
  // An entry without a code counts as no entry, so callers may read e->code after a single null
  // test.
  return e.code != nullptr ? &e : nullptr;
}

// The directional and suffix codes the line's words carry, in reading
// order: a directional before the suffix, the suffix, a directional after it.
EwsPartCodes LineStreetCodesCkp(const ::WordGroup& g, const LexiconEntryList& list) {
  EwsPartCodes codes;
  bool suffixSeen = false;
  // Words are stored from the right, so counting down reads the line from left to right. In N MAIN
  // ST E, N goes to pre, ST sets the suffix and E, coming after it, goes to post.
  for (int w = std::min(g.wordCount, kMaxGroupWords) - 1; w >= 0; --w) {
    const LexiconEntry* e = FirstEntryCkp(g.words[static_cast<std::size_t>(w)], list);
    if (e == nullptr) continue;
    if (e->code->cls == kCkpSuffixClass) {
      codes.suffix = e->code->value;
      suffixSeen = true;
    } else if (e->code->cls == kCkpDirectionalClass) {
      (suffixSeen ? codes.post : codes.pre) = e->code->value;
    }
  }
  return codes;
}

// The street step ended on several candidates without storing one.
bool StreetStepFoundSeveral(std::int32_t code) {
  for (const std::int32_t several : kCkpSeveralCandidateCodes) {
    if (code == several) return true;
  }
  return false;
}

}  // namespace

int ZIP5::AppendZipsFromBitmaps(ZipIndexList& list, const std::int32_t* prefixes,
                                const std::array<std::uint8_t, 13>* bitmaps, int count) {
  int appended = 0;
  for (int i = 0; i < count; ++i) {
    for (int byte = 0; byte < 13; ++byte) {
      for (int bit = 0; bit < 8; ++bit) {
        const int number = byte * 8 + bit;
        // Thirteen bytes hold 104 bits but a prefix has only 100 ZIP Codes, so the last four bits
        // are skipped. The highest bit comes first: under prefix 606, byte 1 with mask 0x10 is
        // number 11, which gives 60611.
        if (number >= 100 || (bitmaps[i][static_cast<std::size_t>(byte)] & (0x80 >> bit)) == 0) continue;
        ZipIndexEntry entry;
        list.Append(entry.Init(prefixes[i] * 100 + number, 0));
        ++appended;
      }
    }
  }
  return appended;
}

// Answers 1 or 0; a number outside 1 to 99999 is refused before any directory is asked.
int ZIP5::ZipHasKindData(int kind, int zip) {
  if (!ZipInRangeCkp(zip)) return 0;
  switch (kind) {
    case kCkpPoBoxKind: {
      std::int32_t second = 0;
      // An index entry alone is not enough for boxes: the second value it reports must also be
      // nonzero.
      return BoxEntries::GetPoBoxZipIndexEntry(zip, &second, nullptr, nullptr, nullptr, nullptr) != nullptr &&
                     second != 0
                 ? 1
                 : 0;
    }
    case kCkpStreetKind:
    case kCkpMilitaryKind: {
      ZipIndexEntry entry;
      // Military addresses use the street data. The entry knows only its ZIP until it is resolved
      // against the loaded directory, and a reference word of 0 then means the ZIP has no data.
      entry.Init(zip, 0).ResolveOffset(LoadedDirectory());
      return entry.referenceWord != 0 ? 1 : 0;
    }
    case kCkpRouteKind:
      return GetRuralRouteZipIndexEntry(zip, nullptr) != 0 ? 1 : 0;
    default:
      return 0;
  }
}

// Answers 1 when the kind's search can go ahead and 0 when it has nothing to search. For streets
// it may also change the ZIP held in the AFBUF, through PrepareStreetZips.
int ZIP5::PrepareKindZips(int kind) {
  AFBUF& a = Afbuf();
  BinaryMatchWorkspace& w = BinaryWorkspace();
  // The urbanization's code goes to the street walk as the stored key of
  // its ZIP list, so that a record keyed to that urbanization is told apart.
  w.kindCode = a.code;
  // Cleared first, so an address without an urbanization code does not keep the key of an earlier
  // one.
  w.storedZipText.clear();
  if (w.kindCode.code[0] != 0) {
    w.storedZipText.assign(reinterpret_cast<const char*>(w.kindCode.code), sizeof w.kindCode.code);
    // Each call with a code adds one entry and nothing here removes any; at the limit the
    // exception leaves the whole try.
    if (w.kindCodes.size() >= BinaryMatchWorkspace::kMostKindCodes) throw std::length_error("list<T> too long");
    w.kindCodes.push_back(w.kindCode);
  }
  BFBUF& b = Bfbuf();
  if (kind == kCkpPoBoxKind || kind == kCkpRouteKind) {
    std::int32_t sum = 0;
    if (a.zip_city_count != 0) {
      for (int i = 0; i < std::min(a.zip_city_count, AFBUF::kZipCities); ++i) {
        const RecordLocator& c = a.zip_cities[static_cast<std::size_t>(i)];
        sum += AmsDatabase::CollectCityZips(b.zip_list_a, c.CityEntry(), c.StateIndex());
      }
    } else {
      sum = AmsDatabase::CollectCityZips(b.zip_list_a, a.city.CityEntry(), a.city.StateIndex());
    }
    // An empty city list is still enough if the input has a ZIP of its own. A negative sum fails
    // whatever the list holds.
    return sum >= 0 && (!b.zip_list_a.Empty() || a.zip != 0) ? 1 : 0;
  }
  if (kind == kCkpStreetKind) return PrepareStreetZips();
  if (kind == kCkpMilitaryKind) {
    // No known state means no military search. State indexes 0 to 2 pass without a ZIP; any other
    // state needs an input ZIP that has street data.
    const std::int32_t state = a.city.StateIndex();
    if (state < 0) return 0;
    if (state < 3) return 1;
    return a.zip != 0 && ZipHasKindData(kCkpStreetKind, a.zip) != 0 ? 1 : 0;
  }
  return 0;
}

// Fills the list with the ZIPs of the matched city or cities and settles whether the address now
// has one ZIP or several. It writes zip and zip_kept in the AFBUF, which ProcessControlKind reads
// right afterwards.
int ZIP5::PrepareStreetZips() {
  AFBUF& a = Afbuf();
  BFBUF& b = Bfbuf();
  b.zip_list_a.Clear();
  // A kept ZIP on a last line that is not in doubt decides alone: the city's ZIPs are not
  // collected and the list stays empty.
  if (a.zip_kept != 0 && a.last_line_doubtful == 0) return ZipHasKindData(kCkpStreetKind, a.zip) != 0 ? 1 : 0;
  if (a.zip_city_count != 0) {
    ZipBlockTable& table = BinaryWorkspace().zipBlocks;
    // The table lives in the shared workspace, so blocks of an earlier address have to go before
    // this one's cities are merged.
    table.Clear();
    for (int i = 0; i < std::min(a.zip_city_count, AFBUF::kZipCities); ++i) {
      const RecordLocator& c = a.zip_cities[static_cast<std::size_t>(i)];
      const std::uint8_t* block = nullptr;
      const std::int32_t found = AmsDatabase::GetCityZipBlocks(c.CityEntry(), c.StateIndex(), &block);
      // One failed city lookup ends the step, even if other cities have already given ZIPs.
      if (found < 0) return 0;
      if (block == nullptr) {
        // Without a block, a positive answer is itself the key to add; 0 adds nothing for this
        // city.
        if (found > 0) AddZipBlockKey(found);
      } else {
        MergeZipBlocks(OutBinFromBlockCkp(block));
      }
    }
    AppendZipsFromBitmaps(b.zip_list_a, table.keys.data(), table.images.data(), std::min(table.count, ZipBlockTable::kKeys));
  } else {
    AmsDatabase::CollectCityZips(b.zip_list_a, a.city.CityEntry(), a.city.StateIndex());
  }
  if (b.zip_list_a.Empty()) return 0;
  // On a doubtful last line that meets all these conditions, the ZIP from the barcode digits joins
  // the city's ZIPs as one more candidate. It is added before Resolve so that it is looked up with
  // the rest, and after the empty test, so it cannot stand in for a missing city list.
  if (a.last_line_doubtful != 0 && a.zip_present != 0 && a.city_match_flag_b != 0 && a.alternate_zip == 0 &&
      a.zip3_count == 1 && a.zip2_count == 1 && a.city_search_hit != 0) {
    ZipIndexEntry entry;
    b.zip_list_a.Append(entry.Init(BarcodeFiveDigitsCkp(a), 0));
  }
  b.zip_list_a.Resolve(LoadedDirectory());
  const std::int32_t resolved = b.zip_list_a.ResolvedCount();
  // With no usable ZIP a single city fails, while a list of several cities still lets the search
  // run.
  if (resolved <= 0) return a.zip_city_count == 0 ? 0 : 1;
  // When the input had no ZIP and one candidate is left, that candidate becomes the address's ZIP
  // and is marked as kept. ProcessControlKind then treats it like a ZIP from the input and can
  // choose it as the retry ZIP.
  if (resolved == 1 && a.zip == 0) {
    const ZipReferencePair& first = b.zip_list_a.Pairs()[0];
    if (first.referenceWord == 0) return 0;
    a.zip_kept = 1;
    a.zip = first.zip;
  } else if (resolved > 1) {
    // Several candidates leave the question open, so an earlier decision to keep the ZIP is taken
    // back.
    a.zip_kept = 0;
  }
  return 1;
}

// Answers 3 without a current result or any ZIP to search, -2 for a box line passed over, and
// otherwise what AnalyzeStreetLine answered. The answer does not say whether a match was accepted;
// that shows in the result's ZIP and termination code.
int ZIP5::ProcessControlKind(int kind, int line, int position, int& streetLine) {
  if (lookupContext.currentResult == nullptr) return 3;
  LookupResult& r = *lookupContext.currentResult;
  AFBUF& a = Afbuf();
  BFBUF& b = Bfbuf();
  MatchRecord& m = b.match;
  r.kindTry = 0;
  if (PrepareKindZips(kind) == 0) {
    // Only 0 and 51 are replaced, so a more telling code from an earlier kind survives a kind that
    // has no ZIPs.
    if (r.terminationCode == 0 || r.terminationCode == kCkpNoDeliveryLineYet) r.terminationCode = kCkpNoKindZip;
    // The try goes on after all if a ZIP was kept and the alternate ZIP has data of this kind.
    if (a.alternate_zip == 0 || a.zip_kept == 0 || ZipHasKindData(kind, a.alternate_zip) == 0) return 3;
  }
  b.kind_flag_a = 0;
  b.kind_flag_b = 0;
  if ((a.zip_present != 0 || a.zip_kept != 0) && a.zip != 0 && (a.zip_unsettled == 0 || a.zip_kept != 0)) {
    if (ZipHasKindData(kind, a.zip) != 0) {
      b.retry_zip = a.zip;
      b.kind_flag_a = 1;
    } else {
      // kind_flag_b records that the address's ZIP lacks data of this kind, kind_flag_a that a
      // retry ZIP was chosen. Both are set when the alternate ZIP steps in.
      b.kind_flag_b = 1;
      if (a.alternate_zip != 0 && a.zip_kept != 0 && ZipHasKindData(kind, a.alternate_zip) != 0) {
        b.retry_zip = a.alternate_zip;
        b.kind_flag_a = 1;
      }
    }
  }
  // Lines are numbered from the bottom, so this is a box line below the street line; without a
  // usable ZIP it is passed over.
  if (kind == kCkpPoBoxKind && line < streetLine && b.kind_flag_a != 1) return -2;
  // Cleared before the search, because the lines after it read these fields even when the search
  // finds nothing and would otherwise see the previous kind's match.
  m.addon = 0;
  m.termcode = 0;
  m.words2[0] = 0;
  const int answer = AnalyzeStreetLine(kind, line, position, streetLine);
  r.terminationCode = m.termcode;
  // The street search can end on several candidates with neither a ZIP nor a code in the match
  // record; its own code, such as 105, is then reported instead of 0.
  if (kind == kCkpStreetKind && m.zip == 0 && m.termcode == 0 && StreetStepFoundSeveral(b.result_code)) {
    r.terminationCode = b.result_code;
  }
  if (m.zip != 0 && m.addon != kCkpRejectedAddon) {
    r.SetZip(m.zip);
    if (m.addon == 0) {
      if (a.zip_on_file == 0) return answer;
      // Without an add-on from the search, a positive ZIP+4 already among the result's codes is
      // taken as the input's own and marked as assigned. A negative one leaves the result with the
      // ZIP alone, and 0 goes on to DecideAddonAndDeliveryPoint.
      if (r.assignedCodes.zip4 > 0) {
        r.inputZip4 = 1;
        r.zip4Assigned = 1;
        SetResultRecordTypeFromKind();
        return answer;
      }
      if (r.assignedCodes.zip4 < 0) return answer;
    }
    DecideAddonAndDeliveryPoint(line, kind);
    return answer;
  }
  // A match with no ZIP and no rejection mark ends here, leaving the termination code set above.
  if (m.addon != kCkpRejectedAddon) return answer;
  if (m.zip != r.assignedCodes.zip) r.SetZipChanged();
  r.ResetSharedLists();
  m.record_type_code = 0;
  // Replaces the code copied from the match, so a rejected candidate reports 127 whatever the
  // search had set.
  r.terminationCode = kCkpRejectedCandidate;
  return answer;
}

int ZIP5::PoBoxPositionOnLine(int line) {
  const InputTextTable& table = TextTable();
  // 0 means that no box was found, and AnalyzeStreetLine turns it into -1 without calling the box
  // search.
  if (line < 0 || line >= table.groupCount || line >= kMaxWordGroups) return 0;
  const ::WordGroup& g = table.groups[static_cast<std::size_t>(line)];
  const int n = std::min(g.wordCount, kMaxGroupWords);
  const LexiconEntryList& list = Lexicon();
  for (int i = 0; i < n; ++i) {
    const WordAlternative& w = g.words[static_cast<std::size_t>(i)];
    const LexiconEntry* e = FirstEntryCkp(w, list);
    if (e == nullptr || (e->code->cls != kCkpBoxWordClass && e->code->cls != kCkpBoxKeywordClass)) continue;
    // In a line of more than four words where no designator was found, a box word second from the
    // right counts only if its entry has at least 6 characters and subclass N.
    if (e->code->cls == kCkpBoxWordClass && n > 4 && i == 1 && LineDesignators().found == 0 &&
        (e->length < 6 || e->code->subclass != 'N')) {
      continue;
    }
    // A keyword in brackets or quotes is passed over, unless it is the leftmost word of the line.
    if (e->code->cls == kCkpBoxKeywordClass && i != n - 1) {
      bool inside = false;
      for (const auto& [open, close] : {std::pair{'(', ')'}, std::pair{'<', '>'}, std::pair{'{', '}'},
                                        std::pair{'[', ']'}, std::pair{'"', '"'}, std::pair{'\'', '\''}}) {
        if (IsInsideBrackets(w, open, close)) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
    }
    // A word with two lexicon readings is ambiguous once a secondary has been seen, so the
    // rightmost word of subclass N, if there is one, gives the position instead.
    if (e->code->cls == kCkpBoxWordClass && e->code->subclass == 3 && w.lexiconCount == 2 && secondarySeen != 0) {
      const WordAlternative* named = nullptr;
      bool subclassThree = false;
      for (int k = 0; k < n; ++k) {
        const LexiconEntry* f = FirstEntryCkp(g.words[static_cast<std::size_t>(k)], list);
        if (f == nullptr) continue;
        if (f->code->subclass == 'N' && named == nullptr) named = &g.words[static_cast<std::size_t>(k)];
        if (f->code->subclass == 3) subclassThree = true;
      }
      if (named != nullptr && subclassThree) return named->first;
    }
    // The entry may begin inside the word, so its offset is added to reach the keyword itself.
    return w.first + e->offset;
  }
  return 0;
}

// Calls the search function set for the kind; a kind whose function is not set answers 1.
int ZIP5::AnalyzeStreetLine(int kind, int line, int position, int& streetLine) {
  BFBUF& b = Bfbuf();
  switch (kind) {
    case kCkpPoBoxKind: {
      const int box = PoBoxPositionOnLine(line);
      if (box == 0) return -1;
      return kindSearches.poBox ? kindSearches.poBox(box) : 1;
    }
    case kCkpStreetKind: {
      StartTiming("street_analysis");
      int answer = kindSearches.street ? kindSearches.street(position) : 1;
      // The check must follow the search, since it judges the match the search has just stored. A
      // hit replaces the search's answer with 2.
      if (RunEwsCheck(line)) answer = 2;
      const InputTextTable& table = TextTable();
      // Filled in only while it is negative, so the first street line found stays the one that
      // later box lines are compared with.
      if (streetLine < 0 && position >= 0 && position < table.positionCount) streetLine = table.WordAt(position);
      b.street_line = streetLine;
      StopTiming("street_analysis");
      return answer;
    }
    case kCkpRouteKind:
      b.match.words2[3] = 0;
      return kindSearches.route ? kindSearches.route(position) : 1;
    case kCkpMilitaryKind:
      return kindSearches.military ? kindSearches.military(position) : 1;
    default:
      return 1;
  }
}

bool ZIP5::RunEwsCheck(int line) {
  BFBUF& b = Bfbuf();
  MatchRecord& m = b.match;
  // A delivery point of -1 skips the check. A withdrawn match is given that same value, so it is
  // not checked again while the value stands.
  if (lookupOptions.Get(Option::kEarlyWarning) == 0 || m.delivery_point == -1 || EarlyWarningTable.index.empty())
    return false;
  if (m.candidate.grade == kCkpExactGrade && m.candidate.ewsFlag != 0 && (m.code2 & 0x80) != 0) return false;
  const InputTextTable& table = TextTable();
  if (line < 0 || line >= table.groupCount || line >= kMaxWordGroups || lookupContext.currentResult == nullptr)
    return false;
  // Timing starts after the early returns, so it is stopped on both outcomes below.
  StartTiming("EWSProcessing");
  bool matched = false;
  const std::optional<EwsIndexEntry> entry = FindEwsEntry(EarlyWarningTable, m.zip);
  if (entry) {
    const LookupResult& r = *lookupContext.currentResult;
    // Two sets of codes are compared with the table: those the input line carries, and below them
    // those of the street stored in the result.
    const EwsPartCodes input = LineStreetCodesCkp(table.groups[static_cast<std::size_t>(line)], Lexicon());
    const EwsPartCodes street{r.preDirectionalCode, r.suffixCode, r.postDirectionalCode};
    matched = MatchesEwsStreet(EarlyWarningTable, *entry, input, FixedText(r.streetName), street, m.candidate.grade);
  }
  if (matched) {
    StreetMatchWorkspace& w = StreetWorkspace();
    // The add-on and delivery point are withdrawn from both the match record and the street
    // workspace, so the two cannot disagree. The match's ZIP stays, so ProcessControlKind still
    // stores it, with termination code 128.
    m.addon = 0;
    w.resultAddOn = 0;
    m.delivery_point = -1;
    w.resultDeliveryPoint = -1;
    m.record_type_code = 0;
    m.termcode = kCkpEwsTermcode;
  }
  StopTiming("EWSProcessing");
  return matched;
}
