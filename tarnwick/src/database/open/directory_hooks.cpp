#include "database/open/directory_hooks.h"

#include "control/street_word_classifier.h"
#include "database/access/directory_readers.h"
#include "database/open/directory_data.h"
#include "lookup/lacslink_start.h"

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
