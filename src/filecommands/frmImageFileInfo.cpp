/*
 * Lays out a read-only table of captions and values for one picture file. The constructor does
 * everything: it places the labels by column and line number through two small helpers, sets the
 * captions, and gives the values a default text. A caller then overwrites the values it knows
 * through the public label pointers. The widgets belong to the dialog or its group box, so callers
 * must not delete them.
 */
#include "filecommands/frmImageFileInfo.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QSize>

#include "filecommands/FormWidgets.h"

namespace {

// The group box holds a left column of eight lines and, level with its last
// three, a right column of three; a caption ends where its value begins.
constexpr int infoLineTop = 8;
// A step of 22 with a height of 20 leaves 2 pixels between lines. The last line, number 7, starts
// at 8 + 22 * 7 = 162 and ends at 182, just inside the group box's height of 184; a ninth line
// would need a taller box.
constexpr int infoLineStep = 22;
constexpr int infoLineHeight = 20;
constexpr int infoLeftCaptionX = 5;
constexpr int infoLeftValueX = 105;
constexpr int infoCaptionWidth = 95;
constexpr int infoWideValueWidth = 400;
constexpr int infoNarrowValueWidth = 110;
constexpr int infoRightCaptionX = 225;
constexpr int infoRightValueX = 325;
constexpr int infoRightValueWidth = 185;

int infoLineY(int line)
{
    return infoLineTop + infoLineStep * line;
}

QLabel* infoCaption(QWidget* parent, const char* name, int x, int line)
{
    // Positions are relative to the parent, here the group box, not to the dialog.
    QLabel* label = FormLabel(parent, name, QRect(x, infoLineY(line), infoCaptionWidth, infoLineHeight), 0, false);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel* infoValue(QWidget* parent, const char* name, int x, int line, int width)
{
    return FormLabel(parent, name, QRect(x, infoLineY(line), width, infoLineHeight), 0, false);
}

} // namespace

frmImageFileInfo::frmImageFileInfo(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("frmImageFileInfo"));
    setModal(modal);

    TextLabel1 = FormLabel(this, "TextLabel1", QRect(10, 12, 100, 20), 0, false);
    TextLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    GroupBox13 = FormWidget<QGroupBox>(this, "GroupBox13", QRect(10, 40, 518, 184));

    QGroupBox* box = GroupBox13;
    TextLabel12 = infoCaption(box, "TextLabel12", infoLeftCaptionX, 3);
    TextLabel9 = infoCaption(box, "TextLabel9", infoLeftCaptionX, 0);
    TextLabel10 = infoCaption(box, "TextLabel10", infoLeftCaptionX, 1);
    TextLabel11 = infoCaption(box, "TextLabel11", infoLeftCaptionX, 2);
    TextLabel13 = infoCaption(box, "TextLabel13", infoLeftCaptionX, 4);
    lblmem = infoCaption(box, "lblmem", infoLeftCaptionX, 6);
    TextLabel17_2 = infoCaption(box, "TextLabel17_2", infoRightCaptionX, 7);
    TextLabel17 = infoCaption(box, "TextLabel17", infoLeftCaptionX, 7);
    TextLabel15_2 = infoCaption(box, "TextLabel15_2", infoRightCaptionX, 6);
    TextLabel16_2 = infoCaption(box, "TextLabel16_2", infoRightCaptionX, 5);
    TextLabel16 = infoCaption(box, "TextLabel16", infoLeftCaptionX, 5);

    lblFileName = infoValue(box, "lblFileName", infoLeftValueX, 0, infoWideValueWidth);
    lblFileSize = infoValue(box, "lblFileSize", infoLeftValueX, 1, infoWideValueWidth);
    lblFileDate = infoValue(box, "lblFileDate", infoLeftValueX, 2, infoWideValueWidth);
    lblImageFormat = infoValue(box, "lblImageFormat", infoLeftValueX, 3, infoWideValueWidth);
    lblImageSize = infoValue(box, "lblImageSize", infoLeftValueX, 4, infoWideValueWidth);
    lblBits = infoValue(box, "lblBits", infoLeftValueX, 5, infoNarrowValueWidth);
    lblSizeInMem = infoValue(box, "lblSizeInMem", infoLeftValueX, 6, infoNarrowValueWidth);
    lblCompression = infoValue(box, "lblCompression", infoLeftValueX, 7, infoNarrowValueWidth);
    lblCamera = infoValue(box, "lblCamera", infoRightValueX, 5, infoRightValueWidth);
    lblCaptureDate = infoValue(box, "lblCaptureDate", infoRightValueX, 6, infoRightValueWidth);
    lblMode = infoValue(box, "lblMode", infoRightValueX, 7, infoRightValueWidth);

    btnOk = FormButton(this, "btnOk", QRect(428, 230, 100, 28));
    btnOk->setDefault(true);
    lblFileLocation = FormLabel(this, "lblFileLocation", QRect(115, 12, 413, 20), 0, false);

    setWindowTitle(tr("Image File Information"));
    TextLabel1->setText(tr("File Location:"));
    TextLabel12->setText(tr("Image Format:"));
    TextLabel9->setText(tr("File Name:"));
    TextLabel10->setText(tr("File Size:"));
    TextLabel11->setText(tr("File Date:"));
    TextLabel13->setText(tr("Image Size:"));
    lblmem->setText(tr("Size in Mem:"));
    TextLabel17_2->setText(tr("Mode:"));
    TextLabel17->setText(tr("Compression:"));
    TextLabel15_2->setText(tr("Capture Date:"));
    TextLabel16_2->setText(tr("Camera:"));
    TextLabel16->setText(tr("Bits Per Pixel:"));
    // Every value label is in this list, so one that a caller leaves alone still reads as a full
    // answer. A new value label has to be added here too, or it would start out empty.
    for (QLabel* shown : {lblFileName, lblFileSize, lblFileDate, lblImageFormat, lblImageSize, lblBits, lblSizeInMem,
                          lblCompression, lblCamera, lblCaptureDate, lblMode, lblFileLocation})
        shown->setText(tr("Not Available"));
    btnOk->setText(tr("&Ok"));
    // The group box, the button and the location label all end at x = 528, which leaves a margin
    // of 10 in the width of 538.
    resize(QSize(538, 266));

    connect(btnOk, &QPushButton::clicked, this, &frmImageFileInfo::accept);
}

frmImageFileInfo::~frmImageFileInfo() = default;
