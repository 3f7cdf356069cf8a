#pragma once
// Field ids of the record field names that tag the composed output texts
// (address lines, delivery line, last line, address blocks).

namespace AddressMatching::MatchingLogic::OutputFieldIds {

constexpr int UnitNumber = 8;
constexpr int UnitDesignator = 9;
constexpr int Urbanization = 12;
constexpr int Business = 13;
constexpr int AddressLine1 = 15;
constexpr int AddressLine2 = 16;
constexpr int City = 17;
constexpr int State = 18;
constexpr int ZipCode = 19;
constexpr int LastLine = 20;
constexpr int ExtraInfo = 22;
constexpr int AddressBlock = 112;
constexpr int PmbNumber = 232;
constexpr int AddOn = 343;
constexpr int FiveDigitZip = 348;
constexpr int PrimaryAddressLine = 495;
constexpr int SecondaryAddressLine = 496;
constexpr int DualAddressLine = 497;
constexpr int ExtraneousPmb = 558;

}  // namespace AddressMatching::MatchingLogic::OutputFieldIds
