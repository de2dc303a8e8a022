#!/usr/bin/env bash
# Builds and runs every test; with --sanitize, under AddressSanitizer and UndefinedBehaviorSanitizer.
source "$(dirname "$0")/common.sh"

case "${1:-}" in
  "") folder=build && configure $folder ;;
  --sanitize) folder=build-sanitize && configure $folder -DLTL_SANITIZE=ON -DLTL_BENCHMARKS=OFF ;;
  *) echo "usage: $0 [--sanitize]" >&2 && exit 2 ;;
esac
build $folder
ctest --test-dir "$root/$folder" --parallel "$(nproc)" --output-on-failure --no-tests=error
