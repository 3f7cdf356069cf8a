// The rural-route walk over the ZIP Codes of the ZIP-block table: the
// route entries that fit the request, their box ranges, and the one result
// chosen.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "control/line_kind/line_kind_stage.h"
#include "control/route_matching.h"
#include "control/zip_block_table.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "lookup/afbuf.h"
#include "lookup/input_code.h"
#include "lookup/lookup_result.h"
#include "street/binary/binary_match_workspace.h"

namespace {

// Goes through the ZIP Codes of the ZIP-block table, gathers the routes and boxes that fit the
// request, and settles on one result or none. WalkRuralRouteBlocks loads each prefix's block and
// finds each ZIP Code's record before WalkRouteEntriesOfZip reads the entries, an order the
// database calls depend on. Candidates gather in route.results, and ChooseRouteResult reduces them
// to the found fields of the route workspace, which the writer of the outcome reads.
// MatchRuralRouteForZip uses the same entry walk for one ZIP Code but demands a single box match.
constexpr std::size_t kRouteEntrySize = 13;
constexpr std::int32_t kRoutesAmbiguous = 160;
constexpr std::int32_t kNoRouteZip = 162;
constexpr std::int32_t kNoRouteMatched = 164;
constexpr int kNewRouteFormat = 5;

// Either number reaching 5 is enough to select the new format.
bool NewRouteFormat() { return directoryData.cycle >= kNewRouteFormat || directoryData.formatVersion >= kNewRouteFormat; }

// The first ten characters of the input's box number: the first reading
// of each position.
std::array<char, 10> InputBoxText(const RouteRequest& request) {
  std::array<char, 10> text{};
  // A box number of ten characters fills the array with no terminating zero, so readers have to
  // bound the length themselves; shorter ones are padded with zeros.
  const std::size_t length = static_cast<std::size_t>(std::clamp(request.boxLength, 0, 10));
  std::size_t n = 0;
  bool inRun = false;
  for (std::size_t k = 0; k < request.boxLetters.size() && n < length; ++k) {
    const std::uint8_t byte = request.boxLetters[k];
    const bool member = (byte & 0x80) != 0;
    // Only the byte that opens a run is written, and the other readings of the position are passed
    // over. inRun stays set until a byte with bit 6 ends the run.
    if (!inRun) text[n++] = InputCodeChar(byte & 0x3F);
    inRun = member && (byte & 0x40) == 0;
  }
  return text;
}

// The box a route match delivers to: a single-value record's own text, or
// for a range record (one with a high value) the input's box, which the
// range comparison matched.
std::array<char, 10> MatchedBoxText(const RouteResult& chosen, const RouteRequest& request) {
  return chosen.rawHigh[0] != 0 ? InputBoxText(request) : chosen.boxText;
}

}  // namespace

// Returns how many entries had a box walk that ended with 0. The ZIP Code's record must have been
// found beforehand, because the database supplies entries for its current one. Results are added
// to those already in the workspace, so the caller clears them.
int LineKindStage::WalkRouteEntriesOfZip(std::int32_t zip, bool fromInputZip, bool& stop) {
  RouteWorkspace& route = BinaryWorkspace().route;
  AmsDatabase& database = Database();
  stop = false;
  std::int32_t routes = 0;
  const std::uint8_t* first = database.BeginRuralRoutes(&routes);
  if (first == nullptr) return 0;
  const std::vector<RouteEntryMatch> matches = FilterRouteEntries(first, routes, route.request, NewRouteFormat());
  // Added up over all ZIP Codes of a walk; it later tells routes that fit but gave no result from
  // no fitting route at all.
  route.matchedEntries += static_cast<std::int32_t>(matches.size());
  if (!matches.empty()) {
    // Number and type come from the last fitting entry, not from the result chosen later.
    route.routeNumber = matches.back().number;
    route.routeType = matches.back().type;
  }
  const std::span<const std::uint8_t> block = database.CurrentRuralRouteBlock();
  int withAddOn = 0;
  for (const RouteEntryMatch& m : matches) {
    RouteResult result;
    result.fromInputZip = fromInputZip ? 1 : 0;
    result.notFromInputZip = fromInputZip ? 0 : 1;
    result.text = m.text;
    result.zip = zip;
    result.addOn = m.addOn;
    std::int32_t boxes = 0;
    const std::uint8_t* records = database.GetRuralRoute(m.index, &boxes);
    // Entries have a fixed size, so index 3 lies 39 bytes after the first.
    const std::uint8_t* entry = first + kRouteEntrySize * static_cast<std::size_t>(m.index);
    // Starts out as not matched, so a route without box records is treated like one whose boxes do
    // not fit.
    int walked = 3;
    if (records != nullptr && boxes > 0) {
      int stopOut = 0;
      walked = WalkRouteBoxRanges(records, boxes, block.data() + block.size(), stopOut, result);
      if (walked == 0) ++withAddOn;
      // A stop ends the whole walk, not just this ZIP Code, and skips adding the route alone.
      if (stopOut != 0) {
        stop = true;
        break;
      }
    }
    if (walked != 0) {
      // No box of the route holds the input's: the route alone, with its
      // own add-on.
      result.recordFlag = static_cast<std::uint8_t>(entry[2] & 0x20);
      route.results.push_back(result);
    }
  }
  return withAddOn;
}

// Returns -1 on a directory failure, else the kind of the chosen result, or 0 without one. The
// counters are zeroed here, as the input's and the city's walk use the same workspace.
int LineKindStage::WalkRuralRouteBlocks() {
  RouteWorkspace& route = BinaryWorkspace().route;
  route.secondaryRangeWord = 1;
  route.results.clear();
  route.resultWord = 0;
  route.visitedZips = 0;
  route.matchedEntries = 0;
  std::int32_t firstZip = 0;
  const ZipBlockTable& table = BinaryWorkspace().zipBlocks;
  bool stop = false;
  for (int i = 0; i < std::min(table.count, ZipBlockTable::kKeys) && !stop; ++i) {
    const std::int32_t scf = table.keys[static_cast<std::size_t>(i)];
    // Keys that are no three-digit prefix, such as entries taken out of use, are passed over.
    if (scf < 1 || scf > 999) continue;
    std::uint32_t size = 0;
    const std::uint8_t* block = Database().LoadRuralRouteBlock(scf, &size);
    if (block == nullptr) {
      route.secondaryRangeWord = 0;
      return -1;
    }
    for (int d = 0; d < 100 && !stop; ++d) {
      // The key gives the first three digits and the suffix the last two: 123 and 45 make 12345.
      if (!table.HasSuffix(i, d)) continue;
      const std::int32_t zip = scf * 100 + d;
      // A listed ZIP Code without a record is a failure of the whole walk, not a miss, so the
      // table should hold only ZIP Codes the route index lists.
      if (Database().FindRuralRouteZipRecord(zip, block, size) != 0) {
        route.secondaryRangeWord = 0;
        return -1;
      }
      if (++route.visitedZips == 1) firstZip = zip;
      WalkRouteEntriesOfZip(zip, zip == Afbuf().zip, stop);
    }
  }
  if (route.results.empty()) {
    // With a single ZIP Code visited, it is reported even though no route was found in it.
    if (route.visitedZips == 1) route.foundZip = firstZip;
    route.resultKind = 0;
    if (route.visitedZips == 0) route.secondaryRangeWord = 0;
    // 162 when no ZIP Code was visited, 160 when routes fitted but left no result, and 164 when no
    // route fitted.
    route.resultWord = route.visitedZips == 0 ? kNoRouteZip : route.matchedEntries > 0 ? kRoutesAmbiguous : kNoRouteMatched;
    if (route.resultWord == kRoutesAmbiguous) route.secondaryRangeWord = 0;
    return 0;
  }
  return ChooseRouteResult();
}

// Needs at least one result, which its caller ensures. Repeats are dropped, the rest sorted with
// the preferred one first, and the first is taken unless the second ranks equal.
int LineKindStage::ChooseRouteResult() {
  RouteWorkspace& route = BinaryWorkspace().route;
  std::vector<RouteResult>& results = route.results;
  std::vector<RouteResult> unique;
  for (const RouteResult& r : results) {
    // The ZIP Code and add-on are compared besides Equal, so results that rank alike but lead to
    // different places both stay and can show up as a tie.
    const bool repeated = std::any_of(unique.begin(), unique.end(), [&](const RouteResult& u) {
      return u.zip == r.zip && u.addOn == r.addOn && RouteResult::Equal(u, r);
    });
    if (!repeated) unique.push_back(r);
  }
  results = unique;
  std::stable_sort(results.begin(), results.end(), RouteResult::Less);
  const AFBUF& afbuf = Afbuf();
  // Delivery-point confirmation is tried only if there is a choice to make and the input's add-on
  // was read without slashes.
  if (results.size() >= 2 && afbuf.addon_read != 0 && afbuf.addon_slashes == 0) {
    NarrowRouteResultsByText();
    if (results.size() == 1 && in_.lookup.currentResult != nullptr) in_.lookup.currentResult->dpvChoiceFlag = 1;
  }
  // Repeats are gone by now, so two equal leaders differ in ZIP Code or add-on and neither can be
  // preferred. matchCount stays as it was, which the outcome takes as no match.
  if (results.size() >= 2 && RouteResult::Equal(results[0], results[1])) {
    route.secondaryRangeWord = 0;
    route.resultWord = kRoutesAmbiguous;
    return 0;
  }
  const RouteResult& chosen = results.front();
  route.foundZip = chosen.zip;
  route.foundAddOn = chosen.addOn;
  route.text = chosen.text;
  BinaryWorkspace().currentRecord.recordFlag = chosen.recordFlag;
  route.rawLow = chosen.rawLow;
  route.rawHigh = chosen.rawHigh;
  // Also counted when only the route was found; secondaryUnconfirmed then tells the outcome that
  // the box is missing.
  ++route.matchCount;
  // Delivery point 0 is a possible value, so -1 stands for none.
  route.foundDeliveryPoint = chosen.boxMatched != 0 ? chosen.twoDigitCode : -1;
  if (chosen.boxMatched != 0) {
    route.secondaryUnconfirmed = 0;
    route.outputBoxText = MatchedBoxText(chosen, route.request);
    route.resultKind = kRouteAndBoxKind;
    if (in_.lookup.currentResult != nullptr) {
      in_.lookup.currentResult->addonLow = in_.lookup.currentResult->addonHigh = chosen.addOn;
      in_.lookup.currentResult->routeFlag = chosen.secondFlag;
    }
  } else {
    route.secondaryUnconfirmed = 1;
    route.outputBoxText = InputBoxText(route.request);
    // A route without an add-on gets kind 0 and leaves the flag byte alone, yet it still counts as
    // a match.
    route.resultKind = chosen.addOn != 0 ? kRouteOnlyKind : 0;
    if (chosen.addOn != 0) route.flagByte = 'c';
    if (in_.lookup.currentResult != nullptr) {
      in_.lookup.currentResult->addonLow = in_.lookup.currentResult->addonHigh = chosen.addOn;
      in_.lookup.currentResult->routeFlag = chosen.secondFlag;
      in_.lookup.currentResult->routeText = chosen.text;
    }
  }
  return route.resultKind;
}

// Replaces the results only if exactly one is confirmed. With two of three confirmed, or none, all
// three stay and the ranking decides.
void LineKindStage::NarrowRouteResultsByText() {
  std::vector<RouteResult>& results = BinaryWorkspace().route.results;
  std::vector<RouteResult> confirmed;
  for (const RouteResult& r : results) {
    // The box text may fill all ten characters without a terminator, hence the bounded length.
    const std::string box(r.boxText.data(), strnlen(r.boxText.data(), r.boxText.size()));
    if (DpvConfirms(r.zip, r.addOn, box, "", 0)) confirmed.push_back(r);
  }
  if (confirmed.size() == 1) results = confirmed;
}

// Expects the route request to be filled already. Returns -1 unless exactly one entry has a
// matching box; the found fields are then left as they were, but the results and the route number
// and type may have changed.
int LineKindStage::MatchRuralRouteForZip(std::int32_t zip) {
  RouteWorkspace& route = BinaryWorkspace().route;
  route.results.clear();
  std::uint32_t size = 0;
  const std::uint8_t* block = Database().LoadRuralRouteBlock(zip / 100, &size);
  if (block == nullptr || Database().FindRuralRouteZipRecord(zip, block, size) != 0) return -1;
  bool stop = false;
  // The entry walk adds to this count, so an earlier walk's value would hide that nothing fitted
  // here.
  route.matchedEntries = 0;
  const int withAddOn = WalkRouteEntriesOfZip(zip, true, stop);
  if (route.matchedEntries == 0 || withAddOn != 1) return -1;
  // The count comes from the entry walk's return value and the add-on from the results, so a
  // result with its box matched has to be there as well.
  const auto boxMatch = std::find_if(route.results.begin(), route.results.end(),
                                     [](const RouteResult& r) { return r.boxMatched != 0; });
  if (boxMatch == route.results.end()) return -1;
  route.secondaryUnconfirmed = 0;
  route.foundZip = zip;
  route.foundAddOn = boxMatch->addOn;
  route.foundDeliveryPoint = boxMatch->twoDigitCode;
  route.resultKind = kRouteAndBoxKind;
  return kRouteAndBoxKind;
}
