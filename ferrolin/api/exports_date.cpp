// Date_ exports: calendar dates for the host.

#include "date.h"
#include "ferrolin/ferrolin.h"
#include "host.h"

using ferrolin::Date;
using ferrolin::Guarded;
using ferrolin::GuardedVoid;

namespace {

Date& From(FerrolinDate* handle) { return ferrolin::FromHandle<Date>(handle, "date"); }

FerrolinDate* Handle(Date* date) { return reinterpret_cast<FerrolinDate*>(date); }

}  // namespace

extern "C" {

FERROLIN_API FerrolinDate* Date_create(void) {
  // The new date belongs to the host until it passes the handle to Date_delete.
  return Guarded<FerrolinDate*>(nullptr, [] { return Handle(new Date(Date::Now())); });
}

FERROLIN_API FerrolinDate* Date_create2(const char* text) {
  return Guarded<FerrolinDate*>(nullptr, [&] {
    // RequiredText throws on a null text before FromText runs, so the failure names the missing
    // date text.
    return Handle(new Date(Date::FromText(ferrolin::RequiredText(text, "date text"))));
  });
}

FERROLIN_API void Date_delete(FerrolinDate** date) {
  GuardedVoid([&] {
    // A null address is let through, and so is an address holding null, because delete does
    // nothing on null. The cast is made directly rather than through From for that second case.
    if (date == nullptr) return;
    delete reinterpret_cast<Date*>(*date);
    *date = nullptr;
  });
}

FERROLIN_API int32_t Date_year(FerrolinDate* date) {
  return Guarded<int32_t>(0, [&] { return From(date).year; });
}

FERROLIN_API int32_t Date_month(FerrolinDate* date) {
  return Guarded<int32_t>(0, [&] { return From(date).month; });
}

FERROLIN_API int32_t Date_mday(FerrolinDate* date) {
  return Guarded<int32_t>(0, [&] { return From(date).mday; });
}

FERROLIN_API void Date_toString(FerrolinDate* date, void* hostString) {
  GuardedVoid([&] { ferrolin::DeliverString(From(date).toString(), hostString); });
}

FERROLIN_API int32_t Date_compareTo(FerrolinDate* a, FerrolinDate* b) {
  // 0 stands for equal dates and is also the answer after a failure.
  return Guarded<int32_t>(0, [&] { return From(a).compareTo(From(b)); });
}

FERROLIN_API bool Date_equals(FerrolinDate* a, FerrolinDate* b) {
  return Guarded(false, [&] { return From(a).compareTo(From(b)) == 0; });
}

FERROLIN_API bool Date_greaterThan(FerrolinDate* a, FerrolinDate* b) {
  return Guarded(false, [&] { return From(a).compareTo(From(b)) > 0; });
}

FERROLIN_API int32_t Date_lessThan(FerrolinDate* a, FerrolinDate* b) {
  // Answers a number where its neighbours answer bool: 1 when a comes before b, so that compareTo
  // is negative, and 0 when the dates are equal or a is later.
  return Guarded<int32_t>(0, [&] { return From(a).compareTo(From(b)) < 0 ? 1 : 0; });
}

}  // extern "C"
