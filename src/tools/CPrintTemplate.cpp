/*
 * Turns a label sheet's six lengths from inches into whole printer units.
 */
#include "tools/CPrintTemplate.h"

#include <cmath>

#include "Kernel/Numbers.h"

namespace {

// The file counts 297 millimetres as 11.7 inches.
double InchesToUnits(double inches, double mmPerUnit)
{
    // Cuts, never rounds up: 1 inch at 0.1 mm per unit is 297 / 1.17 = 253.8, so 253.
    return std::trunc((inches * 297.0) / (mmPerUnit * 11.7));
}

} // namespace

bool CPrintTemplate::ConvertLengths(double mmPerUnit)
{
    // Collected here first, so a late failure leaves no half-converted sheet.
    std::array<double, 6> units{};
    for (size_t i = 0; i < units.size(); ++i) {
        units[i] = InchesToUnits(m_Inches[i], mmPerUnit);
        if (!FitsInt(units[i]))
            return false;
    }
    m_LabelWidth = units[0];
    m_LabelHeight = units[1];
    m_TopMargin = units[2];
    m_SideMargin = units[3];
    m_HorizontalPitch = units[4];
    m_VerticalPitch = units[5];
    return true;
}
