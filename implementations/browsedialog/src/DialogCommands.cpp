// The dialog's buttons, the edits' notifications, resizing and the keys the
// dialog takes before the dialog manager sees them.

#include <algorithm>
#include <utility>

#include "browsedialog/AddressBrowsingDlg.h"

namespace AddressBrowsing::BrowsingDialog {

using namespace platform;

namespace {

// Space between the two lists, split evenly above and below the split line.
constexpr int kListGap = 5;


}  // namespace

void CAddressBrowsingDlg::OnFind() {
  UpdateData(TRUE);
  // RunSearch clears both entry queues once the engine has searched, so nothing of the former
  // result is carried over.
  m_restartPending = true;
  m_keepListFocus = false;
  SetQueryFromFields(true, false);
  RunSearch(true);
}

void CAddressBrowsingDlg::OnClear() {
  m_history.clear();
  m_historyPos = m_history.size();
  m_hostLine1.Empty();
  m_hostLine2.Empty();
  // The members are written out first because ClearResult reads the controls back into them
  // through ShowResultText.
  UpdateData(FALSE);
  ClearResult();
  m_keepListFocus = false;
  OpenStep(m_emptyStep, true, false);
}

void CAddressBrowsingDlg::OnUpdate() { ApplyResult(); }

// Returns true only when the dialog was closed. False covers a missing result, a primary number
// outside the range, and numbers applied while m_closeOnUpdate is off; PreTranslateMessage then
// starts a search.
bool CAddressBrowsingDlg::ApplyResult() {
  const EntryPtr result = m_currentResult;
  if (!result) return false;
  UpdateData(TRUE);
  // The range test uses the upper-case copies, while ApplyNumbers gets the numbers as typed.
  result->m_typedPrimary = m_primary;
  result->m_typedPrimary.MakeUpper();
  result->m_typedSecondary = m_secondary;
  result->m_typedSecondary.MakeUpper();
  bool single = false;
  if (!result->PrimaryInRange(result->m_typedPrimary, single)) return false;
  result->ApplyNumbers(m_primary, m_secondary);
  if (!m_closeOnUpdate) return false;
  EndDialog(IDOK);
  return true;
}

void CAddressBrowsingDlg::OnCityStZipChanged() {
  // DiscardRangesOffStreet spares the ranges only if there is a current result, so clearing it
  // first makes it drop them at level 8.
  ClearResult();
  DiscardRangesOffStreet();
}

void CAddressBrowsingDlg::OnStreetFieldChanged() {
  ClearResult();
  // This stands between the two calls because the ranges survive only if a result has been set
  // again by then and lies on the selected street.
  SelectRows(false, false);
  DiscardRangesOffStreet();
}

void CAddressBrowsingDlg::DiscardRangesOffStreet() {
  if (m_level != 8) return;
  EntryPtr street;
  if (m_currentResult && FindLocationEntryById(m_locationList.GetSelectedEntryId(), street) &&
      m_currentResult->IsSameStreet(street.get()))
    return;
  // The list holds a pointer to this queue, so clearing it and calling SetEntries belong together.
  m_rangeEntries.clear();
  m_rangeList.SetEntries(&m_rangeEntries);
  m_rangeList.Invalidate(FALSE);
  ClearResult();
}

void CAddressBrowsingDlg::OnSearchFieldFocus() { UpdateButtons(); }

void CAddressBrowsingDlg::OnLocationListNotify(NMHDR*, LRESULT* result) { *result = 0; }

void CAddressBrowsingDlg::OnSize(UINT, int cx, int cy) {
  Default();
  // A size message can arrive before the lists have been created.
  if (m_locationList.m_hWnd == nullptr) return;
  // Zeroed so that a missing result text does not push the lists down.
  RECT resultText{};
  if (CWnd* text = GetDlgItem(kIdResultText)) {
    text->GetWindowRect(&resultText);
    ScreenToClient(&resultText);
  }
  // With a height of 400, a share of 0.5 and no lower cap, the split is 200: the upper list ends
  // at 195 and the lower one starts at 205. If the result text ends at 210, they move to 210 and
  // 215.
  const int split = std::min(static_cast<int>(static_cast<float>(cy) * m_locationListShare), kMaxListSplit);
  RECT location;
  m_locationList.GetWindowRect(&location);
  ScreenToClient(&location);
  const int locationBottom = std::max(split - kListGap, resultText.bottom);
  m_locationList.SetWindowPos(nullptr, 0, 0, cx - location.left, locationBottom - location.top,
                              SWP_NOMOVE | SWP_NOZORDER);
  const int rangeTop = std::max(split + kListGap, resultText.bottom + kListGap);
  m_rangeList.SetWindowPos(nullptr, 0, rangeTop, cx, cy - rangeTop, SWP_NOZORDER);
}

BOOL CAddressBrowsingDlg::PreTranslateMessage(MSG* msg) {
  if (msg == nullptr || msg->message != WM_KEYDOWN) return CVidorUvorodDialog::PreTranslateMessage(msg);
  // A focused list takes Enter before the rules for fields and buttons are tried.
  if (HandleListEnter(&m_locationList, msg) || HandleListEnter(&m_rangeList, msg)) return TRUE;
  HWND focus = platform::GetFocus();
  auto focusIs = [this, focus](int id) {
    const CWnd* control = focus != nullptr ? GetDlgItem(id) : nullptr;
    return control != nullptr && control->m_hWnd == focus;
  };
  const bool inLocationField = focusIs(kIdCityStZip) || focusIs(kIdStreet);
  const bool inRangeField = focusIs(kIdPrimary) || focusIs(kIdSecondary);

  // The arrow keys move the selection of the list that belongs to the focused field, while the
  // focus stays in the field. At either end of the list the key goes to the base class.
  if (msg->wParam == VK_UP || msg->wParam == VK_DOWN) {
    const int step = msg->wParam == VK_UP ? -1 : 1;
    if (inLocationField && MoveListSelection(m_locationList, m_locationEntries, step)) return TRUE;
    if (inRangeField && MoveListSelection(m_rangeList, m_rangeEntries, step)) return TRUE;
    return CVidorUvorodDialog::PreTranslateMessage(msg);
  }
  if (msg->wParam != VK_RETURN) return CVidorUvorodDialog::PreTranslateMessage(msg);

  // On a focused button Enter keeps its usual meaning and presses that button.
  if (focusIs(kIdCancel) || focusIs(kIdUpdate) || focusIs(kIdClear) || focusIs(kIdFind))
    return CVidorUvorodDialog::PreTranslateMessage(msg);
  CAddressBrowsingLister* list = inLocationField ? &m_locationList : inRangeField ? &m_rangeList : nullptr;
  if (list != nullptr) {
    const EntryPtr entry = list->GetSelectedEntry();
    // With an "(All)" row selected, Enter in a field opens that row instead of applying or
    // searching.
    if (entry && entry->m_serial <= kLastSyntheticSerial) {
      OpenAllRow(entry, list->m_role);
      return TRUE;
    }
  }
  if (!ApplyResult()) OnFind();
  return TRUE;
}

// Returns true even with no row selected, so Enter in a list does not reach the dialog's default
// button.
bool CAddressBrowsingDlg::HandleListEnter(CAddressBrowsingLister* lister, MSG* msg) {
  if (lister == nullptr || !lister->IsEnterKey(msg)) return false;
  const EntryPtr entry = lister->GetSelectedEntry();
  if (entry) {
    if (entry->m_serial <= kLastSyntheticSerial)
      OpenAllRow(entry, lister->m_role);
    else
      ActivateRow(entry->m_serial, lister->m_role);
  }
  return true;
}

bool CAddressBrowsingDlg::MoveListSelection(CAddressBrowsingLister& lister, const EntryQueue& entries, int step) {
  const int selected = lister.GetSelectedIndex();
  // Without a selection either key goes to row 0; from row 0, up gives -1 and is refused.
  const int target = selected == -1 ? 0 : selected + step;
  if (target < 0 || static_cast<std::size_t>(target) >= entries.size() || !entries[static_cast<std::size_t>(target)])
    return false;
  // Must be set before SelectRow, whose notice can open the row and run a search at once;
  // PlaceFocusAfterSearch then leaves the focus alone and resets the flag.
  m_keepListFocus = true;
  lister.SelectRow(target, true, false);
  return true;
}

// The Update button is enabled only while a current result exists whose typed primary number lies
// in its range. The method returns early when the button has no window yet.
void CAddressBrowsingDlg::UpdateButtons() {
  CWnd* update = GetDlgItem(kIdUpdate);
  if (update == nullptr || update->m_hWnd == nullptr) return;
  bool single = false;
  const bool valid = m_currentResult && m_currentResult->PrimaryInRange(m_currentResult->m_typedPrimary, single);
  if (m_showUpdate)
    update->EnableWindow(valid ? TRUE : FALSE);
  else
    update->ShowWindow(SW_HIDE);
  if (!m_showCancel)
    if (CWnd* cancel = GetDlgItem(kIdCancel)) cancel->ShowWindow(SW_HIDE);
}

void CAddressBrowsingDlg::EnableFieldsByLevel() {
  bool street = false;
  bool numbers = false;
  switch (m_level) {
    case 1:
    case 2: break;
    case 4: street = true; break;
    case 8: street = numbers = true; break;
    // An unknown level leaves the fields as they are.
    default: return;
  }
  for (const auto& [id, enable] : {std::pair{kIdStreet, street}, std::pair{kIdPrimary, numbers}, std::pair{kIdSecondary, numbers}})
    if (CWnd* edit = GetDlgItem(id)) edit->EnableWindow(enable ? TRUE : FALSE);
}

void CAddressBrowsingDlg::SetCurrentResult(const EntryPtr& entry) {
  // The copy keeps the entry alive even if the caller's reference points into a queue that changes
  // during these calls.
  const EntryPtr result = entry;
  m_currentResult = result;
  ShowResultText(result);
  UpdateButtons();
}

}  // namespace AddressBrowsing::BrowsingDialog
