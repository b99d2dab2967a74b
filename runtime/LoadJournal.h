#pragma once
// A load that replaces several files is all or nothing, also across a kill or a power cut: once
// every file's new contents and a copy of its old contents lie whole beside it, a journal in the
// working directory lists them, and only then is the first file replaced. A failure puts the old
// files back; the next start completes a load that was cut short (or puts the old files back where
// a new file is missing) and removes what the load left.
#include <string>
#include <vector>

#include <sys/types.h>

namespace runtime {

// The journal of a load under way; from its first byte on disk the load is completed, not undone.
inline constexpr const char* kLoadJournalName = "Zelk-load.journal";
// The same journal while the load is undone: from then on it is undone to the end.
inline constexpr const char* kUndoJournalName = "Zelk-load-undo.journal";

enum class LoadEnd {
    None,        // no load was cut short
    Completed,   // every file holds its new contents
    Undone,      // every file holds its old contents
    Unfinished,  // neither could be done; the journal stays for the next start
};

struct InterruptedLoad {
    LoadEnd end = LoadEnd::None;
    std::string journal;  // the journal found
    std::string failure;  // Unfinished: the error met
};

// Finishes a load into `folder` that was cut short: completes it, or undoes it where it was being
// undone or a new file is missing, and removes its journal and its files. Without a journal, the
// load's own files left in `folder` and `otherFolders` (new contents or old copies of a load cut
// short before its journal was written, when nothing had been replaced) are removed. Files that a
// running program holds locked are left alone.
InterruptedLoad finishInterruptedLoad(const std::string& folder, const std::vector<std::string>& otherFolders = {});

namespace files {

// The endings of the load's own files beside a target: "<name>.XXXXXX.load-new" holds the new
// contents, "<name>.XXXXXX.load-old" the old ones.
inline constexpr const char* kLoadNewSuffix = ".load-new";
inline constexpr const char* kLoadOldSuffix = ".load-old";

// One file of a load.
struct LoadEntry {
    std::string target;    // the file replaced
    std::string fresh;     // its new contents, whole
    std::string old;       // its old contents (a second link or a copy); "" where there was no file
    bool inPlace = false;  // written in place (the file stays the same file) instead of renamed over
};

// Links `target` under a new name "<target>.XXXXXX.load-old"; false with errno where it cannot.
bool linkOldCopy(const std::string& target, std::string& path);

// Creates "<beside>.XXXXXX<suffix>" as createUnique does, with an exclusive lock on it that lasts
// while the descriptor is open, so that no sweep takes it from a running load.
int createLoadFile(const std::string& beside, const char* suffix, mode_t mode, std::string& path);

// Writes `bytes` whole as the contents of the existing file `path`, in place, and flushes them;
// throws an InOutError where that fails or the file system keeps a longer file.
void writeBytesInPlace(const std::string& path, const std::string& bytes);

// Runs a load whose files are all staged: writes the journal in `folder`, puts every entry in
// place in order, and removes the journal and the load's files. Before the journal is in place a
// failure changes nothing ("\"<journal>\" cannot be written: <reason>. No working file is
// changed."); after it, the load is undone (or, where that cannot be, completed) and the error says
// which: "\"<target>\" cannot be written: <reason>. The load was undone: the working files are as
// they were before it." Steps: "load journal", "load replace", "load undo", "load finish".
void runLoad(const std::string& folder, const std::vector<LoadEntry>& entries);

}  // namespace files
}  // namespace runtime
