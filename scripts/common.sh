# Sourced by the other scripts: installs missing Debian packages and builds the project.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# install_packages PACKAGE...: installs those that are missing, through sudo when not root.
install_packages() {
  local package missing=() as_root=()
  for package in "$@"; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  ((EUID == 0)) || as_root=(sudo)
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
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
