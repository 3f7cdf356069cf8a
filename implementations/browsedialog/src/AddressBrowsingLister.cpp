/*
 * Shows a queue of browse entries in a virtual list control and passes clicks, double clicks and
 * selection changes on to the owning dialog. SetEntries keeps a pointer to the dialog's queue,
 * picks the columns for its level and sets the row count; cell texts are then fetched on demand
 * through OnGetDispInfo and GetCellText. Whoever changes the queue must call SetEntries again, or
 * the control's row count no longer fits it. A shared flag, m_notifySelection, lets code select a
 * row without the dialog hearing of it.
 */
#include "browsedialog/AddressBrowsingLister.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "browsedialog/AddressBrowsingDlg.h"

namespace AddressBrowsing::BrowsingDialog {

using namespace platform;

namespace {

struct ListColumnSpec {
  unsigned level;
  const char* heading;
  int width;
};

// The columns of each browse level, in order.
constexpr std::array<ListColumnSpec, 15> kListColumns{{
    {1, "State", 72},
    {1, "", 213},
    {2, "City", 230},
    {2, "State", 55},
    {4, "Pre", 40},
    {4, "Street", 160},
    {4, "Suffix", 45},
    {4, "Post", 40},
    {8, "", 10},
    {8, "Primary", 112},
    {8, "Unit", 45},
    {8, "Secondary", 112},
    {8, "ZIP+4", 90},
    {8, "Firm", 204},
    {8, "Type", 40},
}};

// Letters of the ZIP+4 record types 0 to 5.
constexpr const char* kRecordTypeLetters = "FGHPRS";

// Rows added by the dialog carry serials up to kLastSyntheticSerial, so one comparison tells them
// from records of the engine.
bool IsSyntheticRow(const CAddressBrowsingAnswer& entry) { return entry.m_serial <= kLastSyntheticSerial; }

// Low 100, high 198 and parity 1 give "100-198 (Even)"; low 10-1, high 10-9 and parity 0 give
// "10-1->10-9 (Both)".
CString FormatRange(const CString& low, const CString& high, int parity) {
  CString text;
  text.Format("%s%s%s (%s)", low.GetString(), CAddressBrowsingLister::RangeSeparator(low).GetString(), high.GetString(),
              CAddressBrowsingLister::ParityName(parity).GetString());
  return text;
}

}  // namespace

// The role goes back to the owner with each call, so that one dialog handler can tell its two
// lists apart. Without an owner the list reports nothing.
void CAddressBrowsingLister::Attach(CAddressBrowsingDlg* owner, int role) {
  m_owner = owner;
  m_role = role;
}

void CAddressBrowsingLister::SetEntries(EntryQueue* entries) {
  DeleteAllItems();
  m_entries = entries;
  if (entries == nullptr || entries->empty()) return;
  // The level is read from the last entry because AddAllRows puts its "(All)" row at the front.
  unsigned level = entries->back() ? static_cast<unsigned>(entries->back()->GetBrowseLevel()) : 0u;
  while (level != 0 && (level & m_levelMask) == 0) level >>= 1;
  SetColumnsForLevel(level);
  SetItemCountEx(static_cast<int>(entries->size()), 0);
  Invalidate(FALSE);
}

void CAddressBrowsingLister::SetColumnsForLevel(unsigned level) {
  // Returning early for an unchanged level also keeps column widths the user has dragged.
  if (level == m_columnLevel) return;
  CHeaderCtrl* header = GetHeaderCtrl();
  // Deleting column 0 each time works because the remaining columns move down by one.
  for (int n = header != nullptr ? header->GetItemCount() : 0; n > 0; --n) DeleteColumn(0);
  m_columnLevel = level;
  int column = 0;
  for (const ListColumnSpec& spec : kListColumns) {
    if (spec.level != level) continue;
    InsertColumn(column, spec.heading, LVCFMT_LEFT, spec.width, column);
    ++column;
  }
}

int CAddressBrowsingLister::GetSelectedIndex() const { return GetNextItem(-1, LVNI_SELECTED); }

EntryPtr CAddressBrowsingLister::GetSelectedEntry() const {
  const int row = GetSelectedIndex();
  // The queue may be cleared before SetEntries updates the control, so a selected row can lie
  // beyond its end; the result is then an empty pointer.
  if (row < 0 || m_entries == nullptr || static_cast<std::size_t>(row) >= m_entries->size()) return {};
  return (*m_entries)[static_cast<std::size_t>(row)];
}

// Returns -1 when nothing usable is selected, a value FindEntryById answers with an empty pointer.
int CAddressBrowsingLister::GetSelectedEntryId() const {
  const EntryPtr entry = GetSelectedEntry();
  return entry ? entry->m_serial : -1;
}

EntryPtr CAddressBrowsingLister::GetEntryAt(int row) const {
  if (m_entries == nullptr || row < 0 || static_cast<std::size_t>(row) >= m_entries->size()) return {};
  return (*m_entries)[static_cast<std::size_t>(row)];
}

// The column numbers follow the order of kListColumns within each level, so a column added or
// moved there needs the same change here. At level 8, for example, column 4 is "ZIP+4". Unhandled
// columns give an empty text.
CString CAddressBrowsingLister::GetCellText(CAddressBrowsingAnswer& entry, int column) const {
  switch (m_columnLevel) {
    case 1:
      if (column == 0) return CString(entry.GetState());
      if (column == 1) return entry.m_stateText;
      break;
    case 2:
      if (column == 0) return CString(entry.GetCity());
      if (column == 1) return CString(entry.GetState());
      break;
    case 4:
      if (column == 0) return CString(entry.GetPreDirectional());
      if (column == 1) return CString(entry.StreetName);
      if (column == 2) return CString(entry.GetSuffix());
      if (column == 3) return CString(entry.GetPostDirectional());
      break;
    case 8:
      switch (column) {
        case 0: return CString(entry.m_matchMark == 1 || entry.m_matchMark == 2 ? "*" : "");
        case 1: return FormatPrimaryRange(entry);
        case 2: return CString(entry.UnitDesignator);
        case 3: return FormatSecondaryRange(entry);
        case 4: return entry.GetZipPlus4Label();
        case 5: return CString(entry.Business);
        case 6:
          // The bound follows the length of the letter string: type 5 gives "S", while 6 or a
          // negative type leaves the cell blank.
          if (entry.m_recordType >= 0 && entry.m_recordType < static_cast<int>(std::strlen(kRecordTypeLetters)))
            return CString(std::string(1, kRecordTypeLetters[entry.m_recordType]));
          break;
        default: break;
      }
      break;
    default: break;
  }
  return CString();
}

// An empty high end means a single number, shown without parity; with both ends empty the cell
// reads "(All)".
CString CAddressBrowsingLister::FormatPrimaryRange(const CAddressBrowsingAnswer& entry) {
  if (!entry.m_primaryHigh.IsEmpty()) return FormatRange(entry.m_primaryLow, entry.m_primaryHigh, entry.m_primaryParity);
  return entry.m_primaryLow.IsEmpty() ? CString("(All)") : entry.m_primaryLow;
}

CString CAddressBrowsingLister::FormatSecondaryRange(const CAddressBrowsingAnswer& entry) {
  if (!entry.m_secondaryHigh.IsEmpty())
    return FormatRange(entry.m_secondaryLow, entry.m_secondaryHigh, entry.m_secondaryParity);
  return entry.m_secondaryLow;
}

// A low number that itself holds a hyphen gets an arrow, so that the border between the two ends
// stays readable.
CString CAddressBrowsingLister::RangeSeparator(const CString& low) { return CString(low.Find('-') >= 0 ? "->" : "-"); }

CString CAddressBrowsingLister::ParityName(int parity) {
  switch (parity) {
    case 0: return CString("Both");
    case 1: return CString("Even");
    case 2: return CString("Odd");
    default: return CString();
  }
}

// Returns true when this list has the focus, which tells PlaceFocusAfterSearch to leave it there.
// With nothing selected, the first row is selected silently.
bool CAddressBrowsingLister::ShowSelection() {
  if (m_hWnd == nullptr || platform::GetFocus() != m_hWnd) return false;
  if (GetSelectedEntryId() == -1) {
    if (GetItemCount() == 0) return true;
    // The flag is lowered only if the state will really change. Otherwise no change notice would
    // come to raise it again, and the user's next selection would be swallowed.
    if (GetItemState(0, LVIS_SELECTED) == 0) {
      m_notifySelection = false;
      SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    EnsureVisible(0, FALSE);
    return true;
  }
  EnsureVisible(GetSelectedIndex(), FALSE);
  return true;
}

// Out-of-range rows are ignored. Setting the state of an unselected row makes the control send a
// change notice, which notify=false silences; a row already selected sends none, so
// notifyIfSelected calls the owner directly.
void CAddressBrowsingLister::SelectRow(int row, bool notify, bool notifyIfSelected) {
  if (row < 0 || row >= GetItemCount()) return;
  if (GetItemState(row, LVIS_SELECTED) == 0) {
    if (!notify) m_notifySelection = false;
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  } else if (notifyIfSelected && m_owner != nullptr) {
    m_owner->OnLocationSelectionChanged(m_role);
  }
  EnsureVisible(row, FALSE);
}

void CAddressBrowsingLister::EnsureRangeVisible(int first, int last) {
  if (first >= 0) EnsureVisible(first, FALSE);
  if (last >= 0) {
    const int perPage = GetCountPerPage();
    // A range longer than a page is shown from its start: first 10, last 40 and 20 rows per page
    // ask for row 29, not 40.
    EnsureVisible(last - first > perPage ? first + perPage - 1 : last, TRUE);
  }
}

// The message type is not checked here, so callers must pass key-down messages only, as
// PreTranslateMessage does.
bool CAddressBrowsingLister::IsEnterKey(const MSG* msg) const {
  return msg != nullptr && m_hWnd != nullptr && platform::GetFocus() == m_hWnd && msg->wParam == VK_RETURN;
}

void CAddressBrowsingLister::OnLButtonDblClk(UINT, POINT point) {
  RECT client;
  GetClientRect(&client);
  for (int row = GetTopIndex(); row < 2; ++row) {
    RECT bounds;
    if (!GetItemRect(row, &bounds, LVIR_BOUNDS)) continue;
    // The row is widened to the whole client area, so a click to the right of the last column
    // still hits it.
    bounds.left = client.left;
    bounds.right = client.right;
    if (point.x < bounds.left || point.x >= bounds.right || point.y < bounds.top || point.y >= bounds.bottom) continue;
    const EntryPtr entry = GetEntryAt(row);
    if (entry && IsSyntheticRow(*entry) && m_owner != nullptr) {
      m_owner->OpenAllRow(entry, m_role);
      return;
    }
    break;
  }
  // Any other double click acts on the selected entry, not on the row under the pointer.
  SetFocus();
  const int serial = GetSelectedEntryId();
  if (serial != -1 && m_owner != nullptr) m_owner->ActivateRow(serial, m_role);
}

void CAddressBrowsingLister::OnHeaderItemClick(NMHDR*, LRESULT* result) {
  *result = 0;
  Invalidate(FALSE);
}

void CAddressBrowsingLister::OnLButtonDown(UINT, POINT) {
  // Default handles the click and may change the selection, which OnItemChanged reports. Comparing
  // serials before and after leaves this handler only clicks on the row that was already selected,
  // so a click is not reported twice.
  const int before = GetSelectedEntryId();
  Default();
  const EntryPtr entry = GetSelectedEntry();
  if (!entry || entry->m_serial != before || m_owner == nullptr) return;
  if (!IsSyntheticRow(*entry))
    m_owner->OnSelectedRowClicked(entry->m_serial, m_role);
  else
    m_owner->IgnoreSyntheticRow(entry, m_role);
}

void CAddressBrowsingLister::OnGetDispInfo(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
  LVITEMA& item = info->item;
  if ((item.mask & LVIF_TEXT) != 0) {
    if (m_entries == nullptr || item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= m_entries->size()) return;
    const EntryPtr& entry = (*m_entries)[static_cast<std::size_t>(item.iItem)];
    if (entry && item.pszText != nullptr && item.cchTextMax > 0) {
      const CString text = GetCellText(*entry, item.iSubItem);
      // One character is kept for the terminator: a buffer of 260 takes 259 characters, and longer
      // text is cut.
      const std::size_t n = std::min<std::size_t>(text.GetLength(), static_cast<std::size_t>(item.cchTextMax - 1));
      std::memcpy(item.pszText, text.GetString(), n);
      item.pszText[n] = '\0';
    }
  }
  item.iImage = 0;
  item.iIndent = 0;
  *result = 0;
}

void CAddressBrowsingLister::OnItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // Notices for a row losing its selection, or for a mere focus change, end here.
  if ((change->uNewState & LVIS_SELECTED) == 0) return;
  // The flag silences a single notice and is raised again at once, so the next selection is
  // reported as usual.
  if (!m_notifySelection) {
    m_notifySelection = true;
    return;
  }
  const EntryPtr entry = GetSelectedEntry();
  if (!entry || m_owner == nullptr) return;
  if (!IsSyntheticRow(*entry))
    m_owner->OnLocationSelectionChanged(m_role);
  else
    m_owner->IgnoreSyntheticRow(entry, m_role);
}

// The header is a child of the list, so its clicks arrive as plain notifications; the list's own
// notices go to its parent and come back by reflection.
const MessageMap* CAddressBrowsingLister::GetThisMessageMap() {
  static const MessageMapEntry entries[] = {
      OnMouse<&CAddressBrowsingLister::OnLButtonDblClk>(WM_LBUTTONDBLCLK),
      OnNotify<&CAddressBrowsingLister::OnHeaderItemClick>(HDN_ITEMCLICKA, 0),
      OnNotify<&CAddressBrowsingLister::OnHeaderItemClick>(HDN_ITEMCLICKW, 0),
      OnMouse<&CAddressBrowsingLister::OnLButtonDown>(WM_LBUTTONDOWN),
      OnNotifyReflect<&CAddressBrowsingLister::OnGetDispInfo>(LVN_GETDISPINFOA),
      OnNotifyReflect<&CAddressBrowsingLister::OnItemChanged>(LVN_ITEMCHANGED),
  };
  static const MessageMap map{CVidorUvorodListCtrl::GetThisMessageMap(), entries, std::size(entries)};
  return &map;
}

}  // namespace AddressBrowsing::BrowsingDialog
