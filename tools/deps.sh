#!/usr/bin/env bash
# Installs the Debian packages Lumora needs, only when some are missing (quiet otherwise).
# Sourced by ./play and ./test; safe to run again and again.
set -euo pipefail

LUMORA_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  libbullet-dev libglm-dev nlohmann-json3-dev libsqlite3-dev libspdlog-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libgoogle-perftools-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libimgui-dev libstb-dev
  fonts-dejavu-core libgl1-mesa-dri libegl-mesa0 xvfb xauth
)

lumora_missing_packages() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

lumora_install_packages() {
  local missing
  missing=$(lumora_missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing missing packages: $missing" >&2
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >&2
  # shellcheck disable=SC2086
  $sudo apt-get install -y -qq --no-install-recommends $missing >&2
}

lumora_install_packages "${LUMORA_PACKAGES[@]}"
