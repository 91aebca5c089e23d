#ifndef BREVADO_RESGEN_NOISE_H
#define BREVADO_RESGEN_NOISE_H

#include <QtGlobal>

namespace resgen {

// Procedural noise for the generated textures. All functions are pure: the same
// coordinates and seed give the same value. A period (in lattice cells, 0 for none)
// makes the noise repeat, which is how tileable textures are made.

// Gradient noise, roughly in [-1, 1].
double GradientNoise(double x, double y, quint32 seed, int periodX = 0, int periodY = 0);

// Sum of octaves of gradient noise, each twice the frequency and half the weight of the
// one before, normalised to roughly [-1, 1]. Periods double with each octave.
double Fbm(double x, double y, int octaves, quint32 seed, int periodX = 0, int periodY = 0);

// Distances to the nearest and second-nearest of one jittered point per lattice cell.
struct CellDistances
{
    double m_Nearest = 0.0;
    double m_Second = 0.0;
};
CellDistances CellNoise(double x, double y, quint32 seed);

} // namespace resgen

#endif // BREVADO_RESGEN_NOISE_H
