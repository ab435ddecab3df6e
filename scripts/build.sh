#!/usr/bin/env bash
# Configures (once) and builds Qarnet into build/: the executables in
# build/bin/, the delivered database (read-only) and the resources in
# build/share/qarnet/. No data folder is written.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build --parallel "$(nproc)"
