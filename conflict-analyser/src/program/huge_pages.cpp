// The allocator of the program: the usual one, but asking for huge pages for large blocks. The
// tables of a large run are a few such blocks that are filled once and probed at random, and with
// small pages a third of the time goes into page faults.
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

void advise_huge_pages([[maybe_unused]] void* block, [[maybe_unused]] size_t size) {
#ifdef MADV_HUGEPAGE
  constexpr size_t kHugePage = 2 << 20;
  if (size < 2 * kHugePage) return;
  const size_t lead = -reinterpret_cast<uintptr_t>(block) % kHugePage;
  madvise(static_cast<char*>(block) + lead, (size - lead) / kHugePage * kHugePage, MADV_HUGEPAGE);
#endif
}

}  // namespace

void* operator new(size_t size) {
  void* const block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  advise_huge_pages(block, size);
  return block;
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
