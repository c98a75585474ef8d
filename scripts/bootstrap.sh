#!/usr/bin/env bash
# Installs the Debian packages the program's build needs, and the extra ones
# a command names (the tests' and the benchmarks' libraries), when missing.
# Usage: scripts/bootstrap.sh [extra-package ...]
set -euo pipefail

packages=(g++ cmake ninja-build qt6-base-dev libgl-dev libcsv-dev nlohmann-json3-dev fonts-liberation2 "$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
else
  echo "Missing packages (${missing[*]}) and no root rights or sudo to install them." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
