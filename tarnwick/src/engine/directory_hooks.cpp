#include "engine/directory_hooks.h"

bool StartDpvModule(AmsDatabase&, bool) { return true; }
bool StartSuiteLinkModule(AmsDatabase&) { return true; }
bool StartLacsLinkModule(AmsDatabase&) { return true; }
bool DpvDateMatches(const std::string&) { return true; }

void SetStreetRecordWidths() {}
void CreateLocationCodeStore(const std::string&, bool) {}
void CreateReadAheadReader(bool) {}
void BuildDirectorySearchTables() {}
void ReleaseLaterDirectoryObjects() {}
