#pragma once
// The two numbered sets of product files that the record library opens by
// number, and the folders in front of their names. A path is the folder
// followed directly by the name: no separator is added, so a folder ends in
// its own. The NCOALink folder is fixed; the LACSLink folder is what the
// configuration open or the LACSLink start last set (empty at load).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct NumberedFileName {
  std::int32_t number;
  std::string_view name;
};

inline constexpr std::string_view NcoaLinkFolder = "L:\\NCOALinktest\\current\\";

// The named files of each set; the generated families follow in
// NcoaLinkFileNames and LacsLinkFileNames.
inline constexpr std::array<NumberedFileName, 35> NcoaLinkFileSet = {{
    {1, "nam.dat"},       {2, "suf.dat"},       {3, "clk.hsb"},      {4, "crd.dat"},      {5, "dailydel.dat"},
    {6, "dph.hsa"},       {7, "dvdhdr01.dat"},  {8, "dvdhdr02.dat"}, {9, "x11"},          {10, "business.lst"},
    {11, "gender.txt"},   {12, "hint.dat"},     {13, "cln.dat"},     {14, "lln.dat"},     {15, "leftrite.txt"},
    {16, "lcd"},          {17, "nick.dat"},     {18, "rules.lst"},   {19, "return.lst"},  {20, "normalf.dat"},
    {21, "normall.dat"},  {22, "pl.txt"},       {23, "pno.dat"},     {24, "rv9.esd"},     {25, "dsc.dat"},
    {26, "sno.dat"},      {27, "stage1.txt"},   {28, "sl.dat"},      {29, "contents.lst"}, {30, "urbx.lst"},
    {31, "zip.lst"},      {32, "czp.dat"},      {33, "clk.flt.1"},   {34, "clk.flt.2"},   {35, "clk.flt.3"},
}};

inline constexpr std::array<NumberedFileName, 19> LacsLinkFileSet = {{
    {1, "llk_nam.dat"},  {2, "llk_suf.dat"},      {4, "llk_crd.dat"}, {6, "llk.hsa"},      {7, "llkhdr01.dat"},
    {9, "llk_x11"},      {12, "llk_hint.dat"},    {13, "llk_cln.dat"}, {14, "llk_lln.dat"}, {15, "llk_leftrite.txt"},
    {16, "llk_lcd"},     {23, "llk_pno.dat"},     {24, "llk_rv9.esd"}, {25, "llk_dsc.dat"}, {26, "llk_sno.dat"},
    {30, "llk_urbx.lst"}, {32, "llk_czp.dat"},    {36, "llk_strname.txt"}, {51, "llk.hsl"},
}};

// Every (number, name) of a set: the named files, then the families
// ("clk." letter ".hs" digit as 100 + 10 x letter + digit, "clk." letter
// ".hf0" as 400 + letter; "llk.hs" digit 1-6 as 100 + digit).
std::vector<std::pair<std::int32_t, std::string>> NcoaLinkFileNames();
std::vector<std::pair<std::int32_t, std::string>> LacsLinkFileNames();

void SetLacsLinkFolder(const std::string& folder);
std::string GetLacsLinkFolder();
