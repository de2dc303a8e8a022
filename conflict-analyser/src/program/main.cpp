/*
 * Passes the command line, without the program name, to the analysis inside a wrapper that reports
 * failures.
 */
#include <string>
#include <vector>

#include "program/driver.h"
#include "support/failure.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0), argv + argc);
  return run_reporting_failure(argc > 0 ? argv[0] : "conflict-analyser",
                               [&] { Main::main(arguments); });
}
