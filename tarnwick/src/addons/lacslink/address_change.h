#pragma once
// Turns the delivery-point code of a LACSLink conversion (ZIP Code 5,
// add-on 4, delivery point 2) into a complete new address. The ZIP+4 address
// ranges of the code's ZIP+4 come from the reverse-nine file (option kLacsReverseNine on)
// or from the directory's ZIP+4 reverse lookup (option kLacsReverseNine off); each range
// is expanded into the delivery points whose code is the key, one candidate
// record is built per distinct delivery point, one candidate is chosen by a
// fixed sequence of rules and finished: unit, check digit, delivery line and
// last line. All work happens in the constructor; the object serves one
// conversion on the calling thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "addons/lacslink/reverse9_esd.h"
#include "addons/lacslink/reverse9_expanded_record.h"
#include "addons/lacslink/t_record.h"

class Zip4ReverseLookup;

namespace ncla {

inline constexpr std::uint32_t kLastLineCityStateFileNumber = 13;
inline constexpr std::uint32_t kZipCrossCityStateFileNumber = 32;

// The outcomes of a conversion.
inline constexpr std::int32_t kAddressChanged = 0;
inline constexpr std::int32_t kAddressAmbiguous = 1;
inline constexpr std::int32_t kAddressNoCandidate = 2;
inline constexpr std::int32_t kAddressChangeRunning = 3;

class AddressChange {
 public:
  // key: 11 characters; callerSecondary: 8 characters; detailSource: the
  // directory's ZIP+4 reverse lookup, used only when option kLacsReverseNine is off (may
  // be null); sha2: the LACSLink set digests its keys with SHA-256.
  AddressChange(const char* key, const char* callerSecondary, Zip4ReverseLookup* detailSource, std::uint8_t sha2);
  virtual ~AddressChange() = default;
  AddressChange(const AddressChange&) = delete;
  AddressChange& operator=(const AddressChange&) = delete;

  // 0 converted, 1 no single or finishable candidate, 2 no candidate.
  std::int32_t Status() const { return status_; }
  // The chosen record (empty unless a candidate was chosen).
  std::shared_ptr<TRecord> GetResult() const { return result_; }
  std::shared_ptr<TRecord> GetRecord() const { return result_; }
  // The candidates in build order.
  const std::vector<std::shared_ptr<TRecord>>& Candidates() const { return candidates_; }

 private:
  void CollectRanges();
  void ConvertDirectoryRecords();
  void BuildAddresses(Reverse9ExpandedRecord& range);
  bool LookupLastLineCity(TRecord& candidate, const char* lastLine);
  bool LookupZipCity(TRecord& candidate);
  bool ChooseNumericPrimary();
  bool ChoosePoBox();
  bool ChooseBySecondary();
  bool ChooseConfirmed(int mode);
  void FinishResult();
  void BuildLastLine();
  bool Choose();

  std::int32_t status_ = kAddressChangeRunning;
  std::array<char, 11> key_{};
  std::shared_ptr<Reverse9ExpandedRecord> current_;
  std::vector<std::shared_ptr<Reverse9ExpandedRecord>> ranges_;
  std::array<char, 8> callerSecondary_{};
  bool unitUsed_ = false;
  std::shared_ptr<Reverse9Esd> reverse9_;
  std::shared_ptr<TRecord> result_;
  std::vector<std::shared_ptr<TRecord>> candidates_;
  // The primary and secondary numbers of the candidates, to tell a new
  // address from one another range gave already.
  std::set<std::pair<std::array<char, 10>, std::array<char, 8>>> candidateNumbers_;
  Zip4ReverseLookup* detailSource_ = nullptr;
  std::uint8_t sha2_ = 0;
};

// A fixed-width number field moved left past its leading blanks and
// zeros (all blanks when nothing else is in it).
void LeftJustifyNumber(char* field, std::size_t width);

}  // namespace ncla
