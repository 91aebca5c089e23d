/*
 * Tests the preferences dialog and the swatch it uses for previews. The swatch tests draw a
 * CPicPreview into an image and look at single pixels, so they depend on exact frame sizes. The
 * dialog tests give CMoreOptions the view document of a new album, open a category by its number,
 * work the controls, and then compare the dialog's working copies with the document. File and
 * colour choices are answered by a scripted prompter that init() resets, and the settings file is
 * removed around each test.
 */
#include <memory>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QFrame>
#include <QTemporaryDir>
#include <QTest>

#include "Kernel/ConfigFile.h"
#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "model/CAttributeItem.h"
#include "settings/CMacAttributeSet.h"
#include "settings/CMacFlippingSpeed.h"
#include "settings/CMacImageNumber.h"
#include "settings/CMacMaxActivePages.h"
#include "settings/CMoreOptions.h"
#include "settings/CPicPreview.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"

// The preview swatch, drawn into a picture.
class TestPicPreview : public QObject
{
    Q_OBJECT

private slots:
    void aFreshFrameShowsTwoOutlines();
    void aColourFillsItsArea_data();
    void aColourFillsItsArea();
    void aPictureIsStretchedOverTheLeftHalf();
    void nothingIsPreparedAgainForTheSameLook();
    void anUnreadableFileIsTriedAtEveryPaint();

private:
    // One directory serves the whole class and outlasts each single test, so every test uses a
    // file name of its own.
    QTemporaryDir m_Dir;
};

namespace {

constexpr QRgb outline = 0xFF000000u;

// Alpha is forced to opaque on both sides, so a colour can be given as plain RGB such as 0xFF0000.
bool isColour(const QImage& image, int x, int y, QRgb colour)
{
    return (image.pixel(x, y) | 0xFF000000u) == (colour | 0xFF000000u);
}

// grab() runs the paint code without a window on the screen. A swatch that loads its picture while
// painting does so here.
QImage shown(CPicPreview& frame)
{
    return frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The white background gives every pixel that the swatch leaves alone a known colour. The default
// width of 120 splits evenly into two halves of 60 columns.
std::unique_ptr<CPicPreview> swatch(int width = 120, int height = 110)
{
    auto frame = std::make_unique<CPicPreview>(QString(), 2);
    frame->resize(width, height);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, Qt::white);
    frame->setPalette(palette);
    return frame;
}

} // namespace

void TestPicPreview::aFreshFrameShowsTwoOutlines()
{
    // An odd width shows the rounding: 121 / 2 gives 60, so the outlines span columns 0 to 59 and
    // 60 to 119, and column 120 is left over.
    auto frame = swatch(121, 50);
    const QImage image = shown(*frame);
    QVERIFY(isColour(image, 0, 25, outline));
    QVERIFY(isColour(image, 59, 25, outline));
    QVERIFY(isColour(image, 60, 25, outline));
    QVERIFY(isColour(image, 119, 25, outline));
    // Every outline lies inside the frame: the last column stays free.
    QVERIFY(isColour(image, 120, 25, 0xFFFFFFFFu));
    QVERIFY(isColour(image, 30, 25, 0xFFFFFFFFu));
}

void TestPicPreview::aColourFillsItsArea_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("filledFrom");
    QTest::addColumn<int>("filledTo");
    // The first and last columns inside the outline. A half spans 60 columns, so the right one has
    // its outline at 60 and 119 and its filling from 61 to 118.
    QTest::newRow("whole frame") << 1 << 1 << 118;
    QTest::newRow("left half") << 2 << 1 << 58;
    QTest::newRow("right half") << 3 << 61 << 118;
}

void TestPicPreview::aColourFillsItsArea()
{
    QFETCH(int, layout);
    QFETCH(int, filledFrom);
    QFETCH(int, filledTo);
    auto frame = swatch();
    frame->setPreview(QString(), int(0xFF0000u), layout);
    // The pixmap is only as wide as the area it fills: the whole frame in layout 1, one half in
    // the others.
    QCOMPARE(frame->m_Pixmap.width(), layout == 1 ? 120 : 60);
    const QImage image = shown(*frame);
    QVERIFY(isColour(image, filledFrom, 50, 0xFF0000u));
    QVERIFY(isColour(image, filledTo, 50, 0xFF0000u));
    // One outline round the whole frame, or one round each half.
    QCOMPARE(isColour(image, 60, 50, outline), layout != 1);
    QVERIFY(isColour(image, 0, 50, outline));
    QVERIFY(isColour(image, 119, 50, outline));
    // A point on the bottom edge of the left half. It is outlined in all three layouts, even when
    // only the right half is filled.
    QVERIFY(isColour(image, 50, 109, outline));
}

void TestPicPreview::aPictureIsStretchedOverTheLeftHalf()
{
    // A wide picture, green on its left half, blue on its right.
    QImage picture(400, 40, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            picture.setPixel(x, y, qRgb(0, 255, 0));
    const QString path = m_Dir.filePath(QStringLiteral("wide.png"));
    QVERIFY(picture.save(path));
    auto frame = swatch();
    // The 400 by 40 picture is squeezed to 60 by 110, so its colour change at column 200 lands at
    // column 30. Column 10 is therefore green and column 50 blue. Kept in proportion, it would be
    // only 6 rows high and miss rows 2 and 107.
    frame->setPreview(path, 2, 2);
    QCOMPARE(frame->m_Pixmap.size(), QSize(60, 110));
    const QImage image = shown(*frame);
    // Stretched, not letter-boxed: the picture reaches the top and bottom.
    QVERIFY(isColour(image, 10, 2, qRgb(0, 255, 0)));
    QVERIFY(isColour(image, 50, 107, qRgb(0, 0, 255)));
    QVERIFY(isColour(image, 59, 50, outline));
    QVERIFY(isColour(image, 60, 50, outline));
    QVERIFY(isColour(image, 90, 50, 0xFFFFFFFFu));
}

void TestPicPreview::nothingIsPreparedAgainForTheSameLook()
{
    QImage picture(30, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = m_Dir.filePath(QStringLiteral("same.png"));
    QVERIFY(picture.save(path));
    auto frame = swatch();
    frame->setPreview(path, 2, 1);
    // The cache key changes when the pixmap is replaced, so an equal key proves that the file was
    // not loaded again.
    const qint64 first = frame->m_Pixmap.cacheKey();
    frame->setPreview(path, 2, 1);
    QCOMPARE(frame->m_Pixmap.cacheKey(), first);
    // An empty name keeps the picture while the outline follows the layout.
    frame->setPreview(QString(), 2, 3);
    QCOMPARE(frame->m_Pixmap.cacheKey(), first);
    QCOMPARE(frame->m_Layout, 3);
    frame->setPreview(QString(), int(0x00FF00u), 1);
    const qint64 colour = frame->m_Pixmap.cacheKey();
    QVERIFY(colour != first);
    // While a colour is set, a picture name given along with it does not replace the coloured
    // pixmap.
    frame->setPreview(path, int(0x00FF00u), 1);
    QCOMPARE(frame->m_Pixmap.cacheKey(), colour);
    // Another layout prepares anew.
    frame->setPreview(QString(), int(0x00FF00u), 2);
    // The filled area shrinks from 120 columns to 60, so the old pixmap no longer fits.
    QVERIFY(frame->m_Pixmap.cacheKey() != colour);
}

void TestPicPreview::anUnreadableFileIsTriedAtEveryPaint()
{
    const QString path = m_Dir.filePath(QStringLiteral("later.png"));
    // The file must be absent at first, as the test is about a picture that turns up later.
    QFile::remove(path);
    auto frame = swatch();
    frame->setPreview(path, 2, 1);
    QVERIFY(frame->m_Pixmap.isNull());
    QImage image = shown(*frame);
    QVERIFY(isColour(image, 0, 50, outline));
    QVERIFY(isColour(image, 60, 50, 0xFFFFFFFFu));
    QImage picture(30, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(path));
    // No new setPreview() is needed: the paint finds the pixmap still null and tries the stored
    // path again.
    image = shown(*frame);
    QVERIFY(isColour(image, 60, 50, 0xFF0000u));
}

BREVADO_TEST_CLASS(TestPicPreview)

// The preferences dialog on a view document of its own, with no window.
class TestPreferencesDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensOnItsCategory();
    void onlyOkAndCancelShow();
    void arrowKeysMoveOnlyTheHighlight();
    void theSpeedShowsAtLeastOne();
    void countsShowAutomaticOrCustom_data();
    void countsShowAutomaticOrCustom();
    void automaticAfterACustomCount();
    void marginsPlaceTheTextAreas();
    void aMissingSettingLeavesTheWorkingCopy();
    void removeDropsOnlyTheSelectedRow();
    void musicIsChosenFromHome();
    void pageBackgroundSameAsLeft();
    void labelStylesKeepTheirValuesWhenOff();
    void setAllAsDefaultWritesTheTwelveKeys();

private:
    // Owns the document that the dialogs work on. Each dialog is local to its test, so it is gone
    // before cleanup() frees the album.
    std::unique_ptr<CIndexOpf> m_Album;
    CFlipdoc* doc() const { return m_Album->GetFlipdoc(); }
};

void TestPreferencesDialog::init()
{
    TestSupport::prompter().reset();
    QFile::remove(GetConfigFile());
    m_Album = std::make_unique<CIndexOpf>(nullptr);
    CFlipdoc* view = doc();
    view->setPageBackgnd(nullptr);
    // Both backgrounds are locals that end with init(), while the tests read their paths later, so
    // the document has to keep copies. The two names differ so that a test can tell which page a
    // path came from.
    CBackground left(eNo, 2, QStringLiteral("left.jpg"), true);
    view->setPageBackgnd(&left);
    CBackground right(eNo, 2, QStringLiteral("right.jpg"), true);
    view->setRightPageBackgnd(&right);
    delete view->m_PageInset;
    // Top, bottom, inner and outer margin, as fractions of the page. The document owns these
    // objects, so each old one is deleted before it is replaced.
    view->m_PageInset = new CPageInset(eNo, 0.05, 0.08, 0.10, 0.03, false);
    delete view->m_Miscellaneous;
    view->m_Miscellaneous = new CMiscellaneous(eNo, true, false, true, false, true, QString());
    delete view->m_FileName;
    view->m_FileName = new CTextType(eNo);
    delete view->m_PageNumber;
    view->m_PageNumber = new CTextType(eNo);
    // A speed that differs from the built-in 50, so a test can see that it came from the document.
    view->m_FlipSpeed = 40;
}

void TestPreferencesDialog::cleanup()
{
    m_Album.reset();
    QFile::remove(GetConfigFile());
}

void TestPreferencesDialog::opensOnItsCategory()
{
    CMoreOptions dialog(doc(), 0);
    QCOMPARE(dialog.size(), QSize(769, 393));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Preferences - Book Cover"));
    QCOMPARE(dialog.m_PageStack->currentWidget(), dialog.pgBookCover);
    QCOMPARE(dialog.lstCovePage->currentRow(), 0);
    dialog.setCurrentCategory(6);
    // Opening a category also fills its controls from the working copy, here the speed of 40 that
    // init() set.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Preferences - Miscellaneous"));
    QCOMPARE(dialog.Slider1->value(), 40);
    // A number without a category changes nothing.
    dialog.setCurrentCategory(8);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Preferences - Miscellaneous"));
    QCOMPARE(dialog.getPage(QStringLiteral("Audio")), dialog.pgAudio);
    // Page names are matched with their case, and an unknown name gives null.
    QVERIFY(dialog.getPage(QStringLiteral("audio")) == nullptr);
}

void TestPreferencesDialog::onlyOkAndCancelShow()
{
    CMoreOptions dialog(doc(), 6);
    // isVisible() is true only inside a shown window, so the dialog has to be shown before the
    // buttons can be told apart.
    dialog.show();
    QVERIFY(dialog.btnOk->isVisible());
    QVERIFY(dialog.btnCancel->isVisible());
    QVERIFY(!dialog.btnSetAll->isVisible());
    QVERIFY(!dialog.btnReset->isVisible());
    QVERIFY(!dialog.chkWindowFrame->isVisible());
    QVERIFY(dialog.chkOpenBook->isVisible());
    QVERIFY(dialog.btnOk->isDefault());
}

void TestPreferencesDialog::arrowKeysMoveOnlyTheHighlight()
{
    CMoreOptions dialog(doc(), 0);
    dialog.show();
    // Key presses need a window that is really on the screen and has the focus.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.m_CategoryList->setFocus();
    QTest::keyClick(dialog.m_CategoryList, Qt::Key_Down);
    QTest::keyClick(dialog.m_CategoryList, Qt::Key_Down);
    QCOMPARE(dialog.m_CategoryList->currentRow(), 2);
    // The highlight is two rows down, but the page changes only with Return. A mouse click,
    // further below, opens its category at once.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Preferences - Book Cover"));
    QCOMPARE(dialog.m_PageStack->currentWidget(), dialog.pgBookCover);
    QTest::keyClick(dialog.m_CategoryList, Qt::Key_Return);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Preferences - Book Background"));
    QCOMPARE(dialog.m_PageStack->currentWidget(), dialog.pgBookBackground);
    QListWidgetItem* audio = dialog.m_CategoryList->item(5);
    // Item rectangles are given in the viewport's coordinates, so the click has to go to the
    // viewport and not to the list.
    QTest::mouseClick(dialog.m_CategoryList->viewport(), Qt::LeftButton, {},
                      dialog.m_CategoryList->visualItemRect(audio).center());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Preferences - Audio"));
    QCOMPARE(dialog.m_PageStack->currentWidget(), dialog.pgAudio);
}

void TestPreferencesDialog::theSpeedShowsAtLeastOne()
{
    doc()->m_FlipSpeed = 0;
    CMoreOptions dialog(doc(), 0);
    // Creating the dialog on another category leaves the 0 alone. Only opening the category with
    // the slider turns it into 100, and the working value follows the slider from then on.
    QCOMPARE(dialog.m_FlipSpeed, 0);
    dialog.setCurrentCategory(6);
    QCOMPARE(dialog.Slider1->value(), 100);
    QCOMPARE(dialog.m_FlipSpeed, 100);
    dialog.Slider1->setValue(30);
    QCOMPARE(dialog.m_FlipSpeed, 30);
}

void TestPreferencesDialog::countsShowAutomaticOrCustom_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<bool>("pagesAutomatic");
    QTest::addColumn<bool>("picturesAutomatic");
    // The choice is derived from the number: 6 pages and 20 pictures count as automatic, any other
    // value in these rows as custom.
    QTest::newRow("automatic") << 6 << 20 << true << true;
    QTest::newRow("custom") << 9 << 35 << false << false;
    QTest::newRow("mixed") << 6 << 12 << true << false;
}

void TestPreferencesDialog::countsShowAutomaticOrCustom()
{
    QFETCH(int, pages);
    QFETCH(int, pictures);
    QFETCH(bool, pagesAutomatic);
    QFETCH(bool, picturesAutomatic);
    CMoreOptions dialog(doc(), 0);
    // The numbers are set before category 7 opens, because its controls are filled from them at
    // that moment.
    dialog.m_MaxActivePages = pages;
    dialog.m_ImageNumber = pictures;
    dialog.setCurrentCategory(7);
    QCOMPARE(dialog.rbPageAuto->isChecked(), pagesAutomatic);
    QCOMPARE(dialog.rbPageCustom->isChecked(), !pagesAutomatic);
    QCOMPARE(dialog.rbImageAuto->isChecked(), picturesAutomatic);
    QCOMPARE(dialog.txtMaxNumber->value(), pages);
    QCOMPARE(dialog.txtPercentage->value(), pictures);
    QCOMPARE(dialog.txtMaxNumber->isEnabled(), !pagesAutomatic);
    QCOMPARE(dialog.TextLabel7_2->isEnabled(), !picturesAutomatic);
}

void TestPreferencesDialog::automaticAfterACustomCount()
{
    CMoreOptions dialog(doc(), 0);
    dialog.m_MaxActivePages = 9;
    dialog.setCurrentCategory(7);
    // Choosing automatic overwrites the count with 6. The 9 is not remembered, so going back to
    // custom starts from 6.
    dialog.rbPageAuto->setChecked(true);
    QCOMPARE(dialog.m_MaxActivePages, 6);
    QCOMPARE(dialog.txtMaxNumber->value(), 6);
    dialog.rbPageCustom->setChecked(true);
    QCOMPARE(dialog.txtMaxNumber->value(), 6);
    dialog.txtMaxNumber->setValue(8);
    QCOMPARE(dialog.m_MaxActivePages, 8);
}

void TestPreferencesDialog::marginsPlaceTheTextAreas()
{
    CMoreOptions dialog(doc(), 3);
    QCOMPARE(dialog.Frame14->size(), QSize(175, 210));
    QCOMPARE(dialog.ScrollBar5->value(), 10);
    // Margins are multiplied by the 175 by 210 frame and cut to whole pixels. The outer 0.03 gives
    // x = 5.25, so 5; the top 0.05 gives y = 10.5, so 10. The width is 175 less 13 percent,
    // 152.25, so 152, and the height is 210 less 13 percent, 182.7, so 182.
    QCOMPARE(dialog.frameLeftMargin->geometry(), QRect(5, 10, 152, 182));
    // The right page has its inner margin on the left: 0.10 of 175 is 17.5, so 17.
    QCOMPARE(dialog.frameRightMargin->geometry(), QRect(17, 10, 152, 182));
    // A changed margin is a whole number of hundredths and moves the areas.
    dialog.ScrollBar6->setValue(20);
    QCOMPARE(dialog.m_PageInset->m_Outer, 0.20);
    // 20 hundredths of 175 pixels are 35. The document keeps its 0.03, because the dialog changes
    // only its own copy.
    QCOMPARE(dialog.frameLeftMargin->x(), 35);
    QCOMPARE(doc()->m_PageInset->m_Outer, 0.03);
}

void TestPreferencesDialog::aMissingSettingLeavesTheWorkingCopy()
{
    delete doc()->m_Miscellaneous;
    // Cleared after the delete so that neither the dialog nor the album's destructor meets a
    // dangling pointer.
    doc()->m_Miscellaneous = nullptr;
    delete doc()->m_PageInset;
    doc()->m_PageInset = nullptr;
    CMoreOptions dialog(doc(), 5);
    // The values now come from the dialog itself. They differ from those that init() gave the
    // document, whose background music was on.
    QVERIFY(!dialog.m_Miscellaneous->m_BackgroundMusic);
    QVERIFY(dialog.m_Miscellaneous->m_OpenBook);
    QVERIFY(!dialog.chkAudio->isChecked());
    QCOMPARE(dialog.m_PageInset->m_Bot, 0.08);
}

void TestPreferencesDialog::removeDropsOnlyTheSelectedRow()
{
    // The same file stands in rows 0 and 2. Removing by name would take both or the wrong one, so
    // the row has to decide.
    doc()->m_Miscellaneous->m_MusicFiles = {"a.mp3", "b.mp3", "a.mp3"};
    CMoreOptions dialog(doc(), 5);
    QCOMPARE(dialog.lstMusicList->count(), 3);
    QVERIFY(!dialog.btnRemoveMusic->isEnabled());
    dialog.lstMusicList->setCurrentRow(2);
    QVERIFY(dialog.btnRemoveMusic->isEnabled());
    dialog.btnRemoveMusic->click();
    QCOMPARE(dialog.m_Miscellaneous->m_MusicFiles, QStringList({"a.mp3", "b.mp3"}));
    QCOMPARE(dialog.lstMusicList->count(), 2);
    dialog.lstMusicList->setCurrentRow(0);
    dialog.btnRemoveMusic->click();
    QCOMPARE(dialog.m_Miscellaneous->m_MusicFiles, QStringList({"b.mp3"}));
    // The album keeps its list until the dialog is applied.
    QCOMPARE(doc()->m_Miscellaneous->m_MusicFiles.size(), 3);
}

void TestPreferencesDialog::musicIsChosenFromHome()
{
    CMoreOptions dialog(doc(), 5);
    // A single answer is queued. It serves the first click; the second finds none left, which
    // counts as a cancelled choice.
    TestSupport::prompter().answerFiles({"/m/x.mp3", "/m/x.mp3"});
    dialog.btnAddMusic->click();
    QCOMPARE(TestSupport::prompter().calls().last().dir, QDir::homePath());
    QCOMPARE(TestSupport::prompter().calls().last().filter,
             QStringLiteral("Any file (*.mid *.MID *.wav *.WAV *.mp3 *.MP3)"));
    // A file chosen twice is listed twice; duplicates are not dropped.
    QCOMPARE(dialog.lstMusicList->count(), 2);
    QCOMPARE(dialog.m_Miscellaneous->m_MusicFiles, QStringList({"/m/x.mp3", "/m/x.mp3"}));
    // Cancelled: nothing more.
    dialog.btnAddMusic->click();
    QCOMPARE(dialog.lstMusicList->count(), 2);
}

void TestPreferencesDialog::pageBackgroundSameAsLeft()
{
    CMoreOptions dialog(doc(), 1);
    // The left page is selected first. It is trivially the same as itself, so the box is checked
    // and cannot be changed.
    QVERIFY(dialog.CheckBox9->isChecked());
    QVERIFY(!dialog.CheckBox9->isEnabled());
    dialog.lstPages->setCurrentRow(1);
    QVERIFY(dialog.CheckBox9->isEnabled());
    QVERIFY(!dialog.CheckBox9->isChecked());
    QCOMPARE(dialog.txtBackgroundFile->text(), QStringLiteral("right.jpg"));
    dialog.CheckBox9->setChecked(true);
    // Checking the box copies the left page's picture into the right page's working copy, and the
    // controls for an own choice are locked.
    QCOMPARE(dialog.m_RightPageBg->m_PicturePath, QStringLiteral("left.jpg"));
    QVERIFY(!dialog.btnClrBrowse->isEnabled());
    dialog.CheckBox9->setChecked(false);
    // Unchecking only unlocks the controls. The former right.jpg has been overwritten and does not
    // come back.
    QCOMPARE(dialog.m_RightPageBg->m_PicturePath, QStringLiteral("left.jpg"));
    QVERIFY(dialog.rbClrBackground->isEnabled());
    // A colour chosen for the centerfold page shows in the whole swatch.
    dialog.lstPages->setCurrentRow(2);
    TestSupport::prompter().answerColor(QColor(0, 0, 255));
    // click() does nothing on a disabled button, so it is enabled first.
    dialog.btnChooseClr->setEnabled(true);
    dialog.btnChooseClr->click();
    QCOMPARE(dialog.m_CenterfoldPageBg->m_Color, int(0xFF0000FFu));
    QCOMPARE(dialog.frameCenter->m_Layout, 1);
    QVERIFY(dialog.rbClrBackground->isChecked());
    // Every page back to the built-in pictures, the left one shown.
    dialog.btnResetAllPages->click();
    QCOMPARE(dialog.lstPages->currentRow(), 0);
    QCOMPARE(dialog.m_CenterfoldPageBg->m_Color, 2);
    QCOMPARE(dialog.m_CenterfoldPageBg->m_PicturePath,
             QDir::currentPath() + QStringLiteral("/System/CenterfoldPage.jpg"));
}

void TestPreferencesDialog::labelStylesKeepTheirValuesWhenOff()
{
    doc()->m_FileName->m_Shown = true;
    doc()->m_FileName->m_Transparent = false;
    // "BOTTOM" is matched without regard to case and selects entry 1, while the unknown "sideways"
    // falls back to entry 0.
    doc()->m_FileName->m_Position = QStringLiteral("BOTTOM");
    doc()->m_FileName->m_Alignment = QStringLiteral("sideways");
    CMoreOptions dialog(doc(), 4);
    QVERIFY(dialog.chkDisplayFilename->isChecked());
    QCOMPARE(dialog.chkDisplayFilename->text(), QStringLiteral("Display file name"));
    QCOMPARE(dialog.cmbPosition->currentIndex(), 1);
    QCOMPARE(dialog.cmbAlignment->currentIndex(), 0);
    QVERIFY(dialog.btnBackgroundClor->isEnabled());
    dialog.chkDisplayFilename->setChecked(false);
    QVERIFY(!dialog.m_FileNameStyle->m_Shown);
    QVERIFY(!dialog.cmbPosition->isEnabled());
    // The text is still in capitals: switching the label off disables the controls but writes
    // nothing back into the style.
    QCOMPARE(dialog.m_FileNameStyle->m_Position, QStringLiteral("BOTTOM"));
    dialog.chkDisplayFilename->setChecked(true);
    QCOMPARE(dialog.cmbPosition->currentIndex(), 1);
    QVERIFY(!dialog.chkTransparent->isChecked());
    // The page number: no extension choice, no border.
    dialog.lstType->setCurrentRow(1);
    QCOMPARE(dialog.chkDisplayFilename->text(), QStringLiteral("Display page number"));
    QVERIFY(!dialog.rbWithExtension->isEnabled());
    // The dialog is never shown, so isVisible() would be false for every control. isHidden() tells
    // whether this one was hidden explicitly.
    QVERIFY(dialog.chkBorder->isHidden());
    dialog.lstType->setCurrentRow(0);
    QVERIFY(!dialog.chkBorder->isHidden());
}

void TestPreferencesDialog::setAllAsDefaultWritesTheTwelveKeys()
{
    // The dialog saves through this global pointer. It is set to a local set for the test and put
    // back before the first check, because a failing check returns at once and would leave it
    // pointing at a destroyed set.
    CMacAttributeSet* saved = s_DefaultAttributeSet;
    auto set = std::make_unique<CMacAttributeSet>();
    set->Reset();
    s_DefaultAttributeSet = set.get();
    {
        CMoreOptions dialog(doc(), 7);
        dialog.m_FlipSpeed = 77;
        dialog.m_PageInset->setTop(0.12);
        dialog.m_Miscellaneous->m_MusicFiles = {"/m/one.mp3"};
        dialog.rbImageCustom->setChecked(true);
        dialog.txtPercentage->setValue(33);
        dialog.btnSetAllAsDefault_clicked();
        // The dialog is cancelled after the defaults were stored, so what the file holds does not
        // depend on accepting it.
        dialog.reject();
    }
    s_DefaultAttributeSet = saved;
    const QByteArray written = TestSupport::readFile(GetConfigFile());
    QVERIFY(written.contains("[Options]"));
    // The page count was not touched and is automatic, so the word is written in place of a
    // number. It is the twelfth key next to the eleven below.
    QVERIFY2(written.contains("max_active_pages=Automatic"), written.constData());
    for (const char* key : {"book_cover=", "page_background=", "right_page_background=",
                            "centerfold_page_background=", "book_background=", "page_inset=", "file_name=",
                            "page_number=", "miscellaneous=", "flip_speed=", "image_number="})
        QVERIFY2(written.contains(key), key);
    // The binder is an item of the set, but the dialog does not store it.
    QVERIFY(!written.contains("book_binder="));
    // A new set reads them back; the album stays as it was.
    CMacAttributeSet again;
    again.Reset();
    QCOMPARE(dynamic_cast<CMacFlippingSpeed*>(again.getValue(QStringLiteral("flip_speed")))->m_Default, 77);
    auto* pictures = dynamic_cast<CMacImageNumber*>(again.getValue(QStringLiteral("image_number")));
    QVERIFY(!pictures->m_Automatic);
    QCOMPARE(pictures->m_Number, 33);
    QVERIFY(dynamic_cast<CMacMaxActivePages*>(again.getValue(QStringLiteral("max_active_pages")))->m_Automatic);
    // The text form keeps a margin to single precision.
    QVERIFY(qAbs(dynamic_cast<CPageInset*>(again.getValue(QStringLiteral("page_inset")))->m_Top - 0.12) < 1e-6);
    // Storing defaults and then cancelling leaves the document alone: 77 and 0.12 existed only in
    // the dialog's working copies.
    QCOMPARE(doc()->m_FlipSpeed, 40);
    QCOMPARE(doc()->m_PageInset->m_Top, 0.05);
}

BREVADO_TEST_CLASS(TestPreferencesDialog)

#include "tst_preferences.moc"
