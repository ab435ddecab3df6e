#!/usr/bin/env bash
# A working database survives the build: a data folder holding an expert,
# then the delivered database regenerated (a code table touched, the build
# run). The expert is still there and the file's bytes are unchanged.
#   tests/app/build_keeps_data.sh [BUILD_DIR]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export HOME="$work/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME"
cli="$build/bin/qarnet-cli"
delivered="$build/share/qarnet/zjcj.db"
database="$HOME/.local/share/Qarnet/data/zjcj.db"
dev="$source_dir/dev-data/data/zjcj.db"

fail() { echo "build_keeps_data: $*" >&2; exit 1; }

# First start: the user's folder is seeded; an expert is entered.
"$cli" export --unit 甲 >/dev/null 2>&1 || true
[ -f "$database" ] || fail "the user's data folder was not seeded"
sqlite3 "$database" "insert into zja01 (A0101, A01F99) values ('张三', '甲');"
before=$(sha256sum "$database" | cut -d' ' -f1)
dev_before=$( [ -f "$dev" ] && sha256sum "$dev" | cut -d' ' -f1 || echo none)
delivered_before=$(stat -c %Y.%i "$delivered")

sleep 1
touch "$source_dir/data/regions.tsv"
cmake --build "$build" >/dev/null
[ "$(stat -c %Y.%i "$delivered")" != "$delivered_before" ] || fail "the delivered database was not rebuilt"

[ "$(sha256sum "$database" | cut -d' ' -f1)" = "$before" ] || fail "the build changed the working database"
dev_after=$( [ -f "$dev" ] && sha256sum "$dev" | cut -d' ' -f1 || echo none)
[ "$dev_after" = "$dev_before" ] || fail "the build changed the developer's data folder"
[ "$(sqlite3 "$database" "select A0101 from zja01")" = "张三" ] || fail "the expert is gone"
"$cli" export --unit 甲 >/dev/null 2>&1 || fail "qarnet-cli no longer finds the expert"
echo "build_keeps_data: the working database is unchanged after the delivered one was rebuilt"
