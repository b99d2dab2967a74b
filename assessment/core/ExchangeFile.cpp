/*
 * Moves a whole data set between the working directory and one exchange file. An export takes the
 * five files from exchangeSources, reads them all, then writes each with a header line and an end
 * mark. A load splits a file into sections by position with readExchangeFile, and
 * loadExchangeSections stages them into exchangeTargets and commits them together.
 * finishInterruptedExchangeLoad settles a load that a journal shows was cut short. Files of the
 * earlier version are recognised by the blank count of the parameter section, and their data file
 * gets its pollutant indices shifted.
 */
#include "assessment/core/ExchangeFile.h"

#include <algorithm>

#include "assessment/core/AssessmentState.h"
#include "assessment/core/DataFile.h"
#include "assessment/core/ParameterFile.h"
#include "assessment/core/RecordLine.h"
#include "assessment/core/SupplierFile.h"
#include "runtime/Errors.h"
#include "runtime/Files.h"
#include "runtime/LoadJournal.h"
#include "runtime/TextFile.h"

namespace assessment {

namespace {

constexpr std::size_t kEarlierVersionBlanks = 10;
constexpr std::int32_t kEarlierNo2Index = 7;

// The parameter file of an export: the user's "params.tab", else a "params.tav" copied into the
// working directory, else the program folder's defaults, which the screens then read. A user who
// never saved parameters exports the defaults in use.
std::string exportedParameterFile(const AssessmentState& state) {
    const std::string userParameters = state.work_dir + kUserParameterFile;
    if (runtime::fileExists(userParameters)) return userParameters;
    const std::string copiedDefaults = state.work_dir + kDefaultParameterFile;
    // With no start_dir, the working directory's params.tav is named even when absent;
    // writeExchangeFile then fails reading it before the target is touched.
    if (runtime::fileExists(copiedDefaults) || state.start_dir.empty()) return copiedDefaults;
    return runtime::withTrailingSlash(state.start_dir) + kDefaultParameterFile;
}

}  // namespace

ExchangePaths exchangeSources(const AssessmentState& state) {
    // Only the parameter entry differs from the targets, so positions still line up section for
    // section.
    ExchangePaths sources = exchangeTargets(state);
    sources[kParameterSection] = exportedParameterFile(state);
    return sources;
}

ExchangePaths exchangeTargets(const AssessmentState& state) {
    // The order here fixes the section order of every exchange file: location, endpoint,
    // parameter, supplier, data.
    return {state.work_dir + "town.tab", state.work_dir + kEndpointFile, state.work_dir + kUserParameterFile,
            supplierFilePath(state.work_dir), state.data_file};
}

namespace {

// The refusal of a target of a load, naming it.
runtime::InOutError targetRefused(const std::string& target, const runtime::InOutError& error) {
    std::string reason = error.what();
    // A period is added only when missing, so "File access denied" becomes "File access denied."
    // before the next sentence.
    if (reason.empty() || reason.back() != '.') reason += '.';
    return runtime::InOutError(error.code(),
                               "\"" + target + "\" cannot be written: " + reason + " No working file is changed.");
}

}  // namespace

// Staging all five targets comes before commit. A throw while staging any of them therefore leaves
// every working file untouched, and the error is renamed after that target.
void loadExchangeSections(const ExchangePaths& targets,
                          const std::array<SectionLines, kExchangeSectionCount>& sections) {
    // The journal of the load lies in the working directory, the folder of the location file.
    runtime::StagedFiles staged(targets[0].substr(0, targets[0].rfind('/') + 1));
    for (std::size_t i = 0; i < targets.size(); ++i) {
        try {
            staged.stage(targets[i], [&lines = sections[i]](runtime::TextWriter& out) {
                for (const std::string& line : lines) out.writeln(line);
            });
        } catch (const runtime::InOutError& error) {
            throw targetRefused(targets[i], error);
        }
    }
    staged.commit();
}

std::string finishInterruptedExchangeLoad(const std::string& workDir, const std::string& dataFile) {
    std::vector<std::string> others;
    // The data file may lie outside the working directory, so its folder is swept as well; with no
    // data file only workDir is.
    if (!dataFile.empty()) others.push_back(dataFile.substr(0, dataFile.rfind('/') + 1));
    const runtime::InterruptedLoad load = runtime::finishInterruptedLoad(workDir, others);
    const std::string cut = "A load of a data set into the working directory " + workDir + " was cut short. ";
    // Unfinished breaks out of the switch and gets the longer message below, which names the
    // journal.
    switch (load.end) {
        case runtime::LoadEnd::None: return "";
        case runtime::LoadEnd::Completed:
            return cut + "It has now been completed: the working files hold the loaded data.";
        case runtime::LoadEnd::Undone:
            return cut + "It has now been undone: the working files are as they were before it.";
        case runtime::LoadEnd::Unfinished: break;
    }
    return cut + "It could be neither completed nor undone (" + load.failure +
           "), so the working files may be of two data sets. " + load.journal + " lists them.";
}

void writeExchangeFile(const std::string& target, const ExchangePaths& sources) {
    std::array<SectionLines, kExchangeSectionCount> sections;
    // Every source is read before rewriteFile starts, so an unreadable source throws with the
    // target untouched.
    for (std::size_t i = 0; i < sources.size(); ++i) sections[i] = runtime::readAllLines(sources[i]);
    runtime::rewriteFile(target, [&](runtime::TextWriter& out) {
        for (std::size_t i = 0; i < sources.size(); ++i) {
            out.writeln(sources[i]);
            for (const std::string& line : sections[i]) out.writeln(line);
            out.writeln(kExchangeEndMark);
        }
    });
}

std::optional<std::array<SectionLines, kExchangeSectionCount>> readExchangeFile(const std::string& path) {
    runtime::TextReader in(path);
    std::array<SectionLines, kExchangeSectionCount> sections;
    for (SectionLines& section : sections) {
        // The header line counts as the line last read: a header "EOF" ends its section at once.
        std::string line = in.readLine(std::string::npos);
        while (line != kExchangeEndMark) {
            // The end-of-file check comes before each read, so a file ending before its mark
            // yields no sections at all rather than a short one.
            if (in.eof()) return std::nullopt;
            line = in.readLine(std::string::npos);
            if (line != kExchangeEndMark) section.push_back(line);
        }
    }
    return sections;
}

void writeSectionFile(const std::string& target, const SectionLines& lines) {
    // The scratch copy lies in the target's own folder.
    runtime::replaceFile(target, tempFileBeside(target), [&lines](runtime::TextWriter& out) {
        for (const std::string& line : lines) out.writeln(line);
    });
}

bool isEarlierVersionParameters(const SectionLines& parameterLines) {
    if (parameterLines.empty()) return false;
    const std::string& first = parameterLines.front();
    // Blanks are counted anywhere in the first line, not fields; an empty section is never taken
    // as earlier.
    return static_cast<std::size_t>(std::count(first.begin(), first.end(), ' ')) == kEarlierVersionBlanks;
}

std::int32_t convertEarlierPollutant(std::int32_t pollutant) {
    // For example, 3 and 7 stay as they are, and 8 becomes 9.
    return pollutant > kEarlierNo2Index ? pollutant + 1 : pollutant;
}

void convertEarlierDataFile(const std::string& dataFile, const std::string& tempPath) {
    std::vector<std::string> converted;
    // Every line is read and converted inside the read step, before the copy is begun, so a bad
    // line leaves the original file whole.
    const auto read = [&] {
        runtime::TextReader in(dataFile);
        AqRecord record;
        while (!in.eof()) {
            readRecordFields(in, record);
            in.readln();
            record[kFieldPollutant] = convertEarlierPollutant(record[kFieldPollutant]);
            converted.push_back(formatRecordLine(record));
        }
    };
    runtime::editFile(dataFile, tempPath, read, [&converted](runtime::TextWriter& out) {
        for (const std::string& line : converted) out.writeln(line);
    });
}

}  // namespace assessment
