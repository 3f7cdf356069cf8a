#pragma once
// The data folder of address_check and the sample data set written into it.
// The set is written only into a folder that does not exist yet or is empty,
// or into one that the sample writer made (it leaves a marker file there)
// when a file of the set is missing; any other folder is the user's and
// nothing is written into it.

#include <cstddef>
#include <string>
#include <vector>

// The file the sample writer leaves in a folder it made.
inline constexpr const char* kSampleMarker = "address_check_sample_set";

// Whether the sample set is to be written into the folder: it does not exist
// or is empty, or it holds the marker and lacks a file of the set.
bool SampleDataWanted(const std::string& folder);

// Creates the folder, leaves the marker and writes the sample set (streets
// generated beyond the fixed ones) into it, with ELot.cas and the RDI files
// RTS.hs9 (the ZIP+4 codes of the set's firms) and RTS.hs11; raises
// std::runtime_error when the folder or the marker cannot be made.
void WriteSampleData(const std::string& folder, std::size_t streets);

// The files of the sample set that the folder lacks, in the order
// Address.cas, DPV.cas, SuiteLink.cas, LACSLink.cas.
std::vector<std::string> MissingDataFiles(const std::string& folder);

// "; DIR lacks A, B" of the missing files, or "" when none is missing.
std::string MissingFilesNote(const std::string& folder);
