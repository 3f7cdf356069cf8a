/*
 * Builds the list that a browse query shows. After a search, the list is refilled from the cities
 * of the nation, from the deepest selected item or from the states; it is then sorted, counted and
 * cut to the maximum. Sorting compares the texts field by field and reads digits as numbers. The
 * shared criteria decide which entries are filtered out.
 */
#include "addressbrowsing/ZipQueryResults.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "addressbrowsing/BrowsingOutput.h"
#include "addressbrowsing/FilterCriteria.h"
#include "addressbrowsing/ZipQuery.h"
#include "platform/ascii.h"

namespace AddressBrowsing {

namespace {

// One entry of a sort with its text, made once per sort.
struct SortEntry {
  CString text;
  // Making the text failed: the entry goes before every good one.
  bool failed = false;
  // The text is one field without digits: it compares byte for byte.
  bool plain = false;
  ItemPtr item;
};

// The next '|'-separated field of the text from position; position becomes
// npos when no field is left.
std::string_view NextField(std::string_view text, std::size_t& position) {
  // The position must lie inside the text; TextLess ensures this by handling empty texts first and
  // stopping at npos. A leading separator yields an empty field, so |A reads as an empty field and
  // then A.
  if (text[position] == '|') {
    ++position;
    if (position >= text.size()) position = std::string_view::npos;
    return {};
  }
  const std::size_t end = text.find('|', position);
  const std::string_view field = text.substr(position, end == std::string_view::npos ? end : end - position);
  // A separator at the very end opens no further field: A| has one field, just like A.
  position = end == std::string_view::npos || end + 1 >= text.size() ? std::string_view::npos : end + 1;
  return field;
}

bool StartsWithDigit(std::string_view text) { return !text.empty() && platform::ascii::IsDigit(text.front()); }

// The value of the leading digits (0 without any), held to the 32-bit range.
long long LeadingValue(std::string_view text) {
  // The cap is applied after each digit, so a long run such as 99999999999 ends at 2147483647 and
  // the multiplication cannot overflow.
  constexpr long long kLargest = 2147483647;
  long long value = 0;
  for (std::size_t i = 0; i < text.size() && platform::ascii::IsDigit(text[i]); ++i)
    value = std::min(kLargest, value * 10 + (text[i] - '0'));
  return value;
}

// The first run of other characters after any leading digits, and the text
// from the first digit after it.
void SplitAtWord(std::string_view text, std::string_view& word, std::string_view& rest) {
  // For 12AB34C the word is AB and the rest is 34C; without a later digit the rest is empty.
  std::size_t i = 0;
  while (i < text.size() && platform::ascii::IsDigit(text[i])) ++i;
  const std::size_t start = i;
  while (i < text.size() && !platform::ascii::IsDigit(text[i])) ++i;
  word = text.substr(start, i - start);
  rest = text.substr(i);
}

// Digit-aware order of two fields.
bool FieldLess(std::string_view x, std::string_view y) {
  // An empty field goes before one with text, and equal fields are not less.
  if (x.empty()) return !y.empty();
  if (y.empty() || x == y) return false;
  // Numbers at the front decide by value: 9 ELM goes before 10 ELM, which byte order would
  // reverse.
  if (StartsWithDigit(x) && StartsWithDigit(y)) {
    const long long vx = LeadingValue(x);
    const long long vy = LeadingValue(y);
    if (vx != vy) return vx < vy;
  } else if (platform::ascii::AnyDigit(x) && platform::ascii::AnyDigit(y)) {
    std::string_view wordX, restX, wordY, restY;
    SplitAtWord(x, wordX, restX);
    SplitAtWord(y, wordY, restY);
    // Numbers after the same word also decide by value: APT 9 goes before APT 10.
    if (wordX == wordY) {
      const long long vx = LeadingValue(restX);
      const long long vy = LeadingValue(restY);
      if (vx != vy) return vx < vy;
    }
  }
  // Reached when the numbers do not settle it: 007 and 7 have the same value, so byte order puts
  // 007 first.
  return x < y;
}

// The first pair of fields that differs decides; later fields count only while the earlier ones
// are equal.
bool TextLess(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return FieldLess(a, b);
  std::size_t pa = 0;
  std::size_t pb = 0;
  while (pa != std::string_view::npos && pb != std::string_view::npos) {
    const std::string_view fa = NextField(a, pa);
    const std::string_view fb = NextField(b, pb);
    if (FieldLess(fa, fb)) return true;
    if (fa != fb) return false;
  }
  return false;
}

}  // namespace

CZipQueryResults::CZipQueryResults() : m_criteria(std::make_shared<CFilterCriteria>()), m_cursor(m_items.end()) {}

// Items not filled by a search, such as the parse item, are kept and only sorted. The maximum
// comes last, so the cut keeps the first entries in sorted order.
void CZipQueryResults::Build(CZipQuery& query) {
  if (m_filledBySearch) {
    m_items.clear();
    const auto* nation = dynamic_cast<const CStateInfo*>(m_topItem.get());
    if (m_cityTree && nation != nullptr && nation->m_stateId == kNationStateId) {
      m_cityTree->VisitSubtree([this](const std::shared_ptr<CCityInfo>& city) { m_items.push_back(city); });
      if (!m_criteria->m_cityText.IsEmpty()) Filter();
      // One city can sit in a tree under several texts, as in the ZIP index under each of its
      // ZIPs, so repeats are removed by key.
      RemoveRepeatedKeys();
    } else if (m_topItem) {
      CollectFromLeaf();
    } else if (m_stateTree) {
      m_stateTree->VisitSubtree([this](const std::shared_ptr<CStateInfo>& state) {
        // The nation item is filed among the states but is not listed as one.
        if (state->m_stateId != kNationStateId) m_items.push_back(state);
      });
    }
  }
  Sort(query);
  m_cursor = m_items.begin();
  m_count = static_cast<int>(m_items.size());
  ApplyMaximum();
}

// Follows the selections from the top item down to the deepest one and lists its children.
void CZipQueryResults::CollectFromLeaf() {
  ItemPtr leaf = m_topItem;
  while (leaf->HasSelection()) leaf = leaf->GetSelection();
  const bool topIsLeaf = !m_topItem->HasSelection();
  leaf->CollectChildren(m_items, m_criteria);
  // When nothing was collected, one plain item stands in the list.
  if (m_items.empty()) m_items.push_back(std::make_shared<CItemInfo>());
  if (!m_criteria->m_zipText.IsEmpty()) {
    // The city text is emptied so that the filter below judges by ZIP alone; the city code is
    // brought up to date with it. The criteria object itself is changed, not a copy.
    m_criteria->m_cityText.Empty();
    m_criteria->UpdateCityCode();
    Filter();
  }
  if (topIsLeaf) RemoveRepeatedKeys();
}

void CZipQueryResults::ApplyMaximum() {
  // A maximum of -1 means no limit, and zero or another negative value empties the list. With a
  // maximum of 3 and ten items, the first three stay.
  if (m_maxCount == -1 || m_maxCount >= m_count) return;
  if (m_maxCount <= 0) {
    m_items.clear();
  } else {
    auto end = m_items.begin();
    std::advance(end, m_maxCount);
    m_items.erase(end, m_items.end());
  }
  m_count = static_cast<int>(m_items.size());
  m_cursor = m_items.begin();
}

void CZipQueryResults::Filter() {
  for (auto it = m_items.begin(); it != m_items.end();) {
    const ItemPtr& entry = *it;
    // FilterContents is asked only when the second test is switched on; Matches must hold in
    // either case.
    const bool drop =
        (m_criteria->m_useSecondTest != 0 && !entry->FilterContents(m_criteria)) || !entry->Matches(m_criteria);
    it = drop ? m_items.erase(it) : std::next(it);
  }
}

// Keeps the first item of each key: keys 5, 7, 5 become 5, 7. The loops pass over the current
// item, so its iterator stays valid while others are erased.
void CZipQueryResults::RemoveRepeatedKeys() {
  for (auto it = m_items.begin(); it != m_items.end(); ++it) {
    const int key = (*it)->GetKey();
    for (auto other = std::next(it); other != m_items.end();)
      other = (*other)->GetKey() == key ? m_items.erase(other) : std::next(other);
    for (auto other = m_items.begin(); other != it;)
      other = (*other)->GetKey() == key ? m_items.erase(other) : std::next(other);
  }
}

// Makes each text once and sorts the entries by it, instead of asking the items again at each
// comparison. An item whose text cannot be made stays in the list, at the front.
void CZipQueryResults::Sort(CZipQuery& query) {
  if (m_items.empty()) return;
  std::list<SortEntry> entries;
  for (ItemPtr& item : m_items) {
    SortEntry entry;
    try {
      entry.text = item->GetText(query);
      entry.plain = entry.text.str().find_first_of("|0123456789") == std::string::npos;
    } catch (...) {
      entry.failed = true;
    }
    // The list keeps its items until the order is complete: a failed
    // allocation here leaves it as it was.
    entry.item = item;
    entries.push_back(std::move(entry));
  }
  entries.sort([](const SortEntry& a, const SortEntry& b) {
    if (a.failed || b.failed) return a.failed && !b.failed;
    // Two plain texts: the empty one first, otherwise byte order.
    if (a.plain && b.plain)
      return a.text.IsEmpty() ? !b.text.IsEmpty() : !b.text.IsEmpty() && a.text.str() < b.text.str();
    try {
      return TextLess(a.text.str(), b.text.str());
    } catch (...) {
      return true;
    }
  });
  // There is one entry for each item, so the sorted items go back into the same list nodes.
  auto item = m_items.begin();
  for (SortEntry& entry : entries) *item++ = std::move(entry.item);  // cannot throw
}

bool CZipQueryResults::IsTextLess(const CString& a, const CString& b) { return TextLess(a.str(), b.str()); }

bool CZipQueryResults::IsFieldLess(const CString& x, const CString& y) { return FieldLess(x.str(), y.str()); }

// Writes nothing unless a search filled the list and there is a top item.
void CZipQueryResults::FillOutput(CBrowsingOutput& output, QueryPtr query) {
  if (m_filledBySearch && m_topItem) m_topItem->FillOutput(output, std::move(query));
}

void CZipQueryResults::FillInput(AddressMatching::MatchingLogic::CMatchingInput& input, QueryPtr query) {
  if (m_filledBySearch && m_topItem) m_topItem->FillInput(input, std::move(query));
}

void CZipQueryResults::ReleaseSelection() {
  if (m_topItem) m_topItem->ClearSelectionChain();
}

void CZipQueryResults::Clear() {
  m_topItem.reset();
  m_stateTree.reset();
  m_cityTree.reset();
  m_items.clear();
  // The cursor may point at an erased item, so it is moved to the end.
  m_cursor = m_items.end();
  m_count = 0;
}

// Unlike Clear, this keeps the top item and the trees.
void CZipQueryResults::EmptyItems() {
  m_items.clear();
  m_cursor = m_items.end();
}

void CZipQueryResults::SetStateTree(const std::shared_ptr<WalkNode<CStateInfo>>& node) {
  // An empty node counts as no tree, so Build does not try to list from it.
  if (node->IsEmptyNode())
    m_stateTree.reset();
  else if (m_stateTree != node)
    m_stateTree = node;
}

void CZipQueryResults::SetCityTree(const std::shared_ptr<WalkNode<CCityInfo>>& node) {
  if (node->IsEmptyNode())
    m_cityTree.reset();
  else if (m_cityTree != node)
    m_cityTree = node;
}

}  // namespace AddressBrowsing
