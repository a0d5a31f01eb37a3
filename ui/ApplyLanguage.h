#pragma once

// Writes the texts of the language LanguageIndex selects into Form1: the
// catalogue captions, the language box's items and selection, the disclaimer.
void ApplyLanguage();
