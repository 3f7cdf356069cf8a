// Runs one generated z4 sample through the three z4 libraries and reports
// where their answers differ:
//
//   z4_compare <seed> <records> <inquiries> <folder>
//
// From the one seed it writes the AMS data set with z4_sample_data into
// <folder>/ams, the Address.cas data folder (with its NCOALink set) with
// z4_cas_sample into <folder>/cas and the tarnwick directory tree with
// z4_tarnwick_sample into <folder>/tarnwick, runs zemmitt_host,
// quorbit_host and tarnwick_host as processes of their own on the AMS set's
// inquiry file, and prints for each inquiry the fields of the three result
// blocks whose values differ (read by field name; an unset letter, footnote
// forms and a failure's wording count alike), then the count of differing
// inquiries by field and by the triple of result classes, and each host's
// agreement with the AMS set's answers (class, ZIP+4, delivery-point digits,
// DPV code), overall and by inquiry kind; an answer a host does not agree
// with by a rule of its own that result_blocks.h names counts as that rule
// difference, not as a miss. The engines follow different rules: the
// report says where they part, it judges none. Its last line counts the
// inquiries whose blocks are the same, those that differ in a field other
// than the match level, and those that differ in the level alone. The exit
// status is 0 when every inquiry of the file has a block from each host, 1
// when one is missing, 2 for a command line or a run that failed. Each
// sample writer's output goes to a log of its own in <folder>.
#include <array>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "result_blocks.h"
#include "sample_sets.h"
#include "testing/process.h"
#include "testing/sample_data.h"
#include "testing/tempdir.h"

namespace {

using z4compare::AgreementWith;
using z4compare::AnswerAgreement;
using z4compare::Block;
using z4compare::ClassOf;
using z4compare::ComparedForm;
using z4compare::ReadBlocks;
using z4compare::RuleDifferenceOf;

constexpr std::size_t kHosts = 3;
const std::array<const char*, kHosts> kHostNames = {"zemmitt_host", "quorbit_host", "tarnwick_host"};
using HostBlocks = std::array<std::map<int, Block>, kHosts>;

struct ClassCount {
  int inquiries = 0;
  int differing = 0;
};

// One host's agreement with the answers: whole answers and each item.
struct Agreement {
  int answered = 0, all = 0, classSame = 0, zip4Same = 0, dpbcSame = 0, dpvSame = 0, ruleDifferences = 0;
  std::map<std::string, std::pair<int, int>> byKind;  // agreeing, answered
  std::map<std::string, int> byRule;                  // inquiries parting by each named rule

  void Add(const AnswerAgreement& a, const std::string& rule) {
    if (!a.answered) return;
    ++answered;
    all += a.All();
    classSame += a.classSame;
    zip4Same += a.zip4Same;
    dpbcSame += a.dpbcSame;
    dpvSame += a.dpvSame;
    auto& kind = byKind[a.kind];
    kind.first += a.All();
    ++kind.second;
    if (rule.empty()) return;
    ++ruleDifferences;
    ++byRule[a.kind + ", " + rule];
  }
};

// The field whose differences alone the headline counts apart: the match
// level each library grades by rules of its own.
constexpr const char* kLevelField = "level";

// The differing fields of the three blocks, "name (z | q | t)" each, the
// names counted in byField; levelAlone tells whether the level is the only
// one.
std::string Differences(const std::array<const Block*, kHosts>& blocks, std::map<std::string, int>& byField,
                        bool& levelAlone) {
  levelAlone = true;
  std::map<std::string, std::array<std::string, kHosts>> fields;
  for (std::size_t h = 0; h < kHosts; ++h) {
    for (const auto& [name, value] : *blocks[h]) fields[name][h] = ComparedForm(name, value);
  }
  std::string differences;
  for (const auto& [name, values] : fields) {
    if (values[0] == values[1] && values[1] == values[2]) continue;
    differences += (differences.empty() ? " " : ", ") + name + " (" + values[0] + " | " + values[1] + " | " +
                   values[2] + ")";
    ++byField[name];
    levelAlone = levelAlone && name == kLevelField;
  }
  return differences;
}

void PrintAgreement(const std::array<Agreement, kHosts>& agreement) {
  std::cout << "agreement with the expected answers (class, ZIP+4, dpbc and DPV code all alike):\n";
  for (std::size_t h = 0; h < kHosts; ++h) {
    const Agreement& a = agreement[h];
    std::cout << "  " << kHostNames[h] << ": " << a.all << " of " << a.answered << " (class " << a.classSame
              << ", zip4 " << a.zip4Same << ", dpbc " << a.dpbcSame << ", dpv " << a.dpvSame << "); "
              << a.ruleDifferences << " rule differences, " << a.answered - a.all - a.ruleDifferences
              << " misses\n";
    for (const auto& [kind, count] : a.byKind) {
      std::cout << "    " << kind << " " << count.first << " of " << count.second << "\n";
    }
    for (const auto& [rule, count] : a.byRule) std::cout << "    rule difference (" << rule << ") " << count << "\n";
  }
}

// The per-inquiry lines, the counts and the agreement with the answers
// (answer line n for inquiry n); the number of inquiries missing a block.
int Report(std::size_t inquiries, const HostBlocks& hosts, const std::vector<std::string>& answers,
           const std::vector<std::string>& asked) {
  std::map<std::string, int> byField;
  std::map<std::string, ClassCount> byClass;
  std::array<Agreement, kHosts> agreement;
  int missing = 0, same = 0, levelOnly = 0;
  for (int n = 1; n <= static_cast<int>(inquiries); ++n) {
    std::array<const Block*, kHosts> blocks{};
    std::string without;
    for (std::size_t h = 0; h < kHosts; ++h) {
      const auto it = hosts[h].find(n);
      if (it == hosts[h].end()) {
        without += (without.empty() ? " " : ", ") + std::string(kHostNames[h]);
      } else {
        blocks[h] = &it->second;
      }
    }
    if (!without.empty()) {
      std::cout << "inquiry " << n << ": no block from" << without << "\n";
      ++missing;
      continue;
    }
    const std::string answer = static_cast<std::size_t>(n) <= answers.size() ? answers[n - 1] : std::string();
    const std::string inquiry = static_cast<std::size_t>(n) <= asked.size() ? asked[n - 1] : std::string();
    for (std::size_t h = 0; h < kHosts; ++h) {
      agreement[h].Add(AgreementWith(*blocks[h], answer), RuleDifferenceOf(kHostNames[h], *blocks[h], answer, inquiry));
    }
    bool levelAlone = false;
    const std::string differences = Differences(blocks, byField, levelAlone);
    ClassCount& count = byClass[ClassOf(*blocks[0]) + " / " + ClassOf(*blocks[1]) + " / " + ClassOf(*blocks[2])];
    ++count.inquiries;
    if (differences.empty()) {
      ++same;
      std::cout << "inquiry " << n << ": same\n";
    } else {
      ++count.differing;
      levelOnly += levelAlone;
      std::cout << "inquiry " << n << ": differ" << differences << "\n";
    }
  }
  std::cout << "differing inquiries by field (zemmitt | quorbit | tarnwick above):\n";
  for (const auto& [name, count] : byField) std::cout << "  " << name << " " << count << "\n";
  std::cout << "by result class (zemmitt / quorbit / tarnwick):\n";
  for (const auto& [name, count] : byClass) {
    std::cout << "  " << name << ": " << count.inquiries << " inquiries, " << count.differing << " differ\n";
  }
  PrintAgreement(agreement);
  const int differ = static_cast<int>(inquiries) - same - missing;
  std::cout << inquiries << " inquiries: " << same << " the same, " << differ - levelOnly
            << " differ in a field other than the level, " << levelOnly << " in the level alone, " << missing
            << " without all three blocks\n";
  return missing;
}

// The lines of a text, the empty ones too when keepEmpty.
std::vector<std::string> Lines(const std::string& text, bool keepEmpty) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (keepEmpty || end > at) lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t count = 0;
  if (argc != 5 || !testkit::ParseSampleCount(argv[1], count) || !testkit::ParseSampleCount(argv[2], count) ||
      !testkit::ParseSampleCount(argv[3], count)) {
    std::cerr << "usage: z4_compare <seed> <records> <inquiries> <folder>\n";
    return 2;
  }
  const z4compare::SampleSets sets = z4compare::SampleSetsIn(argv[4]);
  if (!z4compare::WriteSampleSets(argv[1], argv[2], argv[3], sets) ||
      !z4compare::WriteTarnwickSet(argv[1], argv[2], argv[3], sets)) {
    std::cerr << "z4_compare: a data set could not be written (see " << sets.amsLog << ", " << sets.casLog << " and "
              << sets.tarnwickLog << ")\n";
    return 2;
  }
  const std::filesystem::path folder = sets.folder;
  const std::array<std::string, kHosts> outputs = {
      (folder / "zemmitt.txt").string(), (folder / "quorbit.txt").string(), (folder / "tarnwick.txt").string()};
  const int zemmitt = testkit::RunProgram({Z4_COMPARE_ZEMMITT_HOST, sets.ams, sets.inquiries}, outputs[0]);
  const int quorbit = testkit::RunProgram({Z4_COMPARE_QUORBIT_HOST, sets.cas, sets.inquiries}, outputs[1]);
  const int tarnwick = testkit::RunProgram({Z4_COMPARE_TARNWICK_HOST, sets.tarnwick, sets.inquiries}, outputs[2]);
  if (zemmitt < 0 || quorbit < 0 || tarnwick < 0) {
    std::cerr << "z4_compare: a host did not end normally\n";
    return 2;
  }
  const std::vector<std::string> asked = Lines(testkit::ReadFile(sets.inquiries), false);
  const std::size_t total = asked.size();
  std::cout << "zemmitt_host (" << sets.ams << "), quorbit_host (" << sets.cas << ") and tarnwick_host ("
            << sets.tarnwick << ") on " << sets.inquiries << ", answers " << sets.answers << "\n";
  HostBlocks hosts;
  for (std::size_t h = 0; h < kHosts; ++h) hosts[h] = ReadBlocks(testkit::ReadFile(outputs[h]));
  const int missing = Report(total, hosts, Lines(testkit::ReadFile(sets.answers), true), asked);
  return missing == 0 ? 0 : 1;
}
