// One degree in radians, as every program of the suite rounds it.
#ifndef KADON_COMMON_DEGREE_H
#define KADON_COMMON_DEGREE_H

namespace kadon {

// 0.01745329, short of pi/180 by 2.5e-9: the listings, result files and the
// back analysis's fits were all worked out with this rounding, so it stays
// (in double precision) wherever an angle in degrees turns into radians.
inline constexpr double kDegree = 0.01745329;

}  // namespace kadon

#endif  // KADON_COMMON_DEGREE_H
