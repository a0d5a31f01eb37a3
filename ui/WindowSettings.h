#pragma once

#include "ui/Unit1.h"

#include <array>
#include <cstdint>
#include <string_view>

// What the settings file keeps of the window, each key once: FormCreate reads the keys
// in this order, taking the default for a key that is missing or unreadable, and
// FormClose writes them in the same order.
struct WindowSetting {
    std::string_view Section;
    std::string_view Key;
    std::int32_t Default;
    std::int32_t (*Value)(const TForm1& form);
    void (*Apply)(TForm1& form, std::int32_t value);
};

inline constexpr std::array<WindowSetting, 3> kWindowSettings{{
    {"Form", "Top", 100, [](const TForm1& form) { return form.Top(); },
     [](TForm1& form, std::int32_t top) { form.SetTop(top); }},
    {"Form", "Left", 100, [](const TForm1& form) { return form.Left(); },
     [](TForm1& form, std::int32_t left) { form.SetLeft(left); }},
    {"App", "Sprache", 1, [](const TForm1&) { return LanguageIndex; },
     [](TForm1&, std::int32_t language) { LanguageIndex = language; }},
}};
