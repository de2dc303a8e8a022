#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Gathers many short texts and hands them to a sink in large blocks, so that texts far
// larger than memory can be written quickly.
class TextWriter {
 public:
  using Sink = std::function<void(std::string_view)>;
  using Producer = std::function<void(TextWriter&)>;

  // Passes everything that `produce` writes to `sink`.
  static void run(const Producer& produce, const Sink& sink) {
    TextWriter writer(sink);
    produce(writer);
    writer.flush();
  }

  static std::string to_string(const Producer& produce) {
    std::string text;
    run(produce, [&](std::string_view block) { text += block; });
    return text;
  }

  TextWriter& operator<<(std::string_view text) {
    if (text.size() > kBlockSize - used_) flush();
    if (text.size() > kBlockSize) {
      sink_(text);
    } else {
      used_ += text.copy(block_.get() + used_, text.size());
    }
    return *this;
  }

 private:
  static constexpr size_t kBlockSize = 1 << 16;

  explicit TextWriter(const Sink& sink) : sink_(sink), block_(new char[kBlockSize]) {}

  void flush() {
    if (used_ > 0) sink_({block_.get(), used_});
    used_ = 0;
  }

  const Sink& sink_;
  std::unique_ptr<char[]> block_;
  size_t used_ = 0;
};
