#pragma once
// Narrow and wide text. Narrow text is UTF-8 (the code page that stands in for
// the ANSI code page); wide text is UTF-16 in char16_t units.

#include <string>
#include <string_view>

namespace platform {

// UTF-8 to UTF-16. A byte that does not start a valid UTF-8 sequence is taken
// as the Latin-1 character of the same value, so no input is refused.
std::u16string NarrowToWide(std::string_view text);

// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string WideToNarrow(std::u16string_view text);

// ASCII case mapping; other bytes are left as they are.
char ToUpperAscii(char c);
char ToLowerAscii(char c);
std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);
bool EqualsNoCaseAscii(std::string_view a, std::string_view b);
// <0, 0, >0 like strcmp, comparing upper-cased ASCII.
int CompareNoCaseAscii(std::string_view a, std::string_view b);

}  // namespace platform
