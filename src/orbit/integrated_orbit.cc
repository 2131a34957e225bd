#include "orbit/integrated_orbit.h"

#include <algorithm>
#include <boost/numeric/odeint.hpp>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "base/failure_and_stop.h"
#include "orbit/perturbed_motion.h"

namespace quillmap {

namespace {

namespace odeint = boost::numeric::odeint;
using Stepper = odeint::bulirsch_stoer_dense_out<StateVector>;

constexpr double kTolerance = 1e-12;
constexpr double kFirstStepDays = 0.5;

Stepper make_stepper() { return Stepper(kTolerance, kTolerance); }

// One step of `stepper`. odeint gives up on a step it cannot make small enough, and a
// body driven into the Sun or a planet leaves a state that is no number: either is a
// Failure here, which names the reason, rather than odeint's exception or a row of NaN.
template <class Motion>
void step(Stepper& stepper, Motion motion) {
  try {
    stepper.do_step(motion);
  } catch (const odeint::odeint_error&) {
    throw Failure("the orbit cannot be integrated: its step would have to shrink to nothing");
  }
  for (const double value : stepper.current_state()) {
    if (!std::isfinite(value)) {
      throw Failure("the orbit cannot be integrated: it runs into the Sun or a planet");
    }
  }
}

// The motion with its evaluations counted, and stopped at the limit.
struct CountedMotion {
  PerturbedMotion motion;
  long* count;
  long limit;
  void operator()(const StateVector& x, StateVector& dxdt, double t) const {
    if (++*count > limit) {
      throw Failure("the orbit cannot be integrated to the rows within " + std::to_string(limit) +
                    " evaluations of the planets' pull: its period is too short, or its epoch "
                    "too far from them");
    }
    motion(x, dxdt, t);
  }
};

// The same motion with time running backwards, s = -t: the state (r, -v) obeys
// d(r)/ds = -v and d(-v)/ds = a(r, -s), the equations' own form with the time turned. The
// integration back from the epoch runs forwards in s: odeint's Bulirsch-Stoer stepper
// keeps a rejected step's size when the step is negative, and takes about 60 times as
// many evaluations backwards as forwards over the same span (measured, Boost 1.74).
struct ReversedMotion {
  CountedMotion motion;
  void operator()(const StateVector& y, StateVector& dyds, double s) const { motion(y, dyds, -s); }
};

// A state with its velocity turned, for the reversed motion and back.
StateVector turned(StateVector x) {
  for (std::size_t i = 3; i < 6; ++i) x[i] = -x[i];
  return x;
}

}  // namespace

struct IntegratedOrbit::Run {
  Stepper stepper = make_stepper();
  long evaluations = 0;
  bool stepped = false;     // whether a step was made since the start
  double checked_from = 0;  // the forward path is searched for an impact from here on
  // The first impact found on the forward path, told once a time at or past it is asked.
  std::optional<ExtraForces::Impact> impact;
};

IntegratedOrbit::IntegratedOrbit(const StateVector& epoch_state, double epoch_tdb,
                                 PlanetPositions& planets, long evaluation_limit)
    : IntegratedOrbit(epoch_state, epoch_tdb, planets, ExtraForces(), evaluation_limit) {}

IntegratedOrbit::IntegratedOrbit(const StateVector& epoch_state, double epoch_tdb,
                                 PlanetPositions& planets, ExtraForces forces,
                                 long evaluation_limit)
    : epoch_state_(epoch_state),
      epoch_(epoch_tdb),
      planets_(&planets),
      forces_(std::move(forces)),
      evaluation_limit_(evaluation_limit),
      left_out_(point_masses_at(position_of(epoch_state), epoch_tdb)) {}

IntegratedOrbit::~IntegratedOrbit() = default;

long IntegratedOrbit::evaluations() const { return run_ ? run_->evaluations : 0; }

void IntegratedOrbit::start_at(double t) {
  const long before = evaluations();
  run_ = std::make_unique<Run>();
  run_->evaluations = before;
  const CountedMotion motion{PerturbedMotion(*planets_, forces_, left_out_), &run_->evaluations,
                             evaluation_limit_};
  StateVector start = epoch_state_;
  double start_time = epoch_;
  if (t < epoch_) {
    Stepper back = make_stepper();
    back.initialize(turned(epoch_state_), -epoch_, kFirstStepDays);
    const ReversedMotion reversed{motion};
    const ExtraForces::Path back_path = [&back](double time) {
      StateVector y{};
      back.calc_state(-time, y);
      return turned(y);
    };
    while (back.current_time() < -t) {
      step(back, reversed);
      forces_.check_impact(back_path, -back.previous_time(), std::max(-back.current_time(), t));
    }
    // The forward run starts from the end of the last step, at or before t, rather than
    // from the dense output at t, whose velocity is the less exact: an error there grows
    // along the orbit (a 3000-day run back and 6000 days forward would end 30 times
    // further from the direct run's state).
    start = turned(back.current_state());
    start_time = -back.current_time();
  }
  run_->stepper.initialize(start, start_time, kFirstStepDays);
  // The stretch back to t is the backward run's, checked above.
  run_->checked_from = std::max(start_time, std::min(t, epoch_));
}

// The last step, searched for an impact (once a step: rows asked within it cost no
// search of their own).
void IntegratedOrbit::check_step() {
  const Stepper& stepper = run_->stepper;
  const double from = std::max(run_->checked_from, stepper.previous_time());
  if (run_->impact || !(stepper.current_time() > from)) return;
  const ExtraForces::Path path = [&stepper](double time) {
    if (time == stepper.current_time()) return stepper.current_state();
    StateVector x{};
    stepper.calc_state(time, x);
    return x;
  };
  run_->impact = forces_.impact_along(path, from, stepper.current_time());
}

StateVector IntegratedOrbit::state_at(double t) {
  if (!std::isfinite(t)) throw Failure("the orbit was asked for a time that is no number");
  if (!run_ || t < (run_->stepped ? run_->stepper.previous_time() : run_->stepper.current_time())) {
    start_at(t);
  }
  const CountedMotion motion{PerturbedMotion(*planets_, forces_, left_out_), &run_->evaluations,
                             evaluation_limit_};
  const auto throw_if_struck = [&] {
    if (run_->impact && t >= run_->impact->t) throw Failure(run_->impact->reason);
  };
  throw_if_struck();
  while (run_->stepper.current_time() < t) {
    step(run_->stepper, motion);
    run_->stepped = true;
    check_step();
    throw_if_struck();
  }
  if (t == run_->stepper.current_time()) return run_->stepper.current_state();
  StateVector x{};
  run_->stepper.calc_state(t, x);
  return x;
}

}  // namespace quillmap
