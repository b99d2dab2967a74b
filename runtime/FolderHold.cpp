#include "runtime/FolderHold.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/Errors.h"
#include "runtime/FileSteps.h"
#include "runtime/Files.h"

namespace runtime {
namespace {

constexpr const char* kUnknown = "unknown";

[[noreturn]] void throwErrno(int error) { throw InOutError(ioCodeFromErrno(error)); }

bool noLocksHere(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS; }

// True where an open that creates failed because the folder takes no new file.
bool takesNoNewFile(int error) { return error == EACCES || error == EPERM || error == EROFS; }

std::string userName() {
    if (const passwd* entry = ::getpwuid(::geteuid())) return entry->pw_name;
    return std::to_string(::geteuid());
}

std::string hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return kUnknown;
    return name;
}

std::string localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = {};
    if (::localtime_r(&now, &local) == nullptr || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0)
        return kUnknown;
    return text;
}

// The holder, in the lock file's own words: readable for a user who opens the file.
std::string holderText() {
    return "Zelk holds this working directory while the program below runs.\n"
           "user: " +
           userName() + "\nhost: " + hostName() + "\nprocess: " + std::to_string(::getpid()) +
           "\nsince: " + localTimeNow() + "\n";
}

FolderHolder readHolder(int fd) {
    FolderHolder holder{kUnknown, kUnknown, kUnknown, kUnknown};
    std::string bytes;
    if (!files::readAll(fd, bytes)) return holder;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos || colon + 2 == line.size()) continue;
        const std::string key = line.substr(0, colon);
        const std::string value = line.substr(colon + 2);
        if (key == "user") holder.user = value;
        if (key == "host") holder.host = value;
        if (key == "process") holder.process = value;
        if (key == "since") holder.since = value;
    }
    return holder;
}

// Opens the lock file: read and write, created where missing; read only where it may not be
// written. Never through a link, and never waiting on a FIFO. -1 with errno.
int openLockFile(const std::string& path) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0664);
    if (fd >= 0 || !takesNoNewFile(errno)) return fd;
    return ::open(path.c_str(), O_RDONLY | kFlags);
}

// The inode numbers of the files that the system lists as locked.
std::vector<ino_t> lockedInodes(bool& listed) {
    std::vector<ino_t> inodes;
    std::ifstream locks("/proc/locks");
    listed = static_cast<bool>(locks);
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:123456 0 EOF"; a blocked waiter's line begins "1: ->".
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string field;
        while (fields >> field) {
            const std::size_t last = field.rfind(':');
            if (std::count(field.begin(), field.end(), ':') != 2 || last + 1 == field.size()) continue;
            inodes.push_back(static_cast<ino_t>(std::strtoull(field.c_str() + last + 1, nullptr, 10)));
            break;
        }
    }
    return inodes;
}

// True for "<name>.XXXXXX.tmp", six letters or digits in the middle.
bool isTemporaryOf(const std::string& entry, const std::string& name) {
    return files::uniqueNamePart(entry, ".tmp") == name;
}

// Removes the leftover `path` unless a lock holds it or it is not a plain file; true when removed.
bool removeUnlocked(const std::string& path) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A file created without any permission (a save killed before it gave the file its
        // target's) may not be opened but by root: the system's list of locks tells whether a save
        // holds it.
        if (errno != EACCES) return false;
        bool listed = false;
        const std::vector<ino_t> locked = lockedInodes(listed);
        if (!listed || std::find(locked.begin(), locked.end(), named.st_ino) != locked.end()) return false;
        struct stat now {};
        return ::lstat(path.c_str(), &now) == 0 && files::sameFile(now, named) && ::unlink(path.c_str()) == 0;
    }
    const files::Descriptor open(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !files::sameFile(status, named) || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    // Removed while locked, and only where the name still holds the file that was locked.
    struct stat now {};
    return ::lstat(path.c_str(), &now) == 0 && files::sameFile(now, status) && ::unlink(path.c_str()) == 0;
}

}  // namespace

FolderHold::FolderHold(const std::string& folder) {
    const std::string dir = withTrailingSlash(folder);
    struct stat status {};
    if (::stat(dir.c_str(), &status) != 0) throwErrno(errno);
    taken_ = true;
    device_ = status.st_dev;
    inode_ = status.st_ino;
    const std::string path = dir + kFolderLockName;
    for (;;) {
        const int fd = openLockFile(path);
        if (fd < 0 && errno == ENOENT) return;  // the folder takes no new file and holds no lock file
        if (fd < 0 && errno == ELOOP) throw files::notRegularFile(path);
        if (fd < 0) throwErrno(errno);
        files::Descriptor open(fd);
        struct stat lockStatus {};
        if (::fstat(fd, &lockStatus) != 0) throwErrno(errno);
        if (!S_ISREG(lockStatus.st_mode)) throw files::notRegularFile(path);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (noLocksHere(errno)) return;
            if (errno != EWOULDBLOCK) throwErrno(errno);
            throw FolderInUse(folder, readHolder(fd));
        }
        // The name may have been removed or replaced while this program opened it: the lock then
        // holds nothing that the next program would find.
        struct stat named {};
        if (::lstat(path.c_str(), &named) != 0 || !files::sameFile(named, lockStatus)) continue;
        // `open` closes the first descriptor; the lock belongs to both, and no program started later
        // inherits it.
        fd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (fd_ < 0) throwErrno(errno);
        if ((::fcntl(fd_, F_GETFL) & O_ACCMODE) == O_RDWR) {
            // In a folder that its group may write, the next user of the group writes the holder too.
            if ((status.st_mode & S_IWGRP) != 0 && lockStatus.st_uid == ::geteuid())
                ::fchmod(fd_, (lockStatus.st_mode & 07777) | S_IRGRP | S_IWGRP);
            // Who holds the folder is for the message only: a file that does not take it keeps the lock.
            const std::string text = holderText();
            if (::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, text.data(), text.size(), 0) > 0) ::fdatasync(fd_);
        }
        return;
    }
}

FolderHold::~FolderHold() { release(); }

FolderHold::FolderHold(FolderHold&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      taken_(std::exchange(other.taken_, false)),
      device_(other.device_),
      inode_(other.inode_) {}

FolderHold& FolderHold::operator=(FolderHold&& other) noexcept {
    if (this == &other) return *this;
    release();
    fd_ = std::exchange(other.fd_, -1);
    taken_ = std::exchange(other.taken_, false);
    device_ = other.device_;
    inode_ = other.inode_;
    return *this;
}

void FolderHold::release() {
    // The lock file stays: removing it could let two programs hold two files of one name.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    taken_ = false;
}

bool FolderHold::isOf(const std::string& folder) const {
    struct stat status {};
    return taken_ && ::stat(withTrailingSlash(folder).c_str(), &status) == 0 && status.st_dev == device_ &&
           status.st_ino == inode_;
}

std::vector<std::string> removeLeftovers(const std::string& folder, const std::vector<std::string>& fileNames,
                                         const std::vector<std::string>& scratchNames) {
    namespace fs = std::filesystem;
    const std::string dir = withTrailingSlash(folder);
    std::vector<std::string> removed;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        const bool ours = std::find(scratchNames.begin(), scratchNames.end(), entry) != scratchNames.end() ||
                          std::any_of(fileNames.begin(), fileNames.end(),
                                      [&entry](const std::string& name) { return isTemporaryOf(entry, name); });
        if (ours && removeUnlocked(dir + entry)) removed.push_back(entry);
    }
    std::sort(removed.begin(), removed.end());
    return removed;
}

}  // namespace runtime
