#pragma once
// Word splitting over a set of delimiter characters, and the identity texts
// (company, product, application title) that settings paths are made of.
// Word positions count characters from 1.

#include <string>
#include <string_view>

namespace plenzor::shared {

bool IsWordDelimiter(std::string_view delimiters, char c);
// Number of maximal runs of non-delimiter characters.
int WordCount(std::string_view text, std::string_view delimiters);
// Position of the first character of word n (from 1); false when there is no
// such word.
bool WordPosition(int n, std::string_view text, std::string_view delimiters, int* position);
// Word n, or empty when there is none.
std::string ExtractWord(int n, std::string_view text, std::string_view delimiters);

// Hooks a host module may install to name its company and product.
using NameHook = std::string (*)();
void SetCompanyNameHook(NameHook hook);
void SetProductNameHook(NameHook hook);

// The company name ("Jevra Software" unless a hook names another).
std::string CompanyName();
// The product name, empty unless a hook names one.
std::string ProductName();
// The host application's title, read once from the host executable's name.
std::string ApplicationTitle();

// Forget the cached title and the hooks (module load and unload).
void ResetIdentity();

}  // namespace plenzor::shared
