#pragma once
// The process's directory interface, held under shared ownership: the open
// calls make and replace it, the close calls release it, and every inquiry
// holds its own reference for the length of the call, so the directory
// closes when the last holder lets go. Making, replacing and destroying the
// interface run under one recursive mutex, so that a late holder's close
// never runs beside an open.

#include <memory>
#include <mutex>

namespace vqm {
class DirectoryInterface;
class LookupData;
}

// Held by the open and close calls for their whole run.
std::recursive_mutex& DirectoryLifecycleMutex();

// The current interface, or null.
std::shared_ptr<vqm::DirectoryInterface> CurrentDirectoryInterface();
// Takes ownership of a newly made interface (which replaces the current
// one); its destruction takes the lifecycle mutex.
void SetDirectoryInterface(std::unique_ptr<vqm::DirectoryInterface> directory);
void ReleaseDirectoryInterface();

// The lookup data of the last full inquiry while one lookup interface
// serves inquiries; null otherwise.
std::shared_ptr<vqm::LookupData> LastLookupData();
void SetLastLookupData(std::shared_ptr<vqm::LookupData> data);

