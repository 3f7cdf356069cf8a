#pragma once
// The exported NCOALink object: it sets up the configuration from a settings
// object, loads the data files through the data manager, holds the tables a
// reverse-nine lookup reads and answers lookups. No exception leaves its
// operations: each returns the code of what stopped it.

#include <memory>

#include "NcoaLinkReverse9Lookup.h"
#include "generalcode/TolvaneSettings.h"
#include "moravex/IMoravex.h"

namespace MoravexLib {

// Fills a table map with the lookup tables during a load; reports an empty
// one through the error it points to.
class CNcoaLinkMoveLookup {
 public:
  explicit CNcoaLinkMoveLookup(CGenericError* error) : error_(error) {}
  void Initialize(NcoaTableMap& map);

 private:
  CGenericError* error_;
};

class Moravex final : public IMoravex {
 public:
  // Throws std::runtime_error when the configuration cannot be set up, and
  // what the settings' getters throw.
  explicit Moravex(const TolvaneSettings& settings);
  // Lets the tables go as UnloadDataTables does.
  ~Moravex() override;
  Moravex(const Moravex&) = delete;
  Moravex& operator=(const Moravex&) = delete;

  int LoadDataTables() override;
  int UnloadDataTables() override;
  int GetReverse9List(const char* key, std::unique_ptr<IKvReverse9List>& out) override;

 private:
  int LoadTables();
  int LookUp(const char* key, std::unique_ptr<IKvReverse9List>& out);
  void ReleaseTables();

  CNcoaLinkReverse9Lookup lookup_;
  // Counted among the objects that use the data manager's tables (from the
  // start of a load until the tables are let go).
  bool counted_ = false;
};

// The code of the exception being handled, logged with the operation's
// name: a CGenericError's code, the busy data manager's value, a class
// library exception's result (the exception is deleted), E_FAIL otherwise.
// Call only inside a catch block.
int CodeOfCurrentException(const char* operation);

}  // namespace MoravexLib
