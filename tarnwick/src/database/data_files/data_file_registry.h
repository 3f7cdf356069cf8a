#pragma once
// The registry that turns the record library's file numbers into paths. Two
// sets of names are filed in it: the NCOALink set under offset 0 and the
// LACSLink set under offset 1000 (ncoalink_file_sets.h), each path built
// from its folder when the set is registered. Each thread chooses the set
// its numbers resolve in; a thread that chose none uses the NCOALink set.
// The registry fills itself on first use. All of its state is process-wide
// and is read and changed only under the named lock "NcoaLinkDataBase".

#include <cstdint>
#include <string>

namespace ncla {

inline constexpr std::int32_t kNcoaLinkFileSet = 0;
inline constexpr std::int32_t kLacsLinkFileSet = 1000;

// The path of the file number in the calling thread's set; empty when the
// set has no such number. Fills the registry first when it is empty.
std::string GetDataFilePath(const std::uint32_t& number);

// Selects the LACSLink set for the calling thread.
void UseLacsLinkFileNames();
// Forgets every path and every thread's choice; the next look-up registers
// both sets again with the folders of that moment.
void ClearDataFileRegistry();
// Records the calling thread's set and makes it the offset of the next
// registrations; answers 0.
std::int32_t SetThreadFileSet(std::int32_t offset);
// The calling thread's set, 0 when it chose none.
std::int32_t GetThreadFileSet();
// Files the path under the offset last set plus the number; a number filed
// already keeps its first path.
void RegisterDataFile(std::int32_t number, const std::string& path);
void RegisterDefaultFiles();
void RegisterLacsLinkFiles();
// The name sets are always ready.
bool IsFileNameSetReady();

}  // namespace ncla
