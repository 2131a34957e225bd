#!/usr/bin/env bash
# Scale of the batch (--all): a catalog for every object of a file of elements worth
# seeing. Builds the program in Release (as bench/run.sh does), writes the files with
# bench/make_elements.py (seeded: the same files every time), then times, with
# /usr/bin/time, runs of `--all --from=2027-01-01 --to=2027-12-31` (daily rows):
# - an MPCORB.DAT of 1,400,000 minor planets with --brighter=12, on every core: the time
#   from start to end, the processor time (user + system) and the peak resident size;
# - the same over its first BENCH_SPEEDUP_LINES lines on one core and on every core, the
#   speed-up, and that both wrote the same files, byte for byte;
# - a CometEls.txt of 4,000 comets, every comet's catalog, and with --brighter=12.
# Prints a Markdown table.
#
# Usage: bench/batch.sh [--quick] [BUILD_DIR]
#   BUILD_DIR   build directory (default build-bench/), configured as Release with
#               -DQUILLMAP_BENCH=ON when it is new
#   --quick     2,000 minor planets and 400 comets, to check that everything works
# Environment: BENCH_JOBS (default: the processors available, nproc),
#   BENCH_MPCORB_LINES (1400000; 2000 with --quick), BENCH_COMETS (4000; 400),
#   BENCH_SPEEDUP_LINES (100000; 2000).
# Exits non-zero when a build, a run or a check fails; the figures are reported,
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
  lines=${BENCH_MPCORB_LINES:-2000} comets=${BENCH_COMETS:-400} speedup=${BENCH_SPEEDUP_LINES:-2000}
else
  lines=${BENCH_MPCORB_LINES:-1400000} comets=${BENCH_COMETS:-4000}
  speedup=${BENCH_SPEEDUP_LINES:-100000}
fi
jobs=${BENCH_JOBS:-$(nproc)}

progress() { echo "bench: $*" >&2; }
die() { echo "bench: FAILED: $*" >&2; exit 1; }
# shellcheck source=bench/common.sh
source "$repo/bench/common.sh"

[[ -x /usr/bin/time ]] || die "/usr/bin/time (Debian's time) is not installed"
build_bench_targets "$build_dir" quillmap
program=$build_dir/quillmap
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillmap-batch.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

progress "writing $lines minor planets and $comets comets"
python3 "$repo/bench/make_elements.py" mpcorb "$lines" >"$scratch/MPCORB.DAT"
head -n "$speedup" "$scratch/MPCORB.DAT" >"$scratch/PART.DAT"
python3 "$repo/bench/make_elements.py" comets "$comets" >"$scratch/CometEls.txt"

# Runs the batch on FILE with JOBS threads into a new directory OUT and prints
# "wall user+system peak_KiB written": batch FILE JOBS OUT [OPTION]...
batch() {
  local file=$1 threads=$2 out=$3
  shift 3
  rm -rf "${scratch:?}/$out" && mkdir "$scratch/$out"
  /usr/bin/time -f '%e %U %S %M' -o "$scratch/time.txt" "$program" --all -l "$scratch/$file" \
    --from=2027-01-01 --to=2027-12-31 --into="$scratch/$out" --quiet -j "$threads" "$@" \
    >"$scratch/summary.txt" || die "$file -j $threads exited with status $?: $(cat "$scratch/summary.txt")"
  local written
  written=$(find "$scratch/$out" -name '*.VXC' | wc -l)
  awk -v written="$written" '{ printf "%s %.2f %s %s\n", $1, $2 + $3, $4, written }' "$scratch/time.txt"
}

progress "MPCORB.DAT, $lines lines, --brighter=12, -j $jobs"
read -r mp_wall mp_cpu mp_peak mp_written < <(batch MPCORB.DAT "$jobs" all --brighter=12)
progress "its first $speedup lines, -j 1 and -j $jobs"
read -r one_wall one_cpu one_peak one_written < <(batch PART.DAT 1 one --brighter=12)
read -r many_wall many_cpu many_peak many_written < <(batch PART.DAT "$jobs" many --brighter=12)
diff -r "$scratch/one" "$scratch/many" >/dev/null || die "-j 1 and -j $jobs wrote different files"
progress "CometEls.txt, $comets comets, every catalog and --brighter=12"
read -r cm_wall cm_cpu cm_peak cm_written < <(batch CometEls.txt "$jobs" comets)
read -r cb_wall cb_cpu cb_peak cb_written < <(batch CometEls.txt "$jobs" bright --brighter=12)

cat <<TABLE
| run | threads | catalogs | wall (s) | user + system (s) | peak resident (KiB) |
|---|---:|---:|---:|---:|---:|
| MPCORB.DAT, $lines lines, --brighter=12 | $jobs | $mp_written | $mp_wall | $mp_cpu | $mp_peak |
| its first $speedup lines, --brighter=12 | 1 | $one_written | $one_wall | $one_cpu | $one_peak |
| the same | $jobs | $many_written | $many_wall | $many_cpu | $many_peak |
| CometEls.txt, $comets comets, all | $jobs | $cm_written | $cm_wall | $cm_cpu | $cm_peak |
| CometEls.txt, $comets comets, --brighter=12 | $jobs | $cb_written | $cb_wall | $cb_cpu | $cb_peak |

Speed-up from 1 thread to $jobs on the first $speedup lines: $(awk -v p="$one_wall" -v q="$many_wall" 'BEGIN { printf "%.1f", p / q }')x (the same files written).
TABLE
