#!/usr/bin/env python3
"""Writes data/precession-b1875.txt: positions of several equinoxes and the same
positions referred to B1875.0 of FK4, computed with astropy's FK5 and FK4 frames.

The tests compare the program's precession with these positions. They are an independent
computation of the same route (astropy's frames, not the program's code) and are made
once, by hand; astropy is not needed to build or test:

    /usr/bin/python3 tools/make_precession_fixture.py

with the system's Python and Debian's python3-astropy. astropy warns that its
leap-second file has expired: a leap second it does not know moves an equinox of date
by a second, which moves no position by 10^-4 arcsecond.

Each equinox form gets POSITIONS_PER_FORM positions uniform on the sphere, written as a
listing writes them (hours and degrees with five decimals); `date` lines get a whole hour
uniform from 2000-01-01 00h to 2199-12-31 23h UT. The same seed gives the same file.
"""

import datetime
import math
import os
import random
import warnings

import astropy
import erfa
from astropy.utils import iers

iers.conf.auto_download = False  # no network: the bundled tables are enough
from astropy import units as u  # noqa: E402
from astropy.coordinates import FK4, FK5, SkyCoord  # noqa: E402
from astropy.time import Time  # noqa: E402

POSITIONS_PER_FORM = 2500
SEED = 1875
HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.join(HERE, "..", "data", "precession-b1875.txt")


def uniform_positions(rng, count):
    """(ra_text, dec_text) pairs, uniform on the sphere, as a listing writes them."""
    positions = []
    while len(positions) < count:
        ra_text = "%.5f" % rng.uniform(0.0, 24.0)
        if ra_text == "24.00000":
            continue
        dec_text = "%.5f" % math.degrees(math.asin(rng.uniform(-1.0, 1.0)))
        positions.append((ra_text, dec_text))
    return positions


def uniform_hours(rng, count):
    first = datetime.datetime(2000, 1, 1, 0)
    hours = int((datetime.datetime(2199, 12, 31, 23) - first).total_seconds() // 3600)
    return [first + datetime.timedelta(hours=rng.randint(0, hours)) for _ in range(count)]


def to_b1875(frame, positions):
    ra = [float(r) for r, _ in positions] * u.hourangle
    dec = [float(d) for _, d in positions] * u.deg
    b1875 = SkyCoord(ra, dec, frame=frame).transform_to(FK4(equinox=Time("B1875.0")))
    return list(zip(b1875.ra.hour, b1875.dec.deg))


def main():
    # Dates past the leap-second table: their UTC is taken as UT, which is all the equinox
    # of date needs.
    warnings.simplefilter("ignore", erfa.ErfaWarning)
    rng = random.Random(SEED)
    lines = []
    fixed_forms = [
        ("J2000", FK5(equinox=Time("J2000.0"))),
        ("B1950", FK4(equinox=Time("B1950.0"))),
        ("J2050.5", FK5(equinox=Time("J2050.5"))),
    ]
    for name, frame in fixed_forms:
        positions = uniform_positions(rng, POSITIONS_PER_FORM)
        for (ra_text, dec_text), (ra, dec) in zip(positions, to_b1875(frame, positions)):
            lines.append("%s - %s %s %.8f %.8f" % (name, ra_text, dec_text, ra, dec))
    positions = uniform_positions(rng, POSITIONS_PER_FORM)
    for (ra_text, dec_text), hour in zip(positions, uniform_hours(rng, POSITIONS_PER_FORM)):
        frame = FK5(equinox=Time(hour.strftime("%Y-%m-%dT%H:00:00"), scale="utc"))
        ((ra, dec),) = to_b1875(frame, [(ra_text, dec_text)])
        date = hour.strftime("%Y-%m-%dT%H")
        lines.append("date %s %s %s %.8f %.8f" % (date, ra_text, dec_text, ra, dec))
    with open(OUTPUT, "w") as out:
        out.write("# Written by tools/make_precession_fixture.py with astropy %s (its FK5 and FK4\n"
                  "# frames; FK4 at B1875.0 takes its epoch of observation from its equinox).\n"
                  % astropy.__version__)
        out.write("# equinox, date (UT, for the equinox of date), right ascension (h) and\n"
                  "# declination (deg) as a listing writes them, then the same position\n"
                  "# referred to FK4 B1875.0 (h, deg).\n")
        for line in lines:
            out.write(line + "\n")


if __name__ == "__main__":
    main()
