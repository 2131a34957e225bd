#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build tree BUILD into a scratch prefix, and into a scratch DESTDIR
# under /usr/local, each holding a file and directories of its own beforehand, with
# --strip and without: the install puts the stripped program, the manual page and the licence in place, its
# manifest keeps the build tree's owner, and the uninstall leaves the tree exactly as
# it was, with no list left behind. A manifest of an earlier install from BUILD is set
# aside and put back.
# Usage: install_test.sh BUILD
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
kept="$work/kept"
mkdir "$kept"
for list in install_manifest.txt install_directories.txt; do
  [ ! -e "$build/$list" ] || mv "$build/$list" "$kept/"
done
restore() {
  rm -f "$build/install_manifest.txt" "$build/install_directories.txt"
  cp -p "$kept"/. "$build/" -r 2>/dev/null || true
  rm -rf "$work"
}
trap restore EXIT
trap 'exit 1' INT TERM HUP  # a test stopped early puts the lists back too

fail() { echo "FAILED ($case): $*" >&2; exit 1; }

# Each case: a name, the DESTDIR (or none), the prefix, the install's options.
cases=("prefix||$work/prefix|--strip" "destdir|$work/dest|/usr/local|--strip"
       "stripped by default||$work/plain|")
for entry in "${cases[@]}"; do
  IFS='|' read -r case destdir prefix options <<<"$entry"
  root="$destdir$prefix"
  # What a system has before: a program of its own in bin, an empty man directory.
  mkdir -p "$root/bin" "$root/share/man"
  echo other >"$root/bin/other"
  before=$(cd "$work" && find . -path ./kept -prune -o -print | sort)

  # shellcheck disable=SC2086 # the options are words
  DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix" $options >/dev/null
  program="$root/bin/quillmap"
  [ -x "$program" ] || fail "no program at $program"
  ! readelf -S "$program" | grep -q '\.symtab' || fail "the program is not stripped"
  "$program" --version | grep -q '^quillmap ' || fail "the installed program does not run"
  [ -f "$root/share/man/man1/quillmap.1.gz" ] || fail "no manual page"
  [ -f "$root/share/doc/quillmap/LICENSE" ] || fail "no licence"
  [ "$(stat -c %u:%g "$build/install_manifest.txt")" = "$(stat -c %u:%g "$build")" ] ||
    fail "the manifest does not keep the build tree's owner"

  cmake -P "$build/uninstall.cmake" >/dev/null
  after=$(cd "$work" && find . -path ./kept -prune -o -print | sort)
  [ "$before" = "$after" ] || fail "the tree differs after the uninstall:
$(diff <(echo "$before") <(echo "$after"))"
  [ ! -e "$build/install_manifest.txt" ] || fail "the manifest is left behind"
  [ ! -e "$build/install_directories.txt" ] || fail "the list of directories is left behind"
done
echo "install and uninstall: the tree as it was, in every case"
