/*
 * Tests the save routines replaceFile, rewriteFile, createFileUnlessExists and refuseReplace. Each
 * test builds files in a scratch folder through the fixtures, runs a save, then checks the bytes,
 * the folder listing, the modes and the exact error text. Faults are injected through the testing
 * hooks (failNextTempCreate, failNextRename, failNextWriterClose, onFileStep and similar), which
 * are set just before the save they aim at. The fsync defined below lets a test record the order
 * of flushes, make chosen flushes fail with EIO, or overwrite a file as it is flushed; its globals
 * are shared by every test and are reset by the tests that set them. Some tests fork, or run their
 * saves as an unprivileged user, and skip themselves where that cannot be done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/Errors.h"
#include "runtime/FileSteps.h"
#include "runtime/Files.h"
#include "runtime/Notices.h"
#include "runtime/TextFile.h"
#include "runtime/testing/ReadOnlyFolder.h"
#include "runtime/testing/ScratchFolder.h"
#include "runtime/testing/SecondSave.h"
#include "runtime/tests/files_fixture.h"

using namespace runtime;
namespace fs = std::filesystem;

namespace {

// When not null, each fsync appends one entry here; a test points it at a local vector and sets it
// back to nullptr before that vector goes out of scope, or later flushes would write through a
// dangling pointer.
std::vector<std::string>* gSyncs = nullptr;  // "<file flushed>: <bytes of gWatched then>"
// The file whose whole contents are read at each recorded fsync, so an entry shows what this file
// held when some other file or folder was flushed.
std::string gWatched;
// Matched as a substring of the resolved path, so ".bak" fails the flush of any recovery file in
// any folder; empty turns it off.
std::string gFailSyncOf;       // an fsync of a file whose name holds this fails with EIO
// Compared for equality with the resolved path, so it must hold a canonical path; empty turns it
// off.
std::string gOverwriteOnSync;  // a file that an fsync of it finds overwritten with "X"

}  // namespace

// Every fsync of this test program passes here, so that a test sees what was flushed, and when.
extern "C" int fsync(int fd) {
    // Errors are swallowed: a descriptor with no /proc entry leaves the path empty, and the call
    // is still recorded and passed on.
    std::error_code ec;
    // The /proc link gives the path the descriptor was opened under, for a folder as well as a
    // file, which is why a recorded entry can name a folder.
    const fs::path flushed = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    // gWatched is read before the overwrite below, so the entry shows the bytes as they were
    // before this flush.
    if (gSyncs) gSyncs->push_back(flushed.string() + ": " + runtime::testing::readFile(gWatched));
    // The overwrite happens before the real flush, so the "X" is what reaches the disk, and any
    // read-back after it sees "X".
    if (!gOverwriteOnSync.empty() && flushed == gOverwriteOnSync) runtime::testing::writeFile(gOverwriteOnSync, "X");
    // The flush is reported as failed without the real fsync being called.
    if (!gFailSyncOf.empty() && flushed.string().find(gFailSyncOf) != std::string::npos) {
        errno = EIO;
        return -1;
    }
    // The system call is made by number because this definition takes the place of the library's
    // fsync; calling fsync here would call this function again.
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

using runtime::testing::failure;
using runtime::testing::ReplaceFile;
using runtime::testing::RewriteFile;
using runtime::testing::TempFolderSetting;
using runtime::testing::writeNew;

// `text` with the unpredictable parts of temporary and recovery names written as "XXXXXX".
std::string unpredictablePartsHidden(const std::string& text) {
    // Example: "data_rec.dat.a1B2c3.tmp" becomes "data_rec.dat.XXXXXX.tmp"; "data_rec.dat.1.tmp"
    // has no six-character part and stays as it is.
    return std::regex_replace(text, std::regex("\\.[A-Za-z0-9]{6}\\.(tmp|bak)"), ".XXXXXX.$1");
}

// fs::status follows links, so for a link this gives the bits of the file the link names.
fs::perms modeOf(const std::string& path) { return fs::status(path).permissions(); }


}  // namespace

// writeln ends each line with "\r\n", so one line gives "new\r\n"; the fixed temporary must be
// gone once the save returns.
TEST_F(ReplaceFile, PutsTheCompleteCopyInPlace) {
    replaceFile(target, temp, [](TextWriter& w) { w.writeln("new"); });
    EXPECT_EQ(contents(), "new\r\n");
    EXPECT_FALSE(fs::exists(temp));
}

// Two points of failure are tried: an exception thrown from inside the writer callback, and a
// failing close after the callback has returned normally; each must leave the original bytes and
// no temporary.
TEST_F(ReplaceFile, FailedWriteKeepsTheOriginal) {
    EXPECT_THROW(replaceFile(target, temp, [](TextWriter& w) {
                     w.writeln("half");
                     throw InOutError(kDiskFull);
                 }),
                 InOutError);
    EXPECT_EQ(contents(), "original\r\n");
    EXPECT_FALSE(fs::exists(temp));

    // This time the writer finishes; only its close fails.
    runtime::testing::failNextWriterClose();
    EXPECT_THROW(replaceFile(target, temp, [](TextWriter& w) { w.writeln("x"); }), InOutError);
    EXPECT_EQ(contents(), "original\r\n");
    EXPECT_FALSE(fs::exists(temp));
}

TEST_F(ReplaceFile, FailedRenameKeepsTheOriginalAndReports) {
    // The injected ENOSPC must reach the caller as the message "Disk full", the same text
    // ioMessage gives that code in the test below.
    runtime::testing::failNextRename(ENOSPC);
    EXPECT_EQ(failure([&] { replaceFile(target, temp, writeNew); }), "Disk full");
    EXPECT_EQ(contents(), "original\r\n");
    EXPECT_FALSE(fs::exists(temp));

    // A real rename failure: the target is a non-empty directory.
    const auto blocked = dir.file("blocked");
    // Renaming a regular file over a non-empty folder fails in the kernel itself, so no hook is
    // needed for this second case.
    fs::create_directories(blocked + "/inside");
    EXPECT_THROW(replaceFile(blocked, temp, [](TextWriter& w) { w.writeln("x"); }), InOutError);
    EXPECT_TRUE(fs::is_directory(blocked + "/inside"));
    EXPECT_FALSE(fs::exists(temp));
}

TEST_F(ReplaceFile, AWriteProtectedFileIsRefusedBeforeAnythingIsWritten) {
    // The folder is opened to everyone so that the unprivileged user could make a temporary there;
    // the refusal must come from the target being read-only, not from the folder.
    fs::permissions(dir.dir(), fs::perms::all);  // anyone may make files in the folder
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Inside the run, each save must throw an InOutError whose text is exactly "File access
    // denied", and the writer callback must never have been called.
    const auto run = runtime::testing::runUnprivileged(dir.dir(), [&] {
        bool written = false;
        const auto write = [&written](TextWriter&) { written = true; };
        const auto refused = [](const std::function<void()>& save) {
            try {
                save();
            } catch (const InOutError& e) {
                return std::string(e.what()) == "File access denied";
            }
            return false;
        };
        // Creation of the temporary is also made to fail, so that a save taking its fallback path
        // would still have to refuse before writing anything.
        runtime::testing::failNextTempCreate();
        return refused([&] { replaceFile(target, temp, write); }) && refused([&] { rewriteFile(target, write); }) &&
               !written;
    });
    if (run == runtime::testing::ReadOnlyRun::CannotRun) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(run, runtime::testing::ReadOnlyRun::Succeeded);
    EXPECT_EQ(contents(), "original\r\n");
    EXPECT_EQ(modeOf(target), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Only the fixture's own target is listed: no temporary or recovery file was left behind.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"data_rec.dat"});
}

TEST_F(ReplaceFile, TheNewFileKeepsPermissionBitsOwnerAndGroup) {
    // As root the target is handed to user and group 65534, so a copy that root creates and fails
    // to chown would show up as owned by root.
    const bool root = ::geteuid() == 0;
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    if (root) {
        ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    }
    const auto expectKept = [&](const char* how) {
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        // Masking with 07777 also covers the setuid, setgid and sticky bits, so none of those may
        // appear on the new file either.
        EXPECT_EQ(st.st_mode & 07777, 0640u) << how;
        EXPECT_EQ(st.st_uid, root ? 65534u : ::geteuid()) << how;
        EXPECT_EQ(st.st_gid, root ? 65534u : ::getegid()) << how;
    };
    replaceFile(target, temp, writeNew);
    expectKept("replaceFile");
    rewriteFile(target, writeNew);
    expectKept("rewriteFile");
    EXPECT_EQ(contents(), "new\r\n");

    // Without root's powers: the user's own file keeps its further group of the user's; another
    // user's file shared through that group (0660) keeps the group where the owner cannot be kept.
    const std::optional<gid_t> shared = runtime::testing::sharedGroup();
    if (!shared) GTEST_SKIP() << "the user belongs to no further group";
    fs::permissions(dir.dir(), fs::perms::all);
    const std::string own = dir.write("own.dat", "x");
    const std::string others = dir.write("others.dat", "x");
    // own belongs to the user who will run the saves (kNobody when running as root) and carries
    // the shared group.
    ASSERT_EQ(::chown(own.c_str(), root ? runtime::testing::kNobody : ::geteuid(), *shared), 0);
    // others keeps the current owner and is given the shared group; it is saved below only in the
    // root case.
    ASSERT_EQ(::chown(others.c_str(), ::geteuid(), *shared), 0);
    ::chmod(own.c_str(), 0640);
    ::chmod(others.c_str(), 0660);
    const auto run = runtime::testing::runUnprivileged(dir.dir(), [&] {
        replaceFile(own, temp, writeNew);
        rewriteFile(own, writeNew);
        // Only as root is others another user's file; the saving user may then write it through
        // the group bits (0660) but cannot give a new file its owner.
        if (root) replaceFile(others, temp, writeNew);
        if (root) rewriteFile(others, writeNew);
        return true;
    });
    ASSERT_EQ(run, runtime::testing::ReadOnlyRun::Succeeded);
    struct stat st {};
    for (const std::string& path : {own, others}) {
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_gid, *shared) << path;
        // others keeps "x" when it is not saved, that is when the test does not run as root.
        EXPECT_EQ(runtime::testing::readFile(path), root || path == own ? "new\r\n" : "x") << path;
    }
}

TEST_F(ReplaceFile, ALinkStaysALinkAndTheFileItNamesIsRewritten) {
    // The chain is link, then hop, then real/data.dat, with hop stored as a relative path, so each
    // save has to resolve two levels of links.
    const std::string real = dir.subfolder("real") + "data.dat";
    runtime::testing::writeFile(real, "original\r\n");
    fs::create_symlink("real/data.dat", dir.file("hop"));
    const std::string link = dir.file("link");
    fs::create_symlink(dir.file("hop"), link);
    const auto expectRewritten = [&](const std::string& bytes) {
        EXPECT_EQ(fs::read_symlink(link), dir.file("hop"));
        EXPECT_EQ(runtime::testing::readFile(real), bytes);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"data_rec.dat", "hop", "link", "real"}));
        // Exactly one entry in real: no temporary made beside the real file is left there.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("real")), fs::directory_iterator()), 1);
    };
    // "rec.tmp" lies in another folder than the file: a temporary beside the file serves.
    replaceFile(link, temp, writeNew);
    expectRewritten("new\r\n");
    rewriteFile(link, [](TextWriter& w) { w.writeln("again"); });
    expectRewritten("again\r\n");
    // With the temporary refused, the in-place path must also follow both links to the real file.
    runtime::testing::failNextTempCreate();
    rewriteFile(link, [](TextWriter& w) { w.writeln("in place"); });
    expectRewritten("in place\r\n");

    // A link that names no file: that file is made.
    fs::create_symlink("real/made.dat", dir.file("dangling"));
    // The link names real/made.dat, which does not exist yet; the save creates that file and
    // leaves the link a link.
    rewriteFile(dir.file("dangling"), writeNew);
    EXPECT_TRUE(fs::is_symlink(dir.file("dangling")));
    EXPECT_EQ(runtime::testing::readFile(dir.file("real/made.dat")), "new\r\n");
}

// Opening a fifo for writing blocks until a reader arrives, so each path must refuse it by its
// type first, with the exact text; a folder is refused the same way.
TEST_F(ReplaceFile, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const std::string folder = dir.file("folder");
    fs::create_directory(folder);
    const auto expectRefused = [](const std::function<void()>& save, const std::string& path) {
        try {
            save();
            ADD_FAILURE() << "no error for " << path;
        } catch (const InOutError& e) {
            EXPECT_EQ(std::string(e.what()), "File access denied. " + path + " is not a regular file.");
        }
    };
    expectRefused([&] { replaceFile(fifo, temp, writeNew); }, fifo);
    expectRefused([&] { rewriteFile(fifo, writeNew); }, fifo);
    runtime::testing::failNextTempCreate();
    // The same fifo again, this time on the in-place path.
    expectRefused([&] { rewriteFile(fifo, writeNew); }, fifo);
    expectRefused([&] { rewriteFile(folder, writeNew); }, folder);
    // The fifo has not been replaced by a regular file.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"data_rec.dat", "folder", "pipe"}));
}

TEST_F(ReplaceFile, TheCopyIsOnDiskBeforeTheRenameAndTheFolderAfterIt) {
    // The folder is made canonical because the recorded entries come from resolved /proc paths.
    const std::string folder = fs::canonical(dir.dir()).string();
    const std::string keep = dir.subfolder("keep");
    // The setting sends recovery files into keep, so the in-place flushes below name that folder.
    const TempFolderSetting tmp(keep);
    std::vector<std::string> syncs;
    gWatched = target;
    gSyncs = &syncs;
    // Expected order: replaceFile flushes rec.tmp while the target still holds "original", then
    // flushes the folder once the target holds "new".
    replaceFile(target, temp, writeNew);
    // rewriteFile flushes its own random temporary, then the folder after the rename.
    rewriteFile(target, [](TextWriter& w) { w.writeln("newer"); });
    // In place, the recovery file is on disk before the target is cut.
    runtime::testing::failNextTempCreate();
    rewriteFile(target, [](TextWriter& w) { w.writeln("in place"); });
    gSyncs = nullptr;
    // The random parts are hidden so the whole list can be compared at once.
    for (auto& sync : syncs) sync = unpredictablePartsHidden(sync);
    EXPECT_EQ(syncs, (std::vector<std::string>{folder + "/rec.tmp: original\r\n", folder + ": new\r\n",
                                               folder + "/data_rec.dat.XXXXXX.tmp: new\r\n", folder + ": newer\r\n",
                                               folder + "/keep/data_rec.dat.XXXXXX.bak: newer\r\n",
                                               folder + "/keep: newer\r\n", folder + "/data_rec.dat: in place\r\n"}));
}

TEST_F(ReplaceFile, TheFixedTemporaryNameIsNeitherFollowedNorInTheWay) {
    // A file already at the fixed name "rec.tmp" must keep its bytes, a link there must not be
    // written through, and a folder there must not stop the save.
    const std::string victim = dir.write("victim", "keep me");
    dir.write("rec.tmp", "another save's");
    replaceFile(target, temp, writeNew);
    EXPECT_EQ(dir.read("rec.tmp"), "another save's");
    fs::remove(temp);
    fs::create_symlink(victim, temp);
    replaceFile(target, temp, writeNew);
    EXPECT_TRUE(fs::is_symlink(temp));
    fs::remove(temp);
    fs::create_directory(temp);
    replaceFile(target, temp, [](TextWriter& w) { w.writeln("newest"); });
    EXPECT_EQ(contents(), "newest\r\n");
    // rec.tmp is still the folder made above and victim is untouched; nothing else was left.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"data_rec.dat", "rec.tmp", "victim"}));

    // A file or link that takes the new file's name once it is made never takes the target's place.
    fs::remove(temp);
    // When the save reaches its "write" step, its new file is moved aside and a link to victim put
    // under its name; the save must see that the name no longer holds the file it wrote, and
    // refuse instead of renaming that link over the target.
    runtime::testing::onFileStep([&](const std::string& step) {
        if (step != "write") return;
        fs::rename(temp, dir.file("moved"));
        fs::create_symlink(victim, temp);
    });
    EXPECT_EQ(failure([&] { replaceFile(target, temp, writeNew); }),
              "File access denied. " + temp + " was replaced while it was written.");
    // The hook is cleared so that it does not fire in later saves.
    runtime::testing::onFileStep({});
    EXPECT_EQ(dir.read("victim"), "keep me");
    EXPECT_EQ(contents(), "newest\r\n");
    // The link put in place by the hook stays where it is, and the target still holds "newest".
    EXPECT_TRUE(fs::is_symlink(temp));
}

TEST_F(ReplaceFile, TwoSavesThroughTheFixedNameAtOnceEachWriteTheirOwnFile) {
    // The inner save runs while the outer one still has its file open, both through the same fixed
    // name; each must write a file of its own, and both targets end whole.
    const std::string other = dir.write("endp.tab", "old\r\n");
    replaceFile(target, temp, [&](TextWriter& w) {
        w.writeln("town 1");
        replaceFile(other, temp, [](TextWriter& o) { o.writeln("endpoints"); });
        w.writeln("town 2");
    });
    EXPECT_EQ(contents(), "town 1\r\ntown 2\r\n");
    EXPECT_EQ(dir.read("endp.tab"), "endpoints\r\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"data_rec.dat", "endp.tab"}));
}


// Names that look like temporaries but lack the six-character part, including a folder, are never
// removed, reused or written.
TEST_F(RewriteFile, FilesNamedLikeTemporariesAreLeftAlone) {
    dir.write("data_rec.dat.tmp", "the user's own");
    dir.write("data_rec.dat.1.tmp", "another");
    fs::create_directory(dir.file("data_rec.dat.2.tmp"));

    rewriteFile(target, [](TextWriter& w) { w.writeln("new"); });
    EXPECT_EQ(contents(), "new\r\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"data_rec.dat", "data_rec.dat.1.tmp", "data_rec.dat.2.tmp",
                                                      "data_rec.dat.tmp"}));
    EXPECT_EQ(dir.read("data_rec.dat.tmp"), "the user's own");

    // A missing target is created.
    const std::string fresh = dir.file("fresh.txt");
    // No target existed; the save creates it.
    rewriteFile(fresh, [](TextWriter& w) { w.write("x"); });
    EXPECT_TRUE(fs::is_regular_file(fresh));
}

TEST_F(RewriteFile, FailedWriteLeavesThePreviousBytes) {
    // The previous bytes hold a bare "\n", an embedded NUL and a 0xff byte; sizeof raw - 1 drops
    // only the literal's final NUL, so the embedded one stays and the check is byte for byte.
    const char raw[] = "line 1\nno CR\r\n\0binary\xff";
    const std::string previous(raw, sizeof raw - 1);
    dir.write("data_rec.dat", previous);
    EXPECT_THROW(rewriteFile(target, [](TextWriter& w) {
                     w.writeln("half");
                     throw InOutError(kDiskFull);
                 }),
                 InOutError);
    EXPECT_EQ(contents(), previous);
    // This time the whole write succeeds and only the rename fails; the target must still hold the
    // previous bytes.
    runtime::testing::failNextRename();
    EXPECT_THROW(rewriteFile(target, [](TextWriter& w) { w.writeln("x"); }), InOutError);
    EXPECT_EQ(contents(), previous);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"data_rec.dat"});
}

TEST_F(RewriteFile, FolderWithoutRoomForANewFileIsWrittenInPlace) {
    // With no temporary possible, rewriteFile writes into the target itself and leaves no other
    // file.
    runtime::testing::failNextTempCreate();
    rewriteFile(target, [](TextWriter& w) { w.writeln("in place"); });
    EXPECT_EQ(contents(), "in place\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"data_rec.dat"});

    // A failed write in place puts the previous bytes back.
    runtime::testing::failNextTempCreate();
    EXPECT_THROW(rewriteFile(target, [](TextWriter& w) {
                     w.writeln("half");
                     throw InOutError(kDiskFull);
                 }),
                 InOutError);
    EXPECT_EQ(contents(), "in place\r\n");
    runtime::testing::failNextTempCreate();
    // Both faults at once: the in-place path, and a close that fails after a complete write.
    runtime::testing::failNextWriterClose();
    EXPECT_THROW(rewriteFile(target, [](TextWriter& w) { w.writeln("x"); }), InOutError);
    EXPECT_EQ(contents(), "in place\r\n");

    // Without a target there is nothing to write in place: the refusal is reported.
    runtime::testing::failNextTempCreate();
    try {
        rewriteFile(dir.file("new.txt"), [](TextWriter& w) { w.writeln("x"); });
        ADD_FAILURE() << "no error";
    } catch (const InOutError& e) {
        EXPECT_EQ(std::string(e.what()), "File access denied");
    }
    EXPECT_EQ(dir.names(), std::vector<std::string>{"data_rec.dat"});
}

TEST_F(RewriteFile, ReadOnlyFolderOverAWritableFile) {
    const std::string fresh = dir.file("fresh.txt");
    // The run makes the folder refuse new files while the target stays writable, so the first save
    // has to succeed by writing in place, and the second has to throw.
    const auto run = runtime::testing::runInReadOnlyFolder(dir.dir(), [&] {
        rewriteFile(target, [](TextWriter& w) { w.writeln("saved"); });
        // A new file cannot be made there, and says so.
        try {
            rewriteFile(fresh, [](TextWriter& w) { w.writeln("x"); });
        } catch (const InOutError&) {
            return true;
        }
        return false;
    });
    if (run == runtime::testing::ReadOnlyRun::CannotRun) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(run, runtime::testing::ReadOnlyRun::Succeeded);
    EXPECT_EQ(contents(), "saved\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"data_rec.dat"});
}

TEST_F(RewriteFile, StrayTemporariesNeverBlockASave) {
    // One thousand names of the numbered form: the six-character pattern never collides with them,
    // so one attempt finds a free name.
    for (int n = 1; n <= 1000; ++n) dir.write("data_rec.dat." + std::to_string(n) + ".tmp", "");
    std::vector<std::string> during;
    rewriteFile(target, [&](TextWriter& w) {
        during = dir.names();
        w.writeln("new");
    });
    EXPECT_EQ(contents(), "new\r\n");
    // 1001 is the strays plus the target: the temporary is gone once the save ends.
    EXPECT_EQ(dir.names().size(), 1001u);
    const std::regex temporary("data_rec\\.dat\\.[A-Za-z0-9]{6}\\.tmp");
    // During the write exactly one name matches the random pattern, that is, the save made one
    // temporary and no more.
    EXPECT_EQ(
        std::count_if(during.begin(), during.end(), [&](const auto& n) { return std::regex_match(n, temporary); }), 1);
}

TEST_F(RewriteFile, InPlaceThePreviousBytesWaitInAPrivateRecoveryFile) {
    const std::string keep = dir.subfolder("keep");
    const TempFolderSetting tmp(keep);
    std::string keptName;
    std::string keptBytes;
    fs::perms mode{};
    runtime::testing::failNextTempCreate();
    // The callback looks into keep while the target is being written in place, when the recovery
    // file must exist.
    rewriteFile(target, [&](TextWriter& w) {
        for (const auto& entry : fs::directory_iterator(keep)) {
            keptName = entry.path().filename();
            keptBytes = runtime::testing::readFile(entry.path());
            mode = modeOf(entry.path());
        }
        w.writeln("in place");
    });
    EXPECT_TRUE(std::regex_match(keptName, std::regex("data_rec\\.dat\\.[A-Za-z0-9]{6}\\.bak"))) << keptName;
    EXPECT_EQ(keptBytes, "original\r\n");
    // Only the owner may read or write the recovery copy of the previous bytes.
    EXPECT_EQ(mode, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(contents(), "in place\r\n");
    // After a successful save the recovery file is removed.
    EXPECT_TRUE(fs::is_empty(keep));
    runtime::testing::failNextTempCreate();
    EXPECT_THROW(rewriteFile(target,
                             [](TextWriter& w) {
                                 w.writeln("half");
                                 throw InOutError(kDiskFull);
                             }),
                 InOutError);
    EXPECT_EQ(contents(), "in place\r\n");
    // After a failed save whose previous bytes were written back, the recovery file is removed
    // too.
    EXPECT_TRUE(fs::is_empty(keep));
}

// Under a file-size limit, with its signal ignored as the program ignores it: the write fails with
// "File too large" and the previous bytes are put back, or, where they do not fit either, kept.
TEST_F(RewriteFile, APutBackThatFailsKeepsTheRecoveryFileAndNamesIt) {
    const std::string keep = dir.subfolder("keep");
    const std::string message = dir.file("message");
    // 50000 bytes fit under the 100000-byte limit, so they can be written back; 278890 do not, so
    // writing them back fails as well.
    for (const std::size_t size : {50000u, 278890u}) {
        const std::string previous(size, 'o');
        dir.write("data_rec.dat", previous);
        // The save runs in a forked child because the size limit and the ignored signal stay with
        // the process; the child writes the error text to a file for the parent to read.
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("TMPDIR", keep.c_str(), 1);
            // SIGXFSZ would otherwise end the child once the limit is passed; ignored, the write
            // fails with EFBIG, which reads as "File too large".
            std::signal(SIGXFSZ, SIG_IGN);
            runtime::testing::onFileStep([](const std::string& step) {
                const rlimit limit{100000, 100000};  // once the recovery file is there, no file grows past this
                // The 200000 bytes written by the callback exceed the limit set here, so the write
                // fails in every case.
                if (step == "write") ::setrlimit(RLIMIT_FSIZE, &limit);
            });
            runtime::testing::failNextTempCreate();
            runtime::testing::writeFile(
                message,
                failure([&] { rewriteFile(target, [](TextWriter& w) { w.write(std::string(200000, 'n')); }); }));
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        std::vector<std::string> recovery;
        for (const auto& entry : fs::directory_iterator(keep)) recovery.push_back(entry.path());
        if (size < 100000) {
            EXPECT_EQ(runtime::testing::readFile(message), "File too large");
            EXPECT_EQ(contents(), previous);
            // The previous bytes were put back, so no recovery file remains.
            EXPECT_TRUE(recovery.empty());
            continue;
        }
        ASSERT_EQ(recovery.size(), 1u);
        EXPECT_EQ(runtime::testing::readFile(message),
                  "File too large. The previous contents are kept in " + recovery[0] + ".");
        // The one recovery file left holds the previous bytes, and the message names it by its
        // full path.
        EXPECT_EQ(runtime::testing::readFile(recovery[0]), previous);
    }
}

TEST_F(RewriteFile, ARestoreThatDoesNotReadBackAsThePreviousBytesKeepsTheRecoveryFile) {
    const std::string keep = dir.subfolder("keep");
    const TempFolderSetting tmp(keep);
    runtime::testing::onFileStep([&](const std::string& step) {
        // Once the restore step begins, the flush of the restored target turns its contents into
        // "X", so reading it back cannot match the previous bytes.
        if (step == "restore") gOverwriteOnSync = fs::canonical(target).string();
    });
    runtime::testing::failNextTempCreate();
    // The writer throws at once, so the previous bytes must be written back; since they do not
    // read back as they should, the error is a ContentsKeptError rather than the write's own
    // error.
    EXPECT_THROW(rewriteFile(target, [](TextWriter&) { throw InOutError(kDiskFull); }), ContentsKeptError);
    runtime::testing::onFileStep({});
    gOverwriteOnSync.clear();
    ASSERT_EQ(std::distance(fs::directory_iterator(keep), fs::directory_iterator()), 1);
    // The recovery file is kept and holds the original bytes.
    EXPECT_EQ(runtime::testing::readFile(fs::directory_iterator(keep)->path()), "original\r\n");
}

TEST_F(RewriteFile, InPlaceAnUnusableTempFolderGivesWayToTmpAndElseIsNamed) {
    // The recovery folder does not exist, yet the save succeeds, the recovery file being kept
    // elsewhere as the message below names.
    const TempFolderSetting gone(dir.file("gone"));
    runtime::testing::failNextTempCreate();
    rewriteFile(target, writeNew);
    EXPECT_EQ(contents(), "new\r\n");
    // Where neither folder takes the recovery file, nothing is written.
    gFailSyncOf = ".bak";
    runtime::testing::failNextTempCreate();
    EXPECT_EQ(failure([&] { rewriteFile(target, [](TextWriter& w) { w.writeln("newer"); }); }),
              "Input/output error. The previous contents could not be kept in " + dir.file("gone") +
                  "/ or /tmp/, so the file is not changed.");
    // Cleared so that no later flush is failed.
    gFailSyncOf.clear();
    EXPECT_EQ(contents(), "new\r\n");
}

TEST_F(RewriteFile, NamesAsLongAsTheFolderTakesAreSaved) {
    const TempFolderSetting tmp(dir.subfolder("keep"));
    // 255 bytes; the name part of a temporary name is cut before the two-byte letter at 243.
    const std::string name = std::string(243, 'n') + "\xc3\xa9" + std::string(10, 'n');
    const std::string longTarget = dir.write(name, "old");
    std::vector<std::string> during;
    rewriteFile(longTarget, [&](TextWriter& w) {
        during = dir.names();
        w.writeln("new");
    });
    // Four names in sorted order: data_rec.dat, keep, the temporary, then the target, because "."
    // sorts before the letter's first byte; so the temporary is at index 2.
    EXPECT_EQ(during.size(), 4u);
    EXPECT_TRUE(std::regex_match(during[2], std::regex("n{243}\\.[A-Za-z0-9]{6}\\.tmp"))) << during[2];
    runtime::testing::failNextTempCreate();
    // The in-place path must handle the long name too, as must replaceFile with "rec.tmp" taken by
    // a file.
    rewriteFile(longTarget, [](TextWriter& w) { w.writeln("in place"); });
    dir.write("rec.tmp", "taken");
    replaceFile(longTarget, temp, [](TextWriter& w) { w.writeln("replaced"); });
    EXPECT_EQ(dir.read(name), "replaced\r\n");
}

TEST_F(RewriteFile, EverySaveTakesAnotherTemporaryName) {
    std::set<std::string> names;
    const auto write = [&](TextWriter& w) {
        for (const std::string& n : dir.names()) names.insert(n);
        w.writeln("new");
    };
    // Each of three saves collects the names seen during its write: the target and three different
    // temporaries make 4, so no name was used twice.
    for (int n = 0; n < 3; ++n) rewriteFile(target, write);
    EXPECT_EQ(names.size(), 4u);  // the target and three temporary files
}

TEST_F(ReplaceFile, RefuseReplaceChecksTheFolderOfTheFileThatALinkNames) {
    // The link lies in a folder that anyone may write, while the file it names lies in other,
    // which the unprivileged user may read but not write; refuseReplace must judge by the folder
    // of the file, not that of the link.
    fs::permissions(dir.dir(), fs::perms::all);
    const std::string other = dir.subfolder("other");
    const std::string real = other + "data.dat";
    runtime::testing::writeFile(real, "x");
    // The unprivileged user's own file, in a folder that takes no new file.
    if (::geteuid() == 0) {
        // As root the file is handed to kNobody, so the refusal comes from the folder even though
        // the user owns the file.
        ASSERT_EQ(::chown(real.c_str(), runtime::testing::kNobody, runtime::testing::kNobody), 0);
    }
    fs::permissions(other,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::create_symlink(real, dir.file("link"));
    const auto run = runtime::testing::runUnprivileged(
        dir.dir(), [&] { return failure([&] { refuseReplace(dir.file("link")); }) == "File access denied"; });
    // The folder's bits are restored before the run's result is checked, so they are restored even
    // when the test is skipped or fails.
    fs::permissions(other, fs::perms::owner_all);
    if (run == runtime::testing::ReadOnlyRun::CannotRun) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(run, runtime::testing::ReadOnlyRun::Succeeded);
}

TEST_F(RewriteFile, TwoSavesInPlaceAtOnceLeaveTheLaterWhole) {
    const auto lines = [](const char* word) {
        return [word](TextWriter& w) {
            for (int n = 0; n < 2000; ++n) w.writeln(word);
        };
    };
    // SecondSave starts a second in-place save when the first reaches its "write" step; it must
    // wait for the first to end and then write its own lines whole.
    runtime::testing::SecondSave second("write", [&] {
        runtime::testing::failNextTempCreate();
        rewriteFile(target, lines("second"));
    });
    runtime::testing::failNextTempCreate();
    rewriteFile(target, lines("first"));
    EXPECT_TRUE(second.waitedAndSucceeded());
    std::string expected;
    for (int n = 0; n < 2000; ++n) expected += "second\r\n";
    // EXPECT_TRUE instead of EXPECT_EQ keeps a failure from printing both strings of 16000 bytes
    // each.
    EXPECT_TRUE(contents() == expected) << "a mixture of both saves";
}

TEST_F(RewriteFile, AReaderWaitsUntilTheFileWrittenInPlaceIsComplete) {
    // The reader starts while the in-place write is under way; it must wait until the file is
    // complete, and throws to signal a mismatch.
    runtime::testing::SecondSave reader("write", [&] {
        if (readAllLines(target) != std::vector<std::string>{"new"}) throw 0;
    });
    runtime::testing::failNextTempCreate();
    rewriteFile(target, writeNew);
    EXPECT_TRUE(reader.waitedAndSucceeded());
}

TEST_F(ReplaceFile, ALockHeldElsewhereEndsTheSaveBeforeAnythingIsWritten) {
    // A lock taken on another descriptor of the target must make the save fail with this message
    // before it makes any temporary.
    const files::Descriptor other(::open(target.c_str(), O_RDONLY));
    ASSERT_EQ(::flock(other.get(), LOCK_EX), 0);
    EXPECT_EQ(failure([&] { replaceFile(target, temp, writeNew); }), target + " is being saved by another program");
    EXPECT_EQ(contents(), "original\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"data_rec.dat"});
}

TEST_F(ReplaceFile, AWorkingFileThatCannotBeWrittenWholeIsNotCreated) {
    const std::string fresh = dir.file("data_sup.tab");
    // The close of a newly created file fails; the file must not be left under its name.
    runtime::testing::failNextWriterClose();
    EXPECT_EQ(failure([&] { createFileUnlessExists(fresh, writeNew); }), "Disk full");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"data_rec.dat"});
    // Without links the file is created under its own name, and a failure there leaves none either.
    runtime::testing::noLinksNext();
    int writes = 0;
    EXPECT_EQ(failure([&] {
                  createFileUnlessExists(fresh, [&](TextWriter& w) {
                      w.writeln("half");
                      if (++writes == 2) throw InOutError(kDiskFull);
                  });
              }),
              "Disk full");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"data_rec.dat"});
    // true when the file was created; false when it already exists, in which case it is left as it
    // is, as the final read shows.
    EXPECT_TRUE(createFileUnlessExists(fresh, writeNew));
    EXPECT_FALSE(createFileUnlessExists(fresh, writeNew));
    EXPECT_EQ(dir.read("data_sup.tab"), "new\r\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"data_rec.dat", "data_sup.tab"}));
}

TEST(IoCodes, EveryErrorReadsAsItsOwnMeaning) {
    const std::pair<int, const char*> cases[] = {
        {EIO, "Input/output error"},
        {EINTR, "Interrupted system call"},
        {ELOOP, "Too many levels of symbolic links"},
        {EFBIG, "File too large"},
        {ENOSPC, "Disk full"},
        {EMFILE, "Too many open files"},
        {EACCES, "File access denied"},
        {ENOENT, "File not found"},
        {EXDEV, "I/O error 17"},
        {EROFS, "Read-only file system"},
        {EHWPOISON, "System error 133"},
    };
    // Each code goes through ioCodeFromErrno and then ioMessage; codes with no text of their own
    // read in a numbered form, which the expected strings fix exactly.
    for (const auto& [error, text] : cases) EXPECT_EQ(ioMessage(ioCodeFromErrno(error)), text) << error;
}

TEST(FilesHelpers, TrailingSlash) {
    // A slash is added only where there is none, so "/" stays "/".
    EXPECT_EQ(withTrailingSlash("/"), "/");
    EXPECT_EQ(withTrailingSlash("/work"), "/work/");
    EXPECT_EQ(withTrailingSlash("/work/"), "/work/");
}
