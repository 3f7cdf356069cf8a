#pragma once
// One complete lookup engine as the interface layer uses it: the engine
// and what the layer keeps between calls on it - the previous inquiry's
// lookup data and last-line text, the positions of the city, street and
// record browse calls, the standard-cities reader the standardization
// reads and the ZIP+4 detail-record list. The open builds one or more; the
// pool lends each to one call at a time, so nothing in it is locked.
//
// Every construction adds one unit to the lookup pool through the pool
// hook. The detail layer's process-wide tables (the state-of-prefix table
// the detail records read) are released once, when the last interface
// goes away.

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "database/access/zip_index_list.h"
#include "database/reverse/po_box_detail_cursor.h"
#include "database/reverse/rural_route_detail_cursor.h"
#include "database/reverse/state_city_cursor.h"
#include "database/reverse/street_detail_cursor.h"
#include "database/reverse/zip4_detail_record.h"
#include "lookup/zip5.h"
#include "tarnwick/tarnwick.h"

class StandardCitiesFile;
class Zip4ReverseLookup;
struct DetailRecord;

namespace vqm {

class LookupData;

// Called once by every interface construction: the unit it adds to the
// pool of lookup interfaces. Null (the default) adds nothing.
void SetLookupPoolHook(std::function<void()> hook);
// The number of interfaces alive in the process.
int LiveLookupInterfaces();
// Deletes the detail layer's process-wide tables.
void ReleaseDetailLayerBuffers();

class AddressLookupInterface : public ZIP5 {
 public:
  static constexpr int kBrowseCities = 128;

  // The two arguments are the engine's and of no consequence (the layer
  // passes 0 and 0).
  AddressLookupInterface(std::int32_t first, std::int32_t second);
  ~AddressLookupInterface() override;
  AddressLookupInterface(const AddressLookupInterface&) = delete;
  AddressLookupInterface& operator=(const AddressLookupInterface&) = delete;

  // Forwards to the engine's address processing.
  bool ProcessAddress(LookupData* data, std::int32_t value) override { return ZIP5::ProcessAddress(data, value); }

  // One lookup of data, timed "LookupTheAddress": the engine's LookUpABL
  // with the arguments in their order and the report on, then, unless the
  // nine-digit path answered it, the standardized address ("BuildStandard
  // ization") from this interface and its standard-cities reader.
  void LookupTheAddress(LookupData* data, std::int32_t callerWord, std::int32_t sequence, std::int32_t requestType,
                        DetailRecord* detail, std::int32_t mode);

  std::shared_ptr<LookupData> PreviousLookupData() const { return previousData_; }
  void SetPreviousLookupData(std::shared_ptr<LookupData> data) { previousData_ = std::move(data); }
  void SetPreviousLastLine(const std::string& text);
  const std::string& PreviousLastLine() const { return previousLastLine_; }
  // Removes the engine's step timers while step timing is on; nothing
  // otherwise.
  void ClearStepTimings();

  const StandardCitiesFile* StandardCities() const { return standardCities_.get(); }
  Zip4ReverseLookup& DetailRecordList() { return *detailRecords_; }
  LookupData* CurrentLookupData() const { return currentLookupData_; }

  // The browse state (the browse calls give it its meaning).
  struct CityBrowseEntry {
    std::int32_t first = -1;
    std::int32_t second = -1;
  };
  struct CityBrowsePosition {
    std::int32_t entry = -1;
    std::array<char, 6> zipText{};
    std::int32_t zip = 0;
    std::int32_t entryCount = -1;
    std::int32_t cityIndex = -1;
    std::int32_t further = 0;
  };
  struct StreetBrowse {
    std::int32_t stage = 0;
    std::array<std::int32_t, 3> counters{};
    std::int32_t streetZip = 0;
    std::int32_t poBoxZip = 0;
    std::int32_t routeZip = 0;
    std::uint8_t routeReaderState = 0;
    // The browse readers' cursors, each on the ZIP Code above it, and the
    // street reader's switch for one record per street.
    StreetDetailCursor streetCursor;
    PoBoxDetailCursor poBoxCursor;
    RuralRouteDetailCursor routeCursor;
    std::uint8_t oneRecordPerStreet = 0;
  };
  struct DetailListPosition {
    std::int32_t word = 0;
    std::uint8_t readerSwitch = 0;
  };
  std::array<CityBrowseEntry, kBrowseCities> cityTable{};
  CityBrowsePosition cityBrowse;
  std::array<std::int32_t, 3> crossReferenceCursor{0, 0, -1};
  StreetBrowse streetBrowse;
  // The city browse's walk of a state's cities.
  StateCityCursor stateCities;
  std::string browseKey;
  std::string cityKeyFilter;
  DetailListPosition detailPosition;
  std::map<std::int32_t, std::shared_ptr<Zip4DetailRecord>> detailMap;
  std::map<std::int32_t, std::shared_ptr<Zip4DetailRecord>>::iterator detailMapPosition = detailMap.end();
  ZipIndexList browseZips;
  std::int32_t browseMode = 0;
  std::string targetStreet;
  std::uint8_t busy = 0;
  std::uint8_t reserved = 0;
  std::int32_t scrollPosition = 0;
  // The caller's switches of the inquiry running on this interface, so
  // that inquiries on other interfaces never see them: keep every
  // candidate record of the lookup, order detail records the alternate
  // way, compute the five-digit indicator from the city's ZIP Codes.
  bool candidateList = false;
  bool alternateOrder = false;
  bool fiveDigitCheck = false;
  // The candidates of the last inquiry's stack past the tenth, for the
  // scroll inquiry.
  std::list<Zip4DetailRecord> overflowRecords;
  // The city list of z4ctyget and z4ctynxt beside cityTable and
  // cityBrowse: whether it is a ZIP Code's list (else the empty list an
  // empty key leaves), and the name and six-character key of the ZIP
  // Code's last-line city.
  bool cityListOfZip = false;
  std::string cityLastLineName;
  std::array<char, 7> cityLastLineKey{};

  // The record walk over browseZips: the entry being walked (End() once
  // the walk is over); the record kind read next for it is
  // streetBrowse.stage (0 street, 1 PO Box, 2 route, 3 general delivery,
  // 4 done). Puts the walk back on the first entry, every reader
  // unpositioned, with no browse key.
  ZipIndexList::Entries::iterator browseCursor = browseZips.End();
  void RestartBrowse();
  // The street-name listing: one record per distinct street text in byte
  // order of the texts, and the entry delivered next (while it is filled
  // streetBrowse.oneRecordPerStreet is set).
  std::map<std::string, ADDR_REC> streetNames;
  std::map<std::string, ADDR_REC>::iterator streetNameCursor = streetNames.end();

  // The OCR inquiry: the lookup mode for the kind of its candidate block.
  static constexpr std::int32_t kCandidateModeA = 5;
  static constexpr std::int32_t kCandidateModeB = 6;
  static constexpr std::int32_t kCandidateModeNone = 0;
  // Kind 0 gives mode A, kind 1 mode B, any other kind none.
  static std::int32_t CandidateModeCode(std::int32_t kind);

  // The list the scroll inquiry pages: none, the cross-reference list
  // (DetailRecordList()), the ZIP+4 detail list of an inquiry (the
  // database's walker) or the inquiry's overflow candidates; with the
  // detail return code its pages show and the order it was made with, so
  // that each interface's pages keep their own list's code and order.
  enum class PageList : std::uint8_t { kNone, kCrossReference, kInquiryDetails, kOverflow };
  PageList pageList = PageList::kNone;
  std::uint8_t pageListCode = 0;
  bool pageListAlternateOrder = false;
  // Leaves list for the pages, from its first record on.
  void LeavePageList(PageList list, std::uint8_t code, bool alternateOrder) {
    pageList = list;
    pageListCode = code;
    pageListAlternateOrder = alternateOrder;
    scrollPosition = 0;
  }

 private:
  std::unique_ptr<StandardCitiesFile> standardCities_;
  std::shared_ptr<LookupData> previousData_;
  std::string previousLastLine_;
  LookupData* currentLookupData_ = nullptr;
  std::unique_ptr<Zip4ReverseLookup> detailRecords_;
};

}  // namespace vqm
