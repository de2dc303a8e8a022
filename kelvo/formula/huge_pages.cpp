#include "formula/huge_pages.h"

#include <sys/mman.h>

#include <cstdlib>

namespace kelvo {

void* allocate_huge(size_t bytes) {
  // A small table gains nothing, and would leave most of a huge page unused.
  if (bytes < huge_page_bytes) {
    if (void* memory = std::malloc(bytes)) return memory;
    throw std::bad_alloc();
  }
  const size_t rounded = (bytes + huge_page_bytes - 1) / huge_page_bytes * huge_page_bytes;
  void* memory = std::aligned_alloc(huge_page_bytes, rounded);
  if (memory == nullptr) throw std::bad_alloc();
  // Only advice: where the system has no huge pages to give, the memory works all the same.
  madvise(memory, rounded, MADV_HUGEPAGE);
  return memory;
}

void free_huge(void* memory) { std::free(memory); }

}  // namespace kelvo
