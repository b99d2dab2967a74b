// Years of life lost or gained and remaining life expectancy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "lifetables/core/LTCalculation.h"
#include "lifetables/core/LTChecks.h"
#include "lifetables/core/LTYearsOfLife.h"
#include "lifetables/core/tests/ltengine_TestState.h"

namespace lifetables {
namespace {

using testing::MessageLog;

// Each test starts from neutral settings, start year 2020, the built-in betas of cause 0 and the
// levels set by setLevels, and fills only the sexes it needs; a run then simulates every sex with
// data lines.
class YearsOfLife : public ::testing::Test {
protected:
    void SetUp() override {
        testing::setNeutralSettings(*state);
        state->LTinfos.startYear = 2020;
        testing::setRiskLines(*state, testing::builtInBetas(0, 30, 30));
        testing::setLevels(*state, 0, 80, 10, 25);
    }
    // ASSERT_TRUE in a void helper ends only this helper on failure, so the calling test goes on
    // and reports its own failures as well.
    void run() {
        ASSERT_TRUE(ltRunCalculation(*state, log.sink(), nullptr));
        EXPECT_TRUE(log.messages.empty());
    }
    // The scenario index here is 0 central, 1 lower, 2 upper, unlike the matrices and LTlifeExp,
    // where 0 is the baseline.
    double T(int indicator, int scenario, int sex) const { return state->LTsummary[indicator][scenario][sex]; }

    std::unique_ptr<LTState> state = testing::makeState();
    MessageLog log;
};

// Twenty groups starting at 0 cover single ages 0..99. Each group holds 50000 people at the rate
// 0.0002 e^(0.085 (from + 2)), taken at its middle age; cardiopulmonary deaths are 0.4 and LCA
// deaths 0.05 of all deaths. For the group 0..4 this gives a rate of about 0.000237 and about
// 11.85 deaths.
std::vector<testing::AgeGroup> fiveYearGroups(double firstAge, int groups) {
    std::vector<testing::AgeGroup> result;
    for (int g = 0; g < groups; ++g) {
        const double from = firstAge + 5 * g;
        const double rate = 0.0002 * std::exp(0.085 * (from + 2));
        result.push_back({from, from + 4, 50000, 50000 * rate, 20000 * rate, 2500 * rate});
    }
    return result;
}

// With the reference level at the mean, the difference is 0, so every relative risk is exp(0) = 1.
// The scenario rates then equal the baseline for cause 0 and for cause 1, even with LCA checked as
// the other cause, and every indicator and delta must be exactly 0.
TEST_F(YearsOfLife, ReferenceAtTheMeanGivesNoDifference) {
    testing::setGroups(*state, 1, fiveYearGroups(0, 20));
    testing::setGroups(*state, 3, fiveYearGroups(0, 20));
    state->LTRRsettings.X_reference = state->LTRRsettings.meanAnnualConc;
    for (int effect : {0, 1}) {
        state->LTinfos.effect = effect;
        state->LTcauseChecked[2] = true;
        run();
        for (int sex : {1, 3}) {
            for (int t = 0; t < 10; ++t) {
                for (int sc = 0; sc < 3; ++sc) EXPECT_EQ(T(t, sc, sex), 0) << t;
            }
            for (int a = 1; a <= 100; ++a) {
                for (int k = 0; k < 4; ++k) EXPECT_EQ(state->LTlifeExpDelta[a][k][sex], 0);
            }
        }
    }
}

// A positive indicator or delta means the scenario rates lie below the baseline; the baseline
// column of the deltas is compared with itself and stays 0.
TEST_F(YearsOfLife, LowerRatesGivePositiveIndicatorsAndDeltas) {
    testing::setGroups(*state, 2, fiveYearGroups(0, 20));
    run();
    for (int t = 0; t < 10; ++t) {
        for (int sc = 0; sc < 3; ++sc) EXPECT_GT(T(t, sc, 2), 0) << "T" << t << " scenario " << sc;
    }
    for (int a = 1; a <= 100; ++a) {
        EXPECT_EQ(state->LTlifeExpDelta[a][0][2], 0);
        for (int k = 1; k < 4; ++k) EXPECT_GT(state->LTlifeExpDelta[a][k][2], 0) << a;
    }
    // The upper bound of beta lowers the rates most.
    EXPECT_GT(T(0, 2, 2), T(0, 0, 2));
    // Because the concentration difference is negative here, the larger beta gives the smaller
    // relative risk, which orders the three scenarios.
    EXPECT_GT(T(0, 0, 2), T(0, 1, 2));
    // Per 100,000 of the start population.
    const double popAll = gl_LTpopulationBelowAge(*state, 2, 1, 3, 121.0);
    EXPECT_DOUBLE_EQ(T(3, 0, 2), 100000 * T(0, 0, 2) / popAll);
    EXPECT_DOUBLE_EQ(T(9, 1, 2), 100000 * T(8, 1, 2) / popAll);
    EXPECT_DOUBLE_EQ(T(4, 2, 2), 100000 * T(1, 2, 2) / gl_LTpopulationBelowAge(*state, 2, 1, 3, 65.0));
}

// With no population below 65, the test expects the divisor to be 1 rather than 0, so T4 and T5
// come out 0 and stay finite.
TEST_F(YearsOfLife, DataFrom65HaveNothingBelow65Or10) {
    testing::setGroups(*state, 1, fiveYearGroups(65, 7));
    run();
    EXPECT_EQ(gl_LTpopulationBelowAge(*state, 1, 1, 3, 65.0), 1.0);
    EXPECT_EQ(gl_LTpopulationBelowAge(*state, 1, 1, 3, 10.0), 1.0);
    for (int sc = 0; sc < 3; ++sc) {
        EXPECT_EQ(T(1, sc, 1), 0);
        EXPECT_EQ(T(2, sc, 1), 0);
        EXPECT_EQ(T(4, sc, 1), 0);
        EXPECT_EQ(T(5, sc, 1), 0);
        EXPECT_GT(T(0, sc, 1), 0);
    }
}

TEST_F(YearsOfLife, DataFrom10HaveNothingBelow10) {
    testing::setGroups(*state, 1, fiveYearGroups(10, 10));
    run();
    EXPECT_EQ(gl_LTpopulationBelowAge(*state, 1, 1, 3, 10.0), 1.0);
    EXPECT_GT(gl_LTpopulationBelowAge(*state, 1, 1, 3, 65.0), 1.0);
    for (int sc = 0; sc < 3; ++sc) {
        EXPECT_EQ(T(2, sc, 1), 0);
        EXPECT_EQ(T(5, sc, 1), 0);
        EXPECT_GT(T(1, sc, 1), 0);
    }
}

// Zero deaths give a rate of 0 and a survival ratio of 1, so life expectancy counts the rows left:
// 121 - a for 120 rows, and 11 - a for the ten rows of ages 50..59.
TEST_F(YearsOfLife, LifeExpectancyWithoutDeathsIsTheCellsLeft) {
    testing::setGroups(*state, 1, {{0, 119, 120000}});
    testing::setGroups(*state, 2, {{50, 59, 1000}});
    run();
    for (int a = 1; a <= 120; ++a) EXPECT_DOUBLE_EQ(state->LTlifeExp[a][0][1], std::min(120 - a + 1, 120)) << a;
    for (int a = 1; a <= 10; ++a) EXPECT_DOUBLE_EQ(state->LTlifeExp[a][0][2], 10 - a + 1);
}

TEST_F(YearsOfLife, LastRowLivesHalfOfItsLastYear) {
    testing::setGroups(*state, 1, fiveYearGroups(0, 20));
    run();
    const double m = state->LTempirical[20][kLTRateAll][1];
    EXPECT_DOUBLE_EQ(state->LTlifeExp[100][0][1], 2 / (2 + m));
}

// Matrices 1 and 9 are the baseline and lower-scenario deaths; the year column 1 holds the start
// year.
TEST_F(YearsOfLife, StartYearDeathsValuedWithLifeExpectancy) {
    testing::setGroups(*state, 1, fiveYearGroups(0, 20));
    run();
    double t8 = 0;
    for (int a = 1; a <= 100; ++a) {
        t8 += (state->LTmatrices(1, a, 1, 1) - state->LTmatrices(9, a, 1, 1)) * state->LTlifeExp[a][2][1];
    }
    EXPECT_NEAR(T(8, 1, 1), t8, 1e-9 * std::abs(t8));
}

// Sex 2 has no data, so the run leaves T0..T7 as they were but writes 0 into T8 and T9.
TEST_F(YearsOfLife, ASexWithoutDataKeepsItsIndicatorsButLosesT8AndT9) {
    for (int t = 0; t < 10; ++t) state->LTsummary[t][1][2] = 7;
    testing::setGroups(*state, 1, fiveYearGroups(0, 20));
    run();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(T(t, 1, 2), 7);
    EXPECT_EQ(T(8, 1, 2), 0);
    EXPECT_EQ(T(9, 1, 2), 0);
}

// Without deaths each cell holds 1000 (120000 over 120 ages, with births equal to age row 1), so
// each sum is 1000 times the number of cells it counts.
TEST_F(YearsOfLife, CohortSumStaysInsideTheTable) {
    testing::setGroups(*state, 1, {{0, 119, 120000}});
    run();
    EXPECT_DOUBLE_EQ(gl_LTcohortSum(*state, 1, 1, 1, 2), 120 * 1000);
    EXPECT_DOUBLE_EQ(gl_LTcohortSum(*state, 1, 100, 1, 2), 21 * 1000);   // columns 100..120
    EXPECT_DOUBLE_EQ(gl_LTcohortSum(*state, 110, 1, 1, 2), 11 * 1000);   // rows 110..120
    EXPECT_EQ(gl_LTlifeExpectancy(*state, 1, 1, 2, 2, 3), 0);            // female: no entrants
}

TEST_F(YearsOfLife, AdvancedRunStartsThePollutionChangeInTheStartYear) {
    testing::setGroups(*state, 1, fiveYearGroups(0, 20));
    auto& s = state->LTRRsettings;
    s.percPollFromYear = 1990;  // without the advanced settings the year is left alone
    run();
    EXPECT_EQ(s.percPollFromYear, 1990);

    s.advanced = true;
    s.percPoll = 90;
    s.X_reference = 0;
    run();
    EXPECT_EQ(s.percPollFromYear, 2020);
    // The start year has the level of one year's change, not of the 31 years since 1990.
    const double m = state->LTempirical[1][kLTRateAll][1];
    // Matrix 4 is the central rate; with cause 0 it is m times the relative risk, and the
    // difference is 0.9 times the mean of 25 minus a reference of 0.
    EXPECT_NEAR(state->LTmatrices(4, 1, 1, 1), m * std::exp(0.00602 * 0.9 * 25), 1e-15);
}

TEST_F(YearsOfLife, FailedCheckStopsTheChainBeforeTheSimulation) {
    testing::setGroups(*state, 1, fiveYearGroups(0, 20));
    run();
    const double before = T(0, 0, 1);
    state->LTRRsettings.X_reference = 90;
    state->LTempirical[1][kLTRateAll][1] = 0.5;
    EXPECT_FALSE(ltRunCalculation(*state, log.sink(), nullptr));
    EXPECT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(T(0, 0, 1), before);
}

// Inputs that pass every check but give values a double cannot hold end the run with one message,
// and no sex keeps results: 1e307 people per age group overflow the sums of the summary, and a
// huge weight of late years overflows only person-years that no summary or life expectancy reads.
TEST_F(YearsOfLife, ResultsThatADoubleCannotHoldEndTheRunWithoutResults) {
    // The death counts are scaled with the population, so the rates stay as before and only the
    // counts overflow.
    const std::vector<std::string> notFinite = {
        "CALCULATION IMPOSSIBLE: the results are not finite numbers: values of the input data are too large!"};
    std::vector<testing::AgeGroup> crowded = fiveYearGroups(0, 20);
    for (testing::AgeGroup& g : crowded) {
        const double scale = 1e307 / g.population;
        g = {g.from, g.until, 1e307, g.deathsAll * scale, g.deathsCardio * scale, g.deathsLCA * scale};
    }
    testing::setGroups(*state, 1, crowded);
    EXPECT_FALSE(ltRunCalculation(*state, log.sink(), nullptr));
    EXPECT_EQ(log.messages, notFinite);
    EXPECT_FALSE(state->LTresultValid[1]);

    log.messages.clear();
    testing::setGroups(*state, 1, fiveYearGroups(0, 20));
    auto& s = state->LTRRsettings;
    s.advanced = true;
    s.weightYears = 1e308;  // from 2120: no cohort of the 100 single ages is followed that far
    s.weightYearsFromYear = 2120;
    s.weightYearsUntilYear = 2200;
    EXPECT_FALSE(ltRunCalculation(*state, log.sink(), nullptr));
    EXPECT_EQ(log.messages, notFinite);
    EXPECT_FALSE(state->LTresultValid[1]);
    // Age row 1 in year column 101 is a newborn cohort: 2 * 1e308 * N / (2 + R) overflows to
    // infinity.
    EXPECT_EQ(state->LTmatrices(ltMatrixNumber(0, kLTRolePersonYears), 1, 101, 1), INFINITY);

    log.messages.clear();
    // With a weight of 1e300 the person-years products stay below the largest double, so the same
    // run succeeds.
    s.weightYears = 1e300;
    run();
    EXPECT_TRUE(state->LTresultValid[1]);
}

}  // namespace
}  // namespace lifetables
