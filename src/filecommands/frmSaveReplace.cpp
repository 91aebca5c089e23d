/*
 * Draws the program's icon, builds the replace question around it and runs the form through the
 * prompter. The constructor leaves a general question in textLabel6; setFileName puts the file's
 * name and folder into it and makes room for extra lines. exec() then passes on that label's whole
 * text, so setFileName has to come first for the question to name the file.
 */
#include "filecommands/frmSaveReplace.h"

#include <QBitmap>
#include <QColor>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QRect>

#include "Kernel/platform/IPrompter.h"
#include "filecommands/FormWidgets.h"

namespace {

constexpr int iconSize = 80;
constexpr int iconLeft = 10;
constexpr int iconTop = 10;

// The program's icon: an open album on a round blue ground. The colour
// picture fills its whole square; the mask, drawn apart, keeps the round
// ground alone, so that the corners show the window.
QPixmap albumIcon()
{
    QPixmap icon(iconSize, iconSize);
    icon.fill(QColor(255, 255, 255));
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient ground(0, 0, 0, iconSize);
    ground.setColorAt(0.0, QColor(90, 150, 230));
    ground.setColorAt(1.0, QColor(30, 70, 150));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawEllipse(QRectF(1, 1, iconSize - 2, iconSize - 2));

    // Two pages meeting at the spine, each with a picture on it.
    painter.setPen(QPen(QColor(60, 60, 70), 1.2));
    painter.setBrush(QColor(250, 248, 240));
    // The pages mirror each other about x = 40, the middle of the icon: 14 pairs with 66, and 39
    // with 41. Their inner edges lie 4 pixels lower than the outer ones, which gives the open book
    // its fold.
    const QPointF left[] = {{14, 24}, {39, 28}, {39, 60}, {14, 56}};
    const QPointF right[] = {{41, 28}, {66, 24}, {66, 56}, {41, 60}};
    painter.drawPolygon(left, 4);
    painter.drawPolygon(right, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 120, 40));
    painter.drawRect(QRectF(18, 32, 17, 13));
    painter.setBrush(QColor(70, 160, 80));
    painter.drawRect(QRectF(45, 32, 17, 13));
    // The painter must let go of the pixmap before setMask changes it below.
    painter.end();

    QBitmap mask(iconSize, iconSize);
    // A new bitmap's pixels are undefined, so all are first marked transparent; the ellipse then
    // marks those to keep.
    mask.fill(Qt::color0);
    QPainter maskPainter(&mask);
    maskPainter.setPen(Qt::NoPen);
    maskPainter.setBrush(Qt::color1);
    maskPainter.drawEllipse(QRect(0, 0, iconSize, iconSize));
    maskPainter.end();
    icon.setMask(mask);
    return icon;
}

} // namespace

frmSaveReplace::frmSaveReplace(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
    , m_Icon(albumIcon())
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("frmSaveReplace"));
    setModal(modal);

    btnReplace = FormButton(this, "btnReplace", QRect(312, 92, 100, 33));
    btnReplace->setDefault(true);

    textLabel5 = FormLabel(this, "textLabel5", QRect(110, 10, 300, 25), 14, true);

    textLabel6 = FormLabel(this, "textLabel6", QRect(110, 37, 280, 51), 12, false);
    textLabel6->setWordWrap(true);
    textLabel6->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    btnCancel = FormButton(this, "btnCancel", QRect(216, 92, 90, 33));

    // btnReplace was made first, so without this Tab would visit it before btnCancel, against
    // their order on the form.
    setTabOrder(btnCancel, btnReplace);

    languageChange();
    resize(QSize(422, 135).expandedTo(minimumSizeHint()));

    connect(btnReplace, &QPushButton::clicked, this, &frmSaveReplace::accept);
    connect(btnCancel, &QPushButton::clicked, this, &frmSaveReplace::reject);
}

frmSaveReplace::~frmSaveReplace() = default;

void frmSaveReplace::setFileName(const QString& path)
{
    m_FileName = path;
    const QFileInfo file(path);
    // The names fill the markers by position: for "/a/b.jpg", %1 is "b.jpg" and %2 is "/a".
    SetTextWithNames(textLabel6, tr("The file %1 in %2 already exists. Replace it? "),
                     {Latin1Text(file.fileName()), Latin1Text(file.absolutePath())});
    // A long name or folder takes more lines: the buttons move down.
    const int missing = MissingHeight(textLabel6);
    if (missing > 0) {
        textLabel6->resize(textLabel6->width(), textLabel6->height() + missing);
        // The label has already grown, so its old lower edge is worked out backwards. With y = 37,
        // height 51 and 17 missing, the bottom is now 104, and 104 - 17 + 1 = 88 is where the
        // label used to end; the buttons at y = 92 lie below that.
        ShiftFormBelow(this, textLabel6->geometry().bottom() - missing + 1, missing);
    }
}

int frmSaveReplace::exec()
{
    // Button texts and results pair up by position, Replace with 1 and Cancel with 0, so both
    // lists must keep the same order.
    return Prompter().askForm(*this, IPrompter::Icon::Question, WholeText(textLabel6),
                              {btnReplace->text(), btnCancel->text()}, {1, 0});
}

void frmSaveReplace::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(iconLeft, iconTop, m_Icon);
}

void frmSaveReplace::languageChange()
{
    setWindowTitle(tr("Save"));
    textLabel5->setText(tr("Save"));
    // This puts the general question back, so a call after setFileName would drop the file's name
    // from the form.
    textLabel6->setText(tr("The file already exists. Replace it?"));
    btnCancel->setText(tr("Cancel"));
    btnReplace->setText(tr("Replace"));
}
