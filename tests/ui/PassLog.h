#pragma once

#include <vector>

// The calculation passes the window has run, seen from outside the program:
// the test links with --wrap for tessarel::CalculateSignature, so every call
// from CalculateCrc comes through here first, and the program carries no line
// for tests.
struct PassLog {
    std::vector<int> pages; // the page of each pass, in order
    int deepest = 0;        // 1 unless a pass ran inside another
};

PassLog& Passes();
