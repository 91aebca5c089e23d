#ifndef BREVADO_RESGEN_GENERATORS_H
#define BREVADO_RESGEN_GENERATORS_H

#include <cmath>

#include <QtGlobal>

namespace resgen {

class ResContext;

// One function per group of built-in resources. Each writes its files under the
// context's folder and answers false after reporting a failure. main() runs them in the
// order of its table; add a new group there.
bool GeneratePages(const ResContext& ctx);
bool GenerateDesk(const ResContext& ctx);
bool GenerateCovers(const ResContext& ctx);
bool GenerateSymbols(const ResContext& ctx);
bool GenerateSound(const ResContext& ctx);
bool GenerateTemplates(const ResContext& ctx);
bool GenerateCursors(const ResContext& ctx);
bool GenerateToolbar(const ResContext& ctx);
bool GenerateAnnoTool(const ResContext& ctx);
// The folder browser's icons, tree pictures and path-bar buttons.
bool GenerateFolders(const ResContext& ctx);
bool GenerateCoverTemplate(const ResContext& ctx);
bool GenerateSampleAlbum(const ResContext& ctx);
// The help pages in "System/Help" and the tips of the album CD options.
bool GenerateHelp(const ResContext& ctx);
// The photo print dialog's label sheets and its rotate button's picture.
bool GeneratePrinting(const ResContext& ctx);
// The start dialog's tips and help page, the about box's background and the
// flipping control's button pictures.
bool GenerateNavTools(const ResContext& ctx);
// The program's icon for the desktop, written by main() into a folder of its
// own ("--icons"), since it is installed apart from the program's folder.
bool GenerateIcons(const ResContext& ctx);

constexpr double kPi = 3.14159265358979323846;

// The front cover's gold ornament, its centre as fractions of the cover's width and
// height: on the middle of the tooled frame (wider on the hinge side) and above the
// cover's middle. The cover page template centres its boxes on the same axis.
constexpr double kFrontOrnamentX = 328.0 / 640.0;
constexpr double kFrontOrnamentY = 0.36;

inline int ToByte(double value)
{
    return value <= 0.0 ? 0 : (value >= 255.0 ? 255 : static_cast<int>(value + 0.5));
}

// Integer powers by multiplication: std::pow is slow in pixel loops.
inline double PowInt(double base, int exponent)
{
    double result = 1.0;
    for (; exponent > 0; exponent >>= 1) {
        if (exponent & 1)
            result *= base;
        base *= base;
    }
    return result;
}

inline double Smoothstep(double edge0, double edge1, double x)
{
    const double t = qBound(0.0, (x - edge0) / (edge1 - edge0), 1.0);
    return t * t * (3.0 - 2.0 * t);
}

} // namespace resgen

#endif // BREVADO_RESGEN_GENERATORS_H
