// Generated specifications and a stopwatch.
#pragma once

#include <chrono>
#include <string>
#include <utility>

// Two response goals beside a signal that is delayed by n steps: each step doubles the tableau.
inline std::string delay_line(int n) {
  std::string delayed = "out";
  for (int i = 0; i < n; ++i) delayed.insert(0, "X ");
  return "DOMAIN\nG (in -> " + delayed + ");\nG (stop -> !out);\n" +
         "GOALS\nG (request -> F stop);\nG (busy -> (busy U out));\n";
}

// `line` once for each number below n, with that number in place of every "#".
inline std::string for_each_number(int n, const std::string& line) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    for (char c : line) text += c == '#' ? std::to_string(i) : std::string(1, c);
  }
  return text;
}

// n clients that must each be served and must not be served during maintenance: a large tableau
// with few paths to walk.
inline std::string clients(int n) {
  return "DOMAIN\n" + for_each_number(n, "G (maintenance -> !grant#);\n") + "GOALS\n" +
         for_each_number(n, "G (request# -> F grant#);\n");
}

// n outputs that each copy an input one step later: a small tableau with very many paths.
inline std::string registers(int n) {
  return "DOMAIN\n" + for_each_number(n, "G (in# == X out#);\n") +
         "GOALS\nG (in0 -> F (out0 && done));\n";
}

class Stopwatch {
 public:
  // The milliseconds since the start or the last lap.
  double lap() {
    const auto now = Clock::now();
    return std::chrono::duration<double, std::milli>(now - std::exchange(last_, now)).count();
  }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point last_ = Clock::now();
};
