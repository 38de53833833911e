#!/usr/bin/env bash
# Installs every Debian package the player, its tests and its tools need.
# Idempotent and quiet: when everything is present it does nothing at all;
# otherwise it runs `apt-get update` once and installs what is missing.
#
#     tools/setup.sh [--bench]
#
# --bench also installs the peers some benchmarks compare the player with (LOVE, the
# `love` program); CI runs no benchmark and does not ask for them.
set -euo pipefail

packages=(
  # build (lld links faster than GNU ld), and the layer check of the includes
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev lld python3
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # data model and loading
  libmsgpack-dev zlib1g-dev libzip-dev libssl-dev
  # 2D physics
  libbox2d-dev
  # 3D physics (Bullet, single precision)
  libbullet-dev
  # the script host (SpiderMonkey 102)
  libmozjs-102-dev
  # engine layer: window, GL, images, store, sound
  libsdl2-dev libsdl2-mixer-dev libglew-dev libgl-dev libgl1-mesa-dri libstb-dev libpugixml-dev
  # engine layer: OBJ models
  libtinyobjloader-dev
  # packages made by real tools, window tests, generated sample sounds
  zip p7zip-full xvfb xdotool x11-utils sox lame
  # the end-to-end test reads the screen through Xlib
  libx11-dev
  # the X server's core fonts, which the desktop's yes/no message box draws with
  xfonts-base
  # the desktop's opener of web addresses (link buttons, web-link characters)
  xdg-utils
)

case "${1:-}" in
  "") ;;
  --bench) packages+=(love) ;;
  *) echo "usage: tools/setup.sh [--bench]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq >/dev/null
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
