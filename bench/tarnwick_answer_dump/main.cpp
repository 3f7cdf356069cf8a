// Prints every answer block of tarnwick's address inquiry (z4adrinq of
// libtarnwick.so, opened with dlopen) over the written sample sets, one line
// per inquiry: the set, the open, the inquiry number and the whole inquiry
// block after the call in hex. The sets:
//   bench     the data set of the inquiry benchmarks (testing/sample_bench.h)
//   seed7, seed40, seed123
//             the samples z4_compare writes for those seeds (3,000 records,
//             150 inquiries)
//   stage     the stage cases (testing/stage_cases.h, 60 of each kind) over
//             the stage sample
//   streets1, streets4, streets16
//             the sets of the inquiry benchmark's street counts
//             (testkit::StreetsPerZipDescription), dumped only when named
// each asked with DPV off (input lines only) and with DPV, SuiteLink and
// LACSLink on (every DPV table asked, the candidate list on).
// Usage: bench_tarnwick_answer_dump [set...] > answers.txt (every set when
// none is named). Compare the files of two builds with cmp: a speed change
// must leave them identical. The environment variable ANSWER_DUMP_LIBRARY
// names another copy of the library. Each set is asked in a process of its
// own, so that every set meets the library freshly loaded.
#include "tarnwick/tarnwick.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "sample_inquiry_block.h"
#include "testing/environment.h"
#include "testing/sample_bench.h"
#include "testing/sample_tarnwick.h"
#include "testing/stage_cases.h"
#include "testing/stage_z4.h"
#include "testing/tempdir.h"
#include "z4_library.h"

namespace {

struct DumpSet {
  std::string name;
  testkit::SampleDescription description;
  bool stageCases = false;
};

// The stage cases as inquiries: their lines and last line in the fields.
std::vector<testkit::SampleInquiry> StageInquiries(const testkit::SampleDescription& description) {
  const testkit::SampleModel model = testkit::GenerateSample(description);
  std::vector<testkit::SampleInquiry> inquiries;
  for (const testkit::StageCase& c : testkit::BuildSampleStageCases(model, 60)) {
    ZIP4_PARM parm{};
    testkit::stagedetail::SetLastLine(parm, c.lastLine);
    testkit::SampleInquiry q;
    q.line1 = c.line1;
    q.line2 = c.line2;
    q.city = testkit::stagedetail::BlockText(parm.ictyi, sizeof parm.ictyi);
    q.state = testkit::stagedetail::BlockText(parm.istai, sizeof parm.istai);
    q.zip = testkit::stagedetail::BlockText(parm.izipc, sizeof parm.izipc);
    q.urbanization = c.urbanization;
    inquiries.push_back(q);
  }
  return inquiries;
}

void PrintBlock(const std::string& set, const char* open, std::size_t n, const ZIP4_PARM& parm) {
  static const char kHex[] = "0123456789abcdef";
  std::string line = set + " " + open + " " + std::to_string(n) + " ";
  const auto* bytes = reinterpret_cast<const unsigned char*>(&parm);
  for (std::size_t i = 0; i < sizeof parm; ++i) {
    line += kHex[bytes[i] >> 4];
    line += kHex[bytes[i] & 0x0F];
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
}

// Every inquiry once with the library opened one way; false when the
// library refuses the open.
bool DumpOpen(Z4Library& lib, const std::string& set, const testkit::TarnwickSample& sample,
              const std::vector<testkit::SampleInquiry>& inquiries, bool addOns) {
  const tarnwicktest::SampleOpenPaths paths(sample.folders);
  Z4OPEN_PARM open = tarnwicktest::SampleOpenBlock(paths, addOns, '1');
  if (addOns) tarnwicktest::OpenSampleAddOns(open, paths);
  if (lib.open(&open) != 0) return false;
  auto parm = std::make_unique<ZIP4_PARM>();
  for (std::size_t n = 0; n < inquiries.size(); ++n) {
    std::memset(parm.get(), 0, sizeof *parm);
    tarnwicktest::FillSampleInquiry(*parm, inquiries[n], addOns);
    if (!addOns) std::memset(parm->rsvd4, 0, sizeof parm->rsvd4);
    lib.inquire(parm.get());
    PrintBlock(set, addOns ? "dpv" : "plain", n + 1, *parm);
  }
  lib.close();
  return true;
}

bool DumpSetAnswers(Z4Library& lib, const DumpSet& set) {
  const testkit::TempDir dir;
  const testkit::TarnwickSample sample = testkit::WriteTarnwickSample(dir, "data", set.description);
  const std::vector<testkit::SampleInquiry> inquiries =
      set.stageCases ? StageInquiries(set.description) : sample.inquiries;
  for (const bool addOns : {false, true}) {
    if (!DumpOpen(lib, set.name, sample, inquiries, addOns)) {
      std::fprintf(stderr, "bench_tarnwick_answer_dump: the %s set does not open\n", set.name.c_str());
      return false;
    }
  }
  return true;
}

// The sets dumped when none is named.
std::vector<DumpSet> AllSets() {
  std::vector<DumpSet> sets;
  sets.push_back({"bench", testkit::SampleBenchDescription(), false});
  for (const std::uint64_t seed : {7, 40, 123}) {
    sets.push_back({"seed" + std::to_string(seed), testkit::SampleDescriptionFor(seed, 3000, 150), false});
  }
  sets.push_back({"stage", testkit::StageSampleDescription(), true});
  return sets;
}

std::vector<DumpSet> NamedOnlySets() {
  std::vector<DumpSet> sets;
  for (const int factor : {1, 4, 16}) {
    sets.push_back({"streets" + std::to_string(factor), testkit::StreetsPerZipDescription(factor), false});
  }
  return sets;
}

// The set's lines from a child process; false when it failed.
bool DumpInChild(const DumpSet& set) {
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    int code = 1;
    try {
      const char* other = std::getenv("ANSWER_DUMP_LIBRARY");
      Z4Library lib(other != nullptr ? other : OSTREL_LIB_TARNWICK);
      code = DumpSetAnswers(lib, set) ? 0 : 1;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bench_tarnwick_answer_dump: %s\n", e.what());
    }
    std::fflush(stdout);
    ::_exit(code);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int Run(int argc, char** argv) {
  std::vector<DumpSet> chosen;
  const auto isNamed = [&](const DumpSet& set) {
    for (int i = 1; i < argc; ++i) {
      if (set.name == argv[i]) return true;
    }
    return false;
  };
  for (const DumpSet& set : AllSets()) {
    if (argc <= 1 || isNamed(set)) chosen.push_back(set);
  }
  for (const DumpSet& set : NamedOnlySets()) {
    if (isNamed(set)) chosen.push_back(set);
  }
  if (chosen.empty()) {
    std::fprintf(stderr, "usage: bench_tarnwick_answer_dump [bench|seed7|seed40|seed123|stage|streets1|streets4|streets16...]\n");
    return 2;
  }
  for (const DumpSet& set : chosen) {
    if (!DumpInChild(set)) {
      std::fprintf(stderr, "bench_tarnwick_answer_dump: the %s set was not dumped whole\n", set.name.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_tarnwick_answer_dump: %s\n", e.what());
    return 1;
  }
}
