#pragma once
// The tables a reverse-nine lookup reads and the decoding of its entries
// into detail records.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "Reverse9Record.h"
#include "errorhandling/GenericError.h"
#include "ncoalinkserver/NcoaLinkDataAccessor.h"
#include "ncoalinkserver/NcoaLinkReverse9Table.h"
#include "platform/cstring.h"

namespace MoravexLib {

using ErrorHandling::CGenericError;

// Table identifier to table, as the data manager handed them out.
using NcoaTableMap = std::map<int, std::shared_ptr<NcoaLink::CNcoaLinkDataAccessor>>;

// What a lookup reports for an entry that does not decode, followed by what
// is wrong and in which file: an entry number outside its table, a text
// outside the base-40 alphabet, an add-on above 9999, a city or
// urbanization line cut short or holding control characters.
inline constexpr char kReverse9ParseFailure[] = "Failure parsing reverse 9 record.";

class CNcoaLinkReverse9Lookup {
 public:
  // Takes the eleven tables out of the map (a missing one as empty).
  CGenericError AcquireTables(NcoaTableMap& map);
  CGenericError ReleaseTables();
  bool HasTables() const { return reverseNine_ != nullptr; }

  // Every record filed under the key's number, in file order; none for a
  // key that reads as 0.
  CGenericError GetRecords(const platform::CString& key, std::deque<Reverse9Record>& out) const;
  // Appends the record of one entry; false (nothing appended, problem says
  // what is wrong and in which file) when the entry does not decode.
  bool DecodeEntry(const NcoaLink::CNcoaLinkReverse9Entry& entry, const platform::CString& key,
                   std::deque<Reverse9Record>& out, std::string& problem) const;
  // The city and state of the record's last line, or else of its ZIP Code;
  // false when the line found does not hold them whole.
  bool FillCityState(Reverse9Record& record, const platform::CString& key, std::string& problem) const;

 private:
  // Entry v (1 first) of a flat text table; nothing changed for 0.
  static bool ReadText(NcoaLink::CNcoaLinkFlatTable* table, const char* file, std::uint64_t v, int characters,
                       platform::CString& out, std::string& problem);
  bool FillUrbanization(Reverse9Record& record, const platform::CString& key, std::string& problem) const;

  std::shared_ptr<NcoaLink::CNcoaLinkReverse9Table> reverseNine_;
  std::shared_ptr<NcoaLink::CNcoaLinkFlatTable> secondary_;
  std::shared_ptr<NcoaLink::CNcoaLinkFlatTable> primaryNumber_;
  std::shared_ptr<NcoaLink::CNcoaLinkFlatTable> descriptor_;
  std::shared_ptr<NcoaLink::CNcoaLinkFlatTable> suffix_;
  std::shared_ptr<NcoaLink::CNcoaLinkFlatTable> lastLine_;
  std::shared_ptr<NcoaLink::CNcoaLinkFlatTable> carrierId_;
  std::shared_ptr<NcoaLink::CNcoaLinkFlatTable> streetName_;
  std::shared_ptr<NcoaLink::CNcoaLinkKeyedTable> cityStateLastLine_;
  std::shared_ptr<NcoaLink::CNcoaLinkKeyedTable> zipToCityState_;
  std::shared_ptr<NcoaLink::CNcoaLinkKeyedTable> urbanization_;
};

// The key text read as a decimal number: leading white space, an optional
// sign, the digits up to the first other character (held to the 32-bit
// range); 0 when no digit follows.
std::int32_t Reverse9KeyNumber(const platform::CString& key);

}  // namespace MoravexLib
