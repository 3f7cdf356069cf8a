/*
 * Makes engine objects through factory functions looked up by name in an already opened library.
 * CreateSingle and CreateBatch differ only in the interface and factory name they hand to
 * CreateTask, which builds settings, fills them and passes them to the factory. The library must
 * stay loaded as long as an object made here exists, since the object's code lives in it.
 */
#include "engine_objects.h"

#include <dlfcn.h>

namespace {

constexpr int kDataFilePaths = 7294;
constexpr int kProductName = 7300;
constexpr int kUseJsonConfiguration = 7322;

template <class Task>
std::unique_ptr<Task> CreateTask(void* library, const char* factory, const std::string& dataFolder,
                                 const char* product) {
  auto createSettings = reinterpret_cast<ITolvaneSettings* (*)()>(::dlsym(library, "CreateTolvaneSettings"));
  auto create = reinterpret_cast<Task* (*)(ITolvaneSettings*)>(::dlsym(library, factory));
  // Both factories are checked before either is called, so a library lacking one yields null and
  // no settings are made.
  if (createSettings == nullptr || create == nullptr) return nullptr;
  std::unique_ptr<ITolvaneSettings> settings(createSettings());
  if (!settings) return nullptr;
  ConfigureSettings(*settings, dataFolder, product);
  // The settings are destroyed when this function returns, so they serve the factory only during
  // its call.
  return std::unique_ptr<Task>(create(settings.get()));
}

}  // namespace

std::string TakeText(IKvString* text) {
  if (text == nullptr) return std::string();
  // The copy must come before the delete, which ends the life of the characters.
  std::string copy = text->GetString();
  delete text;
  return copy;
}

void ConfigureSettings(ITolvaneSettings& settings, const std::string& dataFolder, const char* product) {
  settings.SetStringProperty(kDataFilePaths, dataFolder.c_str());
  settings.SetBoolProperty(kUseJsonConfiguration, true);
  settings.SetStringProperty(kProductName, product);
}

std::unique_ptr<ITolvaneSingle> CreateSingle(void* library, const std::string& dataFolder, const char* product) {
  return CreateTask<ITolvaneSingle>(library, "CreateTolvaneSingle", dataFolder, product);
}

std::unique_ptr<ITolvaneBatch> CreateBatch(void* library, const std::string& dataFolder, const char* product) {
  return CreateTask<ITolvaneBatch>(library, "CreateTolvaneBatch", dataFolder, product);
}
