#ifndef QUILLMAP_ELEMENTS_COMPUTED_ROWS_H_
#define QUILLMAP_ELEMENTS_COMPUTED_ROWS_H_

#include <functional>
#include <optional>

#include "astronomy/calendar.h"
#include "orbit/elements_ephemeris.h"
#include "orbit/observer_site.h"

namespace quillmap {

// Told of each place computed from elements, with its hour of UTC, as its row is given.
using PlaceSink = std::function<void(const CalendarHour& utc, const ObservedPlace& place)>;

// What is asked of the rows computed from elements beyond their window: the site they
// are seen from (--site; nothing is the geocentre) and who else is told of each place
// (--ephemeris; nothing, no one).
struct ComputedRows {
  std::optional<ObserverSite> site;
  PlaceSink told_of_place;
};

}  // namespace quillmap

#endif  // QUILLMAP_ELEMENTS_COMPUTED_ROWS_H_
