#!/usr/bin/env bash
# Checks that the set-up waits while another apt-get holds a lock, and still fails on other errors.
# apt-get, sudo and sleep are stand-ins on PATH, so nothing is installed and nothing waits. They are
# made in SCRATCH_FOLDER, which must let programs run (the temporary folder may not).
set -euo pipefail
source "$(dirname "$0")/common.sh"

scratch=${1:?usage: $0 SCRATCH_FOLDER}
mkdir -p "$scratch"
fakes=$(mktemp -d "$scratch/apt-get-test.XXXXXX")
trap 'rm -rf "$fakes"' EXIT
cat >"$fakes/apt-get" <<'FAKE'
#!/usr/bin/env bash
# Busy for the first $BUSY calls, then answers with its arguments, or fails on "broken".
calls=$(($(cat "$CALLS" 2>/dev/null || echo 0) + 1))
echo "$calls" >"$CALLS"
if ((calls <= BUSY)); then
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 1 (apt-get)" >&2
  exit 100
fi
[[ $1 != broken ]] || { echo "E: Unable to locate package broken" >&2; exit 100; }
echo "done: $*"
FAKE
printf '#!/bin/sh\nexec "$@"\n' >"$fakes/sudo"
printf '#!/bin/sh\n' >"$fakes/sleep"
chmod +x "$fakes"/*
export PATH="$fakes:$PATH" CALLS="$fakes/calls"

fail() { echo "FAILED: $*" >&2; exit 1; }

export BUSY=2
[[ $(apt_get update -qq) == $'Waiting for another apt-get to finish\ndone: update -qq' ]] ||
  fail "a busy lock is waited for once, with one line"
[[ $(cat "$CALLS") == 3 ]] || fail "apt-get is tried again until the lock is free"

rm "$CALLS"
export BUSY=1000
if apt_get update 2>/dev/null >/dev/null; then fail "a lock that stays busy ends the wait"; fi

rm "$CALLS"
export BUSY=0
if error=$(apt_get broken 2>&1 >/dev/null); then fail "other errors are failures"; fi
[[ $error == "E: Unable to locate package broken" && $(cat "$CALLS") == 1 ]] ||
  fail "other errors are shown, and not tried again"
echo "apt_get waits for the lock"
