// Feeds arbitrary bytes to the logger's configuration reading as the text of
// dnx_log.ini: every piece of a line is parsed and applied to fresh switches
// and source entries, then the enabling decision runs for the words of the
// file, for the source names of its pieces read as signature texts and for
// the library's own sources, again after every change. Outputs are not
// opened: only the reading and the decisions are under test.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_setup.h"
#include "support/log_config.h"
#include "support/log_sources.h"

namespace {

constexpr std::size_t kMostNames = 64;
constexpr int kDecisionsPerName = 3;
constexpr const char* kLibrarySources[] = {"w32::RegistryKey::Get", "w32::RegistryKey::Put",
                                           "w32::RegistryKey::OpenReadOnly", "w32::RegistryKey::OpenReadWrite"};

using fuzzing::Check;

void CheckLine(const dxl::ConfigLine& line) {
  constexpr std::string_view kSeparators("= \t\n", 4);
  Check(!line.word.empty() && line.word[0] != '#');
  Check(line.word.find_first_of(kSeparators) == std::string::npos);
  if (line.value) {
    Check(!line.value->empty() && (*line.value)[0] != '#');
    Check(line.value->find_first_of(kSeparators) == std::string::npos);
  }
}

void CheckEntry(const dxl::SourceRegistry& registry, const std::string& name) {
  const dxl::LogStatus entry = registry.Get(name);
  Check(entry.state >= dxl::kNoDecision && entry.state <= dxl::kSourceDisabled);
  Check(entry.count >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  dxl::LogSwitches switches;
  dxl::SourceRegistry registry;
  std::uint32_t mask = 0x7FF;
  std::vector<std::string> names(std::begin(kLibrarySources), std::end(kLibrarySources));
  for (const std::string& piece : dxl::ConfigPieces(text)) {
    Check(piece.size() > 1 && piece.size() <= dxl::kConfigPieceLength);
    Check(piece.find('\0') == std::string::npos);
    if (names.size() < kMostNames) names.push_back(dxl::SourceName(piece));
    const auto line = dxl::ParseConfigLine(piece);
    if (!line) continue;
    CheckLine(*line);
    if (!dxl::ApplySwitchEntry(*line, switches, registry) && line->keyword == dxl::ConfigKeyword::kPriority) {
      mask = dxl::PriorityMaskFor(mask, line->value);
      Check((mask & ~0xFBFFu) == 0 && (mask & 0x800u) != 0);
    }
    if (names.size() < kMostNames) names.push_back(line->word);
  }
  int limitLines = 0;
  for (int round = 0; round < kDecisionsPerName; ++round) {
    for (const std::string& name : names) {
      const int generation = switches.generation.load();
      dxl::DecideSource(name, switches, registry, [&](int) { ++limitLines; });
      Check(switches.generation.load() >= generation);
      CheckEntry(registry, name);
    }
    switches.RaiseGeneration();
  }
  // A source reports reaching the limit once.
  Check(limitLines <= static_cast<int>(names.size()));
  return 0;
}
