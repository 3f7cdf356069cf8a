#pragma once
// The secondary unit designators that are written without a number, and
// their list: each preceded by one blank, with one blank at the end, so that
// a word wrapped in blanks is found in it exactly when it is one of them.

#include <string_view>

#include "support/constant_text.h"

inline constexpr std::string_view UnitBsmt = "BSMT";
inline constexpr std::string_view UnitFrnt = "FRNT";
inline constexpr std::string_view UnitLbby = "LBBY";
inline constexpr std::string_view UnitLowr = "LOWR";
inline constexpr std::string_view UnitOfc = "OFC";
inline constexpr std::string_view UnitPh = "PH";
inline constexpr std::string_view UnitRear = "REAR";
inline constexpr std::string_view UnitSide = "SIDE";
inline constexpr std::string_view UnitUppr = "UPPR";

namespace unit_designators_parts {
inline constexpr std::string_view Blank = " ";
}  // namespace unit_designators_parts

inline constexpr std::string_view NoNumberUnitList =
    constant_text::Joined<unit_designators_parts::Blank, UnitBsmt, unit_designators_parts::Blank, UnitFrnt,
                          unit_designators_parts::Blank, UnitLbby, unit_designators_parts::Blank, UnitLowr,
                          unit_designators_parts::Blank, UnitOfc, unit_designators_parts::Blank, UnitPh,
                          unit_designators_parts::Blank, UnitRear, unit_designators_parts::Blank, UnitSide,
                          unit_designators_parts::Blank, UnitUppr, unit_designators_parts::Blank>;
