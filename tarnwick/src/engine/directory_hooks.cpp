#include "engine/directory_hooks.h"

#include "engine/directory_readers.h"

bool StartDpvModule(AmsDatabase&, bool) { return true; }
bool StartSuiteLinkModule(AmsDatabase&) { return true; }
bool StartLacsLinkModule(AmsDatabase&) { return true; }
bool DpvDateMatches(const std::string&) { return true; }

void SetStreetRecordWidths() {}
void CreateLocationCodeStore(const std::string& folder, bool readsLocationFiles) {
  CreateLocationReader(folder, readsLocationFiles);
}
void CreateReadAheadReader(bool singleThread) { CreateStreetReader(singleThread); }
void ReleaseLaterDirectoryObjects() { ReleaseDirectoryReaders(); }
