#include "testsupport/TestSupport.h"

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include "annotation/RtfWriter.h"
#include "filecommands/CoverPage.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CItem.h"
#include "ptkpage/CpwPtk.h"
#include "ptkpage/RtfShownText.h"
#include "ptkpage/TitleColour.h"
#include "ptkpage/CUtil.h"
#include "testsupport/Files.h"

using TestSupport::readFile;
using TestSupport::writeFile;

// The cover page made from the template: where it goes, what the marker
// becomes, that an existing cover stays, and that no name can add an item to
// the page. Each test runs in a program folder of its own, whose System/
// holds the template it needs.
class TestCoverPage : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_Dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_Dir->isValid());
        m_SavedCurrent = QDir::currentPath();
        QVERIFY(QDir().mkpath(path("program/System")));
        QVERIFY(QDir().mkpath(path("P/Holiday")));
        QVERIFY(QDir::setCurrent(path("program")));
    }

    void cleanup()
    {
        QDir::setCurrent(m_SavedCurrent);
        m_Dir.reset();
        QFile::remove(documentsCover());
    }

    void writesTheTemplateWithTheName_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folderAlbum");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("shown");

        QTest::newRow("book") << "P" << "Trip" << false << "P/Trip_opf_files/_fdname.ptk" << "Trip";
        QTest::newRow("book, folder with separator, dotted name")
            << "P/" << "My.Trip" << false << "P/My.Trip_opf_files/_fdname.ptk" << "My.Trip";
        QTest::newRow("folder album with separator")
            << "P/Holiday/" << "" << true << "P/Holiday/brvdo_opf_files/_fdname.ptk" << "Holiday";
        QTest::newRow("folder album") << "P/Holiday" << "" << true << "P/Holiday/brvdo_opf_files/_fdname.ptk"
                                      << "Holiday";
        QTest::newRow("RTF's own characters escaped")
            << "P" << "a{b}\\c" << false << "P/a{b}\\c_opf_files/_fdname.ptk" << "a\\{b\\}\\\\c";
    }

    // Empty lines go, blanks around text stay, only the first marker of a
    // line is replaced, and every line ends in CR LF, the last one too.
    void writesTheTemplateWithTheName()
    {
        QFETCH(QString, dir);
        QFETCH(QString, name);
        QFETCH(bool, folderAlbum);
        QFETCH(QString, target);
        QFETCH(QString, shown);
        QVERIFY(writeFile(templatePath(), "A ##Folder Name## B\n\n##Folder Name## and ##Folder Name##\r\n"
                                          "\r\n  \nplain line  \n##folder name##"));

        CreateCoverPtkFile(path(dir), name, folderAlbum);

        const QString expected = QStringLiteral("A %1 B\r\n%1 and ##Folder Name##\r\n  \r\nplain line  \r\n"
                                                "##folder name##\r\n")
                                     .arg(shown);
        QCOMPARE(QString::fromUtf8(readFile(path(target))), expected);
    }

    void anExistingCoverIsNeverRewritten()
    {
        QVERIFY(writeFile(templatePath(), "##Folder Name##\n"));
        QVERIFY(QDir().mkpath(path("P/Trip_opf_files")));
        const QByteArray mine("edited by hand, no marker and no CR LF");
        QVERIFY(writeFile(path("P/Trip_opf_files/_fdname.ptk"), mine));

        CreateCoverPtkFile(path("P"), QStringLiteral("Trip"), false);
        CreateCoverPtkFile(path("P"), QStringLiteral("Trip"), false);

        QCOMPARE(readFile(path("P/Trip_opf_files/_fdname.ptk")), mine);
        QVERIFY(!QFileInfo::exists(documentsCover()));
    }

    // The companion folder is made one level only: under a missing parent
    // it cannot be, and the cover replaces the one in Documents.
    void withoutItsFolderTheCoverGoesToDocuments()
    {
        QVERIFY(writeFile(templatePath(), "##Folder Name##\n"));
        QVERIFY(QDir().mkpath(QFileInfo(documentsCover()).path()));
        QVERIFY(writeFile(documentsCover(), "an older cover"));

        CreateCoverPtkFile(path("P/missing/deeper"), QStringLiteral("Trip"), false);

        QVERIFY(!QFileInfo::exists(path("P/missing")));
        QCOMPARE(readFile(documentsCover()), QByteArray("Trip\r\n"));
    }

    void withoutTheTemplateNothingIsWritten()
    {
        CreateCoverPtkFile(path("P"), QStringLiteral("Trip"), false);
        CreateCoverPtkFile(path("P/Holiday"), QString(), true);

        QVERIFY(!QFileInfo::exists(path("P/Trip_opf_files/_fdname.ptk")));
        QVERIFY(!QFileInfo::exists(path("P/Holiday/brvdo_opf_files/_fdname.ptk")));
        QVERIFY(!QFileInfo::exists(documentsCover()));
    }

    void aNameNeverAddsAnItem_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");

        // A book name holding "/" names no folder that can be made: that
        // cover lands in Documents.
        const QString closing = QStringLiteral("}</RTF></DIV><IMG SRC=\"x.jpg\">");
        QTest::newRow("book name closing the box") << "P" << closing << closing;
        QTest::newRow("book name over several lines")
            << "P" << QStringLiteral("a\r\n</RTF>\n</DIV>\n<DIV STYLE=\"top:0;left:0;width:9;height:9\">\r\n<RTF>")
            << QStringLiteral("a\n</RTF>\n</DIV>\n<DIV STYLE=\"top:0;left:0;width:9;height:9\">\n<RTF>");
        const QString opening = QStringLiteral("{}<IMG SRC=\"x.jpg\">\n<A HREF=\"y.htm\">");
        QTest::newRow("folder name opening a picture") << opening << QString() << opening;
        const QString unicode = QStringLiteral("\u00c5lesund \u2014 \u5317 \U0001F30A");
        QTest::newRow("folder name beyond ASCII") << unicode << QString() << unicode;
    }

    // Read back through the page reader, the cover built from the program's
    // own template holds exactly the template's items, and its title shows
    // the name as it is.
    void aNameNeverAddsAnItem()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        const bool folderAlbum = name.isEmpty();
        const QString cover = folderAlbum ? path(folder + QStringLiteral("/brvdo_opf_files/_fdname.ptk"))
                                          : documentsCover();
        QVERIFY(QFile::copy(TestSupport::workingFolder() + QStringLiteral("/System/_fdname.ptk"), templatePath()));
        QVERIFY(QDir().mkpath(path(folder)));

        CreateCoverPtkFile(path(folder), name, folderAlbum);
        QVERIFY2(QFileInfo::exists(cover), qPrintable(cover));

        CpwPtk original(nullptr);
        original.OpenPtkFile(templatePath());
        QVERIFY(original.ItemCount() > 0);
        CpwPtk page(nullptr);
        page.OpenPtkFile(cover);
        QVERIFY(!page.m_InvalidPage);
        QCOMPARE(page.ItemCount(), original.ItemCount());
        for (int key = 0; key < page.ItemCount(); ++key) {
            QCOMPARE(page.Item(key)->m_Type, original.Item(key)->m_Type);
            QCOMPARE(page.Item(key)->m_CurrentBound, original.Item(key)->m_CurrentBound);
        }
        QCOMPARE(page.Item(0)->m_Type, int(CItem::eAnnotation));
        QCOMPARE(RtfShownText(static_cast<CAnnoItem*>(page.Item(0))->m_Rtf), shown);
    }

    // The escaping on its own: what reaches the page file and how it reads.
    void nameAsRtf_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rtf");

        QTest::newRow("plain") << "Trip 2024" << "Trip 2024";
        QTest::newRow("braces and backslash") << "{a}\\b" << "\\{a\\}\\\\b";
        QTest::newRow("space after a brace stays") << "{a} b\\ c" << "\\{a\\u125\\'7d b\\u92\\'5c c";
        QTest::newRow("angle brackets") << "<DIV>" << "\\u60\\'3cDIV>";
        QTest::newRow("line ends, one break each") << "a\r\nb\nc\rd" << "a\\par b\\par c\\par d";
        QTest::newRow("tab") << QStringLiteral("a\tb") << "a\\tab b";
        QTest::newRow("beyond ASCII") << QString::fromUtf8("\xc3\xa9\xe2\x80\x94\xe6\x97\xa5")
                                      << "\\u233\\'e9\\u8212\\'97\\u26085\\'3f";
        QTest::newRow("non-breaking hyphen, a space after it") << QStringLiteral("a\u2011b\u2011 c")
                                                              << "a\\_b\\_\\u32\\'20c";
        QTest::newRow("beyond the 16-bit range, as two halves") << QStringLiteral("\U0001F30A")
                                                                 << "\\u-10180\\'3f\\u-8438\\'3f";
    }

    void nameAsRtf()
    {
        QFETCH(QString, name);
        QFETCH(QString, rtf);
        QCOMPARE(RtfWriter::EscapeText(name), rtf);
        QString expectedShown = name;
        expectedShown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QCOMPARE(RtfShownText(QStringLiteral("{\\rtf1 ") + rtf + QLatin1Char('}')), expectedShown);
    }

    // The program's own cover page over every cover it offers (the built-in
    // one and each theme of the preferences): the album's name reads, with
    // a contrast of 4.5 : 1 at least against the cover under it, and keeps
    // the template's pale gold where that reads.
    void theTitleReadsOnEveryCover_data()
    {
        QTest::addColumn<QString>("cover");
        QTest::newRow("built-in") << QStringLiteral("System/FrontCover.jpg");
        for (const char* theme : {"Default", "Beige", "Flowery", "Fur", "Metallic", "Purple", "Techno", "Wrigger"})
            QTest::newRow(theme) << QStringLiteral("Template/cf%1.jpg").arg(QLatin1String(theme));
    }

    void theTitleReadsOnEveryCover()
    {
        QFETCH(QString, cover);
        const QString runtime = TestSupport::runtimeFolder();
        const QImage picture(runtime + QLatin1Char('/') + cover);
        QVERIFY(!picture.isNull());
        // The cover as the book shows it: its picture stretched over a
        // portrait cover, the 800 x 600 page across its middle.
        const QImage ground = picture.scaled(800, 800 * picture.height() / picture.width(), Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_RGB32);

        QFile templateFile(runtime + QStringLiteral("/System/_fdname.ptk"));
        QVERIFY(templateFile.open(QIODevice::ReadOnly));
        QTextStream stream(&templateFile);
        QStringList lines;
        CUtil::LoadFromStream(stream, lines);
        const QString titled = path(QStringLiteral("titled.ptk"));
        const QString bare = path(QStringLiteral("bare.ptk"));
        QVERIFY(CUtil::SaveToFile(CoverPageLines(lines, QStringLiteral("Summer Trip")), titled));
        QVERIFY(CUtil::SaveToFile(CoverPageLines(lines, QString()), bare));
        const QImage withTitle = CpwPtk::GetPtkImage(titled, &ground, QSize(800, 600)).convertToFormat(QImage::Format_RGB32);
        const QImage without = CpwPtk::GetPtkImage(bare, &ground, QSize(800, 600)).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(withTitle.size(), without.size());

        // The title's colour: the commonest among the pixels the name
        // changed, the insides of its letters.
        QHash<QRgb, int> counts;
        QRect letters;
        for (int y = 0; y < withTitle.height(); ++y) {
            for (int x = 0; x < withTitle.width(); ++x) {
                if (withTitle.pixel(x, y) == without.pixel(x, y))
                    continue;
                ++counts[withTitle.pixel(x, y)];
                letters |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY(!counts.isEmpty());
        QRgb title = counts.constBegin().key();
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
            if (it.value() > counts.value(title))
                title = it.key();
        }
        const QColor under = MeanColour(without, letters);
        const double contrast = ContrastRatio(QColor::fromRgb(title), under);
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3").arg(QColor::fromRgb(title).name(),
                                                                                  under.name()).arg(contrast)));
        if (ContrastRatio(QColor::fromRgb(CoverTitleGold), under) >= 4.5)
            QCOMPARE(QColor::fromRgb(title), QColor::fromRgb(CoverTitleGold));
    }

private:
    QString path(const QString& relative) const { return m_Dir->filePath(relative); }
    QString templatePath() const { return path(QStringLiteral("program/System/_fdname.ptk")); }
    static QString documentsCover() { return QDir::homePath() + QStringLiteral("/Documents/_fdname.ptk"); }

    std::unique_ptr<QTemporaryDir> m_Dir;
    QString m_SavedCurrent;
};

BREVADO_TEST_CLASS(TestCoverPage)

#include "tst_coverpage.moc"
