#pragma once
// The files of the ncoalink_lists fuzz target: the first input byte, modulo
// the number of rows, picks the row; the rest of the input is the file.

#include <cstdint>
#include <iterator>

struct NcoaListKind {
  const char* file;
  std::int32_t tableId;
};

inline constexpr NcoaListKind kNcoaListKinds[] = {
    {"URBX.LST", 34},    {"CONTENTS.LST", 14}, {"ZIP.LST", 36},      {"CZP.DAT", 16},    {"CLN.TXT", 13},
    {"GENDER.TXT", 19},  {"HINT.DAT", 20},     {"NICK.DAT", 25},     {"NORMALF.DAT", 28}, {"NORMALL.DAT", 29},
    {"NONOF.LST", 26},   {"NONOL.LST", 27},    {"BUSINESS.LST", 11}, {"LCD", 21},        {"X11", 35},
    {"leftrite.txt", 22}, {"DailyDel.Dat", 38},
};
inline constexpr std::size_t kNcoaListKindCount = std::size(kNcoaListKinds);
