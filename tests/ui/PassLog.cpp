#include "tests/ui/PassLog.h"

#include "signature/CalculationPass.h"

#include <algorithm>

// The symbol's name comes from CMake, which also gives it to the linker's --wrap.
tessarel::PassResult RealCalculateSignature(
    int page, std::span<const std::u16string_view> texts) __asm__("__real_" TESSAREL_PASS_SYMBOL);
tessarel::PassResult LoggedCalculateSignature(
    int page, std::span<const std::u16string_view> texts) __asm__("__wrap_" TESSAREL_PASS_SYMBOL);

PassLog& Passes() {
    static PassLog log;
    return log;
}

tessarel::PassResult LoggedCalculateSignature(int page,
                                              std::span<const std::u16string_view> texts) {
    static int depth = 0;
    struct Inside {
        Inside() { Passes().deepest = std::max(Passes().deepest, ++depth); }
        ~Inside() { --depth; }
    } inside;
    Passes().pages.push_back(page);
    return RealCalculateSignature(page, texts);
}
