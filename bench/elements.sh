#!/usr/bin/env bash
# Speed, memory and accuracy of the ephemeris computed from orbital elements. Builds
# the tools in Release (as bench/run.sh does), then:
# - times 20 years of hourly rows (175,320) of Ceres from one set of Horizons'
#   elements (bench/elements_rows_tool.cc: the Sun and the eight planets, light time
#   iterated) against PyEphem's two-body orbit computing the same rows
#   (bench/pyephem_rows.py, Debian's python3-ephem), alternately, and prints the
#   medians and the median of the per-pair ratios, PyEphem's time over ours;
# - prints the peak resident size of runs of 1, 10 and 40 years of hourly rows, to show
#   it does not grow with the rows;
# - for Hale-Bopp's CometEls line (elements_rows_tool --comet), a year of hourly rows, a
#   year of daily rows and ten years at a 10-day step: the instructions callgrind counts
#   (valgrind), beside the bars of 60, 20 and 40 million, and the medians of alternating
#   runs of ours and PyEphem's two-body orbit for the same rows, with their ratio;
# - prints the accuracy table (bench/elements_accuracy_tool.cc) with PyEphem's error
#   beside ours, and the table of JPL's orbits against JPL's answers, with the shift of
#   each extra force (bench/jpl_orbits_tool.cc).
#
# Usage: bench/elements.sh [--quick] [BUILD_DIR]
#   BUILD_DIR   build directory (default build-bench/), configured as Release with
#               -DQUILLMAP_BENCH=ON when it is new
#   --quick     3 runs of each and 1 year of rows, to check that everything works
# Environment: BENCH_RUNS (default 7), BENCH_ROWS (default 175320).
# Exits non-zero when a build, a tool or a check fails; the figures are reported,
# never judged.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
quick=0
build_dir=""
for argument in "$@"; do
  case $argument in
    --quick) quick=1 ;;
    -h | --help) sed -n '/^# Usage:/,/^# Exits/p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) exit 2 ;;
    *) build_dir=$argument ;;
  esac
done
build_dir=${build_dir:-$repo/build-bench}
build_dir=$(mkdir -p "$build_dir" && cd "$build_dir" && pwd)
if ((quick)); then
  runs=${BENCH_RUNS:-3} rows=${BENCH_ROWS:-8760}
else
  runs=${BENCH_RUNS:-7} rows=${BENCH_ROWS:-175320}
fi

progress() { echo "bench: $*" >&2; }
die() { echo "bench: FAILED: $*" >&2; exit 1; }
# shellcheck source=bench/common.sh
source "$repo/bench/common.sh"

python=/usr/bin/python3
"$python" -c 'import ephem' 2>/dev/null || die "PyEphem (Debian's python3-ephem) is not installed"

build_bench_targets "$build_dir" measure_tool elements_rows_tool elements_accuracy_tool \
  jpl_orbits_tool

measure=$build_dir/bench/measure_tool
ours=$build_dir/bench/elements_rows_tool
theirs=$repo/bench/pyephem_rows.py
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillmap-elements.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# One untimed run of each, to warm the caches and check that both made every row.
read -r _ _ _ _ status < <("$measure" --stdout "$scratch/ours.txt" -- "$ours" "$rows")
((status == 0)) || die "elements_rows_tool exited with status $status"
read -r _ _ _ _ status < <("$measure" --stdout "$scratch/theirs.txt" -- "$python" "$theirs" "$rows")
((status == 0)) || die "pyephem_rows.py exited with status $status"
grep -q "^$rows rows" "$scratch/ours.txt" || die "elements_rows_tool: $(cat "$scratch/ours.txt")"
grep -q "^$rows rows" "$scratch/theirs.txt" || die "pyephem_rows.py: $(cat "$scratch/theirs.txt")"

progress "$rows rows: $runs runs of each, alternately"
our_times=() their_times=() ratios=() our_rss=()
for ((run = 1; run <= runs; run++)); do
  if ((run % 2)); then
    read -r o_wall _ _ o_rss _ < <("$measure" --stdout /dev/null -- "$ours" "$rows")
    read -r t_wall _ < <("$measure" --stdout /dev/null -- "$python" "$theirs" "$rows")
  else
    read -r t_wall _ < <("$measure" --stdout /dev/null -- "$python" "$theirs" "$rows")
    read -r o_wall _ _ o_rss _ < <("$measure" --stdout /dev/null -- "$ours" "$rows")
  fi
  our_times+=("$o_wall") their_times+=("$t_wall") our_rss+=("$o_rss")
  ratios+=("$(awk -v t="$t_wall" -v o="$o_wall" 'BEGIN { printf "%.6f", t / o }')")
done

progress "peak memory at 1, 10 and 40 years of hourly rows"
rss_row="|"
for years in 1 10 40; do
  read -r _ _ _ rss status < <("$measure" --stdout /dev/null -- "$ours" $((years * 8766)))
  ((status == 0)) || die "elements_rows_tool exited with status $status at $years years"
  rss_row+=" $rss |"
done

echo
echo "| rows | ours median (s) | PyEphem two-body median (s) | PyEphem / ours (median of pairs)" \
  "| ratio range | ours peak RSS (KiB) | runs |"
echo "|---:|---:|---:|---:|---:|---:|---:|"
awk -v n="$rows" -v o="$(median "${our_times[@]}")" -v t="$(median "${their_times[@]}")" \
  -v r="$(median "${ratios[@]}")" -v low="$(printf '%s\n' "${ratios[@]}" | sort -g | head -n 1)" \
  -v high="$(printf '%s\n' "${ratios[@]}" | sort -g | tail -n 1)" \
  -v rss="$(printf '%s\n' "${our_rss[@]}" | sort -g | tail -n 1)" -v runs="$runs" \
  'BEGIN { printf "| %d | %.3f | %.3f | %.2f | %.2f-%.2f | %d | %d |\n", n, o, t, r, low, high, rss, runs }'
echo
echo "Peak RSS (KiB) at 8766, 87660 and 350640 hourly rows: $rss_row"
progress "Hale-Bopp's line at an hourly, a daily and a 10-day step"
command -v valgrind >/dev/null || die "valgrind is not installed"
echo
echo "| Hale-Bopp's line | rows | instructions (callgrind) | at most | ours median (s)" \
  "| PyEphem two-body median (s) | PyEphem / ours (median of pairs) | runs |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|"
for spec in "a year hourly:8760:1:60000000" "a year daily:365:24:20000000" \
  "ten years at 10 days:365:240:40000000"; do
  IFS=: read -r what n step bar <<<"$spec"
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$ours" --comet "$n" "$step" \
    >"$scratch/comet.txt" 2>"$scratch/callgrind.txt" || die "elements_rows_tool --comet $n $step"
  grep -q "^$n rows" "$scratch/comet.txt" || die "elements_rows_tool: $(cat "$scratch/comet.txt")"
  count=$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$scratch/callgrind.txt")
  [[ -n $count ]] || die "callgrind gave no count: $(cat "$scratch/callgrind.txt")"
  comet_ours=() comet_theirs=() comet_ratios=()
  for ((run = 1; run <= runs; run++)); do
    if ((run % 2)); then
      read -r o_wall _ < <("$measure" --stdout /dev/null -- "$ours" --comet "$n" "$step")
      read -r t_wall _ < <("$measure" --stdout /dev/null -- "$python" "$theirs" --comet "$n" "$step")
    else
      read -r t_wall _ < <("$measure" --stdout /dev/null -- "$python" "$theirs" --comet "$n" "$step")
      read -r o_wall _ < <("$measure" --stdout /dev/null -- "$ours" --comet "$n" "$step")
    fi
    comet_ours+=("$o_wall") comet_theirs+=("$t_wall") comet_ratios+=("$(ratio "$t_wall" "$o_wall")")
  done
  awk -v what="$what" -v n="$n" -v count="$count" -v bar="$bar" \
    -v o="$(median "${comet_ours[@]}")" -v t="$(median "${comet_theirs[@]}")" \
    -v r="$(median "${comet_ratios[@]}")" -v runs="$runs" \
    'BEGIN { printf "| %s | %d | %d | %d | %.4f | %.4f | %.2f | %d |\n", what, n, count, bar, o, t, r, runs }'
done
echo
read -r pyephem_ra pyephem_dec < <("$python" "$theirs" --place)
"$build_dir/bench/elements_accuracy_tool" "$pyephem_ra" "$pyephem_dec"
echo
"$build_dir/bench/jpl_orbits_tool" "$repo"
