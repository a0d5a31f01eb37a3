// signature_bench's calculation pass as the browser runs it, compiled as the page is;
// bench/web/figures.mjs times it in Chromium.
#include "bench/Srdo1Texts.h"
#include "signature/CalculationPass.h"

#include <cstdint>
#include <emscripten/emscripten.h>

// The signatures folded together, so that no pass can be left out.
extern "C" EMSCRIPTEN_KEEPALIVE std::uint32_t RunPasses(std::uint32_t count) {
    std::uint32_t folded = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        folded ^=
            tessarel::CalculateSignature(tessarel::Srdo1Page, tessarel::kSrdo1Texts).signature;
    }
    return folded;
}

int main() {}
