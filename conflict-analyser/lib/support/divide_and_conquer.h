#pragma once

#include <optional>
#include <utility>
#include <variant>
#include <vector>

template <class Task>
struct Halves {
  Task first;
  Task second;
};

// What becomes of a task: it is solved at once, or it is divided.
template <class Result, class Task>
using Division = std::variant<Result, Halves<Task>>;

// Binary recursion on an explicit stack, so that its depth is limited by memory alone.
// `divide(task)` gives a Division. The first half is solved completely before the second is looked
// at, and then `combine(task, first_result, second_result)` gives the result of the task.
template <class Result, class Task, class Divide, class Combine>
Result divide_and_conquer(Task task, Divide divide, Combine combine) {
  struct Frame {
    Task task;
    Task second;
    std::optional<Result> first_result;
  };
  std::vector<Frame> open;
  for (;;) {
    Division<Result, Task> division = divide(task);
    if (auto* halves = std::get_if<Halves<Task>>(&division)) {
      if (open.empty()) open.reserve(16);
      open.push_back({std::move(task), std::move(halves->second), std::nullopt});
      task = std::move(halves->first);
      continue;
    }
    Result result = std::get<Result>(std::move(division));
    for (; !open.empty() && open.back().first_result; open.pop_back()) {
      result = combine(open.back().task, std::move(*open.back().first_result), std::move(result));
    }
    if (open.empty()) return result;
    open.back().first_result = std::move(result);
    task = std::move(open.back().second);
  }
}
