/*
 * Adds last-line and city fields to the reading count inherited from ZipReadings.
 */
#pragma once

#include "lookup/zip_readings.h"

struct AFBUF : public ZipReadings {
  int zip_kind;
  int city_word;
  char city_text[8];
  void Clear();
  const char* CityText() const { return Shown(city_text); }
};
