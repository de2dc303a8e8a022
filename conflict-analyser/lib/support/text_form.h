// Building blocks of the text forms that `show` gives to values in messages.
#pragma once

#include <concepts>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

// The precedence of a value that stands as the operand of another.
inline constexpr int kOperandPrecedence = 11;

inline std::string parenthesised_at(int precedence, const std::string& text) {
  return precedence >= kOperandPrecedence ? "(" + text + ")" : text;
}

std::string show(std::integral auto number) { return std::to_string(number); }

template <class First, class Second>
std::string show(const std::pair<First, Second>& pair) {
  return "(" + show(pair.first) + "," + show(pair.second) + ")";
}

// "[a,b,c]"
template <class Range>
std::string show_list(const Range& items) {
  std::string text = "[";
  std::string_view separator;
  for (const auto& item : items) text.append(std::exchange(separator, ",")).append(show(item));
  return text + "]";
}

template <class Key, class Value>
std::string show(const std::map<Key, Value>& map) {
  return "fromList " + show_list(map);
}

// "Name {field = text, field = text}"
inline std::string show_record(
    std::string_view name, std::initializer_list<std::pair<std::string_view, std::string>> fields,
    int precedence) {
  std::string text = std::string(name) + " {";
  std::string_view separator;
  for (const auto& [field, value] : fields) {
    text.append(std::exchange(separator, ", ")).append(field).append(" = ").append(value);
  }
  return parenthesised_at(precedence, text + "}");
}
