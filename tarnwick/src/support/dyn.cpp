/*
 * Builds, reads and tears down trees of dynamic values. Attach links a new node to its parent and
 * files it in the parent's map under its key; the one reference a node starts with then counts as
 * the parent's. Teardown runs from the children upward, because a text or whole-number leaf looks
 * through the nodes above it for the indexes that point at it. The setters go through SetKind
 * before they store a value, and PathText follows the parent links to name a node.
 */
#include "support/dyn.h"

#include <algorithm>
#include <ctime>

#include "platform/clock.h"
#include "support/exception.h"

const dx::String DynPathMemberSeparator('.');
const dx::String DynPathIndexOpen('[');
const dx::String DynPathIndexSeparator(',');
const dx::String DynPathIndexClose(']');

// Dyn cannot be copied or moved; this works because the returned value is constructed directly in
// the variable.
Dyn NotFoundNode = Dyn::MakeNotFound();

namespace {

constexpr const char* kDynSource = "msc_dyn";
constexpr std::size_t kTimeTextSize = 128;

[[noreturn]] void RaiseKeyKind(const char* message, const char* function, const dx::String& path, int line) {
  dx::String text(message);
  text += path;
  throw dx::Exception(dx::kAssertionFailed, text.Data(), function, kDynSource, line, dx::kReasonKeyKind,
                      dx::kLevelError);
}

bool Holds(const dx::String& text, char c) { return text.Find(c) >= 0; }

// The text is not escaped, so the quote is chosen to be one it does not hold: abc becomes 'abc',
// and it's becomes "it's".
dx::String QuotedText(const dx::String& text) {
  char quote = '\'';
  if (Holds(text, '\'')) {
    if (Holds(text, '"')) {
      dx::String message;
      message.Format("String has both a quote and a double quote in it\n%s", text.Data());
      throw dx::Exception(dx::kValueError, message.Data(), "ValueAsString", kDynSource, __LINE__,
                          dx::kReasonParameter, dx::kLevelError);
    }
    quote = '"';
  }
  dx::String quoted(quote);
  quoted += text;
  quoted += dx::String(quote);
  return quoted;
}

dx::String LocalTimeText(std::int64_t seconds) {
  std::tm local{};
  char text[kTimeTextSize];
  // strftime returns 0 when the result does not fit the buffer, whose content is then not usable,
  // so that case gives the empty text like a failed conversion.
  if (!platform::ToLocalTime(seconds, &local) || std::strftime(text, sizeof text, "\"%Y/%m/%d %H:%M:%S\"", &local) == 0) {
    return dx::String();
  }
  return dx::String(text);
}

}  // namespace

void DynIndex::Remove(const Dyn* leaf) {
  const auto found = std::find(entries_.begin(), entries_.end(), leaf);
  if (found != entries_.end()) entries_.erase(found);
}

bool DynIndex::Holds(const Dyn* leaf) const {
  return std::find(entries_.begin(), entries_.end(), leaf) != entries_.end();
}

// The map finds and orders children by this. Number keys sort by value, so 2 comes before 10,
// while the text keys "10" and "2" sort the other way round.
bool Dyn::ChildOrder::operator()(const ChildKey& a, const ChildKey& b) const {
  if (a.keyKind != b.keyKind) return a.keyKind < b.keyKind;
  if (a.keyKind == kDynTextKey) return a.text.CompareLess(b.text);
  return a.number < b.number;
}

Dyn::Dyn(const dx::String& key) : keyText_(key) {}

Dyn::Dyn(std::int32_t key) : keyKind_(kDynNumberKey), keyNumber_(key) {}

Dyn::Dyn(int kind, const dx::String& key) : kind_(kind), keyText_(key) {}

Dyn Dyn::MakeNotFound() { return Dyn(kDynNotFound, dx::String("*NotFound*")); }

// Children must go first: their destructors read this node's kind, indexes and parent. The
// parent's map is then cleared of this node by key, so it keeps no pointer to freed memory.
Dyn::~Dyn() {
  ReleaseChildren();
  LeaveParentIndexes();
  if (parent_ != nullptr) parent_->children_.erase(OwnKey());
}

// Each pass takes the first child out of the map, either here or in the child's own destructor, so
// begin() is fetched afresh and no iterator is used after the delete.
void Dyn::ReleaseChildren() {
  while (!children_.empty()) {
    Dyn* child = children_.begin()->second;
    if (child->references_ > 1) {
      // Held elsewhere too: it lives on without this parent.
      children_.erase(children_.begin());
      // Without this the surviving child would later reach into a freed parent from its
      // destructor. The reference dropped next is the one the parent held.
      child->parent_ = nullptr;
      --child->references_;
    } else {
      delete child;  // leaves children_ on its way
    }
  }
}

void Dyn::LeaveParentIndexes() {
  if (parent_ == nullptr) return;
  // A leaf that is itself an element of the array is taken out of the array's first index only.
  if ((kind_ == kDynText || kind_ == kDynWholeNumber) && parent_->kind_ == kDynArray && !parent_->indexes_.empty()) {
    parent_->indexes_.front()->Remove(this);
  }
  // The other case is a member of a structure that is an array element: it leaves each index whose
  // field equals its key and whose flags cover its kind. Flags of 20 (4 + 16) cover both whole
  // numbers and texts.
  const Dyn* array = parent_->parent_;
  if (parent_->kind_ != kDynStructure || array == nullptr || array->kind_ != kDynArray) return;
  for (const auto& index : array->indexes_) {
    if (!(index->Field() == keyText_)) continue;
    if (((index->Flags() & kDynIndexWholeNumbers) != 0 && kind_ == kDynWholeNumber) ||
        ((index->Flags() & kDynIndexTexts) != 0 && kind_ == kDynText)) {
      index->Remove(this);
    }
  }
}

// Owns the child until it is linked: a refused child is freed on return, and as its parent is
// still null, its destructor leaves the tree alone.
Dyn* Dyn::Attach(Dyn* parent, std::unique_ptr<Dyn> child) {
  if (parent == nullptr) return nullptr;
  // Looking at the first child is enough, since this test keeps the keys of all children of one
  // kind.
  if (!parent->children_.empty() && parent->children_.begin()->first.keyKind != child->keyKind_) return nullptr;
  if (parent->children_.count(child->OwnKey()) != 0) return nullptr;
  child->parent_ = parent;
  Dyn* added = child.release();
  parent->children_.emplace(added->OwnKey(), added);
  return added;
}

Dyn* Dyn::AddChild(Dyn* parent, const dx::String& key) { return Attach(parent, std::make_unique<Dyn>(key)); }

Dyn* Dyn::AddChild(Dyn* parent, std::int32_t key) { return Attach(parent, std::make_unique<Dyn>(key)); }

void Dyn::Release() {
  // The node may be gone after this call, so a caller must not use its pointer again unless it has
  // another hold.
  if (--references_ == 0) delete this;
}

// Frees the text or blob of the former kind. Old numbers stay in their fields, but ValueAsString
// reads each only under its own kind.
void Dyn::SetKind(int kind) {
  kind_ = kind;
  text_.reset();
  blob_.reset();
}

void Dyn::SetText(const dx::String& text) {
  SetKind(kDynText);
  text_ = std::make_unique<dx::String>(text);
}

void Dyn::SetWholeNumber(std::int32_t value) {
  SetKind(kDynWholeNumber);
  wholeNumber_ = value;
}

void Dyn::SetReal(double value) {
  SetKind(kDynReal);
  real_ = value;
}

void Dyn::SetTime(std::int64_t seconds) {
  SetKind(kDynTime);
  time_ = seconds;
}

void Dyn::SetBlob(const Blob& blob) {
  SetKind(kDynBlob);
  blob_ = std::make_unique<Blob>(blob);
}

DynIndex* Dyn::AddIndex(const dx::String& field, int flags) {
  // The index starts empty; elements already in the array are not entered. The node owns it, and
  // the returned pointer stays valid when more indexes are added.
  indexes_.push_back(std::make_unique<DynIndex>(field, flags));
  return indexes_.back().get();
}

const dx::String& Dyn::KeyString() const {
  if (keyKind_ != kDynTextKey) {
    RaiseKeyKind("Attempt to access String key for a Long keyed object: ", "Dyn::KeyString", PathText(false),
                 __LINE__);
  }
  return keyText_;
}

std::int32_t Dyn::KeyLong() const {
  if (keyKind_ != kDynNumberKey) {
    RaiseKeyKind("Attempt to access Long key for a String keyed object: ", "Dyn::KeyLong", PathText(false), __LINE__);
  }
  return keyNumber_;
}

dx::String Dyn::KeyAsString() const {
  if (keyKind_ == kDynTextKey) return keyText_;
  dx::String text;
  text.Format("%d", keyNumber_);
  return text;
}

dx::String Dyn::ValueAsString() const {
  dx::String text;
  switch (kind_) {
    case kDynText:
      return text_ ? QuotedText(*text_) : text;
    case kDynWholeNumber:
      return text.Format("%d", wholeNumber_);
    case kDynReal:
      // "%g" keeps six significant digits, so 3.14159265 reads 3.14159.
      return text.Format("%g", real_);
    case kDynTime:
      return LocalTimeText(time_);
    case kDynBlob:
    case kDynBlobBytes:
      return blob_ ? BlobDump(text, *blob_) : text;
    default:
      return text;
  }
}

dx::String Dyn::PathText(bool keysOnly) const {
  std::vector<const Dyn*> chain;
  // Stops at the node without a parent, so the top node's key is never part of the path.
  for (const Dyn* node = this; node->parent_ != nullptr; node = node->parent_) chain.insert(chain.begin(), node);
  dx::String path;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const Dyn& node = *chain[i];
    const bool inArray = node.parent_->kind_ == kDynArray;
    path += node.KeyAsString();
    // An array inside an array keeps the bracket open for the next number. Member b of structure
    // a, holding an array whose element 3 is the whole number 7, gives "a.b[3] = 7"; were element
    // 3 an array with that number at 4, it would be "a.b[3,4] = 7".
    if (inArray) path += node.kind_ == kDynArray ? DynPathIndexSeparator : DynPathIndexClose;
    if (i + 1 < chain.size()) {
      if (node.kind_ == kDynStructure) path += DynPathMemberSeparator;
      if (node.kind_ == kDynArray && !inArray) path += DynPathIndexOpen;
    } else if (node.kind_ == kDynArray) {
      // A path that ends at an array still closes its bracket: "b[]" for the array itself, "b[3,]"
      // for an array at its element 3.
      path += inArray ? "]" : "[]";
    } else if (node.kind_ != kDynStructure && !keysOnly) {
      path += " = ";
      path += node.ValueAsString();
    }
  }
  return path;
}
