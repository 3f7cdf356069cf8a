/*
 * Holds the reading count, which CountReadings can set in an AFBUF through this base.
 */
#pragma once

struct ZipReadings {
  int reading_count;
  void ClearReadings();
};
