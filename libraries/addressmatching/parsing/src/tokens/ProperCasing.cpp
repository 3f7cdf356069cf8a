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



void UpperInPlace(std::string& word) {
  for (char& c : word) {
    if (ascii::IsLower(c)) c = static_cast<char>(c - 'a' + 'A');
  }
}

void LowerInPlace(std::string& word) {
  for (char& c : word) {
    if (ascii::IsUpper(c)) c = static_cast<char>(c - 'A' + 'a');
  }
}

// A word of the builder list, which keeps its capitals (word in capitals).
bool IsBuilderWord(std::string_view word) {
  // The list ends with the end marker itself, found by its address.
  static const std::vector<std::string_view> words = [] {
    std::vector<std::string_view> list;
    for (const char* const* w = kBuilderWords; *w != kWordListEndMarker; ++w) list.emplace_back(*w);
    return list;
  }();
  for (const std::string_view w : words) {
    if (w.size() == word.size() && w == word) return true;
  }
  return false;
}

bool IsWordBreak(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

bool IsSeparator(char c) { return c == ' ' || c == '\'' || c == '-' || c == '.' || c == '&' || c == '/'; }

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Capitalises the letter at p (or, when p holds a punctuation mark with more
// after it, the one after), and the letter after "Mc".
void CapitaliseAt(std::string& w, std::size_t p) {
  const std::size_t n = w.size();
  if (p >= n) return;
  if (ascii::IsPunctuation(w[p]) && p + 1 < n) ++p;
  w[p] = platform::ToUpperAscii(w[p]);
  if (w[p] == 'M' && p + 2 < n && w[p + 1] == 'c' && ascii::IsLetter(w[p + 2])) {
    w[p + 2] = platform::ToUpperAscii(w[p + 2]);
  }
}

}  // namespace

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

bool CasingException(std::string& word, int index, int flags) {
  UpperInPlace(word);
  if (IsBuilderWord(word) ||
      ((flags & CasingFlags::MilitaryWords) != 0 && HasMilitaryDesignator(word))) {
    return true;
  }
  if ((flags & CasingFlags::SpecialWords) != 0) {
    if (word == "GROUND") {
      word = "Ground";
      return true;
    }
    if (word == "GRND") {
      word = "Grnd";
      return true;
    }
    if (word.size() > 2 && std::any_of(word.begin(), word.end(), ascii::IsDigit) &&
        (EndsWith(word, "TH") || EndsWith(word, "RD") || EndsWith(word, "ND"))) {
      LowerInPlace(word);
      return true;
    }
    if (!std::all_of(word.begin(), word.end(), ascii::IsLetter) || word.size() < 3) return true;
  }
  if (word.size() <= 1) return true;
  if (word.size() == 2) {
    if (index >= 2 && (word == "OF" || word == "OR")) {
      LowerInPlace(word);
      return true;
    }
    return word == "US" && (flags & CasingFlags::CaseUS) == 0;
  }
  if (word.size() == 3) {
    if (word == "PHD") {
      word = "PhD";
      return true;
    }
    if (word == "EDD") {
      word = "EdD";
      return true;
    }
    if (index >= 2 && (word == "AND" || word == "THE" || word == "BUT" || word == "ETC")) {
      LowerInPlace(word);
      return true;
    }
  }
  return false;
}

void ProperCaseSingleWord(std::string& word, int index, int flags) {
  if (CasingException(word, index, flags)) return;
  LowerInPlace(word);
  const std::size_t n = word.size();
  CapitaliseAt(word, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const char c = word[i];
    if (!IsSeparator(c)) continue;
    if (i + 1 >= n) break;
    if (c == '\'') {
      // O'Brien, but John's.
      if (i + 2 < n && word[i + 2] != ' ' && !ascii::IsPunctuation(word[i + 2])) CapitaliseAt(word, i + 1);
    } else {
      CapitaliseAt(word, i + 1);
    }
  }
}

void ProperCaseWord(std::string& text, int flags) {
  if (text.empty()) return;
  // The words are cased one by one in a reused buffer and joined by single
  // spaces into a text of at most the input's length.
  std::string out;
  out.reserve(text.size());
  std::string word;
  int index = 0;
  bool previousWasLeadingNumber = false;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsWordBreak(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsWordBreak(text[i])) ++i;
    if (i == start) continue;
    word.assign(text, start, i - start);
    // A house number before the first word does not count as a word.
    index = previousWasLeadingNumber ? 1 : index + 1;
    previousWasLeadingNumber = index == 1 && std::all_of(word.begin(), word.end(), ascii::IsDigit);
    ProperCaseSingleWord(word, index, flags);
    if (!out.empty()) out += ' ';
    out += word;
  }
  text = std::move(out);
}

}  // namespace AddressMatching::Parsing
