#pragma once
// What the DPV steps leave in a result: the DPV letters, the footnote
// flags and footnotes with the code most recently set, the DPV step's
// flags, the inquiry's DPV inputs, the room lists to walk later, and the
// ZIP-on-file indicator with the ZIP-source word.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "result/addons/dpv_detail_record.h"
#include "result/addons/dpv_footnotes.h"
#include "support/fixed_text.h"

struct ResultDpvFields {
  std::uint8_t GetDpvStepFlag() const { return dpvStepFlag; }
  void SetDpvStepFlag(int flag) { dpvStepFlag = flag != 0 ? 1 : 0; }
  std::string_view LastDpvFootnoteCode() const { return FixedText(lastDpvFootnoteCode); }

  DpvDetailRecord dpv;
  std::array<std::uint8_t, 25> dpvFootnoteFlags{};
  dpv::Footnotes dpvFootnotes;
  std::uint8_t dpvStepFlag = 0;
  // Kept with the footnote flags: the code most recently set.
  std::array<char, 3> lastDpvFootnoteCode{};
  // The DPV inquiry's inputs that a full lookup's matching sets: the
  // address is military (footnote F1), gets no add-on (A1 instead of AA),
  // or is to get no DPV lookup (A1 without a lookup).
  std::int32_t militaryAddress = 0;
  std::uint8_t nonDeliverable = 0;
  std::uint8_t noDpvLookup = 0;
  // The room lists that gave no add-on or a default one, to be walked
  // later: the list, its entry count and the ZIP Code.
  struct PendingRoomList {
    const std::uint8_t* list = nullptr;
    std::int32_t count = 0;
    std::int32_t zip = 0;
  };
  std::vector<PendingRoomList> pendingRoomLists;
  void AddRoomList(const std::uint8_t* list, std::int32_t count, std::int32_t zip) {
    pendingRoomLists.push_back({list, count, zip});
  }
  // Set when DPV decided among several secondary candidates.
  std::uint8_t dpvChoiceFlag = 0;
  // The DPV step's ZIP-on-file indicator, and the ZIP-source word of the
  // input side.
  std::uint8_t dpvZipOnFile = 0;
  std::int32_t zipSourceWord = 0;
};
