// One program at a time in a folder: a second hold is refused with the holder's name until the
// first ends, however it ends; a folder that takes no new file goes without a lock; a lock file that
// may only be read is locked all the same. The sweep removes only the temporary files of the
// program's saves that no lock holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/FolderHold.h"
#include "runtime/testing/HoldingChild.h"
#include "runtime/testing/ReadOnlyFolder.h"
#include "runtime/testing/ScratchFolder.h"

namespace {
namespace fs = std::filesystem;
using runtime::FolderHold;
using runtime::FolderInUse;
using runtime::testing::HoldingChild;
using runtime::testing::ScratchFolder;

// The holder that a hold of `folder` is refused with; "free" where the hold is taken.
std::string refusedBy(const std::string& folder) {
    try {
        const FolderHold hold(folder);
        return hold.locked() ? "free" : "no lock";
    } catch (const FolderInUse& inUse) {
        const runtime::FolderHolder& h = inUse.holder();
        return h.user + "|" + h.host + "|" + h.process + "|" + h.since;
    }
}

const std::vector<std::string> kWorkingFiles{"data_rec.dat", "town.tab", "endp.tab", "params.tab", "data_sup.tab"};

std::vector<std::string> sweep(const std::string& folder) {
    return runtime::removeLeftovers(folder, kWorkingFiles, {"rec.tmp"});
}

}  // namespace

TEST(FolderHold, SecondHoldIsRefusedWithTheHoldersNameUntilTheFirstEndsEvenByAKill) {
    ScratchFolder dir;
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    const std::string user = ::getpwuid(::geteuid())->pw_name;
    {
        HoldingChild other(dir.dir());
        ASSERT_TRUE(other.held());
        const std::string pid = std::to_string(other.pid());
        EXPECT_TRUE(std::regex_match(refusedBy(dir.dir()), std::regex(user + "\\|" + host + "\\|" + pid +
                                                                      "\\|\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d")))
            << refusedBy(dir.dir());
        EXPECT_TRUE(std::regex_match(
            dir.read("Zelk.lock"),
            std::regex("Zelk holds this working directory while the program below runs.\n"
                       "user: " +
                       user + "\nhost: " + host + "\nprocess: " + pid + "\nsince: [-0-9]{10} [0-9:]{5}\n")))
            << dir.read("Zelk.lock");
        other.kill();  // SIGKILL: nothing of the program runs any more
        EXPECT_EQ(refusedBy(dir.dir()), "free");
    }
    {
        // In one process too, a second hold waits for the first to go; the lock file stays.
        std::optional<FolderHold> first(FolderHold(dir.dir() + "."));
        EXPECT_TRUE(first->isOf(dir.dir()));
        EXPECT_EQ(refusedBy(dir.dir()).substr(0, user.size() + 1), user + "|");
        first.reset();
        EXPECT_EQ(refusedBy(dir.dir()), "free");
        EXPECT_EQ(dir.names(), std::vector<std::string>{"Zelk.lock"});
    }
    // The group of a folder that it may write may write the lock file too, whatever the umask.
    const mode_t umask = ::umask(022);
    for (const fs::perms folder : {fs::perms::owner_all | fs::perms::group_all, fs::perms::owner_all}) {
        fs::permissions(dir.dir(), folder);
        fs::remove(dir.file("Zelk.lock"));
        const FolderHold hold(dir.dir());
        EXPECT_EQ(fs::status(dir.file("Zelk.lock")).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read |
                      (folder == fs::perms::owner_all ? fs::perms::none : fs::perms::group_write));
    }
    ::umask(umask);
}

TEST(FolderHold, FolderWithoutNewFilesGoesUnlockedAndAReadOnlyLockFileIsLockedAsItIs) {
    ScratchFolder dir;
    fs::permissions(dir.dir(), fs::perms::all);
    const auto run = runtime::testing::runInReadOnlyFolder(
        dir.dir(), [&] { return refusedBy(dir.dir()) == "no lock" && !fs::exists(dir.file("Zelk.lock")); });
    if (run == runtime::testing::ReadOnlyRun::CannotRun) GTEST_SKIP() << "no unprivileged user";
    EXPECT_EQ(run, runtime::testing::ReadOnlyRun::Succeeded);

    // A lock file left by another user, which this one may only read.
    dir.write("Zelk.lock", "user: alice\nhost: desk7\nprocess: 41\nsince: 2026-12-12 16:40\n");
    fs::permissions(dir.file("Zelk.lock"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto readOnly = runtime::testing::runUnprivileged(dir.dir(), [&] {
        const FolderHold hold(dir.dir());
        return hold.locked() && refusedBy(dir.dir()) == "alice|desk7|41|2026-12-12 16:40";
    });
    EXPECT_EQ(readOnly, runtime::testing::ReadOnlyRun::Succeeded);
    EXPECT_EQ(dir.read("Zelk.lock"), "user: alice\nhost: desk7\nprocess: 41\nsince: 2026-12-12 16:40\n");
}

TEST(FolderHold, SweepRemovesOnlyTheProgramsTemporaryFilesThatNoLockHolds) {
    ScratchFolder dir;
    for (const char* name :
         {"town.tab.Ab12Cd.tmp", "rec.tmp", "data_rec.dat.0000zz.tmp", "notes.tmp", "data_rec.dat.Ab12Cd.bak",
          "town.tab.Ab12C.tmp", "town.tab.Ab-12C.tmp", "town.tab", "other.tab.Ab12Cd.tmp", "endp.tab.Xy34Zw.tmp"})
        dir.write(name, "x");
    fs::create_directory(dir.file("params.tab.Qq11Qq.tmp"));
    fs::create_symlink("town.tab", dir.file("data_sup.tab.Ln00kk.tmp"));
    const int held = ::open(dir.file("endp.tab.Xy34Zw.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_SH), 0);

    EXPECT_EQ(sweep(dir.dir()),
              (std::vector<std::string>{"data_rec.dat.0000zz.tmp", "rec.tmp", "town.tab.Ab12Cd.tmp"}));
    EXPECT_EQ(dir.names(),
              (std::vector<std::string>{"data_rec.dat.Ab12Cd.bak", "data_sup.tab.Ln00kk.tmp", "endp.tab.Xy34Zw.tmp",
                                        "notes.tmp", "other.tab.Ab12Cd.tmp", "params.tab.Qq11Qq.tmp", "town.tab",
                                        "town.tab.Ab-12C.tmp", "town.tab.Ab12C.tmp"}));
    ::close(held);
}

TEST(FolderHold, LeftoverThatMayNotBeOpenedGoesUnlessTheSystemListsALockOfIt) {
    ScratchFolder dir;
    fs::permissions(dir.dir(), fs::perms::all);
    dir.write("rec.tmp", "");
    dir.write("town.tab.Ab12Cd.tmp", "");
    const int held = ::open(dir.file("town.tab.Ab12Cd.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    fs::permissions(dir.file("rec.tmp"), fs::perms::none);
    fs::permissions(dir.file("town.tab.Ab12Cd.tmp"), fs::perms::none);
    const auto run = runtime::testing::runUnprivileged(dir.dir(), [&] {
        return ::access(dir.file("rec.tmp").c_str(), R_OK) != 0 &&
               sweep(dir.dir()) == std::vector<std::string>{"rec.tmp"};
    });
    ::close(held);
    if (run == runtime::testing::ReadOnlyRun::CannotRun) GTEST_SKIP() << "no unprivileged user";
    EXPECT_EQ(run, runtime::testing::ReadOnlyRun::Succeeded);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"town.tab.Ab12Cd.tmp"});
}

TEST(FolderHold, AProgramStartedByTheHolderDoesNotKeepTheFolderHeld) {
    ScratchFolder dir;
    std::optional<FolderHold> hold(std::in_place, dir.dir());
    pid_t started = 0;
    char sleep[] = "sleep";
    char seconds[] = "30";
    char* argv[] = {sleep, seconds, nullptr};
    ASSERT_EQ(::posix_spawnp(&started, "sleep", nullptr, nullptr, argv, environ), 0);
    hold.reset();
    EXPECT_EQ(refusedBy(dir.dir()), "free");
    ::kill(started, SIGKILL);
    ::waitpid(started, nullptr, 0);
}
