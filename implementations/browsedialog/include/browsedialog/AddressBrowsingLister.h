#pragma once
// The two result lists of the address browser's dialog: an owner-data report
// list that shows one of the dialog's entry queues without copying it. It
// picks its columns from the browse level of the entries it is given, builds
// each cell's text when the control asks for it, never sorts, and turns
// clicks, double-clicks and selection changes into calls on its dialog.
//
// Rows whose entry has a serial number below 11 are rows the dialog made
// itself (the "(All)" row has 0): they act only through a double-click.

#include <deque>
#include <memory>

#include "addressbrowsing/BrowsingOutput.h"
#include "browsedialog/VidorUvorodControls.h"
#include "platform/cstring.h"

namespace AddressBrowsing::BrowsingDialog {

class CAddressBrowsingDlg;

using EntryPtr = std::shared_ptr<CAddressBrowsingAnswer>;
using EntryQueue = std::deque<EntryPtr>;

class CAddressBrowsingLister : public VokraWizard::CVidorUvorodListCtrl {
 public:
  static constexpr const char* kRuntimeClassName = "CAddressBrowsingLister";
  const char* GetRuntimeClassName() const { return kRuntimeClassName; }

  // Called by the dialog's constructor.
  void Attach(CAddressBrowsingDlg* owner, int role);
  // Shows the queue (not owned; null or empty: no rows, columns kept).
  void SetEntries(EntryQueue* entries);
  // Columns of a browse level (1 state, 2 city, 4 street, 8 range); any
  // other level leaves no columns.
  void SetColumnsForLevel(unsigned level);

  int GetSelectedIndex() const;
  EntryPtr GetSelectedEntry() const;
  // Serial number of the selected entry, -1 when none.
  int GetSelectedEntryId() const;
  EntryPtr GetEntryAt(int row) const;

  CString GetCellText(CAddressBrowsingAnswer& entry, int column) const;
  static CString FormatPrimaryRange(const CAddressBrowsingAnswer& entry);
  static CString FormatSecondaryRange(const CAddressBrowsingAnswer& entry);
  // "->" when the low number holds a '-', else "-".
  static CString RangeSeparator(const CString& low);
  // "Both", "Even", "Odd"; empty for any other code.
  static CString ParityName(int parity);

  // Whether the list has the keyboard focus; when it has, a row is selected
  // (row 0, quietly, when none was) and scrolled into view.
  bool ShowSelection();
  // Selects the row (reported to the dialog only with notify); a row that is
  // selected already is reported again with notifyIfSelected.
  void SelectRow(int row, bool notify, bool notifyIfSelected);
  void EnsureRangeVisible(int first, int last);
  // Enter pressed while this list has the focus.
  bool IsEnterKey(const platform::MSG* msg) const;

  const platform::MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
  static const platform::MessageMap* GetThisMessageMap();

  // The browse levels this list may show (bits of the level).
  unsigned m_levelMask = 0;
  int m_role = 0;
  // The level whose columns are shown; 0 none.
  unsigned m_columnLevel = 0;
  CAddressBrowsingDlg* m_owner = nullptr;
  // When false the next selection notice is swallowed.
  bool m_notifySelection = true;
  EntryQueue* m_entries = nullptr;

 private:
  void OnLButtonDblClk(platform::UINT flags, platform::POINT point);
  void OnHeaderItemClick(platform::NMHDR* header, platform::LRESULT* result);
  void OnLButtonDown(platform::UINT flags, platform::POINT point);
  void OnGetDispInfo(platform::NMHDR* header, platform::LRESULT* result);
  void OnItemChanged(platform::NMHDR* header, platform::LRESULT* result);
};

}  // namespace AddressBrowsing::BrowsingDialog
