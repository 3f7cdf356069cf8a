#pragma once
// The options that shape one address's parse, match and output. Each task
// object owns one (by shared pointer) and hands it to the matching module
// with every address; the task fills it from its task properties.

#include <cstdint>

namespace AddressMatching::MatchingLogic {

class CMatchingPrefs {
 public:
  CMatchingPrefs() { Reset(); }

  // Every field back to its default.
  void Reset();

  // Range-checked setters: 0 when the value was stored, 0x80040408 (and the
  // field unchanged) otherwise.
  std::int32_t SetAddressInputPreference(int value);             // 0 to 2
  std::int32_t SetPrimaryAddressOutput(int value);               // 0 or 1
  std::int32_t SetKeepExtraPrimaryData(int value);               // 0 or 1
  std::int32_t SetPmbOutput(int value);                          // 0 to 2
  std::int32_t SetFirmOutput(int value);                         // 0 to 2
  // Also leaves "UnitOutput value is out of range." as the calling thread's
  // pending error detail for the report that follows.
  std::int32_t SetUnitOutput(int value);                         // 0 to 2
  std::int32_t SetSuiteLinkExtraneousSecondaryOutput(int value);  // 0 to 2
  std::int32_t SetSuiteLinkBusinessOutput(int value);            // 0 or 1
  std::int32_t SetMatchingLogicLevel(int value);                 // 0 to 2
  std::int32_t SetPredirectionalFormat(int value);               // 0 to 3
  std::int32_t SetSuffixFormat(int value);                       // 0 to 3
  std::int32_t SetPostdirectionalFormat(int value);              // 0 to 3
  std::int32_t SetUnitDesignatorFormat(int value);               // 0 to 3 or 42
  std::int32_t SetPoBoxFormat(int value);                        // 0 to 2
  std::int32_t SetRuralRouteFormat(int value);                   // 0 to 2
  std::int32_t SetHighwayContractFormat(int value);              // 0 to 2
  std::int32_t SetCityFormat(int value);                         // 0 to 2
  std::int32_t SetAbbreviateAddressLine(int value);              // 0 or 1
  std::int32_t SetCasing(int value);                             // 0 to 2

  // True when ch is one of the two suggestion-list separators.
  bool IsSuggestionListDelimiter(char ch) const;

  // Task property in brackets; "direct" fields are copied without a setter.
  int ADDRESS_INPUT_PREFERENCE;    // 284
  int PRIMARY_ADDRESS_OUTPUT;      // 285
  int KEEP_EXTRA_PRIMARY_DATA;     // 297
  int PMB_OUTPUT;                  // 287
  int FIRM_OUTPUT;                 // 288
  int UNIT_OUTPUT;                 // 286
  int SUITELINK_EXTRANEOUS_SECONDARY_OUTPUT;  // 7290
  int SUITELINK_BUSINESS_OUTPUT;   // 7328
  int MATCHING_LOGIC_LEVEL;        // 7297
  bool ForceAddressline1AsPrimaryOutput;  // 7321, direct
  int PREDIRECTIONAL_FORMAT;       // 290
  int SUFFIX_FORMAT;               // 291
  int POSTDIRECTIONAL_FORMAT;      // 292
  int UNIT_DESIGNATOR_FORMAT;      // 293
  int POBOX_FORMAT;                // 299
  int RURALROUTE_FORMAT;           // 274
  int HIGHWAYCONTRACT_FORMAT;      // 289
  // When set, the output steps apply no output casing.
  bool casingOff;
  int CITY_FORMAT;                 // 294
  int AbbreviateAddressLine;       // 413
  int CASING;                      // 295
  bool UPDATECASE_BUSINESS;        // 400, direct
  bool UPDATECASE_NAMES;           // 401, direct
  // True while the input is an address block (set by the parsed-input preparation).
  bool addressBlock;
  // Set by the task when it is created, and with addressBlock for a block input.
  bool blockOption;
  // The address block carries a layout descriptor.
  bool taggedBlock;
  // For field input the parser's last-line search is asked for only when clear.
  bool lastLineOption;
  bool UPDATE_UNCORRECTED_CITYSTZIP;    // 298, direct
  bool UPDATE_UNCORRECTED_5DIGIT_ZIP;   // 7280, direct
  bool INTERNAL_CT_KEEP_NON_MAILING_CITY;  // 414, direct
  bool CT_FORCE_ZIP4_CITY;              // 7211, direct
  // When set, the field input's address line 2 is taken before line 1.
  bool lineOrderOption;
  // When set, the output keeps the input's own lines: the separate City,
  // State and Zip fields, the parsed secondary line and alternate input lines
  // are not used.
  bool inputLinesOption;
  // The dual address line goes into the address lines (on by default).
  bool dualLineOption;
  // Set by the task: an address line longer than shortLineLimit is composed
  // again with the unit on a line of its own.
  bool shortLineOption;
  int shortLineLimit;
  // The address block is built (set by the batch task's preparation).
  bool addressBlockOption;
  // Empty input lines before the first line of the address block are kept.
  bool keepLeadingEmptyLines;
  bool INTERNAL_STANDARDIZE_UNCERTIFIED_ADDRESS;  // 7207, direct
  bool KEEP_ALIAS_ADDRESS;              // 296, direct
  bool dpvEnabled;                      // DPV processing on
  bool dsf2Enabled;                     // DSF2 data opened with the data files
  bool DPVFailurePref;                  // 273, direct
  bool rdiRequested;                    // output field list holds FLD_IS_RESIDENCE
  bool lotRequested;                    // output field list holds FLD_LOT_NUMBER
  bool zip4RawDataRequested;            // output field list holds FLD_ZIP4_RAW_DATA
  bool suiteLinkEnabled;                // SuiteLink data opened with the data files
  bool CT_REBUILD_ADDRESS_WITH_SUITELINK_INFORMATION;  // 7212, direct
  bool lacsLinkEnabled;
  // Set by the matching module while it matches an address again.
  bool rematch;
  bool geocodingRequested;              // output field list holds a geocode field
  bool CT_STANDARDIZE_ADDRESS_LINES_WITHIN_VANITY_ADDRESS_BLOCK;    // 7214, direct
  bool CT_STANDARDIZE_CITY_STATE_WITHIN_VANITY_ADDRESS_BLOCK;       // 7215, direct
  bool CT_UPDATE_VANITY_5DIGIT_ZIP;                                 // 7216, direct
  bool CT_UPDATE_VANITY_PLUS4_ZIP;                                  // 7217, direct
  int CT_VANITY_BLOCK_LINE_JUSTIFICATION;                           // 7221, direct
  bool CT_COMBINE_LASTLINE_INFORMATION_WITHIN_VANITY_ADDRESS_BLOCK;  // 7219, direct
  bool CT_COMBINE_SECONDARY_AND_PRIMARY_LINES_WITHIN_VANITY_ADDRESS_BLOCK;  // 7218, direct
  bool UseCountry;                                        // 7167, direct
  bool INTERNAL_CT_TREAT_UNKNOWN_COUNTRY_AS_FOREIGN;      // 7233, direct
  bool INTERNAL_PRESERVE_DUAL_ADDRESS_ORDER;              // 7209, direct
  bool CT_OUTPUT_POUND_SIGN_SECONDARIES_AS_SECONDARYINFO;  // 7213, direct
  bool ReturnInputAddressOnUnconfirmedDPV;                // 7255, direct
  bool suggestionListRequested;  // output field list holds FLD_ADDRESS_SUGGESTION_LIST
  char suggestionSeparators[2];  // the task's two delimiter characters
  int CT_PRIMARY_ADDRESS_LENGTH_LIMIT;  // 7278, direct
  // The DPV data's one-character flag is "t".
  bool dpvDataFlag;
};

}  // namespace AddressMatching::MatchingLogic
