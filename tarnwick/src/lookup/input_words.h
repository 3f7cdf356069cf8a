#pragma once
// A read-only view of the lookup's input words: the text table the scan of
// the input lines filled, with each word's positions, readings and
// dictionary entries. Stages read the words through it; only the scan and
// the engine's own steps change them.

class InputTextTable;

class InputWords {
 public:
  explicit InputWords(const InputTextTable& table) : table_(table) {}

  const InputTextTable& Table() const { return table_; }

 private:
  const InputTextTable& table_;
};
