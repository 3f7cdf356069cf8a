#pragma once
// The two firm-word lists of SuiteLink, loaded once per process by the
// first slk::PreloadData that finds them empty and emptied (their storage
// kept) by the last one to leave, both under SuiteLinkPreloadMutex. Queries
// read them without a lock while they are loaded.
//
// "slknormal.lst": a word in characters 1-19, character 20 unread, its
// normal form from character 21 on (at most to 59). "slknoise.lst": a noise
// word in characters 1-19. Each part is blank-filled to 40 characters.

#include <array>
#include <istream>
#include <vector>

inline constexpr std::size_t kSuiteLinkWordWidth = 40;
inline constexpr std::size_t kSuiteLinkListWordColumns = 19;
inline constexpr std::size_t kSuiteLinkNormalFormStart = 20;
inline constexpr std::size_t kSuiteLinkNormalFormColumns = 39;

// Word (40) and normal form (40).
using NormalWordEntry = std::array<char, 2 * kSuiteLinkWordWidth>;
using NoiseWordEntry = std::array<char, kSuiteLinkWordWidth>;

extern std::vector<NormalWordEntry> SuiteLinkNormalWords;
extern std::vector<NoiseWordEntry> SuiteLinkNoiseWords;

// Each reads one line (a line end of CR LF counts as one) and answers false
// at the end of the stream. filled tells whether the line gave an entry: an
// empty line gives none, nor does a normal-list line too short to reach its
// normal form.
bool ReadNormalEntry(std::istream& stream, NormalWordEntry& entry, bool& filled);
bool ReadNoiseEntry(std::istream& stream, NoiseWordEntry& entry, bool& filled);

// Appends every entry of the file to the list; false when the file cannot
// be opened.
bool LoadNormalWords(const std::string& path, std::vector<NormalWordEntry>& list);
bool LoadNoiseWords(const std::string& path, std::vector<NoiseWordEntry>& list);
