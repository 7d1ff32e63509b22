// Storage for a statically allocated global whose constructor must run at a start-up step of its
// own, not before main: MainScreen, say, whose constructor talks to the console. Construct()
// may be called again for a fresh start (a test's new machine); the old object is abandoned, as
// a static object that the program never destroys would be.
#pragma once

#include <new>
#include <utility>

namespace runtime {

template <class T>
class StaticObject {
 public:
  template <class... Args>
  T& Construct(Args&&... args) {
    return *new (storage_) T(std::forward<Args>(args)...);
  }
  // Runs the destructor; the storage stays. A dialog object's destructor is its virtual Done,
  // called through its table like every other virtual operation.
  void Destroy() { Get().~T(); }

  T& Get() { return *std::launder(reinterpret_cast<T*>(storage_)); }
  T* operator->() { return &Get(); }
  T& operator*() { return Get(); }

 private:
  alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace runtime
