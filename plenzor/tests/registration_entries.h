/*
 * Builds the full list of registry lines expected after registration, in the order in which a dump
 * visits them: a key, its values, then its subkeys.
 */
#pragma once
// What registering the extension leaves in a registry that was empty.

#include <string>
#include <vector>

namespace plenzor_test {

// The path must be spelled exactly as the one the library was loaded by, since it is compared as
// the InprocServer32 value. In a value line the name follows the "|"; an empty name is the key's
// default value, and the 1 is the type REG_SZ.
inline std::vector<std::string> RegisteredEntries(const std::string& libraryPath) {
  const std::string classes = "HKLM\\SOFTWARE\\Classes";
  const std::string clsid = classes + "\\CLSID\\{CED35248-6B96-4B03-BBEF-CF0A8F390DCC}";
  const std::string handlers = classes + "\\Printers\\shellex\\PropertySheetHandlers";
  const std::string approved = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";
  return {
      "HKLM",
      "HKLM\\SOFTWARE",
      classes,
      classes + "\\CLSID",
      clsid,
      clsid + "|=1:Jevra Software Printer Property Sheet",
      clsid + "\\InprocServer32",
      clsid + "\\InprocServer32|=1:" + libraryPath,
      clsid + "\\InprocServer32|ThreadingModel=1:Apartment",
      classes + "\\Printers",
      classes + "\\Printers\\shellex",
      handlers,
      handlers + "\\Jevra Software Printer Property Sheet",
      handlers + "\\Jevra Software Printer Property Sheet|=1:{CED35248-6B96-4B03-BBEF-CF0A8F390DCC}",
      "HKLM\\SOFTWARE\\Microsoft",
      "HKLM\\SOFTWARE\\Microsoft\\Windows",
      "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
      "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions",
      approved,
      approved + "|{CED35248-6B96-4B03-BBEF-CF0A8F390DCC}=1:Jevra Software Printer Property Sheet",
  };
}

}  // namespace plenzor_test
