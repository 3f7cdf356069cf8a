// The host's address: at initialisation and on a later request the engine
// parses it into the search fields, the parsed address becomes the original
// step and the first search runs; then the waiting host thread is released,
// on every way out.

#include <utility>

#include "browsedialog/AddressBrowsingDlg.h"

namespace AddressBrowsing::BrowsingDialog {

using namespace platform;

namespace {

// Runs the action when the scope is left, by return or by exception.
template <typename Action>
class ReadyRelease {
 public:
  explicit ReadyRelease(Action action) : action_(std::move(action)) {}
  ~ReadyRelease() { action_(); }
  ReadyRelease(const ReadyRelease&) = delete;
  ReadyRelease& operator=(const ReadyRelease&) = delete;

 private:
  Action action_;
};

// Restores a flag when the scope is left.
class FlagRestore {
 public:
  FlagRestore(bool& flag, bool during) : flag_(flag), saved_(flag) { flag_ = during; }
  ~FlagRestore() { flag_ = saved_; }
  FlagRestore(const FlagRestore&) = delete;
  FlagRestore& operator=(const FlagRestore&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

}  // namespace

void CAddressBrowsingDlg::SetOriginalTextFromStep() {
  m_originalText = JoinNonEmptyTexts({m_originalStep.line1, m_originalStep.line2, m_originalStep.lastLine}, "\r\n");
  if (m_originalText.IsEmpty()) m_originalText = kNoOriginalAddress;
}

void CAddressBrowsingDlg::ParseOriginalAddress() {
  m_hostLine1.Trim();
  m_hostLine2.Trim();
  try {
    m_engine.EnsureDataFile(USImplementation::USBrowserImp::kAddressData);
    m_engine.ClearInput();
    m_engine.SetCasing(2);
    m_engine.SetKeepInput(false);
    m_engine.SetAddress1(m_hostLine1.str());
    m_engine.SetAddress2(m_hostLine2.str());
    m_engine.SetLastLine(m_cityStZip.str());
    m_engine.ParseInput(true);
    m_cityStZip = m_engine.GetLastLine();
    m_street = JoinNonEmptyTexts({m_engine.GetPreDirectional(), m_engine.GetStreetName(), m_engine.GetSuffix(),
                                  m_engine.GetPostDirectional()},
                                 ' ');
    m_primary = m_engine.GetPrimaryLow();
    m_secondary = m_engine.GetSecondaryLow();
    m_engine.ClearInput();
  } catch (...) {
    // The fields stay as far as they were set; the search runs with them.
  }
}

BOOL CAddressBrowsingDlg::OnInitDialog() {
  ReadyRelease release([this] { FulfilReady(); });
  PublishPostTarget();
  BOOL result = TRUE;
  try {
    result = VokraWizard::CVidorUvorodDialog::OnInitDialog();
    m_findButton.SubclassDlgItem(kIdFind, this);
    m_clearButton.SubclassDlgItem(kIdClear, this);
    m_updateButton.SubclassDlgItem(kIdUpdate, this);
    m_cancelButton.SubclassDlgItem(kIdCancel, this);

    m_hIcon = LoadIcon(m_openedByHost ? kIconHost : kIconBrowser);
    if (m_hIcon != nullptr) SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    m_locationList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_rangeList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_locationList.m_levelMask = kLocationLevelMask;
    m_rangeList.m_levelMask = kRangeLevelMask;

    RECT listClient;
    RECT dialogClient;
    m_locationList.GetClientRect(&listClient);
    GetClientRect(&dialogClient);
    if (dialogClient.Height() > 0) {
      m_locationListShare = static_cast<float>(listClient.Height()) / static_cast<float>(dialogClient.Height());
    }

    m_cityStZip = m_hostLastLine;
    ParseOriginalAddress();
    SetQueryFromFields(true, false);
    // Later searches of this dialog send no address lines.
    m_hostLine1.Empty();
    m_hostLine2.Empty();
    m_hostLastLine.Empty();
    if (m_historyPos < m_history.size()) m_originalStep = m_history[m_historyPos];
    SetOriginalTextFromStep();

    UpdateData(FALSE);
    ClearResult();
    m_restartPending = true;
    RunSearch(true);
    if (!m_streetMatched) {
      // The street is spelled differently in the data: once more by sound.
      SetQueryFromFields(true, false);
      m_engine.SetSoundsLike(true);
      RunSearch(true);
    }

    UpdateData(TRUE);
    FlagRestore keepOpen(m_closeOnUpdate, false);
    SelectRows(true, true);
  } catch (...) {
    // The dialog stays as far as it got; the host is released below.
  }
  return result;
}

LRESULT CAddressBrowsingDlg::OnHostRequest(WPARAM, LPARAM lParam) {
  ReadyRelease release([this] { FulfilReady(); });
  const auto* request = reinterpret_cast<const USImplementation::BrowseRequest*>(lParam);
  if (request == nullptr) return 0;
  try {
    OnClear();
    // The request's texts belong to the waiting host thread: copied here,
    // before it is released.
    m_hostLine1 = request->addressLine1;
    m_hostLine2 = request->addressLine2;
    m_cityStZip = request->lastLine;
    ParseOriginalAddress();
    SetQueryFromFields(true, false);
    if (m_historyPos < m_history.size()) m_originalStep = m_history[m_historyPos];
    SetOriginalTextFromStep();
    UpdateData(FALSE);
    UpdateData(TRUE);
    m_restartPending = true;
    m_keepListFocus = false;
    SetQueryFromFields(true, false);
    RunSearch(true);
    UpdateData(FALSE);
  } catch (...) {
    // The dialog shows the request as far as it got.
  }
  return 0;
}

}  // namespace AddressBrowsing::BrowsingDialog
