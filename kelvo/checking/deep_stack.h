#pragma once

#include <cstddef>
#include <functional>

namespace kelvo {

// Calls `work` on a stack that holds the recursive walks over a formula text of `text_size` bytes,
// however it is nested, and passes its exceptions on. Under a limit of address space the stack
// takes at most half of what is left. Should the stack run out all the same, the process ends with
// an ERROR line and status 1. Throws `std::bad_alloc` when no stack can be had, and `file_error`
// when the thread that carries it cannot be started.
void run_on_deep_stack(size_t text_size, const std::function<void()>& work);

}  // namespace kelvo
