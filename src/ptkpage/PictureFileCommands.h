#ifndef BREVADO_PTKPAGE_PICTUREFILECOMMANDS_H
#define BREVADO_PTKPAGE_PICTUREFILECOMMANDS_H

#include <functional>

#include <QSize>
#include <QString>

class QImage;
class QWidget;

// The one way a picture file is turned or resized, whoever asks: the page
// commands on one page or a batch, and the commands of a picture item on a
// free-form page. Each reads the picture, asks its settings once per
// command, backs the file up only once they are sure (a cancelled dialog
// leaves no copy), changes the picture, writes it over the file and tells
// every page, picture item and list entry showing the file. A picture that
// cannot be read, cannot be written, or would have no pixels is told (at
// once, or to the batch that names them all at its end), and its file left
// as it was. GUI thread.

// The settings of a turn, asked once per command and then taken by each of
// its pictures.
struct PictureTurnSettings
{
    // Clockwise, in degrees.
    double angle = 0.0;
    // The canvas grows to hold the whole turned picture.
    bool grow = true;
    // Where the canvas is not covered (RGB); -1 is white.
    int colour = -1;
    // Set once a picture has reached them: later pictures take them as they
    // are, without asking.
    bool taken = false;
};

// The settings of a size change, asked as the turn's are.
struct PictureSizeSettings
{
    int width = 0;
    int height = 0;
    // A percentage of each picture's own size instead of width x height.
    bool percentMode = false;
    double percentage = 100.0;
    // The original is kept as a ".bak" file.
    bool backup = true;
    bool taken = false;
};

// How the command in hand follows each picture.
struct PictureCommandSteps
{
    // The messages' parent.
    QWidget* parent = nullptr;
    // Shows the picture before and after in a batch's progress window;
    // empty without one.
    std::function<void(const QImage& before, const QImage& after)> show;
    // Lets events through between the steps of a batch; empty for none.
    std::function<void()> pause;
    // Whether what the picture is shown by is still there after a dialog
    // (which ran its own event loop); empty: it is.
    std::function<bool()> stillThere;
    // Takes why a picture was left as it was, for a batch that names them
    // all once it has ended; empty: each is told at once.
    std::function<void(const QString& path, const QString& reason)> failed;
};

enum class PictureCommandResult {
    Changed,   // the file holds the new picture, and everything showing it follows
    Left,      // the file is left as it was (the user told why where it matters)
    Cancelled, // the dialog was cancelled: the command ends
};

// Turns the picture file at path clockwise by commandAngle (90, 180, 270),
// or by the angle asked (-1) unless settings were taken already. A quarter
// turn of a JPEG outside a batch's progress window turns its own data.
// newSize, when given, receives the size the file now has.
PictureCommandResult TurnPictureFile(const QString& path, double commandAngle, PictureTurnSettings& settings,
                                     const PictureCommandSteps& steps, QSize* newSize = nullptr);

// Scales the picture file at path to the size asked (or taken).
PictureCommandResult ResizePictureFile(const QString& path, PictureSizeSettings& settings,
                                       const PictureCommandSteps& steps, QSize* newSize = nullptr);

// After a command wrote the picture file at path anew: every page of the
// open album showing it is read again (the open spread at once) with its
// list entries (turnedDegrees as for CCustomFlipview::FileRewritten), and
// every picture item of the album's free-form pages naming it shows it as
// it now is, on screen and in the page pictures kept for turns; the page
// files themselves are not written.
void PictureFileRewritten(const QString& path, int turnedDegrees);

#endif
