#pragma once
// The batch interface: the host prepares the task, sets its properties (the
// field lists 200 and 201, the delimiters 175 and 176, the batch capacity
// 202 ...), validates them and then hands over blocks of delimited records,
// receiving a block of output records for each. The order of the virtual
// operations is fixed for every caller: position 0 is the destructor, then
// the operations in the order of the table below, whose first column is
// each operation's position.
//
// Results: 0 on success; -1 when the operation failed unexpectedly (no out
// argument is changed then); -2 for a null text; otherwise the task's error
// code (the property operations and PrepareTask) or its error type
// (ValidateProperties, Update, EndTask).
//
// Property 203 is accepted and ignored by the four setters. A getter stores
// the value converted to its type (a text's first character for a char;
// 't' or 'f' for a flag read as a char).
//
// Update: every record of the text, or none. On 0 the output records are
// stored into *records (the string the variable held before is released);
// on failure *records is left as it was. Records beyond the batch capacity,
// a record whose value count differs from the input list, and an output
// value holding a delimiter byte fail the whole block.
//
// Position 2 is reserved: it keeps the later positions, leaves *value
// unchanged and returns 0.

#include "tolvane/IKvString.h"
#include "tolvane/ITolvaneSettings.h"
#include "tolvane/TolvaneApi.h"

// Signatures of the forms.
#define TOLVANE_BATCH_SIG_DATE(name) int name(IKvString** value)
#define TOLVANE_BATCH_SIG_RESERVED_INT_OUT(name) int name(int* value)
#define TOLVANE_BATCH_SIG_OPERATION(name) int name()
#define TOLVANE_BATCH_SIG_SET_BOOL(name) int name(int id, bool value)
#define TOLVANE_BATCH_SIG_SET_CHAR(name) int name(int id, char value)
#define TOLVANE_BATCH_SIG_SET_INT(name) int name(int id, int value)
#define TOLVANE_BATCH_SIG_SET_TEXT(name) int name(int id, const char* value)
#define TOLVANE_BATCH_SIG_GET_BOOL(name) int name(int id, bool* value)
#define TOLVANE_BATCH_SIG_GET_CHAR(name) int name(int id, char* value)
#define TOLVANE_BATCH_SIG_GET_INT(name) int name(int id, int* value)
#define TOLVANE_BATCH_SIG_GET_TEXT(name) int name(int id, IKvString** value)
#define TOLVANE_BATCH_SIG_UPDATE(name) int name(const char* records, IKvString** output)
#define TOLVANE_BATCH_SIG_IS(name) bool name()

// The operations in position order.
#define TOLVANE_BATCH_OPERATIONS(X)            \
  X(1, DATE, GetDataFileDate)                  \
  X(2, RESERVED_INT_OUT, ReservedPosition2)    \
  X(3, OPERATION, PrepareTask)                 \
  X(4, SET_BOOL, SetBoolProperty)              \
  X(5, SET_CHAR, SetCharProperty)              \
  X(6, SET_INT, SetIntProperty)                \
  X(7, SET_TEXT, SetStringProperty)            \
  X(8, GET_BOOL, GetBoolProperty)              \
  X(9, GET_CHAR, GetCharProperty)              \
  X(10, GET_INT, GetIntProperty)               \
  X(11, GET_TEXT, GetStringProperty)           \
  X(12, OPERATION, ValidateProperties)         \
  X(13, UPDATE, Update)                        \
  X(14, OPERATION, EndTask)                    \
  X(15, IS, IsPrepared)

class TOLVANE_API ITolvaneBatch {
 public:
  ITolvaneBatch(const ITolvaneBatch&) {}
  ITolvaneBatch& operator=(const ITolvaneBatch&) { return *this; }
  virtual ~ITolvaneBatch() = default;

#define TOLVANE_BATCH_DECLARE(position, form, name) virtual TOLVANE_BATCH_SIG_##form(name) = 0;
  TOLVANE_BATCH_OPERATIONS(TOLVANE_BATCH_DECLARE)
#undef TOLVANE_BATCH_DECLARE

 protected:
  ITolvaneBatch() = default;
};

extern "C" {
// A new batch object configured from the settings, or null (null settings,
// settings not made by CreateTolvaneSettings, or a configuration that
// failed: see the log). The settings may be released afterwards.
TOLVANE_API ITolvaneBatch* CreateTolvaneBatch(ITolvaneSettings* settings);
}
