#!/usr/bin/env bash
# Fuzzes the input reader of each program for SECONDS (default 15), starting from its seed corpus.
source "$(dirname "$0")/common.sh"

seconds=${1:-15}
install_packages clang libclang-rt-dev
configure build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DLTL_FUZZ=ON -DLTL_TESTS=OFF -DLTL_BENCHMARKS=OFF
build build-fuzz reader_fuzzer kelvo_parser_fuzzer

# fuzz TARGET SEED_FOLDER [OPTION...]: new inputs and findings stay in the build folder. With -fork,
# libFuzzer has the shell run its inner commands, and quotes no path in them; so the paths are
# relative to the build folder, and so is its temporary folder, and none of them holds a blank.
fuzz() {
  mkdir -p "$root/build-fuzz/$1/corpus" "$root/build-fuzz/tmp"
  echo "Fuzzing $1 for $seconds s"
  (cd "$root/build-fuzz" && TMPDIR=tmp "bin/$1" -max_total_time="$seconds" -timeout=20 \
    -verbosity=0 -print_final_stats=1 -artifact_prefix="$1/" "${@:3}" "$1/corpus" "../$2")
}

# Every formula read stays in memory until its process ends. With -fork=1 the inputs run in child
# processes of at most 300 s each, so memory stays bounded however long the fuzzing goes on.
fuzz reader_fuzzer conflict-analyser/fuzz/corpus -fork=1
fuzz kelvo_parser_fuzzer kelvo/fuzz/corpus
