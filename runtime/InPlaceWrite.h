#pragma once
// Writing a file in place (the in-place path of runtime::rewriteFile): its new contents first kept
// whole beside it, or, for a folder that takes no new file, its previous bytes kept in a recovery
// file until the new ones are on disk.
#include <functional>

#include "runtime/FileSteps.h"

namespace runtime {
class TextWriter;
}

namespace runtime::files {

// Writes the existing regular file `t` in place through `write`, as runtime/Files.h describes,
// reading and writing through `fd`, the descriptor of the save's lock on it: through a save file
// beside it (runtime/SaveJournal.h) where `saveFileBeside` and the folder takes one, else through
// the recovery copy in the temporary folder. Throws "File access denied" where that descriptor may
// not read and write.
void writeInPlace(const Target& t, int fd, const std::function<void(TextWriter&)>& write, bool saveFileBeside = true);

}  // namespace runtime::files
