#pragma once
// The steps of the directory open and its loader whose objects belong to
// other parts of the library: the add-on module starts, the street data's
// record widths, the location and street section readers, the
// directory-search tables and the reverse lookup. Those not yet built answer
// success and change nothing.

#include <cstdint>
#include <string>

class AmsDatabase;

// The DPV start; false stops the open with DatabaseStatus 7.
bool StartDpvModule(AmsDatabase& database, bool dpvOnly);
// The SuiteLink start; false stops the open with DatabaseStatus 13.
bool StartSuiteLinkModule(AmsDatabase& database);
// The LACSLink start, last step of the loader; false fails the load.
bool StartLacsLinkModule(AmsDatabase& database);
// The close of an opening database: gives back the use its LACSLink start
// counted.
void ReleaseLacsLinkModule();
// Whether the DPV data's date matches the directory's (option kDpv).
bool DpvDateMatches(const std::string& directoryDate);
// Reads the files the DPV start registered for the directory loader, for
// an open that runs no loader (DPV only); false when one could not be read
// whole. The registry is empty afterwards.
bool ReadRegisteredDpvFiles();

void SetStreetRecordWidths();
void CreateLocationCodeStore(const std::string& folder, bool readsLocationFiles);
// Whether the location pair the store reads is whole; when it is not, the
// open fails with the file and what is wrong with it.
bool LocationCodeStoreWhole();
void CreateReadAheadReader(bool singleThread);
// The directory-search tables: OutBinIndex from the sections of text 0 and
// NameCodeList from the state abbreviation list.
void BuildDirectorySearchTables();
void ReleaseLaterDirectoryObjects();
// The caches the line analysis keeps of the directory's words (the common
// street words' ids, the PO Box markers), released with the directory.
void ReleaseWordCaches();
// How many times the directory's word lists were released or placed anew:
// an answer read from them before the count last rose is stale.
std::uint64_t WordListPlacements();
void CountWordListPlacement();
