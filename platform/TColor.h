#pragma once

#include <cstdint>

enum class TSystemColor : std::uint8_t { None, ButtonFace, Window };

// A colour as the layout names it: red, green and blue, or one of the system's
// colours, which each backend resolves from its style.
class TColor {
public:
    static constexpr TColor Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        return TColor(red, green, blue, TSystemColor::None);
    }
    static constexpr TColor System(TSystemColor color) { return TColor(0, 0, 0, color); }

    constexpr bool IsSystem() const { return system_ != TSystemColor::None; }
    constexpr TSystemColor SystemColor() const { return system_; }
    constexpr std::uint8_t Red() const { return red_; }
    constexpr std::uint8_t Green() const { return green_; }
    constexpr std::uint8_t Blue() const { return blue_; }

    friend constexpr bool operator==(const TColor&, const TColor&) = default;

private:
    constexpr TColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, TSystemColor system)
        : red_(red), green_(green), blue_(blue), system_(system) {}

    std::uint8_t red_, green_, blue_;
    TSystemColor system_;
};

constexpr TColor clBtnFace() {
    return TColor::System(TSystemColor::ButtonFace);
}
constexpr TColor clWindow() {
    return TColor::System(TSystemColor::Window);
}
inline constexpr TColor clNavy = TColor::Rgb(0, 0, 128);

// The colour as this system shows it: a system colour resolved, any other as it is.
TColor ResolvedColor(TColor color);
