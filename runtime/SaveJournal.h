#pragma once
// The save file of an in-place write: the new contents written whole beside the target before the
// target itself is touched, so that a write cut short (a kill, a crash, a power cut) is finished by
// whoever next opens the file through the program or starts it in that folder.
#include <functional>
#include <string>

#include "runtime/FileSteps.h"

namespace runtime {
class TextWriter;
}

namespace runtime::files {

// The save file of the target `path`: "<path>.zelk-save"; written under "<path>.zelk-save.part"
// and given its name once it is complete and on disk.
std::string saveFileOf(const std::string& path);

// The new contents that `write` makes, in memory; nothing is written to any file.
std::string newContents(const std::function<void(TextWriter&)>& write);

// Writes `bytes` as the save file of the existing target `t`, whose lock the caller holds: no more
// open than the target (narrowToTarget), flushed, named, and the folder flushed. False, with nothing
// left, where the folder takes no such file; a failure after the file was made removes it and
// throws an InOutError.
bool writeSaveFile(const Target& t, const std::string& bytes);

// Removes the save file of `t` where its name still holds a regular file, and flushes the folder.
void removeSaveFile(const Target& t);

// Under the lock of the existing regular file `t` (`fd`, the lock's descriptor, -1 without one):
// removes an incomplete save file, and puts the contents of a complete one in place, removes it
// and queues the notice "The save of <path> was cut short; it has been finished.". A save file
// that a user who may not write the target made, or a target that `fd` may not write, is left as
// it is. True when a save was finished; throws an InOutError where the write fails.
bool finishSave(const Target& t, int fd);

// Finishes, as finishSave does, a save of the file `path` cut short, before the file is read; a
// file locked elsewhere, or a failure, leaves it for later.
void finishSaveBeforeRead(const std::string& path);

// Writes `bytes` as the whole file `fd` from its start and flushes it; then checks that the file
// has that length (a file system that ignores the cut keeps the old tail): "<path>: the file system
// did not shorten the file; the previous contents are put back.". Throws an InOutError.
void writeWholeFile(int fd, const std::string& path, const std::string& bytes);

// Cuts the file `fd` to nothing (test hook: runtime::testing::ignoreNextTruncate); errno on failure.
int truncateFile(int fd);

// Throws the error of a file system that did not shorten the file `path` to `written` bytes.
void checkLength(int fd, const std::string& path, off_t written);

}  // namespace runtime::files
