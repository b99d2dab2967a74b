// The edges of a save: an in-place write cut short and finished by the next read or save, a file
// system that does not shorten a file, refuses writing or has no locks, and names that another
// program changes while a save runs.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/Errors.h"
#include "runtime/FileSteps.h"
#include "runtime/Files.h"
#include "runtime/Notices.h"
#include "runtime/TextFile.h"
#include "runtime/testing/ReadOnlyFolder.h"
#include "runtime/tests/files_fixture.h"

using namespace runtime;
namespace fs = std::filesystem;
using runtime::testing::failure;
using runtime::testing::ReplaceFile;
using runtime::testing::RewriteFile;
using runtime::testing::TempFolderSetting;
using runtime::testing::writeNew;

TEST_F(RewriteFile, InPlaceTheNewContentsWaitBesideTheFileNoMoreOpenThanIt) {
    ::chmod(target.c_str(), 0640);
    // The target's group is set to a shared group where there is one, else the effective group, so
    // the test can see that the save file takes the target's group and not just the process
    // default.
    ASSERT_EQ(::chown(target.c_str(), ::geteuid(), runtime::testing::sharedGroup().value_or(::getegid())), 0);
    struct stat saved {};
    std::string bytes;
    // At the step "write" the save file beside the target already holds the whole new contents, so
    // its mode, group and bytes are captured there, before it goes away.
    runtime::testing::onFileStep([&](const std::string& step) {
        if (step != "write" || !dir.exists("data_rec.dat.zelk-save")) return;
        ::stat(dir.file("data_rec.dat.zelk-save").c_str(), &saved);
        bytes = dir.read("data_rec.dat.zelk-save");
    });
    // With the rename refused, rewriteFile writes the target in place, and the new contents pass
    // through "data_rec.dat.zelk-save".
    runtime::testing::failNextRename(EPERM);  // the rename refused: written in place
    rewriteFile(target, writeNew);
    runtime::testing::onFileStep({});
    EXPECT_EQ(bytes, "new\r\n");
    EXPECT_EQ(saved.st_mode & 07777, 0640u);
    EXPECT_EQ(saved.st_gid, runtime::testing::sharedGroup().value_or(::getegid()));
    EXPECT_EQ(contents(), "new\r\n");
    // Once the in-place write ends, only the target is left in the folder.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"data_rec.dat"});
}

TEST_F(RewriteFile, ASaveCutShortIsFinishedByTheNextReadOrSaveOfTheFile) {
    const std::string towns = dir.write("town.tab", "old\r\n");
    // A whole save file stands for an in-place save killed after its save file was complete; the
    // ".part" file below stands for one killed while the save file itself was being written.
    dir.write("data_rec.dat.zelk-save", "saved\r\n");
    dir.write("town.tab.zelk-save.part", "half");  // killed while it was written
    // The first read of the target finishes the save: its lines become those of the save file, and
    // one notice names the target.
    EXPECT_EQ(readAllLines(target), std::vector<std::string>{"saved"});
    EXPECT_EQ(readAllLines(towns), std::vector<std::string>{"old"});
    EXPECT_EQ(runtime::takeNotices(),
              std::vector<std::string>{"The save of " + target + " was cut short; it has been finished."});
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"data_rec.dat", "town.tab"}));
    // A save of the file finishes it first: no save file outlives a newer save.
    dir.write("data_rec.dat.zelk-save", "saved\r\n");
    // This save finds the waiting save file, finishes it first and gives one notice, then writes
    // its own contents.
    replaceFile(target, temp, writeNew);
    EXPECT_EQ(runtime::takeNotices().size(), 1u);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"data_rec.dat", "town.tab"}));
    // One that a user who may not write the file made is left as it is.
    const std::string foreign = dir.write("town.tab.zelk-save", "foreign\r\n");
    // The save file now belongs to a second user who may not write town.tab (0644), so neither a
    // read nor finishInterruptedSaves applies or removes it.
    ASSERT_EQ(::chown(foreign.c_str(), runtime::testing::kSecondUser, runtime::testing::kSecondUser), 0);
    ::chmod(towns.c_str(), 0644);
    EXPECT_EQ(readAllLines(towns), std::vector<std::string>{"old"});
    EXPECT_TRUE(runtime::finishInterruptedSaves(dir.dir()).empty());
    EXPECT_TRUE(dir.exists("town.tab.zelk-save"));
}

TEST_F(RewriteFile, AFileSystemThatDoesNotShortenTheFileFailsTheSaveAndThePreviousBytesComeBack) {
    const TempFolderSetting tmp(dir.subfolder("keep"));
    const std::string message =
        target + ": the file system did not shorten the file; the previous contents are put back.";
    // Both in-place routes are run: the save file (rename refused) and the recovery file in TMPDIR
    // (no temporary could be made); on each, the shortening is made to do nothing.
    for (const bool saveFile : {true, false}) {
        saveFile ? runtime::testing::failNextRename(EPERM) : runtime::testing::failNextTempCreate();
        runtime::testing::ignoreNextTruncate();
        EXPECT_EQ(failure([&] { rewriteFile(target, writeNew); }), message) << saveFile;
        EXPECT_EQ(contents(), "original\r\n") << saveFile;
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"data_rec.dat", "keep"}));
}

TEST_F(ReplaceFile, AReadOnlyFileSystemSaysSo) {
    // The access check fails with EROFS, so the message is the system's text for that error and
    // the target stays untouched.
    runtime::testing::failNextAccessCheck(EROFS);
    EXPECT_EQ(failure([&] { replaceFile(target, temp, writeNew); }), "Read-only file system");
    EXPECT_EQ(contents(), "original\r\n");
}

TEST_F(ReplaceFile, WithoutLocksInTheFileSystemTheSaveGoesOn) {
    const files::Descriptor other(::open(target.c_str(), O_RDONLY));
    // This lock comes from a separate open of the file; once the lock calls fail with ENOLCK or
    // EOPNOTSUPP, the save goes on unlocked and ends without an InOutError.
    ASSERT_EQ(::flock(other.get(), LOCK_EX), 0);  // a lock that such a file system would not see
    for (const int error : {ENOLCK, EOPNOTSUPP}) {
        runtime::testing::failLocks(error);
        EXPECT_EQ(failure([&] { replaceFile(target, temp, writeNew); }), "") << error;
    }
    // An error of 0 lets lock calls run normally again.
    runtime::testing::failLocks(0);
    EXPECT_EQ(contents(), "new\r\n");
}

TEST_F(RewriteFile, AfterAWaitForTheLockTheNewFileUnderTheNameIsLocked) {
    const TempFolderSetting tmp(dir.subfolder("keep"));
    int other = ::open(target.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    runtime::testing::onFileStep([&](const std::string& step) {
        // The test `other < 0` makes the swap happen only at the first wait. After it, the lock
        // must be taken on the file now under the name, and that file is the one rewritten.
        if (step != "wait for lock" || other < 0) return;
        // Another save puts its new file in place and lets the old one go.
        fs::rename(dir.write("other", "another save's\r\n"), target);
        ::close(std::exchange(other, -1));
    });
    runtime::testing::failNextTempCreate();
    EXPECT_EQ(failure([&] { rewriteFile(target, writeNew); }), "");
    runtime::testing::onFileStep({});
    EXPECT_EQ(contents(), "new\r\n");
}

TEST_F(ReplaceFile, WhatTheRenameLeavesUnderTheNameIsCheckedAndATemporaryIsRemovedOnlyWhileItIsOurs) {
    runtime::testing::onFileStep([&](const std::string& step) {
        // After the rename, another program's file is put under the name; the layer's check of
        // what is there fails the save and leaves that file in place.
        if (step == "renamed") fs::rename(dir.write("other", "another program's"), target);
    });
    EXPECT_EQ(failure([&] { replaceFile(target, temp, writeNew); }),
              "File access denied. " + temp + " was replaced while it was written.");
    runtime::testing::onFileStep({});
    EXPECT_EQ(contents(), "another program's");
    // A failed write leaves a file that took the temporary name meanwhile.
    EXPECT_EQ(failure([&] {
                  replaceFile(target, temp, [&](TextWriter&) {
                      // The writer moves the temporary away and another save takes the name
                      // "rec.tmp", so the cleanup after the failure must leave that new file
                      // alone.
                      fs::rename(temp, dir.file("moved"));
                      dir.write("rec.tmp", "another save's");
                      throw InOutError(kDiskFull);
                  });
              }),
              "Disk full");
    EXPECT_EQ(dir.read("rec.tmp"), "another save's");
}

TEST_F(ReplaceFile, ANewWorkingFileReplacesNothingThatAnotherProgramMadeMeanwhile) {
    runtime::testing::onFileStep([&](const std::string& step) {
        // A file made under the name during the write is kept: createFileUnlessExists returns
        // false and leaves no temporary behind.
        if (step == "write") dir.write("data_sup.tab", "another program's");
    });
    EXPECT_FALSE(createFileUnlessExists(dir.file("data_sup.tab"), writeNew));
    runtime::testing::onFileStep({});
    EXPECT_EQ(dir.read("data_sup.tab"), "another program's");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"data_rec.dat", "data_sup.tab"}));
}
