// The caches the line analysis keeps of a directory's words, released when
// the directory goes.
#include "control/po_box_markers.h"
#include "control/street_word_classifier.h"
#include "database/open/directory_hooks.h"

void ReleaseWordCaches() {
  StreetWordClassifier::ForgetCommonWordIds();
  PoBoxMarkers::Release();
}
