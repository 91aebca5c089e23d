#include "testsupport/TestSupport.h"

#include <memory>

#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CItem.h"

namespace {

// The lines as an element writes them: each followed by CR LF.
QString itemsCrlf(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

_EImgFrame itemsFrame(int style)
{
    _EImgFrame frame;
    frame.style = style;
    frame.corner = 1;
    frame.width = 10;
    frame.radius = 5;
    frame.frameColor = QStringLiteral("#ff0000");
    frame.shadowColor = QStringLiteral("#000000");
    frame.topShadeColor = QStringLiteral("#ffffff");
    frame.bottomShadeColor = QStringLiteral("#808080");
    return frame;
}

// The test pictures: left half red, right half blue.
QImage itemsHalves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

bool itemsReddish(QRgb pixel)
{
    return qRed(pixel) > 200 && qBlue(pixel) < 60;
}

bool itemsBluish(QRgb pixel)
{
    return qBlue(pixel) > 200 && qRed(pixel) < 60;
}

// A page image to draw on, white.
QImage itemsPage(int width, int height)
{
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    return page;
}

} // namespace

class TestPtkItems : public QObject
{
    Q_OBJECT

private slots:
    void constructors();
    void displayMapping_data();
    void displayMapping();
    void handleObjResize_data();
    void handleObjResize();
    void effectWidth_data();
    void effectWidth();
    void pictureElement_data();
    void pictureElement();
    void annotationElement_data();
    void annotationElement();
    void load_data();
    void load();
    void drawReadsAgainLarger();
    void drawLeavesOutTransparentColour();
    void clones();
    void annotationText_data();
    void annotationText();
    void annotationDraw_data();
    void annotationDraw();
    void annotationTextStaysInBox();
};

void TestPtkItems::constructors()
{
    QWidget editor;
    const QRect bound(10, 20, 100, 50);
    CImageItem picture(QStringLiteral("/p/a.jpg"), QColor(1, 2, 3), itemsFrame(1), true, false, bound, true,
                       QStringLiteral("l.html"), &editor);
    QCOMPARE(picture.m_Type, int(CItem::eImage));
    QCOMPARE(picture.m_PageBound, bound);
    QCOMPARE(picture.m_CurrentBound, bound);
    QVERIFY(picture.m_HasFrame);
    QVERIFY(picture.m_3DEffect);
    QVERIFY(!picture.m_Shadow);
    QVERIFY(!picture.m_Translucent);
    QVERIFY(picture.m_Picture.isNull());
    QVERIFY(!picture.m_Selected);
    QCOMPARE(picture.m_Parent, &editor);
    // Items may be made on a load thread: the editor is no parent object.
    QCOMPARE(picture.parent(), nullptr);

    const CImageItem plain(QString(), QColor(), itemsFrame(0), false, false, bound, false, QString(), nullptr);
    QVERIFY(!plain.m_HasFrame);

    CAnnoItem note(QStringLiteral("80ff"), true, QStringLiteral("{\\rtf1 x}"), bound, false, true, QString(),
                   &editor);
    QCOMPARE(note.m_Type, int(CItem::eAnnotation));
    QCOMPARE(note.m_PageBound, bound);
    QCOMPARE(note.m_CurrentBound, bound);
    QVERIFY(note.m_Translucent);
    QVERIFY(note.m_Inline);
    QVERIFY(note.m_DisplayText.isEmpty());
    QCOMPARE(note.parent(), nullptr);
}

void TestPtkItems::displayMapping_data()
{
    QTest::addColumn<QSize>("display");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<bool>("maps");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");

    QTest::newRow("equal sizes") << QSize(800, 600) << QSize(800, 600) << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("half") << QSize(800, 600) << QSize(1600, 1200) << true << 0.5 << 0.0 << 0.0;
    QTest::newRow("centred vertically") << QSize(300, 600) << QSize(600, 800) << true << 0.5 << 0.0 << 100.0;
    QTest::newRow("centred horizontally") << QSize(500, 500) << QSize(600, 800) << true << 0.625 << 62.5 << 0.0;
    QTest::newRow("one ratio 1") << QSize(800, 300) << QSize(800, 600) << true << 0.5 << 200.0 << 0.0;
    QTest::newRow("display width 0") << QSize(0, 600) << QSize(800, 600) << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("page height 0") << QSize(800, 600) << QSize(800, 0) << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("negative page") << QSize(800, 600) << QSize(-800, -600) << false << 0.0 << 0.0 << 0.0;
}

void TestPtkItems::displayMapping()
{
    QFETCH(QSize, display);
    QFETCH(QSize, page);
    QFETCH(bool, maps);

    double scale = -1.0;
    double dx = -1.0;
    double dy = -1.0;
    QCOMPARE(CItem::DisplayMapping(display.width(), display.height(), page.width(), page.height(), scale, dx, dy),
             maps);
    if (!maps)
        return;
    QTEST(scale, "scale");
    QTEST(dx, "dx");
    QTEST(dy, "dy");
}

void TestPtkItems::handleObjResize_data()
{
    QTest::addColumn<bool>("annotation");
    QTest::addColumn<QRect>("pageBound");
    QTest::addColumn<QSize>("display");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QRect>("expected");

    const QRect bound(40, 20, 200, 100);
    QTest::newRow("picture, centred vertically")
        << false << bound << QSize(300, 600) << QSize(600, 800) << QRect(20, 110, 100, 50);
    QTest::newRow("picture, half") << false << QRect(100, 200, 400, 300) << QSize(800, 600) << QSize(1600, 1200)
                                   << QRect(50, 100, 200, 150);
    QTest::newRow("picture, rounded") << false << QRect(1, 1, 3, 3) << QSize(500, 500) << QSize(1000, 1000)
                                      << QRect(1, 1, 2, 2);
    QTest::newRow("picture, kept inside the display")
        << false << QRect(1500, 1100, 200, 200) << QSize(800, 600) << QSize(1600, 1200) << QRect(700, 500, 100, 100);
    QTest::newRow("picture, equal sizes") << false << bound << QSize(600, 800) << QSize(600, 800) << bound;
    QTest::newRow("picture, display 0") << false << bound << QSize(0, 0) << QSize(600, 800) << bound;
    QTest::newRow("picture, page 0") << false << bound << QSize(300, 400) << QSize(0, 800) << bound;
    QTest::newRow("annotation, one pixel more")
        << true << bound << QSize(300, 400) << QSize(600, 800) << QRect(20, 10, 101, 51);
    QTest::newRow("annotation, equal sizes") << true << bound << QSize(600, 800) << QSize(600, 800) << bound;
    QTest::newRow("annotation, display 0") << true << bound << QSize(300, 0) << QSize(600, 800) << bound;
}

void TestPtkItems::handleObjResize()
{
    QFETCH(bool, annotation);
    QFETCH(QRect, pageBound);
    QFETCH(QSize, display);
    QFETCH(QSize, page);

    std::unique_ptr<CItem> item;
    if (annotation)
        item = std::make_unique<CAnnoItem>(QString(), true, QString(), pageBound, false, false, QString(), nullptr);
    else
        item = std::make_unique<CImageItem>(QString(), QColor(), _EImgFrame(), false, false, pageBound, false,
                                            QString(), nullptr);
    item->HandleObjResize(display.width(), display.height(), page.width(), page.height());
    QTEST(item->m_CurrentBound, "expected");
    QCOMPARE(item->m_PageBound, pageBound);
}

void TestPtkItems::effectWidth_data()
{
    QTest::addColumn<bool>("shadow");
    QTest::addColumn<int>("itemWidth");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expected");

    for (const bool shadow : {false, true}) {
        const char* kind = shadow ? "shadow" : "3D";
        QTest::addRow("%s, small doubled", kind) << shadow << 300 << 2 << 4;
        QTest::addRow("%s, above the cap", kind) << shadow << 300 << 20 << 6;
        QTest::addRow("%s, 7 above the cap", kind) << shadow << 300 << 7 << 6;
        QTest::addRow("%s, at most the cap stays", kind) << shadow << 300 << 5 << 5;
        QTest::addRow("%s, 4 doubled past the cap", kind) << shadow << 300 << 4 << 8;
        QTest::addRow("%s, 0 default", kind) << shadow << 300 << 0 << 8;
        QTest::addRow("%s, negative default", kind) << shadow << 300 << -3 << 8;
        QTest::addRow("%s, cap rounded up", kind) << shadow << 475 << 12 << 10;
    }
}

void TestPtkItems::effectWidth()
{
    QFETCH(bool, shadow);
    QFETCH(int, itemWidth);
    QFETCH(int, width);

    CImageItem item(QString(), QColor(), _EImgFrame(), false, false, QRect(0, 0, itemWidth, 100), false, QString(),
                    nullptr);
    // Only the current bound counts, not the bound in the page file.
    item.m_PageBound = QRect(0, 0, 2000, 100);
    int& field = shadow ? item.m_ShadowWidth : item.m_3DWidth;
    field = width;
    if (shadow)
        item.setShadowProperty(true);
    else
        item.set3DEffectProperty(true);
    QTEST(field, "expected");
    QVERIFY(shadow ? item.m_Shadow : item.m_3DEffect);

    // Switching off keeps the width.
    field = width;
    if (shadow)
        item.setShadowProperty(false);
    else
        item.set3DEffectProperty(false);
    QCOMPARE(field, width);
    QVERIFY(!(shadow ? item.m_Shadow : item.m_3DEffect));
}

void TestPtkItems::pictureElement_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("pageFolder");
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("width3D");
    QTest::addColumn<int>("widthShadow");
    QTest::addColumn<int>("frameStyle");
    QTest::addColumn<QString>("expected");

    const QString start = QStringLiteral("<IMG STYLE=\"top:20;left:10;width:100;height:50\"");
    const QString frame = QStringLiteral("FRAME=\"frmstyle:flat;frmcorner:square;frmwidth:10;frmradius:5;"
                                         "frmcolor:#ff0000;shwcolor:#000000;topscolor:#ffffff;bottomscolor:#808080\">");
    const QString a = QStringLiteral("/p/a.jpg");
    const QColor none;

    QTest::newRow("plain, no page folder") << a << QString() << QString() << false << none << 0 << 0 << 0
                                  << itemsCrlf({start, QString(), QStringLiteral("SRC=\"/p/a.jpg\">"), QString()});
    QTest::newRow("in the page folder") << a << QStringLiteral("/p") << QString() << false << none << 0 << 0 << 0
                               << itemsCrlf({start, QString(), QStringLiteral("SRC=\"a.jpg\">"), QString()});
    QTest::newRow("page folder with slash") << a << QStringLiteral("/p/") << QString() << false << none << 0 << 0 << 0
                                   << itemsCrlf({start, QString(), QStringLiteral("SRC=\"a.jpg\">"), QString()});
    QTest::newRow("sub-folder lower case") << QStringLiteral("/Pages/Photos/Big.JPG") << QStringLiteral("/pages") << QString()
                                  << false << none << 0 << 0 << 0
                                  << itemsCrlf({start, QString(), QStringLiteral("SRC=\"photos/Big.JPG\">"),
                                                QString()});
    QTest::newRow("outside the page folder") << QStringLiteral("/Other/A.jpg") << QStringLiteral("/p") << QString() << false
                                    << none << 0 << 0 << 0
                                    << itemsCrlf({start, QString(), QStringLiteral("SRC=\"/Other/A.jpg\">"),
                                                  QString()});
    QTest::newRow("folder name only starting alike") << QStringLiteral("/pa/a.jpg") << QStringLiteral("/p") << QString()
                                            << false << none << 0 << 0 << 0
                                            << itemsCrlf({start, QString(), QStringLiteral("SRC=\"/pa/a.jpg\">"),
                                                          QString()});
    QTest::newRow("transparent colour number") << a << QString() << QString() << true << QColor(1, 2, 3) << 0 << 0 << 0
                                      << itemsCrlf({QStringLiteral("<IMG STYLE=\"top:20;left:10;width:100;height:50;"
                                                                   "transparent-color:#10203\""),
                                                    QString(), QStringLiteral("SRC=\"/p/a.jpg\">"), QString()});
    QTest::newRow("transparent white") << a << QString() << QString() << true << QColor(Qt::white) << 0 << 0 << 0
                              << itemsCrlf({QStringLiteral("<IMG STYLE=\"top:20;left:10;width:100;height:50;"
                                                           "transparent-color:#ffffff\""),
                                            QString(), QStringLiteral("SRC=\"/p/a.jpg\">"), QString()});
    QTest::newRow("colour without the flag") << a << QString() << QString() << false << QColor(1, 2, 3) << 0 << 0 << 0
                                    << itemsCrlf({start, QString(), QStringLiteral("SRC=\"/p/a.jpg\">"), QString()});
    QTest::newRow("3D and shadow") << a << QString() << QString() << false << none << 6 << 8 << 0
                          << itemsCrlf({start + QStringLiteral(" 3D-WIDTH=\"6\" SHADOW-WIDTH=\"8\""), QString(),
                                        QStringLiteral("SRC=\"/p/a.jpg\">"), QString()});
    QTest::newRow("shadow only") << a << QString() << QString() << false << none << 0 << 4 << 0
                        << itemsCrlf({start + QStringLiteral(" SHADOW-WIDTH=\"4\""), QString(),
                                      QStringLiteral("SRC=\"/p/a.jpg\">"), QString()});
    QTest::newRow("frame") << a << QStringLiteral("/p") << QString() << false << none << 0 << 0 << 2
                  << itemsCrlf({start, QString(), QStringLiteral("SRC=\"a.jpg\" "), frame, QString()});
    QTest::newRow("frame style none") << a << QStringLiteral("/p") << QString() << false << none << 0 << 0 << 0
                             << itemsCrlf({start, QString(), QStringLiteral("SRC=\"a.jpg\">"), QString()});
    QTest::newRow("address link") << a << QStringLiteral("/p") << QStringLiteral(" http://example.org/x.html ") << false
                          << none << 0 << 0 << 0
                          << itemsCrlf({QStringLiteral("<A HREF=\"http://example.org/x.html\">") + start, QString(),
                                        QStringLiteral("SRC=\"a.jpg\"></A>"), QString()});
    QTest::newRow("link in a sub-folder, backslashes") << a << QStringLiteral("/p") << QStringLiteral("\\p\\Sub\\N.html")
                                              << false << none << 0 << 0 << 0
                                              << itemsCrlf({QStringLiteral("<A HREF=\"Sub/N.html\">") + start,
                                                            QString(), QStringLiteral("SRC=\"a.jpg\"></A>"),
                                                            QString()});
    // The page folder is matched in lower case, the link's folder as it is.
    QTest::newRow("link folder in capitals") << a << QStringLiteral("/P") << QStringLiteral("/P/n.html") << false << none
                                    << 0 << 0 << 0
                                    << itemsCrlf({QStringLiteral("<A HREF=\"/P/n.html\">") + start, QString(),
                                                  QStringLiteral("SRC=\"a.jpg\"></A>"), QString()});
    QTest::newRow("link with no page folder") << a << QString() << QStringLiteral("/p/n.html") << false << none << 0 << 0
                                     << 0
                                     << itemsCrlf({QStringLiteral("<A HREF=\"/p/n.html\">") + start, QString(),
                                                   QStringLiteral("SRC=\"/p/a.jpg\"></A>"), QString()});
    QTest::newRow("link and frame") << a << QStringLiteral("/p") << QStringLiteral("/p/n.html") << false << none << 0 << 0
                           << 2
                           << itemsCrlf({QStringLiteral("<A HREF=\"n.html\">") + start, QString(),
                                         QStringLiteral("SRC=\"a.jpg\" "), frame + QStringLiteral("</A>"),
                                         QString()});
    QTest::newRow("blank link") << a << QString() << QStringLiteral("  ") << false << none << 0 << 0 << 0
                       << itemsCrlf({start, QString(), QStringLiteral("SRC=\"/p/a.jpg\">"), QString()});
}

void TestPtkItems::pictureElement()
{
    QFETCH(QString, path);
    QFETCH(QString, pageFolder);
    QFETCH(QString, link);
    QFETCH(bool, transparent);
    QFETCH(QColor, colour);
    QFETCH(int, width3D);
    QFETCH(int, widthShadow);
    QFETCH(int, frameStyle);
    QFETCH(QString, expected);

    // Written from the current bound, not from the bound in the page file.
    CImageItem item(path, colour, itemsFrame(frameStyle), width3D > 0, widthShadow > 0, QRect(0, 0, 400, 200),
                    transparent, link, nullptr);
    item.m_CurrentBound = QRect(10, 20, 100, 50);
    item.m_3DWidth = width3D;
    item.m_ShadowWidth = widthShadow;
    QCOMPARE(item.ElementText(pageFolder), expected);

    if (pageFolder.isEmpty()) {
        // Without an editor there is no page folder.
        QString written;
        QTextStream stream(&written);
        item.WriteObject(stream);
        stream.flush();
        QCOMPARE(written, expected);
    }
}

void TestPtkItems::annotationElement_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("translucent");
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("pageFolder");
    QTest::addColumn<QString>("expected");

    const QString box = QStringLiteral("<DIV STYLE=\"top:10;left:20;width:200;height:50");
    const QString rtf = QStringLiteral("{\\rtf1\\ansi Hello}");
    const QString emptyRtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 \\par }");
    const auto body = [&rtf](const QString& start) {
        return itemsCrlf({start, QStringLiteral("<RTF>"), rtf, QStringLiteral("</RTF>"), QStringLiteral("</DIV>"),
                          QString()});
    };
    const auto linked = [&rtf](const QString& start) {
        return itemsCrlf({start, QStringLiteral("<RTF>"), rtf, QStringLiteral("</RTF>"), QStringLiteral("</DIV>"),
                          QStringLiteral("</A>"), QString()});
    };

    QTest::newRow("colour") << "80ff" << false << false << rtf << QString() << QString()
                            << body(box + QStringLiteral(";background-color:#80ff\">"));
    QTest::newRow("colour with #") << "#A8FFFF" << false << false << rtf << QString() << QString()
                                   << body(box + QStringLiteral(";background-color:#A8FFFF\">"));
    QTest::newRow("no colour") << "" << false << false << rtf << QString() << QString()
                               << body(box + QStringLiteral("\">"));
    QTest::newRow("both flags") << "80ff" << true << true << rtf << QString() << QString()
                                << body(box + QStringLiteral(";background-color:#80ff;transparent;translucent\">"));
    QTest::newRow("translucent") << "0" << false << true << rtf << QString() << QString()
                                 << body(box + QStringLiteral(";background-color:#0;translucent\">"));
    QTest::newRow("link in the page folder")
        << "80ff" << false << false << rtf << QStringLiteral("/P/next.html") << QStringLiteral("/P")
        << linked(QStringLiteral("<A HREF=\"next.html\">") + box + QStringLiteral(";background-color:#80ff\">"));
    QTest::newRow("link below the page folder")
        << "80ff" << false << false << rtf << QStringLiteral("\\P\\sub\\next.html") << QStringLiteral("/P/")
        << linked(QStringLiteral("<A HREF=\"sub/next.html\">") + box + QStringLiteral(";background-color:#80ff\">"));
    QTest::newRow("link elsewhere")
        << "80ff" << false << false << rtf << QStringLiteral("/q/next.html") << QStringLiteral("/P")
        << linked(QStringLiteral("<A HREF=\"/q/next.html\">") + box + QStringLiteral(";background-color:#80ff\">"));
    QTest::newRow("transparent, empty text writes nothing")
        << "80ff" << true << false << QString() << QStringLiteral("/P/next.html") << QStringLiteral("/P") << QString();
    QTest::newRow("transparent, blank text writes nothing")
        << "80ff" << true << false << QStringLiteral("  \r\n ") << QString() << QString() << QString();
    QTest::newRow("transparent, RTF showing nothing writes nothing")
        << "80ff" << true << true << emptyRtf << QString() << QString() << QString();
    QTest::newRow("not transparent, empty text is written")
        << "80ff" << false << false << QString() << QString() << QString()
        << itemsCrlf({box + QStringLiteral(";background-color:#80ff\">"), QStringLiteral("<RTF>"), QString(),
                      QStringLiteral("</RTF>"), QStringLiteral("</DIV>"), QString()});
    QTest::newRow("translucent, RTF showing nothing is written")
        << "80ff" << false << true << emptyRtf << QString() << QString()
        << itemsCrlf({box + QStringLiteral(";background-color:#80ff;translucent\">"), QStringLiteral("<RTF>"),
                      emptyRtf, QStringLiteral("</RTF>"), QStringLiteral("</DIV>"), QString()});
    QTest::newRow("RTF written as held")
        << "80ff" << false << false << QStringLiteral("{\\rtf1 a <b>\r\n\\par c}") << QString() << QString()
        << itemsCrlf({box + QStringLiteral(";background-color:#80ff\">"), QStringLiteral("<RTF>"),
                      QStringLiteral("{\\rtf1 a <b>\r\n\\par c}"), QStringLiteral("</RTF>"), QStringLiteral("</DIV>"),
                      QString()});
}

void TestPtkItems::annotationElement()
{
    QFETCH(QString, colour);
    QFETCH(bool, transparent);
    QFETCH(bool, translucent);
    QFETCH(QString, rtf);
    QFETCH(QString, link);
    QFETCH(QString, pageFolder);
    QFETCH(QString, expected);

    CAnnoItem item(colour, true, rtf, QRect(0, 0, 400, 100), transparent, translucent, link, nullptr);
    item.m_CurrentBound = QRect(QPoint(20, 10), QPoint(219, 59));
    QCOMPARE(item.ElementText(pageFolder), expected);
    QCOMPARE(item.m_Rtf, rtf);

    if (pageFolder.isEmpty()) {
        QString written;
        QTextStream stream(&written);
        item.WriteObject(stream);
        stream.flush();
        QCOMPARE(written, expected);
    }
}

void TestPtkItems::load_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("bound");
    QTest::addColumn<QSize>("expected");

    QTest::newRow("larger file decoded at the bound") << "pic.jpg" << QSize(100, 75) << QSize(100, 75);
    QTest::newRow("smaller file at its own size") << "pic.jpg" << QSize(800, 600) << QSize(400, 300);
    QTest::newRow("larger in one direction") << "pic.jpg" << QSize(200, 600) << QSize(200, 600);
    QTest::newRow("same size") << "pic.jpg" << QSize(400, 300) << QSize(400, 300);
    QTest::newRow("missing file") << "none.jpg" << QSize(100, 75) << QSize();
    QTest::newRow("not a picture") << "text.jpg" << QSize(100, 75) << QSize();
}

void TestPtkItems::load()
{
    QFETCH(QString, file);
    QFETCH(QSize, bound);
    QFETCH(QSize, expected);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString picture = sandbox.filePath(QStringLiteral("pic.jpg"));
    QVERIFY(itemsHalves(400, 300).save(picture, "JPEG", 90));
    QFile text(sandbox.filePath(QStringLiteral("text.jpg")));
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("no picture here") > 0);
    text.close();

    const QString path = sandbox.filePath(file);
    CImageItem item(path, QColor(), _EImgFrame(), false, false, QRect(QPoint(5, 5), bound), false, QString(),
                    nullptr);
    item.Load(false);
    if (!expected.isValid()) {
        QVERIFY(item.m_Picture.isNull());
        QVERIFY(!CImageItem::FileSize(path).isValid());
        return;
    }
    QCOMPARE(item.m_Picture.size(), expected);
    QCOMPARE(CImageItem::FileSize(path), QSize(400, 300));
    // Still the picture, not a blank decode.
    QVERIFY(itemsReddish(item.m_Picture.pixel(expected.width() / 4, expected.height() / 2)));
    QVERIFY(itemsBluish(item.m_Picture.pixel(expected.width() * 3 / 4, expected.height() / 2)));
}

void TestPtkItems::drawReadsAgainLarger()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString path = sandbox.filePath(QStringLiteral("pic.jpg"));
    QVERIFY(itemsHalves(400, 300).save(path, "JPEG", 90));

    CImageItem item(path, QColor(), _EImgFrame(), false, false, QRect(0, 0, 100, 75), false, QString(), nullptr);
    item.Load(false);
    QCOMPARE(item.m_Picture.size(), QSize(100, 75));

    // Drawn at the size it was read: nothing read again.
    QImage page = itemsPage(500, 400);
    const qint64 loaded = item.m_Picture.cacheKey();
    {
        QPainter painter(&page);
        item.Draw(painter, 500, 400);
    }
    QCOMPARE(item.m_Picture.cacheKey(), loaded);
    QCOMPARE(item.m_AreaWidth, 500);
    QCOMPARE(item.m_AreaHeight, 400);

    item.m_CurrentBound = QRect(10, 20, 200, 150);
    page = itemsPage(500, 400);
    {
        QPainter painter(&page);
        item.Draw(painter, 500, 400);
    }
    QCOMPARE(item.m_Picture.size(), QSize(200, 150));
    QVERIFY(itemsReddish(page.pixel(40, 90)));
    QVERIFY(itemsBluish(page.pixel(180, 90)));
    QCOMPARE(page.pixel(9, 90), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(210, 90), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(100, 170), qRgb(255, 255, 255));

    // Larger than the file: its own size, scaled up while drawing.
    item.m_CurrentBound = QRect(0, 0, 480, 360);
    page = itemsPage(500, 400);
    {
        QPainter painter(&page);
        item.Draw(painter, 500, 400);
    }
    QCOMPARE(item.m_Picture.size(), QSize(400, 300));
    QVERIFY(itemsReddish(page.pixel(100, 300)));
    QVERIFY(itemsBluish(page.pixel(470, 350)));
    QCOMPARE(page.pixel(485, 100), qRgb(255, 255, 255));
}

void TestPtkItems::drawLeavesOutTransparentColour()
{
    // A lossless picture: left half the key colour (1, 2, 3), right half red.
    QImage source(40, 20, QImage::Format_RGB32);
    source.fill(Qt::red);
    QPainter(&source).fillRect(0, 0, 20, 20, QColor(1, 2, 3));

    CImageItem item(QString(), QColor(1, 2, 3), _EImgFrame(), false, false, QRect(10, 10, 40, 20), true, QString(),
                    nullptr);
    item.m_Picture = source;
    QImage page = itemsPage(60, 40);
    {
        QPainter painter(&page);
        item.Draw(painter, 60, 40);
    }
    QCOMPARE(page.pixel(15, 20), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(45, 20), qRgb(255, 0, 0));

    // Without the flag the key colour is drawn as it is.
    item.m_Transparent = false;
    page = itemsPage(60, 40);
    {
        QPainter painter(&page);
        item.Draw(painter, 60, 40);
    }
    QCOMPARE(page.pixel(15, 20), qRgb(1, 2, 3));

    // An invalid colour leaves nothing out.
    item.m_Transparent = true;
    item.m_TransparentColour = QColor();
    page = itemsPage(60, 40);
    {
        QPainter painter(&page);
        item.Draw(painter, 60, 40);
    }
    QCOMPARE(page.pixel(15, 20), qRgb(1, 2, 3));

    // No picture: nothing drawn.
    CImageItem empty(QString(), QColor(), _EImgFrame(), false, false, QRect(0, 0, 60, 40), false, QString(), nullptr);
    page = itemsPage(60, 40);
    {
        QPainter painter(&page);
        empty.Draw(painter, 60, 40);
    }
    QCOMPARE(page, itemsPage(60, 40));
}

void TestPtkItems::clones()
{
    QWidget editor;
    CImageItem picture(QStringLiteral("/p/a.jpg"), QColor(1, 2, 3), itemsFrame(3), true, true, QRect(0, 0, 400, 300),
                       true, QStringLiteral("n.html"), &editor);
    picture.m_CurrentBound = QRect(5, 6, 200, 150);
    picture.m_3DWidth = 2;
    picture.m_ShadowWidth = 7;
    picture.m_Rotate = 90;
    picture.m_Picture = itemsHalves(20, 10);
    picture.m_Selected = true;

    std::unique_ptr<CItem> copy(picture.Clone());
    auto* image = qobject_cast<CImageItem*>(copy.get());
    QVERIFY(image);
    QVERIFY(image != &picture);
    QCOMPARE(image->m_Type, int(CItem::eImage));
    QCOMPARE(image->m_Path, picture.m_Path);
    QCOMPARE(image->m_PageBound, picture.m_PageBound);
    QCOMPARE(image->m_CurrentBound, picture.m_CurrentBound);
    QCOMPARE(image->m_Link, picture.m_Link);
    QCOMPARE(image->m_Parent, &editor);
    QCOMPARE(image->parent(), nullptr);
    QVERIFY(!image->m_Selected);
    QCOMPARE(image->m_Rotate, 90);
    QCOMPARE(image->m_Picture.constBits(), picture.m_Picture.constBits());
    // Same element, so the copy saves exactly as the original.
    QCOMPARE(image->ElementText(QStringLiteral("/p")), picture.ElementText(QStringLiteral("/p")));

    CAnnoItem note(QStringLiteral("80ff"), true, QStringLiteral("{\\rtf1 Hi}"), QRect(0, 0, 400, 100), true, true,
                   QStringLiteral("n.html"), &editor);
    note.m_CurrentBound = QRect(1, 2, 201, 51);
    note.convertRTFFile();
    note.m_Selected = true;
    std::unique_ptr<CItem> noteCopy(note.Clone());
    auto* annotation = qobject_cast<CAnnoItem*>(noteCopy.get());
    QVERIFY(annotation);
    QCOMPARE(annotation->m_Type, int(CItem::eAnnotation));
    QCOMPARE(annotation->m_PageBound, note.m_PageBound);
    QCOMPARE(annotation->m_CurrentBound, note.m_CurrentBound);
    QCOMPARE(annotation->m_Inline, true);
    QCOMPARE(annotation->m_DisplayText, QStringLiteral("Hi"));
    QCOMPARE(annotation->m_Parent, &editor);
    QVERIFY(!annotation->m_Selected);
    QCOMPARE(annotation->ElementText(QStringLiteral("/p")), note.ElementText(QStringLiteral("/p")));
}

void TestPtkItems::annotationText_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("paragraphs, tables left out")
        << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
           "{\\*\\generator Writer 1.0;}\\f0\\fs24 Hello  world\\par\r\nSecond\\tab line\\par\r\n}"
        << "Hello  world\nSecond\tline";
    QTest::newRow("escapes") << "{\\rtf1 a\\{b\\}c\\\\d caf\\'e9}" << "a{b}c\\d caf\u00e9";
    QTest::newRow("unicode and its fallback") << "{\\rtf1\\uc1 \\u8364?5 \\u-3913?}"
                                              << QString::fromUtf8("\u20ac5 \uf0b7");
    QTest::newRow("line break") << "{\\rtf1 one\\line two}" << "one\ntwo";
    QTest::newRow("plain text") << "just text" << "just text";
    QTest::newRow("nothing shown") << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 \\par }" << "";
    QTest::newRow("unclosed group") << "{\\rtf1 abc{\\fonttbl{\\f0 Arial;}" << "abc";
}

void TestPtkItems::annotationText()
{
    QFETCH(QString, rtf);
    CAnnoItem item(QString(), true, rtf, QRect(0, 0, 100, 50), false, false, QString(), nullptr);
    item.convertRTFFile();
    QTEST(item.m_DisplayText, "expected");
    QCOMPARE(item.m_Rtf, rtf);
}

void TestPtkItems::annotationDraw_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("translucent");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("colour text") << "A8FFFF" << false << false << QColor(168, 255, 255);
    QTest::newRow("with #") << "#80ff" << false << false << QColor(0, 128, 255);
    QTest::newRow("empty is the default blue") << "" << false << false << QColor(0, 128, 255);
    QTest::newRow("not a number is black") << "xyz" << false << false << QColor(0, 0, 0);
    QTest::newRow("transparent") << "A8FFFF" << true << false << QColor(Qt::white);
    QTest::newRow("transparent wins over translucent") << "0" << true << true << QColor(Qt::white);
    QTest::newRow("translucent") << "0" << false << true << QColor(127, 127, 127);
}

void TestPtkItems::annotationDraw()
{
    QFETCH(QString, colour);
    QFETCH(bool, transparent);
    QFETCH(bool, translucent);
    QFETCH(QColor, expected);

    CAnnoItem item(colour, true, QString(), QRect(10, 10, 40, 20), transparent, translucent, QString(), nullptr);
    QImage page = itemsPage(60, 40);
    {
        QPainter painter(&page);
        item.Draw(painter, 60, 40);
    }
    QCOMPARE(item.m_AreaWidth, 60);
    QCOMPARE(item.m_AreaHeight, 40);
    const QColor inside = page.pixelColor(30, 20);
    QVERIFY2(qAbs(inside.red() - expected.red()) <= 2 && qAbs(inside.green() - expected.green()) <= 2
                 && qAbs(inside.blue() - expected.blue()) <= 2,
             qPrintable(inside.name()));
    QCOMPARE(page.pixel(9, 20), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(50, 20), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(30, 30), qRgb(255, 255, 255));
}

void TestPtkItems::annotationTextStaysInBox()
{
    const QString rtf = QStringLiteral("{\\rtf1 WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW}");
    CAnnoItem item(QString(), true, rtf, QRect(20, 20, 60, 40), true, false, QString(), nullptr);
    item.convertRTFFile();
    QImage page = itemsPage(100, 100);
    {
        QPainter painter(&page);
        item.Draw(painter, 100, 100);
    }
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) > 128)
                continue;
            if (item.m_CurrentBound.contains(x, y))
                ++inside;
            else
                ++outside;
        }
    }
    QVERIFY(inside > 20);
    QCOMPARE(outside, 0);
}

BREVADO_TEST_CLASS(TestPtkItems)

#include "tst_ptkitems.moc"
