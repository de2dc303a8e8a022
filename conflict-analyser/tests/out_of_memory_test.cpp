// Whole runs of the executable when memory runs out and does not come back.
#include "helpers.h"
#include "test_support/files.h"
#include "test_support/process.h"

namespace {

// Four delays and a response: its analysis takes hundreds of megabytes.
const std::string kDelays =
    "DOMAIN\nG (in0 == X out0);\nG (in1 == X out1);\nG (in2 == X out2);\nG (in3 == X out3);\n"
    "GOALS\nG (in0 -> F (out0 && done));\n";

TEST(OutOfMemory, EndsTheRunWithAMessage) {
  if (test_support::built_with_sanitizer)
    GTEST_SKIP() << "the sanitizer has an allocator of its own";
  const test_support::TempDir work;
  std::filesystem::create_directory(work / "output");
  test_support::write_file(work / "spec", kDelays);
  for (const size_t cap : {20'000'000, 60'000'000, 200'000'000}) {
    const test_support::ProcessResult result = test_support::run_process(
        test_support::with_memory_cap(cap, {ANALYSER_PROGRAM, "spec", "conflicts"}), work.path());
    EXPECT_EQ(result.status, 1) << cap;
    EXPECT_THAT(result.err, HasSubstr(test_support::memory_cap_reached(cap))) << cap;
    EXPECT_THAT(result.err, testing::EndsWith("\nconflict-analyser: out of memory\n")) << cap;
  }
}

}  // namespace
