#pragma once
// The "Address Browser" dialog (template 129): a person looks up addresses in
// the ZIP+4 data by hand. It owns a browser task of its own, shows an
// original address of three lines, offers four search fields (City/St/ZIP,
// Street, Primary, Secondary), lists states, cities and streets in the
// location list and ZIP+4 ranges in the range list, and shows the range the
// user picks as the result address. Nothing the user picks goes back to the
// host.
//
// The dialog runs its modal loop on a thread of its own (RunModal); a host
// thread hands it a new address (PostRequest) or asks it to close
// (RequestClose). Everything else runs on the dialog thread.
//
// Sources: AddressBrowsingDlg.cpp (window, template, message map, data
// exchange, hand-shake), BrowseSearch.cpp (the search cycle),
// EntrySelection.cpp (finding, opening and showing entries),
// HostRequests.cpp (initialisation and host requests), DialogCommands.cpp
// (buttons, edits, keys, resizing) and QuerySteps.cpp (queries, history and
// row matching).

#include <cstddef>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "addressbrowsing/BrowsingOutput.h"
#include "browsedialog/AddressBrowsingLister.h"
#include "browsedialog/VidorUvorodControls.h"
#include "platform/cstring.h"
#include "platform/cwnd.h"
#include "usbrowser/BrowseDialog.h"
#include "usbrowser/USBrowserImp.h"

namespace AddressBrowsing::BrowsingDialog {

using platform::BOOL;
using platform::CString;
using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::WPARAM;

// Resources of the dialog.
constexpr int kBrowseDialogTemplateId = 129;
constexpr int kIconBrowser = 102;
constexpr int kIconHost = 36464;

// Control ids of template 129.
constexpr int kIdCityStZip = 1037;
constexpr int kIdStreet = 1038;
constexpr int kIdPrimary = 1039;
constexpr int kIdSecondary = 1040;
constexpr int kIdFind = 1033;
constexpr int kIdClear = 1030;
constexpr int kIdUpdate = 1002;
constexpr int kIdCancel = 2;
constexpr int kIdOk = 1;
constexpr int kIdLocationList = 1032;
constexpr int kIdRangeList = 1045;
constexpr int kIdOriginalText = 1048;
constexpr int kIdResultText = 1049;

// The host's request: lParam is the address of a USImplementation::BrowseRequest.
constexpr UINT kHostRequestMessage = platform::WM_APP + 2000;

// Level masks the lists are given at initialisation.
constexpr unsigned kLocationLevelMask = 7;
constexpr unsigned kRangeLevelMask = 8;
// Roles of the two lists.
constexpr int kRoleLocationList = 1;
constexpr int kRoleRangeList = 2;
// Serial numbers up to this one are rows the dialog makes itself; "(All)" is 0.
constexpr int kLastSyntheticSerial = 10;
constexpr int kAllRowSerial = 0;
// Kinds of "(All)" row.
constexpr int kAllRowForLocations = 0;
constexpr int kAllRowForRanges = 1;
// The split between the two lists lies at most this far below the top.
constexpr int kMaxListSplit = 400;
constexpr const char* kNoOriginalAddress = "No original address available.";

// The compiled-in template 129, registered with the window layer on first use.
const platform::DialogTemplate& BrowseDialogTemplate();

// One step of the browsing history: the texts of a typed search, or the
// entry that was opened.
struct BrowseStep {
  BrowseStep() = default;
  explicit BrowseStep(EntryPtr opened) : entry(std::move(opened)) {}
  BrowseStep(const CString& line1Text, const CString& line2Text, const CString& lastLineText, const CString& streetText,
             const CString& primaryText, const CString& secondaryText)
      : line1(line1Text),
        line2(line2Text),
        lastLine(lastLineText),
        street(streetText),
        primary(primaryText),
        secondary(secondaryText) {}

  // The six texts only; the entry is not compared.
  bool operator==(const BrowseStep& other) const;

  CString line1;
  CString line2;
  CString lastLine;
  CString street;
  CString primary;
  CString secondary;
  EntryPtr entry;
};

// The non-empty texts with the separator between each two.
std::string JoinNonEmptyTexts(const std::vector<std::string>& texts, char separator);
CString JoinNonEmptyTexts(const std::vector<CString>& texts, const char* separator);

class CAddressBrowsingDlg : public VokraWizard::CVidorUvorodDialog, public USImplementation::IBrowseDialog {
 public:
  static constexpr const char* kRuntimeClassName = "CAddressBrowsingDlg";

  explicit CAddressBrowsingDlg(platform::CWnd* parent = nullptr);
  ~CAddressBrowsingDlg() override;

  // Takes the host's settings and its first address (before RunModal).
  void ApplyOptions(const USImplementation::BrowseDialogOptions& options);
  void SetHostLines(const std::string& line1, const std::string& line2, const std::string& lastLine);

  // The hand-shake with the host thread.
  int RunModal(std::promise<int> ready) override;
  void PostRequest(const USImplementation::BrowseRequest* request, std::promise<int> ready) override;
  void RequestClose() override;

  const char* GetRuntimeClassName() const { return kRuntimeClassName; }
  const platform::MessageMap* GetMessageMap() const override;
  void DoDataExchange(platform::CDataExchange* dx) override;
  BOOL PreTranslateMessage(platform::MSG* msg) override;
  BOOL OnInitDialog() override;

  // Search cycle.
  void RunSearch(bool autoOpen);
  void SnapshotAnswer(const EntryPtr& entry);
  int GetListLevel() const;

  // Entry selection.
  EntryPtr FindEntryById(int serial) const;
  bool FindLocationEntryById(int serial, EntryPtr& found) const;
  void FindBestRangeRow(const CString& typedPrimary, const CString& typedSecondary, bool stripBlanks, int& bestRow,
                        int& lastPrimaryRow);
  void FindBestLocationRow(const CString& typedLine, const CString& typedName, bool stripBlanks, int& exactRow,
                           int& prefixRow);
  static int CommonPrefixLength(const CString& first, const CString& second);
  void OpenEntry(const EntryPtr& entry);
  void OpenAllRow(const EntryPtr& entry, int role);
  void ActivateRow(int serial, int role);
  void OnSelectedRowClicked(int serial, int role);
  void OnLocationSelectionChanged(int role);
  void IgnoreSyntheticRow(const EntryPtr& entry, int role);
  void TakeEntryIntoEdits(const EntryPtr& entry);
  void ShowEntryInEdits(const EntryPtr& entry);
  void ShowResultText(const EntryPtr& entry);
  void ClearResult();
  bool IsListControl(const platform::CListCtrl* list, int controlId) const;

  // Commands and keys.
  void OnFind();
  void OnClear();
  void OnUpdate();
  bool ApplyResult();
  void OnCityStZipChanged();
  void OnStreetFieldChanged();
  void DiscardRangesOffStreet();
  void OnSearchFieldFocus();
  void OnLocationListNotify(platform::NMHDR* header, LRESULT* result);
  void OnSize(UINT type, int cx, int cy);
  bool HandleListEnter(CAddressBrowsingLister* lister, platform::MSG* msg);
  bool MoveListSelection(CAddressBrowsingLister& lister, const EntryQueue& entries, int step);
  void UpdateButtons();
  void EnableFieldsByLevel();
  void SetCurrentResult(const EntryPtr& entry);

  // Initialisation and host requests.
  LRESULT OnHostRequest(WPARAM wParam, LPARAM lParam);
  void ParseOriginalAddress();

  // Query steps and row matching.
  void SetQueryFromFields(bool pushHistory, bool keepInput);
  void OpenEntryStep(const EntryPtr& entry, bool pushHistory);
  void PushHistory(const BrowseStep& step);
  void OpenStep(const BrowseStep& step, bool pushHistory, bool autoOpen);
  void SelectRows(bool notify, bool notifyIfSelected);
  static void RemoveBlanksUpper(CString& text);
  static void StripLeadingDirectional(CString& text);
  static EntryPtr MakeAllRow(const EntryPtr& entry, int kind);

  // Read-only views for the dialog's own tests and tools.
  const EntryQueue& LocationEntries() const { return m_locationEntries; }
  const EntryQueue& RangeEntries() const { return m_rangeEntries; }
  const std::deque<BrowseStep>& History() const { return m_history; }
  int Level() const { return m_level; }

 private:
  // Parts of the search cycle.
  void CollectEntries();
  void TakeFirstRange(const EntryPtr& range);
  void AddAllRows();
  void ShowSearchedRows();
  void PlaceFocusAfterSearch();
  // Parts of the entry selection.
  void ActivateRangeRow(const EntryPtr& entry);
  // Prepares the engine the same way for both query builders.
  void PrepareEngine(bool keepInput);
  // The original address text from m_originalStep.
  void SetOriginalTextFromStep();
  // Fulfils the ready promise once (under m_readyLock); false when there was
  // none to fulfil.
  bool FulfilReady();
  // The promise handed in by RunModal or PostRequest (under m_readyLock).
  void TakeReady(std::promise<int> ready, bool pending);
  // Forgets the window the host posts to and breaks a promise still pending.
  void EndRun();
  // The window host threads post to, once it is initialised.
  void PublishPostTarget();

 public:
  USImplementation::USBrowserImp m_engine;
  platform::HICON m_hIcon = nullptr;
  bool m_restartPending = false;
  bool m_closeOnUpdate = true;
  bool m_locationListDirty = false;
  bool m_rangeListDirty = false;
  bool m_showUpdate = true;
  bool m_showCancel = true;
  bool m_openedByHost = false;
  BrowseStep m_emptyStep;
  BrowseStep m_originalStep;
  BrowseStep m_currentStep;
  CString m_originalText;
  std::deque<BrowseStep> m_history;
  // Index into m_history; its size while it is empty, else its last step.
  std::size_t m_historyPos = 0;
  float m_locationListShare = 0.6f;
  CString m_hostLine1;
  CString m_hostLine2;
  CString m_hostLastLine;
  CAddressBrowsingLister m_locationList;
  CAddressBrowsingLister m_rangeList;
  EntryPtr m_currentResult;
  bool m_keepListFocus = false;
  EntryQueue m_rangeEntries;
  EntryQueue m_locationEntries;
  int m_level = 1;
  bool m_keepInput = false;
  bool m_singleState = false;
  CString m_commonState;
  bool m_streetMatched = false;
  std::string m_engineState;
  std::string m_engineCity;
  std::string m_engineStreet;
  std::string m_enginePrimary;
  std::string m_engineZip;
  CString m_cityStZip;
  CString m_street;
  CString m_primary;
  CString m_secondary;
  CString m_resultText;
  VokraWizard::CVidorUvorodButton m_findButton;
  VokraWizard::CVidorUvorodButton m_clearButton;
  VokraWizard::CVidorUvorodButton m_updateButton;
  VokraWizard::CVidorUvorodButton m_cancelButton;

 private:
  // Guards m_ready and m_readyPending: a host thread moves a new promise in
  // while the dialog thread may be fulfilling the one held.
  mutable std::mutex m_readyLock;
  std::promise<int> m_ready;
  bool m_readyPending = false;
  platform::HWND m_postTarget = nullptr;
};

// A dialog with the host's settings and first address, for the browser's
// dialog hand-off.
std::unique_ptr<USImplementation::IBrowseDialog> MakeAddressBrowsingDialog(
    const USImplementation::BrowseDialogOptions& options, const USImplementation::BrowseRequest& first);

}  // namespace AddressBrowsing::BrowsingDialog
