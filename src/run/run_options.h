#ifndef QUILLMAP_RUN_RUN_OPTIONS_H_
#define QUILLMAP_RUN_RUN_OPTIONS_H_

#include <optional>
#include <string>

#include "astronomy/equinox.h"
#include "elements/ephemeris_window.h"
#include "orbit/observer_site.h"
#include "sources/listing_format.h"

namespace quillmap {

// How a run converts, as the command line's options say: one value, so that an option
// added later changes no signature between the command line and the run.
struct RunOptions {
  // --equinox: the equinox of the listing's positions. Nothing when it is not given:
  // then the equinox the source states decides, and where it states none, B1875.0, the
  // table's own.
  std::optional<Equinox> equinox;
  // --format: the format of the listing; `auto` tells it by the content.
  ListingFormat format = ListingFormat::kAuto;
  // -l, --listing: the file to read, used exactly as given, in place of BASE.TXT;
  // "-" is standard input. BASE still names the catalog and the object.
  std::optional<std::string> listing_file;
  // --object: the one object to read from a file that holds several (a service's page
  // of several objects, a file of orbital elements), matched as its reader matches names.
  std::optional<std::string> object;
  // --from, --to and --step: the rows to compute from orbital elements. Given together
  // (the command line checks that --to is not before --from); nothing otherwise.
  std::optional<EphemerisWindow> window;
  // --site: where the rows computed from elements are seen from. Nothing when it is not
  // given: the geocentre. Refused with a table, which states its own site.
  std::optional<ObserverSite> site;
  // --ephemeris: the path of the plain ephemeris (CSV) of the computed rows, written
  // beside the catalog, used exactly as given. Nothing when none is asked for.
  std::optional<std::string> ephemeris_path;

  // BASE when it is given as an operand (it then also answers the first prompt): the
  // catalog it names is known before the dialogue, so one that is the program's own
  // standard output is refused before the banner is written into it.
  std::optional<std::string> base_operand;

  // The directory the catalog is written into ("DIR/", ending in '/'), for a catalog of a
  // batch (--all --into=DIR); the catalog's name and its records' object name are still
  // BASE alone. Nothing: the working directory.
  std::optional<std::string> catalog_directory;

  // --chart: the path of the SVG chart of the track to write after a completed
  // conversion, used exactly as given. Nothing when no chart is asked for.
  std::optional<std::string> chart_path;
};

}  // namespace quillmap

#endif  // QUILLMAP_RUN_RUN_OPTIONS_H_
