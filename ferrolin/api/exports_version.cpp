// Version_ and MDVersion_ exports: versions created, parsed, compared and
// printed for the host.

#include <stdexcept>
#include <string_view>

#include "ferrolin/ferrolin.h"
#include "host.h"
#include "version.h"

using ferrolin::Guarded;
using ferrolin::GuardedVoid;
using ferrolin::MDVersion;
using utility::Version;

namespace {

// A bare cast without a check, so null stays null; Delete relies on this. The exports that use a
// version go through Required instead.
Version* From(FerrolinVersion* handle) { return reinterpret_cast<Version*>(handle); }
FerrolinVersion* Handle(Version* version) { return reinterpret_cast<FerrolinVersion*>(version); }

// Both classes are freed through the generic one.
void Delete(FerrolinVersion** handle) {
  if (handle == nullptr) return;
  // The object may be an MDVersion, so the destructor of Version has to stay virtual. Deleting
  // null does nothing, and clearing the handle afterwards makes a second delete through it
  // harmless.
  delete From(*handle);
  *handle = nullptr;
}

// The const overload serves the calls that compare or print; the other one below serves those
// taking a handle they may change.
const Version& Required(const FerrolinVersion* handle) { return ferrolin::FromHandle<const Version>(handle, "version"); }

Version& Required(FerrolinVersion* handle) { return ferrolin::FromHandle<Version>(handle, "version"); }

// The view does not own its characters: it points into the host's text and must not be kept beyond
// the call. Null is refused before a view is built from it, which would be undefined.
std::string_view Text(const char* text) { return ferrolin::RequiredText(text, "version text"); }

}  // namespace

extern "C" {

FERROLIN_API FerrolinVersion* Version_create(void) {
  return Guarded<FerrolinVersion*>(nullptr, [] { return Handle(new Version()); });
}

FERROLIN_API FerrolinVersion* Version_create2(const char* text) {
  return Guarded<FerrolinVersion*>(nullptr, [&] { return Handle(new Version(Text(text))); });
}

FERROLIN_API FerrolinVersion* Version_create3(void* hostString) {
  return Guarded<FerrolinVersion*>(nullptr, [&] {
    // ReadHostString throws when no GetStringCallback is registered, and turns a null from the
    // callback into an empty text.
    return Handle(new Version(ferrolin::ReadHostString(hostString)));
  });
}

FERROLIN_API void Version_delete(FerrolinVersion** version) {
  GuardedVoid([&] { Delete(version); });
}

FERROLIN_API FerrolinVersion* Version_clear(FerrolinVersion* version) {
  return Guarded<FerrolinVersion*>(nullptr, [&] {
    Required(version).clear();
    // The same handle comes back, not a copy, so there is still one object to delete. Null tells
    // of a failure.
    return version;
  });
}

// Always the generic rules, also on a Mail.dat version.
FERROLIN_API void Version_parse(FerrolinVersion* version, const char* text) {
  GuardedVoid([&] { Required(version).parse(Text(text)); });
}

FERROLIN_API int32_t Version_compareTo(const FerrolinVersion* a, const FerrolinVersion* b) {
  // The failure answer is -2 and not 0, because 0 would read as equal.
  return Guarded<int32_t>(-2, [&] { return Required(a).compareTo(Required(b)); });
}

// -2 when the text is no version.
FERROLIN_API int32_t Version_compareTo2(const FerrolinVersion* a, const char* text) {
  // The text becomes a temporary Version under the generic rules, also when the call comes through
  // MDVersion_compareTo2.
  return Guarded<int32_t>(-2, [&] { return Required(a).compareTo(Version(Text(text))); });
}

FERROLIN_API bool Version_isNewer(const FerrolinVersion* a, const FerrolinVersion* b) {
  return Guarded(false, [&] { return Required(a).isNewer(Required(b)); });
}

FERROLIN_API void Version_toString(FerrolinVersion* version, void* hostString) {
  GuardedVoid([&] { ferrolin::DeliverString(Required(version).toString(), hostString); });
}

FERROLIN_API FerrolinVersion* MDVersion_create(void) {
  // Handle takes a Version pointer, so the MDVersion is converted to its base before the cast to a
  // handle. From can then cast straight back to Version for either class.
  return Guarded<FerrolinVersion*>(nullptr, [] { return Handle(new MDVersion()); });
}

FERROLIN_API FerrolinVersion* MDVersion_create2(const char* text) {
  return Guarded<FerrolinVersion*>(nullptr, [&] { return Handle(new MDVersion(Text(text))); });
}

FERROLIN_API FerrolinVersion* MDVersion_create3(const FerrolinVersion* source) {
  // The source may be a handle of either class, as it is read as a Version. The result is an
  // object of its own, with its own delete.
  return Guarded<FerrolinVersion*>(nullptr, [&] { return Handle(new MDVersion(Required(source))); });
}

FERROLIN_API void MDVersion_delete(FerrolinVersion** version) {
  GuardedVoid([&] { Delete(version); });
}

FERROLIN_API FerrolinVersion* MDVersion_clear(FerrolinVersion* version) { return Version_clear(version); }

FERROLIN_API void MDVersion_parse(FerrolinVersion* version, const char* text) {
  // ParseMailDat is static and works on a plain Version, so a handle from Version_create can be
  // parsed by the Mail.dat rules too.
  GuardedVoid([&] { MDVersion::ParseMailDat(Required(version), Text(text)); });
}

FERROLIN_API int32_t MDVersion_compareTo(const FerrolinVersion* a, const FerrolinVersion* b) {
  return Version_compareTo(a, b);
}

FERROLIN_API int32_t MDVersion_compareTo2(const FerrolinVersion* a, const char* text) {
  return Version_compareTo2(a, text);
}

FERROLIN_API bool MDVersion_isNewer(const FerrolinVersion* a, const FerrolinVersion* b) { return Version_isNewer(a, b); }

FERROLIN_API void MDVersion_toString(FerrolinVersion* version, void* hostString) { Version_toString(version, hostString); }

FERROLIN_API void MDVersion_versionString(const FerrolinVersion* version, void* hostString) {
  // VersionString is static as well and takes the generic class, so the handle need not come from
  // an MDVersion export.
  GuardedVoid([&] { ferrolin::DeliverString(MDVersion::VersionString(Required(version)), hostString); });
}

FERROLIN_API void MDVersion_revisionString(const FerrolinVersion* version, void* hostString) {
  // Revision and version string are the same text here.
  MDVersion_versionString(version, hostString);
}

}  // extern "C"
