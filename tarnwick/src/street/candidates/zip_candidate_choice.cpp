// The choice of one candidate ZIP for a street-name entry: every listed
// candidate is scored, the best kept, ties broken by the preference tests,
// a tied block ordered and put to DPV.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "database/access/packed_decimal.h"
#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"

namespace {

// Picks one candidate ZIP out of those a street-name entry lists. Control goes from
// ChooseZipCandidate into ZipChoice::Run, which has ScoreZipCandidate score the listed slots in
// turn and hands each later score to Higher, Equal or Lower by how it compares with the value
// held. Those three share the best slot, the value and the tie list, and Finish turns them into
// the add-on, ZIP and slot, asking DPV where a record or a tie needs it. The candidates are worked
// on in place in the workspace, so add-ons can change and slots can be exchanged on the way. The
// slot handed back is therefore the place after any such exchange.
constexpr int kChoiceListedMost = 128;
constexpr std::uint32_t kChoiceFlagWhole = 0x80;
constexpr std::uint32_t kChoiceFlags31 = 0x31;
constexpr std::uint32_t kChoiceFlags39 = 0x39;
constexpr std::uint32_t kChoiceFlags11 = 0x11;
constexpr std::int32_t kChoiceKeyLeft = 0x04;
constexpr std::int32_t kChoiceSearchWhole = 0x80;
constexpr std::int32_t kChoiceLevelTwelve = 12;
// Add-ons from 10000 up stand in an add-on's place (no text, unconfirmed).
constexpr std::int32_t kChoiceUnitBits = 0x3F;

// Asks for the whole mask, not for any one bit: flags 0x39 hold 0x31, while flags 0x30 do not, as
// bit 0x01 is missing.
bool ChoiceHolds(std::uint32_t flags, std::uint32_t bits) { return (flags & bits) == bits; }
bool ChoiceOption(Option position) { return lookupOptions.Get(position) != 0; }
bool ChoiceInputAddOnOptions() { return ChoiceOption(Option::kInputAddOnRules) || ChoiceOption(Option::kCycleNRules); }

// What the choice reads of a candidate's directory-search hit: its score
// as an unsigned 16-bit value, its matched length, its match id, the
// further score byte and its last-character indicator.
std::int32_t ChoiceDirectoryScore(const ZipCandidate& c) { return static_cast<std::uint16_t>(c.searchEntry.listScore); }
std::int32_t ChoiceMatchedLength(const ZipCandidate& c) { return c.searchEntry.keyIndex; }
std::int32_t ChoiceMatchId(const ZipCandidate& c) { return c.searchEntry.nameNumber; }
std::int32_t ChoiceFurtherByte(const ZipCandidate& c) { return c.searchEntry.transpositions; }
std::int32_t ChoiceLastIndicator(const ZipCandidate& c) { return c.searchEntry.status; }
std::int32_t ChoiceLevel(const ZipCandidate& c) { return c.bestRecord.grade; }

// The input's ZIP Code readings as the packed comparison takes them.
InputZipReadings ChoiceZipReadings(const AFBUF& afbuf) {
  InputZipReadings readings;
  readings.present = afbuf.zip_present != 0 ? 1 : 0;
  // Clamped so that a negative count reads as no entries and a large one stops at twelve, which
  // bounds the copy loop below; the last-two count is held to four in the same way.
  readings.firstThreeCount = std::clamp(afbuf.zip3_count, 0, 12);
  for (int i = 0; i < readings.firstThreeCount; ++i) {
    readings.firstThree[i][0] = afbuf.zip3_packed[i][0];
    readings.firstThree[i][1] = afbuf.zip3_packed[i][1];
  }
  readings.lastTwoCount = std::clamp(afbuf.zip2_count, 0, 4);
  for (int i = 0; i < readings.lastTwoCount; ++i) readings.lastTwo[i] = afbuf.zip2_packed[i];
  return readings;
}

// Comparator one: both records confirmed first; +1 a wins, -1 b wins, 0
// undecided.
int ChoiceFirstConfirmedDecides(const ZipCandidate& a, const ZipCandidate& b) {
  // Unless both records are confirmed the test has no say, and Equal goes on to the other tests.
  if (a.bestRecord.firstConfirmed == 0 || b.bestRecord.firstConfirmed == 0) return 0;
  const bool aZero = ChoiceMatchId(a) == 0;
  const bool bZero = ChoiceMatchId(b) == 0;
  if (aZero && !bZero) return 1;
  if (!aZero && bZero) return -1;
  // Reached when both match ids are zero or both are not. With equal segment words b wins whatever
  // a is, so the order of the arguments matters: Equal passes the newcomer as a, and the standing
  // best stays.
  return a.bestRecord.segmentWord == b.bestRecord.segmentWord ? -1 : 0;
}

// Comparator two: equal directory scores, a's further score byte lower.
bool ChoiceEqualScoreFavours(const ZipCandidate& a, const ZipCandidate& b) {
  return ChoiceDirectoryScore(a) == ChoiceDirectoryScore(b) && ChoiceFurtherByte(a) < ChoiceFurtherByte(b);
}

// Comparator three: length and level, or the penalty mark.
bool ChoiceLengthLevelFavours(const ZipCandidate& a, const ZipCandidate& b) {
  // With equal lengths, level 12 against 11 favours a, while 14 against 12 does not, since b has
  // reached twelve too. The penalty test on the next line stands by itself and ignores length and
  // level.
  if (ChoiceMatchedLength(a) >= ChoiceMatchedLength(b) && ChoiceLevel(a) >= kChoiceLevelTwelve && ChoiceLevel(b) < kChoiceLevelTwelve) return true;
  return a.penaltyMark == 0 && b.penaltyMark != 0;
}

// Comparator four: of exactly two candidates, only a has state flag C.
bool ChoiceTwoCandidatesFavour(const ZipCandidate& a, const ZipCandidate& b, int listed) {
  return listed == 2 && a.stateFlagC != 0 && b.stateFlagC == 0;
}

// Comparator five: a is an exact match of the longest length where b is
// not, on the same match and ZIP Code.
bool ChoiceExactLevelFavours(const ZipCandidate& a, const ZipCandidate& b, std::int32_t longest) {
  return a.stateFlagA != 0 && ChoiceMatchedLength(a) == longest && ChoiceLevel(a) == kTopMatchLevel &&
         ChoiceLevel(b) != kTopMatchLevel && ChoiceMatchId(a) == ChoiceMatchId(b) && a.bestRecord.zip == b.bestRecord.zip &&
         a.searchEntry.flags != 0;
}

// Comparator six: a is as long and whole where b is not.
bool ChoiceExactnessFavours(const ZipCandidate& a, const ZipCandidate& b) {
  // A set 0x80 bit in the search flags counts against a candidate here, so a needs it clear and b
  // needs it set.
  return ChoiceMatchedLength(a) >= ChoiceMatchedLength(b) && (a.searchEntry.flags & kChoiceSearchWhole) == 0 &&
         (b.searchEntry.flags & kChoiceSearchWhole) != 0;
}

// The leading digits of a text as a number.
long ChoiceLeadingNumber(const std::string& text) {
  long value = 0;
  for (const char ch : text) {
    // Stops at the first character that is no digit, so "12B4" gives 12 and an empty text 0. The
    // size test lets in nine significant digits at most, which keeps the value within a 32-bit
    // long.
    if (std::isdigit(static_cast<unsigned char>(ch)) == 0 || value > 99999999) break;
    value = value * 10 + (ch - '0');
  }
  return value;
}

// The three texts of a match detail the number-in-name rule reads.
std::string ChoiceDetailText(const ZipCandidate& c, std::size_t n) {
  const auto& text = c.matchDetail.numberTexts[n];
  // The length is bounded by the array, so a text that fills it without a closing null is still
  // read correctly.
  return std::string(text.data(), strnlen(text.data(), text.size()));
}
std::string ChoiceNumberText(const ZipCandidate& c) { return ChoiceDetailText(c, 0); }
std::string ChoiceLowText(const ZipCandidate& c) { return ChoiceDetailText(c, 1); }
std::string ChoiceHighText(const ZipCandidate& c) { return ChoiceDetailText(c, 2); }

bool ChoiceIsLetter(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }

// Whether the candidate's number reading puts a number between the first
// candidate's bounds, so that it replaces the best.
bool ChoiceNumberInNameTakes(const ZipCandidate& candidate, const ZipCandidate& first) {
  const std::string number = ChoiceNumberText(candidate);
  const std::string low = ChoiceLowText(candidate);
  // The bounds are compared only for a number longer than the low text and ending in a letter; any
  // other candidate takes the place at once.
  if (number.size() <= low.size() || number.empty() || !ChoiceIsLetter(number.back())) return true;
  const std::string firstLow = ChoiceLowText(first);
  if (!low.empty() && low.size() - 1 < firstLow.size() && ChoiceIsLetter(firstLow[low.size() - 1])) return true;
  const long lowBound = ChoiceLeadingNumber(firstLow);
  const long highBound = ChoiceLeadingNumber(ChoiceHighText(first));
  // The first candidate's own number, cut to the length of this candidate's low text, must lie
  // strictly between the first's bounds. With low text "120", number "150A", and the first's texts
  // "150A", "100" and "198", the cut gives 150 and 100 < 150 < 198 takes. An empty low text cuts
  // to nothing, reads as 0 and fails.
  const long inside = ChoiceLeadingNumber(ChoiceNumberText(first).substr(0, low.size()));
  return lowBound < inside && inside < highBound;
}

// The state of one choice. It keeps references to the stage, its workspace and its input, so it
// must not outlive them, and it is meant for a single Run, since nothing resets the value, the
// longest length or the sort mark.
class ZipChoice {
 public:
  ZipChoice(StreetCandidateStage& engine, int entry)
      : engine_(engine), workspace_(engine.StreetWorkspace()), afbuf_(engine.Afbuf()), entry_(entry) {}

  bool Run(std::int32_t& addOn, std::int32_t& zip, std::int32_t& score, std::int32_t& slot, bool& unique);

 private:
  ZipCandidate& Slot(int k) { return workspace_.zipCandidates[static_cast<std::size_t>(k)]; }
  bool OnFile(int k) { return engine_.Database().IsZipOnFile(Slot(k).Zip()) > 0; }
  // IsOnFilePair looks in one direction, first slot on file and second not, so both orders are
  // asked and the caller need not know which is which.
  bool Pair(int a, int b) {
    return ZipCandidate::IsOnFilePair(workspace_, a, b, afbuf_, engine_.Database()) ||
           ZipCandidate::IsOnFilePair(workspace_, b, a, afbuf_, engine_.Database());
  }
  void Take(int k, std::int32_t s) {
    best_ = k;
    value_ = s;
    ties_.assign(1, k);
    longest_ = std::max(longest_, ChoiceMatchedLength(Slot(k)));
  }
  // Changes the best but leaves value_ and longest_ alone. After a lower score is taken this way,
  // later candidates are still measured against the higher score of the one it replaced, and
  // Finish reports that score.
  void TakeKeepingValue(int k) {
    best_ = k;
    ties_.assign(1, k);
  }
  // The sort mark is sticky: once one tie has asked for the ordering, a later tie without it, or a
  // later take that cuts the list to one, does not clear it.
  void Tie(int k, bool sort) {
    ties_.push_back(k);
    sort_ = sort_ || sort;
  }
  bool Prefers(int a, int b);
  void Higher(int k, std::int32_t s);
  void Equal(int k);
  void Lower(int k, std::int32_t s);
  void MoveTiesToFront();
  bool Finish(std::int32_t& addOn, std::int32_t& zip, std::int32_t& score, std::int32_t& slot, bool& unique);

  StreetCandidateStage& engine_;
  StreetMatchWorkspace& workspace_;
  const AFBUF& afbuf_;
  int entry_;
  int listed_ = 0;
  int first_ = 0;
  int best_ = 0;
  // The score later candidates are compared with. It can belong to another slot than best_, and 0
  // lets the next higher score take over without further tests.
  std::int32_t value_ = 0;
  // Grows with the matched lengths of candidates taken by score; Lower passes it on as the length
  // an exact match must have.
  std::int32_t longest_ = 0;
  bool sort_ = false;
  // Slots still level with the best, in the order they were met. The best itself is entered
  // whenever the list is started afresh, so the list is not empty during a run.
  std::vector<int> ties_;
};

// The record comparison, then the preference tests in their order.
bool ZipChoice::Prefers(int a, int b) {
  // The first test that favours a ends the chain. Equal runs the whole chain for the newcomer
  // before it asks for the standing best, so a newcomer favoured by a late test wins even where an
  // early test would favour the best.
  if (Slot(a).bestRecord.IsAfter(Slot(b).bestRecord)) return true;
  // Span scores are settled before PrefersBySpanScore reads them, and just for pairs that pass the
  // same WeighsSpanScores test it applies; for other pairs the work would have no effect.
  if (ZipCandidate::WeighsSpanScores(workspace_, a, b)) {
    engine_.SettleSpanScore(Slot(a));
    engine_.SettleSpanScore(Slot(b));
  }
  if (ZipCandidate::PrefersBySpanScore(workspace_, a, b) || ZipCandidate::PrefersByMatchStatus(workspace_, a, b))
    return true;
  if (ChoiceOption(Option::kSuffixAndUnitRules) && ZipCandidate::PrefersByDesignator(workspace_, a, b)) return true;
  return ZipCandidate::PrefersBySeparators(workspace_, a, b) || ZipCandidate::PrefersByReading(workspace_, a, b) ||
         ZipCandidate::PrefersByRecordByte(workspace_, a, b);
}

void ZipChoice::Higher(int k, std::int32_t s) {
  const ZipCandidate& c = Slot(k);
  const ZipCandidate& b = Slot(best_);
  if (value_ == 0) return Take(k, s);
  // A lead of exactly two, such as 42 over 40, is not enough when the newcomer is unconfirmed with
  // a nonzero match id and the best is confirmed with match id zero.
  if (s - value_ == 2) {
    const bool bestStays = c.bestRecord.firstConfirmed == 0 && ChoiceMatchId(c) != 0 && b.bestRecord.firstConfirmed != 0 &&
                           ChoiceMatchId(b) == 0;
    if (!bestStays) return Take(k, s);
    // The best may have come in through TakeKeepingValue, which does not record its length, so it
    // is entered here.
    longest_ = std::max(longest_, ChoiceMatchedLength(b));
    return;
  }
  // The same street in a ZIP Code on file and in one that is not stays undecided despite the
  // higher score. The value is not raised, and the sort mark asks for the block to be ordered
  // before DPV is asked.
  if (Pair(k, best_)) return Tie(k, true);
  if (ChoiceLastIndicator(c) != 0 && ChoiceLastIndicator(b) == 0 && c.Zip() == b.Zip()) return Tie(k, false);
  // With two candidates listed, the first holding 0x11 and the newcomer all of 0x31, the higher
  // score alone does not win: the number texts decide, and if they refuse, the best stays.
  if (listed_ == 2 && ChoiceHolds(Slot(first_).matchFlags, kChoiceFlags11) && ChoiceHolds(c.matchFlags, kChoiceFlags31)) {
    if (ChoiceNumberInNameTakes(c, Slot(first_))) Take(k, s);
    return;
  }
  Take(k, s);
}

void ZipChoice::Equal(int k) {
  const ZipCandidate& c = Slot(k);
  const ZipCandidate& b = Slot(best_);
  if (const int decided = ChoiceFirstConfirmedDecides(c, b); decided != 0) {
    if (decided > 0) TakeKeepingValue(k);
    return;
  }
  // From here each test is asked for the newcomer and then for the best before the next test is
  // tried, so an earlier test outranks a later one in both directions.
  if (ChoiceEqualScoreFavours(c, b)) return TakeKeepingValue(k);
  if (ChoiceEqualScoreFavours(b, c)) return;
  if (ChoiceLengthLevelFavours(c, b)) return TakeKeepingValue(k);
  if (ChoiceLengthLevelFavours(b, c)) return;
  if (Prefers(k, best_)) return TakeKeepingValue(k);
  if (Prefers(best_, k)) return;
  // No test separates the two, so both go on to Finish, where confirmation has to decide.
  Tie(k, false);
}

void ZipChoice::Lower(int k, std::int32_t s) {
  const ZipCandidate& c = Slot(k);
  const ZipCandidate& b = Slot(best_);
  // Exactly two below the best, such as 38 against 40, is settled inside this block and does not
  // reach the tests further down. Take is used here, so the value drops to the lower score.
  if (s == value_ - 2) {
    const bool oneConfirmed = (c.bestRecord.firstConfirmed != 0) != (b.bestRecord.firstConfirmed != 0);
    if (ChoiceMatchId(b) != 0 && ChoiceMatchId(c) == 0 && oneConfirmed) return Take(k, s);
    // When a tie already stands, a set levelByteNext on the newcomer and a confirmed best are
    // enough to replace the whole tie list.
    if (ties_.size() > 1 && c.bestRecord.levelByteNext != 0 && b.bestRecord.firstConfirmed != 0) return Take(k, s);
    return;
  }
  if (!ChoiceExactLevelFavours(c, b, longest_)) {
    if (ChoiceTwoCandidatesFavour(c, b, listed_)) return;
    // A gap of seven or more, such as 33 against 40, leaves room just for an on-file pair to join
    // as a tie; at 34 the gap is six and the length and level test is still asked.
    if (value_ - s > 6) {
      if (value_ != 0 && Pair(k, best_)) Tie(k, true);
      return;
    }
    if (!ChoiceLengthLevelFavours(c, b)) return;
    if (s < value_ && ChoiceExactnessFavours(c, b)) return;
  }
  TakeKeepingValue(k);
}

// The tied candidates into slots 0..n-1 in tie-list order, by exchanges.
void ZipChoice::MoveTiesToFront() {
  // Two maps in opposite directions are needed because an exchange can move a candidate that comes
  // later in the list. With ties 3 and 0, the first step swaps slots 3 and 0, so the second must
  // look for original slot 0 in slot 3 before it moves it to slot 1.
  std::vector<int> holder(StreetMatchWorkspace::kZipCandidates);  // slot -> original slot
  std::vector<int> where(StreetMatchWorkspace::kZipCandidates);   // original slot -> slot
  for (int i = 0; i < StreetMatchWorkspace::kZipCandidates; ++i) holder[static_cast<std::size_t>(i)] = where[static_cast<std::size_t>(i)] = i;
  for (std::size_t j = 0; j < ties_.size(); ++j) {
    const int from = where[static_cast<std::size_t>(ties_[j])];
    const int to = static_cast<int>(j);
    if (from != to) {
      ExchangeZipCandidates(Slot(to), Slot(from));
      const int movedOut = holder[static_cast<std::size_t>(to)];
      holder[static_cast<std::size_t>(from)] = movedOut;
      where[static_cast<std::size_t>(movedOut)] = from;
      holder[static_cast<std::size_t>(to)] = ties_[j];
      where[static_cast<std::size_t>(ties_[j])] = to;
    }
    if (ties_[j] == best_) best_ = to;
  }
  // The tied candidates now fill slots 0 to n - 1, so the list is renumbered to match. Slot
  // numbers kept outside this object, such as the entry's zipIndexes, are not changed along with
  // them.
  for (std::size_t j = 0; j < ties_.size(); ++j) ties_[j] = static_cast<int>(j);
  // The best's place after the ordering: among its class, in slot order.
  const bool bestOnFile = OnFile(best_);
  // The sort does not report where a candidate went, so the best's new place is worked out
  // beforehand: candidates not on file go first, and each class keeps its order. With slots 0 and
  // 2 on file, slot 1 not, and slot 2 the best, place is 1 and notOnFile is 1, which gives slot 2.
  int place = 0;
  int notOnFile = 0;
  for (const int k : ties_) {
    const bool onFile = OnFile(k);
    if (!onFile) ++notOnFile;
    if (k < best_ && onFile == bestOnFile) ++place;
  }
  SortTiedZipCandidates(&Slot(0), static_cast<int>(ties_.size()), engine_.Database());
  best_ = bestOnFile && notOnFile > 0 ? notOnFile + place : place;
}

bool ZipChoice::Finish(std::int32_t& addOn, std::int32_t& zip, std::int32_t& score, std::int32_t& slot,
                       bool& unique) {
  score = value_;
  if (ties_.size() == 1) {
    ZipCandidate& k = Slot(best_);
    // A lone candidate is settled here just when its record has no numbered texts; otherwise it
    // goes through the confirmation loop below like a tie.
    const bool noPairs = k.bestRecord.detail.numberedTexts.empty();
    if (noPairs) {
      if (k.bestRecord.needsConfirmation != 0) {
        StreetMatchDetail& detail = k.matchDetail;
        // A refusal by DPV does not drop the candidate. Its add-on is replaced by the unconfirmed
        // mark, and the ZIP is still returned as chosen.
        if (!engine_.Engine().DpvConfirms(k.Zip(), k.addOn, ChoiceNumberText(k), detail.DecodedText(),
                                 detail.flagWord & kChoiceUnitBits)) {
          k.addOn = ZipCandidate::kUnconfirmedAddOn;
        }
      }
      addOn = k.addOn;
      zip = k.Zip();
      slot = best_;
      // The one place where unique can become true; the other ways out leave it false as Run set
      // it. A secondary in the input or several ZIPs act as vetoes.
      unique = engine_.QualifiesStreetCandidate(engine_.StreetSpanWords(entry_), k, afbuf_.secondary_present,
                                                workspace_.severalZips, engine_.Lexicon());
      return true;
    }
  }
  if (sort_) MoveTiesToFront();
  int confirmed = -1;
  int confirmedCount = 0;
  int visited = 0;
  for (const int k : ties_) {
    // In an ordered block the candidates not on file come first, so once one is confirmed, the
    // first one on file ends the loop and cannot spoil the single result. Without the ordering
    // every tied candidate is visited.
    if (sort_ && confirmedCount > 0 && OnFile(k)) break;
    ++visited;
    // Candidates with a nonzero match id are not put to confirmation, yet they count as visited.
    if (ChoiceMatchId(Slot(k)) != 0 || !engine_.ConfirmZipCandidate(Slot(k))) continue;
    ++confirmedCount;
    confirmed = k;
  }
  if (confirmedCount == 0 && visited == 1) confirmed = ties_.front();
  // Settled by exactly one confirmation, or by a lone candidate that had no rival. Two
  // confirmations, or none among several, leave the choice open.
  if (confirmedCount == 1 || (confirmedCount == 0 && visited == 1)) {
    addOn = Slot(confirmed).addOn;
    zip = Slot(confirmed).Zip();
    slot = confirmed;
    if (engine_.Lookup().currentResult != nullptr) engine_.Lookup().currentResult->zipConfirmed = 1;
    return true;
  }
  // Undecided: the best's ZIP and slot are still handed out, but with add-on 0 and a false result,
  // so a caller must look at the result before it relies on them.
  addOn = 0;
  zip = Slot(best_).Zip();
  slot = best_;
  return false;
}

bool ZipChoice::Run(std::int32_t& addOn, std::int32_t& zip, std::int32_t& score, std::int32_t& slot, bool& unique) {
  // Cleared first, so that the early ways out below leave zeros and not values from an earlier
  // call.
  addOn = zip = score = slot = 0;
  unique = false;
  if (entry_ < 0 || entry_ >= workspace_.entryCount || entry_ >= StreetMatchWorkspace::kEntries) return false;
  const StreetNameCandidate& e = workspace_.entries[static_cast<std::size_t>(entry_)];
  listed_ = std::min(workspace_.zipCandidateCount, kChoiceListedMost);
  if (listed_ <= 0) return false;
  // The whole list is checked before any scoring, because ScoreZipCandidate and Slot index the
  // workspace without a range check.
  for (int i = 0; i < listed_; ++i) {
    const int k = e.zipIndexes[static_cast<std::size_t>(i)];
    if (k < 0 || k >= StreetMatchWorkspace::kZipCandidates) return false;
  }
  first_ = best_ = e.zipIndexes[0];
  ties_.assign(1, best_);
  for (int i = 0; i < listed_; ++i) {
    const int k = e.zipIndexes[static_cast<std::size_t>(i)];
    bool stop = false;
    // The first candidate has nothing to be compared with and gets -1. The later ones are scored
    // against the current best, so a score can depend on the order of the list.
    const std::int32_t s = engine_.ScoreZipCandidate(k, i == 0 ? -1 : best_, stop);
    if (stop) return false;
    if (i == 0) {
      // The best starts as this slot with the value 0.
      if (s > 0) Take(k, s);
      continue;
    }
    // If the first candidate scored 0 or less, it is still the best but with value 0, so the first
    // positive score goes to Higher and takes over.
    if (s > value_) Higher(k, s); else if (s == value_) Equal(k); else Lower(k, s);
  }
  return Finish(addOn, zip, score, slot, unique);
}

}  // namespace

// Adds up the weights of slot k, adjusted against slot b when b is not negative, and leaves the
// candidate itself unchanged. A true stop tells Run to give up the whole choice, and the returned
// 0 is then no score.
std::int32_t StreetCandidateStage::ScoreZipCandidate(int k, int b, bool& stop) {
  stop = false;
  StreetMatchWorkspace& workspace = StreetWorkspace();
  const ZipCandidate& c = workspace.zipCandidates[static_cast<std::size_t>(k)];
  const AFBUF& afbuf = Afbuf();
  const std::int32_t level = ChoiceLevel(c);
  const bool onFile = Database().IsZipOnFile(c.Zip()) > 0;
  std::int32_t s = ChoiceDirectoryScore(c) + level;
  if (c.bestRecord.levelByte != 0) s += 3;
  if (c.bestRecord.levelByteNext != 0) s += 2;
  if (c.bestRecord.countWord > 33) s += 2;
  // Level twelve is a step as well as a term in the sum: with directory score 20, level 12 gives
  // 20 + 12 + 1 = 33, while level 11 gives 20 + 11 - 1 = 30.
  s += level >= kChoiceLevelTwelve ? 1 : -1;
  if ((c.matchFlags & kChoiceFlagWhole) != 0) s += 24;
  // With the widening option the 0x31 flags are worth 12, but just at level twelve or above and
  // without a high range word; without it they are worth 6 unconditionally.
  if (ChoiceOption(Option::kWideningRules)) {
    if (c.rangeWordHigh == 0 && level >= kChoiceLevelTwelve && ChoiceHolds(c.matchFlags, kChoiceFlags31)) s += 12;
  } else if (ChoiceHolds(c.matchFlags, kChoiceFlags31)) {
    s += 6;
  }
  // These bits include 0x31, so the amounts add up: without the widening option a candidate
  // holding 0x39 gets 6 + 12 = 18.
  if (ChoiceHolds(c.matchFlags, kChoiceFlags39)) s += 12;
  if (workspace.severalZips != 0 && afbuf.zip_present != 0 &&
      MatchesInputZipNumber(ChoiceZipReadings(afbuf), static_cast<std::uint32_t>(c.Zip())) == 1) {
    s += 18;
  }
  if (c.penaltyMark == 0) s += 12;
  if (ChoiceLastIndicator(c) == 0 && (c.searchEntry.flags & kChoiceKeyLeft) == 0) s += 18;
  if (c.bestRecord.needsConfirmation != 0) s -= 5;
  // Works together with the add-on deduction below. With both options on, a candidate on file
  // loses 1 + 12 = 13 when it holds 0x39 and 7 + 12 = 19 when it does not.
  if (ChoiceOption(Option::kWordSpanPenalties) && onFile) {
    if (ChoiceHolds(c.matchFlags, kChoiceFlags39)) s += ChoiceInputAddOnOptions() ? -1 : 1; else s -= 7;
  }
  if (ChoiceInputAddOnOptions() && onFile) s -= 12;
  if (b >= 0) {
    const ZipCandidate& best = workspace.zipCandidates[static_cast<std::size_t>(b)];
    // The flags are compared as plain numbers, so 0x40 outranks 0x39 although it has fewer bits.
    // The higher side must be on file with a zero choice mark for the 12 points to count.
    if (c.matchFlags > best.matchFlags && c.bestRecord.choiceMark == 0 && onFile) {
      s += 12;
    } else if (c.matchFlags < best.matchFlags && best.bestRecord.choiceMark == 0 &&
               Database().IsZipOnFile(best.Zip()) > 0) {
      s -= 12;
    }
  }
  if (ChoiceOption(Option::kZipChoiceRules) && !ChoiceInputAddOnOptions() && afbuf.zip_present == 0 &&
      !ChoiceHolds(c.matchFlags, kChoiceFlags39) && onFile) {
    if (workspace.zipCandidateCount == 1) {
      stop = true;
      return 0;
    }
    // Replaces the sum and does not add to it: all the weights above are dropped and the bare
    // directory score competes.
    s = ChoiceDirectoryScore(c);
  }
  return s;
}

// Finds the words of one group that start inside the entry's matched stretch. The result is a view
// into the text table, valid as long as the table's words stay in place; a bad entry, position or
// group gives an empty span.
std::span<const WordAlternative> StreetCandidateStage::StreetSpanWords(int entry) {
  const StreetMatchWorkspace& workspace = StreetWorkspace();
  if (entry < 0 || entry >= workspace.entryCount || entry >= StreetMatchWorkspace::kEntries) return {};
  const StreetNameCandidate& e = workspace.entries[static_cast<std::size_t>(entry)];
  const InputTextTable& table = TextTable();
  if (e.start < 0 || e.start >= table.positionCount) return {};
  const int g = table.WordAt(e.start);
  if (g < 0 || g >= table.groupCount || g >= kMaxWordGroups) return {};
  const ::WordGroup& group = table.groups[static_cast<std::size_t>(g)];
  const int count = std::min<int>(group.wordCount, kMaxGroupWords);
  // A matched length of 0 counts as one position. With start 5 and length 8, words starting at
  // positions 5 to 12 belong to the stretch.
  const int end = e.start + std::max(e.matchedLength, 1);
  int first = count;
  int last = -1;
  for (int w = 0; w < count; ++w) {
    const int p = group.words[static_cast<std::size_t>(w)].first;
    if (p < e.start || p >= end) continue;
    first = std::min(first, w);
    last = w;
  }
  if (last < first) return {};
  return {group.words.data() + first, static_cast<std::size_t>(last - first + 1)};
}

// Builds a fresh ZipChoice for each call, so no best, tie or sort mark carries over; changes made
// to the workspace candidates do remain.
bool StreetCandidateStage::ChooseZipCandidate(int entry, std::int32_t& addOn, std::int32_t& zip, std::int32_t& score,
                              std::int32_t& slot, bool& unique) {
  ZipChoice choice(*this, entry);
  return choice.Run(addOn, zip, score, slot, unique);
}
