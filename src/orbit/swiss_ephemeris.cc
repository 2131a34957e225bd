#include "orbit/swiss_ephemeris.h"

#include <swephexp.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "base/failure_and_stop.h"

namespace quillmap {

namespace {

constexpr const char* kDefaultFolder = "/usr/share/libswe/ephe";
constexpr const char* kFiles[] = {"sepl_18.se1", "semo_18.se1", "seas_18.se1"};

// Barycentric or heliocentric, J2000 equator in the ICRF's axes (no frame bias, as DE431
// itself), rectangular, geometric.
constexpr int32 kFlags = SEFLG_SWIEPH | SEFLG_J2000 | SEFLG_EQUATORIAL | SEFLG_XYZ | SEFLG_TRUEPOS |
                         SEFLG_NONUT | SEFLG_ICRS | SEFLG_NOABERR | SEFLG_NOGDEFL;

int swiss_number(EphemerisBody body) {
  switch (body) {
    case EphemerisBody::kSun:
      return SE_SUN;
    case EphemerisBody::kMercury:
      return SE_MERCURY;
    case EphemerisBody::kVenus:
      return SE_VENUS;
    case EphemerisBody::kEarth:
      return SE_EARTH;
    case EphemerisBody::kMoon:
      return SE_MOON;
    case EphemerisBody::kMars:
      return SE_MARS;
    case EphemerisBody::kJupiter:
      return SE_JUPITER;
    case EphemerisBody::kSaturn:
      return SE_SATURN;
    case EphemerisBody::kUranus:
      return SE_URANUS;
    case EphemerisBody::kNeptune:
      return SE_NEPTUNE;
    case EphemerisBody::kPluto:
      return SE_PLUTO;
    case EphemerisBody::kCeres:
      return SE_CERES;
    case EphemerisBody::kPallas:
      return SE_PALLAS;
    case EphemerisBody::kJuno:
      return SE_JUNO;
    case EphemerisBody::kVesta:
      return SE_VESTA;
  }
  return SE_SUN;
}

// The folder libswe was last pointed at on this thread: Debian's libswe keeps its state,
// the path, the open files and the buffers it reads them into, in thread-local storage,
// so each thread of a batch points its own copy at the folder and reads the files through
// its own handles. When the thread ends, swe_close gives back that thread's files and
// buffers, which libswe would otherwise leave allocated.
struct OpenedFolder {
  std::string folder;
  OpenedFolder() = default;
  OpenedFolder(const OpenedFolder&) = delete;
  OpenedFolder& operator=(const OpenedFolder&) = delete;
  ~OpenedFolder() {
    if (!folder.empty()) swe_close();
  }
};

std::string& opened_folder() {
  thread_local OpenedFolder opened;
  return opened.folder;
}

}  // namespace

std::string ephemeris_folder() {
  const char* given = std::getenv("QUILLMAP_EPHE_PATH");
  return given && *given ? std::string(given) : std::string(kDefaultFolder);
}

void open_ephemeris() {
  const std::string folder = ephemeris_folder();
  if (folder == opened_folder()) return;
  for (const char* file : kFiles) {
    if (!std::ifstream(folder + "/" + file)) {
      throw Failure("the planets' ephemeris file " + std::string(file) + " is not in " + folder +
                    " (Debian's swe-basic-data installs it in " + kDefaultFolder +
                    "; QUILLMAP_EPHE_PATH names another folder)");
    }
  }
  // libswe copies the path; it closes the files of the path before.
  swe_set_ephe_path(folder.c_str());
  opened_folder() = folder;
}

Vector3 ephemeris_position(EphemerisBody body, double t) {
  if (!(t >= kEphemerisFirstDay && t <= kEphemerisLastDay)) {
    throw Failure("the planets' ephemeris covers the years 1800 to 2399 only");
  }
  const int32 flags = kFlags | (body == EphemerisBody::kSun ? SEFLG_BARYCTR : SEFLG_HELCTR);
  double xx[6] = {};
  char error[AS_MAXCH] = "";
  const int32 result = swe_calc(kJ2000 + t, swiss_number(body), flags, xx, error);
  if (result < 0 || (result & SEFLG_SWIEPH) == 0) {
    throw Failure("the planets' ephemeris cannot be read: " + std::string(error));
  }
  return {xx[0], xx[1], xx[2]};
}

}  // namespace quillmap
