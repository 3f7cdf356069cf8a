/*
 * Forwards directory set-up and release calls to the readers, the LACSLink start and the street
 * word classifier.
 */
#include "engine/directory_hooks.h"

#include "engine/directory_data.h"
#include "engine/directory_readers.h"
#include "engine/lacslink_start.h"
#include "engine/street_word_classifier.h"

// The database argument is ignored; the folder comes from directoryData, which must be filled
// before this call.
bool StartLacsLinkModule(AmsDatabase&) { return StartLacsLink(directoryData.folder); }

void SetStreetRecordWidths() {}
void CreateLocationCodeStore(const std::string& folder, bool readsLocationFiles) {
  CreateLocationReader(folder, readsLocationFiles);
}
void CreateReadAheadReader(bool singleThread) { CreateStreetReader(singleThread); }
void ReleaseLaterDirectoryObjects() {
  ReleaseDirectoryReaders();
  StreetWordClassifier::ForgetCommonWordIds();
}
