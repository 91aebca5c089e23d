#ifndef BREVADO_PTKPAGE_TITLECOLOUR_H
#define BREVADO_PTKPAGE_TITLECOLOUR_H

#include <QColor>
#include <QRgb>

class QImage;
class QRect;
class QTextDocument;

// The colour of the album's name on its cover page follows the cover under
// it: the pale gold the cover template writes stays where it reads, and
// gives way to black or white where the cover is too light or too dull for
// it. An annotation box asks TitleColourOn with the ground it is drawn on,
// and the annotation editor shows the title in the same colour.

// The pale gold of the cover template's title.
constexpr QRgb CoverTitleGold = qRgb(240, 216, 152);

// The contrast that text needs to read on its ground.
constexpr double ReadableContrast = 4.5;

// The relative luminance of a colour (0 black .. 1 white) and the contrast
// of two colours (1 .. 21), as the accessibility guidelines of the web
// define them.
double RelativeLuminance(const QColor& colour);
double ContrastRatio(const QColor& first, const QColor& second);

// The colour the cover title's gold is drawn in on ground: the gold where
// it has a contrast of 4.5 : 1 there; otherwise black or white, whichever
// contrasts more (on any ground one of them reaches 4.5 : 1). An invalid
// ground (not known) keeps the gold.
QColor TitleColourOn(const QColor& ground);

// The mean colour of the pixels of image within area (sampled every few
// pixels); invalid when the area holds none of the image.
QColor MeanColour(const QImage& image, const QRect& area);

// Gives the runs of document in the cover title's gold the colour they are
// drawn in on ground (TitleColourOn); every other colour is the user's and
// stays. An editor marks what it gives another colour, so that
// TitleGoldBack can tell its own change from a colour the user chose.
void TitleFollowsGround(QTextDocument& document, const QColor& ground, bool marked = false);
// The marked runs that still show the colour they were given get the gold
// back: what is saved is the title's gold, which goes on following the
// cover under it.
void TitleGoldBack(QTextDocument& document);

#endif
