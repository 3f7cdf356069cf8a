#pragma once
// Element lists: which output field produced which characters of a composed
// output text (an address line, the last line, the address block, the
// secondary text). Each element is (field id, offset, length); the field ids
// are those of the record field names (17 city, 19 ZIP Code, 495 primary
// address line ...). Later steps replace one field's text inside a composed
// text without composing it again, and callers can highlight fields.
//
// Text forms: a list is written as "%d:%d:%d" entries (id, offset, length)
// joined by ","; a list of (field id, text) pairs as "%d:%d:%s:" (id, length
// of the text, text) for each pair, with nothing between pairs.
//
// Other parts of the engine call FormatElementList FormatElementIndex, and
// CopyElementText ReplaceElementFromOther (the vanity block's edits).
//
// Offsets and lengths read back from a text are not trusted: an element that
// an edit would read or write outside its text raises the invalid-argument
// error (a CGenericError of type 11 with result and code E_INVALIDARG), and
// nothing is changed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <boost/container/small_vector.hpp>

namespace AddressMatching::MatchingLogic {

struct CElementEntry {
  int id = 0;
  int offset = 0;
  int length = 0;

  friend bool operator==(const CElementEntry&, const CElementEntry&) = default;
};
// A composed text holds a few elements: they stay inside the list itself,
// so that composing an answer's texts does not allocate per list.
inline constexpr std::size_t kInlineElements = 8;
using CElementList = boost::container::small_vector<CElementEntry, kInlineElements>;

// One field's text, as it came with the input or before correction.
struct CElementText {
  int id = 0;
  std::string text;

  friend bool operator==(const CElementText&, const CElementText&) = default;
};
using CElementTextList = std::vector<CElementText>;

// Joins the trimmed text to target with one blank and records where it went.
// An empty or blank text records a zero-length element at the end of target,
// which stays unchanged.
void AppendTrimmedElement(int id, std::string_view text, std::string& target, CElementList& elements);

// AppendTrimmedElement, then each child element moved by the offset of the
// element just recorded.
void AppendTrimmedElementWithChildren(int id, std::string_view text, const CElementList& children, std::string& target,
                                      CElementList& elements);

// Appends separator (unless target and elements are both empty) and then
// text with its elements, moved by the position where text starts.
void AppendSeparatedTextWithElements(std::string_view separator, std::string_view text,
                                     const CElementList& textElements, std::string& target, CElementList& elements);

std::string FormatElementList(const CElementList& elements);
// The same text written over text (its storage kept).
void FormatElementList(const CElementList& elements, std::string& text);

// Every "id:offset:length" item whose three parts are all present (each read
// as a decimal number); other items are skipped. Replaces the list.
void ParseElementList(std::string_view text, CElementList& elements);

std::string FormatElementTexts(const CElementTextList& texts);
void AddElementText(int id, std::string_view text, CElementTextList& texts);

// The first element with that id.
bool FindElement(int id, const CElementList& elements, CElementEntry& found);

// Puts text in place of the first element with that id; result receives the
// list with that element's new length and every element at or after its
// offset moved by the change of length. Without such an element result is a
// copy of elements and target is unchanged.
void ReplaceElementText(int id, std::string_view text, std::string& target, const CElementList& elements,
                        CElementList& result);

// Copies the characters of the field from the source text into the same
// field of the target text; an empty target element that follows other text
// gets one blank before the copied characters. The target element takes the
// new length and later target elements move by the change. Nothing happens
// when either list lacks the field.
void CopyElementText(int id, std::string_view source, const CElementList& sourceElements, std::string& target,
                     CElementList& targetElements);

}  // namespace AddressMatching::MatchingLogic
