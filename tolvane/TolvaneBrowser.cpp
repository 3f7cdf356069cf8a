/*
 * Gives a host the browse task through plain types: numbers, flags and texts cross the interface,
 * and each result comes back as an int. Construction makes the task and the dialog hand-off, then
 * configures the engine, so a host never holds an unconfigured browser. Five macros turn one-line
 * table entries into methods that run an expression on task_. Setters, searches and getters share
 * that one task, so the order of a host's calls decides what a getter returns. The dialog calls
 * use dialog_ instead and bypass the macros.
 */
#include "TolvaneBrowser.h"

#include <string>

#include "DataFileDateText.h"
#include "TolvaneBoundary.h"
#include "browsedialog/AddressBrowsingDlg.h"

namespace {

constexpr const char* kDefaultBrowserProduct = "TolvaneBrowser";
// Tells a null input text apart from the -1 of a caught failure. It is returned before the guard
// starts, so no error information is published with it.
constexpr int kNullText = -2;

}  // namespace

// If configuring raises, both members already exist and are destroyed before the exception reaches
// CreateTolvaneBrowser, which turns it into null.
TolvaneBrowser::TolvaneBrowser(const TolvaneSettings& settings)
    : task_(std::make_unique<USImplementation::USBrowserImp>()),
      // The "Address Browser" dialog, on a thread of its own per open.
      dialog_(std::make_unique<USImplementation::BrowseDialogHandOff>(
          USImplementation::BrowseDialogFactory(&AddressBrowsing::BrowsingDialog::MakeAddressBrowsingDialog))) {
  tolvaneboundary::ConfigureEngine(settings, kDefaultBrowserProduct);
}

// Members go in reverse order: the dialog, then the task.
TolvaneBrowser::~TolvaneBrowser() = default;

// The forms: each operation runs inside the boundary guard.
#define TOLVANE_BROWSER_OPERATION(name, expr) \
  int TolvaneBrowser::name() { \
    return tolvaneboundary::GuardInt([&] { return static_cast<int>(expr); }); \
  }
// The expression is evaluated before StoreText looks at the slot, so a null slot still runs the
// task call, stores nothing and returns 0. If the expression raises, the caller's old string
// stays.
#define TOLVANE_BROWSER_TEXT(name, expr) \
  int TolvaneBrowser::name(IKvString** value) { \
    return tolvaneboundary::GuardInt([&] { \
      tolvaneboundary::StoreText(value, (expr)); \
      return 0; \
    }); \
  }
// Unlike the text form, a null pointer gives -1 here, without running the expression or publishing
// an error.
#define TOLVANE_BROWSER_VALUE(name, type, expr) \
  int TolvaneBrowser::name(type* value) { \
    return tolvaneboundary::GuardInt([&] { \
      if (value == nullptr) return -1; \
      *value = (expr); \
      return 0; \
    }); \
  }
// The null test must come before the std::string is built, since building one from a null pointer
// is undefined. Table entries refer to that copy by the name value.
#define TOLVANE_BROWSER_SET_TEXT(name, stmt) \
  int TolvaneBrowser::name(const char* text) { \
    if (text == nullptr) return kNullText; \
    return tolvaneboundary::GuardInt([&] { \
      const std::string value(text); \
      stmt; \
      return 0; \
    }); \
  }
// Whatever the task's setter returns is dropped: SetCasing gives 0 even if the task answers
// otherwise, and -1 comes only from a raise.
#define TOLVANE_BROWSER_SET(name, type, stmt) \
  int TolvaneBrowser::name(type value) { \
    return tolvaneboundary::GuardInt([&] { \
      stmt; \
      return 0; \
    }); \
  }

TOLVANE_BROWSER_TEXT(GetDataFileDate, tolvaneboundary::AddressDataDateText())

int TolvaneBrowser::ReservedPosition2(int*) { return 0; }

TOLVANE_BROWSER_OPERATION(Initialize, task_->Initialize(USImplementation::USBrowserImp::kAddressData))
TOLVANE_BROWSER_OPERATION(Reset, task_->Reset())
TOLVANE_BROWSER_OPERATION(ExpandCurrentLevel, task_->ExpandCurrentLevel())

int TolvaneBrowser::IsNumberInRange(const char* low, const char* high, int parity, const char* number, bool* inside) {
  // All three texts are required, and one null among them gives -2 before the task is asked.
  if (low == nullptr || high == nullptr || number == nullptr) return kNullText;
  return tolvaneboundary::GuardInt([&] {
    // A local takes the answer, so inside may be null, and it keeps its old value if the task
    // raises. If the task returns without setting result, inside receives false.
    bool result = false;
    const int rc = task_->IsNumberInRange(low, high, parity, number, &result);
    if (inside != nullptr) *inside = result;
    return rc;
  });
}

// A search that cannot run (no data loaded) leaves the count as it was.
int TolvaneBrowser::SearchNext(int* count) {
  // The caller's pointer goes straight to the task, which decides when to write it.
  return tolvaneboundary::GuardInt([&] { return task_->SearchNext(count, true); });
}

// An entry's form must match the one its name has in the interface's operation list, because the
// class declares its overrides from that list; a mismatch does not compile.
TOLVANE_BROWSER_OPERATION(BrowseFromZip, task_->BrowseFromZip())
TOLVANE_BROWSER_OPERATION(ClearQuery, task_->ClearQuery())
TOLVANE_BROWSER_OPERATION(ResolveCurrentItem, task_->ResolveCurrentItem())
TOLVANE_BROWSER_VALUE(HasMoreResults, bool, task_->HasMoreResults())
TOLVANE_BROWSER_VALUE(GetBrowseLevel, int, task_->GetBrowseLevel())
TOLVANE_BROWSER_SET(SetQueryFlag, int, task_->SetQueryFlag(value))
TOLVANE_BROWSER_SET(SetCasing, int, (void)task_->SetCasing(value))
TOLVANE_BROWSER_VALUE(GetEntryCount, int, task_->GetEntryCount())
TOLVANE_BROWSER_SET(SelectEntry, int, task_->SelectEntry(value))
TOLVANE_BROWSER_VALUE(GetRecordTypeLetter, char, task_->GetRecordTypeLetter())
TOLVANE_BROWSER_TEXT(GetFirmAsEntered, task_->GetFirmAsEntered())
TOLVANE_BROWSER_SET_TEXT(SetFirm, task_->SetFirm(value))
TOLVANE_BROWSER_TEXT(GetUrbanization, task_->GetUrbanization())
TOLVANE_BROWSER_SET_TEXT(SetUrbanization, task_->SetUrbanization(value))
TOLVANE_BROWSER_TEXT(GetAddressLine1, task_->GetAddressLine1())
TOLVANE_BROWSER_SET_TEXT(SetAddressLine1, task_->SetAddressLine1(value))
TOLVANE_BROWSER_TEXT(GetAddressLine2, task_->GetAddressLine2())
TOLVANE_BROWSER_SET_TEXT(SetAddressLine2, task_->SetAddressLine2(value))
TOLVANE_BROWSER_TEXT(GetCity, task_->GetCity())
TOLVANE_BROWSER_SET_TEXT(SetCity, task_->SetCity(value))
TOLVANE_BROWSER_VALUE(GetAnswerNumber, int, task_->GetAnswerNumber())
TOLVANE_BROWSER_VALUE(GetAnswerMark, bool, task_->GetAnswerMark())
TOLVANE_BROWSER_TEXT(GetState, task_->GetState())
TOLVANE_BROWSER_SET_TEXT(SetState, task_->SetState(value))
TOLVANE_BROWSER_TEXT(GetZip, task_->GetZip())
TOLVANE_BROWSER_SET_TEXT(SetZip, task_->SetZip(value))
TOLVANE_BROWSER_TEXT(GetLastLine, task_->GetLastLine())
TOLVANE_BROWSER_SET_TEXT(SetLastLine, task_->SetLastLine(value))
TOLVANE_BROWSER_TEXT(GetPrimaryLow, task_->GetPrimaryLow())
TOLVANE_BROWSER_SET_TEXT(SetPrimary, task_->SetPrimary(value))
TOLVANE_BROWSER_TEXT(GetPrimaryHigh, task_->GetPrimaryHigh())
TOLVANE_BROWSER_SET_TEXT(SetPrimaryHigh, (void)value)
TOLVANE_BROWSER_VALUE(GetPrimaryParity, int, task_->GetPrimaryParity())
TOLVANE_BROWSER_TEXT(GetPreDirectional, task_->GetPreDirectional())
TOLVANE_BROWSER_SET_TEXT(SetPreDirectional, task_->SetPreDirectional(value))
TOLVANE_BROWSER_TEXT(GetStreetName, task_->GetStreetName())
TOLVANE_BROWSER_SET_TEXT(SetStreetName, task_->SetStreetName(value))
TOLVANE_BROWSER_TEXT(GetPostDirectional, task_->GetPostDirectional())
TOLVANE_BROWSER_SET_TEXT(SetPostDirectional, task_->SetPostDirectional(value))
TOLVANE_BROWSER_TEXT(GetSuffix, task_->GetSuffix())
TOLVANE_BROWSER_SET_TEXT(SetSuffix, task_->SetSuffix(value))
TOLVANE_BROWSER_TEXT(GetUnitDesignator, task_->GetUnitDesignator())
TOLVANE_BROWSER_SET_TEXT(SetUnitDesignator, task_->SetUnitDesignator(value))
TOLVANE_BROWSER_TEXT(GetSecondaryLow, task_->GetSecondaryLow())
TOLVANE_BROWSER_SET_TEXT(SetUnitNumber, task_->SetUnitNumber(value))
TOLVANE_BROWSER_TEXT(GetSecondaryHigh, task_->GetSecondaryHigh())
TOLVANE_BROWSER_SET_TEXT(SetSecondaryHigh, (void)value)
TOLVANE_BROWSER_VALUE(GetSecondaryParity, int, task_->GetSecondaryParity())
TOLVANE_BROWSER_SET(SetParsedComponents, bool, task_->SetParsedComponents(value))
TOLVANE_BROWSER_TEXT(GetQueryKeyText, task_->GetQueryKeyText())
TOLVANE_BROWSER_VALUE(GetComparisonState, int, task_->GetComparisonState())
TOLVANE_BROWSER_OPERATION(Search, task_->Search(true))
TOLVANE_BROWSER_TEXT(GetAnswerNote, task_->GetAnswerNote())

int TolvaneBrowser::GetEntryTexts(int index, IKvString** first, IKvString** second) {
  return tolvaneboundary::GuardInt([&] {
    // Both locals are filled before a slot is written, so a raise in the task's lookup leaves both
    // of the caller's strings alone. Either slot may be null, and the other is still stored.
    std::string city;
    std::string state;
    task_->GetEntryTexts(index, city, state);
    tolvaneboundary::StoreText(first, city);
    tolvaneboundary::StoreText(second, state);
    return 0;
  });
}

TOLVANE_BROWSER_TEXT(GetCountyNumber, task_->GetCountyNumber())
TOLVANE_BROWSER_TEXT(GetCarrierRoute, task_->GetCarrierRoute())
TOLVANE_BROWSER_TEXT(GetCongressionalDistrict, task_->GetCongressionalDistrict())
TOLVANE_BROWSER_TEXT(GetRecordText, task_->GetRecordText())
TOLVANE_BROWSER_TEXT(GetCountyNumberAgain, task_->GetCountyNumber())
TOLVANE_BROWSER_VALUE(GetRecordFlag, bool, task_->GetRecordFlag())
TOLVANE_BROWSER_VALUE(GetLacsCoded, bool, task_->GetLacsCoded())
TOLVANE_BROWSER_TEXT(GetKeyListText, task_->GetKeyListText())
TOLVANE_BROWSER_TEXT(GetAnswerText, task_->GetAnswerText())

// The dialog pair: the hand-off catches every failure itself (E_FAIL, the
// error published).
int TolvaneBrowser::ShowBrowseDialog(const char* addressLine1, const char* addressLine2, const char* lastLine) {
  // The three texts are handed on as they come, null included, without the -2 of the text setters.
  return dialog_->Show(addressLine1, addressLine2, lastLine);
}

int TolvaneBrowser::CloseBrowseDialog() { return dialog_->Close(); }
