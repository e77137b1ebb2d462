#pragma once
// How the picture looks, shared by the SVG file and the Preview window so
// that both read the same way: cuts solid and dark, tool-up travel thin and
// coloured (one colour for the order before, another for the order after),
// stroke starts as green dots.

#include <cmath>

namespace vellicor::picture::style {

// Colours as 0xRRGGBB and as the text an SVG attribute takes.
inline constexpr unsigned kCutColour = 0x1f1f1f;
inline constexpr unsigned kTravelBeforeColour = 0xe03131;
inline constexpr unsigned kTravelAfterColour = 0x1971c2;
inline constexpr unsigned kStartColour = 0x2f9e44;
inline constexpr unsigned kFrameColour = 0xced4da;
inline constexpr const char* kCutSvg = "#1f1f1f";
inline constexpr const char* kTravelBeforeSvg = "#e03131";
inline constexpr const char* kTravelAfterSvg = "#1971c2";
inline constexpr const char* kStartSvg = "#2f9e44";
inline constexpr const char* kFrameSvg = "#ced4da";

// Widths in pixels, whatever the zoom.
inline constexpr double kCutWidth = 1.4;
inline constexpr double kTravelWidth = 0.8;
inline constexpr double kStartDiameter = 5.0;

// The diameter of the start dots in pixels when `starts` of them share an
// area of `pixels` square pixels: smaller as they crowd, so that dense
// drawings stay legible (the dots would otherwise cover the cuts), at least
// `smallest`. A view that cannot zoom without drawing anew passes the
// smallest diameter it can draw and leaves dots out below it (result 0).
inline double StartDiameter(double pixels, double starts, double smallest) {
  if (starts <= 0) return kStartDiameter;
  double diameter = std::sqrt(pixels / starts) / 4;
  if (diameter > kStartDiameter) diameter = kStartDiameter;
  return diameter < smallest ? 0.0 : diameter;
}

}  // namespace vellicor::picture::style
