#pragma once
// One object per thread for an owner that may go while threads still run
// (a library the host unloads): a thread's object is released when that
// thread ends, and every thread's object when the owner releases them all
// or is destroyed. After that no thread keeps an object and none is made.
// Threads may end at any time, also while the objects are released. No
// thread may be inside a call of the owner or use an object it got from it
// while the owner releases them all or is destroyed. An object is released
// under a process-wide lock: its destructor must not use a ThreadSlots.

#include <pthread.h>

#include <atomic>
#include <memory>
#include <new>

namespace platform {

// The untyped part: a thread key whose values the key remembers, so that
// they can all be released at once.
class ThreadSlotKey {
 public:
  using Release = void (*)(void* object);
  explicit ThreadSlotKey(Release release);
  ~ThreadSlotKey();
  ThreadSlotKey(const ThreadSlotKey&) = delete;
  ThreadSlotKey& operator=(const ThreadSlotKey&) = delete;

  // The calling thread's object, or null.
  void* Get() const;
  // Makes object the calling thread's; false (object not taken) once the
  // key is gone or when the thread cannot hold it.
  bool Set(void* object);
  // Releases every thread's object and gives up the key.
  void ReleaseAll();

 private:
  struct Entry {
    Release release;
    void* object;
    pthread_t thread;      // the thread the object is for
    const ThreadSlotKey* key;  // compared, never followed
  };
  struct Registry;
  static Registry& TheRegistry();
  static void ThreadEnded(void* value);

  const Release release_;
  pthread_key_t key_{};
  std::atomic<bool> hasKey_{false};  // changed under the registry's lock
};

template <class T>
class ThreadSlots {
 public:
  ThreadSlots() : key_(&Delete) {}

  // The calling thread's object, made on first use; std::bad_alloc when it
  // cannot be kept (also after ReleaseAll).
  T& ForThisThread() {
    if (void* own = key_.Get()) return *static_cast<T*>(own);
    auto made = std::make_unique<T>();
    if (!key_.Set(made.get())) throw std::bad_alloc();
    return *made.release();
  }
  void ReleaseAll() { key_.ReleaseAll(); }

 private:
  static void Delete(void* object) { delete static_cast<T*>(object); }
  ThreadSlotKey key_;
};

}  // namespace platform
