// The ZIP list of the binary-match workspace refilled for the accepted
// street-name candidates: the ZIP entry of the last line, the stored ZIP
// text, or nothing for a last line that named no ZIP Code.

#include <cstdint>
#include <list>
#include <string>

#include "lookup/afbuf.h"
#include "lookup/lookup_options.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/street_name_evaluation.h"
#include "street/search/street_name_evaluation_stage.h"
#include "street/search/street_name_rule_tests.h"

namespace {

constexpr std::size_t kStoredKeyLength = 7;
constexpr std::uint8_t kZipKeyFlag = 1;

}  // namespace

void StreetNameEvaluationStage::RefillStreetZipList(const StreetNameEvaluation& ev) {
  const AFBUF& afbuf = in_.afbuf;
  BinaryMatchWorkspace& binary = in_.binaryWorkspace;
  std::list<BinaryMatchWorkspace::ZipEntry>& list = binary.zipList;
  const std::string& stored = binary.storedZipText;
  const int start = ev.e != nullptr ? ev.e->start : -1;
  // An empty text names no ZIP Code and is not listed.
  const auto append = [&list](const std::string& text, std::uint8_t flag) {
    if (!text.empty()) list.push_back({text, flag});
  };
  if (lookupOptions.Get(Option::kSuffixAndUnitRules) != 0 && !afbuf.zip_entry_text.empty() &&
      start == afbuf.zip_entry_position && !stored.empty())
    append(afbuf.zip_entry_text, 0);
  if (!stored.empty()) {
    append(stored.substr(0, kStoredKeyLength), kZipKeyFlag);
    return;
  }
  if (afbuf.zip_kind == 1 || afbuf.zip_kind == 2) {
    list.clear();
    return;
  }
  if (lookupOptions.Get(Option::kStreetMatchRules) != 0 && afbuf.zip_list_byte != 0) {
    if (start + 2 >= afbuf.zip_entry_end && start != afbuf.zip_entry_position) {
      list.clear();
    } else {
      append(afbuf.zip_entry_text, 0);
    }
    return;
  }
  append(afbuf.zip_entry_text, 0);
}
