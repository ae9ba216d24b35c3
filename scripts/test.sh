#!/usr/bin/env bash
# Installs what is missing, builds Quellora with AddressSanitizer and UBSan, and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
BUILD="$ROOT/build/test"
# Debugging data as line tables only (-g1): the sanitizers' reports still name the file and line of
# every frame, and the objects are a third of the size and quicker to compile and link.
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
      -DQUELLORA_SANITIZE=ON -DQUELLORA_TESTS=ON -DQUELLORA_SHARED_LAYERS=ON >/dev/null
cmake --build "$BUILD" -j "$(jobs)"
cd "$BUILD"
ctest --output-on-failure -j "$(jobs)"
