#pragma once
// The engine objects address_check makes from the library it opened with
// dlopen: settings over a data folder with the in-memory configuration, and
// the single-address and batch objects configured from them.

#include <memory>
#include <string>

#include "tolvane/ITolvaneBatch.h"
#include "tolvane/ITolvaneSettings.h"
#include "tolvane/ITolvaneSingle.h"

// The text of a string the caller owns, released afterwards (empty for none).
std::string TakeText(IKvString* text);

// Points the settings at the data folder with the in-memory configuration,
// under the product name (which also names the log).
void ConfigureSettings(ITolvaneSettings& settings, const std::string& dataFolder, const char* product);

// A single-address or batch object over the data folder, or null when the
// library lacks its factories or the configuration failed.
std::unique_ptr<ITolvaneSingle> CreateSingle(void* library, const std::string& dataFolder, const char* product);
std::unique_ptr<ITolvaneBatch> CreateBatch(void* library, const std::string& dataFolder, const char* product);
