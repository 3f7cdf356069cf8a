#include "engine/directory_hooks.h"

#include "engine/directory_readers.h"

bool StartLacsLinkModule(AmsDatabase&) { return true; }

void SetStreetRecordWidths() {}
void CreateLocationCodeStore(const std::string& folder, bool readsLocationFiles) {
  CreateLocationReader(folder, readsLocationFiles);
}
void CreateReadAheadReader(bool singleThread) { CreateStreetReader(singleThread); }
void ReleaseLaterDirectoryObjects() { ReleaseDirectoryReaders(); }
