#pragma once
// Another program that holds a folder: a child process that takes the folder's hold, tells the
// test through a pipe that it holds it, and waits until the test kills it (SIGKILL, as a crash or a
// kill at logout would end it) or the object goes.
#include <csignal>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "runtime/FolderHold.h"

namespace runtime::testing {

class HoldingChild {
public:
    // Returns once the child holds `folder`; held() is false where it could not take it.
    explicit HoldingChild(const std::string& folder) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            char taken = 'n';
            try {
                const FolderHold hold(folder);
                taken = hold.locked() ? 'y' : 'n';
                if (::write(ready[1], &taken, 1) != 1) ::_exit(1);
                for (;;) ::pause();
            } catch (...) {
                if (::write(ready[1], &taken, 1) != 1) ::_exit(1);
            }
            ::_exit(1);
        }
        ::close(ready[1]);
        char taken = 'n';
        held_ = pid_ > 0 && ::read(ready[0], &taken, 1) == 1 && taken == 'y';
        ::close(ready[0]);
    }
    ~HoldingChild() { kill(); }
    HoldingChild(const HoldingChild&) = delete;
    HoldingChild& operator=(const HoldingChild&) = delete;

    bool held() const { return held_; }
    pid_t pid() const { return pid_; }
    // Kills the child with SIGKILL and waits until it has ended.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

}  // namespace runtime::testing
