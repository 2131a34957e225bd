#!/usr/bin/python3
"""Computes N rows from one set of osculating elements with PyEphem's two-body orbit.

The same elements and rows as bench/elements_rows_tool.cc, one every STEP hours (1
unless given): Horizons' elements of Ceres osculating at 2020-01-01 TDB, from 2000-01-01
0h on, or with --comet Hale-Bopp's CometEls line (epoch 2020-02-24) from 2020-01-01 0h
on: the geocentric astrometric right ascension and declination, the elongation and the
magnitude of each row. Debian's python3-ephem. Prints the number of rows and the sums
of the right ascensions and declinations; with --place, the place of Ceres's first row
only (for the accuracy table).

Usage: bench/pyephem_rows.py [--comet] N [STEP_HOURS] | bench/pyephem_rows.py --place
"""
import math
import sys

import ephem


def ceres():
    body = ephem.EllipticalBody()
    body._inc = 10.59127767086216
    body._Om = 80.3011901917491
    body._om = 73.80896808746482
    body._e = .07687465013145245
    q = 2.556401146697176
    body._a = q / (1 - body._e)
    # PyEphem's elliptical body takes a mean anomaly at an epoch: that of the
    # perihelion time, TP = 2458240.1791309435 JD TDB, carried to the epoch of
    # osculation by the mean motion of its own k^2.
    mean_motion = 0.01720209895 / body._a ** 1.5 * 180 / math.pi
    epoch_jd = 2458849.5
    body._M = ((epoch_jd - 2458240.1791309435) * mean_motion) % 360
    body._epoch_M = ephem.Date(epoch_jd - 2415020.0)  # Dublin Julian days
    body._epoch = ephem.Date('2000/1/1.5')
    body._H = 3.53
    body._G = .12
    return body


def hale_bopp():
    body = ephem.EllipticalBody()
    body._inc = 88.9908
    body._Om = 283.3593
    body._om = 130.6448
    body._e = 0.994928
    q = 0.916241
    body._a = q / (1 - body._e)
    # The mean anomaly at the epoch 2020-02-24 0h TT from the perihelion time
    # 1997-03-29.6333 TT, by the mean motion of k^2, as for Ceres.
    mean_motion = 0.01720209895 / body._a ** 1.5 * 180 / math.pi
    epoch_jd = 2458903.5
    body._M = ((epoch_jd - 2450537.1333) * mean_motion) % 360
    body._epoch_M = ephem.Date(epoch_jd - 2415020.0)
    body._epoch = ephem.Date('2000/1/1.5')
    # PyEphem's comet law is the elliptical body's g, k one: m = g + 5 log D + 2.5 k log r.
    body._g = -2.0
    body._k = 4.0
    return body


def main():
    arguments = sys.argv[1:]
    if arguments == ['--place']:
        body = ceres()
        body.compute(ephem.Date('2000/1/1 00:00:00'))
        print('%.6f %.6f' % (math.degrees(body.a_ra), math.degrees(body.a_dec)))
        return
    comet = arguments[:1] == ['--comet']
    if comet:
        arguments = arguments[1:]
    body = hale_bopp() if comet else ceres()
    start = ephem.Date('2020/1/1 00:00:00' if comet else '2000/1/1 00:00:00')
    rows = int(arguments[0])
    step = int(arguments[1]) if len(arguments) > 1 else 1
    ra_sum = dec_sum = magnitude_sum = 0.0
    for row in range(rows):
        body.compute(start + row * step / 24.0)
        ra_sum += body.a_ra * 12 / math.pi
        dec_sum += math.degrees(body.a_dec)
        magnitude_sum += body.mag + 0 * body.elong
    print('%d rows, RA sum %.6f h, Dec sum %.6f deg, magnitude sum %.4f'
          % (rows, ra_sum, dec_sum, magnitude_sum))


main()
