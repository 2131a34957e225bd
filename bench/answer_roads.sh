# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154  # the variables instructions.sh defines and reads
# The reading roads of the MPC's ephemeris page and of Miriade's VOTable, for
# bench/instructions.sh, which sources this after common.sh and defines `repo`,
# `scratch`, `release`, `small`, `large`, count(), per_line(), progress() and die().
# Each road reads a real answer of data/ with its rows repeated to the size, each row
# dated an hour after the one before (bench/answer_rows_tool.cc):
#   MPC page, rows with links    1994 XG's page: each row ends in two links whose URLs
#                                hold '&'
#   MPC page, plain rows         2P/Encke's page
#   Miriade VOTable 1.4          the answer as Miriade writes it today (vot: prefix,
#                                a cell to a line)
#   Miriade VOTable 1.3          the older answer, a row to a line
# Each Miriade answer is also parsed by expat alone (bench/expat_floor_tool.cc, no
# handler), the floor of its road. expat salts its hash tables anew on every run, which
# moves a Miriade count by up to 1.5%: each Miriade count is the least of three runs.
# Each catalog must hold a record for every row. The peak resident size of each road is
# measured at both sizes.

# The tools the roads need besides those instructions.sh builds.
answer_roads_targets=(answer_rows_tool expat_floor_tool)

declare -A answer_roads_answer=(
  [mpc_links]=data/astroquery/mpc/1994XG_ephemeris_500-a-t.html
  [mpc_plain]=data/astroquery/mpc/2P_ephemeris_500-a-t.html
  [miriade14]=data/miriade/miriade_3552_votable_1.4.xml
  [miriade13]=data/astroquery/imcce/3552_coordtype1.dat
)
declare -A answer_roads_label=(
  [mpc_links]="MPC ephemeris page row, rows with links (1994 XG)"
  [mpc_plain]="MPC ephemeris page row, plain rows (2P/Encke)"
  [miriade14]="Miriade VOTable 1.4 row (as it answers today)"
  [miriade13]="Miriade VOTable 1.3 row"
)
answer_roads=(mpc_links mpc_plain miriade14 miriade13)
declare -A answer_roads_counts answer_roads_floors answer_roads_peaks

# The least of three counts of one run: answer_roads_least PROGRAM [ARGUMENT...].
answer_roads_least() {
  local least="" counted run
  for run in 1 2 3; do
    counted=$(count "$@")
    [[ -n $least ]] && ((least <= counted)) || least=$counted
  done
  echo "$least"
}

# Counts every road at SIZE rows: answer_roads_count SIZE.
answer_roads_count() {
  local size=$1 road service file
  for road in "${answer_roads[@]}"; do
    service=${road%%[0-9_]*}
    file=ANSWER.${road}
    "$release_dir/bench/answer_rows_tool" "$service" "$repo/${answer_roads_answer[$road]}" \
      "$size" "$scratch/$file" || die "answer_rows_tool $road"
    if [[ $service == mpc ]]; then
      answer_roads_counts[$road,$size]=$(count "$release" --listing="$file")
    else
      answer_roads_counts[$road,$size]=$(answer_roads_least "$release" --listing="$file")
    fi
    (($(stat -c %s "$scratch/BENCH.VXC") == size * 102)) ||
      die "$size rows of $road: the catalog is not a record a row"
    if [[ $service == miriade ]]; then
      answer_roads_floors[$road,$size]=$(answer_roads_least \
        "$release_dir/bench/expat_floor_tool" "$file")
    fi
    answer_roads_peaks[$road,$size]=$(cd "$scratch" && printf 'BENCH\nC\n' >"$scratch/answers" &&
      "$measure" --stdin "$scratch/answers" --stdout /dev/null -- "$release" --listing="$file" |
      awk '{ print $4 }')
  done
}

# The rows of the table of instructions a line, for every road.
answer_roads_rows() {
  local road
  for road in "${answer_roads[@]}"; do
    echo "| ${answer_roads_label[$road]} | Release |" \
      "$(per_line "${answer_roads_counts[$road,$small]}" "${answer_roads_counts[$road,$large]}") |"
    [[ -n ${answer_roads_floors[$road,$small]:-} ]] || continue
    echo "| ${answer_roads_label[$road]}, expat alone | Release |" \
      "$(per_line "${answer_roads_floors[$road,$small]}" "${answer_roads_floors[$road,$large]}") |"
  done
}

# The peak resident size of every road at both sizes.
answer_roads_peak_lines() {
  local road
  for road in "${answer_roads[@]}"; do
    echo "${answer_roads_label[$road]%% row*}${answer_roads_label[$road]#* row}: peak resident" \
      "size ${answer_roads_peaks[$road,$small]} KiB at $small rows," \
      "${answer_roads_peaks[$road,$large]} KiB at $large"
  done
}
