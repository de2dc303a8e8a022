#include <malloc.h>

#include "checking/entry_routines.h"
#include "formula/failure.h"

namespace {

// Every SAT call allocates and frees megabytes. Keeping them in one heap, instead of handing them
// back to the system each time, saves the page faults that would dominate small calls.
void keep_freed_memory() {
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

}  // namespace

int main(int argc, char** argv) {
  keep_freed_memory();
  return kelvo::report_failures([&] { kelvo::nondeter_sat(argc, argv); });
}
