// The designator code of a secondary designator word (APT, STE, PH ...),
// looked up in the directory's level or unit designator table.

#include <array>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "control/street_keyword_table.h"
#include "database/access/directory_accessors.h"
#include "database/access/directory_search_step.h"
#include "database/access/index_list.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "street/secondary/secondary_stage.h"

namespace {

// Turns a designator word into a code that joins a table flag with the third byte of the directory
// entry found for the word. The word selects one of two tables, its reversed code is searched in
// that table's text, and only a hit with the full score leads on to an entry. Each failure on the
// way answers 0, so a caller cannot tell an unknown word from a table without text.
constexpr std::int32_t kLevelDesignatorFlag = 0x40;
constexpr std::int32_t kUnitDesignatorFlag = 0x80;
constexpr int kUnitDesignatorTable = 2;
constexpr int kLevelDesignatorTable = 10;
constexpr int kDesignatorSearchKind = 114;
constexpr std::int32_t kDesignatorMatches = 32;
constexpr std::array<std::string_view, 6> kLevelWords = {"LBBY", "UPPR", "LOWR", "BSMT", "PH", "FL"};

// The names of word table n: its text to the end of the text area.
std::span<const std::uint8_t> DesignatorTable(int n) {
  const std::uint8_t* at = GetIndexedTextEntry(n);
  const std::span<const std::uint8_t> whole = directoryData.outChr.View();
  // An entry outside the text area would make the offset below meaningless, so it gives an empty
  // span and the lookup answers 0.
  if (at == nullptr || whole.empty() || at < whole.data() || at >= whole.data() + whole.size()) return {};
  return whole.subspan(static_cast<std::size_t>(at - whole.data()));
}

}  // namespace

std::int32_t SecondaryStage::EvaluateDesignator(const char* word) {
  if (word == nullptr || word[0] == '\0') return 0;
  const std::string text(word);
  bool level = false;
  for (const std::string_view levelWord : kLevelWords) level = level || text == levelWord;
  const int table = level ? kLevelDesignatorTable : kUnitDesignatorTable;
  const std::span<const std::uint8_t> names = DesignatorTable(table);
  if (names.empty()) return 0;
  // The query and the candidate list point into key and request, so both must live until the
  // search and the reading of its matches are done.
  std::string key;
  AppendReversedCode(text, key);
  IndexList request(kDesignatorMatches);
  DirectorySearchCandidateList list;
  list.candidates = std::span<DirectoryMatch>(request.matches);
  list.names = names;
  DirectorySearchQuery query;
  query.key = reinterpret_cast<const std::uint8_t*>(key.data());
  query.keyLength = static_cast<std::int32_t>(key.size());
  query.kind = kDesignatorSearchKind;
  query.earlyExit = 1;
  query.candidates = &list;
  if (in_.searchStep.Run(query, request.capacity, false, false, 0, nullptr) != 0 || list.count <= 0) return 0;
  const DirectoryMatch& first = request.matches[0];
  // Only the first match counts, and it needs 6 points per character: APT must score 18, so a hit
  // of 12 is refused.
  if (first.score != 6 * static_cast<std::int32_t>(text.size())) return 0;
  const std::uint8_t* entry = AmsDatabase::GetOutBinEntry(first.groupNumber, table);
  if (entry == nullptr) return 0;
  // With a third byte of 5, a unit word gives 0x85 and a level word 0x45.
  return (level ? kLevelDesignatorFlag : kUnitDesignatorFlag) | entry[2];
}
