#ifndef BREVADO_PTKPAGE_PTKPAGETEXT_H
#define BREVADO_PTKPAGE_PTKPAGETEXT_H

#include <QString>

// The text of a page file around its items: the version line, the head with
// the page's size and background (a colour wins over a picture) and the body's
// start; and the ending after the items. Lines end in CR LF. The page widget
// writes its files with these, and so does anything else that writes a page.
QString PtkHeadText(int width, int height, const QString& backgroundColour, const QString& backgroundImage);
QString PtkEndText();

#endif
