// The name parser on one thread. Prints:
//   - the word map's build time with the first-name lists padded to 3,746
//     male and 5,927 female entries (goal: under 10 ms), best and median of
//     30 builds, and the build from the built-in lists;
//   - five-field records per second through parse, proper case and write
//     back, as the batch task runs them (goal: at least 200,000).
//   bench_name_parsing [RECORDS]      (default 200,000)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "nameparsing/NameParsingModule.h"
#include "nameparsing/NameWordLists.h"

namespace {

namespace NP = NameParsingModule;
using BenchClock = std::chrono::steady_clock;

// Times two parts of name parsing and prints each result against its goal. ReportBuild builds the
// word map repeatedly from the lists it is given, once with padded first-name lists and once with
// the built-in ones. ReportRecords then sends a small cycle of sample names through an initialised
// module. The goals are only printed as met or not met and do not change the exit code.
constexpr std::size_t kFullMaleCount = 3746;
constexpr std::size_t kFullFemaleCount = 5927;
constexpr int kBuildRuns = 30;

// The list followed by made-up names of six letters up to the count.
std::vector<std::string> PaddedNames(NP::NameWordList list, std::size_t count, char lead) {
  // Starts from the whole list, so one that already has count names or more is returned uncut and
  // without padding.
  std::vector<std::string> names(list.begin(), list.end());
  for (std::size_t n = 0; names.size() < count; ++n) {
    std::string name(1, lead);
    // Writes n in base 26 with the lowest digit first, after the lead letter: for M, 0 gives
    // MAAAAA, 1 gives MBAAAA and 26 gives MABAAA. Five letters allow 26^5 different names, far
    // more than needed here, so no made-up name repeats another.
    for (std::size_t v = n; name.size() < 6; v /= 26) name += static_cast<char>('A' + v % 26);
    names.push_back(name);
  }
  return names;
}

double Milliseconds(BenchClock::duration elapsed) {
  return std::chrono::duration<double, std::milli>(elapsed).count();
}

void ReportBuild(const char* label, const NP::NameWordLists& lists) {
  std::vector<double> runs;
  std::size_t keys = 0;
  for (int i = 0; i < kBuildRuns; ++i) {
    // Each run fills a new map, and creating and destroying it stay outside the measured time.
    NP::CNameWordInfoMap map;
    const auto start = BenchClock::now();
    map.BuildFromLists(0, lists);
    runs.push_back(Milliseconds(BenchClock::now() - start));
    keys = map.GetCount();
  }
  std::sort(runs.begin(), runs.end());
  // With 30 sorted runs the median is the element at index 15, the upper of the two middle ones.
  // The goal is judged by it and not by the best run.
  std::printf("map build, %s: %zu keys, best %.2f ms, median %.2f ms (goal: under 10 ms: %s)\n", label, keys,
              runs.front(), runs[runs.size() / 2], runs[runs.size() / 2] < 10.0 ? "met" : "NOT met");
}

struct BenchName {
  const char* salutation;
  const char* first;
  const char* middle;
  const char* last;
  const char* suffix;
};

constexpr BenchName kBenchNames[] = {
    {"MR", "JOHN", "PAUL", "SMITH", "JR"},
    {"M/M ROBERT", "", "", "VAN DER BERG", ""},
    {"Dr.", "mary-louise", "a.", "o'neil-smith", "Ph.D."},
    {"", "  jean   luc ", "", "de la cruz", "iii"},
    {"C/O", "Ann", "", "McDonald, Jr", ""},
    {"CHAPLAIN FIRST LIEUTENANT", "James", "T", "Anderson", "CPA"},
    {"MRS", "ELIZABETH", "ANNE", "WASHINGTON-JONES", ""},
    {"", "WILLIAM", "", "O'BRIEN", "CHIEF EXECUTIVE OFFICER"},
};

void ReportRecords(const NP::CNameParsingModule& module, int records) {
  std::size_t written = 0;
  const auto start = BenchClock::now();
  for (int i = 0; i < records; ++i) {
    const BenchName& source = kBenchNames[static_cast<std::size_t>(i) % std::size(kBenchNames)];
    NP::CParsedName name;
    name.AddSalutation(source.salutation);
    name.SetFirstName(source.first);
    name.SetMiddleName(source.middle);
    name.SetLastName(source.last);
    name.AddSuffix(source.suffix);
    NP::NormaliseName(module, name, NP::NameCase::Proper);
    // Adding up the lengths uses all five results, and the total is printed, so the work cannot be
    // dropped as unused.
    written += name.GetSalutationText().size() + name.GetFirstName().size() + name.GetMiddleName().size() +
               name.GetLastName().size() + name.GetSuffixText().size();
  }
  const double seconds = Milliseconds(BenchClock::now() - start) / 1000.0;
  const double perSecond = records / seconds;
  std::printf("records: %d five-field records in %.3f s, %.0f per second (goal: 200,000: %s; %zu bytes out)\n",
              records, seconds, perSecond, perSecond >= 200000.0 ? "met" : "NOT met", written);
}

}  // namespace

int main(int argc, char** argv) {
  // atoi returns 0 for text that is not a number, so such an argument ends in the usage message
  // like a zero or negative count.
  const int records = argc > 1 ? std::atoi(argv[1]) : 200000;
  if (records <= 0) {
    std::fprintf(stderr, "usage: bench_name_parsing [RECORDS]\n");
    return 2;
  }
  const std::vector<std::string> male = PaddedNames(NP::MaleFirstNameList, kFullMaleCount, 'M');
  const std::vector<std::string> female = PaddedNames(NP::FemaleFirstNameList, kFullFemaleCount, 'F');
  // The views point into the strings of male and female, so both vectors must stay alive and
  // unchanged while the lists are in use.
  std::vector<std::string_view> maleViews(male.begin(), male.end());
  std::vector<std::string_view> femaleViews(female.begin(), female.end());
  ReportBuild("lists padded to full size", {maleViews, femaleViews, NP::NeutralFirstNameList, NP::BusinessWordList});
  ReportBuild("built-in lists", NP::BuiltInNameWordLists());

  NP::CNameParsingModule module;
  // By now the build results are printed; a module that fails to initialise skips only the record
  // timing and exits with 1.
  if (module.Initialize(0) != 0) return 1;
  ReportRecords(module, records);
  return 0;
}
