#!/usr/bin/env bash
# The Debian package as a user gets it: built with CPack, unpacked with
# dpkg-deb -x into a temporary root, and run from there with empty homes.
# qarnet-cli exports an expert from one home and imports it into another;
# qarnet starts offscreen and quits; lintian reports no error.
#   tests/app/package_check.sh [BUILD_DIR]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package_check: $*" >&2; exit 1; }

rm -f "$build"/package/qarnet_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$build"/package/qarnet_*.deb)
echo "package_check: built $(basename "$deb")"
dpkg-deb -f "$deb" Depends | grep -q qt6-translations-l10n || fail "Depends lacks qt6-translations-l10n"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "Depends were not computed from the binaries"

root="$work/root"
dpkg-deb -x "$deb" "$root"
cli="$root/usr/bin/qarnet-cli"
[ -x "$cli" ] && [ -x "$root/usr/bin/qarnet" ] || fail "the executables are not in usr/bin"
[ -f "$root/usr/share/qarnet/zjcj.db" ] || fail "the delivered database is not in usr/share/qarnet"

# Each run sees nothing of this machine's user: an empty home of its own.
in_home() {
    local home=$1
    shift
    mkdir -p "$home"
    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_DATA_DIRS HOME="$home" "$@"
}

source_home="$work/source-home"
target_home="$work/target-home"
user_db=.local/share/Qarnet/data/zjcj.db
# First start seeds the user's folder; then one expert is entered.
in_home "$source_home" "$cli" check >"$work/check.log" 2>&1 || true
[ -f "$source_home/$user_db" ] || { cat "$work/check.log"; fail "qarnet-cli did not seed the user's data folder"; }
cmp -s "$source_home/$user_db" "$root/usr/share/qarnet/zjcj.db" || fail "the seeded database is not the delivered one"
sqlite3 "$source_home/$user_db" \
    "insert into zja01 (A0101, A0104, A0107, A01F99) values ('张三', '1', '19650312', '甲');"
key=$(sqlite3 "$source_home/$user_db" "select A0100 from zja01 where A0101 = '张三'")
in_home "$source_home" "$cli" export --key "$key" 2>"$work/export.log" || { cat "$work/export.log"; fail "export failed"; }
file=$(find "$source_home/.local/share/Qarnet/导入导出文件" -name '*.xml' | head -n 1)
[ -n "$file" ] || fail "export wrote no exchange file"
in_home "$target_home" "$cli" import "$file" 2>"$work/import.log" || { cat "$work/import.log"; fail "import failed"; }
[ "$(sqlite3 "$target_home/$user_db" "select A0101 || '/' || A01F99 from zja01")" = "张三/甲" ] \
    || fail "the imported expert is not in the other home"
echo "package_check: the unpacked qarnet-cli exported an expert and imported it into an empty home"

in_home "$work/desktop-home" env QT_QPA_PLATFORM=offscreen "$root/usr/bin/qarnet" --check >"$work/desktop.log" 2>&1 \
    || { cat "$work/desktop.log"; fail "the unpacked qarnet did not start"; }
grep -q "Qarnet 已启动" "$work/desktop.log" || fail "the unpacked qarnet did not report its start"
echo "package_check: the unpacked qarnet started offscreen and quit"

command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh)"
lintian "$deb" >"$work/lintian.log" 2>&1 || true
if grep -q '^E:' "$work/lintian.log"; then
    cat "$work/lintian.log"
    fail "lintian reports errors"
fi
echo "package_check: lintian reports no error ($(grep -c '^W:' "$work/lintian.log" || true) warnings)"
