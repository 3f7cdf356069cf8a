#pragma once
// The alphabet of the directory's name texts: the symbol of each name code.

#include <string_view>

// The symbols of the name codes 0 to 64; '_' (28) stands for a blank.
inline constexpr std::string_view NameTextAlphabet =
    "*ABCDEFGHI|~~r~~&JKLMNOPQR=$_~~~-/STUVWXYZ~.%~f?0123456789~#@~<>@";
