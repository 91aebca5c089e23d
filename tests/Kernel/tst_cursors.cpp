/*
 * Runs CMacCursor's static functions and reads the result from two sides: the override cursor
 * QGuiApplication reports, and the public fields of the shared CMacCursor::m_Cursor. init enters
 * the working folder, requires an empty override stack and creates the state; cleanup destroys the
 * state, empties the stack and restores the folder. The folder matters because pictures are found
 * under System/Cursors relative to it, and one test moves to a sandbox to use that. Expected sizes
 * and hot spots come from the picture files themselves, while the outline test fixes what those
 * pictures must look like.
 */
#include "testsupport/TestSupport.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

#include "Kernel/CMacCursor.h"

// Checks the cursor every id shows, that a cursor already shown is not fetched
// or shown again, that the arrow really comes back (one override at most),
// the hold flag, and the pictures the cursors are made from.
class TstCursors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void cursorForEachId_data();
    void cursorForEachId();
    void sameIdIsShownOnce();
    void unsetBringsBackNormalCursor();
    void zeroDoesNothingWhileArrowShown();
    void holdFlagFreezesCursor();
    void missingPictureFallsBackToShape();
    void withoutStateNothingHappens();
    void picturesHaveWhiteOutline_data();
    void picturesHaveWhiteOutline();
};

namespace {

// CustomCursor stands for "no override". No test expects that shape, so a missing override fails
// the comparison instead of crashing on a null pointer.
Qt::CursorShape ShownShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::CustomCursor;
}

// The hot spot is a text entry "x,y" inside the picture, so "30,3" becomes (30, 3). Without the
// entry the split gives one empty part and the result is (-1, -1), which lies outside every
// picture.
QPoint RecordedHotSpot(const QImage& picture)
{
    const QStringList parts = picture.text(QStringLiteral("HotSpot")).split(QLatin1Char(','));
    return parts.size() == 2 ? QPoint(parts.at(0).toInt(), parts.at(1).toInt()) : QPoint(-1, -1);
}

// The path is built from the current folder at the time of the call. A missing or unreadable file
// gives a null image, which the callers test for.
QImage CursorPicture(const QString& name)
{
    return QImage(QDir::current().filePath(QStringLiteral("System/Cursors/") + name));
}

} // namespace

void TstCursors::init()
{
    QVERIFY(QDir::setCurrent(TestSupport::workingFolder()));
    // The override stack belongs to the whole application, so a cursor left by an earlier test
    // would falsify every check that follows.
    QVERIFY(!QGuiApplication::overrideCursor());
    // CreateState keeps a state that already exists, so the id is 0 here only because cleanup
    // destroyed the previous one.
    CMacCursor::CreateState();
    QVERIFY(CMacCursor::m_Cursor);
    QCOMPARE(CMacCursor::m_Cursor->m_Id, 0);
}

void TstCursors::cleanup()
{
    CMacCursor::DestroyState();
    // Each restore pops one entry and overrideCursor() is null once the stack is empty, which ends
    // the loop even after a test that failed halfway.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    // The fallback test ends inside its sandbox, whose QTemporaryDir is already destroyed by now.
    QDir::setCurrent(TestSupport::workingFolder());
}

void TstCursors::cursorForEachId_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("picture");

    // An empty picture name makes the test skip the bitmap comparison, so just the rows expecting
    // a BitmapCursor name a file.
    const auto row = [](const char* name, int id, Qt::CursorShape shape, const char* picture = "") {
        QTest::newRow(name) << id << int(shape) << QString::fromLatin1(picture);
    };
    row("turnable zone", -19687, Qt::OpenHandCursor);
    row("turnable corner", -19689, Qt::BitmapCursor, "CornerCurl.png");
    row("overview entry", -19692, Qt::PointingHandCursor);
    row("index entry", -19693, Qt::PointingHandCursor);
    row("contents entry", -19694, Qt::PointingHandCursor);
    row("stack edge side 0", -19695, Qt::BitmapCursor, "StackLeft.png");
    row("stack edge other side", -19696, Qt::BitmapCursor, "StackRight.png");
    row("entries dragged", -19697, Qt::DragMoveCursor);
    row("waiting for loader", -19698, Qt::BusyCursor);
    // An unknown id still puts an arrow on the override stack and is recorded in m_Id. That
    // differs from id 0, which stands for no override at all.
    row("unknown id", 4711, Qt::ArrowCursor);
    row("unknown negative id", -1, Qt::ArrowCursor);
}

void TstCursors::cursorForEachId()
{
    QFETCH(int, id);
    QFETCH(int, shape);
    QFETCH(QString, picture);

    CMacCursor::SetCursor(id);
    QCOMPARE(CMacCursor::m_Cursor->m_Id, id);
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(int(ShownShape()), shape);
    QCOMPARE(int(CMacCursor::m_Cursor->m_Shown.shape()), shape);

    if (!picture.isEmpty()) {
        const QImage image = CursorPicture(picture);
        QVERIFY2(!image.isNull(), qPrintable(picture));
        const QCursor* shown = QGuiApplication::overrideCursor();
        QCOMPARE(shown->pixmap().size(), image.size());
        // A picture without a recorded hot spot fails here: the helper gives (-1, -1) while the
        // cursor would use the centre.
        QCOMPARE(shown->hotSpot(), RecordedHotSpot(image));
        // QImage comparison takes the format into account and a pixmap may store its pixels
        // differently from the file, so both sides are brought to one format first.
        QCOMPARE(shown->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 image.convertToFormat(QImage::Format_ARGB32));
    }
}

void TstCursors::sameIdIsShownOnce()
{
    CMacCursor::SetCursor(-19698);
    QCOMPARE(ShownShape(), Qt::BusyCursor);

    // Something else replaces the cursor on screen; asking for the id already
    // shown must neither fetch nor show it again.
    QGuiApplication::changeOverrideCursor(QCursor(Qt::CrossCursor));
    // The cross is a probe: it survives only if the call stops at the equal id and leaves the
    // override alone.
    CMacCursor::SetCursor(-19698);
    QCOMPARE(ShownShape(), Qt::CrossCursor);

    // A new id replaces whatever is on top, including the foreign cross.
    CMacCursor::SetCursor(-19687);
    QCOMPARE(ShownShape(), Qt::OpenHandCursor);
    CMacCursor::SetCursor(-19695);
    QCOMPARE(ShownShape(), Qt::BitmapCursor);
    CMacCursor::SetCursor(-19698);
    QCOMPARE(ShownShape(), Qt::BusyCursor);

    // However many cursors were shown, the program has one override on the stack.
    QGuiApplication::restoreOverrideCursor();
    // Four cursors were shown above; had each been pushed, one restore would leave three.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TstCursors::unsetBringsBackNormalCursor()
{
    CMacCursor::SetCursor(-19687);
    CMacCursor::SetCursor(-19689);
    CMacCursor::UnsetCursor();
    QVERIFY(!QGuiApplication::overrideCursor());
    // The id must return to 0, or asking for -19689 again would count as already shown and leave
    // the arrow.
    QCOMPARE(CMacCursor::m_Cursor->m_Id, 0);

    // The arrow stands in between: the last cursor comes back when asked again.
    CMacCursor::SetCursor(-19689);
    QCOMPARE(ShownShape(), Qt::BitmapCursor);
    CMacCursor::UnsetCursor();
    CMacCursor::SetCursor(-19689);
    QCOMPARE(ShownShape(), Qt::BitmapCursor);
    QCOMPARE(CMacCursor::m_Cursor->m_Id, -19689);

    CMacCursor::UnsetCursor();
    // A second unset finds nothing to take back and must leave the stack empty.
    CMacCursor::UnsetCursor();
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TstCursors::zeroDoesNothingWhileArrowShown()
{
    CMacCursor::SetCursor(0);
    QVERIFY(!QGuiApplication::overrideCursor());

    CMacCursor::SetCursor(-19698);
    CMacCursor::UnsetCursor();
    // Zero is tried once on a fresh state and once after a cursor has come and gone, because both
    // leave m_Id at 0.
    CMacCursor::SetCursor(0);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(CMacCursor::m_Cursor->m_Id, 0);
}

void TstCursors::holdFlagFreezesCursor()
{
    // The hold is tested twice: here with nothing shown, then with the busy cursor up, where both
    // a new id and an unset must be ignored.
    CMacCursor::m_Cursor->m_Hold = 1;
    CMacCursor::SetCursor(-19698);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(CMacCursor::m_Cursor->m_Id, 0);

    CMacCursor::m_Cursor->m_Hold = 0;
    CMacCursor::SetCursor(-19698);
    CMacCursor::m_Cursor->m_Hold = 1;
    CMacCursor::SetCursor(-19687);
    CMacCursor::UnsetCursor();
    QCOMPARE(ShownShape(), Qt::BusyCursor);
    QCOMPARE(CMacCursor::m_Cursor->m_Id, -19698);

    // Making the state again at start-up keeps it and only clears the hold.
    CCursorState* const state = CMacCursor::m_Cursor;
    CMacCursor::CreateState();
    QCOMPARE(CMacCursor::m_Cursor, state);
    QCOMPARE(state->m_Hold, 0);
    QCOMPARE(state->m_Id, -19698);
    // This unset takes effect only because CreateState cleared the hold; the same call a few lines
    // earlier did nothing.
    CMacCursor::UnsetCursor();
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Neighbouring steps use different ids, since repeating the id already shown would return before
// any picture is looked up.
void TstCursors::missingPictureFallsBackToShape()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    QVERIFY(QDir(sandbox.path()).mkpath(QStringLiteral("System/Cursors")));
    QVERIFY(QDir::setCurrent(sandbox.path()));

    // No picture at all.
    CMacCursor::SetCursor(-19695);
    QCOMPARE(ShownShape(), Qt::PointingHandCursor);

    // A file that is no picture.
    QFile broken(QStringLiteral("System/Cursors/CornerCurl.png"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    QVERIFY(broken.write("not a picture") > 0);
    // Closing writes the buffered bytes out, so the cursor code finds the broken content on disk.
    broken.close();
    CMacCursor::SetCursor(-19689);
    // The fallback depends on the id: the corner becomes an open hand, the stack edge above a
    // pointing hand.
    QCOMPARE(ShownShape(), Qt::OpenHandCursor);

    // A picture that records no hot spot, or one outside it, is held by its centre.
    QImage plain(24, 20, QImage::Format_ARGB32);
    plain.fill(Qt::black);
    QVERIFY(plain.save(QStringLiteral("System/Cursors/StackRight.png")));
    CMacCursor::SetCursor(-19696);
    QCOMPARE(ShownShape(), Qt::BitmapCursor);
    // The centre of a 24 by 20 picture is (24 / 2, 20 / 2) = (12, 10).
    QCOMPARE(QGuiApplication::overrideCursor()->hotSpot(), QPoint(12, 10));

    // x = 30 lies beyond the width of 24 although y = 3 fits; the whole point is dropped, not
    // clamped. The id -19695 fell back to a shape earlier, so this step also shows that its file
    // is looked for again.
    plain.setText(QStringLiteral("HotSpot"), QStringLiteral("30,3"));
    QVERIFY(plain.save(QStringLiteral("System/Cursors/StackLeft.png")));
    CMacCursor::SetCursor(-19695);
    QCOMPARE(QGuiApplication::overrideCursor()->hotSpot(), QPoint(12, 10));
}

void TstCursors::withoutStateNothingHappens()
{
    CMacCursor::DestroyState();
    QVERIFY(!CMacCursor::m_Cursor);
    CMacCursor::SetCursor(-19698);
    QVERIFY(!QGuiApplication::overrideCursor());
    CMacCursor::UnsetCursor();
    // Destroying twice must be harmless, and cleanup does it once more.
    CMacCursor::DestroyState();
    QVERIFY(!CMacCursor::m_Cursor);
}

void TstCursors::picturesHaveWhiteOutline_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("corner") << QStringLiteral("CornerCurl.png");
    QTest::newRow("stack left") << QStringLiteral("StackLeft.png");
    QTest::newRow("stack right") << QStringLiteral("StackRight.png");
}

void TstCursors::picturesHaveWhiteOutline()
{
    QFETCH(QString, name);
    const QImage image = CursorPicture(name).convertToFormat(QImage::Format_ARGB32);
    // Converting a null image gives a null image, so a missing file is still noticed after the
    // conversion.
    QVERIFY2(!image.isNull(), qPrintable(name));
    QCOMPARE(image.size(), QSize(32, 32));
    QVERIFY(image.rect().contains(RecordedHotSpot(image)));

    // Dark ink never touches a transparent pixel: white always lies in between,
    // so the cursor reads on a dark desk as well as on white paper.
    int dark = 0;
    int white = 0;
    int clear = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0) {
                ++clear;
                continue;
            }
            if (qAlpha(pixel) == 255 && qGray(pixel) >= 240)
                ++white;
            // Ink is a pixel with alpha of at least 200 and grey of at most 64. Softer edge pixels
            // are neither ink nor background and are passed over.
            if (qAlpha(pixel) < 200 || qGray(pixel) > 64)
                continue;
            ++dark;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint next(x + dx, y + dy);
                    // Ink on the border fails too: at x = 0 the neighbour x = -1 is outside the
                    // picture. Any alpha above 0 counts as covered.
                    QVERIFY2(image.rect().contains(next) && qAlpha(image.pixel(next)) > 0,
                             qPrintable(QStringLiteral("%1: ink at %2,%3 meets the background").arg(name).arg(x).arg(y)));
                }
            }
        }
    }
    // The minimum counts keep a blank picture from passing, since without ink the neighbour check
    // never runs.
    QVERIFY(dark >= 20);
    QVERIFY(white >= 20);
    QVERIFY(clear >= 200);
}

BREVADO_TEST_CLASS(TstCursors)

#include "tst_cursors.moc"
