// The search cycle: the engine searches the fields as handed over, every
// record it yields becomes an entry of the location list (states, cities,
// streets) or the range list (ZIP+4 ranges), "(All)" rows are added where
// the whole level may be opened, a lone location entry opens at once and the
// focus moves to the field that comes next.

#include <string>

#include "browsedialog/AddressBrowsingDlg.h"

namespace AddressBrowsing::BrowsingDialog {

using namespace platform;

namespace {

constexpr int kLevelState = USImplementation::USBrowserImp::kLevelState;
constexpr int kLevelCity = USImplementation::USBrowserImp::kLevelCity;
constexpr int kLevelStreet = USImplementation::USBrowserImp::kLevelStreet;
constexpr int kLevelRange = USImplementation::USBrowserImp::kLevelRange;

// A primary low of "0" or "-0" reads as no number.
std::string ShownPrimaryLow(std::string low) {
  if (low == "0" || low == "-0") low.clear();
  return low;
}

}  // namespace

int CAddressBrowsingDlg::GetListLevel() const {
  if (!m_rangeEntries.empty()) return kLevelRange;
  if (m_locationEntries.empty()) return kLevelState;
  return m_locationEntries.front()->GetBrowseLevel();
}

void CAddressBrowsingDlg::SnapshotAnswer(const EntryPtr& entry) {
  try {
    CAddressBrowsingAnswer& answer = *entry;
    answer.AddressLine1 = m_engine.GetAddressLine1();
    answer.LastLine = m_engine.GetLastLine();
    answer.Urbanization = m_engine.GetUrbanization();
    answer.Business = m_engine.GetFirm();
    answer.City = m_engine.GetCity();
    answer.State = m_engine.GetState();
    answer.GetFIPSCountyCode();
    answer.m_stateText = m_engine.GetStateName();
    if (m_singleState) {
      if (m_commonState.IsEmpty()) {
        m_commonState = answer.State;
      } else if (m_commonState != answer.State) {
        m_singleState = false;
      }
    }
    answer.SplitZipPlus4(CString(m_engine.GetZipText()));
    answer.SetPrimaryRange(ShownPrimaryLow(m_engine.GetPrimaryLow()).c_str(), m_engine.GetPrimaryHigh().c_str());
    answer.m_primaryParity = m_engine.GetPrimaryParity();
    answer.PreDirectional = m_engine.GetPreDirectional();
    answer.StreetName = m_engine.GetStreetName();
    if (answer.StreetName == m_engineStreet) m_streetMatched = true;
    answer.Suffix = m_engine.GetSuffix();
    answer.PostDirectional = m_engine.GetPostDirectional();
    answer.UnitDesignator = m_engine.GetUnitDesignator();
    answer.SetSecondaryRange(m_engine.GetSecondaryLow().c_str(), m_engine.GetSecondaryHigh().c_str());
    answer.m_secondaryParity = m_engine.GetSecondaryParity();
    const char letter[2] = {m_engine.GetRecordType(), '\0'};
    answer.SetRecordType(letter);
    answer.m_cityCode = m_engine.GetCityCode();
    answer.m_cityFlag = m_engine.GetCityFlag() != 0;
  } catch (...) {
    // The entry keeps what was copied so far.
  }
}

void CAddressBrowsingDlg::RunSearch(bool autoOpen) {
  [[maybe_unused]] CWaitCursor wait;
  UpdateData(TRUE);
  try {
    m_engine.ParseInput(true);
    m_engineState = m_engine.GetState();
    m_engineCity = m_engine.GetCity();
    m_engineStreet = m_engine.GetStreetName();
    m_enginePrimary = m_engine.GetPrimaryLow();
    m_engineZip = m_engine.GetZipText();
    m_engine.SetKeepInput(m_keepInput);
    int count = 0;
    const int rc = m_engine.Search(&count, true);

    if (m_restartPending) {
      m_restartPending = false;
      m_rangeEntries.clear();
      m_locationEntries.clear();
    }
    m_singleState = true;
    m_commonState.Empty();
    m_streetMatched = false;
    if (rc >= 0) {
      m_level = m_engine.GetLevel();
      CollectEntries();
    } else {
      m_locationEntries.clear();
      m_rangeEntries.clear();
      m_locationListDirty = true;
      m_rangeListDirty = true;
    }
    UpdateData(FALSE);

    bool opened = false;
    if (autoOpen && m_locationEntries.size() == 1 && m_locationEntries.front()->GetBrowseLevel() != kLevelRange) {
      OpenEntry(EntryPtr(m_locationEntries.front()));
      opened = true;
    }
    if (m_singleState) AddAllRows();
    if (m_locationListDirty) {
      m_locationList.SetEntries(&m_locationEntries);
      m_locationListDirty = false;
    }
    if (m_rangeListDirty) {
      m_rangeList.SetEntries(&m_rangeEntries);
      m_rangeListDirty = false;
    }
    if (!opened) ShowSearchedRows();
    PlaceFocusAfterSearch();
  } catch (...) {
    // The search ends quietly; the lists show what was made so far.
  }
}

void CAddressBrowsingDlg::CollectEntries() {
  int made = 0;
  try {
    do {
      ++made;
      auto entry = std::make_shared<CAddressBrowsingAnswer>();
      SnapshotAnswer(entry);
      if (entry->GetBrowseLevel() != kLevelRange) {
        if (made == 1) {
          m_locationEntries.clear();
          m_rangeEntries.clear();
          m_locationListDirty = true;
          m_rangeListDirty = true;
        }
        m_locationEntries.push_back(entry);
        continue;
      }
      if (made == 1) TakeFirstRange(entry);
      m_rangeEntries.push_back(entry);
    } while (m_engine.Next() >= 0);
  } catch (...) {
    // The entries made so far stay.
  }
}

// The location list keeps its entries when the first range lies on the
// street selected there; otherwise it shows that range alone.
void CAddressBrowsingDlg::TakeFirstRange(const EntryPtr& range) {
  if (!m_locationEntries.empty()) {
    if (m_locationList.GetItemCount() == 0) {
      m_locationListDirty = true;
    } else {
      EntryPtr selected;
      const bool found = FindLocationEntryById(m_locationList.GetSelectedEntryId(), selected);
      if (!found || !selected->IsSameStreet(range.get())) m_locationEntries.clear();
    }
  }
  if (m_locationEntries.empty()) {
    m_locationEntries.push_back(range);
    m_locationListDirty = true;
  }
  m_rangeEntries.clear();
  m_rangeListDirty = true;
}

void CAddressBrowsingDlg::AddAllRows() {
  if (m_locationListDirty && !m_locationEntries.empty()) {
    const std::string* typed = nullptr;
    switch (m_level) {
      case kLevelState:
        typed = &m_engineState;
        break;
      case kLevelCity:
        typed = &m_engineCity;
        break;
      case kLevelStreet:
        typed = &m_engineStreet;
        break;
      default:
        break;
    }
    if (typed == nullptr || !typed->empty()) {
      m_locationEntries.push_front(MakeAllRow(m_locationEntries.front(), kAllRowForLocations));
    }
  }
  if (m_rangeListDirty && !m_rangeEntries.empty() && m_level == kLevelRange && !m_enginePrimary.empty()) {
    m_rangeEntries.push_front(MakeAllRow(m_rangeEntries.front(), kAllRowForRanges));
  }
}

void CAddressBrowsingDlg::ShowSearchedRows() {
  EnableFieldsByLevel();
  EntryPtr shown;
  if (!m_rangeEntries.empty()) {
    shown = m_rangeEntries.front();
  } else if (!m_locationEntries.empty()) {
    shown = m_locationEntries.front();
  }
  ShowEntryInEdits(shown);
  // Selecting the row that fits the fields is reported (and may open it)
  // unless ranges are shown or the shown entry is the street just opened.
  bool notify = true;
  if (GetListLevel() == kLevelRange) {
    notify = false;
  } else if (shown && m_currentStep.entry && shown->GetStreetLine() == m_currentStep.entry->GetStreetLine()) {
    notify = false;
  }
  SelectRows(notify, false);
}

void CAddressBrowsingDlg::PlaceFocusAfterSearch() {
  if (m_locationList.ShowSelection()) return;
  if (m_keepListFocus) {
    m_keepListFocus = false;
    return;
  }
  int target = 0;
  switch (GetListLevel()) {
    case kLevelState:
      target = kIdCityStZip;
      break;
    case kLevelCity:
    case kLevelStreet:
      target = kIdStreet;
      break;
    case kLevelRange: {
      bool single = false;
      const bool fits = !m_primary.IsEmpty() && m_currentResult &&
                        m_currentResult->PrimaryInRange(m_currentResult->m_typedPrimary, single);
      target = fits ? kIdSecondary : kIdPrimary;
      break;
    }
    default:
      return;
  }
  CWnd* edit = GetDlgItem(target);
  if (edit == nullptr) return;
  edit->SetFocus();
  edit->SendMessage(WM_KEYDOWN, VK_END, 1);
}

}  // namespace AddressBrowsing::BrowsingDialog
