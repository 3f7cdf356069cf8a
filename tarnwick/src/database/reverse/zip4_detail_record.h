#pragma once
// One answer of the ZIP+4 reverse lookup: a street range, firm or highrise
// holdout, general delivery entry, PO Box range or route, filled field by
// field through its setters. The range setters keep a display form and a
// comparison form of each end; the order and equality sort and thin out a
// result list. The state of a ZIP Code comes from the state-of-prefix table
// (out/scfst.ndx), shared by every record of the process while a directory
// is open. Where the answer lies (city, state, county, district, keys)
// stands in its own part.

#include <cstdint>
#include <string>

#include "database/reverse/zip4_detail_place_fields.h"

class Zip4DetailRecord : public Zip4DetailPlaceFields {
 public:
  // Every text empty; the bytes as Clear leaves them, the indexes -1 and
  // the other numbers 0.
  Zip4DetailRecord() = default;

  // Every field that has a value after clearing gets it; StateIndex,
  // CityEntry, HeaderGroup, HeaderOrdinal, CongressionalDistrict and
  // NoteText keep theirs.
  void Clear();

  // Loads the state-of-prefix table from the folder's out/scfst.ndx unless
  // it is loaded; without the file (or for the bytes a short file lacks)
  // every prefix has no state. True when the table was read. Without a
  // folder (no directory open) nothing is loaded.
  static bool OpenNameFiles(const std::string& directoryPath);
  // Releases the table (with the directory).
  static void CloseNameFiles();
  // The state index of a three-digit prefix: -1 without the table or when
  // its byte is no state of the state table.
  static std::int32_t StateOfPrefix(std::int32_t prefix);

  void SetDetailCode(std::uint8_t code) { DetailCode = code; }
  // Also "GENERAL DELIVERY" or "PO BOX" as the name of types beginning with
  // G or P.
  void SetType(const std::string& type);
  // A letter of " BCRPDHG" by the top four bits (blank from 8 on) and the
  // low twelve bits in three digits.
  void SetCarrierRoute(std::uint16_t code);
  void SetCarrierRouteText(const std::string& text) { CarrierRoute = text; }
  void SetPreDirection(const std::string& text) { PreDirection = text; }
  void SetPostDirection(const std::string& text) { PostDirection = text; }
  void SetSuffix(const std::string& text) { Suffix = text; }
  void SetSuffixAlt(const std::string& text) { SuffixAlt = text; }
  void SetFirmName(const std::string& text) { FirmName = text; }
  // The part after the last '|'.
  void SetPrimaryName(const std::string& text);
  // RoomKeyword without its leading blanks.
  void SetLeftTrimmedField(const std::string& text);
  // 1 to 7 digits and blanks are right-aligned in eight places with '0'.
  void SetRoomLow(const std::string& text) { RoomLow = RoomNumberText(text); }
  void SetRoomHigh(const std::string& text) { RoomHigh = RoomNumberText(text); }
  // The low 16 bits as four decimal digits.
  void SetAddonLow(std::int32_t number);
  void SetAddonHigh(std::int32_t number);
  void SetAddonLowText(const std::string& text) { AddonLow = text; }
  void SetAddonHighText(const std::string& text) { AddonHigh = text; }
  void SetParity(char letter) { PrimaryOddEvenFlag3 = letter; }
  void SetHasDefault(char letter) { HasDefault = letter; }
  void SetRoomOddEvenFlag(char letter) { RoomOddEvenFlag = letter; }
  void SetBaseAlternate(char letter) { BaseAlternate = letter; }
  void SetAliasType(std::uint8_t type) { AliasType = type; }
  void SetLacsIndicator(char letter) { LacsIndicator = letter; }
  // The number, and below 1,000,000,000 the state of its first three
  // digits.
  void SetZip4(std::uint32_t number);

  // The range ends (see the source for the ten-place normalisation).
  void SetGrossLow(const std::string& text);
  void SetGrossHigh(const std::string& text);
  void SetPrimaryLowText(const std::string& text);
  void SetPrimaryHighText(const std::string& text);
  void SetPrimaryLowHex(std::uint32_t value);
  void SetPrimaryHighHex(std::uint32_t value);
  void MergePrimaryLow(std::uint32_t value);
  void MergePrimaryHigh(std::uint32_t value);

  // 'A', 'P', 'C', 'O' for detail codes 3 to 6, else 'D'.
  char GetTypeLetter() const;
  const std::string& GetPrimaryLowKey() const { return PrimaryLowKey; }
  const std::string& GetPrimaryHighKey() const { return PrimaryHighKey; }
  bool IsEqual(const Zip4DetailRecord& other) const;
  bool IsBefore(const Zip4DetailRecord& other) const;

  std::uint8_t DetailCode = 'D';
  std::uint32_t Zip4 = 0;
  std::string Type;
  std::string CarrierRoute;
  std::string PrimaryLow;
  std::string PrimaryLowKey;
  std::string PrimaryHigh;
  std::string PrimaryHighKey;
  std::uint8_t KeyTailWidth = 0;
  char PrimaryOddEvenFlag3 = ' ';
  std::string PreDirection;
  std::string PrimaryName;
  std::string Suffix;
  std::string SuffixAlt;
  std::string PostDirection;
  std::string RoomKeyword;
  std::string RoomLow;
  std::string RoomHigh;
  char HasDefault = ' ';
  char RoomOddEvenFlag = ' ';
  std::string AddonLow;
  std::string AddonHigh;
  char BaseAlternate = ' ';
  std::uint8_t AliasType = ' ';
  char LacsIndicator = ' ';
  std::string ExtraText;
  std::string FirmName;
  std::string NoteText;

 private:
  static std::string RoomNumberText(const std::string& text);
  void UpdateKeyTailWidth(bool lengthsMustMatch);
};

// A range text in ten places: shorter texts of digits and blanks
// right-aligned with '0' (an empty text stays empty); longer texts holding
// other characters lose at most ten leading blanks.
std::string NormaliseRangeText(const std::string& text);
