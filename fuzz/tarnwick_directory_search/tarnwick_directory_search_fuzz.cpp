// The directory search over written name lists damaged by the input, with
// keys taken from the input. The first byte picks the list (bits 0-1: a
// group directory with variants, shared-group references, section marks
// and empty groups; a street-name list with its character index, a common
// street reference and word-search entries; either kind taken whole from
// the input), the kind (bits 2-3: 102, 114, 101, 110) and whether an early
// exit is made (bit 4). The second byte is the key's length, the key bytes
// (codes with group marks) follow; the rest damages the written list
// (testkit::DamageFile, its regions every 16th part) or is the list. Every
// comparator runs every search over the list, the walkers walk it, and the
// directory-search step runs it with its several-ZIP merge, range and text
// runs. A street-list search, with an early exit or without, runs through
// the list's index too and must keep what the scan of every name keeps.
// Lists are copied to buffers of their own size, so any read past their
// end is seen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "addons/dirsearch/directory_search.h"
#include "database/access/directory_search_step.h"
#include "database/access/index_list.h"
#include "testing/damage.h"
#include "testing/tarnwick_name_lists.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testkit::TarnwickDirectoryGroup;

constexpr std::int32_t kKinds[] = {102, 114, 101, 110};

const testkit::TarnwickFirmNames& FirmNames() {
  static const testkit::TarnwickFirmNames firms =
      testkit::TarnwickCommonFirmNames({{"ACME", "ACME CO"}, {"ZETA"}, {"MAIN STREET MARKET"}});
  return firms;
}

const Bytes& CommonStreet() {
  static const Bytes names = testkit::TarnwickCommonStreetGroup({"MAIN", "MAIN ST"});
  return names;
}

Bytes GroupDirectory() {
  return testkit::TarnwickGroupDirectory(
      {TarnwickDirectoryGroup::Names({"PITTSBURGH", "PITTSBURG", "PGH"}), TarnwickDirectoryGroup::Shared(1),
       TarnwickDirectoryGroup::Shared(1), TarnwickDirectoryGroup::Empty(), TarnwickDirectoryGroup::Names({"MAIN"}),
       TarnwickDirectoryGroup::SectionMark(), TarnwickDirectoryGroup::Shared(0),
       TarnwickDirectoryGroup::Names({"MT LEBANON", "MOUNT LEBANON"}), TarnwickDirectoryGroup::Shared(3),
       TarnwickDirectoryGroup::Names({"1ST", "FIRST"})});
}

Bytes StreetList() {
  const std::vector<testkit::TarnwickStreetGroup> groups = {
      {{"1ST"}}, {{"ASH", "ASHLAND"}}, {{}, std::uint16_t{0}, false, true}, {{"ELM"}, {}, true},
      {{"MAIN", "MAIN ST"}, {}, false, true}, {{"MAIN"}}, {{"OAK"}, {}, false, true}, {{"ZEPHYR"}}};
  return testkit::TarnwickStreetNameList(groups, testkit::TarnwickCharacterIndex(groups));
}

std::vector<std::size_t> Regions(std::size_t size) {
  std::vector<std::size_t> regions;
  for (std::size_t part = 0; part < 16; ++part) regions.push_back(size * part / 16);
  return regions;
}

struct Input {
  Bytes key;
  Bytes list;
  bool streetList = false;
  std::int32_t kind = 102;
  bool earlyExit = false;
};

bool SameKept(const DirectorySearchResultList& a, const DirectorySearchResultList& b) {
  if (a.count != b.count) return false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.count); ++i) {
    const DirectorySearchCandidate &x = a.candidates[i], &y = b.candidates[i];
    if (x.nameNumber != y.nameNumber || x.groupNumber != y.groupNumber || x.exact != y.exact ||
        x.nameOffset != y.nameOffset || x.nameCount != y.nameCount || x.namePointer != y.namePointer ||
        x.entryPointer != y.entryPointer || std::memcmp(x.scores, y.scores, sizeof x.scores) != 0)
      return false;
  }
  return true;
}

bool HoldsCode(std::uint64_t codes, std::uint8_t code) { return code < 64 && ((codes >> code) & 1) != 0; }

// The early exit passes exactly the names of the list its sets of first
// and last codes name (the index's candidates), each of the list's own
// names weighed where it lies.
void CompareExitCodeSets(const dse::StreetListIndex& index, std::span<const std::uint8_t> list,
                         const dse::DirectorySearchEarlyExit& exit) {
  for (const dse::IndexedStreetName& name : index.Names()) {
    if (name.codesAt == dse::kCodesOutsideList) continue;
    DirectorySearchMatchState state;
    state.entryLength = name.length;
    state.text = list.data() + name.codesAt;
    std::int32_t hint = 0;
    const bool named = HoldsCode(exit.FirstCodes(), name.first) || HoldsCode(exit.LastCodesFor(name.length), name.last);
    if (exit.Check(state, hint, 0) != named) std::abort();
  }
}

// The street-list scan through the list's index keeps what the scan of
// every name keeps; anything else stops the run. The indexed searcher is
// kept from search to search, as the engine's step keeps its own.
void CompareIndexedScan(const Input& in, const dse::SharedNameLists& shared, std::int32_t comparator,
                        dse::DirectorySearchControl& control, const dse::DirectorySearchEarlyExit* exit) {
  const dse::StreetListIndex index(in.list, &shared);
  if (exit != nullptr) CompareExitCodeSets(index, in.list, *exit);
  DirectorySearch indexed(nullptr, comparator == 1 ? 0 : 1, comparator);
  indexed.SetSharedNames(&shared);
  for (const bool wordRules : {false, true}) {
    DirectorySearch scanned(nullptr, comparator == 1 ? 0 : 1, comparator);
    scanned.SetSharedNames(&shared);
    DirectorySearchResultList all(6), some(6);
    const std::int32_t a = scanned.SearchDirectory(control, all, 6, exit, true, false, false, wordRules);
    const std::int32_t b = indexed.SearchDirectory(control, some, 6, exit, true, false, false, wordRules, &index);
    if (a != b || !SameKept(all, some)) std::abort();
  }
}

void RunSearches(const Input& in, const dse::SharedNameLists& shared, std::int32_t comparator) {
  DirectorySearch search(nullptr, comparator == 1 ? 0 : 1, comparator);
  search.SetSharedNames(&shared);
  dse::DirectorySearchControl control;
  const std::int32_t spans =
      DirectorySearch::ParseKey(control, in.key.data(), static_cast<std::int32_t>(in.key.size()));
  if (spans <= 0) return;
  control.SetFirstSpan(0);
  control.SetEndSpan(spans);
  control.SetDirectory(in.list);
  control.SetKind(in.kind);
  const dse::DirectorySearchEarlyExit exit(control);
  const dse::DirectorySearchEarlyExit* early = in.earlyExit ? &exit : nullptr;
  if (in.streetList) CompareIndexedScan(in, shared, comparator, control, early);
  DirectorySearchResultList results(6);
  std::vector<DirectorySearchCandidate*> order;
  for (int mode = 0; mode < 4; ++mode) {
    search.SearchDirectory(control, results, 6, early, in.streetList, mode == 3, (mode & 1) != 0, mode == 2);
    DirectorySearch::SortCandidates(order, results);
  }
  search.Search(control, results, 6, 0, 0, early, {});
  std::span<const std::uint8_t> group, resume;
  if (dse::FindDirectoryGroup(in.list, 2, shared, group, resume)) {
    control.SetDirectory(group);
    search.Search(control, results, 6, 3, 10, early, resume);
    control.SetDirectory(in.list);
  }
  const std::uint8_t mask[] = {1, 0, 1, 1, 0, 1, 1};
  search.SearchSelectedGroups(control, results, 6, mask, static_cast<std::int32_t>(sizeof mask));
  search.FindPrefixName(control, results);
  std::vector<std::string> names;
  dse::CollectGroupFirstNames(names, in.list);
  std::map<std::int32_t, std::int32_t> starts;
  dse::BuildSectionStartMap(starts, in.list);
  if (!in.list.empty() && in.list.size() > 1 && !in.key.empty()) {
    std::int32_t number = 0;
    dse::FindNameInGroup(std::span<const std::uint8_t>(in.list).subspan(1), in.key.data(),
                         static_cast<std::int32_t>(in.key.size() % 33), number);
  }
}

void RunStep(const Input& in, const dse::SharedNameLists& shared, bool listComparator) {
  DirectorySearchStep step(listComparator, nullptr, nullptr);
  step.SetSharedNames(&shared);
  step.SetZipNames([&](std::int32_t zip) {
    StreetDataView view;
    if (zip != 0) view.names = in.list;
    return view;
  });
  std::vector<DirectoryMatch> entries(16);
  const std::vector<ZipSearchPair> zips = {{1, 1}, {0, 0}, {2, 1}, {3, 1}};
  const int marker = 0;
  DirectorySearchCandidateList list;
  list.candidates = entries;
  list.names = in.list;
  list.zips = zips;
  list.second = &marker;
  DirectorySearchQuery query;
  query.key = in.key.data();
  query.keyLength = static_cast<std::int32_t>(in.key.size());
  query.candidates = &list;
  query.kind = in.kind;
  query.zipCount = 3;
  query.earlyExit = in.earlyExit ? 1 : 0;
  query.earlyExitFlag = 1;
  DirectorySearchZipSource source;
  source.zipText = "15201";
  source.streetNames = [&](std::int32_t, std::int32_t) {
    return std::vector<StreetNameValue>{{in.key, 3, 1}, {Bytes(in.key.begin(), in.key.end()), 0, 2}};
  };
  step.Run(query, 4, in.streetList, false, 0, &source);
  step.Run(query, 8, in.streetList, true, 1, nullptr);
  step.RunRange(query, 1024, 4, 0, {});
  const std::uint8_t mask[] = {1, 1, 0, 1};
  step.RunText(query, mask, 4, 0);
  IndexList index(16);
  for (std::int32_t i = 0; i < list.count && i < 16; ++i) index.matches[static_cast<std::size_t>(i)] = entries[static_cast<std::size_t>(i)];
  index.resultBlock.matchCount = list.count;
  index.SortByQuality();
  index.ScoreAndOrder(true);
  index.ResetOrder();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  Input in;
  const std::uint8_t choice = data[0];
  in.kind = kKinds[(choice >> 2) & 3];
  in.earlyExit = (choice & 0x10) != 0;
  const std::size_t keyLength = std::min<std::size_t>(data[1], size - 2);
  in.key.assign(data + 2, data + 2 + keyLength);
  const std::uint8_t* rest = data + 2 + keyLength;
  const std::size_t restSize = size - 2 - keyLength;
  switch (choice & 3) {
    case 0:
    case 1: {
      in.streetList = (choice & 3) == 1;
      const Bytes written = in.streetList ? StreetList() : GroupDirectory();
      in.list = testkit::DamageFile(written, Regions(written.size()), rest, restSize);
      break;
    }
    default:
      in.streetList = (choice & 3) == 3;
      in.list.assign(rest, rest + restSize);
      break;
  }
  dse::SharedNameLists shared;
  shared.firmNames = FirmNames().names;
  shared.firmGroupEnds = FirmNames().groupEnds;
  shared.commonStreet = [](std::uint32_t n) {
    return n == 0 ? std::span<const std::uint8_t>(CommonStreet()) : std::span<const std::uint8_t>{};
  };
  for (std::int32_t comparator = 0; comparator < 4; ++comparator) RunSearches(in, shared, comparator);
  RunStep(in, shared, false);
  RunStep(in, shared, true);
  return 0;
}
