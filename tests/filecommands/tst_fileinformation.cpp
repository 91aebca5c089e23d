/*
 * Creates small page and picture files in a temporary folder, runs CMainFrameImp's information
 * command on them and compares what it reports. The text is read in one of two ways. With the
 * scripted prompter installed, impFileInformation puts up no window and its message is taken from
 * the recorded call; inside showWith that prompter is taken away, and the real dialog is read and
 * closed by a callback. The folder, the host window and the command object are shared by the test
 * functions, while init() resets the recorder before each function and data row.
 */
#include "testsupport/TestSupport.h"

#include <functional>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QList>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "filecommands/CMainFrameImp.h"
#include "filecommands/FormWidgets.h"
#include "filecommands/frmImageFileInfo.h"
#include "filecommands/frmPageInformation.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/Files.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/PlainHost.h"

namespace {

using TestSupport::writeFile;

// These titles serve both as the expected window titles of the forms and as the expected titles of
// the recorded prompter calls, so dialog and scripted text are held to the same wording.
const QString pageTitle = QStringLiteral("Page Information");
const QString imageTitle = QStringLiteral("Image File Information");

// A main window and nothing else: the boxes go over it.
// A 2 x 1 GIF, written by hand: Qt has no GIF writer.
QByteArray tinyGif()
{
    static const unsigned char bytes[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x01, 0x00, 0x80, 0x00,
                                          0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0x2c, 0x00, 0x00, 0x00, 0x00,
                                          0x02, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x0a, 0x00, 0x3b};
    // The length is passed explicitly because the data contains zero bytes; without it QByteArray
    // would stop at the first one. The constructor copies the bytes, so the result does not depend
    // on the static array.
    return QByteArray(reinterpret_cast<const char*>(bytes), int(sizeof bytes));
}

// A picture of that size and in-memory format written as format.
bool writePicture(const QString& path, QSize size, QImage::Format memory, const char* format)
{
    // Drawing happens in RGB32 and the conversion comes last, because setPixel() takes a colour
    // value here but a palette index in an indexed or 1-bit image.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(200, 90, 40));
    // One blue pixel in each third column keeps the picture from being a single flat colour. With
    // 33 x 17, column 15 is marked in row 15 and column 18 in row 18 % 17 = 1, so the modulo keeps
    // the row inside the picture.
    for (int x = 0; x < size.width(); x += 3)
        picture.setPixel(x, x % size.height(), qRgb(20, 40, 220));
    // A 1-bit target gets a plain threshold instead of Qt's default error diffusion, so each pixel
    // depends on its own brightness alone.
    if (memory == QImage::Format_Mono)
        picture = picture.convertToFormat(memory, Qt::MonoOnly | Qt::ThresholdDither);
    else
        picture = picture.convertToFormat(memory);
    // The explicit format overrides the one Qt would take from the suffix, which is what lets a
    // test store PNG data under a .jpg name.
    return picture.save(path, format);
}

// QVERIFY returns from this helper alone. After a failure the test is marked as failed, but the
// calling function still runs on.
void setModified(const QString& path, const QDateTime& when)
{
    // QFile changes the time stamp through an open file. ReadWrite without Truncate keeps the
    // contents, so the size shown later is unaffected.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// The box's lines as the scripted prompter was told them.
QStringList shownLines()
{
    // The order of the lines matters to the callers: 0 is the location, 1 the name, 2 the size, 3
    // the date and, for pictures, 4 to 6 the format, the dimensions and the bits per pixel. They
    // mostly read them with value(), which gives an empty string for a line that is not there, so
    // a short message fails a comparison instead of asserting.
    return TestSupport::prompter().lastCall().text.split(QLatin1Char('\n'));
}

// Runs the information command with the widget prompter, letting act work
// the box of type Box once it is up; false when no such box came up.
template <typename Box>
bool showWith(CMainFrameImp& imp, const QString& path, const std::function<void(Box*)>& act)
{
    // SetPrompter hands back the prompter it replaces, and the guard reinstalls it on leaving the
    // function. Without that, later tests would open real dialogs and find nothing recorded.
    IPrompter* scripted = SetPrompter(nullptr);
    const auto restore = qScopeGuard([scripted] { SetPrompter(scripted); });
    // The driver has to exist before the command runs, since the command does not return while the
    // modal box is open. For the same reason act must end by closing the box.
    ModalDialogDriver<Box> driver(act);
    imp.impFileInformation(path);
    return driver.seen();
}

} // namespace

// The information boxes of page and picture files: which box a file gets,
// the values it shows (size, date, picture data from the header), and the
// forms themselves.
class TestFileInformation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void formatDescriptions_data();
    void formatDescriptions();
    void pageInformationForm();
    void imageFileInfoForm();
    void whichBox_data();
    void whichBox();
    void sizeTexts_data();
    void sizeTexts();
    void fileOfFourGibibytes();
    void dateTexts_data();
    void dateTexts();
    void pictureData_data();
    void pictureData();
    void pageBoxShowsItsFile();
    void imageBoxShowsItsPicture();
    void longNamesShowShortenedAndWhole_data();
    void longNamesShowShortenedAndWhole();

private:
    // Builds a path inside the temporary folder without creating anything there.
    QString file(const QString& name) const { return m_Dir.filePath(name); }
    // The default content is a single byte, which is neither a real page nor a real picture. That
    // is enough where just the name, the size or the date counts.
    QString makeFile(const QString& name, const QByteArray& data = QByteArray("x"));

    // Qt Test runs the functions on one object, so files stay in this folder from one row to the
    // next until the object is destroyed and the folder removed with it.
    QTemporaryDir m_Dir;
    // Must stay declared before m_Imp: members are built in declaration order and destroyed in
    // reverse, so the host outlives the command object that holds its address.
    WindowHost m_Host;
    CMainFrameImp m_Imp{&m_Host};
};

void TestFileInformation::init()
{
    // A failure here makes Qt Test leave out the function about to run, so no test works with a
    // folder that could not be created.
    QVERIFY(m_Dir.isValid());
    // whichBox() counts the calls from zero, so a call left over from an earlier row would spoil
    // its result.
    TestSupport::prompter().reset();
}

QString TestFileInformation::makeFile(const QString& name, const QByteArray& data)
{
    const QString path = file(name);
    // A failed write comes back as a null string in place of the path.
    return writeFile(path, data) ? path : QString();
}

void TestFileInformation::formatDescriptions_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("description");
    // Letter case is ignored, as "JPG" and "Gif" show, yet jpg and jpeg have different
    // descriptions and must not be merged. An extension without a description gives an empty
    // string, and so does ".png": the argument has to be the bare suffix, in the form
    // QFileInfo::suffix() returns it.
    QTest::newRow("bmp") << "bmp" << "Windows Bitmap File Format";
    QTest::newRow("JPG") << "JPG" << "Jpeg File Interchange Format";
    QTest::newRow("jpeg") << "jpeg" << "Jpeg Tag Image File Format";
    QTest::newRow("Gif") << "Gif" << "CompuServe GIF File Format";
    QTest::newRow("png") << "png" << "Portable Network Graphics File Format";
    QTest::newRow("tif") << "tif" << "";
    QTest::newRow("ptk") << "ptk" << "";
    QTest::newRow("none") << "" << "";
    QTest::newRow("dotted") << ".png" << "";
}

void TestFileInformation::formatDescriptions()
{
    QFETCH(QString, extension);
    QFETCH(QString, description);
    QCOMPARE(CMainFrameImp::GetImageFormatString(extension), description);
}

void TestFileInformation::pageInformationForm()
{
    frmPageInformation form(nullptr, nullptr, true);
    QCOMPARE(form.objectName(), QStringLiteral("frmPageInformation"));
    // A null name leaves the form with its class name as object name, while a given name replaces
    // it.
    QCOMPARE(frmPageInformation(nullptr, "named").objectName(), QStringLiteral("named"));
    QVERIFY(form.isModal());
    QCOMPARE(form.windowTitle(), pageTitle);
    QCOMPARE(form.size(), QSize(500, 156));
    QCOMPARE(form.TextLabel1->text(), QStringLiteral("File Location:"));
    QCOMPARE(form.TextLabel4->text(), QStringLiteral("File Name:"));
    QCOMPARE(form.TextLabel5->text(), QStringLiteral("File Size:"));
    QCOMPARE(form.TextLabel6->text(), QStringLiteral("File Date:"));
    QCOMPARE(form.btnOk->text(), QStringLiteral("OK"));
    QVERIFY(form.btnOk->isDefault());
    QCOMPARE(form.GroupBox22->title(), QString());
    // The three lines sit in the frame, each value right of its caption.
    const QList<QPair<QLabel*, QLabel*>> lines{
        {form.TextLabel4, form.lblFileName}, {form.TextLabel5, form.lblFileSize}, {form.TextLabel6, form.lblFileDate}};
    // Starts below zero so that a first caption at y = 0 still passes the strictly-greater test in
    // the loop.
    int previousY = -1;
    for (const auto& [caption, value] : lines) {
        // Positions are relative to the parent widget, so the comparisons below mean something
        // only once caption and value are known to share the group box.
        QCOMPARE(caption->parentWidget(), form.GroupBox22);
        QCOMPARE(value->parentWidget(), form.GroupBox22);
        QVERIFY(value->text().isEmpty());
        QCOMPARE(value->y(), caption->y());
        // QRect::right() is left + width - 1: a caption at x = 10 with a width of 90 has its right
        // edge at 99, and a value starting at 99 or later passes.
        QVERIFY(value->x() >= caption->geometry().right());
        QVERIFY(caption->y() > previousY);
        previousY = caption->y();
    }
    QCOMPARE(form.lblTextLocation->parentWidget(), &form);
    QVERIFY(form.lblTextLocation->x() >= form.TextLabel1->geometry().right());
    QVERIFY(form.btnOk->y() > form.GroupBox22->geometry().bottom());
    QVERIFY(form.btnOk->x() > form.width() / 2);
    QVERIFY(form.rect().contains(form.btnOk->geometry()));
}

void TestFileInformation::imageFileInfoForm()
{
    frmImageFileInfo form(nullptr, nullptr, true);
    QCOMPARE(form.objectName(), QStringLiteral("frmImageFileInfo"));
    QCOMPARE(form.windowTitle(), imageTitle);
    QCOMPARE(form.size(), QSize(538, 266));
    QCOMPARE(form.btnOk->text(), QStringLiteral("&Ok"));
    QVERIFY(form.btnOk->isDefault());
    // Unlike the page form, whose values start out empty, this form starts with a placeholder. A
    // value the command never fills in therefore still reads as "Not Available".
    QCOMPARE(form.lblFileLocation->text(), QStringLiteral("Not Available"));
    QVERIFY(form.lblFileLocation->x() >= form.TextLabel1->geometry().right());

    // Left column: eight lines top to bottom; right column level with the
    // last three.
    const QList<QPair<QLabel*, QString>> left{
        {form.TextLabel9, QStringLiteral("File Name:")},      {form.TextLabel10, QStringLiteral("File Size:")},
        {form.TextLabel11, QStringLiteral("File Date:")},     {form.TextLabel12, QStringLiteral("Image Format:")},
        {form.TextLabel13, QStringLiteral("Image Size:")},    {form.TextLabel16, QStringLiteral("Bits Per Pixel:")},
        {form.lblmem, QStringLiteral("Size in Mem:")},        {form.TextLabel17, QStringLiteral("Compression:")}};
    // Parallel to left: the entry at an index is the value label for the caption at the same
    // index, so the two lists must be changed together.
    const QList<QLabel*> leftValues{form.lblFileName,  form.lblFileSize, form.lblFileDate,  form.lblImageFormat,
                                    form.lblImageSize, form.lblBits,     form.lblSizeInMem, form.lblCompression};
    for (int line = 0; line < left.size(); ++line) {
        QLabel* caption = left.at(line).first;
        QCOMPARE(caption->text(), left.at(line).second);
        QCOMPARE(caption->parentWidget(), form.GroupBox13);
        QCOMPARE(leftValues.at(line)->y(), caption->y());
        QVERIFY(leftValues.at(line)->x() > caption->geometry().right());
        QCOMPARE(leftValues.at(line)->text(), QStringLiteral("Not Available"));
        if (line > 0)
            QVERIFY(caption->y() > left.at(line - 1).first->y());
    }
    // The image size is at index 4, above the first line shared with the right column, so its
    // label has room to be wide. Bits per pixel is at index 5 and has the camera caption beside
    // it.
    QVERIFY(form.lblImageSize->width() > 2 * form.lblBits->width());
    const QList<QPair<QLabel*, QLabel*>> right{{form.TextLabel16_2, form.lblCamera},
                                               {form.TextLabel15_2, form.lblCaptureDate},
                                               {form.TextLabel17_2, form.lblMode}};
    const QStringList rightTexts{QStringLiteral("Camera:"), QStringLiteral("Capture Date:"), QStringLiteral("Mode:")};
    for (int line = 0; line < right.size(); ++line) {
        const auto& [caption, value] = right.at(line);
        QCOMPARE(caption->text(), rightTexts.at(line));
        // The right column has three lines next to the last three of eight, hence the offset of 5:
        // Camera is level with Bits Per Pixel (5), Capture Date with Size in Mem (6) and Mode with
        // Compression (7).
        QCOMPARE(caption->y(), left.at(5 + line).first->y());
        QVERIFY(caption->x() > leftValues.at(5 + line)->geometry().right());
        QCOMPARE(value->y(), caption->y());
        QVERIFY(value->x() > caption->geometry().right());
        QCOMPARE(value->text(), QStringLiteral("Not Available"));
        QVERIFY(form.GroupBox13->rect().contains(value->geometry()));
    }
    // Every caption ends at its value.
    for (QLabel* caption : form.findChildren<QLabel*>()) {
        // The trailing colon tells captions from values, since findChildren returns both kinds,
        // including those nested in the group box.
        if (caption->text().endsWith(QLatin1Char(':')))
            QCOMPARE(caption->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    }
    QVERIFY(form.btnOk->y() > form.GroupBox13->geometry().bottom());
    QVERIFY(form.rect().contains(form.btnOk->geometry()));
}

void TestFileInformation::whichBox_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    // An empty title stands for a file that gets no box. The rows pin down that the last suffix
    // decides, whatever its case: "holiday.backup.png" is a picture, while "ptk.txt" is not a
    // page.
    QTest::newRow("page file in capitals") << "Page3.PTK" << pageTitle;
    QTest::newRow("JPG in capitals") << "Photo.JPG" << imageTitle;
    QTest::newRow("two dots") << "holiday.backup.png" << imageTitle;
    QTest::newRow("gif") << "a.gif" << imageTitle;
    QTest::newRow("bmp") << "a.Bmp" << imageTitle;
    QTest::newRow("tif") << "scan.tif" << "";
    QTest::newRow("avi") << "movie.avi" << "";
    QTest::newRow("no extension") << "notes" << "";
    QTest::newRow("ptk inside the name") << "ptk.txt" << "";
}

void TestFileInformation::whichBox()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    // The file holds one byte, so a picture box has to appear on the strength of the name, even
    // when the contents cannot be decoded.
    m_Imp.impFileInformation(makeFile(name));
    CScriptedPrompter& prompter = TestSupport::prompter();
    if (title.isEmpty()) {
        // Silence is the expected result for other files: no box and no error message either. The
        // function returns here because there is no recorded call to inspect.
        QVERIFY(prompter.calls().isEmpty());
        return;
    }
    QCOMPARE(prompter.calls().size(), 1);
    const CScriptedPrompter::Call call = prompter.lastCall();
    QCOMPARE(call.title, title);
    QCOMPARE(call.icon, IPrompter::Icon::Information);
    // The name is expected exactly as it is on disk, with its capitals, although the choice of box
    // ignores case.
    QVERIFY(shownLines().contains(QStringLiteral("File Name: ") + name));
}

void TestFileInformation::sizeTexts_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("text");
    // The text is bytes / 1024 with one decimal: 1100 / 1024 = 1.074 becomes "1.1k". The unit
    // stays k for larger files and digits are not grouped, so 1048576 bytes give "1024.0k".
    QTest::newRow("empty") << 0 << "0.0k";
    QTest::newRow("one and a half") << 1536 << "1.5k";
    QTest::newRow("rounded") << 1100 << "1.1k";
    QTest::newRow("a mebibyte") << 1048576 << "1024.0k";
}

void TestFileInformation::sizeTexts()
{
    QFETCH(int, bytes);
    QFETCH(QString, text);
    // Both boxes make it the same way.
    m_Imp.impFileInformation(makeFile(QStringLiteral("Page.ptk"), QByteArray(bytes, 'p')));
    QCOMPARE(shownLines().value(2), QStringLiteral("File Size: ") + text);
    m_Imp.impFileInformation(makeFile(QStringLiteral("notes.png"), QByteArray(bytes, 'p')));
    QCOMPARE(shownLines().value(2), QStringLiteral("File Size: ") + text);
}

void TestFileInformation::fileOfFourGibibytes()
{
    // A 32-bit count wraps to 512 bytes here; the file is sparse, so it takes
    // no room on the disk.
    const QString path = makeFile(QStringLiteral("Huge.ptk"), QByteArray());
    // makeFile() leaves an empty file and resize() extends it without writing data. The cast to
    // qint64 has to come before the shift, because 4 << 30 does not fit a 32-bit int.
    QFile huge(path);
    if (!huge.resize((qint64(4) << 30) + 512))
        QSKIP("the temporary folder's file system holds no sparse file of 4 GiB");
    m_Imp.impFileInformation(path);
    // (4294967296 + 512) / 1024 = 4194304.5. A size that had wrapped to 512 would read "0.5k", so
    // the extra half kilobyte makes the two cases easy to tell apart.
    QCOMPARE(shownLines().value(2), QStringLiteral("File Size: 4194304.5k"));
}

void TestFileInformation::dateTexts_data()
{
    QTest::addColumn<QDateTime>("modified");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    // The expected text is month/day/year and a 12-hour clock, with no leading zeros: 14:05:07
    // becomes "2:5:7 pm". Hour 0 is written as 12 am and hour 12 as 12 pm, which the midnight and
    // noon rows check.
    const QDateTime afternoon(QDate(2004, 3, 9), QTime(14, 5, 7));
    QTest::newRow("afternoon") << afternoon << "" << "3/9/2004 2:5:7 pm";
    QTest::newRow("after midnight") << QDateTime(QDate(2005, 1, 1), QTime(0, 30, 0)) << "" << "1/1/2005 12:30:0 am";
    QTest::newRow("noon") << QDateTime(QDate(2010, 12, 31), QTime(12, 0, 59)) << "" << "12/31/2010 12:0:59 pm";
    QTest::newRow("before noon") << QDateTime(QDate(2010, 10, 10), QTime(11, 59, 0)) << "" << "10/10/2010 11:59:0 am";
    // The German and Arabic rows expect the same text as the first row, so the date must not take
    // its order, separators or digits from the default locale.
    QTest::newRow("German") << afternoon << "de_DE" << "3/9/2004 2:5:7 pm";
    QTest::newRow("Arabic digits") << afternoon << "ar_EG" << "3/9/2004 2:5:7 pm";
}

void TestFileInformation::dateTexts()
{
    QFETCH(QDateTime, modified);
    QFETCH(QString, language);
    QFETCH(QString, text);
    // A default-constructed QLocale is a copy of the current default. The guard puts it back even
    // when a comparison fails and returns early, since the default locale is shared by the whole
    // process.
    const QLocale before;
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
    if (!language.isEmpty())
        QLocale::setDefault(QLocale(language));
    for (const QString& name : {QStringLiteral("Page.ptk"), QStringLiteral("Photo.jpg")}) {
        const QString path = makeFile(name);
        // The time is set after the file is written, because writing would stamp it with the
        // current time.
        setModified(path, modified);
        m_Imp.impFileInformation(path);
        QCOMPARE(shownLines().value(3), QStringLiteral("File Date: ") + text);
        // A decimal point whatever the language.
        QCOMPARE(shownLines().value(2), QStringLiteral("File Size: 0.0k"));
    }
}

void TestFileInformation::pictureData_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // The image format travels as an int and is cast back in pictureData(). An invalid QSize marks
    // the rows whose file is not drawn by writePicture(); for those, the format column tells the
    // GIF from the files that are no pictures.
    QTest::addColumn<int>("memory");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<QString>("bits");
    const QSize vga(640, 480);
    const QSize small(33, 17);
    QTest::newRow("JPEG") << "vga.jpg" << vga << int(QImage::Format_RGB32) << "jpg" << "640x480" << "32";
    QTest::newRow("grey JPEG") << "grey.jpeg" << small << int(QImage::Format_Grayscale8) << "jpg" << "33x17" << "8";
    QTest::newRow("1-bit BMP") << "scan.bmp" << small << int(QImage::Format_Mono) << "bmp" << "33x17" << "1";
    QTest::newRow("8-bit BMP") << "indexed.bmp" << small << int(QImage::Format_Indexed8) << "bmp" << "33x17" << "8";
    // The bits shown are those of the format Qt reads the picture into, not those stored in the
    // file: this row expects 32, as does the 64-bit PNG, and the 16-bit grey PNG expects 8.
    QTest::newRow("24-bit BMP") << "true.bmp" << small << int(QImage::Format_RGB32) << "bmp" << "33x17" << "32";
    QTest::newRow("1-bit PNG") << "mono.png" << small << int(QImage::Format_Mono) << "png" << "33x17" << "1";
    QTest::newRow("indexed PNG") << "indexed.png" << small << int(QImage::Format_Indexed8) << "png" << "33x17" << "8";
    QTest::newRow("grey PNG") << "grey.png" << small << int(QImage::Format_Grayscale8) << "png" << "33x17" << "8";
    QTest::newRow("16-bit grey PNG") << "grey16.png" << small << int(QImage::Format_Grayscale16) << "png" << "33x17"
                                     << "8";
    QTest::newRow("alpha PNG") << "alpha.png" << small << int(QImage::Format_ARGB32) << "png" << "33x17" << "32";
    QTest::newRow("64-bit PNG") << "deep.png" << small << int(QImage::Format_RGBA64) << "png" << "33x17" << "32";
    // Here name and contents disagree. The description follows the .jpg suffix, while dimensions
    // and depth have to come from the PNG data.
    QTest::newRow("PNG named as JPEG") << "misnamed.jpg" << small << int(QImage::Format_Indexed8) << "png" << "33x17"
                                       << "8";
    QTest::newRow("GIF") << "tiny.gif" << QSize() << 0 << "gif" << "2x1" << "32";
    // A file that is no picture, or is empty, still gets its box, with "0x0" and "0" in place of
    // the picture data.
    QTest::newRow("text in a PNG") << "notes.png" << QSize() << 0 << "" << "0x0" << "0";
    QTest::newRow("empty JPEG") << "empty.jpg" << QSize() << 0 << "" << "0x0" << "0";
}

void TestFileInformation::pictureData()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(int, memory);
    QFETCH(QString, format);
    QFETCH(QString, sizeText);
    QFETCH(QString, bits);
    const QString path = file(name);
    // A valid size means a generated picture. Otherwise the file is the handmade GIF, a line of
    // plain text for the "notes" row, or empty.
    if (size.isValid())
        QVERIFY(writePicture(path, size, QImage::Format(memory), format.toLatin1().constData()));
    else if (format == QLatin1String("gif"))
        QVERIFY(writeFile(path, tinyGif()));
    else
        QVERIFY(writeFile(path, name.startsWith(QLatin1String("notes")) ? QByteArray("plain text") : QByteArray()));

    m_Imp.impFileInformation(path);
    const QStringList lines = shownLines();
    QCOMPARE(lines.value(4), QStringLiteral("Image Format: ")
                                 + CMainFrameImp::GetImageFormatString(QFileInfo(name).suffix()));
    QCOMPARE(lines.value(5), QStringLiteral("Image Size: ") + sizeText);
    QCOMPARE(lines.value(6), QStringLiteral("Bits Per Pixel: ") + bits);

    // The box reads the header alone; what the header says must be what a
    // decode gives.
    const QImage decoded(path);
    // "0" marks the rows without a picture. A full decode must fail for them too, and then there
    // is no size or format left to compare.
    if (bits == QLatin1String("0")) {
        QVERIFY(decoded.isNull());
        return;
    }
    QCOMPARE(decoded.size(), QImageReader(path).size());
    // For the GIF, the depth of the decoded picture is checked against the 32 in its row, and the
    // reader's format is not compared. The other formats must be announced by the reader exactly
    // as they are decoded.
    if (format == QLatin1String("gif"))
        QCOMPARE(decoded.depth(), 32);
    else
        QCOMPARE(QImageReader(path).imageFormat(), decoded.format());
}

void TestFileInformation::pageBoxShowsItsFile()
{
    // A page file that names pictures still shows no picture data.
    const QString path = makeFile(QStringLiteral("Trip/Page3.PTK"), QByteArray("image=a.jpg\r\n"));
    setModified(path, QDateTime(QDate(2004, 3, 9), QTime(14, 5, 7)));
    // The callback copies the texts, parent and size out while the box is open; the checks wait
    // until the command has returned.
    QStringList shown;
    QWidget* parent = nullptr;
    QSize fixed;
    const bool seen = showWith<frmPageInformation>(m_Imp, path, [&](frmPageInformation* box) {
        shown = QStringList{box->lblTextLocation->text(), box->lblFileName->text(), box->lblFileSize->text(),
                            box->lblFileDate->text()};
        parent = box->parentWidget();
        // A size counts as fixed when minimum and maximum agree. Otherwise an invalid QSize is
        // stored, which fails the comparison with 500 x 156.
        fixed = box->minimumSize() == box->maximumSize() ? box->size() : QSize();
        box->btnOk->click();
    });
    QVERIFY(seen);
    // The location is the folder without the file name. The contents are 13 bytes, and 13 / 1024 =
    // 0.013 gives "0.0k".
    QCOMPARE(shown, QStringList({m_Dir.filePath(QStringLiteral("Trip")), QStringLiteral("Page3.PTK"),
                                 QStringLiteral("0.0k"), QStringLiteral("3/9/2004 2:5:7 pm")}));
    QCOMPARE(parent, &m_Host.m_MainWindow);
    QCOMPARE(fixed, QSize(500, 156));
    QVERIFY(!QApplication::activeModalWidget());

    // The scripted prompter is told the same four lines.
    m_Imp.impFileInformation(path);
    // showWith() has put the scripted prompter back by now. Comparing the whole list also proves
    // that no picture line follows the date.
    QCOMPARE(shownLines(), QStringList({QStringLiteral("File Location: ") + shown.at(0),
                                        QStringLiteral("File Name: Page3.PTK"), QStringLiteral("File Size: 0.0k"),
                                        QStringLiteral("File Date: 3/9/2004 2:5:7 pm")}));
    QCOMPARE(TestSupport::prompter().lastCall().buttons, QStringList{QStringLiteral("OK")});
}

void TestFileInformation::imageBoxShowsItsPicture()
{
    const QString path = file(QStringLiteral("Photo.JPG"));
    QVERIFY(writePicture(path, QSize(640, 480), QImage::Format_RGB32, "jpg"));
    // The encoder determines the size of the JPEG, so the expected text is computed from the file
    // on disk. QString::asprintf writes a decimal point regardless of the locale.
    const QString size = QString::asprintf("%.1fk", double(QFileInfo(path).size()) / 1024.0);
    QStringList shown;
    QStringList unknown;
    QWidget* parent = nullptr;
    QSize fixed;
    const bool seen = showWith<frmImageFileInfo>(m_Imp, path, [&](frmImageFileInfo* box) {
        shown = QStringList{box->lblFileLocation->text(), box->lblFileName->text(), box->lblFileSize->text(),
                            box->lblImageFormat->text(), box->lblImageSize->text(), box->lblBits->text()};
        // The command fills in none of these five values, so they must keep the form's
        // placeholder.
        for (QLabel* value : {box->lblSizeInMem, box->lblCompression, box->lblCamera, box->lblCaptureDate, box->lblMode})
            unknown << value->text();
        parent = box->parentWidget();
        fixed = box->minimumSize() == box->maximumSize() ? box->size() : QSize();
        // Escape has to close this box, where the page test uses the OK button.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QVERIFY(seen);
    QCOMPARE(shown, QStringList({QDir(m_Dir.path()).absolutePath(), QStringLiteral("Photo.JPG"), size,
                                 QStringLiteral("Jpeg File Interchange Format"), QStringLiteral("640x480"),
                                 QStringLiteral("32")}));
    QCOMPARE(unknown, QStringList(5, QStringLiteral("Not Available")));
    QCOMPARE(parent, &m_Host.m_MainWindow);
    QCOMPARE(fixed, QSize(538, 266));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestFileInformation::longNamesShowShortenedAndWhole_data()
{
    QTest::addColumn<QString>("extension");
    QTest::newRow("picture") << "jpg";
    QTest::newRow("page") << "ptk";
}

// A long folder and a long name each show in their line, shortened in the
// middle with "…", and whole in the line's tooltip and in what the scripted
// prompter is told.
void TestFileInformation::longNamesShowShortenedAndWhole()
{
    QFETCH(QString, extension);
    const QString folder = QStringLiteral("Holidays 2024/Summer by the sea with the whole family/Second week");
    const QString name = QStringLiteral("The long caption test of Garden paths in the morning light, seen from "
                                        "the terrace.")
                         + extension;
    const QString path = file(folder + QLatin1Char('/') + name);
    // QImage::save() does not create folders, so the picture branch makes the nested path first.
    if (extension == QLatin1String("ptk"))
        QVERIFY(writeFile(path, "<PTK></PTK>"));
    else
        QVERIFY(QDir().mkpath(QFileInfo(path).path()) && writePicture(path, QSize(40, 30), QImage::Format_RGB32, "jpg"));
    const QString location = QFileInfo(path).absolutePath();
    // What each line shows, whether it fits, its tooltip and its whole text.
    struct Line
    {
        QString shown;
        bool fits = false;
        QString tip;
        QString whole;
    };
    QList<Line> lines;
    // The labels are read before Escape closes their window. Location goes in first and name
    // second, the order in which wholes lists the expected texts.
    const auto read = [&lines](QLabel* where, QLabel* named) {
        for (QLabel* label : {where, named})
            lines << Line{label->text(), TextFitsLabel(label), label->toolTip(), WholeText(label)};
        QTest::keyClick(where->window(), Qt::Key_Escape);
    };
    const bool seen = extension == QLatin1String("ptk")
                          ? showWith<frmPageInformation>(m_Imp, path,
                                                         [&](frmPageInformation* box) {
                                                             read(box->lblTextLocation, box->lblFileName);
                                                         })
                          : showWith<frmImageFileInfo>(m_Imp, path, [&](frmImageFileInfo* box) {
                                read(box->lblFileLocation, box->lblFileName);
                            });
    QVERIFY(seen);
    // Guards the at() calls below, which assert on an index out of range; it also shows that the
    // callback ran exactly once.
    QCOMPARE(lines.size(), 2);
    const QStringList wholes{location, name};
    for (int i = 0; i < 2; ++i) {
        QVERIFY2(lines.at(i).fits, qPrintable(lines.at(i).shown));
        // U+2026 is the single ellipsis character, so three separate dots would not pass.
        QVERIFY2(lines.at(i).shown.contains(QChar(0x2026)), qPrintable(lines.at(i).shown));
        QCOMPARE(lines.at(i).tip, wholes.at(i));
        QCOMPARE(lines.at(i).whole, wholes.at(i));
    }
    m_Imp.impFileInformation(path);
    const QStringList told = shownLines();
    QVERIFY(told.size() >= 2);
    QCOMPARE(told.at(0), QStringLiteral("File Location: ") + location);
    QCOMPARE(told.at(1), QStringLiteral("File Name: ") + name);
}

BREVADO_TEST_CLASS(TestFileInformation)

#include "tst_fileinformation.moc"
