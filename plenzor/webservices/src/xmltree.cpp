/*
 * Turns the text of an answer into a tree of elements by running it through expat, whose callbacks
 * grow the tree. ParseXml keeps a TreeBuilder on its stack and gives expat its address, and the
 * callbacks get it back as their first argument. A start tag adds a child to the innermost open
 * element, text is appended to that element, and an end tag closes it. A callback that refuses the
 * input stores a reason and stops the parser, and ParseXml then throws MalformedAnswer with that
 * reason.
 */
#include "xmltree.h"

#include <expat.h>

#include <algorithm>
#include <memory>

#include "namespaces.h"

namespace plenzor::ws {

const XmlElement* XmlElement::Child(std::string_view childNs, std::string_view childName) const {
  for (const XmlElement& child : children)
    if (child.ns == childNs && child.name == childName) return &child;
  return nullptr;
}

namespace {

// Separates a namespace URI from the local name in the names expat reports;
// a local name never holds it.
constexpr char kNameSeparator = '\n';
// Bounds the tree's memory whatever the answer's shape.
constexpr std::size_t kMaxElements = 100000;

// Splits at the last separator, so "urn:x\nJob" gives "urn:x" and "Job". A name without one has no
// namespace, and ns is cleared because Start reuses its strings from one attribute to the next.
void SplitName(const char* qualified, std::string& ns, std::string& name) {
  const std::string_view whole(qualified);
  const std::size_t at = whole.rfind(kNameSeparator);
  if (at == std::string_view::npos) {
    ns.clear();
    name.assign(whole);
  } else {
    ns.assign(whole.substr(0, at));
    name.assign(whole.substr(at + 1));
  }
}

struct TreeBuilder {
  XML_Parser parser = nullptr;
  std::size_t maxDepth = 0;
  XmlElement root;
  // The path from the root to the innermost open element. The pointers stay valid while children
  // grows, because a new sibling can only move elements that are already closed and popped.
  std::vector<XmlElement*> open;
  bool haveRoot = false;
  std::size_t elements = 0;
  std::string failure;
  bool outOfMemory = false;

  void Fail(std::string why) {
    // The first reason is kept, since expat may still make a few callbacks after it is told to
    // stop.
    if (failure.empty()) failure = std::move(why);
    XML_StopParser(parser, XML_FALSE);
  }
};

// No exception may unwind through the parser's C frames: a handler that
// fails stops the parse with the reason instead.
template <typename Handle>
void Guarded(void* data, Handle handle) {
  auto& builder = *static_cast<TreeBuilder*>(data);
  try {
    handle(builder);
  } catch (...) {  // only allocations can fail here
    // A flag instead of a text, since building a message could run out of memory again.
    builder.outOfMemory = true;
    XML_StopParser(builder.parser, XML_FALSE);
  }
}

void Start(TreeBuilder& builder, const XML_Char* qualified, const XML_Char** attributes) {
  // Checked before the element is pushed: with maxDepth 2 the root and its children pass, and a
  // grandchild finds two open elements and fails.
  if (builder.open.size() >= builder.maxDepth) return builder.Fail("the answer nests elements too deeply");
  if (++builder.elements > kMaxElements) return builder.Fail("the answer holds too many elements");
  XmlElement* element = nullptr;
  if (builder.open.empty()) {
    builder.haveRoot = true;
    element = &builder.root;
  } else {
    element = &builder.open.back()->children.emplace_back();
  }
  SplitName(qualified, element->ns, element->name);
  std::string attributeNs;
  std::string attributeName;
  // Names and values alternate in this array, and a null pointer in place of a name ends it.
  for (const XML_Char** at = attributes; *at; at += 2) {
    SplitName(at[0], attributeNs, attributeName);
    if (attributeNs == ns::kXsi && attributeName == "nil") {
      const std::string_view value(at[1]);
      element->nil = value == "true" || value == "1";
    }
  }
  builder.open.push_back(element);
}

void OnStart(void* data, const XML_Char* qualified, const XML_Char** attributes) {
  Guarded(data, [&](TreeBuilder& builder) { Start(builder, qualified, attributes); });
}

void OnEnd(void* data, const XML_Char*) {
  auto& builder = *static_cast<TreeBuilder*>(data);
  if (!builder.open.empty()) builder.open.pop_back();
}

void OnText(void* data, const XML_Char* text, int length) {
  Guarded(data, [&](TreeBuilder& builder) {
    // Appended, because expat may deliver one run of text in several calls, and without a
    // terminating zero.
    if (!builder.open.empty()) builder.open.back()->text.append(text, static_cast<std::size_t>(length));
  });
}

void OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  Guarded(data, [](TreeBuilder& builder) { builder.Fail("the answer carries a document type declaration"); });
}

void OnEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
              const XML_Char*, const XML_Char*) {
  Guarded(data, [](TreeBuilder& builder) { builder.Fail("the answer declares an entity"); });
}

struct ParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

XmlElement ParseXml(std::string_view document, std::size_t maxDepth) {
  std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree> parser(XML_ParserCreateNS(nullptr, kNameSeparator));
  if (!parser) throw std::bad_alloc();
  TreeBuilder builder;
  builder.parser = parser.get();
  builder.maxDepth = maxDepth;
  XML_SetUserData(parser.get(), &builder);
  XML_SetElementHandler(parser.get(), OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser.get(), OnText);
  XML_SetStartDoctypeDeclHandler(parser.get(), OnDoctype);
  XML_SetEntityDeclHandler(parser.get(), OnEntity);
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

  // Fed in slices, since one call takes at most INT_MAX bytes.
  constexpr std::size_t kSlice = 1 << 20;
  std::size_t at = 0;
  // The body runs once even for an empty document, so that expat gets its final call and reports
  // the missing element.
  do {
    const std::size_t length = std::min(kSlice, document.size() - at);
    const bool last = at + length == document.size();
    if (XML_Parse(parser.get(), document.data() + at, static_cast<int>(length), last ? XML_TRUE : XML_FALSE) !=
        XML_STATUS_OK) {
      // Our own reasons come first: after a stop, expat's error code says no more than that
      // parsing was aborted.
      if (builder.outOfMemory) throw MalformedAnswer("the answer does not fit in memory");
      if (!builder.failure.empty()) throw MalformedAnswer(builder.failure);
      throw MalformedAnswer(std::string("the answer is no well-formed XML: ") +
                            XML_ErrorString(XML_GetErrorCode(parser.get())) + " at line " +
                            std::to_string(XML_GetCurrentLineNumber(parser.get())));
    }
    at += length;
  } while (at < document.size());
  if (!builder.haveRoot) throw MalformedAnswer("the answer holds no element");
  return std::move(builder.root);
}

}  // namespace plenzor::ws
