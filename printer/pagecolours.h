// The colours of the result pages. In the monochrome mode the plotting
// class draws every one of them black.
#ifndef KADON_PRINTER_PAGECOLOURS_H
#define KADON_PRINTER_PAGECOLOURS_H

#include "platform/core/drawtarget.h"

namespace kadon::kdp {

inline constexpr Colour kPageBlack = Rgb(0, 0, 0);        // texts, numbers, the wall
inline constexpr Colour kPageMagenta = Rgb(255, 0, 255);  // ground, layer tops, fill, excavation
inline constexpr Colour kPageBlue = Rgb(0, 0, 255);       // water levels
inline constexpr Colour kPageDarkRed = Rgb(128, 0, 0);    // struts, anchors
inline constexpr Colour kPageDarkCyan = Rgb(0, 128, 128); // slabs, inner walls
inline constexpr Colour kPageRed = Rgb(255, 0, 0);        // result curves

}  // namespace kadon::kdp

#endif  // KADON_PRINTER_PAGECOLOURS_H
