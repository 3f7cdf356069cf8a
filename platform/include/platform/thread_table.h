#pragma once
// A table kept per thread (streams, reader states) that file objects may
// outlive: at process exit the main thread's objects go before any static
// object, and on any thread they go before the thread-local objects that
// were made ahead of them. A file object destroyed or used that late must
// find the table gone rather than touch freed memory.

namespace platform {

template <class Table>
class ThreadTable {
 public:
  // The calling thread's table, made on first use and destroyed with the
  // thread; null once it is gone.
  static Table* Get() {
    if (gone_) return nullptr;
    thread_local Holder holder;
    return &holder.table;
  }

 private:
  struct Holder {
    Table table;
    ~Holder() { gone_ = true; }
  };

  // Plain data needs no destruction, so it can be read until the thread
  // itself has ended.
  static inline thread_local bool gone_ = false;
};

}  // namespace platform
