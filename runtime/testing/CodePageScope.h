#pragma once
// A test that works in another code page: the code page in use before it is put back when the
// scope ends, so that the tests after it find the one they expect.
#include "runtime/CodePage.h"

namespace runtime::testing {

class CodePageScope {
public:
    CodePageScope() = default;
    CodePageScope(const CodePageScope&) = delete;
    CodePageScope& operator=(const CodePageScope&) = delete;
    ~CodePageScope() { setCodePage(before_); }

private:
    int before_ = codePage();
};

}  // namespace runtime::testing
