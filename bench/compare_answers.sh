#!/usr/bin/env bash
# Runs two builds of Quillmap on the same service answers and tells where their results
# differ: every answer of data/ (under --format=auto, mpc and miriade, and with
# --object=2P), comparing the catalog, the console's output and the exit status; and the
# answers of bench/answer_roads.sh at each size, comparing the catalogs. For a change
# that must leave every record as it was.
#
# Usage: bench/compare_answers.sh OLD_QUILLMAP NEW_QUILLMAP [RELEASE_BUILD_DIR [SIZE...]]
#   RELEASE_BUILD_DIR  a build with bench/answer_rows_tool (default build-bench/)
#   SIZE               rows of each road's answer (default 1000 100000)
# Exits 1 when any result differs, 2 on a usage error.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if (($# < 2)); then
  sed -n '/^# Usage:/,/^# Exits/p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
release_dir=$(realpath -m "${3:-$repo/build-bench}")
shift $(($# < 3 ? $# : 3))
sizes=("$@")
((${#sizes[@]})) || sizes=(1000 100000)
tool=$release_dir/bench/answer_rows_tool
[[ -x $tool ]] || { echo "compare_answers: no $tool" >&2; exit 2; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillmap-compare.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Runs PROGRAM in a fresh directory DIR with ARGUMENTs, its answers piped in, keeping its
# output and status there: run_in DIR PROGRAM [ARGUMENT...].
run_in() {
  local dir=$1
  shift
  rm -rf "$dir"
  mkdir -p "$dir"
  (cd "$dir" && printf 'OUT\nC\n' | "$@" >stdout 2>stderr; echo $? >status) || true
}

runs=0
differ=0
while IFS= read -r answer; do
  for options in "" "--format=mpc" "--format=miriade" "--object=2P"; do
    # shellcheck disable=SC2086  # the options are words
    run_in "$scratch/old" "$old" --listing="$repo/$answer" $options
    # shellcheck disable=SC2086
    run_in "$scratch/new" "$new" --listing="$repo/$answer" $options
    runs=$((runs + 1))
    if ! diff -r "$scratch/old" "$scratch/new" >/dev/null; then
      differ=$((differ + 1))
      echo "differs: $answer $options"
    fi
  done
done < <(cd "$repo" && find data -type f ! -name '*.md' ! -name LICENSE | sort)

# shellcheck source=bench/answer_roads.sh
source "$repo/bench/answer_roads.sh"
for road in "${answer_roads[@]}"; do
  for size in "${sizes[@]}"; do
    "$tool" "${road%%[0-9_]*}" "$repo/${answer_roads_answer[$road]}" "$size" "$scratch/ANSWER"
    run_in "$scratch/old" "$old" --listing="$scratch/ANSWER"
    run_in "$scratch/new" "$new" --listing="$scratch/ANSWER"
    runs=$((runs + 1))
    if ! cmp -s "$scratch/old/OUT.VXC" "$scratch/new/OUT.VXC"; then
      differ=$((differ + 1))
      echo "differs: $road at $size rows"
    fi
  done
done
echo "$runs runs, $differ differ"
((differ == 0))
