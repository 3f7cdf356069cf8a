#pragma once
// A host for the flat exports: its strings and lists are plain objects, and
// every callback the library makes is recorded in order.

#include <cstdint>
#include <string>
#include <vector>

namespace ferrolin::test {

struct HostString {
  std::string text;
};

struct HostList {
  std::vector<std::string> items;
};

struct FakeHost {
  // "set:<text>", "resize:<count>", "item:<index>:<text>", "get".
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  static std::int32_t SetString(const char* text, void* host) {
    Log().push_back(std::string("set:") + text);
    if (host != nullptr) static_cast<HostString*>(host)->text = text;
    return 0;
  }
  static void ResizeList(void* host, std::int32_t count) {
    Log().push_back("resize:" + std::to_string(count));
    static_cast<HostList*>(host)->items.resize(static_cast<std::size_t>(count));
  }
  static void SetListItem(void* host, std::int32_t index, const char* text) {
    Log().push_back("item:" + std::to_string(index) + ":" + text);
    static_cast<HostList*>(host)->items.at(static_cast<std::size_t>(index)) = text;
  }
  static const char* GetString(void* host) {
    Log().push_back("get");
    return static_cast<HostString*>(host)->text.c_str();
  }
};

}  // namespace ferrolin::test
