#pragma once

#include <string>
#include <string_view>

namespace Minisat {
class Solver;
}

namespace kelvo {

// Passes a DIMACS problem to `solver` through a file, which is left in the working directory as
// cnf.dimacs. The file has no name until it has been read back, so runs that share the directory
// never see each other's problem, and a run that ends on the way leaves nothing behind. Where the
// directory has no unnamed files, the problem is read back from memory and cnf.dimacs gets a copy.
// A link of that name is replaced, not followed. Throws `file_error`, `run_error` or
// `std::bad_alloc` unless the whole problem arrived.
void exchange_dimacs(std::string_view problem, Minisat::Solver& solver);

}  // namespace kelvo
