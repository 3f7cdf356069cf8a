#pragma once
// The release of the open directory's data and of what the lookups built
// over it.

// Frees every image, closes every handle and stream, and empties every count
// and table of the directory data (directory_data.h); then drops the street
// and group list indexes kept over its lists.
void ReleaseDirectoryData();
