#!/usr/bin/env bash
# Builds both programs, analyses SPEC_FILE (default: the mine pump) and lets kelvo decide every line
# of the conflict files. The results stay in build/example/.
source "$(dirname "$0")/common.sh"

spec=$(realpath -e "${1:-$root/examples/mine-pump.spec}")
configure build
build build conflict-analyser kelvo

bin=$root/build/bin
mkdir -p "$root/build/example/output"
cd "$root/build/example"
# A run without conflicts writes none, and must not be shown those of an earlier run.
rm -f conflicts/C*.ltl output/tableaux.dot

echo
"$bin/conflict-analyser" "$spec" conflicts

# meaning N: what line N of a conflict file asks.
meaning() {
  case $1 in
    1) echo "the conflict alone" ;;
    2) echo "with the whole specification" ;;
    *) echo "without goal $(($1 - 2))" ;;
  esac
}

for ((number = 1; ; number++)); do
  file=conflicts/C$number.ltl
  [[ -f $file ]] || break
  printf '\n%s: %s\n' "$file" "$(head -n 1 "$file")"
  line=0
  while IFS= read -r formula || [[ -n $formula ]]; do
    # Through standard input, because a line can be longer than an argument may be.
    verdict=$("$bin/kelvo" <<<"$formula" | tail -n 1)
    line=$((line + 1))
    printf '  %-6s %s\n' "$verdict" "$(meaning $line)"
  done <"$file"
done
printf '\nThe tableaux and the conflict files are in %s\n' "$PWD"
