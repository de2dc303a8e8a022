/*
 * Runs a program body and turns the failures it throws into a message and an exit status.
 * Exceptions of other types pass through to the caller.
 */
#include "formula/failure.h"

#include <minisat/mtl/XAlloc.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "formula/messages.h"

namespace kelvo {

// `errno` is read here, so construct this before another call can overwrite it.
file_error::file_error(const std::string& name) : failure(name + ": " + std::strerror(errno)) {}

void flush_standard_output() {
  if (!std::cout.flush()) throw file_error("standard output");
}

int report_failures(const std::function<void()>& run) {
  constexpr const char* memory_error = "Memory error\n";
  try {
    run();
    // Flushed inside the try block, so that a failed write also ends in a failure status.
    flush_standard_output();
    return EXIT_SUCCESS;
  } catch (const input_error& error) {
    print_error(error.message());
  } catch (const run_error& error) {
    std::cout << error.message() << std::endl;
  } catch (const file_error& error) {
    std::cerr << error.message() << '\n';
  } catch (const std::bad_alloc&) {
    std::cerr << memory_error;
  } catch (const Minisat::OutOfMemoryException&) {
    std::cerr << memory_error;
  }
  return EXIT_FAILURE;
}

}  // namespace kelvo
