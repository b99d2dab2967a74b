#pragma once
// What the tests of the file layer share: a write of one line, the message of a failed save, a
// scratch folder with a data file to save, and TMPDIR set for a test.
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "runtime/Errors.h"
#include "runtime/TextFile.h"
#include "runtime/testing/ScratchFolder.h"

namespace runtime::testing {

inline void writeNew(TextWriter& w) { w.writeln("new"); }

// The message of the InOutError that `save` throws; "" without one.
inline std::string failure(const std::function<void()>& save) {
    try {
        save();
    } catch (const InOutError& e) {
        return e.what();
    }
    return "";
}

// TMPDIR names `folder` for the life of the object.
class TempFolderSetting {
public:
    explicit TempFolderSetting(const std::string& folder) {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TempFolderSetting() { old_ ? ::setenv("TMPDIR", old_->c_str(), 1) : ::unsetenv("TMPDIR"); }

private:
    std::optional<std::string> old_;
};

// A folder holding "data_rec.dat" ("original" and CR LF) to save, through "rec.tmp" where a
// save takes a fixed temporary name.
class ReplaceFile : public ::testing::Test {
protected:
    void SetUp() override {
        target = dir.write("data_rec.dat", "original\r\n");
        temp = dir.file("rec.tmp");
    }
    std::string contents() { return dir.read("data_rec.dat"); }
    runtime::testing::ScratchFolder dir;
    std::string target;
    std::string temp;
};
using RewriteFile = ReplaceFile;

}  // namespace runtime::testing
