#pragma once
// The factory of the printer property-sheet extension and the class's
// registration below the shell's "Printers" class.

#include <string>

#include "server/com_server.h"

namespace plenzor {

// {CED35248-6B96-4B03-BBEF-CF0A8F390DCC}
inline constexpr CLSID CLSID_PlenzorPropSheetExt{
    0xCED35248, 0x6B96, 0x4B03, {0xBB, 0xEF, 0xCF, 0x0A, 0x8F, 0x39, 0x0D, 0xCC}};
// Also the library's file description (its version record is text).
#define PLENZOR_CLASS_DESCRIPTION "Jevra Software Printer Property Sheet"
inline constexpr const char* kPlenzorClassDescription = PLENZOR_CLASS_DESCRIPTION;
inline constexpr const char* kPrintersFileClass = "Printers";
inline constexpr const char* kApprovedExtensionsPath =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";

class TJevraPropertySheetExtFactory : public TComObjectFactory {
 public:
  TJevraPropertySheetExtFactory(TComClass comClass, const CLSID& classId, const std::string& description,
                                const std::string& fileClass);
  void UpdateRegistry(bool doRegister) override;

  const std::string FileClass;
};

// The extension object's class: a new extension holding one reference.
IUnknown* NewPlenzorPropSheetExt();

// Creates the module's single factory and adds it to the server, unless the
// server has it already.
void CreatePlenzorFactory();

}  // namespace plenzor
