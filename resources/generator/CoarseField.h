#ifndef BREVADO_RESGEN_COARSEFIELD_H
#define BREVADO_RESGEN_COARSEFIELD_H

#include <functional>
#include <vector>

namespace resgen {

// A slowly varying function of the pixel position, evaluated every few pixels and
// interpolated in between. Used for fields whose finest detail is much larger than a
// pixel (mottling, warps), which would otherwise dominate the generator's run time.
class CoarseField
{
public:
    CoarseField(int width, int height, int step, const std::function<double(double, double)>& function);

    double at(int x, int y) const;

private:
    double Node(int column, int row) const;

    int m_Step = 1;
    int m_Columns = 0;
    int m_Rows = 0;
    std::vector<double> m_Nodes;
};

} // namespace resgen

#endif // BREVADO_RESGEN_COARSEFIELD_H
