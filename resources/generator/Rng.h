#ifndef BREVADO_RESGEN_RNG_H
#define BREVADO_RESGEN_RNG_H

#include <QtGlobal>

namespace resgen {

// A small seeded random source (splitmix64) for the resource generator. Its sequence is
// fixed by the seed alone, unlike the standard distributions, so every build writes the
// same bytes. Make one per picture or sound with a constant seed.
class Rng
{
public:
    explicit Rng(quint64 seed) : m_State(seed) {}

    quint64 Next()
    {
        quint64 z = (m_State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // In [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double low, double high) { return low + (high - low) * Uniform(); }
    // In [-1, 1).
    double Symmetric() { return Uniform() * 2.0 - 1.0; }

private:
    quint64 m_State = 0;
};

} // namespace resgen

#endif // BREVADO_RESGEN_RNG_H
