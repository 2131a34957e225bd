#!/usr/bin/env python3
"""Writes a made-up file of orbital elements in the MPC's one-line layouts, for the
batch's benchmark (bench/batch.sh): an MPCORB.DAT of minor planets, or a CometEls.txt
of comets, one object a line, from a seeded generator (the same file every time).

The minor planets are drawn from the populations of the MPC's orbit file in about the
numbers it holds them (fractions of its 1.4 million orbits): the main belt (90 %), the
Hungarias (2 %), the Mars crossers (2 %), the near-Earth objects (2.5 %, perihelia below
1.3 au), the Hildas (0.4 %), the Jupiter trojans (1 %), and the centaurs and
trans-Neptunian objects (0.5 %, the rest making up 1.6 % more of the main belt). The
absolute magnitudes of the main belt follow the file's histogram of H by whole magnitudes
(few below 10, most from 15 to 19); the near-Earth objects' run from 15 to 28, most from
20 to 25. The figures are those of the MPC's published statistics, rounded: the file is a
stand-in of the right shape and mix, not a copy of the MPC's.

Usage: make_elements.py mpcorb|comets COUNT > FILE
"""

import math
import random
import sys

# Columns 104-166 and 195- of a real MPCORB.DAT line (data/elements/skyfield_ceres.txt):
# the fit's statistics, which the program does not read.
ORBIT_TAIL = "  0 MPO492748  6751 115 1801-2019 0.60 M-v 30h Williams   0000"
EPOCH_PACKED = "K2669"  # 2026-06-09, 0 h TT
EPOCH_JD = 2461200.5
DIGITS62 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"

# Main-belt objects by whole magnitude of H, from H = 3: the shape of the MPC file's
# histogram (counts per 10^6 main-belt orbits).
MAIN_BELT_H = [2, 5, 12, 40, 110, 330, 1000, 2700, 6600, 16000, 40000, 85000, 165000,
               245000, 230000, 130000, 55000, 20000, 6000, 1500, 400]


def packed_number(n):
    if n < 100000:
        return "%05d" % n
    if n < 620000:
        return DIGITS62[10 + (n // 10000 - 10)] + "%04d" % (n % 10000)
    rest = n - 620000
    text = ""
    for _ in range(4):
        text = DIGITS62[rest % 62] + text
        rest //= 62
    return "~" + text


def main_belt_h(rng):
    bins = rng.choices(range(len(MAIN_BELT_H)), weights=MAIN_BELT_H)[0]
    return 3 + bins + rng.random()


def minor_planet(rng):
    """(a, e, i, H) of one minor planet, of a population drawn by its share."""
    u = rng.random()
    if u < 0.916:
        a = rng.triangular(2.1, 3.3, 2.75)
        e = min(0.35, abs(rng.gauss(0.14, 0.07)))
        i = abs(rng.gauss(0, 8))
        return a, e, i, main_belt_h(rng)
    if u < 0.936:  # Hungarias
        return rng.gauss(1.92, 0.05), rng.uniform(0.03, 0.15), rng.gauss(22, 4), \
            main_belt_h(rng) + 1.5
    if u < 0.956:  # Mars crossers
        a = rng.uniform(1.7, 3.2)
        q = rng.uniform(1.3, 1.666)
        return a, 1 - q / a, abs(rng.gauss(0, 15)), main_belt_h(rng) + 0.5
    if u < 0.981:  # near-Earth objects
        q = rng.uniform(0.08, 1.3)
        a = max(q / 0.97, rng.triangular(0.7, 4.0, 1.6))
        h = rng.triangular(15, 28.5, 23)
        return a, 1 - q / a if a > q else 0.0, abs(rng.gauss(0, 14)), h
    if u < 0.985:  # Hildas
        return rng.gauss(3.97, 0.03), rng.uniform(0.1, 0.3), abs(rng.gauss(0, 8)), \
            rng.uniform(11, 17)
    if u < 0.995:  # Jupiter trojans
        return rng.gauss(5.2, 0.05), rng.uniform(0.0, 0.15), abs(rng.gauss(0, 12)), \
            rng.uniform(9, 16.5)
    a = rng.uniform(8, 60)  # centaurs and trans-Neptunian objects
    return a, rng.uniform(0, 0.35), abs(rng.gauss(0, 12)), rng.uniform(3, 12)


def orbit_line(n, rng):
    a, e, i, h = minor_planet(rng)
    i = min(i, 179.0)
    motion = 0.9856076686 / a ** 1.5
    printed = "(%d)" % n
    line = "%-7s %5.2f  0.15 %s %9.5f  %9.5f  %9.5f  %9.5f  %9.7f %11.8f %11.7f%s      %-28s%s" % (
        packed_number(n), h, EPOCH_PACKED, rng.uniform(0, 360), rng.uniform(0, 360),
        rng.uniform(0, 360), i, e, motion, a, ORBIT_TAIL, printed, "20260922")
    return line


def comet_line(k, rng):
    """A comet: the first 40 % numbered periodic comets, the rest of long period."""
    periodic = k % 5 < 2
    if periodic:
        number = k // 5 * 2 + k % 5 + 1
        q = rng.uniform(0.3, 5.0)
        e = rng.uniform(0.1, 0.8)
        head = "%04dP       " % number
        printed = "%dP/Generated" % number
    else:
        q = math.exp(rng.uniform(math.log(0.2), math.log(12)))
        e = rng.uniform(0.985, 1.004)
        year = 10 + k % 17
        half = "ABCDEFGHJKLMNOPQRSTUVWXY"[(k // 17) % 24]
        order = (k // (17 * 24)) % 99 + 1
        head = "    CK%02d%s%02d0" % (year, half, order)
        printed = "C/20%02d %s%d (Generated)" % (year, half, order)
    t = EPOCH_JD + rng.uniform(-5 * 365, 5 * 365)
    # The perihelion time as a calendar date (Meeus' algorithm).
    z = math.floor(t + 0.5)
    f = t + 0.5 - z
    alpha = math.floor((z - 1867216.25) / 36524.25)
    b = z + 1 + alpha - math.floor(alpha / 4) + 1524
    c = math.floor((b - 122.1) / 365.25)
    d = math.floor(365.25 * c)
    m = math.floor((b - d) / 30.6001)
    day = b - d - math.floor(30.6001 * m) + f
    month = m - 1 if m < 14 else m - 13
    year = c - 4716 if month > 2 else c - 4715
    return "%s  %4d %02d %7.4f %9.6f  %8.6f  %8.4f  %8.4f  %8.4f  20261017  %4.1f  4.0  %-56s%s" % (
        head, year, month, day, q, e, rng.uniform(0, 360), rng.uniform(0, 360),
        rng.uniform(0, 179), rng.uniform(4, 18), printed, "MPC 00000")


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("mpcorb", "comets"):
        sys.exit(__doc__)
    rng = random.Random(20270101)
    count = int(sys.argv[2])
    out = sys.stdout
    if sys.argv[1] == "mpcorb":
        for n in range(1, count + 1):
            out.write(orbit_line(n, rng) + "\n")
    else:
        for k in range(count):
            out.write(comet_line(k, rng) + "\n")


if __name__ == "__main__":
    main()
