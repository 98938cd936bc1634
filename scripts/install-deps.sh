#!/usr/bin/env bash
# Installs the Debian 12 packages Sortie builds, tests and runs with (only what is missing).
set -euo pipefail
PKGS=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libbullet-dev
      libsqlite3-dev libepoxy-dev libglm-dev libstb-dev fonts-dejavu-core libgtest-dev libgmock-dev
      libbenchmark-dev xvfb xauth libgl1-mesa-dri sqlite3)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
