#ifndef BREVADO_KERNEL_NUMBERS_H
#define BREVADO_KERNEL_NUMBERS_H

#include <cmath>
#include <limits>

// A double as an int, truncated toward zero and held inside the int range
// (NaN gives 0): a wild number from a file or odd geometry gives an odd
// result rather than an undefined conversion.
inline int SaturatedInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Whether value lies inside the int range, so that converting it is defined
// (NaN does not).
inline bool FitsInt(double value)
{
    return value >= static_cast<double>(std::numeric_limits<int>::min())
        && value <= static_cast<double>(std::numeric_limits<int>::max());
}

#endif
