/*
 * Checks the arithmetic that ties a, c, c/a and Eclp together through c/a = c ÷ a and Eclp³ =
 * 2√3·a²·c, and the text report of a stacking. One reference lattice is rebuilt from every ordered
 * pair of its parameters, and the batch rules then decide which sets of given values are enough to
 * fix a lattice.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/hcp_params.h"

using namespace grainex;

TEST(HcpParams, TextForm)
{
    StHcpPrm prm;
    prm.sequence = "ABAC";
    EXPECT_EQ(hcpPrmText(prm), "** hcp stack sequence is empty") << "not valid before a build";
    prm.valid = true;
    prm.circular = false;
    // c/a is reported as 2 ÷ 2.5 = 0.8, but Eclp as stored: these a and c would give about 3.511,
    // not 3.5.
    prm.a = 2.5;
    prm.c = 2.0;
    prm.eclp = 3.5;
    EXPECT_EQ(hcpPrmText(prm), "** hcp stack sequence: \r\nABAC\r\n cross section: hex\r\n hcp l.p. a: 2.5\r\n"
                               " hcp l.p. c: 2\r\n hcp c/a: 0.8\r\n hcp Eclp: 3.5\r\n hcp u: 0.75\r\n");
    prm.sequence.clear();
    EXPECT_EQ(hcpPrmText(prm), "** hcp stack sequence is empty");
}

// Any two parameters give back the other two of one lattice, in either order.
TEST(HcpParams, AnyTwoParametersFixTheLattice)
{
    const HcpLattice ref{2.6, 2.2, 2.2 / 2.6, std::cbrt(2 * std::sqrt(3.0) * 2.6 * 2.6 * 2.2)};
    const double values[] = {ref.a, ref.c, ref.ca, ref.eclp};
    for (int first = 0; first < 4; ++first)
        for (int second = 0; second < 4; ++second) {
            if (first == second)
                continue;
            const auto p = static_cast<HcpParam>(first), q = static_cast<HcpParam>(second);
            // The pair without a length of its own axis is the least direct: from c/a and Eclp, a³
            // = Eclp³ ÷ (2√3·c/a) = 51.518 ÷ 2.9312 = 17.576, which is 2.6³.
            const HcpLattice l = hcpLatticeFrom(p, values[first], q, values[second]);
            EXPECT_NEAR(l.a, ref.a, 1e-12) << first << second;
            EXPECT_NEAR(l.c, ref.c, 1e-12) << first << second;
            EXPECT_NEAR(l.ca, ref.ca, 1e-12) << first << second;
            EXPECT_NEAR(l.eclp, ref.eclp, 1e-12) << first << second;
        }
    const HcpLattice ideal = idealHcpLattice(3.61);
    EXPECT_NEAR(ideal.ca, 0.816496580927726, 1e-15);
    // The way back: a and c of the ideal stacking must return the Eclp they were derived from.
    EXPECT_NEAR(hcpLatticeFrom(kHcpA, ideal.a, kHcpC, ideal.c).eclp, 3.61, 1e-14);
}

TEST(HcpParams, BatchChoiceOfParameters)
{
    const struct {
        // A value given as 0 differs from one not given: a = 0 with c = 2 counts as two parameters
        // and fails for its size, not for their number. Three values are refused too, as they
        // could contradict each other.
        HcpLatticeValues given;
        double a, c;  // 0: refused
        const char* error;
    } cases[] = {
        {{.eclp = 3.61}, 3.61 / std::sqrt(2.0), 3.61 / std::sqrt(3.0), ""},
        {{.c = 2.0, .eclp = 3.61}, std::sqrt(std::pow(3.61, 3) / (2 * std::sqrt(3.0) * 2.0)), 2.0, ""},
        {{.a = 2.5, .ca = 1.6}, 2.5, 4.0, ""},
        {{}, 0, 0, "two of the hcp parameters Eclp, a, c and c/a fix the others, or Eclp alone the ideal stacking"},
        {{.a = 2.5},
         0,
         0,
         "two of the hcp parameters Eclp, a, c and c/a fix the others, or Eclp alone the ideal stacking"},
        {{.a = 2.5, .c = 2, .eclp = 3.61},
         0,
         0,
         "two of the hcp parameters Eclp, a, c and c/a fix the others, or Eclp alone the ideal stacking"},
        {{.eclp = -3.61}, 0, 0, "the hcp parameters should be greater than 0"},
        {{.a = 0, .c = 2}, 0, 0, "the hcp parameters should be greater than 0"},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<HcpLattice> lattice = resolveHcpLattice(c.given, error);
        EXPECT_EQ(error, c.error);
        // The assertion ties success to the table and ends the test on a mismatch. A refusal has
        // to return no lattice along with its message.
        ASSERT_EQ(lattice.has_value(), c.a > 0) << c.error;
        if (lattice) {
            EXPECT_DOUBLE_EQ(lattice->a, c.a);
            EXPECT_DOUBLE_EQ(lattice->c, c.c);
        }
    }
}
