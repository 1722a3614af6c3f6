#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the benchmarks need. Safe to run
# again: packages already present are left alone and nothing is fetched then.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libncurses-dev ncurses-term
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  tmux
  clang libclang-rt-14-dev
  python3
  libcairo2-dev libpango1.0-dev fonts-dejavu-core poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq "${missing[@]}"
