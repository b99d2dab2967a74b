#include "runtime/SaveJournal.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/Errors.h"
#include "runtime/FileAttributes.h"
#include "runtime/FileLock.h"
#include "runtime/Files.h"
#include "runtime/Notices.h"
#include "runtime/TextFile.h"

namespace runtime {
namespace testing {
namespace {
bool gIgnoreNextTruncate = false;
}
void ignoreNextTruncate() { gIgnoreNextTruncate = true; }
}  // namespace testing

namespace files {
namespace {

constexpr char kSaveSuffix[] = ".zelk-save";
constexpr char kPartSuffix[] = ".part";

[[noreturn]] void throwErrno(int error) { throw InOutError(ioCodeFromErrno(error)); }

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Removes `path` where it is a regular file.
void removeRegular(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(path.c_str());
}

// True when the save file `saved` may have been made by a user who may write the target: the
// process's own user, the target's owner, root, or a user of the target's group that may write it.
// No other user's file is put into the target.
bool madeByAWriter(const struct stat& saved, const struct stat& target) {
    if (saved.st_nlink != 1) return false;
    if (saved.st_uid == ::geteuid() || saved.st_uid == target.st_uid || saved.st_uid == 0) return true;
    if ((target.st_mode & S_IWOTH) != 0) return true;
    // Only a member of a group may give a file that group.
    return saved.st_gid == target.st_gid && (target.st_mode & S_IWGRP) != 0;
}

// The bytes of the complete save file `path`; false where it is not one to be put in place.
bool readSaveFile(const std::string& path, const Target& t, std::string& bytes) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || !madeByAWriter(named, t.status)) return false;
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || !sameFile(opened, named)) return false;
    if (!readAll(fd.get(), bytes)) throwErrno(errno);
    return true;
}

}  // namespace

std::string saveFileOf(const std::string& path) { return path + kSaveSuffix; }

std::string newContents(const std::function<void(TextWriter&)>& write) {
    const Descriptor fd(::memfd_create("zelk-save", MFD_CLOEXEC));
    if (fd.get() < 0) throwErrno(errno);
    TextWriter writer(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0), saveFileOf("new"));
    if (write) write(writer);
    writer.close();
    std::string bytes;
    if (!readAll(fd.get(), bytes)) throwErrno(errno);
    return bytes;
}

bool writeSaveFile(const Target& t, const std::string& bytes) {
    const std::string saved = saveFileOf(t.path);
    const std::string part = saved + kPartSuffix;
    // Under the target's lock a file under this name is one of a save that was cut short.
    removeRegular(part);
    const Descriptor fd(createExclusive(part, 0));
    if (fd.get() < 0) return false;
    try {
        narrowToTarget(fd.get(), t);
        if (!writeAll(fd.get(), bytes)) throwErrno(errno);
        step("sync save file");
        if (::fsync(fd.get()) != 0) throwErrno(errno);
        step("name save file");
        if (::rename(part.c_str(), saved.c_str()) != 0) throwErrno(errno);
    } catch (...) {
        ::unlink(part.c_str());
        throw;
    }
    syncFolder(folderOf(t.path));
    return true;
}

void removeSaveFile(const Target& t) {
    removeRegular(saveFileOf(t.path));
    syncFolder(folderOf(t.path));
}

int truncateFile(int fd) { return std::exchange(testing::gIgnoreNextTruncate, false) ? 0 : ::ftruncate(fd, 0); }

void checkLength(int fd, const std::string& path, off_t written) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) throwErrno(errno);
    if (status.st_size != written)
        throw InOutError(kSystemErrorBase + EIO,
                         path + ": the file system did not shorten the file; the previous contents are put back.");
}

void writeWholeFile(int fd, const std::string& path, const std::string& bytes) {
    if (truncateFile(fd) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0) throwErrno(errno);
    checkLength(fd, path, static_cast<off_t>(bytes.size()));
}

bool finishSave(const Target& t, int fd) {
    const std::string saved = saveFileOf(t.path);
    // Killed while it was written: the target was not touched yet.
    removeRegular(saved + kPartSuffix);
    std::string bytes;
    if (fd < 0 || (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY || !readSaveFile(saved, t, bytes)) return false;
    const SignalsHeld held;
    writeWholeFile(fd, t.path, bytes);
    removeSaveFile(t);
    addNotice("The save of " + t.path + " was cut short; it has been finished.");
    return true;
}

void finishSaveBeforeRead(const std::string& path) {
    try {
        const Target t = resolveTarget(path);
        struct stat status {};
        const std::string saved = saveFileOf(t.path);
        if (!t.exists || !S_ISREG(t.status.st_mode) ||
            (::lstat(saved.c_str(), &status) != 0 && ::lstat((saved + kPartSuffix).c_str(), &status) != 0))
            return;
        const FileLocks lock({t.path});
        const Target now = resolveTarget(t.path);
        if (now.exists) finishSave(now, heldLock(now.status));
    } catch (const InOutError&) {
        // The read goes on with the file as it is; the next save or start finishes it.
    }
}

}  // namespace files

std::vector<std::string> finishInterruptedSaves(const std::string& folder) {
    std::vector<std::string> finished;
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec))
        names.push_back(entry.path().filename().string());
    for (const std::string& name : names) {
        std::string target = name;
        if (files::endsWith(target, files::kPartSuffix)) target.resize(target.size() - sizeof files::kPartSuffix + 1);
        if (!files::endsWith(target, files::kSaveSuffix)) continue;
        target = withTrailingSlash(folder) + target.substr(0, target.size() - sizeof files::kSaveSuffix + 1);
        try {
            files::Target t = files::resolveTarget(target);
            if (t.path != target) continue;  // a link now: its save file is the one beside the file it names
            if (!t.exists) {
                // The file was removed since: its save file is of no use.
                files::removeRegular(withTrailingSlash(folder) + name);
                continue;
            }
            if (!S_ISREG(t.status.st_mode)) continue;
            const FileLocks lock({target});
            t = files::resolveTarget(target);
            if (t.exists && files::finishSave(t, files::heldLock(t.status))) finished.push_back(target);
        } catch (const InOutError&) {
            // Locked elsewhere or not to be written: left for a later start.
        }
    }
    return finished;
}

}  // namespace runtime
