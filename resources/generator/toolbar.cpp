// The main toolbar's pictures: three states of each of the sixteen buttons and the
// small mark the status bar shows under a batch-selected page. A button is a tile
// with a simple symbol on it: "_Active" the normal tile, "_Inactive" the same greyed
// and faded, "_Clicked" a darker tile pressed in, its symbol shifted down and right.
// The six one-page buttons are half tiles, so each left and right pair reads as one
// square tile split down the middle.

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "Generators.h"
#include "ResContext.h"
#include "Sheets.h"

namespace resgen {

namespace {

// Height of each button picture and width of a whole one; half tiles are kHalf wide. The symbols
// use fixed coordinates made for these sizes, so they do not scale when the constants change.
constexpr int kTile = 40;
constexpr int kHalf = 20;
constexpr double kRadius = 6.0;

enum class TileSide { Whole, Left, Right };
enum class TileState { Inactive, Active, Clicked };

const QColor kInk(44, 52, 66);
const QColor kPaper(252, 252, 248);
const QColor kFolder(232, 186, 82);
const QColor kFolderDark(186, 138, 44);
const QColor kAccent(46, 112, 196);
const QColor kGreen(62, 150, 84);
const QColor kRed(204, 64, 48);
const QColor kNote(250, 226, 112);

QPen InkPen(double width = 1.2)
{
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet of paper with its top right corner folded over.
void DrawSheet(QPainter& p, const QRectF& r, double fold = 5.0)
{
    DrawFoldedSheet(p, r, fold, InkPen(), kPaper, QColor(206, 206, 200));
}

void DrawTextLines(QPainter& p, const QRectF& r, int count, double step = 3.0)
{
    // The helpers set the pen and brush they need and do not put the old ones back, so a symbol
    // must set its own again after calling one.
    p.setPen(QPen(QColor(150, 150, 150), 1.0));
    for (int i = 0; i < count; ++i) {
        const double y = r.top() + i * step;
        // Every third line stops 35 percent short, like the end of a paragraph: with a width of
        // 11, the third line is 7.15 long.
        const double end = r.right() - ((i % 3) == 2 ? r.width() * 0.35 : 0.0);
        p.drawLine(QPointF(r.left(), y), QPointF(end, y));
    }
}

// A filled arrow from `from` to `to` with a triangular head.
void DrawArrow(QPainter& p, const QPointF& from, const QPointF& to, const QColor& colour, double width = 2.6)
{
    const QLineF line(from, to);
    const double head = 5.5;
    // The shaft ends where the head begins, so its flat end does not show beside the point. The
    // two points must therefore lie further apart than the head's 5.5; the arrow in SymbolCopyFrom
    // is about 12.1 long.
    QLineF shaft(from, line.pointAt(1.0 - head / line.length()));
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(shaft);
    // Only the direction of the normal is used: added to and taken from the base, it gives the two
    // rear corners of the head.
    QLineF normal = line.normalVector();
    normal.setLength(head * 0.75);
    const QPointF side(normal.dx(), normal.dy());
    const QPointF base = shaft.p2();
    const QPointF tip[] = {to, base + side, base - side};
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(tip, 3);
}

void DrawPlus(QPainter& p, const QPointF& centre, double arm, const QColor& colour)
{
    p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(centre - QPointF(arm, 0.0), centre + QPointF(arm, 0.0));
    p.drawLine(centre - QPointF(0.0, arm), centre + QPointF(0.0, arm));
}

// An open folder: back wall with its tab, a paper showing, the front flap tilted.
void DrawOpenFolder(QPainter& p, const QRectF& r)
{
    // Drawn from back to front, since each part hides some of the one before. In the 26 x 20
    // folder the paper starts at y = 14 and the flap at 17.6, so a strip of 3.6 stays visible.
    QPainterPath back(QPointF(r.left(), r.bottom()));
    back.lineTo(r.left(), r.top() + 3.0);
    back.lineTo(r.left() + r.width() * 0.35, r.top() + 3.0);
    back.lineTo(r.left() + r.width() * 0.42, r.top());
    back.lineTo(r.right() - 2.0, r.top());
    back.lineTo(r.right() - 2.0, r.bottom());
    back.closeSubpath();
    p.setPen(InkPen());
    p.setBrush(kFolderDark);
    p.drawPath(back);
    p.setBrush(kPaper);
    p.drawRect(QRectF(r.left() + 3.0, r.top() + 4.0, r.width() - 8.0, r.height() * 0.5));
    // The top edge sticks out 1 beyond the rectangle on the right while the bottom edge ends 3
    // short of it. This slant makes the flap look tilted forward.
    QPainterPath flap(QPointF(r.left() + 4.0, r.top() + r.height() * 0.38));
    flap.lineTo(r.right() + 1.0, r.top() + r.height() * 0.38);
    flap.lineTo(r.right() - 3.0, r.bottom());
    flap.lineTo(r.left(), r.bottom());
    flap.closeSubpath();
    p.setBrush(kFolder);
    p.drawPath(flap);
}

// A small photograph: sky, sun and a hill in a white mount.
void DrawPhoto(QPainter& p, const QRectF& r)
{
    p.setPen(InkPen(1.0));
    p.setBrush(kPaper);
    p.drawRect(r);
    const QRectF view = r.adjusted(2.0, 2.0, -2.0, -2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 196, 232));
    p.drawRect(view);
    p.setBrush(QColor(244, 196, 64));
    // Placed at a fixed distance from the corner, not a share of the size: a radius of 1.8 at 3
    // from both edges stays inside even the small thumbnails of SymbolOverview.
    p.drawEllipse(QPointF(view.right() - 3.0, view.top() + 3.0), 1.8, 1.8);
    QPainterPath hill(view.bottomLeft());
    hill.lineTo(view.left() + view.width() * 0.4, view.top() + view.height() * 0.45);
    hill.lineTo(view.right(), view.bottom() - view.height() * 0.2);
    hill.lineTo(view.bottomRight());
    hill.closeSubpath();
    p.setBrush(kGreen);
    p.drawPath(hill);
}

// A yellow note with its bottom right corner turned up and a few lines.
void DrawNote(QPainter& p, const QRectF& r)
{
    const double curl = 4.0;
    QPainterPath note(r.topLeft());
    note.lineTo(r.topRight());
    note.lineTo(r.right(), r.bottom() - curl);
    note.lineTo(r.right() - curl, r.bottom());
    note.lineTo(r.bottomLeft());
    note.closeSubpath();
    p.setPen(InkPen(1.0));
    p.setBrush(kNote);
    p.drawPath(note);
    // The triangle fills the inner side of the cut corner, in a darker yellow to look like the
    // back of the note.
    QPainterPath turned(QPointF(r.right(), r.bottom() - curl));
    turned.lineTo(r.right() - curl, r.bottom() - curl);
    turned.lineTo(r.right() - curl, r.bottom());
    turned.closeSubpath();
    p.setBrush(QColor(214, 186, 70));
    p.drawPath(turned);
    p.setPen(QPen(QColor(120, 100, 40), 1.0));
    // Stops before the turned corner. For the 15 high note starting at 9.5, lines fall at 13, 16
    // and 19, above the curl at 20.5.
    for (double y = r.top() + 3.5; y < r.bottom() - 3.0; y += 3.0)
        p.drawLine(QPointF(r.left() + 2.0, y), QPointF(r.right() - 2.5, y));
}

// The small triangle under a one-page symbol saying which page it acts on.
void DrawSideMarker(QPainter& p, TileSide side)
{
    const double y = 34.0;
    // The two markers mirror each other about x = 10, the middle of a half tile: the left one has
    // its tip at 4 and its base at 8.5, the right one 16 and 11.5.
    const double x = side == TileSide::Left ? 7.0 : 13.0;
    const double dir = side == TileSide::Left ? -1.0 : 1.0;
    const QPointF tip[] = {{x + dir * 3.0, y}, {x - dir * 1.5, y - 3.0}, {x - dir * 1.5, y + 3.0}};
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawPolygon(tip, 3);
}

// --- The sixteen symbols, each drawn into its tile's own coordinates. ---

void SymbolNew(QPainter& p)
{
    DrawSheet(p, QRectF(11.5, 7.5, 17.0, 24.0), 6.0);
    DrawTextLines(p, QRectF(14.0, 17.0, 11.0, 10.0), 4);
    // A spark at the corner: brand new.
    p.setPen(QPen(QColor(236, 160, 24), 1.6, Qt::SolidLine, Qt::RoundCap));
    const QPointF c(29.0, 9.0);
    // Each line passes right through the centre, so four of them at 45 degree steps make eight
    // rays.
    for (int i = 0; i < 4; ++i) {
        const QLineF ray = QLineF::fromPolar(4.5, 45.0 * i);
        p.drawLine(c - QPointF(ray.dx(), ray.dy()), c + QPointF(ray.dx(), ray.dy()));
    }
}

void SymbolOpen(QPainter& p)
{
    // An open book seen from above: two pages rising from the spine.
    QPainterPath left(QPointF(20.0, 13.0));
    left.cubicTo(QPointF(15.0, 9.0), QPointF(10.0, 10.0), QPointF(6.0, 12.0));
    left.lineTo(6.0, 29.0);
    left.cubicTo(QPointF(10.0, 27.0), QPointF(15.0, 27.0), QPointF(20.0, 30.0));
    left.closeSubpath();
    // The scaling acts on a point first and the shift second, so x becomes 40 - x. The outer edge
    // at 6 moves to 34 while the spine at 20 stays, and the two pages meet exactly.
    QPainterPath right = QTransform().translate(40.0, 0.0).scale(-1.0, 1.0).map(left);
    p.setPen(InkPen());
    p.setBrush(QColor(128, 52, 40));
    // The cover goes down before the pages, so that only its lower part shows beneath them.
    p.drawRect(QRectF(5.0, 28.0, 30.0, 4.0));
    p.setBrush(kPaper);
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(QColor(150, 150, 150), 1.0));
    // Four lines per page, each dropping by 1 towards the spine to follow the curve of the paper.
    // The right hand ends are the left ones mirrored, 9 to 31 and 17 to 23.
    for (double y = 16.0; y <= 25.0; y += 3.0) {
        p.drawLine(QPointF(9.0, y), QPointF(17.0, y + 1.0));
        p.drawLine(QPointF(23.0, y + 1.0), QPointF(31.0, y));
    }
}

void SymbolFolder(QPainter& p)
{
    DrawOpenFolder(p, QRectF(7.0, 10.0, 26.0, 20.0));
}

void SymbolCopyFrom(QPainter& p)
{
    // The arrow is drawn last so that it lies over both the folder and the sheet it leads to.
    DrawOpenFolder(p, QRectF(4.0, 16.0, 19.0, 15.0));
    DrawSheet(p, QRectF(25.0, 8.0, 11.0, 15.0), 4.0);
    DrawArrow(p, QPointF(12.0, 12.0), QPointF(23.0, 7.0), kAccent, 2.2);
}

void SymbolCopy(QPainter& p, TileSide side)
{
    // The second sheet covers part of the first, 4 further right and 5 lower. Both sides use the
    // same picture, and only the marker below differs.
    DrawSheet(p, QRectF(3.5, 8.5, 10.0, 13.0), 3.5);
    DrawSheet(p, QRectF(7.5, 13.5, 10.0, 13.0), 3.5);
    DrawTextLines(p, QRectF(9.5, 19.0, 6.0, 6.0), 3, 2.5);
    DrawSideMarker(p, side);
}

void SymbolPaste(QPainter& p)
{
    // Board, clip, then sheet: the sheet starts below the clip, so the clip stays in full view.
    p.setPen(InkPen());
    p.setBrush(QColor(176, 128, 82));
    p.drawRoundedRect(QRectF(9.5, 9.5, 21.0, 24.0), 2.0, 2.0);
    p.setBrush(QColor(170, 170, 176));
    p.drawRoundedRect(QRectF(15.5, 7.0, 9.0, 5.0), 1.5, 1.5);
    DrawSheet(p, QRectF(13.5, 14.5, 13.0, 15.0), 4.0);
    DrawTextLines(p, QRectF(15.5, 20.0, 8.0, 8.0), 3);
}

void SymbolInsert(QPainter& p, TileSide side)
{
    DrawPhoto(p, QRectF(2.5, 12.5, 15.0, 12.0));
    // Drawn after the photo because its lower arm reaches y = 13.2, just over the photo's top edge
    // at 12.5.
    DrawPlus(p, QPointF(14.0, 10.0), 3.2, kGreen);
    DrawSideMarker(p, side);
}

void SymbolAnnotate(QPainter& p, TileSide side)
{
    DrawNote(p, QRectF(3.5, 9.5, 13.0, 15.0));
    // A pencil across the note's corner.
    p.setPen(QPen(QColor(60, 60, 60), 1.0));
    p.setBrush(QColor(236, 150, 40));
    const QPointF pencil[] = {{17.5, 14.0}, {19.0, 15.5}, {12.0, 22.5}, {10.5, 21.0}};
    p.drawPolygon(pencil, 4);
    p.setBrush(kInk);
    // Shares its first two points with the pencil's lower end, so the dark tip joins the shaft
    // without a gap.
    const QPointF lead[] = {{10.5, 21.0}, {12.0, 22.5}, {9.5, 23.5}};
    p.drawPolygon(lead, 3);
    DrawSideMarker(p, side);
}

void SymbolOverview(QPainter& p)
{
    // Four thumbnails: the overview page's grid.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            DrawPhoto(p, QRectF(8.5 + column * 12.0, 9.5 + row * 11.0, 10.0, 9.0));
}

void SymbolAudio(QPainter& p)
{
    QPainterPath speaker(QPointF(8.0, 16.0));
    speaker.lineTo(13.0, 16.0);
    speaker.lineTo(20.0, 10.0);
    speaker.lineTo(20.0, 30.0);
    speaker.lineTo(13.0, 24.0);
    speaker.lineTo(8.0, 24.0);
    speaker.closeSubpath();
    p.setPen(InkPen());
    p.setBrush(QColor(96, 104, 120));
    p.drawPath(speaker);
    p.setPen(QPen(kAccent, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Quarter circles opening to the right, all centred on (20, 20), the middle of the speaker's
    // wide edge. The largest reaches x = 33.
    for (double radius : {5.0, 9.0, 13.0})
        p.drawArc(QRectF(20.0 - radius, 20.0 - radius, 2.0 * radius, 2.0 * radius), -45 * 16, 90 * 16);
}

void SymbolAutoflip(QPainter& p)
{
    DrawSheet(p, QRectF(13.5, 12.5, 13.0, 16.0), 4.0);
    // A circling arrow around the page: pages turning on their own.
    p.setPen(QPen(kGreen, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(6.0, 6.0, 28.0, 28.0);
    // Starts at 100 degrees, just left of the top, and runs 250 degrees anticlockwise, which
    // leaves a gap of 110 degrees at the upper right.
    p.drawArc(ring, 100 * 16, 250 * 16);
    // The arc's starting point, about (17.6, 6.2). The sine is subtracted because y grows
    // downwards in the picture while the arc's angles count anticlockwise.
    const QPointF end(20.0 + 14.0 * std::cos(kPi * 100.0 / 180.0), 20.0 - 14.0 * std::sin(kPi * 100.0 / 180.0));
    // The head points right into the gap, so the arrow reads as circling clockwise although its
    // arc is drawn the other way round.
    const QPointF head[] = {end + QPointF(5.0, 0.0), end + QPointF(-2.0, -4.5), end + QPointF(-2.0, 4.5)};
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(head, 3);
}

void SymbolSelect(QPainter& p)
{
    p.setPen(QPen(kAccent, 1.4, Qt::DashLine));
    // Mostly transparent, so the tile's face shows through the selected area.
    p.setBrush(QColor(46, 112, 196, 70));
    p.drawRect(QRectF(7.5, 8.5, 22.0, 17.0));
    // The pointer, tip inside the selection.
    QPainterPath arrow(QPointF(21.0, 18.0));
    arrow.lineTo(21.0, 33.0);
    arrow.lineTo(24.5, 29.5);
    arrow.lineTo(27.5, 35.0);
    arrow.lineTo(30.0, 33.8);
    arrow.lineTo(27.2, 28.5);
    arrow.lineTo(32.0, 28.0);
    arrow.closeSubpath();
    // The white outline keeps the dark pointer readable against the blue selection.
    p.setPen(QPen(Qt::white, 1.0));
    p.setBrush(kInk);
    p.drawPath(arrow);
}

void SymbolBurn(QPainter& p)
{
    const QPointF centre(18.0, 22.0);
    // The last argument moves the focal point up and to the left, which puts the brightest spot
    // there instead of in the middle of the disc.
    QRadialGradient sheen(centre, 12.0, centre + QPointF(-4.0, -4.0));
    sheen.setColorAt(0.0, QColor(250, 250, 255));
    sheen.setColorAt(0.6, QColor(200, 210, 228));
    sheen.setColorAt(1.0, QColor(168, 176, 206));
    p.setPen(InkPen());
    p.setBrush(sheen);
    p.drawEllipse(centre, 12.0, 12.0);
    p.setBrush(QColor(236, 236, 236));
    p.drawEllipse(centre, 3.5, 3.5);
    // A flame at its rim.
    QPainterPath flame(QPointF(31.0, 18.0));
    // Three curves that end where the first one began, so the shape is closed without a further
    // line.
    flame.cubicTo(QPointF(26.0, 16.0), QPointF(26.0, 10.0), QPointF(30.0, 5.0));
    flame.cubicTo(QPointF(31.0, 9.0), QPointF(35.0, 10.0), QPointF(35.0, 14.0));
    flame.cubicTo(QPointF(35.0, 16.5), QPointF(33.0, 18.0), QPointF(31.0, 18.0));
    p.setPen(QPen(QColor(170, 50, 20), 0.8));
    p.setBrush(QColor(240, 118, 36));
    p.drawPath(flame);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(252, 214, 84));
    p.drawEllipse(QPointF(31.5, 14.5), 1.8, 2.6);
}

struct ToolbarButton
{
    // First part of the file name; the state's suffix follows it.
    const char* m_Name;
    // Sets the picture's width and the tile's outline, and is handed on to m_Draw, which needs it
    // for the side marker.
    TileSide m_Side;
    // Draws the symbol in the tile's coordinates, on a painter that already has antialiasing
    // switched on by SymbolLayer.
    void (*m_Draw)(QPainter&, TileSide);
};

// Adapts a symbol that takes no side to the signature of m_Draw. The symbol is a template
// argument, so each use gives a plain function whose address can stand in the table.
template <void (*Draw)(QPainter&)>
void Whole(QPainter& p, TileSide)
{
    Draw(p);
}

const ToolbarButton kToolbarButtons[] = {
    {"New", TileSide::Whole, Whole<SymbolNew>},
    {"Open", TileSide::Whole, Whole<SymbolOpen>},
    {"Folder", TileSide::Whole, Whole<SymbolFolder>},
    {"CopyFrom", TileSide::Whole, Whole<SymbolCopyFrom>},
    {"CopyL", TileSide::Left, SymbolCopy},
    {"CopyR", TileSide::Right, SymbolCopy},
    {"Paste", TileSide::Whole, Whole<SymbolPaste>},
    {"InsertL", TileSide::Left, SymbolInsert},
    {"InsertR", TileSide::Right, SymbolInsert},
    {"AnnotateL", TileSide::Left, SymbolAnnotate},
    {"AnnotateR", TileSide::Right, SymbolAnnotate},
    {"Overview", TileSide::Whole, Whole<SymbolOverview>},
    {"Audio", TileSide::Whole, Whole<SymbolAudio>},
    {"Autoflip", TileSide::Whole, Whole<SymbolAutoflip>},
    {"Select", TileSide::Whole, Whole<SymbolSelect>},
    {"Burn", TileSide::Whole, Whole<SymbolBurn>},
};

// The tile's outline: a rounded square, or its left or right half so that a
// pair of half tiles forms one square with a seam down the middle.
QPainterPath TileOutline(TileSide side)
{
    QPainterPath path;
    switch (side) {
    case TileSide::Whole:
        // Inset by 1 so that the frame, stroked along this path, is not cut off at the picture's
        // edge.
        path.addRoundedRect(QRectF(1.0, 1.0, kTile - 2.0, kTile - 2.0), kRadius, kRadius);
        break;
    case TileSide::Left:
        // Made wider than the half and then cut at x = 20. The left corners stay round, and the
        // cut leaves a straight edge for the seam.
        path.addRoundedRect(QRectF(1.0, 1.0, kTile, kTile - 2.0), kRadius, kRadius);
        path = path.intersected([] {
            QPainterPath clip;
            clip.addRect(0.0, 0.0, kHalf, kTile);
            return clip;
        }());
        break;
    case TileSide::Right:
        // The same the other way round: the square spans -20 to 19, and cutting at 0 keeps only
        // its round right corners.
        path.addRoundedRect(QRectF(kHalf - kTile + 0.0, 1.0, kTile - 1.0, kTile - 2.0), kRadius, kRadius);
        path = path.intersected([] {
            QPainterPath clip;
            clip.addRect(0.0, 0.0, kHalf, kTile);
            return clip;
        }());
        break;
    }
    return path;
}

void DrawTile(QPainter& p, TileSide side, TileState state)
{
    const int width = side == TileSide::Whole ? kTile : kHalf;
    const QPainterPath outline = TileOutline(side);
    // Runs over the full height for halves and whole tiles alike, so both halves of a pair have
    // the same shade at the same height.
    QLinearGradient face(0.0, 0.0, 0.0, kTile);
    QColor frame;
    switch (state) {
    case TileState::Active:
        face.setColorAt(0.0, QColor(250, 251, 253));
        face.setColorAt(1.0, QColor(204, 212, 224));
        frame = QColor(120, 130, 148);
        break;
    case TileState::Inactive:
        face.setColorAt(0.0, QColor(236, 236, 236));
        face.setColorAt(1.0, QColor(222, 222, 222));
        frame = QColor(186, 186, 186);
        break;
    case TileState::Clicked:
        // Darker at the top than at the bottom, the reverse of the active tile, which makes the
        // face look sunken instead of raised.
        face.setColorAt(0.0, QColor(138, 150, 170));
        face.setColorAt(1.0, QColor(182, 192, 208));
        frame = QColor(70, 78, 96);
        break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawPath(outline);

    p.save();
    // Keeps the thick edge lines inside the round corners. The clip is lifted again before the
    // frame is drawn, or it would lose the outer half of its stroke.
    p.setClipPath(outline);
    if (state == TileState::Clicked) {
        // Pressed in: a shadow along the top and left inner edges.
        p.setPen(QPen(QColor(40, 46, 60, 140), 3.0));
        p.drawLine(QPointF(0.0, 2.0), QPointF(width, 2.0));
        // Left out for a right half, whose left edge is the seam in the middle of the square and
        // not an outer edge.
        if (side != TileSide::Right)
            p.drawLine(QPointF(2.0, 0.0), QPointF(2.0, kTile));
    } else if (state == TileState::Active) {
        // Raised: a highlight along the top edge.
        p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
        p.drawLine(QPointF(0.0, 2.5), QPointF(width, 2.5));
    }
    p.restore();

    p.setPen(QPen(frame, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    if (side != TileSide::Whole) {
        // The seam between the two halves of a pair.
        const double x = side == TileSide::Left ? kHalf - 0.5 : 0.5;
        // Uses the frame's pen, set above. The seam lies in the last pixel column of a left half
        // (19.5) and in the first of a right half (0.5).
        p.drawLine(QPointF(x, 2.0), QPointF(x, kTile - 2.0));
    }
}

QImage Canvas(int width)
{
    QImage image(width, kTile, QImage::Format_ARGB32_Premultiplied);
    // Needed because a new QImage holds undefined pixels, and the parts outside the round corners
    // are never painted.
    image.fill(Qt::transparent);
    return image;
}

// The symbol alone on a transparent layer, so each state can treat it.
QImage SymbolLayer(const ToolbarButton& button, int width)
{
    QImage layer = Canvas(width);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    button.m_Draw(p, button.m_Side);
    return layer;
}

// Grey, lightened and faded: the symbol of an unavailable button.
QImage Greyed(const QImage& symbol)
{
    // Plain ARGB32 keeps colour and alpha apart, so both can be changed on their own. In the
    // premultiplied format a colour value may not exceed its alpha.
    QImage grey = symbol.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            // Squeezes the greys into 150 to 240. The ink colour has a grey of 51 and comes out as
            // 150 + 18 = 168; full opacity drops from 255 to 153.
            const int level = 150 + qGray(line[x]) * 90 / 255;
            line[x] = qRgba(level, level, level, qAlpha(line[x]) * 6 / 10);
        }
    }
    return grey;
}

QImage MakeButtonPicture(const ToolbarButton& button, TileState state)
{
    const int width = button.m_Side == TileSide::Whole ? kTile : kHalf;
    QImage image = Canvas(width);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawTile(p, button.m_Side, state);
    // Same size as the tile, so it can be laid over it without any change of coordinates.
    const QImage symbol = SymbolLayer(button, width);
    switch (state) {
    case TileState::Active:
        p.drawImage(0, 0, symbol);
        break;
    case TileState::Inactive:
        p.drawImage(0, 0, Greyed(symbol));
        break;
    case TileState::Clicked:
        p.save();
        // The symbol is shifted by one pixel here, and the clip stops it from spilling over the
        // tile's outline.
        p.setClipPath(TileOutline(button.m_Side));
        p.drawImage(1, 1, symbol);
        // The symbol sits in the tile's shade while pressed.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        // SourceAtop tints only what is already painted and leaves the alpha as it is, so the tile
        // and its symbol darken together while the corners stay transparent. The restore also
        // brings back the normal mode.
        p.fillRect(image.rect(), QColor(20, 30, 60, 50));
        p.restore();
        break;
    }
    // The painter has to finish before the image is converted and returned.
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The status bar's mark of a batch-selected page: a tick in a round badge.
QImage MakeSelectMark()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(24, 70, 140), 1.0));
    p.setBrush(kAccent);
    p.drawEllipse(QRectF(1.0, 1.0, 14.0, 14.0));
    p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF tick[] = {{4.5, 8.5}, {7.0, 11.0}, {11.5, 5.0}};
    // An open line: drawPolyline ignores the brush that is still set, so the angle of the tick is
    // not filled.
    p.drawPolyline(tick, 3);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

struct StateSuffix
{
    // Passed to MakeButtonPicture; the suffix beside it must name the same state, as nothing else
    // links the two.
    TileState m_State;
    const char* m_Suffix;
};

const StateSuffix kStateSuffixes[] = {
    {TileState::Inactive, "_Inactive"},
    {TileState::Active, "_Active"},
    {TileState::Clicked, "_Clicked"},
};

} // namespace

bool GenerateToolbar(const ResContext& ctx)
{
    // Sixteen buttons in three states give 48 files, with the status bar's mark as the 49th. The
    // first failed save ends the run and leaves the earlier files in place.
    for (const ToolbarButton& button : kToolbarButtons) {
        for (const StateSuffix& state : kStateSuffixes) {
            // Both parts are filled in by a single call, giving names such as "CopyL_Active.png".
            const QString file = QStringLiteral("System/Toolbar/%1%2.png")
                                     .arg(QLatin1String(button.m_Name), QLatin1String(state.m_Suffix));
            if (!ctx.SaveImage(MakeButtonPicture(button, state.m_State), file))
                return false;
        }
    }
    return ctx.SaveImage(MakeSelectMark(), QStringLiteral("System/Toolbar/SelectImage.png"));
}

} // namespace resgen
