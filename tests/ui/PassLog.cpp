#include "tests/ui/PassLog.h"

#include "ui/CalculateCrc.h"

#include <algorithm>

PassLog& Passes() {
    static PassLog log;
    return log;
}

namespace {

tessarel::PassResult LoggedPass(int page, std::span<const std::u16string> texts) {
    static int depth = 0;
    struct Inside {
        Inside() { Passes().deepest = std::max(Passes().deepest, ++depth); }
        ~Inside() { --depth; }
    } inside;
    Passes().pages.push_back(page);
    return tessarel::CalculateSignature(page, texts);
}

// Before main, so that the passes of the window's creation are logged too.
const bool kLogging = (SetCalculationPass(&LoggedPass), true);

} // namespace
