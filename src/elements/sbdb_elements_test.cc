#include "elements/sbdb_elements.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/failure_and_stop.h"
#include "orbit/extra_forces.h"
#include "testing/source_test_support.h"

namespace quillmap {

namespace {

using Law = OrbitalElements::MagnitudeLaw;

std::string answer_file(const std::string& name) {
  return source_file("data/astroquery/jplsbdb/" + name);
}

std::string refusal(const std::string& text) {
  try {
    read_sbdb_elements(text);
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "";
}

constexpr const char* kSignature =
    R"("signature": {"source": "NASA/JPL Small-Body Database (SBDB) API", "version": "1.0"})";

// A small answer with `orbit` and `phys_par` as given.
std::string answer(const std::string& orbit, const std::string& phys_par = "[]") {
  return std::string("{") + kSignature +
         R"j(, "object": {"fullname": "C/2019 Q4 (Borisov)", "des": "2019 Q4"}, "orbit": )j" +
         orbit + R"(, "phys_par": )" + phys_par + "}";
}

std::string elements(const std::string& pairs, const char* epoch = R"("2458900.5")") {
  return std::string(R"({"epoch": )") + epoch + R"(, "equinox": "J2000", "elements": [)" + pairs +
         "]}";
}

const std::string kHyperbolic =
    R"({"name": "e", "value": "3.356"}, {"name": "q", "value": "2.006"},)"
    R"( {"name": "tp", "value": 2458826.05}, {"name": "i", "value": "44.05"},)"
    R"( {"name": "om", "value": "308.15"}, {"name": "w", "value": "209.12"})";

}  // namespace

TEST(SbdbElements, ReadsRealAnswers) {
  const struct Case {
    const char* file;
    const char* shown;
    double epoch, e, q, tp, i, om, w;
    Law law;
    double absolute, slope;
    std::vector<std::string> names;
  } cases[] = {
      {"ceres.dat",
       "1 Ceres",
       2458200.5,
       .07553461024389638,
       2.558038488592984,
       2458236.784053135587,
       10.5935097971363,
       80.30991865594387,
       73.11534200131032,
       Law::kMinorPlanet,
       3.34,
       0.12,
       {"1", "00001", "Ceres", "1 Ceres", "1943 XB", "A899 OF"}},
      {"67P.dat",
       "67P/Churyumov-Gerasimenko",
       2455493.5,
       .6405847372930017,
       1.245279365549379,
       2454891.029460959733,
       7.043698689343029,
       50.18000114437616,
       12.69446404906225,
       Law::kComet,
       11.3,
       11.0,
       {"67P", "Churyumov-Gerasimenko", "67P/1975 P1"}},
      {"apophis.dat",
       "99942 Apophis (2004 MN4)",
       2454733.5,
       .1911953048308701,
       .7460724295867941,
       2454894.912519503203,
       3.331369520013644,
       204.4460289189818,
       126.401879524849,
       Law::kMinorPlanet,
       19.7,
       0.25,
       {"99942", "Apophis", "2004 MN4", "99942 Apophis"}},
      {"phaethon.dat",
       "3200 Phaethon (1983 TB)",
       2455873.5,
       .8901034960589854,
       .1397000441088249,
       2456049.818773312443,
       22.22233889122249,
       265.2991994079155,
       322.1031290719322,
       Law::kMinorPlanet,
       14.6,
       0.15,
       {"3200", "03200", "Phaethon", "1983 TB"}},
  };
  for (const Case& c : cases) {
    const NamedElements named = read_sbdb_elements(answer_file(c.file));
    const OrbitalElements& e = named.elements;
    EXPECT_EQ(e.designation, c.shown) << c.file;
    EXPECT_DOUBLE_EQ(e.epoch_jd_tdb, c.epoch) << c.file;
    EXPECT_DOUBLE_EQ(e.eccentricity, c.e) << c.file;
    EXPECT_DOUBLE_EQ(e.perihelion_distance_au, c.q) << c.file;
    EXPECT_DOUBLE_EQ(e.perihelion_time_jd_tdb, c.tp) << c.file;
    EXPECT_DOUBLE_EQ(e.inclination_deg, c.i) << c.file;
    EXPECT_DOUBLE_EQ(e.ascending_node_deg, c.om) << c.file;
    EXPECT_DOUBLE_EQ(e.argument_of_perihelion_deg, c.w) << c.file;
    EXPECT_EQ(e.magnitude_law, c.law) << c.file;
    EXPECT_DOUBLE_EQ(e.absolute_magnitude, c.absolute) << c.file;
    EXPECT_DOUBLE_EQ(e.magnitude_slope, c.slope) << c.file;
    for (const std::string& name : c.names) {
      EXPECT_TRUE(named.names.answers_to(name)) << c.file << ": " << name;
    }
    EXPECT_TRUE(is_sbdb_answer(answer_file(c.file))) << c.file;
  }
}

// The orbit's non-gravitational terms, "model_pars": 67P's comet terms on the standard
// law, Apophis's and Phaethon's transverse (Yarkovsky) term on the inverse-square law
// the answer sets; a solution without them has zeros, not nothing.
TEST(SbdbElements, ReadsTheNongravitationalTermsAndTheirLaw) {
  const struct Case {
    const char* file;
    double a1, a2, a3, dt, alpha, r0, m, n, k;
  } cases[] = {
      {"67P.dat", 1.066669918189136E-9, -3.689152186829759E-11, 2.483436017455598E-10,
       35.07142445377104, 0.1112620426, 2.808, 2.15, 5.093, 4.6142},
      {"apophis.dat", 0, -5.592840054057059E-14, 0, 0, 1, 1, 2, 5.093, 0},
      {"phaethon.dat", 0, -4.86111407091539E-15, 0, 0, 1, 1, 2, 5.093, 0},
      // A minor planet without terms or law: the inverse-square law, were there any.
      {"ceres.dat", 0, 0, 0, 0, 1, 1, 2, 5.093, 0},
  };
  // Made here: a minor planet's A2 with no law named, and a comet's.
  const std::string a2_alone = R"({"epoch": "2458900.5", "equinox": "J2000", "elements": [)" +
                               kHyperbolic +
                               R"(], "model_pars": [{"name": "A2", "value": "-2.9E-14"}]})";
  const NongravitationalParameters asteroid =
      *read_sbdb_elements(answer(a2_alone, R"([{"name": "H", "value": "19.7"}])"))
           .elements.nongravitational;
  EXPECT_EQ(asteroid.a2, -2.9E-14);
  EXPECT_EQ(nongravitational_g(asteroid, 2.0), 0.25);
  const NongravitationalParameters comet =
      *read_sbdb_elements(answer(a2_alone, R"([{"name": "M1", "value": "11.3"}, )"
                                           R"({"name": "K1", "value": "11."}])"))
           .elements.nongravitational;
  EXPECT_NEAR(nongravitational_g(comet, 1.0), 1.0, 1e-4);
  for (const Case& c : cases) {
    const std::optional<NongravitationalParameters>& p =
        read_sbdb_elements(answer_file(c.file)).elements.nongravitational;
    ASSERT_TRUE(p.has_value()) << c.file;
    EXPECT_EQ(p->a1, c.a1) << c.file;
    EXPECT_EQ(p->a2, c.a2) << c.file;
    EXPECT_EQ(p->a3, c.a3) << c.file;
    EXPECT_EQ(p->dt_days, c.dt) << c.file;
    EXPECT_EQ(p->alpha, c.alpha) << c.file;
    EXPECT_EQ(p->r0_au, c.r0) << c.file;
    EXPECT_EQ(p->m, c.m) << c.file;
    EXPECT_EQ(p->n, c.n) << c.file;
    EXPECT_EQ(p->k, c.k) << c.file;
  }
}

TEST(SbdbElements, TakesNumbersAsTextsOrNumbersAndTheMeanAnomalyForm) {
  const OrbitalElements hyperbolic = read_sbdb_elements(answer(elements(kHyperbolic))).elements;
  EXPECT_DOUBLE_EQ(hyperbolic.eccentricity, 3.356);
  EXPECT_DOUBLE_EQ(hyperbolic.perihelion_time_jd_tdb, 2458826.05);
  EXPECT_EQ(hyperbolic.magnitude_law, Law::kNone);

  const std::string mean_anomaly_form =
      R"({"name": "e", "value": "0.1"}, {"name": "a", "value": "2.0"},)"
      R"( {"name": "ma", "value": "30"}, {"name": "n", "value": "0.3"}, {"name": "i", "value": "5"},)"
      R"( {"name": "om", "value": "10"}, {"name": "w", "value": "20"})";
  const OrbitalElements ellipse =
      read_sbdb_elements(answer(elements(mean_anomaly_form, "2458900.5"))).elements;
  EXPECT_DOUBLE_EQ(ellipse.perihelion_distance_au, 1.8);
  EXPECT_DOUBLE_EQ(ellipse.perihelion_time_jd_tdb, 2458900.5 - 100);
}

TEST(SbdbElements, RefusesWhatIsNoAnswerOfOneOrbit) {
  std::string deep = std::string("{") + kSignature + R"(, "x": )";
  for (int i = 0; i < 100000; ++i) deep += '[';
  std::string huge =
      std::string("{") + kSignature + R"(, "x": ")" + std::string(kMaxSbdbAnswerBytes, 'x') + "\"}";
  std::string shallow_enough = std::string("{") + kSignature + R"(, "x": )";
  for (int i = 1; i < kMaxSbdbDepth; ++i) shallow_enough += '[';
  for (int i = 1; i < kMaxSbdbDepth; ++i) shallow_enough += ']';
  shallow_enough += "}";
  const std::string without_e =
      R"({"name": "q", "value": "2.0"}, {"name": "tp", "value": "2458826.05"},)"
      R"( {"name": "i", "value": "44.05"}, {"name": "om", "value": "308.15"},)"
      R"( {"name": "w", "value": "209.12"})";
  std::string e_no_number = kHyperbolic;
  e_no_number.replace(e_no_number.find("3.356"), 5, "3.3x6");
  std::string e_null = kHyperbolic;
  e_null.replace(e_null.find(R"("3.356")"), 7, "null");
  std::string q_zero = kHyperbolic;
  q_zero.replace(q_zero.find("2.006"), 5, "0.000");
  std::string i_over = kHyperbolic;
  i_over.replace(i_over.find("44.05"), 5, "181.0");
  std::string b1950 = elements(kHyperbolic);
  b1950.replace(b1950.find("J2000"), 5, "B1950");
  const struct Case {
    std::string text;
    const char* reason;
  } cases[] = {
      {deep, "nested deeper than 32 levels"},
      {shallow_enough, "without an orbit"},
      {huge, "larger than 16 MiB"},
      {"{\"signature\": ", "no JSON"},
      {"", "no JSON"},
      {R"({"signature": {"source": "NASA/JPL Horizons API"}, "result": ""})",
       "not an SBDB API answer"},
      {R"({"signature": {"source": 3}})", "not an SBDB API answer"},
      {R"([1, 2])", "not an SBDB API answer"},
      {std::string("{") + kSignature + R"(, "message": "specified object was not found"})",
       "SBDB: specified object was not found"},
      {std::string("{") + kSignature +
           R"(, "code": "300", "message": "specified query matched more than one object",)"
           R"( "list": [{"pdes": "1P", "name": "1P/Halley"}, {"pdes": "P/1", "name": "x"},)"
           R"( {"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d"}, {"name": "e"}]})",
       "more than one object: 1P/Halley, x, a, b, c and 2 more"},
      {answer(elements(without_e)), "orbit element 'e' missing or no number"},
      {answer(elements(e_no_number)), "orbit element 'e' missing or no number"},
      {answer(elements(e_null)), "orbit element 'e' missing or no number"},
      {answer(elements(q_zero)), "perihelion distance not above 0"},
      {answer(elements(i_over)), "inclination outside 0-180"},
      {answer(elements(kHyperbolic, "null")), "orbit epoch missing or no number"},
      {answer(b1950), "elements of equinox B1950"},
      {answer(R"("none")"), "without an orbit"},
  };
  for (const Case& c : cases) {
    const std::string reason = refusal(c.text);
    EXPECT_NE(reason.find(c.reason), std::string::npos)
        << reason << " for " << c.text.substr(0, 200);
  }
  EXPECT_FALSE(is_sbdb_answer(R"({"signature": {"source": "NASA/JPL Horizons API"}})"));
}

}  // namespace quillmap
