// Broken invariants of the search end the process as `assert` does, but with a text of their own:
// the condition as the search states it, whatever the code calls its parts. The message names the
// file and line of the check: the search state is kept in several files, and that is the one to
// read.
#pragma once

#include <cassert>

#ifdef NDEBUG
#define SEARCH_INVARIANT(condition, text) static_cast<void>(0)
#else
#define SEARCH_INVARIANT(condition, text) \
  (static_cast<bool>(condition) ? void(0) \
                                : __assert_fail(text, __FILE__, __LINE__, __PRETTY_FUNCTION__))
#endif
