#include "ptkpage/CFrameImage.h"

#include <array>

#include <QLatin1String>

namespace {

// Indexed by style number; page files spell the names exactly like this.
const std::array<QLatin1String, 7> frameNamesStyles = {
    QLatin1String("none"),
    QLatin1String("gradient"),
    QLatin1String("flat"),
    QLatin1String("gradient_to_flat"),
    QLatin1String("flat_to_gradient"),
    QLatin1String("inner_gradient"),
    QLatin1String("outer_gradient"),
};

} // namespace

int CFrameImage::StyleStrToInt(const QString& name)
{
    const QString word = name.trimmed();
    for (int style = 0; style < int(frameNamesStyles.size()); ++style) {
        if (word == frameNamesStyles[size_t(style)])
            return style;
    }
    return 0;
}

QString CFrameImage::IntToFrmStyleStr(int style)
{
    if (style < 0 || style >= int(frameNamesStyles.size()))
        return QString();
    return QString(frameNamesStyles[size_t(style)]);
}

int CFrameImage::CornerStrToInt(const QString& name)
{
    const QString word = name.trimmed();
    if (word == QLatin1String("square"))
        return 1;
    if (word == QLatin1String("round"))
        return 2;
    return 0;
}

QString CFrameImage::IntToFrmCornerStr(int corner)
{
    switch (corner) {
    case 1:
        return QStringLiteral("square");
    case 2:
        return QStringLiteral("round");
    default:
        return QString();
    }
}
