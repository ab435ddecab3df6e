#!/usr/bin/env bash
# Configures (once) and builds Qarnet into build/; the application folder is
# build/app (executable, data/zjcj.db, resource/).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build --parallel "$(nproc)"
