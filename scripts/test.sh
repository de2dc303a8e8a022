#!/usr/bin/env bash
# Builds and runs every test; with --sanitize, under AddressSanitizer and UndefinedBehaviorSanitizer.
source "$(dirname "$0")/common.sh"

case "${1:-}" in
  "") folder=build options=() ;;
  --sanitize) folder=build-sanitize options=(-DLTL_SANITIZE=ON -DLTL_BENCHMARKS=OFF) ;;
  *) echo "usage: $0 [--sanitize]" >&2 && exit 2 ;;
esac
# A file system in user space without unnamed files, for a test of kelvo's problem file, which is
# skipped without it.
install_packages bindfs || echo "bindfs could not be installed: its test will be skipped"
configure $folder "${options[@]}"
build $folder
ctest --test-dir "$root/$folder" --parallel "$(nproc)" --output-on-failure --no-tests=error
