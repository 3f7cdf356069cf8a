#pragma once
// A fixed row of work-area objects, each built the first time it is asked
// for and kept from then on. A place not asked for before gets a new
// object, as building the whole row at once would have left it; a lookup
// asks for few places, and an engine opened and closed unused builds none
// (nor touches the row's memory). The room is reserved at once, so that an
// object never moves while the engine holds it.

#include <cstddef>
#include <vector>

template <class T>
class BuiltOnUse {
 public:
  explicit BuiltOnUse(std::size_t room) : room_(room) { built_.reserve(room); }
  BuiltOnUse(const BuiltOnUse&) = delete;
  BuiltOnUse& operator=(const BuiltOnUse&) = delete;

  // The object at a place below the room.
  T& operator[](std::size_t place) { return Built(place); }
  const T& operator[](std::size_t place) const { return Built(place); }
  // The room: the places there are.
  std::size_t size() const { return room_; }

 private:
  T& Built(std::size_t place) const {
    while (built_.size() <= place && built_.size() < room_) built_.emplace_back();
    return built_[place];
  }

  std::size_t room_;
  mutable std::vector<T> built_;
};
