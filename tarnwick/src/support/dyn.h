#pragma once
// A node of a tree of dynamic values: structures whose members are keyed by
// texts, arrays whose elements are keyed by numbers, and leaves holding a
// text, a whole number, a real number, a time or a blob. Each node knows its
// parent and key, so it writes its path from the top of its tree for
// diagnostics. An array may keep indexes over the values of its elements (or
// of one member of its structure elements); a leaf leaves them as it goes.
//
// A node counts its holders: its parent holds each child, and anyone else who
// keeps a node holds it too (Hold) and lets it go with Release, which tears
// the node down with the last holder. Tearing a node down tears down the
// children it alone holds; a child held elsewhere is let go and lives on
// without a parent. A tree belongs to one thread at a time.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "support/blob.h"
#include "support/dx_string.h"

// Kinds of a node.
constexpr int kDynUnset = 1;
constexpr int kDynStructure = 2;
constexpr int kDynArray = 3;
constexpr int kDynText = 4;
constexpr int kDynBlob = 5;
constexpr int kDynWholeNumber = 6;
constexpr int kDynReal = 7;
constexpr int kDynNotFound = 8;
constexpr int kDynBlobBytes = 14;
constexpr int kDynTime = 15;
// Kinds of a key.
constexpr int kDynTextKey = 'S';
constexpr int kDynNumberKey = 'I';
// What an index holds.
constexpr int kDynIndexWholeNumbers = 4;
constexpr int kDynIndexTexts = 16;

// The separators of a node's path: a member follows its structure after
// ".", an element its array after "[" and closes with "]", and the numbers of
// an element of an array of arrays stand apart by ",".
extern const dx::String DynPathMemberSeparator;
extern const dx::String DynPathIndexOpen;
extern const dx::String DynPathIndexSeparator;
extern const dx::String DynPathIndexClose;

class Dyn;

// An index of an array: its entries point at leaves (elements of the array, or
// the member named by the field of its structure elements).
class DynIndex {
 public:
  DynIndex(const dx::String& field, int flags) : field_(field), flags_(flags) {}
  const dx::String& Field() const { return field_; }
  int Flags() const { return flags_; }
  void Insert(const Dyn* leaf) { entries_.push_back(leaf); }
  void Remove(const Dyn* leaf);
  bool Holds(const Dyn* leaf) const;
  std::size_t Size() const { return entries_.size(); }

 private:
  dx::String field_;
  int flags_;
  std::vector<const Dyn*> entries_;
};

class Dyn {
 public:
  // A top node (it has no parent) keyed by a text or by a number.
  explicit Dyn(const dx::String& key);
  explicit Dyn(std::int32_t key);
  // The sentinel a search answers when it finds nothing.
  static Dyn MakeNotFound();
  Dyn(const Dyn&) = delete;
  Dyn& operator=(const Dyn&) = delete;
  // Tears the node down: its children, its entries in the indexes of the
  // array above it, its place in its parent, its indexes and its value.
  virtual ~Dyn();

  // A new child of the parent, held by it; null when the parent has a child
  // of that key already or keys its children the other way.
  static Dyn* AddChild(Dyn* parent, const dx::String& key);
  static Dyn* AddChild(Dyn* parent, std::int32_t key);
  void Hold() { ++references_; }
  // One holder less; with the last one the node is torn down and freed.
  void Release();

  void MakeStructure() { SetKind(kDynStructure); }
  void MakeArray() { SetKind(kDynArray); }
  void SetText(const dx::String& text);
  void SetWholeNumber(std::int32_t value);
  void SetReal(double value);
  // Seconds since 1970-01-01 UTC.
  void SetTime(std::int64_t seconds);
  void SetBlob(const Blob& blob);
  // A new index of this array.
  DynIndex* AddIndex(const dx::String& field, int flags);

  int Kind() const { return kind_; }
  int KeyKind() const { return keyKind_; }
  int References() const { return references_; }
  Dyn* Parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }

  // The text key; for a number key an assertion failure.
  const dx::String& KeyString() const;
  // The number key; for a text key an assertion failure.
  std::int32_t KeyLong() const;
  dx::String KeyAsString() const;
  // A text in quotes (apostrophes, or double quotes when it holds an
  // apostrophe; holding both is a value error), a number, a real number, a
  // local time in double quotes, or a blob's dump; empty for other kinds.
  dx::String ValueAsString() const;
  // The path from below the top of the tree down to this node, with " = "
  // and the value after a leaf unless keysOnly; empty for a top node.
  dx::String PathText(bool keysOnly) const;

 private:
  struct ChildKey {
    int keyKind;
    dx::String text;
    std::int32_t number;
  };
  struct ChildOrder {
    bool operator()(const ChildKey& a, const ChildKey& b) const;
  };

  Dyn(int kind, const dx::String& key);
  static Dyn* Attach(Dyn* parent, std::unique_ptr<Dyn> child);
  ChildKey OwnKey() const { return ChildKey{keyKind_, keyText_, keyNumber_}; }
  void SetKind(int kind);
  void ReleaseChildren();
  void LeaveParentIndexes();

  int references_ = 1;
  int kind_ = kDynUnset;
  int keyKind_ = kDynTextKey;
  Dyn* parent_ = nullptr;
  std::map<ChildKey, Dyn*, ChildOrder> children_;
  std::vector<std::unique_ptr<DynIndex>> indexes_;
  dx::String keyText_;
  std::int32_t keyNumber_ = 0;
  std::unique_ptr<dx::String> text_;
  std::unique_ptr<Blob> blob_;
  std::int32_t wholeNumber_ = 0;
  double real_ = 0;
  std::int64_t time_ = 0;
};

// The node a search answers when nothing was found, keyed "*NotFound*".
extern Dyn NotFoundNode;
