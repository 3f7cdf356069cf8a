#pragma once
// One street record that the binary match selected, as the choice among
// the selected records sees it: its number and bytes, its firm name text,
// its add-on range and room kind bits, and the add-on chosen inside the
// range. Among several such choices one is picked by the add-on given on
// the mail piece, the expected firm name length and the lowest add-on.

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string>

class StreetRecordChoice {
 public:
  static constexpr std::size_t kMostNameCharacters = 127;

  // Back to the state of a new value: nothing valid, no text.
  void Clear();
  // Not valid any more; the text is released.
  void Reset();
  // Fills the value (the name cut to 127 characters); no add-on chosen.
  void Fill(std::uint32_t recordNumber, const std::uint8_t* record, std::string firmName, std::int16_t low,
            std::int16_t high, std::uint8_t roomKindBits);

  // Every accessor answers 0 (or null) until the value is filled.
  const std::uint8_t* Record() const { return valid_ ? record_ : nullptr; }
  std::int16_t Low() const { return valid_ ? low_ : 0; }
  std::int16_t High() const { return valid_ ? high_ : 0; }
  std::size_t NameLength() const { return valid_ ? firmName_.size() : 0; }
  std::uint8_t RoomKindBits() const { return valid_ ? roomKindBits_ : 0; }
  std::uint32_t RecordNumber() const { return valid_ ? recordNumber_ : 0; }
  // The chosen add-on when one is chosen, else the low end.
  std::uint16_t ChosenOrLow() const;
  void SetChosenAddon(std::uint16_t addOn) { chosen_ = addOn; }

 private:
  std::uint8_t valid_ = 0;
  std::uint32_t recordNumber_ = 0;
  const std::uint8_t* record_ = nullptr;
  std::string firmName_;
  std::int16_t low_ = 0;
  std::int16_t high_ = 0;
  std::uint16_t chosen_ = 0;
  std::uint8_t roomKindBits_ = 0;
};

// Add-ons of 30000 and above are no choice.
inline constexpr std::int16_t kLeastUnchosenAddon = 30000;

// Picks one of the choices (which may be thinned): the only one; else the
// first whose range holds the input add-on (which becomes its chosen
// add-on); else, among those whose firm name has the target length (or,
// with none, the shortest name when it is less than 8 longer), the only
// one or the one with the lowest add-on below 30000. Without a target
// length every choice stays in the running. None otherwise.
std::optional<StreetRecordChoice> PickStreetRecordChoice(std::list<StreetRecordChoice>& choices,
                                                        std::optional<std::uint16_t> inputAddon,
                                                        std::optional<std::int32_t> targetNameLength);
