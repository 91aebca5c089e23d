// The page-turn sound: a paper swish made from filtered noise.

#include <cmath>
#include <vector>

#include "Generators.h"
#include "Noise.h"
#include "ResContext.h"
#include "Rng.h"
#include "WavWriter.h"

namespace resgen {

namespace {

constexpr int kSampleRate = 44100;
constexpr double kDuration = 0.5;

// Topology-preserving state-variable filter: stays stable while its cutoff sweeps.
class SvFilter
{
public:
    struct Output
    {
        double m_Low = 0.0;
        double m_Band = 0.0;
        double m_High = 0.0;
    };

    void Tune(double cutoff, double q)
    {
        m_G = std::tan(kPi * cutoff / kSampleRate);
        m_K = 1.0 / q;
        m_A1 = 1.0 / (1.0 + m_G * (m_G + m_K));
        m_A2 = m_G * m_A1;
        m_A3 = m_G * m_A2;
    }

    Output Process(double input)
    {
        const double v3 = input - m_Ic2;
        const double v1 = m_A1 * m_Ic1 + m_A2 * v3;
        const double v2 = m_Ic2 + m_A2 * m_Ic1 + m_A3 * v3;
        m_Ic1 = 2.0 * v1 - m_Ic1;
        m_Ic2 = 2.0 * v2 - m_Ic2;
        return Output{v2, v1, input - m_K * v1 - v2};
    }

private:
    double m_G = 0.0;
    double m_K = 1.0;
    double m_A1 = 0.0;
    double m_A2 = 0.0;
    double m_A3 = 0.0;
    double m_Ic1 = 0.0;
    double m_Ic2 = 0.0;
};

// The sheet sweeps through the air (a band of noise rising in pitch and loudness, with
// an uneven flutter and small crackles of the paper), then its edge flicks free of the
// stack: a short, brighter burst just as the swish dies away.
std::vector<double> SynthesisePageTurn(quint64 seed)
{
    const int count = static_cast<int>(kSampleRate * kDuration);
    const double peak = 0.29;
    const double flickAt = 0.345;
    Rng rng(seed);
    SvFilter body;
    SvFilter crackle;
    SvFilter flick;
    SvFilter rumble;
    crackle.Tune(3800.0, 1.4);
    flick.Tune(5200.0, 0.9);
    rumble.Tune(140.0, 0.7);
    double crackleLevel = 0.0;
    const double crackleDecay = std::exp(-1.0 / (0.0018 * kSampleRate));

    std::vector<double> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double rise = Smoothstep(0.0, peak, t);
        const double swell = t < peak ? std::pow(rise, 1.7) : std::exp(-(t - peak) / 0.045);
        body.Tune(550.0 + 2200.0 * rise, 0.75);
        const SvFilter::Output air = body.Process(rng.Symmetric());
        const double flutter = 1.0 + 0.35 * Fbm(t * 70.0, 0.5, 2, static_cast<quint32>(seed));
        const double swish = (air.m_Band + 0.4 * air.m_Low) * swell * flutter;

        if (rng.Uniform() < 0.003 * swell)
            crackleLevel = rng.Range(0.4, 1.0);
        crackleLevel *= crackleDecay;
        const double tick = crackle.Process(rng.Symmetric()).m_Band * crackleLevel;

        const double since = t - flickAt;
        const double snap = since < 0.0 ? 0.0 : (since < 0.004 ? since / 0.004 : std::exp(-(since - 0.004) / 0.028));
        const SvFilter::Output bright = flick.Process(rng.Symmetric());
        const double edge = (0.7 * bright.m_Band + 0.4 * bright.m_High) * snap;

        const double mixed = swish + 0.5 * tick + 0.55 * edge;
        samples[static_cast<size_t>(i)] = rumble.Process(mixed).m_High;
    }

    // Ramp both ends so the sound starts and stops without a click, then set the level.
    const int fadeIn = kSampleRate * 3 / 1000;
    const int fadeOut = kSampleRate * 20 / 1000;
    double loudest = 0.0;
    for (int i = 0; i < count; ++i) {
        double& s = samples[static_cast<size_t>(i)];
        if (i < fadeIn)
            s *= static_cast<double>(i) / fadeIn;
        if (i >= count - fadeOut)
            s *= static_cast<double>(count - 1 - i) / fadeOut;
        loudest = qMax(loudest, std::abs(s));
    }
    const double gain = loudest > 0.0 ? 0.7 / loudest : 0.0;
    for (double& s : samples)
        s *= gain;
    return samples;
}

} // namespace

bool GenerateSound(const ResContext& ctx)
{
    return ctx.SaveBytes(EncodeWavMono16(SynthesisePageTurn(0x5EED0301u), kSampleRate), QStringLiteral("System/FlipSnd.WAV"));
}

} // namespace resgen
