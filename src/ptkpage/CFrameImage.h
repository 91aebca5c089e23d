#ifndef BREVADO_PTKPAGE_CFRAMEIMAGE_H
#define BREVADO_PTKPAGE_CFRAMEIMAGE_H

#include <QString>

// The painted frame of a picture item. So far: the names its styles and
// corners have in page files.
class CFrameImage
{
public:
    // "none" 0, "gradient" 1, "flat" 2, "gradient_to_flat" 3,
    // "flat_to_gradient" 4, "inner_gradient" 5, "outer_gradient" 6 (trimmed,
    // compared exactly); anything else 0.
    static int StyleStrToInt(const QString& name);
    // The name of a style 0 to 6; empty otherwise.
    static QString IntToFrmStyleStr(int style);
    // "square" 1, "round" 2 (trimmed, compared exactly); anything else 0.
    static int CornerStrToInt(const QString& name);
    // "square" for 1, "round" for 2; empty otherwise.
    static QString IntToFrmCornerStr(int corner);
};

#endif
