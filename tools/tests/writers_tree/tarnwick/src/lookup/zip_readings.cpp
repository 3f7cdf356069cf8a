/*
 * Resets the reading count alone; fields added by a derived struct keep their values.
 */
#include "lookup/zip_readings.h"

void ZipReadings::ClearReadings() {
  reading_count = 0;
}
