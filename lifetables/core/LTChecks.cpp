/*
 * Checks the life-table inputs before a calculation and its results after it, and derives the
 * relative risks that the calculation uses. Every check reads and writes one shared LTState,
 * reports each problem through ltShowMessage, and clears the caller's ok flag. The entry checks
 * proc_LTRRAtLevel, proc_LTCheckParameterLines and proc_LTCheckData first set ok to true and then
 * go on after a failure, so one call can report several problems. ltCheckResultsFinite only ever
 * clears ok, so it keeps earlier failures. Relative risks are exp(slope * x), where the slope is
 * beta, or beta shifted by kLTSeFactor standard errors for the lower and upper columns.
 */
#include "lifetables/core/LTChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "lifetables/core/LTTrunc.h"
#include "runtime/NumberText.h"

namespace lifetables {
namespace {

// The concentration step of the stored risks: the "per 10 units" risks are exp(slope * 10).
constexpr double kConcentrationStep = 10.0;

// All three risk columns must be above 0. A NaN fails the comparison, so it counts as not
// supplied.
bool relativeRisksSupplied(const LTState& state, int cause) {
    return state.LTRRvector[5][cause] > 0 && state.LTRRvector[6][cause] > 0 && state.LTRRvector[7][cause] > 0;
}

// The single-age rows that the data lines of a sex would fill: both the span from the first from
// age to the last until age and the sum of the lines' own spans.
std::int64_t singleAgeRowsNeeded(const LTState& state, int sex, int lines) {
    const auto& data = state.LTempirical;
    const std::int64_t span = ltDataAgeSpan(state, sex);
    std::int64_t rows = 0;
    for (int r = 1; r <= lines; ++r) {
        const std::int64_t n = ltSingleAgeSpan(data[r][kLTFromAge][sex], data[r][kLTUntilAge][sex]);
        // A negative line span counts as zero rows instead of lowering the sum.
        rows += std::max<std::int64_t>(n, 0);
    }
    // The larger of the two is compared with kLTMaxRows, so neither gaps nor overlaps between
    // lines can hide rows.
    return std::max(span, rows);
}

// The causes in use: cause 0 alone for effect 0, causes 1 and 2 otherwise.
int firstCauseInUse(const LTState& state) { return state.LTinfos.effect == 0 ? 0 : 1; }
int lastCauseInUse(const LTState& state) { return state.LTinfos.effect == 0 ? 0 : 2; }

const char* const kRiskColumnNames[] = {"RR", "RR lower", "RR upper"};

// A relative risk of the table (columns 5..7 of LTRRvector or LTRRatLevel) that the simulation
// cannot use: not finite (exp(10 * 100) for a beta of 100), or not above 0 (the death rates are
// divided by it). The message names the risk and its cause of death.
void checkRisk(double value, int column, int cause, const char* problem, const LTMessageSink& messages, bool& ok) {
    // NaN and infinity fail isfinite, and zero or a negative value fails value > 0.
    if (std::isfinite(value) && value > 0) return;
    ltShowMessage(messages, std::string("CALCULATION IMPOSSIBLE: ") + kRiskColumnNames[column - 5] + " of " +
                                LTcauseNames[static_cast<std::size_t>(cause)] + problem);
    // ok is only cleared, never set, so earlier failures stay reported.
    ok = false;
}

// Every value of the data lines in use, the rates included, is finite (a huge count divided by a
// tiny population is not).
void checkDataFinite(const LTState& state, int sex, int lines, const LTMessageSink& messages, bool& ok) {
    for (int r = 1; r <= lines; ++r) {
        for (int column = 1; column <= kLTEmpiricalColumns; ++column) {
            // At most one message per row: the break leaves the row at its first non-finite
            // column.
            if (std::isfinite(state.LTempirical[r][column][sex])) continue;
            ltShowMessage(messages, "CALCULATION IMPOSSIBLE: a value in matrix # " + runtime::intToStr(sex) +
                                        " line # " + runtime::intToStr(r) + " is not a finite number!");
            ok = false;
            break;
        }
    }
}

}  // namespace

// Only sexes with valid results are checked. It checks each summary value, the life expectancies
// and their deltas for all four scenarios at every row, and the matrices-finite flag. The loop
// stops at the first sex found not finite.
void ltCheckResultsFinite(LTState& state, const LTMessageSink& messages, bool& ok) {
    bool finite = true;
    for (int sex = 1; sex <= kLTSexCount && finite; ++sex) {
        if (!state.LTresultValid[sex]) continue;
        for (const auto& indicator : state.LTsummary)
            for (const auto& scenario : indicator) finite = finite && std::isfinite(scenario[sex]);
        for (int a = 1; a <= kLTMaxRows; ++a)
            for (int scenario = 0; scenario < 4; ++scenario)
                finite = finite && std::isfinite(state.LTlifeExp[a][scenario][sex]) &&
                         std::isfinite(state.LTlifeExpDelta[a][scenario][sex]);
        finite = finite && state.LTmatricesFinite[sex];
    }
    if (finite) return;
    ltShowMessage(messages, "CALCULATION IMPOSSIBLE: the results are not finite numbers: values of the input data "
                            "are too large!");
    // No sex keeps results that could be shown or written.
    for (int sex = 1; sex <= kLTSexCount; ++sex) state.LTresultValid[sex] = false;
    ok = false;
}

int ltUsedLines(const LTState& state, int sex) {
    // Clamps the line count into 0..kLTMaxRows, so a count of, for example, 500 still indexes
    // inside LTempirical.
    return std::clamp<std::int32_t>(state.LTlineCount[sex], 0, kLTMaxRows);
}

int ltUsedAgeRows(const LTState& state, int sex) {
    return std::clamp<std::int32_t>(state.LTageCount[sex], 0, kLTMaxRows);
}

std::int64_t ltDataAgeSpan(const LTState& state, int sex) {
    const auto& data = state.LTempirical;
    return ltSingleAgeSpan(data[1][kLTFromAge][sex], data[ltUsedLines(state, sex)][kLTUntilAge][sex]);
}

// Column 5 uses beta, column 6 beta - kLTSeFactor * se, and column 7 beta + kLTSeFactor * se. For
// example, b = 0.01 and x = 10 give exp(0.1) ≈ 1.105. The long double result is narrowed to
// double, and an overflow becomes infinity, which checkRisk reports.
double ltRelativeRisk(long double b, long double se, int rrColumn, long double x) {
    long double slope = b;
    if (rrColumn == 6) slope = b - kLTSeFactor * se;
    if (rrColumn == 7) slope = b + kLTSeFactor * se;
    return static_cast<double>(std::exp(slope * x));
}

void proc_LTComputeRRs(LTState& state, int cause) {
    // A cause outside 0..kLTCauseCount-1 is ignored without a message.
    if (cause < 0 || cause >= kLTCauseCount) return;
    auto& rr = state.LTRRvector;
    for (int column = 5; column <= 7; ++column)
        rr[column][cause] = ltRelativeRisk(rr[3][cause], rr[4][cause], column, kConcentrationStep);
}

// Columns 0..4 are copied first, so LTRRatLevel holds the beta values even when the settings are
// rejected. Both setting errors are reported before returning.
void proc_LTRRAtLevel(LTState& state, const LTMessageSink& messages, bool& ok) {
    ok = true;
    for (int column = 0; column <= 4; ++column) state.LTRRatLevel[column] = state.LTRRvector[column];

    const LTRRSettings& settings = state.LTRRsettings;
    // Written as !(lo < hi), so a NaN bound also counts as an error.
    if (!(settings.X_lo < settings.X_hi)) {
        ltShowMessage(messages, "ERROR: X_lo >= X_hi!");
        ok = false;
    }
    if (settings.X_reference < settings.X_lo || settings.X_reference > settings.X_hi) {
        ltShowMessage(messages, "ERROR: reference level " + runtime::floatToStr(settings.X_reference) +
                                    " not in [X_lo, X_hi] interval!");
        ok = false;
    }
    if (!ok) return;

    // The risks are taken at the distance from the mean to the reference. For example, reference
    // 20 and mean 15 give d = 5, and b = 0.01 gives exp(0.05). All causes are computed, but only
    // the causes in use are checked.
    const long double d = settings.X_reference - settings.meanAnnualConc;
    auto& rr = state.LTRRatLevel;
    for (int cause = 0; cause < kLTCauseCount; ++cause) {
        for (int column = 5; column <= 7; ++column)
            rr[column][cause] = ltRelativeRisk(rr[3][cause], rr[4][cause], column, d);
    }
    for (int cause = firstCauseInUse(state); cause <= lastCauseInUse(state); ++cause)
        for (int column = 5; column <= 7; ++column)
            checkRisk(rr[column][cause], column, cause,
                      " at the reference level is out of range: beta or se beta is too large for the distance "
                      "between X_reference and the mean annual concentration!",
                      messages, ok);
}

void proc_LTCheckParameterLines(const LTState& state, const LTMessageSink& messages, bool& ok) {
    ok = true;
    const std::int32_t effect = state.LTinfos.effect;
    // An effect outside the cause range returns at once, because the next check depends on the
    // effect being valid.
    if (effect < 0 || effect >= kLTCauseCount) {
        ltShowMessage(messages, "ERROR: unknown cause of death # " + runtime::intToStr(effect) + "!");
        ok = false;
        return;
    }
    if (effect != 0 && !state.LTcauseChecked[1] && !state.LTcauseChecked[2]) {
        ltShowMessage(messages, "ERROR: at least one parameter line must be checked!");
        ok = false;
    }
}

void proc_LTCheckData(LTState& state, const LTMessageSink& messages, bool& ok) {
    ok = true;
    std::int64_t lineSum = 0;
    for (int sex = 1; sex <= kLTSexCount; ++sex) {
        // A sex with no data lines is marked as having no valid result before any other check
        // runs.
        state.LTresultValid[sex] = state.LTlineCount[sex] > 0;
        // Summed in 64 bits, so two large 32-bit counts cannot overflow.
        lineSum += state.LTlineCount[sex];
    }
    if (lineSum <= 0) {
        ltShowMessage(messages, "CALCULATION IMPOSSIBLE: No empirical data entered!");
        ok = false;
    }

    const auto& data = state.LTempirical;
    for (int sex = 1; sex <= kLTSexCount; ++sex) {
        const int lines = ltUsedLines(state, sex);
        if (lines == 0) continue;
        for (int r = 2; r <= lines; ++r) {
            // Ages must join exactly: a line ending at 4 must be followed by one starting at 5.
            // Every break is reported.
            if (data[r - 1][kLTUntilAge][sex] + 1.0 != data[r][kLTFromAge][sex]) {
                ltShowMessage(messages, "CALCULATION IMPOSSIBLE: ages are not continuos in matrix # " +
                                            runtime::intToStr(sex) + " line # " + runtime::intToStr(r));
                ok = false;
            }
        }
        checkDataFinite(state, sex, lines, messages, ok);
        if (singleAgeRowsNeeded(state, sex, lines) > kLTMaxRows) {
            ltShowMessage(messages, "CALCULATION IMPOSSIBLE: the age groups of matrix # " + runtime::intToStr(sex) +
                                        " cover more than 120 single years of age!");
            ok = false;
        }
    }

    for (int cause = firstCauseInUse(state); cause <= lastCauseInUse(state); ++cause) {
        // A missing risk skips the finiteness check for that cause, so each cause gets one
        // message.
        if (!relativeRisksSupplied(state, cause)) {
            ltShowMessage(messages, "CALCULATION IMPOSSIBLE: (Some) relative risks not supplied!");
            ok = false;
            continue;
        }
        for (int column = 5; column <= 7; ++column)
            checkRisk(state.LTRRvector[column][cause], column, cause,
                      " per 10 units is not a finite number: beta or se beta is too large!", messages, ok);
    }
}

// True when any character is outside '0'..'9'. An empty text gives false.
bool gl_LTnotDigitsOnly(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char ch) { return ch < '0' || ch > '9'; });
}

}  // namespace lifetables
