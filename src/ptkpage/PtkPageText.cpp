/*
 * Builds the fixed text before and after a page's items; PtkHeadText leaves the PTK and BODY tags
 * open, and PtkEndText closes them, so a writer needs both, in that order.
 */
#include "ptkpage/PtkPageText.h"

#include <QLatin1String>

namespace {

const QLatin1String textLineEnd("\r\n");

} // namespace

QString PtkHeadText(int width, int height, const QString& backgroundColour, const QString& backgroundImage)
{
    QString head = QStringLiteral("{width:%1;height:%2").arg(width).arg(height);
    if (!backgroundColour.isEmpty()) {
        // Exactly one '#' leads the colour: "ff0000" and "#ff0000" both give "#ff0000".
        head += QLatin1String(";background-color: ");
        if (!backgroundColour.startsWith(QLatin1Char('#')))
            head += QLatin1Char('#');
        head += backgroundColour;
    } else if (!backgroundImage.isEmpty()) {
        // The '>' does not end the head, which the element scan reads up to "</HEAD>".
        head += QLatin1String(";background-image: url<") + backgroundImage + QLatin1Char('>');
    }
    head += QLatin1Char('}');
    return QLatin1String("<!-- Version 1.0 -->") + textLineEnd + QLatin1String("<PTK>") + textLineEnd
           + QLatin1String("<HEAD>") + textLineEnd + head + textLineEnd + QLatin1String("</HEAD>") + textLineEnd
           + QLatin1String("<BODY>") + textLineEnd;
}

QString PtkEndText()
{
    return QLatin1String("</BODY>") + textLineEnd + QLatin1String("</PTK>") + textLineEnd;
}
