// What the compiler expects of a C and C++ run-time that this target does not have: the memory
// functions it calls for copies and clears, and the hooks of virtual functions and globals.
// Global destructors never run: the program ends through INT 21h 4Ch.
#include <cstddef>
#include <cstdint>

extern "C" {

// With the string instructions: a loop here would be turned back into a call of memcpy.
void* memcpy(void* to, const void* from, size_t bytes) {
  void* target = to;
  asm volatile("rep movsb" : "+D"(target), "+S"(from), "+c"(bytes) : : "memory");
  return to;
}

void* memmove(void* to, const void* from, size_t bytes) {
  auto* target = static_cast<uint8_t*>(to);
  const auto* source = static_cast<const uint8_t*>(from);
  if (target <= source) return memcpy(to, from, bytes);
  // Backwards, from the last byte down, with the direction flag set for the copy only.
  void* last = target + bytes - 1;
  const void* first = source + bytes - 1;
  asm volatile("std\n\trep movsb\n\tcld" : "+D"(last), "+S"(first), "+c"(bytes) : : "memory");
  return to;
}

void* memset(void* to, int value, size_t bytes) {
  void* target = to;
  asm volatile("rep stosb" : "+D"(target), "+c"(bytes) : "a"(value) : "memory");
  return to;
}

int memcmp(const void* a, const void* b, size_t bytes) {
  const auto* left = static_cast<const uint8_t*>(a);
  const auto* right = static_cast<const uint8_t*>(b);
  for (; bytes--; ++left, ++right) {
    if (*left != *right) return *left < *right ? -1 : 1;
  }
  return 0;
}

void __cxa_pure_virtual() {
  for (;;) {
  }
}

void* __dso_handle = nullptr;

int __cxa_atexit(void (*)(void*), void*, void*) {
  return 0;
}

}  // extern "C"

// Objects live in the run-time heap and are released with runtime::Delete; a virtual destructor
// still names delete, which is never called.
void operator delete(void*) {}
void operator delete(void*, size_t) {}
