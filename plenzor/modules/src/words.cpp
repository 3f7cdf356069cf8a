/*
 * Splits text into words at any of a set of delimiter characters, and answers for the company,
 * product and title of the running program. The word functions share Skip and keep no state; the
 * names live in one static object that the hooks change and ResetIdentity clears.
 */
#include "plenzor/modules/words.h"

#include "plenzor/modules/host_process.h"

namespace plenzor::shared {

namespace {

struct IdentityState {
  NameHook companyHook = nullptr;
  NameHook productHook = nullptr;
  bool titleRead = false;
  std::string title;
};

IdentityState& Identity() {
  static IdentityState state;
  return state;
}

// Moves i past characters that are (skipDelimiters) or are not delimiters.
std::size_t Skip(std::string_view text, std::string_view delimiters, std::size_t i, bool skipDelimiters) {
  while (i < text.size() && IsWordDelimiter(delimiters, text[i]) == skipDelimiters) ++i;
  return i;
}

}  // namespace

bool IsWordDelimiter(std::string_view delimiters, char c) { return delimiters.find(c) != std::string_view::npos; }

int WordCount(std::string_view text, std::string_view delimiters) {
  int count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    i = Skip(text, delimiters, i, true);
    // Counts only if a character is left, so trailing delimiters add no word: "a b " has two.
    if (i < text.size()) ++count;
    i = Skip(text, delimiters, i, false);
  }
  return count;
}

// Counts words from 1 and gives a position that also starts at 1. For word 2 of "ab, cd" with
// delimiters ", " the scan stops at index 4 and stores 5. With n of 0 or beyond the last word it
// returns false and leaves the position untouched.
bool WordPosition(int n, std::string_view text, std::string_view delimiters, int* position) {
  int count = 0;
  std::size_t i = 0;
  while (i < text.size() && count != n) {
    i = Skip(text, delimiters, i, true);
    if (i < text.size()) ++count;
    if (count == n) {
      *position = static_cast<int>(i) + 1;
      return true;
    }
    i = Skip(text, delimiters, i, false);
  }
  return false;
}

std::string ExtractWord(int n, std::string_view text, std::string_view delimiters) {
  int position = 0;
  if (!WordPosition(n, text, delimiters, &position)) return {};
  const std::size_t start = static_cast<std::size_t>(position - 1);
  return std::string(text.substr(start, Skip(text, delimiters, start, false) - start));
}

void SetCompanyNameHook(NameHook hook) { Identity().companyHook = hook; }
void SetProductNameHook(NameHook hook) { Identity().productHook = hook; }

std::string CompanyName() { return Identity().companyHook ? Identity().companyHook() : "Jevra Software"; }
std::string ProductName() { return Identity().productHook ? Identity().productHook() : std::string(); }

std::string ApplicationTitle() {
  IdentityState& state = Identity();
  // A separate flag, so that an empty title also counts as read and is not fetched again.
  if (!state.titleRead) {
    state.title = HostTitle();
    state.titleRead = true;
  }
  return state.title;
}

void ResetIdentity() { Identity() = IdentityState{}; }

}  // namespace plenzor::shared
