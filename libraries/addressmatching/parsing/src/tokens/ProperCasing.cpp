/*
 * Turns words and texts into mixed case without changing the length of a word. ProperCaseWord()
 * tidies the blanks, then hands each word with its position to ProperCaseIn(), which first asks
 * CasingExceptionIn() whether the word has a fixed form. That step writes the word in capitals; if
 * no exception applies, ordinary casing lowers it again and raises the letters that start a part.
 * Flags choose which exception rules run, and the two word lists are turned into lookup lists
 * once, on first use.
 */
#include "parsing/ProperCasing.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ascii.h"
#include "platform/text.h"

namespace ascii = platform::ascii;

namespace AddressMatching::Parsing {

namespace {

// Entries must be in capitals, because words are put in capitals before the comparison, and the
// end marker must stay last.
const char* const kBuilderWords[] = {"APO", "CMR", "DPO", "FPO", "HC",  "III", "LLC", "LLP", "NE",  "NW", "OMC",
                                     "OMDC", "PO", "PSC", "RPO", "RR",  "SE",  "SW",  "UK",  "UMR", kWordListEndMarker};

// The five entries with characters other than letters can never be found:
// the military test looks up runs of letters only.
const char* const kMilitaryWords[] = {
    "AB",    "AC",    "ACC",   "ACM",   "ACS",    "ACV",    "AD",    "ADC",   "ADG",   "AE",    "AETC",  "AF",
    "AFDB",  "AFDL",  "AFDM",  "AFGSC", "AFMC",   "AFS",    "AFSC",  "AFSOC", "AFSPC", "AG",    "AGB",   "AGD",
    "AGDE",  "AGDS",  "AGER",  "AGF",   "AGFF",   "AGH",    "AGI",   "AGL",   "AGM",   "AGMR",  "AGOR",  "AGOS",
    "AGP",   "AGR",   "AGS",   "AGSC",  "AGSS",   "AH",     "AHR",   "AK",    "AKA",   "AKE",   "AKL",   "AKN",
    "AKR",   "AKS",   "AKV",   "AM",    "AMC",    "AN",     "ANL",   "AO",    "AOE",   "AOG",   "AOL",   "AOR",
    "AORL",  "AOT",   "AP",    "APA",   "APB",    "APC",    "APD",   "APH",   "APL",   "APM",   "APO",   "APR",
    "APS",   "APV",   "AR",    "ARB",   "ARC",    "ARD",    "ARDM",  "ARL",   "ARS",   "ARS(D)", "ARS(T)", "ARV",
    "ARVA",  "ARVE",  "AS",    "ASE",   "ASR",    "ATA",    "ATF",   "ATGB",  "ATR",   "ATS",   "AV",    "AVB",
    "AVC",   "AVD",   "AVG",   "AVP",   "AVS",    "AVT",    "AW",    "AWK",   "AX",    "AXS",   "AY",    "AZ",
    "BB",    "BBC",   "BBG",   "DNX",   "BM",     "CA",     "CAAT",  "CAG",   "CB",    "CBC",   "CC",    "CF",
    "CG",    "CGH",   "CGN",   "CH",    "CL",     "CLAA",   "CLC",   "CLD",   "CLG",   "CLGN",  "CLH",   "CLK",
    "CLV",   "CM",    "CMC",   "CMR",   "COB",    "COP",    "CS",    "CSG",   "CSGN",  "CSL",   "CV",    "CVA",
    "CVAN",  "CVB",   "CVE",   "CVGH",  "CVH",    "CVHE",   "CVL",   "CVN",   "CVS",   "CVV",   "DD",    "DDE",
    "DDG",   "DDH",   "DDK",   "DDR",   "DE",     "DEG",    "DER",   "DL",    "DLG",   "DLGN",  "DM",    "DMS",
    "DPO",   "DSRV",  "DSV",   "EDD",   "EDDE",   "FB",     "FF",    "FFG",   "FFH",   "FFT",   "FOB",   "FOL",
    "FOS",   "FPO",   "FSB",   "FSF",   "HHT",    "IX",     "IXSS",  "JTF",   "LCS",   "MAG",   "MAW",   "MCAC",
    "MCD",   "MCM",   "MCS",   "MCT",   "MEB",    "MEF",    "MEU",   "MHC",   "MHI",   "ML",    "MMD",   "MOB",
    "MSA",   "MSAC",  "MSC",   "MSCO",  "MSD",    "MSF",    "MSH",   "MSI",   "MSO",   "MSPF",  "MSR",   "MSS",
    "MWCS",  "NAS",   "NAWS",  "NB",    "NR",     "NSA",    "NSSN",  "OMC",   "OMDC",  "OP",    "PAC",   "PB",
    "PBL",   "PBM",   "PC",    "PCC",   "PCE",    "PCE(R)", "PCEC",  "PCI",   "PCS",   "PCSC",  "PE",    "PF",
    "PFG",   "PFR",   "PG",    "PGH",   "PGM",    "PH",     "PHM",   "PHT",   "PL",    "PM",    "PR",    "PSC",
    "PSOC",  "PT",    "PTC",   "PW",    "PY",     "PYE",    "RPO",   "S",     "SC",    "SCC ",  "SDV",   "SF",
    "SLWT",  "SM",    "SS",    "SSA",   "SSAG",   "SSB",    "SSBN",  "SSG",   "SSGN",  "SSK",   "SSM",   "SSN",
    "SSP",   "SSR",   "SSRN",  "SST",   "TB",     "TF",     "TWR",   "UMR",   "USS",   "VFA",   "WLB",   "WLI",
    "WLIC",  "WLM",   "WLR",   "X-1",   "YAG",    "YC",     "YCF",   "YCV",   "YD",    "YDT",   "YF",    "YFB",
    "YFN",   "YFNB",  "YFND",  "YFNX",  "YFP",    "YFRT",   "YFU",   "YGN",   "YHLC",  "YLC",   "YM",    "YMLC",
    "YMN",   "YMS",   "YNG",   "YO",    "YOG",    "YOGN",   "YON",   "YOS",   "YP",    "YPD",   "YPR",   "YR",
    "YRB",   "YRBM",  "YRDH",  "YRDM",  "YRM",    "YRR",    "YRST",  "YRT",   "YSR",   "YTB",   "YTL",   "YTM",
    "YTT",   "YW",    "YWN",   kWordListEndMarker};



void UpperInPlace(char* w, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (ascii::IsLower(w[i])) w[i] = static_cast<char>(w[i] - 'a' + 'A');
  }
}

void LowerInPlace(char* w, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (ascii::IsUpper(w[i])) w[i] = static_cast<char>(w[i] - 'A' + 'a');
  }
}

// Compared character by character: the words are short and most differ in
// their first character.
bool EqualWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// A word of the builder list, which keeps its capitals (word in capitals).
bool IsBuilderWord(std::string_view word) {
  // The list ends with the end marker itself, found by its address.
  static const std::vector<std::string_view> words = [] {
    std::vector<std::string_view> list;
    for (const char* const* w = kBuilderWords; *w != kWordListEndMarker; ++w) list.emplace_back(*w);
    return list;
  }();
  // Built after words, which it reads. The longest entry is OMDC, so a word of more than 4
  // characters is refused without a comparison.
  static const std::size_t longest = [] {
    std::size_t n = 0;
    for (const std::string_view w : words) n = std::max(n, w.size());
    return n;
  }();
  if (word.size() > longest) return false;
  for (const std::string_view w : words) {
    if (EqualWord(w, word)) return true;
  }
  return false;
}

// Writes a replacement of the word's own length over it.
bool OverwriteWith(char* w, std::string_view by) {
  // The replacement must be exactly as long as the word, since no length is checked. The constant
  // true lets callers return this call directly as their own result.
  std::copy(by.begin(), by.end(), w);
  return true;
}

// The exception lists applied to the n characters at w; none changes the
// length of the word.
bool CasingExceptionIn(char* w, std::size_t n, int index, int flags) {
  // Returning true means the word at w is final; false leaves it in capitals for the caller to
  // case. The view below looks at the same characters, so it sees each change made to w.
  UpperInPlace(w, n);
  const std::string_view word(w, n);
  // These lists come first and win over the rules below: EDD is a military entry and stays EDD
  // with that flag, but becomes EdD without it.
  if (IsBuilderWord(word) ||
      ((flags & CasingFlags::MilitaryWords) != 0 && HasMilitaryDesignator(std::string(word)))) {
    return true;
  }
  if ((flags & CasingFlags::SpecialWords) != 0) {
    if (EqualWord(word, "GROUND")) return OverwriteWith(w, "Ground");
    if (EqualWord(word, "GRND")) return OverwriteWith(w, "Grnd");
    // 42ND becomes 42nd: it has more than two characters, a digit and one of the endings.
    if (n > 2 && std::any_of(word.begin(), word.end(), ascii::IsDigit) &&
        (word.ends_with("TH") || word.ends_with("RD") || word.ends_with("ND"))) {
      LowerInPlace(w, n);
      return true;
    }
    // Under this flag words with a digit or mark, or with fewer than three characters, stay in
    // capitals, so the one- and two-letter rules below matter only without it.
    if (!std::all_of(word.begin(), word.end(), ascii::IsLetter) || n < 3) return true;
  }
  // A single letter keeps its capital, and an empty word ends here too.
  if (n <= 1) return true;
  if (n == 2) {
    // Positions count from 1, so OF as the first word is not lowered here; it falls through to
    // ordinary casing and becomes Of.
    if (index >= 2 && (EqualWord(word, "OF") || EqualWord(word, "OR"))) {
      LowerInPlace(w, n);
      return true;
    }
    // US stays in capitals unless CaseUS is set. Other words that get here take ordinary casing,
    // so ST becomes St.
    return EqualWord(word, "US") && (flags & CasingFlags::CaseUS) == 0;
  }
  if (n == 3) {
    if (EqualWord(word, "PHD")) return OverwriteWith(w, "PhD");
    if (EqualWord(word, "EDD")) return OverwriteWith(w, "EdD");
    if (index >= 2 &&
        (EqualWord(word, "AND") || EqualWord(word, "THE") || EqualWord(word, "BUT") || EqualWord(word, "ETC"))) {
      LowerInPlace(w, n);
      return true;
    }
  }
  return false;
}

bool IsWordBreak(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Characters inside a word after which a new capital may start, as in Winston-Salem.
bool IsSeparator(char c) { return c == ' ' || c == '\'' || c == '-' || c == '.' || c == '&' || c == '/'; }

// Capitalises the letter at p (or, when p holds a punctuation mark with more
// after it, the one after), and the letter after "Mc".
void CapitaliseAt(char* w, std::size_t n, std::size_t p) {
  if (p >= n) return;
  if (ascii::IsPunctuation(w[p]) && p + 1 < n) ++p;
  w[p] = platform::ToUpperAscii(w[p]);
  // Needs the rest of the word in small letters already, since it looks for a small c: mcdonald
  // becomes Mcdonald, then McDonald. A bare Mc has no third character and is left as it is.
  if (w[p] == 'M' && p + 2 < n && w[p + 1] == 'c' && ascii::IsLetter(w[p + 2])) {
    w[p + 2] = platform::ToUpperAscii(w[p + 2]);
  }
}

}  // namespace

// Filled on the first call, which C++ runs once even with several threads, and kept until the
// program ends.
const CBuilderCasingLookupList& GetBuilderCasingLookupList() {
  static const CBuilderCasingLookupList list = [] {
    CBuilderCasingLookupList l;
    l.Fill(kBuilderWords);
    return l;
  }();
  return list;
}

const CMilitaryCasingLookupList& GetMilitaryCasingLookupList() {
  static const CMilitaryCasingLookupList list = [] {
    CMilitaryCasingLookupList l;
    l.Fill(kMilitaryWords);
    return l;
  }();
  return list;
}

// Cuts the word into runs of letters and looks up each run whole: 12AF holds the run AF and
// matches, while USSR is a single run and is not matched through USS. The entries are in capitals,
// as is the word that CasingExceptionIn() passes.
bool HasMilitaryDesignator(const std::string& word) {
  const CMilitaryCasingLookupList& list = GetMilitaryCasingLookupList();
  std::size_t i = 0;
  while (i < word.size()) {
    while (i < word.size() && !ascii::IsLetter(word[i])) ++i;
    const std::size_t start = i;
    while (i < word.size() && ascii::IsLetter(word[i])) ++i;
    if (i > start && list.Contains(word.substr(start, i - start))) return true;
  }
  return false;
}

// Changes the word even when it returns false: it is then left in capitals.
bool CasingException(std::string& word, int index, int flags) {
  return CasingExceptionIn(word.data(), word.size(), index, flags);
}

namespace {

// Cases the n characters at w as one word.
void ProperCaseIn(char* w, std::size_t n, int index, int flags) {
  if (CasingExceptionIn(w, n, index, flags)) return;
  // Lowering comes first, because CapitaliseAt() only raises letters and its Mc test needs a small
  // c.
  LowerInPlace(w, n);
  CapitaliseAt(w, n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const char c = w[i];
    if (!IsSeparator(c)) continue;
    if (i + 1 >= n) break;
    // In john's the mark is at 4 and n is 6, so 4 + 2 < 6 fails and the s stays small; in o'brien
    // 1 + 2 < 7 holds and the b is raised.
    if (c == '\'') {
      // O'Brien, but John's.
      if (i + 2 < n && w[i + 2] != ' ' && !ascii::IsPunctuation(w[i + 2])) CapitaliseAt(w, n, i + 1);
    } else {
      CapitaliseAt(w, n, i + 1);
    }
  }
}

// Words separated by single blanks, with no break before the first or after
// the last.
bool HasSingleBlanks(std::string_view text) {
  // front() and back() need a text that is not empty, which ProperCaseWord() ensures.
  if (IsWordBreak(text.front()) || IsWordBreak(text.back())) return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (IsWordBreak(text[i]) && (text[i] != ' ' || text[i - 1] == ' ')) return false;
  }
  return true;
}

// The words of the text joined by single blanks.
std::string JoinedBySingleBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsWordBreak(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsWordBreak(text[i])) ++i;
    if (i == start) continue;
    if (!out.empty()) out += ' ';
    out.append(text, start, i - start);
  }
  return out;
}

}  // namespace

// The caller supplies the position, counted from 1; at 2 or more, words such as OF and AND may
// turn small.
void ProperCaseSingleWord(std::string& word, int index, int flags) {
  ProperCaseIn(word.data(), word.size(), index, flags);
}

void ProperCaseWord(std::string& text, int flags) {
  if (text.empty()) return;
  // Casing keeps every word's length, so the words are cased in place once
  // the text holds them joined by single blanks (most texts already do).
  if (!HasSingleBlanks(text)) text = JoinedBySingleBlanks(text);
  int index = 0;
  bool previousWasLeadingNumber = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    // The pointer stays good through the call because casing does not resize the text.
    char* const w = text.data() + start;
    const std::size_t n = i - start;
    ++i;
    // A house number before the first word does not count as a word.
    index = previousWasLeadingNumber ? 1 : index + 1;
    // For 12 THE OAKS the number gets position 1, THE gets 1 again and so becomes The, and OAKS
    // gets 2. A second number right after the first is treated the same way.
    previousWasLeadingNumber = index == 1 && std::all_of(w, w + n, ascii::IsDigit);
    ProperCaseIn(w, n, index, flags);
  }
}

}  // namespace AddressMatching::Parsing
