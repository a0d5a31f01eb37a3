#pragma once

#include <vector>

// The calculation passes the window has run: the test program puts a logging
// pass in the place of the core's before the window is made.
struct PassLog {
    std::vector<int> pages; // the page of each pass, in order
    int deepest = 0;        // 1 unless a pass ran inside another
};

PassLog& Passes();
