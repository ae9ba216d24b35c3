#!/usr/bin/env bash
# Installs what is missing, builds Quellora with AddressSanitizer and UBSan, and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
BUILD="$ROOT/build/test"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUELLORA_SANITIZE=ON -DQUELLORA_TESTS=ON -DQUELLORA_SHARED_LAYERS=ON >/dev/null
cmake --build "$BUILD" -j "$(jobs)"
cd "$BUILD"
ctest --output-on-failure -j "$(jobs)"
