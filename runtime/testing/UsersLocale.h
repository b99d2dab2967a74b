#pragma once
// A user's locale for one test: the environment names it as a desktop session does (LC_ALL,
// LC_CTYPE, LANG; null leaves a variable unset), and the program takes its code page and case
// rules from it as at start-up. The variables, the code page and the case rules in use before are
// put back when the test's guard goes.
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "runtime/CodePage.h"

namespace runtime::testing {

class UsersLocale {
public:
    UsersLocale(const char* lcAll, const char* lcCtype = nullptr, const char* lang = nullptr) {
        const std::array<const char*, 3> values = {lcAll, lcCtype, lang};
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (const char* before = std::getenv(kNames[i])) saved_[i] = before;
            if (values[i])
                ::setenv(kNames[i], values[i], 1);
            else
                ::unsetenv(kNames[i]);
        }
        adoptUsersLocale();
    }
    ~UsersLocale() {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (saved_[i])
                ::setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                ::unsetenv(kNames[i]);
        }
        setCaseLocale(caseLocaleBefore_);
        setCodePage(codePageBefore_);
    }
    UsersLocale(const UsersLocale&) = delete;
    UsersLocale& operator=(const UsersLocale&) = delete;

private:
    static constexpr std::array<const char*, 3> kNames = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::array<std::optional<std::string>, 3> saved_;
    int codePageBefore_ = codePage();
    std::string caseLocaleBefore_ = caseLocale();
};

}  // namespace runtime::testing
