#ifndef BREVADO_TOOLS_CPRINTTEMPLATE_H
#define BREVADO_TOOLS_CPRINTTEMPLATE_H

#include <array>

#include <QString>

// One label sheet of the print template file: its name, the size and place
// of its labels and how many it holds. The photo print dialog reads the
// records from the file and keeps them; the print preview lays them out.
struct CPrintTemplate
{
    QString m_Section;
    QString m_Name;
    // The six lengths in printer units, whole numbers held as doubles.
    double m_LabelWidth = 0.0;
    double m_LabelHeight = 0.0;
    int m_NumberAcross = 0;
    int m_NumberDown = 0;
    double m_TopMargin = 0.0;
    double m_SideMargin = 0.0;
    double m_HorizontalPitch = 0.0;
    double m_VerticalPitch = 0.0;
    int m_Position = 0;
    // The same six lengths in the file's inches (label width, label height,
    // top margin, side margin, horizontal and vertical pitch), kept so that
    // another printer resolution converts them again.
    std::array<double, 6> m_Inches{};

    // Converts the inches into printer units of mmPerUnit millimetres each;
    // false, with the lengths as they were, when one does not fit in 32 bits.
    bool ConvertLengths(double mmPerUnit);
};

#endif
