#pragma once
// The data sets of one generated z4 sample, written from one seed and the
// same counts so that the z4 libraries hold the same addresses: the AMS set
// of libZemmitt.so (z4_sample_data), the Address.cas data folder of
// libTolvane.so (z4_cas_sample), which libQuorbit.so answers over, and the
// directory tree of libtarnwick.so (z4_tarnwick_sample).

#include <string>

namespace z4compare {

struct SampleSets {
  std::string folder;     // where both go, with the writers' logs
  std::string ams;        // <folder>/ams: z4config.dat (DPV on) and data/
  std::string cas;        // <folder>/cas: the engine's data folder
  std::string tarnwick;   // <folder>/tarnwick/data: the directory tree with its add-on sets
  std::string inquiries;  // the AMS set's inquiry file, asked of every library
  std::string answers;    // the AMS set's answers (DPV on)
  std::string amsLog;     // z4_sample_data's output
  std::string casLog;     // z4_cas_sample's output
  std::string tarnwickLog;  // z4_tarnwick_sample's output
};

// The folders and files of the sets below folder (made absolute).
SampleSets SampleSetsIn(const std::string& folder);

// Writes the AMS and Address.cas sets below folder (created when missing),
// each writer's output to its log; false when a writer failed.
bool WriteSampleSets(const std::string& seed, const std::string& records, const std::string& inquiries,
                     const SampleSets& sets);

// Writes the tarnwick set below folder the same way.
bool WriteTarnwickSet(const std::string& seed, const std::string& records, const std::string& inquiries,
                      const SampleSets& sets);

}  // namespace z4compare
