#!/usr/bin/env bash
# Installs what is missing, builds Quellora (Release) and starts it on its embedded demo database.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
BUILD="$ROOT/build/release"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUELLORA_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$(jobs)"
exec "$BUILD/quellora" "$@"
