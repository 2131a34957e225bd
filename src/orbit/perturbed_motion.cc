#include "orbit/perturbed_motion.h"

#include <cmath>

#include "orbit/solar_system_constants.h"

namespace quillmap {

namespace {

// GM of each planet, au^3/d^2.
struct PlanetGms {
  std::array<double, 8> gm{};
  PlanetGms() {
    for (std::size_t p = 0; p < gm.size(); ++p) gm[p] = kSunGm / kSunToPlanetMassRatio[p];
  }
};
const PlanetGms kPlanetGms;

double inverse_cube(double x, double y, double z) {
  const double r2 = x * x + y * y + z * z;
  return 1 / (r2 * std::sqrt(r2));
}

}  // namespace

void PerturbedMotion::operator()(const StateVector& x, StateVector& dxdt, double t) const {
  const double sun = kSunGm * inverse_cube(x[0], x[1], x[2]);
  double ax = -sun * x[0], ay = -sun * x[1], az = -sun * x[2];
  for (int p = 0; p < 8; ++p) {
    const Vector3 rp = planets_->planet_at(p, t);
    const double dx = rp[0] - x[0], dy = rp[1] - x[1], dz = rp[2] - x[2];
    const double direct = inverse_cube(dx, dy, dz);
    const double indirect = inverse_cube(rp[0], rp[1], rp[2]);
    const double gm = kPlanetGms.gm[static_cast<std::size_t>(p)];
    ax += gm * (dx * direct - rp[0] * indirect);
    ay += gm * (dy * direct - rp[1] * indirect);
    az += gm * (dz * direct - rp[2] * indirect);
  }
  dxdt = {x[3], x[4], x[5], ax, ay, az};
  forces_->add_to(x, t, dxdt);
}

}  // namespace quillmap
