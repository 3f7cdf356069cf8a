#pragma once
// The browser interface: a programmable address browser over the ZIP+4
// data (state, city, street and range levels) and the interactive browse
// dialog. The order of the virtual operations is fixed for every caller:
// position 0 is the destructor, then the operations in the order of the
// table below, whose first column is each operation's position.
//
// Forms of the operations (the second column):
//   GET_TEXT        stores a new string into *value (the text the variable
//                   held before is released).
//   GET_FLAG, GET_CHAR, GET_INT
//                   stores the current answer's value into *value.
//   SET_TEXT        -2 for a null text, otherwise the text goes to the query.
//   SET_FLAG, SET_INT
//                   the value goes to the query.
//   OPERATION       the browse task's result: 0, 0x80004005, 0x8000FFFF or
//                   the data load's code.
// Every operation except the dialog pair (71 and 72) catches every failure
// and then returns -1 with its outputs unchanged; the get and set forms
// otherwise return 0.
//
// Position 2 is reserved: it keeps the later positions, leaves *value
// unchanged and returns 0. Positions 39 and 54 accept their text and ignore
// it. Position 66 reads the same county number as 62.
//
// ShowBrowseDialog opens the dialog with the three texts (a null text counts
// as empty) on a thread of its own and returns once the dialog has taken
// them; while a dialog is open it hands it the texts as a new address.
// CloseBrowseDialog closes an open dialog and waits until its thread ended.

#include "tolvane/IKvString.h"
#include "tolvane/ITolvaneSettings.h"
#include "tolvane/TolvaneApi.h"

// Signatures of the forms.
#define TOLVANE_BROWSER_SIG_DATE(name) int name(IKvString** value)
#define TOLVANE_BROWSER_SIG_RESERVED_INT_OUT(name) int name(int* value)
#define TOLVANE_BROWSER_SIG_OPERATION(name) int name()
#define TOLVANE_BROWSER_SIG_GET_TEXT(name) int name(IKvString** value)
#define TOLVANE_BROWSER_SIG_GET_FLAG(name) int name(bool* value)
#define TOLVANE_BROWSER_SIG_GET_CHAR(name) int name(char* value)
#define TOLVANE_BROWSER_SIG_GET_INT(name) int name(int* value)
#define TOLVANE_BROWSER_SIG_SET_TEXT(name) int name(const char* text)
#define TOLVANE_BROWSER_SIG_SET_FLAG(name) int name(bool value)
#define TOLVANE_BROWSER_SIG_SET_INT(name) int name(int value)
// -2 when a text is null; otherwise whether number lies in low..high with
// the parity code, into *inside.
#define TOLVANE_BROWSER_SIG_IN_RANGE(name) \
  int name(const char* low, const char* high, int parity, const char* number, bool* inside)
// The number of entries of the level reached, -1 while a walk is active.
#define TOLVANE_BROWSER_SIG_ENTRY_COUNT(name) int name(int* count)
// The two texts of an entry of the current level (empty for no entry).
#define TOLVANE_BROWSER_SIG_ENTRY_TEXTS(name) int name(int index, IKvString** first, IKvString** second)
#define TOLVANE_BROWSER_SIG_SHOW_DIALOG(name) \
  int name(const char* addressLine1, const char* addressLine2, const char* lastLine)

// The operations in position order.
#define TOLVANE_BROWSER_OPERATIONS(X)           \
  X(1, DATE, GetDataFileDate)                   \
  X(2, RESERVED_INT_OUT, ReservedPosition2)     \
  X(3, OPERATION, Initialize)                   \
  X(4, OPERATION, Reset)                        \
  X(5, OPERATION, ExpandCurrentLevel)           \
  X(6, IN_RANGE, IsNumberInRange)               \
  X(7, ENTRY_COUNT, SearchNext)                 \
  X(8, OPERATION, BrowseFromZip)                \
  X(9, OPERATION, ClearQuery)                   \
  X(10, OPERATION, ResolveCurrentItem)          \
  X(11, GET_FLAG, HasMoreResults)               \
  X(12, GET_INT, GetBrowseLevel)                \
  X(13, SET_INT, SetQueryFlag)                  \
  X(14, SET_INT, SetCasing)                     \
  X(15, GET_INT, GetEntryCount)                 \
  X(16, SET_INT, SelectEntry)                   \
  X(17, GET_CHAR, GetRecordTypeLetter)          \
  X(18, GET_TEXT, GetFirmAsEntered)             \
  X(19, SET_TEXT, SetFirm)                      \
  X(20, GET_TEXT, GetUrbanization)              \
  X(21, SET_TEXT, SetUrbanization)              \
  X(22, GET_TEXT, GetAddressLine1)              \
  X(23, SET_TEXT, SetAddressLine1)              \
  X(24, GET_TEXT, GetAddressLine2)              \
  X(25, SET_TEXT, SetAddressLine2)              \
  X(26, GET_TEXT, GetCity)                      \
  X(27, SET_TEXT, SetCity)                      \
  X(28, GET_INT, GetAnswerNumber)               \
  X(29, GET_FLAG, GetAnswerMark)                \
  X(30, GET_TEXT, GetState)                     \
  X(31, SET_TEXT, SetState)                     \
  X(32, GET_TEXT, GetZip)                       \
  X(33, SET_TEXT, SetZip)                       \
  X(34, GET_TEXT, GetLastLine)                  \
  X(35, SET_TEXT, SetLastLine)                  \
  X(36, GET_TEXT, GetPrimaryLow)                \
  X(37, SET_TEXT, SetPrimary)                   \
  X(38, GET_TEXT, GetPrimaryHigh)               \
  X(39, SET_TEXT, SetPrimaryHigh)               \
  X(40, GET_INT, GetPrimaryParity)              \
  X(41, GET_TEXT, GetPreDirectional)            \
  X(42, SET_TEXT, SetPreDirectional)            \
  X(43, GET_TEXT, GetStreetName)                \
  X(44, SET_TEXT, SetStreetName)                \
  X(45, GET_TEXT, GetPostDirectional)           \
  X(46, SET_TEXT, SetPostDirectional)           \
  X(47, GET_TEXT, GetSuffix)                    \
  X(48, SET_TEXT, SetSuffix)                    \
  X(49, GET_TEXT, GetUnitDesignator)            \
  X(50, SET_TEXT, SetUnitDesignator)            \
  X(51, GET_TEXT, GetSecondaryLow)              \
  X(52, SET_TEXT, SetUnitNumber)                \
  X(53, GET_TEXT, GetSecondaryHigh)             \
  X(54, SET_TEXT, SetSecondaryHigh)             \
  X(55, GET_INT, GetSecondaryParity)            \
  X(56, SET_FLAG, SetParsedComponents)          \
  X(57, GET_TEXT, GetQueryKeyText)              \
  X(58, GET_INT, GetComparisonState)            \
  X(59, OPERATION, Search)                      \
  X(60, GET_TEXT, GetAnswerNote)                \
  X(61, ENTRY_TEXTS, GetEntryTexts)             \
  X(62, GET_TEXT, GetCountyNumber)              \
  X(63, GET_TEXT, GetCarrierRoute)              \
  X(64, GET_TEXT, GetCongressionalDistrict)     \
  X(65, GET_TEXT, GetRecordText)                \
  X(66, GET_TEXT, GetCountyNumberAgain)         \
  X(67, GET_FLAG, GetRecordFlag)                \
  X(68, GET_FLAG, GetLacsCoded)                 \
  X(69, GET_TEXT, GetKeyListText)               \
  X(70, GET_TEXT, GetAnswerText)                \
  X(71, SHOW_DIALOG, ShowBrowseDialog)          \
  X(72, OPERATION, CloseBrowseDialog)

class TOLVANE_API ITolvaneBrowser {
 public:
  ITolvaneBrowser(const ITolvaneBrowser&) {}
  ITolvaneBrowser& operator=(const ITolvaneBrowser&) { return *this; }
  virtual ~ITolvaneBrowser() = default;

#define TOLVANE_BROWSER_DECLARE(position, form, name) virtual TOLVANE_BROWSER_SIG_##form(name) = 0;
  TOLVANE_BROWSER_OPERATIONS(TOLVANE_BROWSER_DECLARE)
#undef TOLVANE_BROWSER_DECLARE

 protected:
  ITolvaneBrowser() = default;
};

extern "C" {
// A new browser configured from the settings, or null (null settings, or a
// configuration that failed: see the log). The settings may be released
// afterwards.
TOLVANE_API ITolvaneBrowser* CreateTolvaneBrowser(ITolvaneSettings* settings);
}
