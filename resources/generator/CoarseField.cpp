/*
 * Evaluates the function once per grid node up front, so that a pixel lookup costs only a bilinear
 * blend of the four nodes around it.
 */
#include "CoarseField.h"

namespace resgen {

// The two extra nodes per axis give the last pixel a neighbour to blend with: width 960 and step 4
// make 242 columns, and x = 959 reads columns 239 and 240.
CoarseField::CoarseField(int width, int height, int step, const std::function<double(double, double)>& function)
    : m_Step(step), m_Columns(width / step + 2), m_Rows(height / step + 2)
{
    m_Nodes.reserve(static_cast<size_t>(m_Columns) * static_cast<size_t>(m_Rows));
    for (int row = 0; row < m_Rows; ++row)
        for (int column = 0; column < m_Columns; ++column)
            m_Nodes.push_back(function(static_cast<double>(column) * step, static_cast<double>(row) * step));
}

// Nothing is clamped, so x and y must lie within the constructor's width and height.
double CoarseField::at(int x, int y) const
{
    const int column = x / m_Step;
    const int row = y / m_Step;
    const double fx = static_cast<double>(x - column * m_Step) / m_Step;
    const double fy = static_cast<double>(y - row * m_Step) / m_Step;
    const double top = Node(column, row) + (Node(column + 1, row) - Node(column, row)) * fx;
    const double bottom = Node(column, row + 1) + (Node(column + 1, row + 1) - Node(column, row + 1)) * fx;
    return top + (bottom - top) * fy;
}

double CoarseField::Node(int column, int row) const
{
    return m_Nodes[static_cast<size_t>(row) * static_cast<size_t>(m_Columns) + static_cast<size_t>(column)];
}

} // namespace resgen
