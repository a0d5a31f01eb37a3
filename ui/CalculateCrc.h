#pragma once

#include "signature/CalculationPass.h"

#include <span>
#include <string>

// One calculation pass over the page of Form1 that is visible now: reads that
// page's field texts, writes the reset text into each refused field, then the
// hexadecimal result into Label32 and the decimal one into Label34 ("---" in both
// on the page without a signature).
void CalculateCrc();

// What runs the pass: the core's CalculateSignature unless a test puts in its
// place one that watches each pass the window runs. nullptr gives the core's back.
using CalculationPass = tessarel::PassResult (*)(int page, std::span<const std::u16string> texts);
void SetCalculationPass(CalculationPass pass);
