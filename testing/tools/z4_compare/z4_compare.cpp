// Runs one generated z4 sample through both z4 libraries and reports where
// their answers differ:
//
//   z4_compare <seed> <records> <inquiries> <folder>
//
// From the one seed it writes the AMS data set with z4_sample_data into
// <folder>/ams and the Address.cas data folder (with its NCOALink set) with
// z4_cas_sample into <folder>/cas, runs zemmitt_host and quorbit_host as
// processes of their own on the AMS set's inquiry file, and prints for each
// inquiry the fields of the two result blocks whose values differ (read by
// field name; an unset letter, footnote forms and a failure's wording
// count alike), then the count of differing inquiries by field and by the pair of
// result classes. The engines follow different rules: the report says where
// they part, it judges neither. The exit status is 0 when every inquiry of
// the file has a block from both hosts, 1 when one is missing, 2 for a
// command line or a run that failed. Each sample writer's output goes to a
// log of its own in <folder>.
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

using z4compare::Block;
using z4compare::ClassOf;
using z4compare::ComparedForm;
using z4compare::ReadBlocks;

struct ClassCount {
  int inquiries = 0;
  int differing = 0;
};

// The per-inquiry lines and the counts; the number of inquiries missing a
// block.
int Report(std::size_t inquiries, const std::map<int, Block>& zemmitt, const std::map<int, Block>& quorbit) {
  std::map<std::string, int> byField;
  std::map<std::string, ClassCount> byClass;
  int missing = 0, same = 0;
  for (int n = 1; n <= static_cast<int>(inquiries); ++n) {
    const auto z = zemmitt.find(n), q = quorbit.find(n);
    if (z == zemmitt.end() || q == quorbit.end()) {
      std::cout << "inquiry " << n << ": no block from " << (z == zemmitt.end() ? "zemmitt_host" : "quorbit_host")
                << "\n";
      ++missing;
      continue;
    }
    std::map<std::string, std::pair<std::string, std::string>> fields;
    for (const auto& [name, value] : z->second) fields[name].first = ComparedForm(name, value);
    for (const auto& [name, value] : q->second) fields[name].second = ComparedForm(name, value);
    std::string differences;
    for (const auto& [name, values] : fields) {
      if (values.first == values.second) continue;
      differences += (differences.empty() ? " " : ", ") + name + " (" + values.first + " | " + values.second + ")";
      ++byField[name];
    }
    ClassCount& count = byClass[ClassOf(z->second) + " / " + ClassOf(q->second)];
    ++count.inquiries;
    if (differences.empty()) {
      ++same;
      std::cout << "inquiry " << n << ": same\n";
    } else {
      ++count.differing;
      std::cout << "inquiry " << n << ": differ" << differences << "\n";
    }
  }
  std::cout << "differing inquiries by field (zemmitt | quorbit above):\n";
  for (const auto& [name, count] : byField) std::cout << "  " << name << " " << count << "\n";
  std::cout << "by result class (zemmitt / quorbit):\n";
  for (const auto& [name, count] : byClass) {
    std::cout << "  " << name << ": " << count.inquiries << " inquiries, " << count.differing << " differ\n";
  }
  std::cout << inquiries << " inquiries: " << same << " the same, " << inquiries - same - missing << " differ, "
            << missing << " without both blocks\n";
  return missing;
}

std::size_t CountLines(const std::string& text) {
  std::size_t lines = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) ++lines;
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
  if (!z4compare::WriteSampleSets(argv[1], argv[2], argv[3], sets)) {
    std::cerr << "z4_compare: a data set could not be written (see " << sets.amsLog << " and " << sets.casLog
              << ")\n";
    return 2;
  }
  const std::filesystem::path folder = sets.folder;
  const std::string zemmittOut = (folder / "zemmitt.txt").string(), quorbitOut = (folder / "quorbit.txt").string();
  const int zemmitt = testkit::RunProgram({Z4_COMPARE_ZEMMITT_HOST, sets.ams, sets.inquiries}, zemmittOut);
  const int quorbit = testkit::RunProgram({Z4_COMPARE_QUORBIT_HOST, sets.cas, sets.inquiries}, quorbitOut);
  if (zemmitt < 0 || quorbit < 0) {
    std::cerr << "z4_compare: a host did not end normally\n";
    return 2;
  }
  const std::size_t total = CountLines(testkit::ReadFile(sets.inquiries));
  std::cout << "zemmitt_host (" << sets.ams << ") against quorbit_host (" << sets.cas << ") on " << sets.inquiries
            << "\n";
  const int missing = Report(total, ReadBlocks(testkit::ReadFile(zemmittOut)), ReadBlocks(testkit::ReadFile(quorbitOut)));
  return missing == 0 ? 0 : 1;
}
