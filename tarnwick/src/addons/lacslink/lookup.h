#pragma once
// One LACSLink conversion: an old address (ZIP Code and delivery line) is
// hashed into a key digest, tested against the presence table and looked up
// in the hashed tables; the delivery-point code found there is turned into
// the new address by the address change, directly or through the code's
// translations. The output record holds the new address and the return
// code text of the conversion.
//
// The digest kind and the data date come from the header file, read once
// per process under a guard by the first lookup that finds it unread. A
// lookup serves one address on one thread; its tables share the memory
// images of the preloaded set.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "addons/dpv/key_digest.h"
#include "addons/lacslink/header_file.h"
#include "addons/lacslink/record_tables.h"
#include "result/addons/lacs_lookup_output.h"

class Zip4ReverseLookup;

namespace ncla {
class AddressChange;
}  // namespace ncla

namespace lacs {

// The status of a conversion and its return code text.
enum LacsStatus : std::int32_t {
  kLacsInvalid = 0,
  kLacsConverted = 1,
  kLacsNoRecord = 2,
  kLacsNoNewAddress = 3,
  kLacsConvertedWithoutSecondary = 4,
  kLacsCodeNine = 6,
};
// "Invalid" for a status outside the table.
std::string_view LacsStatusText(std::int32_t status);

// The address key: ZIP Code (5) and address line (50), blank-filled.
class AddressZip {
 public:
  static constexpr std::size_t kZipWidth = 5;
  static constexpr std::size_t kAddressWidth = 50;

  AddressZip() { chars_.fill(' '); }
  virtual ~AddressZip() = default;
  // The first 5 characters of the text (fewer when it ends sooner).
  void SetZip(std::string_view zip);
  // The first 50 characters of the line.
  void SetAddress(std::string_view line);
  const char* data() const { return chars_.data(); }
  std::size_t size() const { return chars_.size(); }
  std::string_view View() const { return std::string_view(chars_.data(), chars_.size()); }

 private:
  std::array<char, kZipWidth + kAddressWidth> chars_;
};

class Lookup {
 public:
  // Builds the tables (process default access) and reads the header once
  // per process: expectSha256 is the digest kind the DPV data set uses; a
  // header of the other kind makes the data date "99999999".
  Lookup(bool expectSha256, bool abbreviateCity);
  virtual ~Lookup();
  Lookup(const Lookup&) = delete;
  Lookup& operator=(const Lookup&) = delete;

  // Converts the address; true when it was converted (status 1 or 4).
  // False at once, with the output untouched, when a needed table is not
  // open.
  bool Convert(const std::string& addressLine, const std::string& primary, const std::string& secondary,
               const std::string& designator, const std::string& zip, Zip4ReverseLookup* directory);
  // Whether the street is one of the LACSLink streets of the ZIP Code.
  // Directional codes are 1 to 8 (N, S, E, W, NE, NW, SE, SW), others none.
  bool IsLacsStreet(const std::string& streetName, const std::string& suffix, const std::string& zip, bool exact,
                    std::int32_t postDirectional, std::int32_t preDirectional);
  // The exact comparison, or a tolerant one of texts of equal length.
  static bool TextMatches(const std::string& input, const std::string& table, bool exact);

  LookupOutput& GetOutput() { return output_; }
  std::int32_t Status() const { return status_; }
  // The key as the last conversion hashed it.
  const AddressZip& Key() const { return addressZip_; }

  // The process-wide state.
  static std::string DataDate();
  static bool UsesSha256();
  static void ResetState();

  // Steps of Convert.
  bool TestKeyPresence();
  bool LookupAndConvert();
  void RetryWithoutSecondary();
  bool ApplyAddressChange(LookupOutput& output, const std::string& code);
  bool ConvertThroughTranslations();
  void FillOutput(LookupOutput& output, const ncla::AddressChange& change);
  // Whether the street record in the street table's image matches.
  bool MatchStreetRecord(const std::string& streetName, const std::string& suffix, bool exact,
                         std::int32_t postDirectional, std::int32_t preDirectional);

 private:
  void ReadHeaderOnce(bool expectSha256);
  bool TablesAreOpen();
  void PrepareKey();

  KeyDigestBytes keyDigest_;
  std::array<char, 10> primary_;
  std::array<char, 4> designator_;
  std::array<char, 8> secondary_;
  std::array<char, 11> convertedCode_;
  std::array<char, 8> hint_;
  ncla::ElevenDigitZipTranslation translations_;
  AddressZip addressZip_;
  LlkHsl presence_;
  CdData header_;
  StreetName streets_;
  bool abbreviateCity_;
  ncla::Lcd lcd_;
  LookupOutput output_;
  std::int32_t status_ = kLacsInvalid;
  std::string cutLine_;
  std::string addressLine_;
  std::string workingLine_;
  std::string zipText_;
  bool secondAttempt_ = false;
  Zip4ReverseLookup* directory_ = nullptr;
};

}  // namespace lacs

// The string of exactly the first 11 (12) characters.
std::string StringFromChars11(const char* chars);
std::string StringFromChars12(const char* chars);
