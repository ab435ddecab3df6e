#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless; then the
# checks that need the whole build: a rebuild keeps a working database, and
# the Debian package works unpacked and passes lintian.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
tests/app/build_keeps_data.sh build
tests/app/package_check.sh build
