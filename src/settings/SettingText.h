#ifndef BREVADO_SETTINGS_SETTINGTEXT_H
#define BREVADO_SETTINGS_SETTINGTEXT_H

// The small pieces the setting items' text forms share: their two ways of
// writing a switch, fractions with two decimals whatever the user's locale,
// and the colour rule of the stored colours.

#include <QString>


namespace SettingText {

inline QString TrueFalse(bool on)
{
    return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

inline QString YesNo(bool on)
{
    return on ? QStringLiteral("yes") : QStringLiteral("no");
}

// "%4.2f": QString::asprintf always writes a decimal point.
inline QString Fraction(double value)
{
    return QString::asprintf("%4.2f", value);
}

// A fraction token: toFloat reads a decimal point whatever the locale; 1 or
// more is a percentage.
inline double ReadFraction(const QString& token)
{
    const double value = double(token.toFloat());
    return value >= 1.0 ? value / 100.0 : value;
}

// 2 stays "no colour"; every other colour is made opaque.
inline int Opaque(int colour)
{
    return colour == 2 ? 2 : int(quint32(colour) | 0xFF000000u);
}

} // namespace SettingText

#endif
