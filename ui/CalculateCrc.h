#pragma once

// One calculation pass over the page of Form1 that is visible now: reads that
// page's field texts, writes the reset text into each refused field, then the
// hexadecimal result into Label32 and the decimal one into Label34.
void CalculateCrc();
