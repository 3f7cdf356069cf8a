/*
 * Names the numeric property identifiers passed to the engine's property getters and setters. The
 * date identifiers are read through ReadBatchDateProperty; the inquiry identifiers are set from
 * one table in the inquiry driver, which also fixes the setter type and value of each.
 */
#pragma once
// Identifiers of the engine properties the bridge sets and reads.

namespace quorbit {

// Properties of a settings object.
inline constexpr int kDataPathListProperty = 7294;
inline constexpr int kProductNameProperty = 7300;
inline constexpr int kLogLevelProperty = 7301;
inline constexpr int kJsonConfigurationProperty = 7322;

// Date properties of a batch task.
inline constexpr int kZip4DateProperty = 233;
// This date and the three after it are exported rearranged as YYYYMMDD, while the ZIP+4 date is
// copied as the engine gives it.
inline constexpr int kDpvDateProperty = 236;
inline constexpr int kLacsLinkDateProperty = 7303;
inline constexpr int kSuiteLinkDateProperty = 7305;
inline constexpr int kEwsDateProperty = 7317;

// Properties of a batch task that an address inquiry sets up.
inline constexpr int kCertifyFlagProperty = 251;
inline constexpr int kReviewErrorsProperty = 259;
inline constexpr int kCasingProperty = 295;
inline constexpr int kPrimaryAddressOutputProperty = 285;
inline constexpr int kUnitOutputProperty = 286;
inline constexpr int kPmbOutputProperty = 287;
inline constexpr int kFirmOutputProperty = 288;
inline constexpr int kPreDirectionalFormatProperty = 290;
inline constexpr int kSuffixFormatProperty = 291;
inline constexpr int kPostDirectionalFormatProperty = 292;
inline constexpr int kUnitDesignatorFormatProperty = 293;
inline constexpr int kRuralRouteFormatProperty = 274;
inline constexpr int kHighwayContractFormatProperty = 289;
inline constexpr int kPoBoxFormatProperty = 299;
inline constexpr int kKeepExtraPrimaryDataProperty = 297;
inline constexpr int kMatchingLogicLevelProperty = 7297;
inline constexpr int kRecordsPerUpdateProperty = 202;
// Both delimiters are set as one-character texts, the same characters that build the input record.
inline constexpr int kFieldDelimiterProperty = 175;
inline constexpr int kRecordDelimiterProperty = 176;
// The two lists name the fields in record order, so a list and the code that writes or parses its
// record must change together.
inline constexpr int kInputFieldListProperty = 200;
inline constexpr int kOutputFieldListProperty = 201;
inline constexpr int kSuiteLinkExtraneousSecondaryProperty = 7290;
inline constexpr int kForceLineOneAsPrimaryProperty = 7321;
inline constexpr int kCityFormatProperty = 294;
inline constexpr int kAssignRdiProperty = 265;
inline constexpr int kUpdateUncorrectedCityStateZipProperty = 298;
// The one set-up property whose value comes from the inquiry's block instead of the table.
inline constexpr int kAbbreviateAddressLineProperty = 413;

}  // namespace quorbit
