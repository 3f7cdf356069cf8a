/*
 * Serves street sections to several calling threads from a small cache, with one worker thread
 * doing the file reads. A miss travels as a StreetFile through requests_ to the worker, which
 * fills it and sends it back through answers_. mutex_ guards the cache and its stamps, while
 * workerTurn_ keeps callers that miss from mixing up their answers. Each request gets one answer,
 * and readAheadOutstanding_ records that one is still to be collected.
 */
#include "database/access/street_file_reader.h"

#include <sys/stat.h>

#include "platform/fileio.h"

namespace dgu {

StreetFileReader::StreetFileReader(bool readAhead) : readAhead_(readAhead) {
  worker_ = std::thread([this] { Work(); });
}

StreetFileReader::~StreetFileReader() {
  running_ = false;
  // The null request ends a worker waiting in Pop, which would not notice running_ change; the
  // join then keeps the queues alive until it has left.
  requests_.Push(nullptr);
  worker_.join();
}

std::shared_ptr<StreetFile> StreetFileReader::ReadSection(std::int32_t zip, const SectionPlace& place,
                                                          const SectionPlace& next) {
  const std::int32_t section = zip / 100;
  // ZIP Code 12345 gives section 123, and 100000 gives 1000, which is refused. The sign is tested
  // on zip because -5 / 100 is 0.
  if (zip < 0 || section > kLastStreetSection) return {};
  if (std::shared_ptr<StreetFile> cached = FindSection(section)) {
    AddToCache(cached);
    return cached;
  }
  const std::lock_guard<std::mutex> turn(workerTurn_);
  // Collected before the second search, since the section read ahead is often the one now wanted.
  if (readAhead_ && readAheadOutstanding_) AddToCache(TakeReadAhead());
  std::shared_ptr<StreetFile> answer = FindSection(section);
  if (!answer) answer = RequestAndWait(section, place);
  if (readAhead_ && next.file != nullptr && section < kLastStreetSection) RequestSection(section + 1, next);
  AddToCache(answer);
  return answer;
}

std::shared_ptr<StreetFile> StreetFileReader::FindSection(std::int32_t section) const {
  const std::lock_guard<std::mutex> hold(mutex_);
  for (const auto& cached : cache_)
    if (cached->section == section) return cached;
  return nullptr;
}

bool StreetFileReader::RequestSection(std::int32_t section, const SectionPlace& place) {
  if (FindSection(section)) return false;
  auto request = std::make_shared<StreetFile>();
  request->fileOffset = place.offset;
  request->file = place.file;
  request->length = place.length;
  request->section = section;
  requests_.Push(std::move(request));
  readAheadOutstanding_ = true;
  return true;
}

// Takes answers until the one for this section comes, putting the others
// back for the callers waiting on them.
std::shared_ptr<StreetFile> StreetFileReader::RequestAndWait(std::int32_t section, const SectionPlace& place) {
  // False means the section got cached meanwhile: nothing was queued, so no answer would come to
  // wait for.
  if (!RequestSection(section, place)) return FindSection(section);
  // RequestSection set the flag for this request too, but its answer is taken below; left set, the
  // next caller would wait for a read-ahead never asked for.
  readAheadOutstanding_ = false;
  for (;;) {
    std::shared_ptr<StreetFile> answer = answers_.Pop();
    if (answer && answer->section == section) return answer;
    if (answer) answers_.Push(std::move(answer));
  }
}

std::shared_ptr<StreetFile> StreetFileReader::TakeReadAhead() {
  readAheadOutstanding_ = false;
  return answers_.Pop();
}

// Sections without bytes are handed back but not kept, so that a failed
// read is tried again.
void StreetFileReader::AddToCache(const std::shared_ptr<StreetFile>& section) {
  if (!section || !section->data) return;
  const std::lock_guard<std::mutex> hold(mutex_);
  if (cache_.size() >= kCachedStreetSections) {
    auto oldest = cache_.begin();
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
      if ((*it)->useStamp < (*oldest)->useStamp) oldest = it;
    cache_.erase(oldest);
  }
  // A repeated hit gets a fresh stamp as well, so the smallest stamp marks the section unused
  // longest.
  section->useStamp = useCounter_++;
  for (const auto& cached : cache_)
    if (cached == section) return;
  cache_.push_back(section);
}

std::vector<std::int32_t> StreetFileReader::CachedSections() const {
  const std::lock_guard<std::mutex> hold(mutex_);
  std::vector<std::int32_t> sections;
  for (const auto& cached : cache_) sections.push_back(cached->section);
  return sections;
}

void StreetFileReader::Work() {
  while (running_) {
    std::shared_ptr<StreetFile> request = requests_.Pop();
    if (!request) break;
    if (std::shared_ptr<StreetFile> cached = FindSection(request->section)) {
      answers_.Push(std::move(cached));
      continue;
    }
    ReadFromFile(*request);
    answers_.Push(std::move(request));
  }
}

// The section's bytes at its position; a section that does not lie whole
// inside its file, or is read short, keeps no bytes.
void StreetFileReader::ReadFromFile(StreetFile& section) {
  fileReads_.fetch_add(1);
  if (section.file == nullptr || section.length == 0) return;
  const int fd = fileno(section.file);
  struct stat status{};
  if (fstat(fd, &status) != 0) return;
  // Added in 64 bits: in 32 bits, offset 0xFFFFFFF0 plus length 0x20 would wrap to 0x10 and pass.
  if (std::uint64_t{section.fileOffset} + section.length > static_cast<std::uint64_t>(status.st_size)) return;
  auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(section.length);
  if (platform::ReadFullyAt(fd, bytes.get(), section.length, section.fileOffset) != section.length) return;
  section.data = std::move(bytes);
}

}  // namespace dgu
