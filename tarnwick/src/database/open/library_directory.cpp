#include "database/open/library_directory.h"

#include <utility>

#include "database/open/directory_interface.h"

namespace {

struct LibraryDirectoryState {
  std::recursive_mutex lifecycle;
  std::mutex holder;
  std::shared_ptr<vqm::DirectoryInterface> directory;
  std::shared_ptr<vqm::LookupData> lastLookup;
};

LibraryDirectoryState& LibraryState() {
  // Made on first use, after the library's other globals, so it goes
  // before them when the library is unloaded.
  static LibraryDirectoryState state;
  return state;
}

void DestroyDirectoryInterface(vqm::DirectoryInterface* directory) {
  // The mutex is recursive, so a thread that already holds it for an open or close can drop the
  // last reference here without blocking itself.
  const std::lock_guard<std::recursive_mutex> hold(LibraryState().lifecycle);
  delete directory;
}

}  // namespace

std::recursive_mutex& DirectoryLifecycleMutex() { return LibraryState().lifecycle; }

std::shared_ptr<vqm::DirectoryInterface> CurrentDirectoryInterface() {
  LibraryDirectoryState& state = LibraryState();
  const std::lock_guard<std::mutex> hold(state.holder);
  return state.directory;
}

void SetDirectoryInterface(std::unique_ptr<vqm::DirectoryInterface> directory) {
  std::shared_ptr<vqm::DirectoryInterface> made(directory.release(), DestroyDirectoryInterface);
  LibraryDirectoryState& state = LibraryState();
  {
    const std::lock_guard<std::mutex> hold(state.holder);
    state.directory.swap(made);
  }
  // The replaced interface goes here, outside the holder's lock.
}

void ReleaseDirectoryInterface() {
  // Declared outside the locked block, so a last reference dies after holder is unlocked and the
  // deleter never waits for lifecycle with holder held.
  std::shared_ptr<vqm::DirectoryInterface> released;
  LibraryDirectoryState& state = LibraryState();
  {
    const std::lock_guard<std::mutex> hold(state.holder);
    released.swap(state.directory);
  }
}

std::shared_ptr<vqm::LookupData> LastLookupData() {
  LibraryDirectoryState& state = LibraryState();
  const std::lock_guard<std::mutex> hold(state.holder);
  return state.lastLookup;
}

void SetLastLookupData(std::shared_ptr<vqm::LookupData> data) {
  LibraryDirectoryState& state = LibraryState();
  const std::lock_guard<std::mutex> hold(state.holder);
  // The old data moves into the parameter, which outlives the lock guard.
  state.lastLookup.swap(data);
}

