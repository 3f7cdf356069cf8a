#pragma once
// The names the NCOALink engine uses: its data files, the name parts of the
// move tables, the version headers, the settings file and the log domains.
// A data file's path is the table's directory (which ends in a backslash)
// followed directly by its name; nothing is inserted or normalised.

#include <cstddef>
#include <cstdint>
#include <string>

namespace NcoaLink {

// File names of the data tables. "LCD" and "X11" have no extension;
// "leftrite.txt", "rv9.esd" and "rules.lst" are lower case.
inline constexpr char kRulesFile[] = "rules.lst";
inline constexpr char kBusinessListFile[] = "BUSINESS.LST";
inline constexpr char kBusinessHashFile[] = "CLK.HSB";
inline constexpr char kCityStateLastLineFile[] = "CLN.TXT";
inline constexpr char kZipCodeIndexFile[] = "CONTENTS.LST";
inline constexpr char kCarrierIdFile[] = "CRD.DAT";
inline constexpr char kZipToCityStateFile[] = "CZP.DAT";
inline constexpr char kDeliveryPointHashFile[] = "DPH.HSA";
inline constexpr char kDescriptorFile[] = "DSC.DAT";
inline constexpr char kGenderFile[] = "GENDER.TXT";
inline constexpr char kHintInfoFile[] = "HINT.DAT";
inline constexpr char kLcdFile[] = "LCD";
inline constexpr char kLeftRightFile[] = "leftrite.txt";
inline constexpr char kLastLineFile[] = "LLN.DAT";
inline constexpr char kStreetNameFile[] = "NAM.DAT";
inline constexpr char kNicknameFile[] = "NICK.DAT";
inline constexpr char kSoundExNonoFirstFile[] = "NONOF.LST";
inline constexpr char kSoundExNonoLastFile[] = "NONOL.LST";
inline constexpr char kNormalFirstNameFile[] = "NORMALF.DAT";
inline constexpr char kNormalLastNameFile[] = "NORMALL.DAT";
inline constexpr char kPrimaryNumberFile[] = "PNO.DAT";
inline constexpr char kReverseNineFile[] = "rv9.esd";
inline constexpr char kSuffixFile[] = "SUF.DAT";
inline constexpr char kSecondaryFile[] = "SNO.DAT";
inline constexpr char kUrbanizationFile[] = "URBX.LST";
inline constexpr char kElevenDigitAlternateFile[] = "X11";
inline constexpr char kZipCodeListFile[] = "ZIP.LST";
inline constexpr char kReturnCodeFile[] = "RETURN.LST";

// Name parts of the move tables. A hashed move table's file is the
// directory, the prefix, the ZIP context text and the extension run
// together; the flat move table's pattern is the directory, the prefix and
// kFlatMovePattern, whose "%d" the segment number replaces. The hash table
// takes ".HS0" and the hint table ".HS8".
inline constexpr char kFlatMovePattern[] = "FLT.%d";
inline constexpr char kMoveDataTable1Extension[] = ".HS1";
inline constexpr char kMoveDataTable2Extension[] = ".HS2";
inline constexpr char kMoveDataTable3Extension[] = ".HS3";
inline constexpr char kMoveDataTable4Extension[] = ".HS4";
inline constexpr char kMoveDataTable5Extension[] = ".HS5";
inline constexpr char kMoveDataTable6Extension[] = ".HS6";
inline constexpr char kMoveDataTable7Extension[] = ".HS7";
inline constexpr char kMoveHashExtension[] = ".HS0";
inline constexpr char kMoveHintExtension[] = ".HS8";
inline constexpr char kAnkPrefix[] = "ANK.";
inline constexpr char kClkPrefix[] = "CLK.";

// The version headers, always read from the default data directory.
inline constexpr char kDataFileVersionFile[] = "DVDHDR01.DAT";
inline constexpr char kDailyDeleteVersionFile[] = "DHDR.TXT";

// The data manager's settings file, handed over bare.
inline constexpr char kDataManagerIniFile[] = "BRISVALE.INI";

// The tables whose files a full load validates (only membership counts).
inline constexpr std::int32_t ValidatedTableIds[] = {31, 33, 30, 18, 32, 23, 15, 24};

// A log domain: the text lowered once, when the constant is made.
template <std::size_t N>
struct LogDomainName {
  char text[N];

  constexpr LogDomainName(const char (&name)[N]) : text{} {  // NOLINT: built from a literal
    for (std::size_t i = 0; i < N; ++i) {
      text[i] = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
    }
  }
  constexpr operator const char*() const { return text; }  // NOLINT: used as a text
  operator std::string() const { return text; }            // NOLINT: the logger's domain type
};

inline constexpr LogDomainName kLogDomainData{"NCOALink.Data"};
inline constexpr LogDomainName kLogDomainDataAlloc{"NCOALink.Data.Alloc"};
inline constexpr LogDomainName kLogDomainDataClose{"NCOALink.Data.Close"};
inline constexpr LogDomainName kLogDomainDataLoad{"NCOALink.Data.Load"};
inline constexpr LogDomainName kLogDomainDailyDeleteTable{"NCOALink.Data.Alloc.DailyDeleteTable"};
inline constexpr LogDomainName kLogDomainFastFile{"NCOALink"};
inline constexpr LogDomainName kLogDomainConfiguration{"Tolvane"};

}  // namespace NcoaLink
