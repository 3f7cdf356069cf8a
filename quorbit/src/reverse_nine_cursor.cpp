/*
 * Keeps one heap cursor per thread, reached through a pthread key and also recorded in a locked
 * set. The set decides ownership: whoever removes a cursor from it deletes it. Thread end and
 * ReleaseAll can therefore both try without a double delete.
 */
#include "reverse_nine_cursor.h"

#include <new>

#include "bridge_state.h"

namespace quorbit {

ReverseNineCursors::ReverseNineCursors() { hasKey_ = pthread_key_create(&key_, &ThreadEnded) == 0; }

ReverseNineCursors::~ReverseNineCursors() { ReleaseAll(); }

ReverseNineCursor& ReverseNineCursors::ForThisThread() {
  if (!hasKey_) throw std::bad_alloc();
  if (void* own = pthread_getspecific(key_)) return *static_cast<ReverseNineCursor*>(own);
  auto cursor = std::make_unique<ReverseNineCursor>();
  {
    std::lock_guard<std::mutex> hold(lock_);
    cursors_.insert(cursor.get());
  }
  // The cursor is recorded before the slot is set, so a failure here must remove it again before
  // unique_ptr frees it.
  if (pthread_setspecific(key_, cursor.get()) != 0) {
    std::lock_guard<std::mutex> hold(lock_);
    cursors_.erase(cursor.get());
    throw std::bad_alloc();
  }
  return *cursor.release();
}

void ReverseNineCursors::ReleaseAll() {
  std::set<ReverseNineCursor*> all;
  {
    std::lock_guard<std::mutex> hold(lock_);
    all.swap(cursors_);
    // Threads that end from now on find no destructor to run.
    if (hasKey_) pthread_key_delete(key_);
    hasKey_ = false;
  }
  for (ReverseNineCursor* cursor : all) delete cursor;
}

void ReverseNineCursors::Forget(ReverseNineCursor* cursor) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Nothing erased means ReleaseAll has already taken this cursor.
    if (cursors_.erase(cursor) == 0) return;
  }
  delete cursor;
}

void ReverseNineCursors::ThreadEnded(void* cursor) { Process().cursors.Forget(static_cast<ReverseNineCursor*>(cursor)); }

}  // namespace quorbit
