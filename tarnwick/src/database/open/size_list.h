#pragma once
// The directory's list of expected file sizes, one line per file: its name,
// blanks and its size in decimal. The list is the text in the last 50,000
// bytes of \out\out.bin when that file ends with "------" (out.bin itself is
// then listed 50,000 bytes short), else the text file codir.csm of the
// directory folder. The source is settled on first use and kept until the
// directory is released. A line answers for a file when its first token is
// the file's name.

#include <cstddef>
#include <string>
#include <string_view>

enum class SizeListSource { kUnsettled, kOutBinTail, kCodirList };

inline constexpr std::size_t kSizeListTail = 50000;
inline constexpr std::string_view kSizeListMark = "------";

// Settles the source on first use: unsettled while out.bin cannot be read.
SizeListSource SettleSizeListSource(const std::string& folder);
SizeListSource CurrentSizeListSource();
// Forgets the source (the directory is released).
void ForgetSizeListSource();

// The name of the file that should hold the size list ("\\out\\out.bin" or
// "\\codir.csm") when no list can be read from it; empty when the list reads.
// Without "codir.csm" the list belongs at the end of out.bin.
std::string UnreadableSizeList(const std::string& folder);

// True when the size listed for the path's file name equals the file's size.
bool VerifyListedSize(const std::string& folder, const std::string& path);
// True only when the list reads, names the path's file and lists another
// size than the file's.
bool ListedSizeDiffers(const std::string& folder, const std::string& path);
// Records the file's current size in the list: the old line of its name is
// voided at its first character ('_') and a new line is added, to the end of
// codir.csm or into the free room before out.bin's closing "------", which
// stays the last six bytes. False when the list cannot be updated.
bool UpdateSizeTableEntry(const std::string& folder, const std::string& path);
