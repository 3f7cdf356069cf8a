#pragma once
// Host texts next to memory that cannot be read: one readable page between
// two that cannot be read, and a text placed so that its NUL lies a chosen
// number of bytes before the page behind, or so that it starts a chosen
// number of bytes after the page's start. Code that reads past a text's
// end, or before its start, faults here.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace ferrolin::test {

class PageEndText {
 public:
  PageEndText() : page_(static_cast<std::size_t>(::sysconf(_SC_PAGESIZE))) {
    void* memory = ::mmap(nullptr, 3 * page_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::runtime_error("no memory for the page");
    mapping_ = static_cast<char*>(memory);
    bytes_ = mapping_ + page_;
    if (::mprotect(bytes_, page_, PROT_READ | PROT_WRITE) != 0) throw std::runtime_error("the page stays unreadable");
  }
  ~PageEndText() { ::munmap(mapping_, 3 * page_); }
  PageEndText(const PageEndText&) = delete;
  PageEndText& operator=(const PageEndText&) = delete;

  // The text and its NUL, the NUL `gap` bytes before the unreadable page.
  const char* Place(std::string_view text, std::size_t gap) { return PlaceAt(page_ - 1 - gap - text.size(), text); }
  // The text and its NUL from `offset` bytes after the readable page's
  // first byte on.
  const char* PlaceAtPageStart(std::string_view text, std::size_t offset = 0) { return PlaceAt(offset, text); }

 private:
  const char* PlaceAt(std::size_t offset, std::string_view text) {
    char* start = bytes_ + offset;
    std::memset(bytes_, 'x', page_);  // whatever lies before and after the text is no NUL
    std::memcpy(start, text.data(), text.size());
    start[text.size()] = '\0';
    return start;
  }

  std::size_t page_;
  char* mapping_ = nullptr;  // the unreadable page, the readable one, the unreadable one
  char* bytes_ = nullptr;    // the readable page
};

}  // namespace ferrolin::test
