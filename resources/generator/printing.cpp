// The photo print dialog's label sheets ("System/printemplate.ini") and the
// picture on its rotate button.

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>
#include <QString>
#include <QStringList>

#include "Generators.h"
#include "ResContext.h"

namespace resgen {

namespace {

// One label sheet; lengths in inches.
struct Sheet
{
    // Read as Latin-1 by AppendSheets, so a name may hold no characters outside that set.
    const char* name;
    double labelWidth;
    double labelHeight;
    int across;
    int down;
    double topMargin;
    double sideMargin;
    // Distance from the start of one label to the start of the next, gap included: 3.5 inch labels
    // at a pitch of 3.7 leave 0.2 between them.
    double horizontalPitch;
    double verticalPitch;
    // Set to 1 just for the sheet that prints its first label only, and 0 for the rest.
    int position;
};

// Upright sheets fit both Letter and A4 paper (8.27 x 11 inches between
// them), turned ones the same paper lying on its side.
const Sheet kPortrait[] = {
    {"Full Page 7 x 9.5 in", 7.0, 9.5, 1, 1, 0.7, 0.6, 7.0, 9.5, 0},
    {"Two Up 7 x 5 in", 7.0, 5.0, 1, 2, 0.5, 0.6, 7.0, 5.2, 0},
    {"Four Up 3.5 x 5 in", 3.5, 5.0, 2, 2, 0.5, 0.5, 3.7, 5.2, 0},
    {"Wallet 2.5 x 3.5 in, Six Up", 2.5, 3.5, 3, 2, 0.5, 0.4, 2.6, 3.7, 0},
    {"Stickers 2 x 2 in, First Label Only", 2.0, 2.0, 3, 4, 0.6, 0.8, 2.3, 2.4, 1},
};

const Sheet kLandscape[] = {
    {"Full Page 9.5 x 7 in", 9.5, 7.0, 1, 1, 0.6, 0.7, 9.5, 7.0, 0},
    {"Two Up 5 x 7 in", 5.0, 7.0, 2, 1, 0.6, 0.5, 5.2, 7.0, 0},
    {"Four Up 5 x 3.5 in", 5.0, 3.5, 2, 2, 0.5, 0.5, 5.2, 3.7, 0},
};

QString Number(double value)
{
    // Six significant digits without trailing zeros, so 7.0 becomes "7" and 5.2 stays "5.2".
    // QString::number ignores the system locale, so the decimal mark is a point everywhere.
    return QString::number(value, 'g', 6);
}

void AppendSheets(QStringList& lines, const QString& word, const Sheet* sheets, int count)
{
    // Sections are numbered from 1, giving [Portrait1], [Portrait2] and so on. The empty string at
    // the end of each section becomes a blank line once the lines are joined.
    for (int n = 0; n < count; ++n) {
        const Sheet& sheet = sheets[n];
        lines << QStringLiteral("[%1%2]").arg(word).arg(n + 1) << QStringLiteral("Name=%1").arg(QString::fromLatin1(sheet.name))
              << QStringLiteral("Label Width=%1").arg(Number(sheet.labelWidth))
              << QStringLiteral("Label Height=%1").arg(Number(sheet.labelHeight))
              << QStringLiteral("Number Across=%1").arg(sheet.across)
              << QStringLiteral("Number Down=%1").arg(sheet.down)
              << QStringLiteral("Top Margin=%1").arg(Number(sheet.topMargin))
              << QStringLiteral("Side Margin=%1").arg(Number(sheet.sideMargin))
              << QStringLiteral("Horizontal Pitch=%1").arg(Number(sheet.horizontalPitch))
              << QStringLiteral("Vertical Pitch=%1").arg(Number(sheet.verticalPitch))
              << QStringLiteral("Position=%1").arg(sheet.position) << QString();
    }
}

QByteArray PrintTemplateFile()
{
    // Counted from the tables, so a new row changes both the header and the number of sections: 5
    // upright and 3 turned at present.
    const int portrait = int(sizeof(kPortrait) / sizeof(kPortrait[0]));
    const int landscape = int(sizeof(kLandscape) / sizeof(kLandscape[0]));
    QStringList lines{QStringLiteral("[Print Template]"), QStringLiteral("Portrait Templates=%1").arg(portrait),
                      QStringLiteral("Landscape Templates=%1").arg(landscape), QString()};
    AppendSheets(lines, QStringLiteral("Portrait"), kPortrait, portrait);
    AppendSheets(lines, QStringLiteral("Landscape"), kLandscape, landscape);
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

// A circular arrow turning to the left, black on transparent, in two colours
// only (no smoothing).
QImage RotateButtonPicture()
{
    QImage image(16, 13, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::FlatCap));
    // Angles are in sixteenths of a degree. The arc starts at the upper left (150 degrees) and
    // runs 300 degrees clockwise, leaving a 60 degree gap on the left.
    painter.drawArc(QRect(3, 2, 10, 9), 150 * 16, -300 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The head sits on the arc's starting end and points down into the gap, which makes the arrow
    // turn left.
    painter.drawPolygon(QPolygon({QPoint(0, 4), QPoint(6, 4), QPoint(3, 8)}));
    return image;
}

} // namespace

bool GeneratePrinting(const ResContext& ctx)
{
    return ctx.SaveBytes(PrintTemplateFile(), QStringLiteral("System/printemplate.ini"))
           && ctx.SaveImage(RotateButtonPicture(), QStringLiteral("System/PrintRotate.png"));
}

} // namespace resgen
