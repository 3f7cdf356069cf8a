#pragma once
// Host texts that end where readable memory ends: a page followed by one
// that cannot be read, and a text placed so that its NUL lies a chosen
// number of bytes before that page (or at the readable page's start).
// Code that reads past a text's end faults here.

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
    void* memory = ::mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::runtime_error("no memory for the page");
    bytes_ = static_cast<char*>(memory);
    if (::mprotect(bytes_ + page_, page_, PROT_NONE) != 0) throw std::runtime_error("the guard page stays readable");
  }
  ~PageEndText() { ::munmap(bytes_, 2 * page_); }
  PageEndText(const PageEndText&) = delete;
  PageEndText& operator=(const PageEndText&) = delete;

  // The text and its NUL, the NUL `gap` bytes before the unreadable page.
  const char* Place(std::string_view text, std::size_t gap) {
    char* start = bytes_ + page_ - 1 - gap - text.size();
    std::memset(bytes_, 'x', page_);  // whatever lies before and after the text is no NUL
    std::memcpy(start, text.data(), text.size());
    start[text.size()] = '\0';
    return start;
  }
  // The text and its NUL from the first byte of the readable page on.
  const char* PlaceAtPageStart(std::string_view text) {
    std::memset(bytes_, 'x', page_);
    std::memcpy(bytes_, text.data(), text.size());
    bytes_[text.size()] = '\0';
    return bytes_;
  }

 private:
  std::size_t page_;
  char* bytes_ = nullptr;
};

}  // namespace ferrolin::test
