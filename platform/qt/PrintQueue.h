#pragma once

class QPrinter;

// Qt's printing reports no failure of its own: a job for a missing, stopped or
// refusing queue "succeeds" and nothing comes out. These ask the print system.

// Throws Exception unless printer is there and not stopped.
void CheckPrinterTakesJobs(const QPrinter& printer);

// Throws Exception when the print system refused the job Qt has just handed
// to it (a queue that rejects jobs, a server that is gone).
void CheckJobAccepted();
