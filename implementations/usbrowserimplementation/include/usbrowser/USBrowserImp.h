#pragma once
// The browser task: a matching module, a browse query over it and the
// matching preferences, rebuilt together; the answer of the last resolve,
// which the accessors read; and the walk over every street of a ZIP Code,
// whose streets wait as pending rows.
//
// Results are HRESULT codes: 0, E_FAIL when nothing is left to resolve, the
// data are not loaded or a walk fails, E_UNEXPECTED when a query step
// raises, or the data load's own code. One thread at a time.

#include <deque>
#include <memory>
#include <string>

#include "addressbrowsing/BrowsingOutput.h"
#include "addressbrowsing/ItemInfo.h"

namespace AddressBrowsing {
class CZipQuery;
}
namespace AddressMatching::MatchingLogic {
class CMatchingModule;
class CMatchingPrefs;
}  // namespace AddressMatching::MatchingLogic

namespace USImplementation {

class USBrowserImp {
 public:
  // Browse levels of an answer.
  static constexpr int kLevelState = 1;
  static constexpr int kLevelCity = 2;
  static constexpr int kLevelStreet = 4;
  static constexpr int kLevelRange = 8;
  // The data-file type of the ZIP+4 address data.
  static constexpr int kAddressData = 1;

  USBrowserImp();
  virtual ~USBrowserImp();
  USBrowserImp(const USBrowserImp&) = delete;
  USBrowserImp& operator=(const USBrowserImp&) = delete;

  // New module, query and preferences; the data must be loaded again. The
  // answer stays until the next resolve.
  void RebuildEngine();
  // Loads the data file of the type once per engine: the load's code on the
  // first call, 0 once loaded or when the module holds it already.
  int Initialize(int dataFileType);
  int Reset();
  // The query lists the entries of its current level.
  int ExpandCurrentLevel();
  // Whether number lies in the range low..high (low alone when high is
  // empty) with the parity code; empty texts on both sides count as inside.
  int IsNumberInRange(const std::string& low, const std::string& high, int parity, const std::string& number,
                      bool* inside);
  // A new search from the query's components, resolved to its first entry.
  int Search(bool discardPending);
  // Descends from the selected entry (or with the input as it stands) and
  // resolves; count: the entries of the new level, -1 while a walk runs or
  // when the result is a failure.
  int SearchNext(int* count, bool discardPending);
  // Starts the walk over every street of the query's ZIP Code (the streets
  // with a location in that ZIP Code, each down to its ranges).
  int BrowseFromZip();
  int ClearQuery();
  // The next entry of the current level becomes the answer (during a walk,
  // the next pending street once the level is used up). An exception is
  // not caught here.
  int ResolveCurrentItem();
  bool HasMoreResults() const;
  int GetBrowseLevel() const;
  void SetQueryFlag(int value);
  // Clamped to 0..3; the preference setter's result.
  int SetCasing(int value);
  int GetEntryCount() const;
  void SelectEntry(int index);
  int GetSelectedEntry() const { return selected_; }
  bool IsWalkActive() const { return walkActive_; }
  bool IsLoaded() const { return loaded_; }

  char GetRecordTypeLetter() const;
  std::string GetFirmAsEntered() const;
  void SetFirm(const std::string& text);
  std::string GetUrbanization() const;
  void SetUrbanization(const std::string& text);
  std::string GetAddressLine1() const;
  void SetAddressLine1(const std::string& text);
  std::string GetAddressLine2() const;
  void SetAddressLine2(const std::string& text);
  std::string GetCity() const;
  void SetCity(const std::string& text);
  int GetAnswerNumber() const;
  bool GetAnswerMark() const;
  std::string GetState() const;
  void SetState(const std::string& text);
  std::string GetZip() const;
  void SetZip(const std::string& text);
  std::string GetLastLine() const;
  void SetLastLine(const std::string& text);
  std::string GetPrimaryLow() const;
  void SetPrimary(const std::string& text);
  std::string GetPrimaryHigh() const;
  int GetPrimaryParity() const;
  std::string GetPreDirectional() const;
  void SetPreDirectional(const std::string& text);
  std::string GetStreetName() const;
  void SetStreetName(const std::string& text);
  std::string GetPostDirectional() const;
  void SetPostDirectional(const std::string& text);
  std::string GetSuffix() const;
  void SetSuffix(const std::string& text);
  std::string GetUnitDesignator() const;
  void SetUnitDesignator(const std::string& text);
  std::string GetSecondaryLow() const;
  void SetUnitNumber(const std::string& text);
  std::string GetSecondaryHigh() const;
  int GetSecondaryParity() const;
  void SetParsedComponents(bool value);
  std::string GetQueryKeyText() const;
  int GetComparisonState() const;
  std::string GetAnswerNote() const;
  // The city and state of a ZIP Code; both empty for one the data lack.
  void GetEntryTexts(int index, std::string& first, std::string& second) const;
  // Three digits, zero-filled.
  std::string GetCountyNumber() const;
  std::string GetCarrierRoute() const;
  std::string GetCongressionalDistrict() const;
  std::string GetRecordText() const;
  bool GetRecordFlag() const;
  bool GetLacsCoded() const;
  std::string GetKeyListText() const;
  std::string GetAnswerText() const;

  // The names the browse dialog uses.
  int EnsureDataFile(int dataFileType) { return Initialize(dataFileType); }
  int Next() { return ResolveCurrentItem(); }
  // The typed input shown as one parsed entry, which becomes the answer.
  int ParseInput(bool reset);
  // A new search resolved to its first entry; count: the entries found, -1
  // during a walk or when nothing was found.
  int Search(int* count, bool reset);
  int ClearInput();
  void SetSoundsLike(int value) { SetQueryFlag(value); }
  void SetKeepInput(bool value) { SetParsedComponents(value); }
  void SetAddress1(const std::string& text) { SetAddressLine1(text); }
  void SetAddress2(const std::string& text) { SetAddressLine2(text); }
  void SetSecondary(const std::string& text) { SetUnitNumber(text); }
  int GetLevel() const { return GetBrowseLevel(); }
  char GetRecordType() const { return GetRecordTypeLetter(); }
  int GetCityCode() const { return GetAnswerNumber(); }
  char GetCityFlag() const { return GetAnswerMark() ? 1 : 0; }
  std::string GetZipText() const { return GetZip(); }
  std::string GetDescription() const { return GetQueryKeyText(); }
  // The answer's firm (not the note).
  std::string GetFirm() const;
  std::string GetStateName() const;

  // The answer of the last resolve (an empty one before the first).
  const AddressBrowsing::CBrowsingOutput& Answer() const;
  AddressBrowsing::CZipQuery& Query() { return *query_; }

 private:
  struct PendingRow {
    std::string preDirectional, streetName, suffix, postDirectional, city, state, zip;
  };

  // Initialize ran and loaded the data file without error.
  bool DataLoaded() const { return loaded_ && loadResult_ == 0; }
  void EndWalk();
  void TakeSelectedEntry();
  void AddPendingRow(const std::string& city, const std::string& state, const std::string& zip);
  bool TakePendingRow();
  int WalkStreets(const std::string& zip);
  int QueueStreetsOfZip(const std::string& city, const std::string& state, const std::string& zip);
  bool LevelEndsAtTheStreet() const;
  int ListStreetsOfZip(int& count);
  void FillAnswer(const AddressBrowsing::ItemPtr& item, AddressBrowsing::CBrowsingOutput& answer);

  int loadResult_ = 0;
  bool loaded_ = false;
  bool walkActive_ = false;
  int selected_ = -1;
  std::shared_ptr<AddressMatching::MatchingLogic::CMatchingPrefs> prefs_;
  std::shared_ptr<AddressBrowsing::CZipQuery> query_;
  std::shared_ptr<AddressMatching::MatchingLogic::CMatchingModule> module_;
  std::unique_ptr<AddressBrowsing::CBrowsingOutput> answer_;
  std::unique_ptr<std::deque<PendingRow>> pending_;
};

}  // namespace USImplementation
