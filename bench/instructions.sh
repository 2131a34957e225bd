#!/usr/bin/env bash
# Instruction counts of the per-line paths, from callgrind: figures that do not depend
# on the machine's load, so a change that adds cost shows in them. For each path,
# instructions a line = (count at LARGE lines - count at SMALL lines) / (LARGE - SMALL),
# every run given its answers through a pipe, as bench/run.sh runs it. Rows:
#   fixed-column listing      the build users get (the default preset's, when given) and Release
#   --equinox=J2000           Release
#   Horizons CSV, 20 quantities  Release (bench/horizons_csv_tool.cc --quantities=20)
#   Horizons JSON, 20 quantities the same table as the API's answer (bench/json_answer_tool.cc),
#                             with its ratio to the CSV
#   Horizons text             Release, the plain text table of quantities 1, 9, 20, 23 and 24
#                             (horizons_csv_tool --text)
#   the three Horizons tables' peak resident size at SMALL and at LARGE rows
#   --chart                   Release, the cost a record adds (between LARGE and 2 LARGE lines)
#   MPC page, Miriade VOTable  Release, real answers' rows repeated (bench/answer_roads.sh),
#                             with each road's peak resident size
#   500 lines piped           the whole run, against the floor (bench/floor_tool.cc)
#
# Usage: bench/instructions.sh [--quick] [RELEASE_BUILD_DIR [DEFAULT_BUILD_DIR]]
#   RELEASE_BUILD_DIR  Release build with the benchmark tools (default build-bench/,
#                      configured as bench/run.sh does when it is new)
#   DEFAULT_BUILD_DIR  the default preset's build (default build/, used when it holds
#                      a built quillmap; its row is left out otherwise)
#   --quick            10^3 and 10^4 lines in place of 10^3 and 10^5, for CI
# Exits non-zero when a build, a tool or a check fails; the figures are reported,
# never judged.
set -euo pipefail

usage() {
  sed -n '/^# Usage:/,/^# Exits/p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
}

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
quick=0
directories=()
for argument in "$@"; do
  case $argument in
    --quick) quick=1 ;;
    -h | --help) usage; exit 0 ;;
    -*) usage >&2; exit 2 ;;
    *) directories+=("$argument") ;;
  esac
done
release_dir=${directories[0]:-$repo/build-bench}
default_dir=${directories[1]:-$repo/build}
small=1000
large=$((quick ? 10000 : 100000))

progress() { echo "instructions: $*" >&2; }
die() { echo "instructions: FAILED: $*" >&2; exit 1; }
# shellcheck source=bench/common.sh
source "$repo/bench/common.sh"
# shellcheck source=bench/answer_roads.sh
source "$repo/bench/answer_roads.sh"
command -v valgrind >/dev/null || die "valgrind is not installed"

mkdir -p "$release_dir"
release_dir=$(cd "$release_dir" && pwd)
build_bench_targets "$release_dir" quillmap generate_listing_tool floor_tool horizons_csv_tool \
  json_answer_tool measure_tool "${answer_roads_targets[@]}"

release=$release_dir/quillmap
generate=$release_dir/bench/generate_listing_tool
floor=$release_dir/bench/floor_tool
horizons_csv=$release_dir/bench/horizons_csv_tool
json_answer=$release_dir/bench/json_answer_tool
measure=$release_dir/bench/measure_tool
default_program=""
if [[ -x $default_dir/quillmap ]]; then
  default_dir=$(cd "$default_dir" && pwd)
  default_program=$default_dir/quillmap
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillmap-instructions.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The instructions callgrind counts for one run of a command in the scratch directory,
# its answers piped in: count PROGRAM [ARGUMENT...].
count() {
  local log=$scratch/callgrind.log
  rm -f "$scratch/BENCH.VXC" "$scratch/BENCH.svg" "$scratch/FLOOR.OUT"
  (cd "$scratch" && printf 'BENCH\nC\n' |
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" >/dev/null 2>"$log") ||
    { cat "$log" >&2; die "$* under callgrind"; }
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$log"
}

# Writes BENCH.TXT with `lines` data lines, BENCH.CSV with the same rows as a Horizons
# table of 20 quantities, BENCH.JSON with that table as the API's answer and BENCH.HZT
# with the rows as a plain text table: listings LINES.
listings() {
  "$generate" "$1" "$scratch/BENCH.TXT"
  "$horizons_csv" --quantities=20 "$scratch/BENCH.TXT" "$scratch/BENCH.CSV"
  "$json_answer" "$scratch/BENCH.CSV" "$scratch/BENCH.JSON"
  "$horizons_csv" --text "$scratch/BENCH.TXT" "$scratch/BENCH.HZT"
}

# The peak resident size in KiB of one run on FILE, its answers piped in: peak FILE.
peak() {
  (cd "$scratch" && printf 'BENCH\nC\n' >"$scratch/answers" &&
    "$measure" --stdin "$scratch/answers" --stdout /dev/null -- "$release" --listing="$1" |
    awk '{ print $4 }')
}

# Instructions a line between the two sizes: per_line SMALL_COUNT LARGE_COUNT.
per_line() { awk -v s="$1" -v l="$2" -v n=$((large - small)) 'BEGIN { printf "%.0f", (l - s) / n }'; }

declare -A counts peaks
for size in $small $large; do
  progress "$size lines"
  listings "$size"
  [[ -z $default_program ]] || counts[default,$size]=$(count "$default_program")
  counts[plain,$size]=$(count "$release")
  cp "$scratch/BENCH.VXC" "$scratch/PLAIN.VXC"
  counts[j2000,$size]=$(count "$release" --equinox=J2000)
  cp "$scratch/BENCH.VXC" "$scratch/J2000.VXC"
  counts[horizons,$size]=$(count "$release" --listing=BENCH.CSV)
  cmp -s "$scratch/BENCH.VXC" "$scratch/J2000.VXC" ||
    die "$size lines: the Horizons table's catalog differs from the listing's with --equinox=J2000"
  counts[json,$size]=$(count "$release" --listing=BENCH.JSON)
  cmp -s "$scratch/BENCH.VXC" "$scratch/J2000.VXC" ||
    die "$size lines: the Horizons answer's catalog differs from the listing's with --equinox=J2000"
  counts[text,$size]=$(count "$release" --listing=BENCH.HZT)
  cmp -s "$scratch/BENCH.VXC" "$scratch/J2000.VXC" ||
    die "$size lines: the Horizons text table's catalog differs from the listing's with --equinox=J2000"
  for table in CSV JSON HZT; do peaks[$table,$size]=$(peak BENCH.$table); done
  if ((size == large)); then
    json_bytes=$(stat -c %s "$scratch/BENCH.JSON")
    counts[chart,$size]=$(count "$release" --chart=BENCH.svg)
    cmp -s "$scratch/BENCH.VXC" "$scratch/PLAIN.VXC" || die "$size lines: --chart changed the catalog"
  fi
  progress "$size rows of the MPC page and Miriade"
  answer_roads_count "$size"
done
# The chart's layout costs more for a short listing of this track, which jumps over
# the whole sky, than for a long one: its cost a record is taken between LARGE lines
# and twice as many.
progress "$((2 * large)) lines with --chart"
"$generate" $((2 * large)) "$scratch/BENCH.TXT"
counts[chart,double]=$(count "$release" --chart=BENCH.svg)

progress "500 lines, the whole run against the floor"
"$generate" 500 "$scratch/BENCH.TXT"
whole_run=$(count "$release")
(($(stat -c %s "$scratch/BENCH.VXC") == 500 * 102)) || die "500 lines: the catalog is not 500 records"
floor_run=$(count "$floor" BENCH.TXT FLOOR.OUT)
(($(stat -c %s "$scratch/FLOOR.OUT") == 500 * 102)) || die "500 lines: the floor's is not 500 records"

plain_per_line=$(per_line "${counts[plain,$small]}" "${counts[plain,$large]}")
echo
echo "Instructions a data line (callgrind; ($large lines - $small lines) / $((large - small)))"
echo
echo "| path | build | instructions a line |"
echo "|---|---|---:|"
if [[ -n $default_program ]]; then
  build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$default_dir/CMakeCache.txt" 2>/dev/null)
  echo "| fixed-column listing | ${build_type:-default} ($(basename "$default_dir")/) |" \
    "$(per_line "${counts[default,$small]}" "${counts[default,$large]}") |"
fi
echo "| fixed-column listing | Release | $plain_per_line |"
echo "| \`--equinox=J2000\` | Release | $(per_line "${counts[j2000,$small]}" "${counts[j2000,$large]}") |"
echo "| Horizons CSV row, 20 quantities | Release |" \
  "$(per_line "${counts[horizons,$small]}" "${counts[horizons,$large]}") |"
echo "| Horizons JSON answer row, 20 quantities | Release |" \
  "$(per_line "${counts[json,$small]}" "${counts[json,$large]}") |"
echo "| Horizons text row, quantities 1, 9, 20, 23, 24 | Release |" \
  "$(per_line "${counts[text,$small]}" "${counts[text,$large]}") |"
chart_per_line=$(awk -v s="${counts[chart,$large]}" -v l="${counts[chart,double]}" -v n=$large \
  'BEGIN { printf "%.0f", (l - s) / n }')
echo "| \`--chart\`, added a record ($large to $((2 * large)) lines) | Release |" \
  "$((chart_per_line - plain_per_line)) |"
answer_roads_rows
echo
awk -v j="${counts[json,$large]}" -v c="${counts[horizons,$large]}" -v b="$json_bytes" \
  -v n="$large" 'BEGIN {
    printf "%d-row Horizons JSON answer, %d bytes: %.2fx the CSV table'"'"'s instructions\n", n, b, j / c }'
echo
echo "Peak resident size (KiB) at $small and $large rows"
echo
echo "| Horizons table | $small rows | $large rows |"
echo "|---|---:|---:|"
declare -A table_names=([CSV]="CSV, 20 quantities" [JSON]="the API's JSON answer of that CSV"
  [HZT]="plain text")
for table in CSV JSON HZT; do
  echo "| ${table_names[$table]} | ${peaks[$table,$small]} | ${peaks[$table,$large]} |"
done
awk -v q="$whole_run" -v f="$floor_run" \
  'BEGIN { printf "500 lines piped: Quillmap %d instructions, the floor %d: %.2fx\n", q, f, q / f }'
answer_roads_peak_lines
