/*
 * Keeps one process-wide notice list behind a mutex, so any thread may queue texts or take them
 * all.
 */
#include "runtime/Notices.h"

#include <mutex>
#include <utility>

namespace runtime {
namespace {
std::mutex gMutex;
std::vector<std::string> gNotices;
}  // namespace

void addNotice(const std::string& text) {
    const std::lock_guard<std::mutex> lock(gMutex);
    gNotices.push_back(text);
}

std::vector<std::string> takeNotices() {
    const std::lock_guard<std::mutex> lock(gMutex);
    // Moves the list out and leaves an empty one.
    return std::exchange(gNotices, {});
}

}  // namespace runtime
