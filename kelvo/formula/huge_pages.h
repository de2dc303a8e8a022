#pragma once

#include <cstddef>
#include <new>

namespace kelvo {

// Memory for large tables that are read at random places, such as the unique table. The system is
// asked to back it with huge pages: with small ones, nearly every lookup in a table of hundreds of
// megabytes also misses the address cache.
constexpr size_t huge_page_bytes = size_t{2} << 20;

void* allocate_huge(size_t bytes);
void free_huge(void* memory);

template <class T>
struct huge_page_allocator {
  using value_type = T;

  huge_page_allocator() = default;
  template <class U>
  huge_page_allocator(const huge_page_allocator<U>&) {}

  T* allocate(size_t n) { return static_cast<T*>(allocate_huge(n * sizeof(T))); }
  void deallocate(T* memory, size_t) { free_huge(memory); }

  template <class U>
  bool operator==(const huge_page_allocator<U>&) const {
    return true;
  }
};

}  // namespace kelvo
