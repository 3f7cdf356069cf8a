// Entries and the search fields: finding an entry by its serial number or
// the row that best fits what was typed, opening an entry one level down,
// the lists' clicks and selection changes, the entry's values in the edits
// and the chosen range as the result address.

#include "browsedialog/AddressBrowsingDlg.h"

namespace AddressBrowsing::BrowsingDialog {

using namespace platform;

namespace {

constexpr int kLevelStreetRows = USImplementation::USBrowserImp::kLevelStreet;
constexpr int kLevelRangeRows = USImplementation::USBrowserImp::kLevelRange;
constexpr const char* kAllPlaceholder = "(All)";

bool IsRowOfDialog(const CAddressBrowsingAnswer& entry) { return entry.m_serial <= kLastSyntheticSerial; }

// A single-number range's low text (high empty or equal), else empty.
CString SingleRangeNumber(const CString& low, const CString& high) {
  // Low 12 with high empty or 12 gives 12; low 12 with high 20 gives an empty text.
  if (low.IsEmpty() || !(high.IsEmpty() || high == low)) return CString();
  return low;
}

}  // namespace

// Ranges are searched before locations. A range shown alone stands in both queues as the same
// entry, so either hit gives the same object.
EntryPtr CAddressBrowsingDlg::FindEntryById(int serial) const {
  if (serial == -1) return EntryPtr();
  for (const EntryPtr& entry : m_rangeEntries)
    if (entry && entry->m_serial == serial) return entry;
  EntryPtr found;
  FindLocationEntryById(serial, found);
  return found;
}

// On failure found keeps its former value, so callers pass an empty pointer or check the return
// value.
bool CAddressBrowsingDlg::FindLocationEntryById(int serial, EntryPtr& found) const {
  for (const EntryPtr& entry : m_locationEntries) {
    if (entry && entry->m_serial == serial) {
      found = entry;
      return true;
    }
  }
  return false;
}

// Marks the entries that fit the typed numbers and picks one row. The last full match wins, then
// the first row whose primary range fits, then the row whose low number shares the longest
// beginning with the typed one; -1 means none. The marks also drive the asterisk column and the
// result text.
void CAddressBrowsingDlg::FindBestRangeRow(const CString& typedPrimary, const CString& typedSecondary,
                                           bool stripBlanks, int& bestRow, int& lastPrimaryRow) {
  bestRow = -1;
  lastPrimaryRow = -1;
  int fullMatchRow = -1;
  int firstPrimaryRow = -1;
  int bestPrefix = 0;
  int bestPrefixRow = -1;
  int row = 0;
  for (const EntryPtr& entry : m_rangeEntries) {
    // Marks of an earlier call must not linger.
    entry->m_matchMark = 0;
    CString low = entry->m_primaryLow;
    // Only the entry's number is stripped here, so the typed one has to come in without blanks and
    // in upper case.
    if (stripBlanks) RemoveBlanksUpper(low);
    bool single = false;
    // A row with neither end, such as one shown as "(All)", does not count as a match.
    const bool hasRange = !entry->m_primaryLow.IsEmpty() || !entry->m_primaryHigh.IsEmpty();
    if (hasRange && entry->PrimaryInRange(typedPrimary, single)) {
      lastPrimaryRow = row;
      if (firstPrimaryRow == -1) firstPrimaryRow = row;
      const bool secondaryFits = entry->SecondaryInRange(typedSecondary);
      if (typedSecondary.IsEmpty() && secondaryFits) {
        if (!single) {
          entry->m_matchMark = 2;
        } else {
          entry->m_matchMark = 1;
          fullMatchRow = row;
        }
      } else if (!typedSecondary.IsEmpty() && secondaryFits) {
        entry->m_matchMark = 1;
        fullMatchRow = row;
      }
    }
    // Used only until a primary range fits. For typed 125, low 1300 shares one character and low
    // 1201 shares two, so the latter wins; on a tie the earlier row stays.
    if (firstPrimaryRow == -1) {
      const int shared = CommonPrefixLength(typedPrimary, low);
      if (shared > bestPrefix) {
        bestPrefix = shared;
        bestPrefixRow = row;
      }
    }
    ++row;
  }
  if (fullMatchRow != -1) {
    bestRow = fullMatchRow;
  } else if (firstPrimaryRow != -1) {
    bestRow = firstPrimaryRow;
  } else {
    bestRow = bestPrefixRow;
  }
}

// An identical street line ends the search and leaves prefixRow at -1. Otherwise exactRow is -1
// and prefixRow is the first row with the longest shared beginning of the name, so at most one of
// them is set.
void CAddressBrowsingDlg::FindBestLocationRow(const CString& typedLine, const CString& typedName, bool stripBlanks,
                                              int& exactRow, int& prefixRow) {
  exactRow = -1;
  prefixRow = -1;
  if (typedLine.IsEmpty()) return;
  int bestPrefix = 0;
  int row = -1;
  for (const EntryPtr& entry : m_locationEntries) {
    // Counted before the dialog's own rows are skipped, so the result stays a valid row number of
    // the list.
    ++row;
    if (IsRowOfDialog(*entry)) continue;
    CString line = entry->GetStreetLine();
    CString name = entry->GetStreetNameLine();
    if (stripBlanks) {
      RemoveBlanksUpper(line);
      RemoveBlanksUpper(name);
    }
    if (typedLine == line) {
      exactRow = row;
      prefixRow = -1;
      return;
    }
    const int shared = CommonPrefixLength(typedName, name);
    if (shared > bestPrefix) {
      bestPrefix = shared;
      prefixRow = row;
    }
  }
}

int CAddressBrowsingDlg::CommonPrefixLength(const CString& first, const CString& second) {
  const std::string& a = first.str();
  const std::string& b = second.str();
  if (a.empty()) return 0;
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return static_cast<int>(n);
}

void CAddressBrowsingDlg::OpenEntry(const EntryPtr& entry) {
  if (!entry) return;
  TakeEntryIntoEdits(entry);
  // With ranges on show, a range is the end of the way down and becomes the result; anything else
  // needs a search for the next level.
  if (entry->GetBrowseLevel() == kLevelRangeRows && !m_rangeEntries.empty()) {
    SetCurrentResult(entry);
    return;
  }
  OpenEntryStep(entry, true);
  // Passing false stops a chain: RunSearch(true) may open a lone entry through this method, but
  // the nested search opens no further one.
  RunSearch(false);
  UpdateData(FALSE);
}

void CAddressBrowsingDlg::OpenAllRow(const EntryPtr& entry, int) {
  if (!entry || entry->m_serial > kLastSyntheticSerial) return;
  // The placeholder is display text and must be cleared before the entry's values are used for a
  // search.
  if (entry->City == kAllPlaceholder) entry->City.clear();
  if (entry->State == kAllPlaceholder) {
    entry->State.clear();
    entry->GetFIPSCountyCode();
  }
  if (entry->StreetName == kAllPlaceholder) entry->StreetName.clear();
  // Other rows made by the dialog have their placeholders cleared but start no search.
  if (entry->m_serial != kAllRowSerial) return;
  TakeEntryIntoEdits(entry);
  OpenEntryStep(entry, true);
  RunSearch(false);
}

// The local pointer keeps the entry alive while the calls below clear or refill the queues.
void CAddressBrowsingDlg::ActivateRow(int serial, int role) {
  const EntryPtr entry = FindEntryById(serial);
  if (!entry) return;
  if (IsRowOfDialog(*entry)) {
    OpenAllRow(entry, role);
  } else if (role == m_rangeList.m_role) {
    ActivateRangeRow(entry);
  } else {
    OpenEntry(entry);
  }
}

// A range row chosen: empty Primary and Secondary fields take the range's
// number when it is a single one, and the range becomes the result.
void CAddressBrowsingDlg::ActivateRangeRow(const EntryPtr& entry) {
  // The fields are read first so that a number the user has typed is not taken for empty and
  // replaced.
  UpdateData(TRUE);
  bool filled = false;
  if (m_primary.IsEmpty()) {
    const CString number = SingleRangeNumber(entry->m_primaryLow, entry->m_primaryHigh);
    if (!number.IsEmpty()) {
      m_primary = number;
      filled = true;
    }
  }
  if (m_secondary.IsEmpty()) {
    const CString number = SingleRangeNumber(entry->m_secondaryLow, entry->m_secondaryHigh);
    if (!number.IsEmpty()) {
      m_secondary = number;
      filled = true;
    }
  }
  UpdateData(FALSE);
  // This clears the result and may empty the range list, so it has to run before SetCurrentResult.
  if (filled) OnStreetFieldChanged();
  SetCurrentResult(entry);
  EnableFieldsByLevel();
}

void CAddressBrowsingDlg::OnSelectedRowClicked(int serial, int role) {
  const EntryPtr entry = FindEntryById(serial);
  if (!entry || IsRowOfDialog(*entry) || role != m_locationList.m_role) return;
  // Only street rows open on a click when already selected; states and cities do not.
  if (m_locationList.m_columnLevel != static_cast<unsigned>(kLevelStreetRows)) return;
  // Its ranges are shown already.
  if (entry == m_currentStep.entry && !m_rangeEntries.empty()) return;
  OpenEntry(entry);
}

void CAddressBrowsingDlg::OnLocationSelectionChanged(int role) {
  if (role == m_locationList.m_role) {
    const int serial = m_locationList.GetSelectedEntryId();
    const int index = m_locationList.GetSelectedIndex();
    // Below street level a selection only copies city and state into the field. From street level
    // on it opens the row at once.
    if (m_level < kLevelStreetRows) {
      UpdateData(TRUE);
      EntryPtr entry;
      if (FindLocationEntryById(serial, entry)) m_cityStZip = entry->GetCityState();
      UpdateData(FALSE);
    } else if (index != -1) {
      ActivateRow(serial, role);
      // Opening may have refilled the list, so the row is selected again, silently, to avoid
      // another round of opening.
      m_locationList.SelectRow(index, false, false);
    }
  }
  EnableFieldsByLevel();
}

// Does nothing, so selecting or clicking an "(All)" row has no effect; a double click or Enter
// opens it.
void CAddressBrowsingDlg::IgnoreSyntheticRow(const EntryPtr&, int) {}

void CAddressBrowsingDlg::TakeEntryIntoEdits(const EntryPtr& entry) {
  if (!entry) return;
  // Typed numbers win over the entry's. The secondary number is taken only if the primary one,
  // perhaps just filled in, lies in the entry's range.
  if (m_primary.IsEmpty() && !entry->m_primaryLow.IsEmpty()) m_primary = entry->m_primaryLow;
  bool single = false;
  if (m_secondary.IsEmpty() && entry->PrimaryInRange(m_primary, single)) m_secondary = entry->m_secondaryLow;
  const CString cityState = entry->GetCityState();
  if (!cityState.IsEmpty()) m_cityStZip = cityState;
  UpdateData(FALSE);
  UpdateButtons();
}

void CAddressBrowsingDlg::ShowEntryInEdits(const EntryPtr& entry) {
  if (!entry) return;
  if (m_level > 2) {
    const CString cityState = entry->GetCityState();
    if (!cityState.IsEmpty()) m_cityStZip = cityState;
  }
  // The street field is overwritten only at range level; at street level the text the user
  // searched for stays.
  if (m_level > kLevelStreetRows) {
    const std::string street =
        JoinNonEmptyTexts({entry->PreDirectional, entry->StreetName, entry->Suffix, entry->PostDirectional}, ' ');
    if (!street.empty()) m_street = street;
  }
  UpdateData(FALSE);
}

void CAddressBrowsingDlg::ShowResultText(const EntryPtr& entry) {
  // Reading the controls first keeps the later write from replacing newer typing with old values.
  UpdateData(TRUE);
  m_resultText.Empty();
  if (entry && entry->m_matchMark != 0) m_resultText = entry->GetResultText(m_primary, m_secondary);
  UpdateData(FALSE);
}

void CAddressBrowsingDlg::ClearResult() {
  // Reset before UpdateButtons, which reads it and then disables Update.
  m_currentResult.reset();
  ShowResultText(EntryPtr());
  UpdateButtons();
}

bool CAddressBrowsingDlg::IsListControl(const CListCtrl* list, int controlId) const {
  CWnd* control = GetDlgItem(controlId);
  // Handles are compared, not object addresses, so another CWnd object for the same window still
  // matches.
  return control != nullptr && list != nullptr && control->m_hWnd == list->m_hWnd;
}

}  // namespace AddressBrowsing::BrowsingDialog
