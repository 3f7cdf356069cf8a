/*
 * Opens the move tables, either the one flat file or the hashed files chosen by ZIP context.
 * LoadMoveTable picks the loader, and both loaders hand OpenMoveFile a function that opens the
 * file for a given name prefix. The shared ankSupport flag decides which prefix is tried and keeps
 * its value between calls. A table that opens is given its name and id and, unless it is
 * state-dependent, is registered.
 */
#include <cstdio>

#include "generalcode/Logger.h"
#include "ncoalinkserver/NcoaLinkDataMgr.h"
#include "ncoalinkserver/NcoaLinkFlatTables.h"
#include "ncoalinkserver/NcoaLinkNames.h"

namespace NcoaLink {

// Makes at most two attempts. With ankSupport on, the ANK prefix is tried first, and a failure
// turns the flag off and tries the CLK prefix. When CLK opens, the flag stays off and later calls
// begin with CLK. When CLK fails, the flag is turned on for the next call and null is returned,
// with openError describing that last attempt.
template <typename OpenWithPrefix>
std::shared_ptr<CNcoaLinkFlatTable> CNcoaLinkDataMgr::OpenMoveFile(OpenWithPrefix open, CGenericError& openError) {
  while (true) {
    std::shared_ptr<CNcoaLinkFlatTable> table = open(ankSupport ? kAnkPrefix : kClkPrefix, openError);
    if (!openError.IsError()) return table;
    table.reset();
    if (!ankSupport) {
      ankSupport = true;
      return nullptr;
    }
    OSTREL_LOG(kLogDomainData, Logging::LogTrace, "Disabling ANK support.");
    ankSupport = false;
  }
}

std::shared_ptr<CNcoaLinkFlatTable> CNcoaLinkDataMgr::LoadHashedMoveTable(const platform::CString& directory,
                                                                          const platform::CString& context,
                                                                          const platform::CString& extension,
                                                                          bool inMemory, CGenericError& openError) {
  return OpenMoveFile(
      [&](const char* prefix, CGenericError& error) {
        std::shared_ptr<CNcoaLinkFlatTable> table;
        if (inMemory) {
          table = std::make_shared<CNcoaLinkInMemoryTable>();
        } else {
          table = std::make_shared<CNcoaLinkFileTable>();
        }
        // Makes FindTable compare the table's name as well as its id, since the file opened here
        // belongs to one ZIP context.
        table->SetPathSpecific(true);
        error = table->Open(directory + prefix + context + extension);
        return table;
      },
      openError);
}

std::shared_ptr<CNcoaLinkFlatTable> CNcoaLinkDataMgr::LoadFlatMoveTable(const platform::CString& directory,
                                                                        CGenericError& openError) {
  return OpenMoveFile(
      [&](const char* prefix, CGenericError& error) {
        // The flat file's name holds no ZIP context, so the table is not marked path-specific
        // here.
        auto table = std::make_shared<CNcoaLinkSegmentedTable>(flatDataTableInMemory);
        error = table->Open(directory + prefix + kFlatMovePattern);
        return table;
      },
      openError);
}

std::shared_ptr<CNcoaLinkFlatTable> CNcoaLinkDataMgr::LoadMoveTable(std::int32_t id, const platform::CString& context,
                                                                    const platform::CString& extension,
                                                                    bool inMemory) {
  // A hashed file's name cannot be formed without the context. This case returns null with just a
  // trace entry, not a fatal one.
  if (id != TableId::kFlatMove && context.IsEmpty()) {
    OSTREL_LOG(kLogDomainDataLoad, Logging::LogTrace, "   ... ignoring ZIP-dependent table without a ZIP context.");
    return nullptr;
  }
  const platform::CString directory = TableDirectory(id);
  OSTREL_LOG(kLogDomainDataLoad, Logging::LogTrace,
             "Loading the " << TableName(id) << " table from \"" << Logging::EscapeForLog(directory.str()) << "\".");
  CGenericError openError;
  std::shared_ptr<CNcoaLinkFlatTable> table = id == TableId::kFlatMove
                                                  ? LoadFlatMoveTable(directory, openError)
                                                  : LoadHashedMoveTable(directory, context, extension, inMemory, openError);
  if (!table) {
    char code[16];
    // The cast prints a negative code as its eight hex digits: -2147467259 becomes 80004005. With
    // the terminator that takes nine of the sixteen characters.
    std::snprintf(code, sizeof code, "%08x", static_cast<unsigned>(openError.code));
    OSTREL_LOG(kLogDomainDataLoad, Logging::LogFatal,
               "Failed to load the " << TableName(id) << " table: " << openError.message << " (error " << code
                                     << ").");
    return nullptr;
  }
  // The name and id must be set before AddTable, because other threads can find the table as soon
  // as it is registered.
  table->SetName(context);
  table->SetTableId(id);
  // A state-dependent table stays out of the registry and belongs to the caller, who ends its use
  // with FreeTable.
  if (!table->IsStateDependent()) AddTable(table);
  OSTREL_LOG(kLogDomainDataLoad, Logging::LogTrace, " ... successfully loaded the " << TableName(id) << " table.");
  OSTREL_LOG(kLogDomainDataAlloc, Logging::LogTrace,
             "Allocated the " << TableName(id) << " table (0x" << static_cast<const void*>(table.get()) << ").");
  return table;
}

}  // namespace NcoaLink
