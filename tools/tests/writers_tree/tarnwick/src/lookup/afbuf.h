/*
 * State the last-line steps share; a default-initialized local holds indeterminate values until
 * Clear runs.
 */
#pragma once

struct AFBUF {
  int zip_kind;
  int city_word;
  void Clear();
};
