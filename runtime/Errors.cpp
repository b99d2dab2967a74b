/*
 * Turns I/O result codes into message texts, and errno values into those codes. Classic codes have
 * fixed texts. An errno without a classic code is carried as kSystemErrorBase plus errno, which
 * ioMessage maps back through kSystemErrors or shows as a system error number. The two
 * constructors at the end take their messages from here.
 */
#include "runtime/Errors.h"

#include <cerrno>

namespace runtime {
namespace {

// The errors of the system that no classic code means, with their plain texts; their code is
// kSystemErrorBase + errno.
struct SystemError {
    int error;
    const char* text;
};
// Only errno values that reach the default branch of ioCodeFromErrno are looked up here; the ones
// it maps to classic codes never reach this table.
constexpr SystemError kSystemErrors[] = {
    {EIO, "Input/output error"},
    {EINTR, "Interrupted system call"},
    {EFBIG, "File too large"},
    {ELOOP, "Too many levels of symbolic links"},
    {EEXIST, "File exists"},
    {ENOTEMPTY, "Directory not empty"},
    {EBUSY, "Device or resource busy"},
    {EAGAIN, "Resource temporarily unavailable"},
    {EINVAL, "Invalid argument"},
    {ENOMEM, "Out of memory"},
    {EOVERFLOW, "Value too large"},
    {ENXIO, "No such device or address"},
    {ENODEV, "No such device"},
    {EMLINK, "Too many links"},
    {ESTALE, "Stale file handle"},
    {ENOLCK, "No locks available"},
    {EOPNOTSUPP, "Operation not supported"},
    {EPIPE, "Broken pipe"},
    {ESPIPE, "Illegal seek"},
    {EBADMSG, "Data corrupted"},
    {EUCLEAN, "File system needs cleaning"},
    {EFAULT, "Bad address"},
    {ENOMEDIUM, "No medium found"},
    {EROFS, "Read-only file system"},
};

}  // namespace

std::string ioMessage(int code) {
    switch (code) {
    case kFileNotFound: return "File not found";
    case kPathNotFound: return "Invalid filename";
    case kTooManyOpenFiles: return "Too many open files";
    case kAccessDenied: return "File access denied";
    case kReadBeyondEnd: return "Read beyond end of file";
    case kDiskFull: return "Disk full";
    case kInvalidNumericInput: return "Invalid numeric input";
    default: break;
    }
    // A code below kSystemErrorBase that the switch does not name is shown by number: code N gives
    // "I/O error N".
    if (code < kSystemErrorBase) return "I/O error " + std::to_string(code);
    for (const SystemError& e : kSystemErrors)
        if (kSystemErrorBase + e.error == code) return e.text;
    // A system code whose errno is not in the table shows that errno, the code minus
    // kSystemErrorBase.
    return "System error " + std::to_string(code - kSystemErrorBase);
}

int ioCodeFromErrno(int error) {
    switch (error) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case 0:  // a failure that left no errno: a refusal
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY: return kAccessDenied;
    case EBADF: return kFileNotOpen;
    case EXDEV: return kNotSameDevice;
    case ENOSPC:
    case EDQUOT: return kDiskFull;
    // Any other errno is kept as kSystemErrorBase + errno, so ioMessage can recover it and look up
    // its text.
    default: return kSystemErrorBase + error;
    }
}

// The message comes from ioMessage, so it is fixed by the code alone.
InOutError::InOutError(int code) : Error(ioMessage(code)), code_(code) {}

// The message is the classic text, a full stop, then the note, for example "Disk full. The
// previous contents are kept in x.bak."
ContentsKeptError::ContentsKeptError(int code, const std::string& classicText, const std::string& keptIn)
    : InOutError(code, classicText + "." + note(keptIn)), keptIn_(keptIn) {}

std::string ContentsKeptError::note(const std::string& keptIn) {
    return " The previous contents are kept in " + keptIn + ".";
}

}  // namespace runtime
