#include "support/subject.h"

#include <ace/Guard_T.h>

void SUBJECT::Attach(OBSERVER* observer) {
  ACE_Guard<ACE_Recursive_Thread_Mutex> hold(lock_);
  observers_.push_back(observer);
}

void SUBJECT::Detach(OBSERVER* observer) {
  ACE_Guard<ACE_Recursive_Thread_Mutex> hold(lock_);
  observers_.remove(observer);
}

void SUBJECT::Notify() {
  // A lock that cannot be taken does not stop the notification.
  const bool locked = lock_.acquire() == 0;
  if (!notifying_) {
    notifying_ = true;
    // The observers as they stand now: one may detach itself while called.
    const std::list<OBSERVER*> observers = observers_;
    try {
      for (OBSERVER* observer : observers) {
        if (observer != nullptr) observer->Update(this);
      }
    } catch (...) {
      notifying_ = false;
      if (locked) lock_.release();
      throw;
    }
    notifying_ = false;
  }
  if (locked) lock_.release();
}
