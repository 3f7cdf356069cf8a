/*
 * Derives the paths of a sample from one folder and runs the sample writers that fill it.
 * SampleSetsIn only works out names; the two write functions take its result, create the folder
 * and succeed when RunProgram gives 0 for the writers they start.
 */
#include "sample_sets.h"

#include <filesystem>
#include <system_error>

#include "testing/process.h"

namespace z4compare {

SampleSets SampleSetsIn(const std::string& folder) {
  const std::filesystem::path root = std::filesystem::absolute(folder);
  SampleSets sets;
  sets.folder = root.string();
  sets.ams = (root / "ams").string();
  sets.cas = (root / "cas").string();
  sets.tarnwick = (root / "tarnwick" / "data").string();
  sets.inquiries = sets.ams + "/data/inquiries.txt";
  sets.answers = sets.ams + "/data/answers.txt";
  sets.amsLog = (root / "z4_sample_data.txt").string();
  sets.casLog = (root / "z4_cas_sample.txt").string();
  sets.tarnwickLog = (root / "z4_tarnwick_sample.txt").string();
  return sets;
}

bool WriteSampleSets(const std::string& seed, const std::string& records, const std::string& inquiries,
                     const SampleSets& sets) {
  std::error_code made;
  std::filesystem::create_directories(sets.folder, made);
  // The writers run in this order and the second is skipped when the first fails, so casLog then
  // gets nothing from this run.
  return testkit::RunProgram({Z4_COMPARE_AMS_SAMPLE, seed, records, inquiries, sets.ams}, sets.amsLog) == 0 &&
         testkit::RunProgram({Z4_COMPARE_CAS_SAMPLE, seed, records, inquiries, sets.cas}, sets.casLog) == 0;
}

bool WriteTarnwickSet(const std::string& seed, const std::string& records, const std::string& inquiries,
                      const SampleSets& sets) {
  std::error_code made;
  std::filesystem::create_directories(sets.folder, made);
  // The writer is handed the parent of sets.tarnwick, the tarnwick folder itself and not the data
  // folder below it.
  const std::string folder = (std::filesystem::path(sets.folder) / "tarnwick").string();
  return testkit::RunProgram({Z4_COMPARE_TARNWICK_SAMPLE, seed, records, inquiries, folder}, sets.tarnwickLog) == 0;
}

}  // namespace z4compare
