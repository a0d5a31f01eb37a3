#pragma once

// The page's language (its html element's lang) follows the window's, from now on:
// screen readers read the page in it, and the panel beside the window speaks it.
void FollowTheWindowsLanguage();
