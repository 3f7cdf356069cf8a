#pragma once
// The subject side of an observer pattern: observers are called in the order
// they were attached, once per notification, on the notifying thread and
// under the subject's lock. A notification that an observer starts on the
// same subject while one runs does nothing. The subject does not own its
// observers.

#include <ace/Recursive_Thread_Mutex.h>

#include <list>

class SUBJECT;

class OBSERVER {
 public:
  virtual ~OBSERVER() = default;
  virtual void Update(SUBJECT* subject) = 0;
};

class SUBJECT {
 public:
  SUBJECT() = default;
  SUBJECT(const SUBJECT&) = delete;
  SUBJECT& operator=(const SUBJECT&) = delete;
  virtual ~SUBJECT() = default;

  void Attach(OBSERVER* observer);
  void Detach(OBSERVER* observer);
  void Notify();

 private:
  std::list<OBSERVER*> observers_;
  ACE_Recursive_Thread_Mutex lock_;
  bool notifying_ = false;
};
