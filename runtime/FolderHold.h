#pragma once
// One program at a time in a working folder. A program holds a folder by the system's lock (flock)
// on the lock file "Zelk.lock" in it; the system drops that lock when the process ends, however it
// ends, so a crash or a kill never leaves a folder held. The lock file names its last holder (user,
// host, process, since when) for the message of a program that finds the folder held, and stays in
// the folder when its holder ends, ready for the next program of any user who may use the folder.
// Also the sweep of the temporary files that earlier runs left in a folder.
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace runtime {

constexpr const char* kFolderLockName = "Zelk.lock";
// The exit code of a program that finds its working directory held by another program.
constexpr int kFolderInUseExitCode = 4;

// Who holds a folder, as its lock file tells; a field the file does not hold reads "unknown".
struct FolderHolder {
    std::string user;
    std::string host;
    std::string process;
    std::string since;  // local time of the holder, "2026-12-12 16:40"
};

// Thrown where another program holds the folder.
class FolderInUse {
public:
    FolderInUse(std::string folder, FolderHolder holder) : folder_(std::move(folder)), holder_(std::move(holder)) {}
    const std::string& folder() const { return folder_; }
    const FolderHolder& holder() const { return holder_; }

private:
    std::string folder_;
    FolderHolder holder_;
};

class FolderHold {
public:
    FolderHold() = default;  // holds no folder
    // Takes the hold of `folder` for the lifetime of the object: creates its lock file where it is
    // missing (permission bits 0664 as the umask leaves them, with the group's read and write where
    // the folder's group may write it, and the group that the system gives a new file of the folder,
    // so that the next user of a group folder can take it and name itself), locks it without waiting and
    // writes this program's name into it. A lock file this process may only read is locked all the
    // same, and keeps the name of its earlier holder. Where the folder takes no new file and holds
    // no lock file, or the file system has no locks, the folder is used without a lock (locked()
    // is false). Throws FolderInUse where another program holds the lock, and an InOutError where
    // the lock file cannot be opened (a link or anything but a regular file under its name too).
    explicit FolderHold(const std::string& folder);
    ~FolderHold();
    FolderHold(FolderHold&& other) noexcept;
    FolderHold& operator=(FolderHold&& other) noexcept;
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;

    bool locked() const { return fd_ >= 0; }
    // True when `folder` is the folder this hold was taken for, by whatever name.
    bool isOf(const std::string& folder) const;

private:
    void release();
    int fd_ = -1;
    bool taken_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

// Removes from `folder` the temporary files that the program's saves leave behind when they are
// killed: the names in `scratchNames` ("rec.tmp") and "<name>.XXXXXX.tmp" for each name in
// `fileNames`, with exactly six letters or digits in the middle; regular files only, and only those
// that no lock holds. A file that this process may not open (one created without any permission)
// is removed where the system lists no lock of it. Everything else stays, and a file that cannot be
// removed stays without a word. The names removed, sorted. Meant for a folder that the caller has
// just taken: no save of the program's working files runs there but the holder's.
std::vector<std::string> removeLeftovers(const std::string& folder, const std::vector<std::string>& fileNames,
                                         const std::vector<std::string>& scratchNames);

}  // namespace runtime
