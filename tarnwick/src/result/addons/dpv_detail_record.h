#pragma once
// The DPV detail of one lookup: blank-filled indicator bytes. Byte 8 is the
// DPV confirmation indicator; the bytes a reset of the assignment blanks are
// listed once here.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

struct DpvDetailRecord {
  static constexpr std::size_t kSize = 32;
  static constexpr std::size_t kConfirmation = 8;
  static constexpr std::array<std::size_t, 12> kAssignmentBytes{8, 10, 11, 13, 15, 17, 19, 21, 23, 25, 29, 31};

  DpvDetailRecord() { bytes.fill(' '); }

  char Confirmation() const { return bytes[kConfirmation]; }

  std::array<char, kSize> bytes{};

  // The code-4 indicator.
  static constexpr std::size_t kCode4Letter = 11;
  // The positions of the table requests (byte 1 when asked for) and answers
  // among the bytes above; the "dph.hsz" value and the "dph.hsr" code are
  // bytes, blank before a probe.
  static constexpr std::size_t kHscRequest = 9, kHscResult = 10;
  static constexpr std::size_t kHsvRequest = 12, kHsvResult = 13;
  static constexpr std::size_t kHsxRequest = 14, kHsxResult = 15;
  static constexpr std::size_t kHspRequest = 16, kHspResult = 17;
  static constexpr std::size_t kHsuRequest = 18, kHsuResult = 19;
  static constexpr std::size_t kHsnRequest = 20, kHsnResult = 21;
  static constexpr std::size_t kHstRequest = 22, kHstResult = 23;
  static constexpr std::size_t kHsyRequest = 24, kHsyResult = 25, kHszValue = 26;
  static constexpr std::size_t kHsrRequest = 27, kHsrCode = 28;
  static constexpr std::size_t kConfirmationCopy = 29;
  static constexpr std::size_t kHsdRequest = 30, kHsdResult = 31;

  // Every table request, in the order above.
  static constexpr std::array<std::size_t, 10> kRequests{kHscRequest, kHsvRequest, kHsxRequest, kHspRequest,
                                                         kHsuRequest, kHsnRequest, kHstRequest, kHsyRequest,
                                                         kHsrRequest, kHsdRequest};
  bool Requested(std::size_t request) const { return bytes[request] == 1; }
  void SetRequested(std::size_t request, bool on) { bytes[request] = on ? 1 : 0; }

  // The keys of the DPV query and its further answers: texts blank-padded
  // without terminator, flags 0/1.
  std::array<std::uint8_t, 8> deliveryPointKey{};  // most significant first
  std::array<char, 10> primaryNumber = Blanks<10>();
  std::array<std::uint8_t, 20> keyDigest{};
  std::array<char, 5> unitDesignator = Blanks<5>();
  std::array<char, 10> unitNumber = Blanks<10>();
  std::array<char, 9> zip4Text = Blanks<9>();
  std::array<char, 4> carrierRouteCode = Blanks<4>();
  bool rdiRequested = false;
  bool retryConfirmed = false;
  bool hsrRequiresUnit = false;
  bool unitDroppedRetry = false;
  bool hsrVoidsConfirmation = false;
  // Set by the DPV step: footnote TA and confirmation 'S'.
  bool taSwitch = false;

  // The secondary designator and number of the query are all blanks.
  bool KeyIsBlank() const { return IsBlank(unitDesignator) && IsBlank(unitNumber); }

  template <std::size_t N>
  static constexpr std::array<char, N> Blanks() {
    std::array<char, N> text{};
    text.fill(' ');
    return text;
  }
  template <std::size_t N>
  static bool IsBlank(const std::array<char, N>& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
  }

  // Every field back to its value after construction.
  void Clear() { *this = DpvDetailRecord(); }
  // The ZIP Code and add-on as nine digits ("%5.5u%4.4u"), cut at nine.
  void SetZip4Text(unsigned zip, unsigned addon);
  // The confirmation is 'Y', 'D' or 'S'.
  bool IsConfirmed() const;
};

// A NUL-terminated text into a field of 4, 9 or 10 characters: up to the
// NUL or the width, the rest blanks, no terminator.
void CopyBlankPadded4(char* field, const char* text);
void CopyBlankPadded9(char* field, const char* text);
void CopyBlankPadded10(char* field, const char* text);
