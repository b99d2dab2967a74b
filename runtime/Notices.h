#pragma once
// Things the file layer did on its own that the user is to be told of once (a save cut short that it
// finished). The layer has no screens: it queues the texts, and the program shows them.
#include <string>
#include <vector>

namespace runtime {

// Queues `text` to be shown once.
void addNotice(const std::string& text);

// The texts queued since the last call, in the order queued; the queue is empty afterwards.
std::vector<std::string> takeNotices();

}  // namespace runtime
