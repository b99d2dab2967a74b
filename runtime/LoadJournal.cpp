#include "runtime/LoadJournal.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/Errors.h"
#include "runtime/FileLock.h"
#include "runtime/FileSteps.h"
#include "runtime/Files.h"
#include "runtime/SaveJournal.h"

namespace runtime {
namespace files {
namespace {
namespace fs = std::filesystem;

constexpr const char* kJournalHead = "Zelk load journal";

[[noreturn]] void throwErrno(int error) { throw InOutError(ioCodeFromErrno(error)); }

std::string inFolder(const std::string& folder, const char* name) {
    return folder.empty() ? name : withTrailingSlash(folder) + name;
}

bool present(const std::string& path) {
    struct stat s {};
    return !path.empty() && ::lstat(path.c_str(), &s) == 0;
}

bool sameFileByPath(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sameFile(sa, sb);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string readBytes(const std::string& path) {
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    std::string bytes;
    if (fd.get() < 0 || !readAll(fd.get(), bytes)) throwErrno(errno);
    return bytes;
}

// ---- the journal's text: bytes, as file names are ----

// A path in the journal: a file of the journal's folder by its name, so that the folder can be
// moved or handed on; any other by its full path.
std::string pathField(const std::string& folder, const std::string& path) {
    std::string p = path;
    if (!p.empty() && folderOf(p) == folder) {
        p = nameOf(p);
    } else if (!p.empty() && p.front() != '/') {
        std::error_code ec;
        p = fs::absolute(p, ec).string();
    }
    return std::to_string(p.size()) + " " + p + "\n";
}

std::string journalText(const std::string& folder, const std::vector<LoadEntry>& entries) {
    std::string text = std::string(kJournalHead) + "\n" + std::to_string(entries.size()) + "\n";
    for (const LoadEntry& e : entries)
        text += std::string(e.inPlace ? "in place\n" : "rename\n") + pathField(folder, e.target) +
                pathField(folder, e.fresh) + pathField(folder, e.old);
    return text + "end\n";
}

class JournalReader {
public:
    JournalReader(const std::string& text, const std::string& folder) : text_(text), folder_(folder) {}
    std::optional<std::vector<LoadEntry>> entries() {
        if (line() != kJournalHead) return std::nullopt;
        const std::string count = line();
        if (count.empty() || count.size() > 3 || !std::all_of(count.begin(), count.end(), isDigit))
            return std::nullopt;
        std::vector<LoadEntry> entries(std::stoul(count));
        for (LoadEntry& e : entries) {
            const std::string way = line();
            if (way != "rename" && way != "in place") return std::nullopt;
            e.inPlace = way == "in place";
            e.target = path();
            e.fresh = path();
            e.old = path();
            if (e.target.empty() || e.fresh.empty()) ok_ = false;
        }
        if (line() != "end" || !ok_) return std::nullopt;
        return entries;
    }

private:
    std::string line() {
        const std::size_t end = text_.find('\n', at_);
        if (end == std::string::npos) {
            ok_ = false;
            return "";
        }
        std::string l = text_.substr(at_, end - at_);
        at_ = end + 1;
        return l;
    }
    std::string path() {
        const std::size_t blank = text_.find(' ', at_);
        const std::string length = blank == std::string::npos ? "" : text_.substr(at_, blank - at_);
        if (length.empty() || length.size() > 5 || !std::all_of(length.begin(), length.end(), isDigit)) {
            ok_ = false;
            return "";
        }
        const std::size_t n = std::stoul(length);
        if (blank + 1 + n >= text_.size() || text_[blank + 1 + n] != '\n') {
            ok_ = false;
            return "";
        }
        std::string p = text_.substr(blank + 1, n);
        at_ = blank + 2 + n;
        return p.empty() || p.find('/') != std::string::npos ? p : inFolder(folder_, p.c_str());
    }
    const std::string& text_;
    const std::string& folder_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// ---- the steps of a load ----

// Puts one entry's new contents in place; nothing where they are in place already.
void placeEntry(const LoadEntry& e) {
    step("load replace");
    if (e.inPlace) return writeBytesInPlace(e.target, readBytes(e.fresh));
    if (!present(e.fresh)) return;  // renamed over the target already
    if (::rename(e.fresh.c_str(), e.target.c_str()) != 0) throwErrno(errno);
    syncFolder(folderOf(e.target));
}

// Puts one entry's old contents back; nothing where they are back already.
void undoEntry(const LoadEntry& e) {
    step("load undo");
    if (e.inPlace) return writeBytesInPlace(e.target, readBytes(e.old));
    if (e.old.empty()) {
        // The load created the file: it goes again, once the new file has been renamed to it.
        if (!present(e.fresh) && ::unlink(e.target.c_str()) != 0 && errno != ENOENT) throwErrno(errno);
    } else if (present(e.old) && ::rename(e.old.c_str(), e.target.c_str()) != 0) {
        throwErrno(errno);
    }
    syncFolder(folderOf(e.target));
}

// True when every entry not yet in place has its new contents whole on disk.
bool canComplete(const std::vector<LoadEntry>& entries) {
    for (const LoadEntry& e : entries) {
        if (present(e.fresh)) continue;
        // A renamed entry whose new file is gone while the target is still the old file lost it.
        if (e.inPlace || (!e.old.empty() && sameFileByPath(e.old, e.target))) return false;
    }
    return true;
}

// True when every entry has its old contents on disk (a renamed one: or has them back already).
bool canUndo(const std::vector<LoadEntry>& entries, bool undoBegun) {
    for (const LoadEntry& e : entries)
        if (!e.old.empty() && !present(e.old) && (e.inPlace || !undoBegun)) return false;
    return true;
}

// Removes the journal, then the load's own files.
void endLoad(const std::string& folder, const std::vector<LoadEntry>& entries) {
    step("load finish");
    ::unlink(inFolder(folder, kLoadJournalName).c_str());
    ::unlink(inFolder(folder, kUndoJournalName).c_str());
    syncFolder(folder);
    for (const LoadEntry& e : entries) {
        if (present(e.fresh)) ::unlink(e.fresh.c_str());
        if (present(e.old)) ::unlink(e.old.c_str());
    }
}

// Completes the load (where `undo` is false and every new file is there) or undoes it, and ends
// it. The error met where neither could be done (the journal then stays).
LoadEnd finishLoad(const std::string& folder, const std::vector<LoadEntry>& entries, bool undo, std::string& failure) {
    const std::string undoJournal = inFolder(folder, kUndoJournalName);
    const auto complete = [&] {
        try {
            for (const LoadEntry& e : entries) placeEntry(e);
            endLoad(folder, entries);
            return true;
        } catch (const InOutError& error) {
            failure = error.what();
            return false;
        }
    };
    const bool undoBegun = present(undoJournal);
    if (!undo && !undoBegun && canComplete(entries) && complete()) return LoadEnd::Completed;
    if (!canUndo(entries, undoBegun)) {
        if (!undoBegun && canComplete(entries) && complete()) return LoadEnd::Completed;
        if (failure.empty()) failure = ioMessage(kFileNotFound);
        return LoadEnd::Unfinished;
    }
    try {
        if (!undoBegun && ::rename(inFolder(folder, kLoadJournalName).c_str(), undoJournal.c_str()) != 0)
            throwErrno(errno);
        for (auto e = entries.rbegin(); e != entries.rend(); ++e) undoEntry(*e);
        endLoad(folder, entries);
        return LoadEnd::Undone;
    } catch (const InOutError& error) {
        failure = error.what();
        return LoadEnd::Unfinished;
    }
}

// Writes the journal whole under a name of its own, then gives it its name without replacing
// another load's journal. The descriptor that locks it.
int writeJournal(const std::string& folder, const std::vector<LoadEntry>& entries) {
    const std::string journal = inFolder(folder, kLoadJournalName);
    std::string temp;
    const int fd = createLoadFile(journal, kLoadNewSuffix, 0666, temp);
    if (fd < 0) throwErrno(errno);
    try {
        step("load journal");
        if (!writeAll(fd, journalText(folder.empty() ? folder : withTrailingSlash(folder), entries)) ||
            ::fsync(fd) != 0)
            throwErrno(errno);
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, journal.c_str(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST)
                throw InOutError(kAccessDenied,
                                 ioMessage(kAccessDenied) + ". Another load into this folder is not finished");
            if ((errno != EINVAL && errno != ENOSYS) || ::rename(temp.c_str(), journal.c_str()) != 0) throwErrno(errno);
        }
    } catch (...) {
        ::unlink(temp.c_str());
        ::close(fd);
        throw;
    }
    syncFolder(folder);
    return fd;
}

std::string withStop(std::string reason) {
    if (reason.empty() || reason.back() != '.') reason += '.';
    return reason;
}

// True for a name that only a load makes: "<name>.XXXXXX.load-new" or "<name>.XXXXXX.load-old".
bool isLoadFileName(const std::string& name) {
    return !uniqueNamePart(name, kLoadNewSuffix).empty() || !uniqueNamePart(name, kLoadOldSuffix).empty();
}

// Removes the load's own files in `folder` that no running program holds locked.
void sweepLoadFiles(const std::string& folder) {
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(folder.empty() ? "." : folder, ec)) {
        const std::string name = item.path().filename().string();
        if (!isLoadFileName(name)) continue;
        const std::string path = inFolder(folder, name.c_str());
        const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (fd.get() >= 0 && ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;  // a load under way
        ::unlink(path.c_str());
    }
}

}  // namespace

bool linkOldCopy(const std::string& target, std::string& path) {
    // Made as createUnique makes its names, but as a second link of the target.
    std::string made;
    const int fd = createLoadFile(target, kLoadOldSuffix, 0, made);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(made.c_str());
    if (::link(target.c_str(), made.c_str()) != 0) return false;
    path = made;
    return true;
}

int createLoadFile(const std::string& beside, const char* suffix, mode_t mode, std::string& path) {
    const int fd = createUnique(beside, suffix, mode, path);
    if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

void writeBytesInPlace(const std::string& path, const std::string& bytes) {
    const Descriptor fd(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) throwErrno(errno);
    // The new bytes first, then the end cut: at no moment is the file shorter than either.
    if (!writeAll(fd.get(), bytes) || ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0 ||
        ::fsync(fd.get()) != 0)
        throwErrno(errno);
    checkLength(fd.get(), path, static_cast<off_t>(bytes.size()));
}

void runLoad(const std::string& folder, const std::vector<LoadEntry>& entries) {
    int journalFd = -1;
    try {
        journalFd = writeJournal(folder, entries);
    } catch (const InOutError& error) {
        for (const LoadEntry& e : entries)
            for (const std::string& made : {e.fresh, e.old})
                if (!made.empty()) ::unlink(made.c_str());
        throw InOutError(error.code(), "\"" + inFolder(folder, kLoadJournalName) + "\" cannot be written: " +
                                           withStop(error.what()) + " No working file is changed.");
    }
    const Descriptor held(journalFd);
    const LoadEntry* failed = nullptr;
    std::optional<InOutError> error;
    for (const LoadEntry& e : entries) {
        try {
            placeEntry(e);
        } catch (const InOutError& placing) {
            failed = &e;
            error = placing;
            break;
        }
    }
    if (!failed) return endLoad(folder, entries);
    std::string failure;
    const LoadEnd end = finishLoad(folder, entries, true, failure);
    std::string text = "\"" + failed->target + "\" cannot be written: " + withStop(error->what());
    if (end == LoadEnd::Undone) text += " The load was undone: the working files are as they were before it.";
    if (end == LoadEnd::Completed) text += " The load was completed: the working files hold the loaded data.";
    if (end == LoadEnd::Unfinished)
        text += " The load could be neither undone nor completed (" + failure + "); the next start finishes it.";
    throw InOutError(error->code(), text);
}

}  // namespace files

InterruptedLoad finishInterruptedLoad(const std::string& folder, const std::vector<std::string>& otherFolders) {
    using namespace files;
    InterruptedLoad result;
    const std::string undoJournal = inFolder(folder, kUndoJournalName);
    const bool undo = present(undoJournal);
    result.journal = undo ? undoJournal : inFolder(folder, kLoadJournalName);
    if (!undo && !present(result.journal)) {
        sweepLoadFiles(folder);
        for (const std::string& other : otherFolders) sweepLoadFiles(other);
        result.journal.clear();
        return result;
    }
    try {
        const Descriptor fd(::open(result.journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (fd.get() < 0) throwErrno(errno);
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return InterruptedLoad{};
        std::string text;
        if (!readAll(fd.get(), text)) throwErrno(errno);
        const auto entries = JournalReader(text, folder).entries();
        if (!entries) throw InOutError(kInvalidNumericInput);
        std::vector<std::string> targets;
        for (const LoadEntry& e : *entries) targets.push_back(e.target);
        const FileLocks locks(targets);
        result.end = finishLoad(folder, *entries, undo, result.failure);
    } catch (const InOutError& error) {
        result.end = LoadEnd::Unfinished;
        result.failure = error.what();
    }
    return result;
}

}  // namespace runtime
