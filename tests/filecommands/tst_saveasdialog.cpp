/*
 * Checks the save-as and move dialogs from the inside out: first the panel's rules for formats,
 * filters and bit depths, then the preview window, then the dialogs that CMainFrameImp builds
 * around a QFileDialog. Functions ending in _data fill a table, and Qt Test runs the function of
 * the same name once for each row. The dialog tests build a host, a CMainFrameImp and a panel,
 * have the imp make the dialog, and then emit the file dialog's signals or run it modally, reading
 * the results from the panel's fields and widgets. Scripted tests share one prompter through
 * TestSupport::prompter(), so answers must be queued before the dialog runs, and leftovers would
 * reach a later test unless reset.
 */
#include "testsupport/TestSupport.h"

#include <memory>

#include <QCheckBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include "filecommands/CFileSaveAsDlg.h"
#include "filecommands/CMainFrameImp.h"
#include "filecommands/frmCopyFrom.h"
#include "filecommands/frmPreview.h"
#include "ptkpage/CUtil.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/FileDialogAnswers.h"
#include "testsupport/Files.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/PlainHost.h"

namespace {

// These filter texts are compared whole with what the panel returns. They also serve as keys: a
// filter that differs in the case of a single letter no longer names a picture format, as a row of
// pictureFormatOfFilter shows.
const QString bmpFilter = QStringLiteral("BMP {Windows Bitmap}(*.bmp)");
const QString jpegFilter = QStringLiteral("JPEG {Interchange Format}(*.jpg)");
const QString pngFilter = QStringLiteral("PNG {Portable Network Graphics}(*.png)");
const QString gifFilter = QStringLiteral("GIF {CompuServe GIF}(*.gif)");
const QString ptkFilter = QStringLiteral("PTK (*.ptk)");

// A main window and nothing else: the dialogs centre on it.
QString writePicture(const QString& path, int width, int height, const char* format = nullptr)
{
    // A new QImage has uninitialised pixels, so it is filled before saving to give every run the
    // same picture.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    // With a null format Qt picks the writer from the file's suffix; an explicit format wins over
    // the suffix, which lets a test write PNG data under a .JPG name. A failed save gives an empty
    // string, so callers can check for it with isEmpty().
    return picture.save(path, format) ? path : QString();
}

// The depth button checked in the panel, by its text; empty when none is.
QString checkedDepth(const frmCopyFrom& panel)
{
    // The text is returned rather than the button, so that a row can state the expected depth as a
    // string, with an empty one for the state where nothing is checked yet.
    for (const QRadioButton* button : {panel.rbBits1, panel.rbBits4, panel.rbBits8, panel.rbBits16,
                                       panel.rbBits24, panel.rbBits32}) {
        if (button->isChecked())
            return button->text();
    }
    return QString();
}

// Finds the button by the object name that Qt's own widget-based file dialog gives its button box,
// so it depends on that dialog being used and not a native one. The result is null when the box or
// the wanted button does not exist.
QPushButton* fileDialogButton(CFileSaveAsDlg* dialog, QDialogButtonBox::StandardButton which)
{
    auto* buttons = dialog->fileDialog()->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return buttons ? buttons->button(which) : nullptr;
}

// QRect::center() works from right(), which is left + width - 1, and so comes out one lower for
// even sizes: a window at x 100 and 1000 wide gives 599 there but 600 here. Using the plain half
// width keeps rectangles of different sizes comparable.
QPoint centreOf(const QRect& rect)
{
    return QPoint(rect.left() + rect.width() / 2, rect.top() + rect.height() / 2);
}

} // namespace

// The save-as panel's format rules, its previews and the full-size preview
// window, and the save-as and move file dialog around it: sizes, centring,
// and what the file dialog's highlights and filter choices do to the panel.
class TstSaveAsDialog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before every test function and every data row, so files written by one row cannot
        // be seen by the next. Assigning the new directory destroys the previous QTemporaryDir,
        // which removes its folder.
        m_Dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_Dir->isValid());
    }

    void extensionKindAndFilter_data()
    {
        // The lookup ignores case and one leading dot, so JPG, .JPG and jpeg all reach kind 2. An
        // extension that matches no row gets kind 27 and a filter text built from the extension
        // itself.
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("filter");
        QTest::newRow("JPG") << QStringLiteral("JPG") << 2 << jpegFilter;
        QTest::newRow(".JPG") << QStringLiteral(".JPG") << 2 << jpegFilter;
        QTest::newRow("jpeg") << QStringLiteral("jpeg") << 2 << jpegFilter;
        QTest::newRow(".Jpeg") << QStringLiteral(".Jpeg") << 2 << jpegFilter;
        QTest::newRow("gif") << QStringLiteral("gif") << 3 << gifFilter;
        QTest::newRow("mpeg shares mpg's row") << QStringLiteral("mpeg") << 24
                                                << QStringLiteral("MPEG {Movie File}(*.mpg*.mpeg)");
        QTest::newRow("page file") << QStringLiteral("ptk") << 25 << ptkFilter;
        // The fallback text is the extension in upper case, then " Files (*.", the extension in
        // lower case and a closing bracket. Tga therefore gives "TGA Files (*.tga)", and an empty
        // extension leaves both places blank.
        QTest::newRow("four-letter tiff is no row") << QStringLiteral("tiff") << 27
                                                     << QStringLiteral("TIFF Files (*.tiff)");
        QTest::newRow("built text is lower case inside") << QStringLiteral("Tga") << 27
                                                          << QStringLiteral("TGA Files (*.tga)");
        QTest::newRow("empty") << QString() << 27 << QStringLiteral(" Files (*.)");
        QTest::newRow("a whole file name matches no row")
            << QStringLiteral("photo.jpg") << 27 << QStringLiteral("PHOTO.JPG Files (*.photo.jpg)");
    }

    void extensionKindAndFilter()
    {
        QFETCH(QString, extension);
        QFETCH(int, kind);
        QFETCH(QString, filter);
        const frmCopyFrom panel;
        QCOMPARE(panel.GetFileFormat(extension), kind);
        QCOMPARE(panel.GetFileFilter(extension), filter);
    }

    void offeredFilters_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QStringList>("ids");
        // Each id is the kind number of the filter at the same position in the other list, so the
        // two lists must grow in step.
        const QStringList threeIds{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")};
        QTest::newRow("bmp") << 1 << QString() << QStringList{bmpFilter, jpegFilter, pngFilter} << threeIds;
        QTest::newRow("jpeg") << 2 << QString() << QStringList{bmpFilter, jpegFilter, pngFilter} << threeIds;
        QTest::newRow("png") << 4 << QString() << QStringList{bmpFilter, jpegFilter, pngFilter} << threeIds;
        // GIF is offered only when the source is itself a GIF; the other picture kinds get three
        // choices. Its entry goes between JPEG and PNG, which keeps the ids ascending.
        QTest::newRow("gif may stay gif")
            << 3 << QString() << QStringList{bmpFilter, jpegFilter, gifFilter, pngFilter}
            << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
        QTest::newRow("page file") << 25 << QString() << QStringList{ptkFilter} << QStringList{QStringLiteral("25")};
        // The extension matters only for kinds without a fixed entry; the rows above leave it
        // empty. The built entry differs from GetFileFilter's: it repeats the pattern after a bar
        // and keeps the extension's case there, so .Tga yields "TGA Files (*.Tga)|*.Tga". The id
        // becomes 27 whatever kind was passed, here 5.
        QTest::newRow("tif has no fixed entry")
            << 5 << QStringLiteral("tif") << QStringList{QStringLiteral("TIF Files (*.tif)|*.tif")}
            << QStringList{QStringLiteral("27")};
        QTest::newRow("case kept in the patterns, dot dropped")
            << -1 << QStringLiteral(".Tga") << QStringList{QStringLiteral("TGA Files (*.Tga)|*.Tga")}
            << QStringList{QStringLiteral("27")};
        QTest::newRow("empty extension") << 27 << QString() << QStringList{QStringLiteral(" Files (*.)|*.")}
                                         << QStringList{QStringLiteral("27")};
    }

    void offeredFilters()
    {
        QFETCH(int, kind);
        QFETCH(QString, extension);
        QFETCH(QStringList, filters);
        QFETCH(QStringList, ids);
        const frmCopyFrom panel;
        // Both lists start with an entry of their own, so a call that cleared or replaced them
        // instead of appending would fail the comparison.
        QStringList gotIds{QStringLiteral("kept")};
        QStringList gotFilters{QStringLiteral("kept")};
        panel.InitialSettings(kind, extension, gotIds, gotFilters);
        QCOMPARE(gotFilters, QStringList{QStringLiteral("kept")} + filters);
        QCOMPARE(gotIds, QStringList{QStringLiteral("kept")} + ids);
        // A second call appends a second set.
        panel.InitialSettings(kind, extension, gotIds, gotFilters);
        QCOMPARE(gotFilters, QStringList{QStringLiteral("kept")} + filters + filters);
    }

    void pictureFormatOfFilter_data()
    {
        // The extension is an in-out argument: a known filter overwrites it, while an unknown one
        // returns an empty format and leaves the caller's text as it was. The value "old" makes
        // that visible.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("extension");
        QTest::newRow("bmp") << bmpFilter << QStringLiteral("BMP") << QStringLiteral("bmp");
        QTest::newRow("jpeg") << jpegFilter << QStringLiteral("JPEG") << QStringLiteral("jpg");
        QTest::newRow("png") << pngFilter << QStringLiteral("PNG") << QStringLiteral("png");
        QTest::newRow("gif") << gifFilter << QStringLiteral("GIF") << QStringLiteral("gif");
        QTest::newRow("tiff is not written") << QStringLiteral("TIFF {CCITT}(*.tif)") << QString()
                                             << QStringLiteral("old");
        QTest::newRow("one letter's case differs") << QStringLiteral("PNG {Portable network Graphics}(*.png)")
                                                   << QString() << QStringLiteral("old");
        QTest::newRow("empty") << QString() << QString() << QStringLiteral("old");
    }

    void pictureFormatOfFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, format);
        QFETCH(QString, extension);
        const frmCopyFrom panel;
        QString got = QStringLiteral("old");
        QCOMPARE(panel.GetImageFileFormat(filter, got), format);
        QCOMPARE(got, extension);
    }

    void depthChosenForFilter_data()
    {
        // A depth that the format does not offer is replaced by one that it does. BMP turns 24 and
        // 4 into 32, GIF turns 32 into 8, and PNG turns 1 into 32, while a depth on offer, such as
        // 16 under BMP, is kept.
        QTest::addColumn<int>("wanted");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<int>("depth");
        QTest::newRow("24 under BMP") << 24 << bmpFilter << QStringLiteral("32") << 32;
        QTest::newRow("4 under BMP") << 4 << bmpFilter << QStringLiteral("32") << 32;
        QTest::newRow("16 under BMP") << 16 << bmpFilter << QStringLiteral("16") << 16;
        QTest::newRow("1 under BMP") << 1 << bmpFilter << QStringLiteral("1") << 1;
        QTest::newRow("32 under GIF") << 32 << gifFilter << QStringLiteral("8") << 8;
        QTest::newRow("1 under GIF") << 1 << gifFilter << QStringLiteral("1") << 1;
        QTest::newRow("1 under PNG") << 1 << pngFilter << QStringLiteral("32") << 32;
        QTest::newRow("8 under JPEG") << 8 << jpegFilter << QStringLiteral("8") << 8;
        QTest::newRow("16 under JPEG") << 16 << jpegFilter << QStringLiteral("32") << 32;
        // A filter of no picture format changes nothing: the depth recorded
        // before (16) stays and no button gets checked.
        QTest::newRow("8 under the page file") << 8 << ptkFilter << QString() << 16;
    }

    void depthChosenForFilter()
    {
        QFETCH(int, wanted);
        QFETCH(QString, filter);
        QFETCH(QString, checked);
        QFETCH(int, depth);
        frmCopyFrom panel;
        // A new panel already records 32, so starting from 16 tells a depth that was really set to
        // 32 from one that was left alone.
        panel.m_Depth = 16;
        panel.SetDepth(wanted, filter);
        QCOMPARE(checkedDepth(panel), checked);
        QCOMPARE(panel.m_Depth, depth);
        // Where no button gets checked there is no depth to expect in the title, so the title is
        // compared only for picture formats.
        if (!checked.isEmpty())
            QCOMPARE(panel.groupBits->title(), QStringLiteral(" Bits per pixel = ") + checked);
    }

    void controlsEnabledForFilter_data()
    {
        QTest::addColumn<QString>("filter");
        // Enabled: rbBits1, rbBits8, rbBits16, rbBits32, the quality box and
        // its slider, as 0 and 1.
        QTest::addColumn<QString>("enabled");
        // Read from the left, BMP's 111100 means that depths 1, 8, 16 and 32 can be chosen while
        // the quality box and its slider are off. JPEG's 010111 leaves 8 and 32 and turns both
        // quality controls on.
        QTest::newRow("bmp") << bmpFilter << QStringLiteral("111100");
        QTest::newRow("jpeg") << jpegFilter << QStringLiteral("010111");
        QTest::newRow("png") << pngFilter << QStringLiteral("010100");
        QTest::newRow("gif") << gifFilter << QStringLiteral("110000");
        // After JPEG, a filter of no picture format leaves JPEG's state.
        QTest::newRow("page file") << ptkFilter << QStringLiteral("010111");
        QTest::newRow("empty") << QString() << QStringLiteral("010111");
    }

    void controlsEnabledForFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, enabled);
        frmCopyFrom panel;
        // JPEG comes first because it is the only format here with the quality controls on. The
        // second call then shows whether a filter switched them off or changed nothing at all.
        panel.FilterChanged(jpegFilter);
        panel.FilterChanged(filter);
        QString got;
        // The casts give all list elements one type; a braced list of different pointer types
        // cannot be deduced in a range-based for.
        for (const QWidget* control : {static_cast<QWidget*>(panel.rbBits1), static_cast<QWidget*>(panel.rbBits8),
                                       static_cast<QWidget*>(panel.rbBits16), static_cast<QWidget*>(panel.rbBits32),
                                       static_cast<QWidget*>(panel.groupQuality),
                                       static_cast<QWidget*>(panel.sclbarQuality)})
            got += control->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(got, enabled);
        // Depths 4 and 24 stay disabled in every row, which fits SetDepth replacing both by 32
        // under BMP.
        QVERIFY(!panel.rbBits4->isEnabled());
        QVERIFY(!panel.rbBits24->isEnabled());
    }

    void checkedDepthSurvivesItsDisabling()
    {
        frmCopyFrom panel;
        panel.FilterChanged(bmpFilter);
        panel.SetDepth(16, bmpFilter);
        // FilterChanged only enables and disables; choosing a depth is SetDepth's work. Moving
        // from BMP to PNG therefore greys out 16 but leaves it checked and recorded, and code that
        // changes the filter must call SetDepth as well if it needs a depth that the new format
        // offers.
        panel.FilterChanged(pngFilter);
        QVERIFY(!panel.rbBits16->isEnabled());
        QVERIFY(panel.rbBits16->isChecked());
        QCOMPARE(panel.m_Depth, 16);
    }

    void qualityAndDepthChoicesAreRecorded()
    {
        frmCopyFrom panel;
        QCOMPARE(panel.m_Quality, 90);
        QCOMPARE(panel.m_Depth, 32);
        QCOMPARE(panel.groupQuality->title(), QStringLiteral(" Quality factor = 90"));
        // A new panel records depth 32 without any button checked, so the field and the buttons
        // agree only after SetDepth or a click.
        QCOMPARE(checkedDepth(panel), QString());

        // setValue() emits the same valueChanged signal as dragging the slider, so the title and
        // the recorded quality are reached by the route a user's change takes.
        panel.sclbarQuality->setValue(10);
        QCOMPARE(panel.groupQuality->title(), QStringLiteral(" Quality factor = 10"));
        QCOMPARE(panel.m_Quality, 10);

        panel.rbBits8->setChecked(true);
        QCOMPARE(panel.m_Depth, 8);
        QCOMPARE(panel.groupBits->title(), QStringLiteral(" Bits per pixel = 8"));
        panel.rbBits32->setChecked(true);
        // Checking 32 also unchecks 8, and Qt emits toggled for both buttons. The recorded depth
        // has to be that of the button that came on, whichever signal arrives last.
        QVERIFY(!panel.rbBits8->isChecked());
        QCOMPARE(panel.m_Depth, 32);
        QCOMPARE(panel.groupBits->title(), QStringLiteral(" Bits per pixel = 32"));
    }

    void afterMovingFollowsItsButtons()
    {
        frmCopyFrom panel;
        // The recorded value follows the checked button: 0 while rbMoveFrom is checked, as at the
        // start, and 1 for rbKeepPicture. Going there and back shows that both directions are
        // recorded.
        QVERIFY(panel.rbMoveFrom->isChecked());
        QCOMPARE(panel.m_AfterMoving, 0);
        panel.rbKeepPicture->setChecked(true);
        QCOMPARE(panel.m_AfterMoving, 1);
        panel.rbMoveFrom->setChecked(true);
        QCOMPARE(panel.m_AfterMoving, 0);
    }

    void fitIntoBox_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("fitted");
        // The picture is scaled up or down to touch the box on one axis and centred on the other,
        // with halves rounded up. For 100x50 in 147x116 the height is 147 * 50 / 100 = 73.5, so
        // 74, and the top is (116 - 74) / 2 = 21. For 200x200 both sides become 116 and the left
        // is 31 / 2 = 15.5, so 16.
        const QSize box2(147, 116);
        QTest::newRow("small and wide, enlarged") << box2 << QSize(100, 50) << QRect(0, 21, 147, 74);
        QTest::newRow("large and wide") << box2 << QSize(1000, 500) << QRect(0, 21, 147, 74);
        QTest::newRow("square") << box2 << QSize(200, 200) << QRect(16, 0, 116, 116);
        QTest::newRow("twice the box") << box2 << QSize(294, 232) << QRect(0, 0, 147, 116);
        // A picture that already has the box's size gives a null rectangle, just as no picture
        // does, so the result alone cannot tell the two apart. A picture of twice that size gives
        // the full box.
        QTest::newRow("the box's size") << box2 << QSize(147, 116) << QRect();
        // Here the height is the limit: the width is 146 * 60 / 80 = 109.5, so 110, and the left
        // edge is (147 - 110) / 2 = 18.5, so 19.
        QTest::newRow("tall into the review box") << QSize(147, 146) << QSize(60, 80) << QRect(19, 0, 110, 146);
        QTest::newRow("no picture") << box2 << QSize(0, 0) << QRect();
    }

    void fitIntoBox()
    {
        QFETCH(QSize, box);
        QFETCH(QSize, picture);
        QFETCH(QRect, fitted);
        const QRect got = CUtil::HandleObjResize(box.width(), box.height(), picture.width(), picture.height());
        QCOMPARE(got, fitted);
        QCOMPARE(got.isNull(), fitted.isNull());
    }

    void previewWindowShowsThePictureUnscaled()
    {
        frmCopyFrom panel;
        panel.m_PictureFile = writePicture(m_Dir->filePath(QStringLiteral("big.png")), 800, 600);
        QVERIFY(!panel.m_PictureFile.isEmpty());
        // The callback only stores what it sees and the checks follow after Preview() returns. A
        // failing QVERIFY inside the lambda would leave just the lambda and let the test run on.
        QSize windowSize;
        QRect labelGeometry;
        QSize shown;
        bool stayedAfterRight = false;
        bool closedAfterLeft = false;
        // The answer must be queued before Preview() is called, because the callback runs while
        // the preview window is on screen.
        TestSupport::prompter().answerShownForm<frmPreview>([&](frmPreview& preview) {
            windowSize = preview.size();
            labelGeometry = preview.lblPreview->geometry();
            shown = preview.lblPreview->pixmap().size();
            const QPoint at(400, 300);
            QMouseEvent right(QEvent::MouseButtonDblClick, at, preview.mapToGlobal(at), Qt::RightButton,
                              Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(&preview, &right);
            stayedAfterRight = preview.isVisible();
            QMouseEvent left(QEvent::MouseButtonDblClick, at, preview.mapToGlobal(at), Qt::LeftButton,
                             Qt::LeftButton, Qt::NoModifier);
            // The left double click goes to the label, which covers nearly the whole window, so
            // this proves that a double click on the picture itself closes the window. The right
            // one before it must not, or the left one would prove nothing.
            QApplication::sendEvent(preview.lblPreview, &left);
            closedAfterLeft = !preview.isVisible();
        });
        panel.Preview();
        QVERIFY(!TestSupport::prompter().hasPendingAnswers());
        // The window is the picture plus a margin of one pixel on each side: 800 + 2 by 600 + 2,
        // with the label at (1, 1).
        QCOMPARE(windowSize, QSize(802, 602));
        QCOMPARE(labelGeometry, QRect(1, 1, 800, 600));
        QCOMPARE(shown, QSize(800, 600));
        QVERIFY(stayedAfterRight);
        QVERIFY(closedAfterLeft);
    }

    void previewOfAFileThatIsNoPictureShowsNothing()
    {
        frmCopyFrom panel;
        panel.m_PictureFile = m_Dir->filePath(QStringLiteral("notes.txt"));
        QVERIFY(TestSupport::writeFile(panel.m_PictureFile, "just words\n"));
        CScriptedPrompter& prompter = TestSupport::prompter();
        // Calls recorded by earlier tests are dropped here; otherwise the check for an empty call
        // list below could fail because of them.
        prompter.reset();
        // This answer is meant to stay unused. If a preview window did open, it would be closed at
        // once and the answer consumed, and the check for pending answers would fail.
        prompter.answerShownForm<frmPreview>([](frmPreview& preview) { preview.reject(); });
        panel.Preview();
        QVERIFY(prompter.hasPendingAnswers());
        QVERIFY(prompter.calls().isEmpty());
        // The unused answer is discarded so that it cannot be taken by a preview in a later test.
        prompter.reset();
    }

    void firstDialogFixesTheBaseAndEachIsCentred()
    {
        WindowHost host;
        host.m_MainWindow.setGeometry(100, 80, 1000, 800);
        CMainFrameImp imp(&host);
        QVERIFY(imp.m_BaseSize.isNull());
        // Without a dialog to measure, the base size stays null, so the first real dialog can
        // still set it.
        imp.InitializeBaseSize(nullptr);
        QVERIFY(imp.m_BaseSize.isNull());

        const QString source = writePicture(m_Dir->filePath(QStringLiteral("Photo.JPG")), 640, 480, "JPEG");
        QVERIFY(!source.isEmpty());
        frmCopyFrom saveAsPanel;
        const std::unique_ptr<CFileSaveAsDlg> saveAs = imp.MakeSaveAsDialog(saveAsPanel, source);
        // Making the first dialog sets the base size. The copy taken here is what the two move
        // dialogs are measured against, so the save-as dialog has to be made first.
        const QRect base = imp.m_BaseSize;
        QVERIFY(base.width() > 0 && base.height() > 0);
        QCOMPARE(centreOf(base), centreOf(host.m_MainWindow.geometry()));
        QCOMPARE(saveAs->width(), 460);
        // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
        QCOMPARE(saveAs->minimumSize(), saveAs->maximumSize());
        QCOMPARE(saveAs->windowTitle(), QStringLiteral("Save file as"));
        // One pixel of difference is allowed because a dialog with an odd width or height cannot
        // sit exactly on the centre.
        QVERIFY((centreOf(saveAs->geometry()) - centreOf(host.m_MainWindow.geometry())).manhattanLength() <= 1);
        // The frame sits below the file dialog.
        QVERIFY(saveAsPanel.framePageSaveAs->parentWidget() == saveAs.get());
        QVERIFY(saveAsPanel.framePageSaveAs->y() >= saveAs->fileDialog()->geometry().bottom());

        frmCopyFrom movePanel;
        const std::unique_ptr<CFileSaveAsDlg> move =
            imp.MakeMoveDialog(movePanel, m_Dir->path(), QStringLiteral("/a/one.jpg"), &host.m_MainWindow);
        QCOMPARE(imp.m_BaseSize, base);
        // As high as the frame with 10 pixels to spare (230), or as the bare
        // file dialog where that is higher, so that its list shows rows.
        const int moveHeight = qMax(230, base.height());
        // The frame's width enters the sum in full, so a frame 360 wide gives base width + 180.
        // Since the file dialog starts where the frame ends, base width - 180 is left for it
        // however wide the frame is.
        QCOMPARE(move->size(), QSize(base.width() + 180 + movePanel.frameMoveTo->width() - 360, moveHeight));
        QCOMPARE(move->minimumSize(), move->maximumSize());
        QCOMPARE(move->windowTitle(), QStringLiteral("Select a folder to move files into"));
        QVERIFY((centreOf(move->geometry()) - centreOf(host.m_MainWindow.geometry())).manhattanLength() <= 1);
        QCOMPARE(move->fileDialog()->fileMode(), QFileDialog::Directory);
        QVERIFY(move->fileDialog()->testOption(QFileDialog::ShowDirsOnly));
        QCOMPARE(movePanel.lblFileSelected->text(), QStringLiteral("/a/one.jpg"));
        // The frame sits at the left of the file dialog.
        QCOMPARE(movePanel.frameMoveTo->pos(), QPoint(0, 0));
        QCOMPARE(move->fileDialog()->x(), movePanel.frameMoveTo->width());

        // The main window moves: the next dialog follows it, the base stays.
        host.m_MainWindow.setGeometry(400, 300, 900, 700);
        frmCopyFrom laterPanel;
        const std::unique_ptr<CFileSaveAsDlg> later =
            imp.MakeMoveDialog(laterPanel, m_Dir->path(), QStringLiteral("/a/one.jpg"), nullptr);
        QCOMPARE(imp.m_BaseSize, base);
        QCOMPARE(later->size(), QSize(base.width() + 180 + laterPanel.frameMoveTo->width() - 360, moveHeight));
        QVERIFY((centreOf(later->geometry()) - centreOf(host.m_MainWindow.geometry())).manhattanLength() <= 1);
    }

    void saveAsDialogStartsOnTheSource_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("offered");
        // The source's own format moves to the front and the others keep the order in which
        // InitialSettings lists them: BMP, JPEG, PNG becomes JPEG, BMP, PNG for a .JPG name. The
        // first entry is also the one selected at the start.
        QTest::newRow("jpeg") << QStringLiteral("Photo.JPG") << QStringList{jpegFilter, bmpFilter, pngFilter};
        QTest::newRow("gif") << QStringLiteral("Anim.gif")
                             << QStringList{gifFilter, bmpFilter, jpegFilter, pngFilter};
    }

    void saveAsDialogStartsOnTheSource()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, offered);
        const QString source = m_Dir->filePath(name);
        // Written as PNG whatever the name: the reader goes by the contents.
        QVERIFY(!writePicture(source, 640, 480, "PNG").isEmpty());
        WindowHost host;
        host.m_MainWindow.setGeometry(0, 0, 1000, 800);
        CMainFrameImp imp(&host);
        frmCopyFrom panel;
        const std::unique_ptr<CFileSaveAsDlg> dialog = imp.MakeSaveAsDialog(panel, source);
        QFileDialog* files = dialog->fileDialog();
        QCOMPARE(files->directory().absolutePath(), QFileInfo(source).absolutePath());
        QCOMPARE(files->nameFilters(), offered);
        QCOMPARE(dialog->selectedFilter(), offered.first());
        // The name field is found by the object name used in Qt's widget-based file dialog. It
        // starts with the source's name without its extension, so Photo.JPG shows as Photo.
        auto* nameField = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameField);
        QCOMPARE(nameField->text(), QFileInfo(name).completeBaseName());
        QCOMPARE(panel.m_PictureFile, source);
        QCOMPARE(panel.m_FileDialog, files);
        QCOMPARE(dialog->m_Panel, &panel);
        QCOMPARE(panel.lblPicture2->text(), QStringLiteral("640x480"));
        // The preview is limited by its width: 147 * 480 / 640 = 110.25, so 110.
        QCOMPARE(panel.picReview2->pixmap().size(), QSize(147, 110));
        QVERIFY(panel.ToolButton2->isEnabled());
        QVERIFY(!checkedDepth(panel).isEmpty());
        // The selected filter has already been applied to the panel when the dialog is handed
        // over, so the slider is on for the JPEG row and off for the GIF row.
        QCOMPARE(panel.sclbarQuality->isEnabled(), offered.first() == jpegFilter);
    }

    void highlightsAndFiltersReachThePanel()
    {
        const QString source = writePicture(m_Dir->filePath(QStringLiteral("Photo.jpg")), 640, 480, "JPEG");
        const QString other = writePicture(m_Dir->filePath(QStringLiteral("Other.png")), 30, 20, "PNG");
        const QString text = m_Dir->filePath(QStringLiteral("notes.txt"));
        QVERIFY(TestSupport::writeFile(text, "just words\n"));
        WindowHost host;
        host.m_MainWindow.setGeometry(0, 0, 1000, 800);
        CMainFrameImp imp(&host);
        frmCopyFrom panel;
        const std::unique_ptr<CFileSaveAsDlg> dialog = imp.MakeSaveAsDialog(panel, source);
        // A child widget counts as visible only once its window is shown, so the isVisible() check
        // needs this call.
        dialog->show();
        QVERIFY(panel.picReview2->isVisible());
        QFileDialog* files = dialog->fileDialog();

        // Another picture is only recorded: the source stays on view.
        emit files->currentChanged(other);
        QCOMPARE(panel.m_PictureFile, other);
        // The 30x20 picture would fill 147x98 if it were shown, so a height of 110 proves that the
        // source's preview is still there.
        QCOMPARE(panel.picReview2->pixmap().size(), QSize(147, 110));
        QVERIFY(panel.ToolButton2->isEnabled());

        // A file that is no picture is recorded too, but it clears the preview and disables the
        // tool button.
        emit files->currentChanged(text);
        QCOMPARE(panel.m_PictureFile, text);
        QVERIFY(panel.picReview2->pixmap().isNull());
        QVERIFY(!panel.ToolButton2->isEnabled());

        // Clearing lasts: highlighting a picture afterwards updates the recorded path but brings
        // back neither the preview nor the button.
        emit files->currentChanged(other);
        QCOMPARE(panel.m_PictureFile, other);
        QVERIFY(panel.picReview2->pixmap().isNull());
        QVERIFY(!panel.ToolButton2->isEnabled());

        // An empty list leaves the recorded file alone. With several files the last one is kept,
        // which is why the source stands at the end of the list below.
        dialog->PreviewFiles({});
        QCOMPARE(panel.m_PictureFile, other);
        emit files->filesSelected({text, other, source});
        QCOMPARE(panel.m_PictureFile, source);

        // The source is a JPEG, so the quality controls start out enabled. PNG has to turn them
        // off and JPEG has to bring them back.
        emit files->filterSelected(pngFilter);
        QVERIFY(!panel.sclbarQuality->isEnabled());
        QVERIFY(!panel.groupQuality->isEnabled());
        emit files->filterSelected(jpegFilter);
        QVERIFY(panel.sclbarQuality->isEnabled());
        dialog->hide();
    }

    void moveDialogIgnoresHighlights()
    {
        WindowHost host;
        CMainFrameImp imp(&host);
        frmCopyFrom panel;
        const std::unique_ptr<CFileSaveAsDlg> dialog = imp.MakeMoveDialog(panel, m_Dir->path(), QString(), nullptr);
        // The same signal that updates the panel in the save-as dialog must leave it alone here,
        // so the recorded file stays empty.
        emit dialog->fileDialog()->currentChanged(m_Dir->filePath(QStringLiteral("any.txt")));
        QCOMPARE(panel.m_PictureFile, QString());
    }

    void fileDialogButtonsEndEachRun()
    {
        const QString source = writePicture(m_Dir->filePath(QStringLiteral("Photo.png")), 64, 48, "PNG");
        WindowHost host;
        host.m_MainWindow.setGeometry(0, 0, 1000, 800);
        CMainFrameImp imp(&host);
        frmCopyFrom panel;
        const std::unique_ptr<CFileSaveAsDlg> dialog = imp.MakeSaveAsDialog(panel, source);
        const QString target = m_Dir->filePath(QStringLiteral("copy.png"));
        // Two runs, as after a name the command refuses: each is accepted by
        // the file dialog's own Save.
        for (int run = 0; run < 2; ++run) {
            bool fileDialogShown = false;
            // The driver must exist before exec(), which blocks until the dialog closes; its
            // callback then works the dialog from inside that modal loop. Each run creates its own
            // driver.
            ModalDialogDriver<CFileSaveAsDlg> driver([&](CFileSaveAsDlg* shown) {
                // QFileDialog hides itself once its Save is accepted, so the second run also
                // checks that running the outer dialog again shows the inner one again.
                fileDialogShown = shown->fileDialog()->isVisible();
                shown->fileDialog()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                    ->setText(QStringLiteral("copy.png"));
                fileDialogButton(shown, QDialogButtonBox::Save)->click();
            });
            // The qualified call skips CFileSaveAsDlg's own exec(), which the scripted tests below
            // use, and runs the plain modal loop of QDialog, so the real buttons end it.
            QCOMPARE(dialog->QDialog::exec(), int(QDialog::Accepted));
            QVERIFY(driver.seen());
            QVERIFY(fileDialogShown);
            // Only a bare name was typed, so the full path shows that it was resolved against the
            // folder the dialog opened in.
            QCOMPARE(dialog->selectedFile(), target);
        }
        ModalDialogDriver<CFileSaveAsDlg> cancel(
            [](CFileSaveAsDlg* shown) { fileDialogButton(shown, QDialogButtonBox::Cancel)->click(); });
        QCOMPARE(dialog->QDialog::exec(), int(QDialog::Rejected));
        QVERIFY(cancel.seen());
    }

    void scriptedAnswersWorkTheSaveAsDialog()
    {
        CScriptedPrompter& prompter = TestSupport::prompter();
        prompter.reset();
        const QString source = writePicture(m_Dir->filePath(QStringLiteral("Photo.jpg")), 64, 48, "JPEG");
        WindowHost host;
        CMainFrameImp imp(&host);
        frmCopyFrom panel;
        const std::unique_ptr<CFileSaveAsDlg> dialog = imp.MakeSaveAsDialog(panel, source);

        // The answer holds the path, the filter, the depth and the quality, in that order. BMP
        // offers 16, so that depth can be clicked.
        FileDialogAnswers::answerSaveAs(prompter, {m_Dir->filePath(QStringLiteral("copy")), bmpFilter, 16, 50});
        QCOMPARE(dialog->exec(), int(QDialog::Accepted));
        // The name comes back as it was given: no .bmp is added for the chosen filter.
        QCOMPARE(dialog->selectedFile(), m_Dir->filePath(QStringLiteral("copy")));
        QCOMPARE(dialog->selectedFilter(), bmpFilter);
        QVERIFY(panel.rbBits16->isChecked());
        QCOMPARE(panel.m_Depth, 16);
        // The quality of 50 is recorded although the slider ends up disabled under BMP.
        QCOMPARE(panel.m_Quality, 50);
        // The format picked reached the panel.
        QVERIFY(!panel.sclbarQuality->isEnabled());
        QCOMPARE(prompter.lastCall().kind, CScriptedPrompter::Kind::Form);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Save file as"));

        // A depth the format disables cannot be clicked: 16 stays chosen.
        FileDialogAnswers::answerSaveAs(prompter, {QStringLiteral("again.jpg"), jpegFilter, 8, 0});
        QCOMPARE(dialog->exec(), int(QDialog::Accepted));
        QCOMPARE(dialog->selectedFile(), m_Dir->filePath(QStringLiteral("again.jpg")));
        QCOMPARE(panel.m_Depth, 8);
        // JPEG offers 8 but not 16. The previous answer could therefore change the depth to 8,
        // while this one finds its button disabled and leaves 8 in place.
        FileDialogAnswers::answerSaveAs(prompter, {QStringLiteral("again.jpg"), jpegFilter, 16, 0});
        QCOMPARE(dialog->exec(), int(QDialog::Accepted));
        QCOMPARE(panel.m_Depth, 8);

        FileDialogAnswers::cancel(prompter);
        QCOMPARE(dialog->exec(), int(QDialog::Rejected));
        // Unscripted, the dialog is cancelled and counted as unanswered.
        QCOMPARE(dialog->exec(), int(QDialog::Rejected));
        // The count starts from the reset at the top of the test. The cancel just before was a
        // scripted answer, so only the last run is counted.
        QCOMPARE(prompter.unansweredCount(), 1);
        QVERIFY(!prompter.hasPendingAnswers());
        prompter.reset();
    }

    void scriptedAnswersWorkTheMoveDialog()
    {
        CScriptedPrompter& prompter = TestSupport::prompter();
        prompter.reset();
        const QString target = m_Dir->filePath(QStringLiteral("into"));
        // The folder must exist before the dialog runs, since a file dialog in directory mode
        // accepts only existing folders.
        QVERIFY(QDir().mkpath(target));
        WindowHost host;
        CMainFrameImp imp(&host);
        frmCopyFrom panel;
        const std::unique_ptr<CFileSaveAsDlg> dialog =
            imp.MakeMoveDialog(panel, m_Dir->path(), QStringLiteral("/a/one.jpg"), nullptr);

        // The last argument chooses what happens after the move: true checks rbKeepPicture,
        // recorded as 1, and false checks rbMoveFrom, recorded as 0. Asking for false second shows
        // that the earlier choice does not stick.
        FileDialogAnswers::answerMove(prompter, target, true);
        QCOMPARE(dialog->exec(), int(QDialog::Accepted));
        // cleanPath() removes differences in spelling, such as a trailing slash, that would make
        // equal folders compare as different.
        QCOMPARE(QDir::cleanPath(dialog->selectedFile()), target);
        QCOMPARE(panel.m_AfterMoving, 1);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Select a folder to move files into"));

        FileDialogAnswers::answerMove(prompter, target, false);
        QCOMPARE(dialog->exec(), int(QDialog::Accepted));
        QCOMPARE(panel.m_AfterMoving, 0);

        // No such folder: the file dialog does not accept it.
        FileDialogAnswers::answerMove(prompter, m_Dir->filePath(QStringLiteral("missing")), false);
        QCOMPARE(dialog->exec(), int(QDialog::Rejected));
        prompter.reset();
    }

private:
    // Owns the folder of the current test; init() replaces it, and the last one is removed
    // together with the test object.
    std::unique_ptr<QTemporaryDir> m_Dir;
};

// Q_OBJECT is used in a .cpp file, so the .moc include has to follow the class; without it the
// class's meta-object would be undefined and Qt Test could not find the private slots.
BREVADO_TEST_CLASS(TstSaveAsDialog)

#include "tst_saveasdialog.moc"
