/*
 * Reads, looks up and rewrites the parameter table, a text file with one record per line:
 * pollutant and endpoint codes, four reals and three integers. The file in use is held in the
 * state as text_file3, bound to the user's file in the working directory when one exists and
 * otherwise to the default in the start directory. getData scans the bound file for one pollutant
 * and endpoint. saveParameters writes the bound file's records, with one replaced or appended,
 * into the user file and rebinds to it. copyDefaultParameters overwrites the user file from the
 * defaults; every write goes through formatParamLine, so lines are reformatted rather than copied
 * byte for byte.
 */
#include "assessment/core/ParameterFile.h"

#include <cmath>
#include <limits>

#include "assessment/core/AssessmentState.h"
#include "assessment/core/DataFile.h"
#include "assessment/core/ReadStops.h"
#include "runtime/Errors.h"
#include "runtime/Files.h"
#include "runtime/NumberText.h"
#include "runtime/TextFile.h"

namespace assessment {

namespace {

// Reads the real as a long double and narrows it only after checking that it fits a float: an
// infinity or 1e39 throws kInvalidNumericInput, while 3e38 passes and is cast.
float readSingle(runtime::TextReader& in) {
    const long double value = in.readReal();
    // A value that a 32-bit float cannot hold is no number of this file.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        throw runtime::InOutError(runtime::kInvalidNumericInput);
    return static_cast<float>(value);
}

// Writes one formatted line per record, in the order of the vector.
void writeRecords(runtime::TextWriter& out, const std::vector<ParamFileRecord>& records) {
    for (const ParamFileRecord& record : records) out.writeln(formatParamLine(record.line()));
}

}  // namespace

// Flattens a record into the line layout: the four reals and two integers come from values, framed
// by the record's own pollutant, endpoint and interval.
ParamLine ParamFileRecord::line() const {
    return ParamLine{pollutant, endpoint, values.incidence, values.rr, values.rr_lower, values.rr_upper,
                     values.cut_off, values.certainty, interval};
}

// Writes the nine fields in the order readParamRecord reads them, separated by single blanks with
// none at the end: two integers, the four reals in formatExponent23's notation, then three
// integers. The reserve only sizes the buffer.
std::string formatParamLine(const ParamLine& line) {
    std::string text;
    text.reserve(120);
    text += std::to_string(line.pollutant) + ' ';
    text += std::to_string(line.endpoint) + ' ';
    for (long double real : {line.incidence, line.rr, line.rr_lower, line.rr_upper}) {
        text += runtime::formatExponent23(real);
        text += ' ';
    }
    text += std::to_string(line.cut_off) + ' ';
    text += std::to_string(line.certainty) + ' ';
    text += std::to_string(line.interval);
    return text;
}

// Reads the nine fields in file order and then skips the rest of the line, so any text after the
// interval field is dropped. A real that does not fit a float throws from readSingle.
ParamFileRecord readParamRecord(runtime::TextReader& in) {
    ParamFileRecord record;
    record.pollutant = in.readInteger();
    record.endpoint = in.readInteger();
    record.values.incidence = readSingle(in);
    record.values.rr = readSingle(in);
    record.values.rr_lower = readSingle(in);
    record.values.rr_upper = readSingle(in);
    record.values.cut_off = in.readInteger();
    record.values.certainty = in.readInteger();
    record.interval = in.readInteger();
    in.readln();
    return record;
}

// Consumes every empty line before the next record and reports whether only the end of the file is
// left. Blank lines between or after records are therefore never read as records, and a file
// holding only blank lines has none.
bool noMoreParamRecords(runtime::TextReader& in) {
    while (!in.eof() && in.eoln()) in.readln();
    return in.eof();
}

std::vector<ParamFileRecord> readParamFile(const std::string& path) {
    runtime::TextReader in(path);
    std::vector<ParamFileRecord> records;
    while (!noMoreParamRecords(in)) records.push_back(readParamRecord(in));
    return records;
}

// The user's file in the working directory wins over the shipped default in the start directory.
// withTrailingSlash lets either directory be given with or without a final slash, and nullopt
// means neither file exists.
std::optional<std::string> boundParameterFile(const std::string& workDir, const std::string& startDir) {
    const std::string user = runtime::withTrailingSlash(workDir) + kUserParameterFile;
    if (runtime::fileExists(user)) return user;
    const std::string shipped = runtime::withTrailingSlash(startDir) + kDefaultParameterFile;
    if (runtime::fileExists(shipped)) return shipped;
    return std::nullopt;
}

// On false, text_file3 keeps its earlier value.
bool bindParameterFile(AssessmentState& state) {
    const auto bound = boundParameterFile(state.work_dir, state.start_dir);
    if (!bound) return false;
    state.text_file3 = *bound;
    return true;
}

// interval_index is reset first, so a file without records leaves it 0. Each record read
// overwrites param_record, rec_endpoint and interval_index before the match test. On a match they
// hold that record, and the first match wins; on a miss they hold the file's last record. An empty
// endpointCode never matches, so the whole file is read and false returned.
bool getData(AssessmentState& state, std::int32_t pollutant, std::optional<std::int32_t> endpointCode) {
    state.interval_index = 0;
    runtime::TextReader in(state.text_file3);
    while (!noMoreParamRecords(in)) {
        const ParamFileRecord record = readParamRecord(in);
        state.param_record = record.values;
        state.rec_endpoint = record.endpoint;
        state.interval_index = record.interval;
        if (record.pollutant == pollutant && endpointCode && record.endpoint == *endpointCode) return true;
    }
    return false;
}

void saveParameters(AssessmentState& state, const ParamLine& saved) {
    const std::string target = runtime::withTrailingSlash(state.work_dir) + kUserParameterFile;
    // The save copies the bound file. A "params.tab" that is not the bound one (a reload ended
    // before it bound this directory's file) would get another file's records.
    if (state.text_file3 != target && runtime::fileExists(target))
        throw runtime::Error(rewriteRefusedMessage({target, 0, kReloadEndedReason}));
    state.file_name = target;
    state.tmp_name = tempFileIn(state.work_dir);
    std::vector<ParamFileRecord> records;
    // The reader callback loads the records from the bound file, which may still be the shipped
    // default; the writer callback then writes them into the target through tmp_name.
    runtime::editFile(
        target, state.tmp_name, [&] { records = readParamFile(state.text_file3); },
        [&](runtime::TextWriter& out) {
            bool replaced = false;
            // Every record with the saved pollutant and endpoint is replaced in place by the saved
            // line, and the others are rewritten as read. With records (2,0) and (3,1), saving
            // (3,1) rewrites the second line; saving (4,0) matches none and is appended as a
            // third.
            for (const ParamFileRecord& record : records) {
                if (record.pollutant == saved.pollutant && record.endpoint == saved.endpoint) {
                    out.writeln(formatParamLine(saved));
                    replaced = true;
                } else {
                    out.writeln(formatParamLine(record.line()));
                }
            }
            if (!replaced) out.writeln(formatParamLine(saved));
        });
    // Rebinding after the write makes later getData calls and saves read the user file, even when
    // this save started from the default.
    state.text_file3 = target;
}

// Overwrites the user file with the default records. file_name names the default file even when it
// is missing and false is returned.
bool copyDefaultParameters(AssessmentState& state) {
    const std::string shipped = runtime::withTrailingSlash(state.start_dir) + kDefaultParameterFile;
    state.file_name = shipped;
    if (!runtime::fileExists(shipped)) return false;
    const std::vector<ParamFileRecord> records = readParamFile(shipped);
    const std::string target = runtime::withTrailingSlash(state.work_dir) + kUserParameterFile;
    runtime::replaceFile(target, tempFileIn(state.work_dir),
                         [&](runtime::TextWriter& out) { writeRecords(out, records); });
    // interval_index takes the last record's interval. An empty default file leaves it unchanged,
    // yet the user file is still written and true returned.
    if (!records.empty()) state.interval_index = records.back().interval;
    return true;
}

}  // namespace assessment
