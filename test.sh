#!/usr/bin/env bash
# Installs what is missing, builds, runs the checks that need the whole build
# (a rebuild keeps a working database; the Debian package works unpacked and
# passes lintian), then every test headless through CTest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
tests/app/build_keeps_data.sh build
tests/app/package_check.sh build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
