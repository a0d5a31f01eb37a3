#pragma once

// The settings file of a page lives in the browser's local storage, under the file's
// name, its bytes as they are (one character each). The program's own file system
// holds it while the page is open: it is restored there before the window reads it and
// stored back once the window has written it, when the page is left.
void RestoreSettingsFile();
void StoreSettingsFile();
