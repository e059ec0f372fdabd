#!/usr/bin/env bash
# Makes SQLite's amalgamation (sqlite3.c, sqlite3.h) from Debian's source
# package, with Debian's patches, into build/third_party/sqlite-VERSION/,
# and checks it against the checksums pinned in third_party/sqlite/SOURCE.
# Does nothing when that folder is ready and its files match. Needs no root:
# apt reads a source list and keeps its index of its own under build/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
pins="$root/third_party/sqlite/SOURCE"

fail() { echo "sqlite-amalgamation: $*" >&2; exit 1; }

pin() { sed -n "s/^$1: *//p" "$pins"; }
version=$(pin debian-version)
upstream=${version%%-*}
[ -n "$version" ] || fail "no debian-version in $pins"
out="$root/build/third_party/sqlite-$upstream"

# check_file <file> <pin name>: the file's SHA256 is the pinned one.
check_file() {
  local want got
  want=$(pin "sha256 $2")
  [ -n "$want" ] || fail "no 'sha256 $2' in $pins"
  got=$(sha256sum "$1" | cut -d' ' -f1)
  [ "$got" = "$want" ] && return 0
  echo "sqlite-amalgamation: $1: SHA256 $got, pinned $want ($pins)" >&2
  return 1
}

# The mark holds the pins it was checked against: new pins make it stale.
mark="$out/.ready"
pins_sum=$(sha256sum "$pins" | cut -d' ' -f1)
if [ -f "$mark" ] && [ "$(cat "$mark")" = "$pins_sum" ] &&
  check_file "$out/sqlite3.c" sqlite3.c 2>/dev/null && check_file "$out/sqlite3.h" sqlite3.h 2>/dev/null; then
  exit 0
fi

began=$SECONDS
echo "sqlite-amalgamation: making SQLite $version's amalgamation in ${out#"$root"/}"
work="$root/build/third_party/sqlite-work"
rm -rf "$work" "$out"
mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
trap 'rm -rf "$work"' EXIT

# deb-src entries for the Debian suites the machine's own apt sources name
# (same mirrors, same keys); sources of other vendors are left out.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || fail "no VERSION_CODENAME in /etc/os-release"
shopt -s nullglob
for file in /etc/apt/sources.list.d/*.sources; do
  awk -v codename="$codename" '
    BEGIN { enabled = 1 }
    function flush() {
      if (stanza != "" && debian && enabled) printf "%s\n", stanza
      stanza = ""; debian = 0; enabled = 1
    }
    /^[[:space:]]*$/ { flush(); next }
    /^#/ { next }
    /^Types:/ { stanza = stanza "Types: deb-src\n"; next }
    /^Architectures:/ { next }
    /^Enabled:[[:space:]]*no/ { enabled = 0 }
    /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == codename || index($i, codename "-") == 1) debian = 1 }
    { stanza = stanza $0 "\n" }
    END { flush() }
  ' "$file" >>"$work/apt/sources.list.d/debian-src.sources"
done
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$file" ] || continue
  awk -v codename="$codename" '
    $1 == "deb" {
      i = 2; if ($2 ~ /^\[/) while ($i !~ /\]$/) i++
      suite = $(i + 2)
      if (suite == codename || index(suite, codename "-") == 1) { $1 = "deb-src"; print }
    }' "$file" >>"$work/apt/sources.list.d/debian-src.list"
done
[ -s "$work/apt/sources.list.d/debian-src.sources" ] || [ -s "$work/apt/sources.list.d/debian-src.list" ] ||
  fail "apt's sources name no Debian '$codename' suite to take the source package from"

apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
  -o Acquire::Languages=none -o Acquire::GzipIndexes=true)
# As root apt downloads as the user _apt, who may not reach build/.
[ "$(id -u)" -ne 0 ] || apt_options+=(-o APT::Sandbox::User=root)
# apt checks the index against the signed Release file, then each
# downloaded file against the index's SHA256; the pins check them again.
apt-get -q "${apt_options[@]}" update >"$work/apt-update.log" 2>&1 ||
  { cat "$work/apt-update.log" >&2; fail "apt-get update of the source index failed"; }
(cd "$work/src" && apt-get -q "${apt_options[@]}" source --download-only "sqlite3=$version") >"$work/apt-source.log" 2>&1 ||
  { cat "$work/apt-source.log" >&2; fail "apt-get source sqlite3=$version failed (a newer Debian version? update $pins)"; }

ok=true
for file in "$work"/src/*; do
  check_file "$file" "${file##*/}" || ok=false
done
$ok || fail "the source package's files do not match the pins"

cd "$work/src"
dpkg-source -x --no-copy "sqlite3_$version.dsc" tree >"$work/dpkg-source.log" 2>&1 ||
  { cat "$work/dpkg-source.log" >&2; fail "dpkg-source -x failed"; }
cd tree
(./configure --disable-tcl && make sqlite3.c) >"$work/make.log" 2>&1 ||
  { tail -30 "$work/make.log" >&2; fail "making sqlite3.c failed"; }

ok=true
check_file sqlite3.c sqlite3.c || ok=false
check_file sqlite3.h sqlite3.h || ok=false
$ok || fail "the amalgamation does not match the pins"
mkdir -p "$out"
cp sqlite3.c sqlite3.h "$out/"
echo "$pins_sum" >"$mark"
echo "sqlite-amalgamation: done in $((SECONDS - began)) s"
