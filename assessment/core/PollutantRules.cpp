/*
 * Classifies a pollutant by its name alone, using exact comparisons and substring tests, to pick
 * units and the kind of statistics. intervalForPollutant applies the same tests to a name it looks
 * up by index.
 */
#include "assessment/core/PollutantRules.h"

#include "assessment/core/AssessmentState.h"

namespace assessment {

namespace {
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
std::string micrograms() { return "\u00B5g/m3"; }
}  // namespace

std::string concentrationUnit(std::string_view pollutant) {
    if (pollutant == "CO") return "mg/m3";
    if (pollutant == "B(a)P") return "ng/m3";
    return micrograms();
}

std::string parametersScreenUnit(std::string_view pollutant) { return pollutant == "CO" ? "mg/m3" : micrograms(); }

bool countsHours(std::string_view pollutant) { return pollutant == "CO"; }

std::string captureUnit(std::string_view pollutant) { return countsHours(pollutant) ? "hours" : "days"; }

std::string classCountUnit(std::string_view pollutant) {
    // The per-mille unit is checked first, so "PM10 long term" gets it even though its capture
    // unit would be days.
    if (isLongTerm(pollutant) || isAnnualOnly(pollutant)) return " \u2030population";
    return captureUnit(pollutant);
}

bool isLongTerm(std::string_view pollutant) { return contains(pollutant, "long term"); }

bool isAnnualOnly(std::string_view pollutant) { return pollutant == "Pb" || pollutant == "B(a)P"; }

bool isDaily(std::string_view pollutant) {
    return pollutant == "SO2" || pollutant == "NO2 (daily avg)" || pollutant == "TSP" || pollutant == "BS" ||
           contains(pollutant, "PM") || isLongTerm(pollutant);
}

bool isHourly(std::string_view pollutant) { return contains(pollutant, "O3") || pollutant == "NO2 (1 hour avg)"; }

// Any "8" in the name counts: "O3 (8 hour avg)" gives 8, and every name without an 8 gives 1.
int maximumHours(std::string_view pollutant) { return contains(pollutant, "8") ? 8 : 1; }

// The range check keeps the lookup inside kPollutantNames. "CO" is tested before long term: index
// 9 ("CO") gives 2 and index 12 ("PM10 long term") gives 1, as the tests expect.
std::int32_t intervalForPollutant(std::int32_t pollutant) {
    if (pollutant < 0 || pollutant >= kPollutantCount) return 0;
    const std::string_view name = kPollutantNames[static_cast<std::size_t>(pollutant)];
    if (countsHours(name)) return 2;
    if (isLongTerm(name)) return 1;
    return 0;
}

}  // namespace assessment
