#pragma once
// The cities of one state named by text, one at a time, with their names
// and six-character keys from the loaded directory.

#include <cstdint>
#include <string>

class AmsDatabase;

class StateCityCursor {
 public:
  StateCityCursor() = default;

  void SetDatabase(AmsDatabase* database) { database_ = database; }
  // Takes the state one of whose names equals the text (any case) and the
  // number of its cities; answers the state's number, -1 without a
  // database, or the state lookup's negative answer (no cities then).
  std::int32_t Start(const std::string& text);
  // The next city's name and key; 0, or -1 past the last city.
  std::int32_t Next(std::string& name, std::string& key);
  // The state's two-letter abbreviation (empty without a state).
  void StateAbbreviation(std::string& out) const;
  bool HasNext() const { return index_ < count_; }

 private:
  std::int32_t count_ = 0;
  std::int32_t index_ = 0;
  std::int32_t state_ = -1;
  AmsDatabase* database_ = nullptr;
};
