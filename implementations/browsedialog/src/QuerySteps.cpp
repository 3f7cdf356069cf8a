// The queries the dialog hands its engine, the browsing history, the rows
// that best fit the typed Street, Primary and Secondary texts, and the
// "(All)" rows.

#include <string_view>

#include "browsedialog/AddressBrowsingDlg.h"

namespace AddressBrowsing::BrowsingDialog {

using namespace platform;

namespace {

constexpr int kBrowseCasing = 2;
constexpr const char* kAllText = "(All)";
constexpr std::string_view kOneLetterDirectionals = "NSEW";
// Holds the pairs end to end, so a lookup must also check where the match starts.
constexpr std::string_view kTwoLetterDirectionals = "NENWSESW";

bool IsLeadingDirectional(std::string_view word) {
  if (word.size() == 1) return kOneLetterDirectionals.find(word) != std::string_view::npos;
  // Only an even offset is a whole pair: "SE" is found at 4 and passes, while "EN" is found at 1,
  // across NE and NW, and fails.
  const std::size_t at = kTwoLetterDirectionals.find(word);
  return word.size() == 2 && at != std::string_view::npos && at % 2 == 0;
}

}  // namespace

// Puts the engine into a known state before a query is filled in. Sounds-like goes off here, so a
// search by sound must switch it on after SetQueryFromFields, as OnInitDialog does.
void CAddressBrowsingDlg::PrepareEngine(bool keepInput) {
  m_engine.EnsureDataFile(USImplementation::USBrowserImp::kAddressData);
  m_engine.ClearInput();
  m_engine.SetSoundsLike(false);
  m_engine.SetCasing(kBrowseCasing);
  m_keepInput = keepInput;
  m_engine.SetKeepInput(keepInput);
}

void CAddressBrowsingDlg::SetQueryFromFields(bool pushHistory, bool keepInput) {
  try {
    const BrowseStep step(m_hostLine1, m_hostLine2, m_cityStZip, m_street, m_primary, m_secondary);
    m_currentStep = step;
    // A step equal to the current one is not pushed again. The second query in OnInitDialog still
    // gets its own step for a typed address, because the address lines were emptied in between.
    // The position is tested first, which keeps the index in range while the history is empty.
    if (pushHistory && (m_historyPos >= m_history.size() || !(m_history[m_historyPos] == step))) PushHistory(step);
    PrepareEngine(keepInput);
    m_engine.SetAddress1(step.line1.str());
    m_engine.SetAddress2(step.line2.str());
    m_engine.SetLastLine(step.lastLine.str());
    // At level 4 a typed street goes in without the numbers, at level 8 with primary and
    // secondary. An empty street holds all three back.
    if (m_level > 2 && !m_street.IsEmpty()) {
      m_engine.SetStreetName(m_street.str());
      if (m_level > 4) {
        m_engine.SetPrimary(m_primary.str());
        m_engine.SetSecondary(m_secondary.str());
      }
    }
  } catch (...) {
    // What was handed over so far stays; the search reports its own failure.
  }
}

void CAddressBrowsingDlg::OpenEntryStep(const EntryPtr& entry, bool pushHistory) {
  try {
    // Holds the entry for the whole call, even if the reference belongs to a history step that
    // PushHistory erases.
    const EntryPtr opened = entry;
    const BrowseStep step(opened);
    m_currentStep = step;
    if (pushHistory) PushHistory(step);
    PrepareEngine(true);
    // Without an entry the step is recorded all the same and the engine stays cleared.
    if (!opened) return;
    m_engine.SetCity(opened->City);
    m_engine.SetState(opened->State);
    m_engine.SetZip(opened->ZipCode);
    m_engine.SetPreDirectional(opened->PreDirectional);
    m_engine.SetStreetName(opened->StreetName);
    m_engine.SetSuffix(opened->Suffix);
    m_engine.SetPostDirectional(opened->PostDirectional);
    m_engine.SetPrimary(opened->PrimaryNumber);
    m_engine.SetUnitDesignator(opened->UnitDesignator);
    m_engine.SetSecondary(opened->UnitNumber);
  } catch (...) {
    // As in SetQueryFromFields.
  }
}

// Drops the steps after the current one, then appends: with five steps and position 2, steps 3 and
// 4 go and the new step lands at 3.
void CAddressBrowsingDlg::PushHistory(const BrowseStep& step) {
  // Copied first, since the argument may be an element of m_history, which the erase or the
  // push_back can move or destroy.
  const BrowseStep copy = step;
  if (m_historyPos < m_history.size())
    m_history.erase(m_history.begin() + static_cast<std::ptrdiff_t>(m_historyPos) + 1, m_history.end());
  m_history.push_back(copy);
  m_historyPos = m_history.size() - 1;
}

// Replays a step and searches. A step with an entry is set field by field with keepInput on; a
// typed one goes through SetQueryFromFields with it off.
void CAddressBrowsingDlg::OpenStep(const BrowseStep& step, bool pushHistory, bool autoOpen) {
  try {
    const BrowseStep opened = step;
    if (opened.entry) {
      TakeEntryIntoEdits(opened.entry);
      OpenEntryStep(opened.entry, pushHistory);
    } else {
      m_cityStZip = opened.lastLine;
      m_primary = opened.primary;
      m_secondary = opened.secondary;
      m_street = opened.street;
      UpdateData(FALSE);
      SetQueryFromFields(pushHistory, false);
    }
    RunSearch(autoOpen);
  } catch (...) {
    // The search is skipped; what was done before stays.
  }
}

void CAddressBrowsingDlg::SelectRows(bool notify, bool notifyIfSelected) {
  // The matching below works on the members, so the edits are read first.
  UpdateData(TRUE);
  if (m_level != 4 && m_level != 8) return;
  CString typedLine = m_street;
  RemoveBlanksUpper(typedLine);
  CString typedName = m_street;
  StripLeadingDirectional(typedName);
  int exactRow = -1;
  int prefixRow = -1;
  FindBestLocationRow(typedLine, typedName, true, exactRow, prefixRow);
  if (exactRow < 0) {
    // A row that fits only as a prefix is selected with both notify flags off, and the range list
    // is left alone.
    if (prefixRow >= 0) m_locationList.SelectRow(prefixRow, false, false);
    return;
  }
  m_locationList.SelectRow(exactRow, notify, notifyIfSelected);
  if (m_level != 8) return;

  CString typedPrimary = m_primary;
  RemoveBlanksUpper(typedPrimary);
  CString typedSecondary = m_secondary;
  RemoveBlanksUpper(typedSecondary);
  int bestRow = -1;
  int lastPrimaryRow = -1;
  FindBestRangeRow(typedPrimary, typedSecondary, true, bestRow, lastPrimaryRow);
  // No range fits the typed numbers: the first row is selected instead, with both notify flags
  // off.
  if (bestRow < 0) {
    bestRow = 0;
    notify = false;
    notifyIfSelected = false;
  }
  m_rangeList.SelectRow(bestRow, notify, notifyIfSelected);
  if (lastPrimaryRow > bestRow) m_rangeList.EnsureRangeVisible(bestRow, lastPrimaryRow);
  SetCurrentResult(FindEntryById(m_rangeList.GetSelectedEntryId()));
  m_rangeList.Invalidate(FALSE);
}

// UTF-8 continuation bytes never equal a blank, so stepping byte by byte
// never takes part of a character for one.
void CAddressBrowsingDlg::RemoveBlanksUpper(CString& text) {
  text.Remove(' ');
  text.MakeUpper();
}

// "N Main St" becomes "MAINST". Without a leading directional the text is only upper-cased and
// keeps its blanks, so "Main St" gives "MAIN ST".
void CAddressBrowsingDlg::StripLeadingDirectional(CString& text) {
  text.MakeUpper();
  const int blank = text.Find(' ');
  if (blank < 1 || blank > 2) return;
  if (!IsLeadingDirectional(std::string_view(text.str()).substr(0, static_cast<std::size_t>(blank)))) return;
  text.Delete(0, blank);
  RemoveBlanksUpper(text);
}

// Builds the row from a copy, so the given entry stays unchanged; a null entry gives a null row.
// For a kind other than locations, the place and street stay and only lines and ranges are
// emptied.
EntryPtr CAddressBrowsingDlg::MakeAllRow(const EntryPtr& entry, int kind) {
  if (!entry) return {};
  auto row = std::make_shared<CAddressBrowsingAnswer>(*entry);
  row->m_serial = kAllRowSerial;
  if (kind == kAllRowForLocations) {
    const int level = row->GetBrowseLevel();
    if (level == 1) {
      row->State = kAllText;
      row->GetFIPSCountyCode();
    }
    // The fields above the row's level keep their values: at level 2 the state stays while city
    // and street turn into "(All)"; at 4 or 8 the city stays too.
    if (level == 1 || level == 2) row->City = kAllText;
    if (level == 1 || level == 2 || level == 4 || level == 8) {
      row->PreDirectional.clear();
      row->StreetName = kAllText;
      row->Suffix.clear();
      row->PostDirectional.clear();
    }
  }
  row->AddressLine1.clear();
  row->AddressLine2.clear();
  row->LastLine.clear();
  row->SetPrimaryRange("", "");
  row->SetSecondaryRange("", "");
  return row;
}

}  // namespace AddressBrowsing::BrowsingDialog
