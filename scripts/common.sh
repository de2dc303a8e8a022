# Sourced by the other scripts: installs missing Debian packages and builds the project.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# apt_get ARGUMENT...: runs apt-get as root. While another apt-get holds one of its locks, as on a
# fresh machine whose automatic updates start at boot, it tries again every five seconds, for up to
# ten minutes. (apt-get's own DPkg::Lock::Timeout does not cover the lock of the package lists.)
apt_get() {
  local as_root=() output waited=0
  ((EUID == 0)) || as_root=(sudo)
  until output=$("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" 2>&1); do
    if [[ $output != *"Could not get lock"* ]] || ((waited >= 600)); then
      printf '%s\n' "$output" >&2
      return 1
    fi
    ((waited > 0)) || echo "Waiting for another apt-get to finish"
    sleep 5
    waited=$((waited + 5))
  done
  [[ -z $output ]] || printf '%s\n' "$output"
}

# install_packages PACKAGE...: installs those that are missing, through sudo when not root.
install_packages() {
  local package missing=()
  for package in "$@"; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure FOLDER [CMAKE_OPTION...]: installs what every build needs and configures FOLDER.
configure() {
  install_packages g++ cmake ninja-build minisat zlib1g-dev libgtest-dev libgmock-dev \
    libbenchmark-dev graphviz spin
  cmake -S "$root" -B "$root/$1" -G Ninja "${@:2}"
}

# build FOLDER [TARGET...]: builds the targets, or everything.
build() {
  local folder=$1
  shift
  cmake --build "$root/$folder" --parallel "$(nproc)" --target "${@:-all}"
}
