/*
 * Lays out contents and index pages from an album built in memory and checks them as widgets, as
 * pixels and as printed text. A test usually fills m_Main through addPages, makes a list that
 * listens to it, and has makePage build a page widget with its on-screen part on m_View. Layout
 * happens in GetNumPages, so measures are set before that call, and it is called again when pages
 * are added later. Screen drawing is read back from rasters, printing from a device that records
 * texts. init and cleanup rebuild the album and reset the static batch and cursor state around
 * each test.
 */
#include "testsupport/TestSupport.h"

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextItem>
#include <QWidget>

#include "Kernel/CMacCursor.h"
#include "Kernel/CustomEvents.h"
#include "flipview/CFlipImage.h"
#include "flipview/CP.h"
#include "model/CBatch.h"
#include "model/CContent.h"
#include "model/CContentUrl.h"
#include "model/PageMediaTypes.h"
#include "pagekinds/CIndexContent.h"
#include "pagekinds/CIndexWidget.h"
#include "pagekinds/CLineEdit.h"
#include "pagekinds/CToc.h"
#include "pagekinds/CTocContent.h"
#include "pagekinds/CTocWidget.h"
#include "pagekinds/CpfIndex.h"
#include "pagekinds/CpfToc.h"
#include "pagekinds/CwIndex.h"
#include "pagekinds/CwToc.h"
#include "testsupport/Pixels.h"

namespace {

// A list content that counts how often it lets its page objects go.
template <class Base>
class TocCounting : public Base
{
public:
    using Base::Base;
    // Counts first and then lets the base do its work, so the list under test behaves as it would
    // without the counter.
    void FlushPages() override
    {
        ++m_Flushes;
        Base::FlushPages();
    }
    int m_Flushes = 0;
};

// One text a painter drew: the text, its font and its baseline origin.
struct TocDrawn
{
    QString text;
    int pixelSize;
    int weight;
    QPointF at;
};

// A paint device that keeps the texts drawn on it instead of pixels, so that
// printing can be checked for its texts, fonts and places.
class TocRecordingEngine : public QPaintEngine
{
public:
    // Claiming all features keeps QPainter from emulating the ones an engine lacks, so its calls
    // arrive here directly.
    TocRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // State changes are dropped, so recorded points are in the painter's own coordinates; a
    // transform set on the painter would not show in them.
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // pixelSize() is -1 for a font sized in points. Tests that compare sizes therefore give
        // their painter a pixel size before printing.
        m_Drawn.append({item.text(), item.font().pixelSize(), item.font().weight(), p});
    }
    Type type() const override { return QPaintEngine::User; }

    QList<TocDrawn> m_Drawn;
};

// Lends one engine to whichever painter opens the device. The engine does not clear its list when
// painting begins, so texts from several painters on one device add up in drawing order; a test
// that wants a fresh list makes a new device.
class TocRecordingDevice : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return &m_Engine; }
    const QList<TocDrawn>& drawn() const { return m_Engine.m_Drawn; }
    QStringList texts() const
    {
        QStringList all;
        for (const TocDrawn& d : m_Engine.m_Drawn)
            all << d.text;
        return all;
    }

protected:
    // Describes a square of 4000 pixels at 96 dpi with a device pixel ratio of 1, roomy enough for
    // the largest print area used here, which ends at 610 by 1520.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 4000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 1000;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        // Qt divides this value by the same scale to get the ratio, so returning the scale itself
        // means exactly 1.
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    // Mutable because paintEngine() is const in Qt's interface but has to give out a pointer
    // through which the engine can be changed.
    mutable TocRecordingEngine m_Engine;
};

// The pixels of a raster that are not white, as a bounding box.
QRect tocInk(const QImage& image, const QRect& within = QRect())
{
    // A null rectangle stands for the whole image. The result is in the image's coordinates, not
    // relative to within, and is null when nothing but white was found, which callers use to check
    // that an area is blank.
    const QRect area = within.isNull() ? image.rect() : within.intersected(image.rect());
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // The mask takes off the top byte, so white counts as white whatever is stored in its
            // alpha.
            if ((TestSupport::StoredPixel(image, x, y) & 0xFFFFFFu) != 0xFFFFFFu)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The book view a list page lies on: it keeps the texts of the page turns
// posted to it.
class TocTestView : public QWidget
{
public:
    QStringList m_Turns;

protected:
    void customEvent(QEvent* event) override
    {
        // Turns arrive as posted events, so m_Turns stays empty until posted events are delivered.
        // Custom events of another type are passed over.
        if (const auto* turn = dynamic_cast<const CCustomEvent*>(event))
            m_Turns << turn->m_Text;
    }
};

// Keeps what a widget repaints.
class TocPaintSpy : public QObject
{
public:
    QRegion m_Painted;
    int m_Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Regions are united because one change may be repainted in several events. Returning
            // false below lets the widget go on to paint itself.
            m_Painted += static_cast<QPaintEvent*>(event)->region();
            ++m_Paints;
        }
        return false;
    }
};

} // namespace

// The contents and index pages: their page counts and layouts, the lines'
// texts and colours, what goes onto the book's raster and into print, and
// the lines' answers to the mouse.
class TstTocIndex : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tocPageCount_data();
    void tocPageCount();
    void tocLinesFillTheirPages();
    void sameSizeFlushesNothing();
    void tocHeadingOnTheFirstPageOnly();

    void displayedName_data();
    void displayedName();
    void leadersEndAtTheRightEdge_data();
    void leadersEndAtTheRightEdge();
    void lineTexts();
    void colours_data();
    void colours();
    void rasterTakesThePreparedPicture();

    void clicks_data();
    void clicks();
    void hoverFramesOneLineAtATime();
    void renameFieldAndCursors();

    void indexOrder_data();
    void indexOrder();
    void indexOrderIsTheExchangeSorts();
    void indexColumns();
    void headingStaysLastInItsColumn();
    void indexOwnContentKeepsItsPlace();
    void emptyIndexShowsTheTitle();
    void indexTitleAndHeadingsOnScreen();

    void printContentsAtScaleTwo();
    void printIndexAtScaleTwo();
    void emptyPagePrintsNothing_data();
    void emptyPagePrintsNothing();

private:
    // Page files of the main content with these names, numbered from 5.
    void addPages(const QStringList& names);
    QStringList numberedNames(int count, const QString& prefix = QStringLiteral("p")) const;
    template <class Content>
    Content* makeList(const QString& name, const QString& mediaType);
    // A contents of rows 20 high (text 12) for pages of width x height.
    TocCounting<CTocContent>* makeToc(int width, int height);
    // An index with the given measures for pages of width x height.
    TocCounting<CIndexContent>* makeIndex(int width, int height, int hh = 20, int le = 14);
    // The page widget of page index of list, width x height, with its
    // on-screen widget on the view.
    template <class PageWidget>
    PageWidget* makePage(IContent* list, int index, int width, int height);
    static void mouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers keys,
                      QPoint p);

    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<TocTestView> m_View;
    CContent* m_Main = nullptr;
    // The test holds one reference to each of these lists, taken in makeList and given back in
    // cleanup.
    QList<CContentUrl*> m_Lists;
    // Owned by the test: cleanup deletes them before the view and the lists they were made from.
    QList<CPluginPageWidget*> m_PageWidgets;
    CpfToc m_TocKind;
    CpfIndex m_IndexKind;
};

void TstTocIndex::init()
{
    // The batch and cut lists are static and outlive a test object, so they are emptied both here
    // and in cleanup; a leftover entry could colour the lines of the next test.
    CBatch::Clear();
    CMacCursor::CreateState();
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
    m_Main = new CContent(QStringLiteral("main"), nullptr);
    // This reference keeps m_Main alive for the whole test; cleanup gives it back.
    m_Main->_AddRef();
    m_View = std::make_unique<TocTestView>();
    m_View->resize(800, 600);
}

void TstTocIndex::cleanup()
{
    // Goes from the dependents to what they depend on: page widgets, then the view, then the
    // lists, then the main content. std::exchange empties each member first, so no dangling
    // pointers stay in it.
    qDeleteAll(std::exchange(m_PageWidgets, {}));
    m_View.reset();
    for (CContentUrl* list : std::exchange(m_Lists, {})) {
        // Taken off before its reference is given back, so that m_Main is not left with a pointer
        // to a list that may be gone. The cast is needed because m_Lists holds the lists as
        // CContentUrl, while makeList registered them as listeners.
        m_Main->RemoveListener(dynamic_cast<IContentListener*>(list));
        list->CContent::_Release();
    }
    m_Main->_Release();
    m_Main = nullptr;
    CBatch::Clear();
    CMacCursor::UnsetCursor();
    CMacCursor::DestroyState();
    m_Dir.reset();
}

void TstTocIndex::addPages(const QStringList& names)
{
    for (const QString& name : names) {
        const QString path = m_Dir->filePath(name);
        auto* node = new CContentUrl(path, QString(), path, QStringLiteral("application/x-ptk"), QString(), nullptr);
        // The number is worked out before the page is added, so the first page gets 5, the second
        // 6, and a later call carries on from there. Only paths are made; no picture files are
        // written.
        node->setAuxData(5 + m_Main->GetContentCount());
        m_Main->AddContent(node, true);
    }
}

QStringList TstTocIndex::numberedNames(int count, const QString& prefix) const
{
    QStringList names;
    // Padding to three digits, as in p000.jpg and p012.jpg, makes the order of the names the same
    // as the order of the numbers.
    for (int i = 0; i < count; ++i)
        names << prefix + QStringLiteral("%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
    return names;
}

template <class Content>
Content* TstTocIndex::makeList(const QString& name, const QString& mediaType)
{
    const QString path = m_Dir->filePath(name);
    auto* list = new Content(path, QString(), path, mediaType, QString(), nullptr);
    list->CContent::_AddRef();
    m_Lists << list;
    // Registering as a listener is the one link made here between the list and m_Main. Pages added
    // before this point are listed too, since most tests add theirs first.
    m_Main->AddListener(list);
    return list;
}

TocCounting<CTocContent>* TstTocIndex::makeToc(int width, int height)
{
    auto* toc = makeList<TocCounting<CTocContent>>(QStringLiteral("album.toc"), kTocMediaType);
    // Has to be set before GetNumPages, which lays out with it: text 12 high gives rows of 20.
    // That first layout also accounts for the one flush a new list has on its counter.
    toc->m_TextHeight = 12;
    toc->GetNumPages(width, height);
    return toc;
}

TocCounting<CIndexContent>* TstTocIndex::makeIndex(int width, int height, int hh, int le)
{
    auto* index = makeList<TocCounting<CIndexContent>>(QStringLiteral("album.idx"), kIndexMediaType);
    // Both measures must be in place before the first layout. With the defaults, index lines stand
    // 14 + 12 = 26 apart.
    index->m_Hh = hh;
    index->m_Le = le;
    index->GetNumPages(width, height);
    return index;
}

template <class PageWidget>
PageWidget* TstTocIndex::makePage(IContent* list, int index, int width, int height)
{
    auto* page = new PageWidget(list->GetPage(nullptr, 7 + index, index), index);
    page->setGeometry(0, 0, width, height);
    m_PageWidgets << page;
    // m_OnScreen is looked at only after this call and may still be null, in which case the page
    // is used without it. Moving the on-screen widget onto m_View puts it under the widget that
    // collects page turns.
    page->BeforeLoading();
    if (auto* onScreen = page->m_OnScreen.data()) {
        onScreen->setParent(m_View.get());
        onScreen->setGeometry(0, 0, width, height);
    }
    return page;
}

void TstTocIndex::mouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers keys,
                        QPoint p)
{
    QMouseEvent event(type, QPointF(p), QPointF(widget->mapToGlobal(p)), button,
                      type == QEvent::MouseMove ? Qt::NoButton : button, keys);
    // Sent rather than posted, so the widget has answered by the time this returns. The point is
    // in the widget's own coordinates.
    QCoreApplication::sendEvent(widget, &event);
}

// ---------------------------------------------------------------------------
// Contents layout

void TstTocIndex::tocPageCount_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("expected");
    // Rows 20 high: 500 holds 25 lines, 22 below the heading.
    QTest::newRow("60 lines") << 60 << 500 << 3;
    // An album without pages still has one contents page, for the heading.
    QTest::newRow("none") << 0 << 500 << 1;
    // The heading takes 46 pixels, and (500 - 46) / 20 leaves 22 whole rows. The 60 lines above
    // split into 22, 25 and 13, hence three pages; a 23rd line is enough for a second page.
    QTest::newRow("first page full") << 22 << 500 << 1;
    QTest::newRow("one more") << 23 << 500 << 2;
    // 60 holds three rows, but below the heading 14 pixels are left and no row fits. The first
    // page carries the heading alone and the four lines take two more pages.
    QTest::newRow("first page holds none") << 4 << 60 << 3;
    // No row fits on any page here, so dividing the lines by the rows of a page would divide by
    // zero. The answer has to be one page, as for no height at all.
    QTest::newRow("lower than a row") << 5 << 10 << 1;
    QTest::newRow("no height") << 5 << 0 << 1;
}

void TstTocIndex::tocPageCount()
{
    QFETCH(int, pages);
    QFETCH(int, height);
    QFETCH(int, expected);

    addPages(numberedNames(pages));
    CTocContent* toc = makeToc(300, height);
    QCOMPARE(toc->GetNumPages(300, height), expected);
}

void TstTocIndex::tocLinesFillTheirPages()
{
    addPages(numberedNames(60));
    CTocContent* toc = makeToc(300, 500);
    QCOMPARE(toc->m_TocPerPg, 25);
    QCOMPARE(toc->FirstPageLines(), 22);

    // One entry for each page, 60 in sum, which listed confirms after the loop.
    const QList<int> lines{22, 25, 13};
    int listed = 0;
    for (int k = 0; k < lines.size(); ++k) {
        auto* list = qobject_cast<CTocWidget*>(makePage<CwToc>(toc, k, 300, 500)->m_OnScreen.data());
        QVERIFY(list != nullptr);
        QCOMPARE(list->m_ChildList.size(), lines.at(k));
        for (int j = 0; j < list->m_ChildList.size(); ++j) {
            CIdxObject* line = list->m_ChildList.at(j);
            // The first page's rows start below the 46 pixels of heading, later ones at the top.
            // The 22nd row ends at 46 + 22 x 20 = 486; one more would end at 506, past the page's
            // 500. Rows are 2 pixels narrower than the page.
            QCOMPARE(line->rect(), QRect(0, (k == 0 ? 46 : 0) + 20 * j, 298, 20));
            // Lines follow the album's order across the pages.
            QCOMPARE(line->GetPageNo(), 5 + listed);
            ++listed;
        }
    }
    QCOMPARE(listed, 60);
}

void TstTocIndex::sameSizeFlushesNothing()
{
    addPages(numberedNames(3));
    TocCounting<CTocContent>* toc = makeToc(300, 500);
    TocCounting<CIndexContent>* index = makeIndex(300, 500);
    QCOMPARE(toc->m_Flushes, 1);
    QCOMPARE(index->m_Flushes, 1);

    // A page added since: the index lays out again even at the same size.
    addPages({QStringLiteral("zebra.jpg")});
    // The contents answers from its earlier layout. The index takes in the new page, which sorts
    // last under Z, but keeps its page objects: laying out again and flushing are separate steps.
    QCOMPARE(toc->GetNumPages(300, 500), 1);
    QCOMPARE(index->GetNumPages(300, 500), 1);
    QCOMPARE(toc->m_Flushes, 1);
    QCOMPARE(index->m_Flushes, 1);
    QCOMPARE(index->m_Items.last()->m_Name, QStringLiteral("zebra.jpg"));

    // One list changes in height alone and the other in width alone; either is enough to let the
    // page objects go.
    toc->GetNumPages(300, 400);
    index->GetNumPages(301, 500);
    QCOMPARE(toc->m_Flushes, 2);
    QCOMPARE(index->m_Flushes, 2);
    // Half of 301 rounded down is 150, less 1 gives 149, just as a width of 400 gives columns of
    // 199.
    QCOMPARE(index->m_ColW, 149);
}

void TstTocIndex::tocHeadingOnTheFirstPageOnly()
{
    // The second page of a contents whose first page takes every line.
    addPages(numberedNames(2));
    CTocContent* toc = makeToc(300, 500);
    for (int k = 0; k < 2; ++k) {
        CwToc* page = makePage<CwToc>(toc, k, 300, 500);
        CFlipImage raster(340, 540);
        QVERIFY(page->DrawOnTo(&raster, QPoint(20, 20), nullptr) != 0);
        // The raster has a margin of 20 around the page. This band covers the upper margin and the
        // heading's 46 rows and stops at row 65; the first line starts at row 66, so its ink
        // cannot be taken for the heading's.
        const QRect band = tocInk(*raster.GetImage(), QRect(0, 0, 340, 20 + 46));
        if (k == 1) {
            QVERIFY(band.isNull());
            continue;
        }
        // Centred on the page, its box 8 pixels down.
        QVERIFY(!band.isNull());
        QVERIFY(qAbs(band.center().x() - (20 + 150)) <= 2);
        QVERIFY(band.top() >= 28);
        QVERIFY(band.top() < 28 + page->m_Heading.height());
        QVERIFY(page->m_Heading.width() < 300);
    }
}

// ---------------------------------------------------------------------------
// Lines

void TstTocIndex::displayedName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("shown");
    // Two endings go here, .c as well as .jpg. The next row shows that a leading dot does not
    // count as the start of an ending, or the name would be empty.
    QTest::newRow("several dots") << QStringLiteral("a.b.c.jpg") << QStringLiteral("a.b");
    QTest::newRow("hidden") << QStringLiteral(".hidden.jpg") << QStringLiteral(".hidden");
    QTest::newRow("no extension") << QStringLiteral("readme") << QStringLiteral("readme");
    QTest::newRow("plain") << QStringLiteral("photo.jpg") << QStringLiteral("photo");
}

void TstTocIndex::displayedName()
{
    QFETCH(QString, file);
    QFETCH(QString, shown);

    addPages({file});
    QWidget parent;
    CToc line(&parent, m_Main->GetContent(0));
    QCOMPARE(line.DisplayName(), shown);
    // The number addPages gave to the first page, turned into text.
    QCOMPARE(line.PageText(), QStringLiteral("5"));
}

void TstTocIndex::leadersEndAtTheRightEdge_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("print");
    QTest::newRow("short name") << QStringLiteral("beach") << 300 << false;
    QTest::newRow("narrow line") << QStringLiteral("beach") << 90 << false;
    QTest::newRow("short name, print") << QStringLiteral("beach") << 600 << true;
    QTest::newRow("name too long") << QStringLiteral("a rather long name for a page") << 60 << false;
    QTest::newRow("name too long, print") << QStringLiteral("a rather long name for a page") << 60 << true;
}

void TstTocIndex::leadersEndAtTheRightEdge()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(bool, print);

    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the measured widths independent of the screen's resolution.
    font.setPixelSize(13);
    const QFontMetricsF metrics(font);
    const qreal nameWidth = CToc::TextWidth(metrics, name);
    const qreal room = width - nameWidth - 2;
    const QString line = CToc::LeaderLine(name, QStringLiteral("12"), metrics, room, print);

    const QString head = name + QStringLiteral(" ");
    QVERIFY(line.startsWith(head));
    QVERIFY(line.endsWith(QStringLiteral(".12")));
    // What is left after the name, its blank and the two digits of 12. The next check makes sure
    // that this stretch is nothing but dots.
    const int dots = int(line.size() - head.size() - 2);
    QCOMPARE(line.mid(head.size(), dots), QString(dots, QLatin1Char('.')));
    // With less than 40 pixels beside the name, leaders can no longer reach the edge and shrink to
    // a minimum: two dots on screen, one in print. The edge checks below do not apply then.
    if (nameWidth + 40 > width) {
        QCOMPARE(dots, print ? 1 : 2);
        return;
    }
    // Numbers end within one dot of the line's right edge less 2 pixels.
    // In print the measured blank is one wider than the one drawn.
    const qreal end = CToc::TextWidth(metrics, line) + (print ? CToc::TextWidth(metrics, QStringLiteral(" ")) : 0);
    const qreal dot = CToc::TextWidth(metrics, QStringLiteral("."));
    // Leaders come in whole dots, so the end may fall short by up to one dot but must not pass the
    // edge. For a width of 300 it lies between 298 less a dot and 298, with half a pixel allowed
    // for rounding.
    QVERIFY2(end < width - 2 + 0.5, qPrintable(QStringLiteral("%1 > %2").arg(end).arg(width - 2)));
    QVERIFY2(end >= width - 2 - dot - 0.5, qPrintable(QStringLiteral("%1 ends short of %2").arg(end).arg(width - 2)));
}

void TstTocIndex::lineTexts()
{
    addPages({QStringLiteral("beach.jpg")});
    // A plain CContent, not a CContentUrl, stands for a page that has no file behind it.
    auto* noFile = new CContent(QStringLiteral("x"), nullptr);
    noFile->_AddRef();
    QWidget parent;
    CToc index(&parent, m_Main->GetContent(0));
    // Style 1 writes name, comma and number, as the index does. withoutFile is left in the default
    // style, which draws leaders.
    index.m_IndexStyle = 1;
    index.setGeometry(0, 0, 200, 20);
    CToc bare(&parent, nullptr);
    bare.m_IndexStyle = 1;
    bare.setGeometry(0, 0, 200, 20);
    CToc withoutFile(&parent, noFile);
    withoutFile.setGeometry(0, 0, 200, 20);

    TocRecordingDevice screen;
    {
        // The painter has a block of its own so that painting has ended before the texts are read.
        QPainter painter(&screen);
        index.SetText(&painter, 0, 0, false);
        bare.SetText(&painter, 0, 0, false);
    }
    // A line without content still draws its comma on screen, with an empty name and number around
    // it. In print, below, it is left out, and the text has a blank before the comma.
    QCOMPARE(screen.texts(), QStringList({QStringLiteral("beach, 5"), QStringLiteral(", ")}));

    TocRecordingDevice printer;
    {
        QPainter painter(&printer);
        index.PrintToPrinter(&painter, QRect(0, 0, 400, 40), 2.0);
        bare.PrintToPrinter(&painter, QRect(0, 0, 400, 40), 2.0);
        withoutFile.PrintToPrinter(&painter, QRect(0, 0, 400, 40), 2.0);
    }
    // Lines without a page file print nothing.
    QCOMPARE(printer.texts(), QStringList({QStringLiteral("beach , 5")}));

    // On screen a line without a file still shows its leaders.
    TocRecordingDevice leaders;
    {
        QPainter painter(&leaders);
        withoutFile.SetText(&painter, 0, 0, false);
    }
    QCOMPARE(leaders.drawn().size(), 1);
    QVERIFY(leaders.drawn().first().text.startsWith(QStringLiteral(" ..")));
    noFile->_Release();
}

void TstTocIndex::colours_data()
{
    QTest::addColumn<bool>("batch");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("plain") << false << false << qRgb(0, 0, 0);
    QTest::newRow("batch") << true << false << qRgb(0, 0, 255);
    QTest::newRow("cut") << false << true << qRgb(255, 0, 255);
    // A page that is in both lists takes the colour of the cut list.
    QTest::newRow("both") << true << true << qRgb(255, 0, 255);
}

void TstTocIndex::colours()
{
    QFETCH(bool, batch);
    QFETCH(bool, cut);
    QFETCH(QRgb, colour);

    addPages({QStringLiteral("beach.jpg")});
    IContent* page = m_Main->GetContent(0);
    if (batch)
        CBatch::m_BatchSelected << page;
    if (cut)
        CBatch::m_CutList << page;
    QWidget parent;
    CToc line(&parent, page);
    line.setGeometry(0, 0, 200, 20);

    QImage image(210, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(14);
    // Antialiasing would blend the letters' edges with the white ground and give many shades;
    // without it the pixels hold the text colour and white, so the set of colours can be compared
    // exactly.
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(Qt::black);
    line.SetText(&painter, 0, 0, false);
    // SetText changes the pen for its own colour and has to put the old one back, or the next line
    // drawn with this painter would take it over.
    QCOMPARE(painter.pen().color(), QColor(Qt::black));
    painter.end();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) & 0xFFFFFFu);
    }
    colours.remove(0xFFFFFFu);
    QCOMPARE(colours, QSet<QRgb>({colour & 0xFFFFFFu}));
}

void TstTocIndex::rasterTakesThePreparedPicture()
{
    addPages(numberedNames(3));
    CTocContent* toc = makeToc(300, 500);
    CwToc* page = makePage<CwToc>(toc, 0, 300, 500);
    auto* list = qobject_cast<CIdxWidget*>(page->m_OnScreen.data());
    auto* first = qobject_cast<CToc*>(list->m_ChildList.first());
    // The picture is there before anything has been drawn: it is made along with the line.
    QVERIFY(!first->m_Picture.isNull());

    CFlipImage before(300, 500);
    page->DrawOnTo(&before, QPoint(0, 0), nullptr);
    const QRect line = first->rect();
    const QImage pasted = before.GetImage()->copy(line);
    for (int y = 0; y < line.height(); ++y) {
        for (int x = 0; x < line.width(); ++x) {
            const quint32 source = TestSupport::StoredPixel(first->m_Picture, x, y);
            // White pixels of the picture are left out when pasting, so the raster's own white
            // shows there. Others arrive with an empty top byte, because the raster stores none of
            // the picture's alpha.
            const quint32 expected = (source & 0xFFFFFFu) == 0xFFFFFFu ? CFlipImage::White : source & 0xFFFFFFu;
            QCOMPARE(TestSupport::StoredPixel(pasted, x, y), expected);
        }
    }
    // Without ink the pixel comparison would succeed on two blank areas and prove nothing.
    QVERIFY(!tocInk(pasted).isNull());

    // The raster keeps the picture made with the line: a later cut, which the
    // screen shows at once, changes nothing there until the line is made anew.
    CBatch::m_CutList << first->m_pContent;
    CFlipImage after(300, 500);
    page->DrawOnTo(&after, QPoint(0, 0), nullptr);
    QCOMPARE(*after.GetImage(), *before.GetImage());
}

// ---------------------------------------------------------------------------
// The mouse

void TstTocIndex::clicks_data()
{
    // taken is what HandleMouseClick returns, turns is whether a page turn reaches the view. In
    // these rows only a plain left click inside the line turns the page. Right clicks and clicks
    // with a modifier are taken even outside the line, so a plain left click outside is the one
    // case passed on.
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("keys");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("turns");
    QTest::newRow("left inside") << int(Qt::LeftButton) << int(Qt::NoModifier) << true << true << true;
    QTest::newRow("left outside") << int(Qt::LeftButton) << int(Qt::NoModifier) << false << false << false;
    QTest::newRow("right inside") << int(Qt::RightButton) << int(Qt::NoModifier) << true << true << false;
    QTest::newRow("right outside") << int(Qt::RightButton) << int(Qt::NoModifier) << false << true << false;
    QTest::newRow("control") << int(Qt::LeftButton) << int(Qt::ControlModifier) << true << true << false;
    QTest::newRow("meta outside") << int(Qt::LeftButton) << int(Qt::MetaModifier) << false << true << false;
    QTest::newRow("shift inside") << int(Qt::LeftButton) << int(Qt::ShiftModifier) << true << true << false;
}

void TstTocIndex::clicks()
{
    QFETCH(int, button);
    QFETCH(int, keys);
    QFETCH(bool, inside);
    QFETCH(bool, taken);
    QFETCH(bool, turns);

    addPages(numberedNames(2));
    CTocContent* toc = makeToc(300, 500);
    auto* list = qobject_cast<CIdxWidget*>(makePage<CwToc>(toc, 0, 300, 500)->m_OnScreen.data());
    CIdxObject* second = list->m_ChildList.at(1);
    // The point (5, 5) lies in the heading's 46 rows, above both lines; the second line covers
    // rows 66 to 85.
    const QPoint p = inside ? second->rect().center() : QPoint(5, 5);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), QPointF(p), Qt::MouseButton(button), Qt::NoButton,
                        Qt::KeyboardModifiers(keys));
    QCOMPARE(second->HandleMouseClick(&release), taken);
    // The turn is posted, not sent, so nothing would be in m_Turns without delivering it here. The
    // text is the second page's number, 5 + 1.
    QCoreApplication::sendPostedEvents(m_View.get());
    QCOMPARE(m_View->m_Turns, turns ? QStringList{QStringLiteral("6")} : QStringList());
}

void TstTocIndex::hoverFramesOneLineAtATime()
{
    addPages(numberedNames(2));
    CTocContent* toc = makeToc(300, 500);
    CwToc* page = makePage<CwToc>(toc, 0, 300, 500);
    auto* list = qobject_cast<CIdxWidget*>(page->m_OnScreen.data());
    auto* a = qobject_cast<CToc*>(list->m_ChildList.at(0));
    auto* b = qobject_cast<CToc*>(list->m_ChildList.at(1));
    // The book view has face pages follow the pointer.
    list->setMouseTracking(true);
    m_View->show();
    list->show();
    // Paint events come only to a window that is really on screen. The filter goes in after this,
    // so the spy is not there for the first painting.
    QVERIFY(QTest::qWaitForWindowExposed(m_View.get()));

    TocPaintSpy spy;
    list->installEventFilter(&spy);
    mouse(list, QEvent::MouseMove, Qt::NoButton, Qt::NoModifier, a->rect().center());
    QCOMPARE(a->m_Hovered, 1);
    QCOMPARE(CMacCursor::m_Cursor->m_Id, -19694);
    // Lets the repaint for the first hover happen now, so that clearing the region next leaves
    // just what the second move causes.
    QCoreApplication::processEvents();
    spy.m_Painted = QRegion();

    mouse(list, QEvent::MouseMove, Qt::NoButton, Qt::NoModifier, b->rect().center());
    QCOMPARE(a->m_Hovered, 0);
    QCOMPARE(b->m_Hovered, 1);
    // Repaints wait for the event loop, so the check is tried again until one has arrived.
    QTRY_VERIFY(!spy.m_Painted.isEmpty());
    // A frame drawn along a rectangle's edge covers one pixel more to the right and below than the
    // rectangle itself. Repainting without that extra pixel would leave a trace of the old frame
    // behind.
    const QRegion expected = QRegion(a->rect().adjusted(0, 0, 1, 1)) + QRegion(b->rect().adjusted(0, 0, 1, 1));
    QCOMPARE(spy.m_Painted, expected);

    // Painter drawing frames the hovered line in blue, and only that one.
    QImage image(300, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page->FullDraw(nullptr, QPoint(0, 0), &painter);
    painter.end();
    // Five rows down keeps clear of the frame's top edge, so these pixels belong to its left and
    // right sides. The right side is at x + width, one past the line's rectangle.
    QCOMPARE(image.pixel(b->x(), b->y() + 5), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(b->x() + b->width(), b->y() + 5), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(a->x(), a->y() + 5), qRgb(255, 255, 255));
}

void TstTocIndex::renameFieldAndCursors()
{
    addPages(numberedNames(2));
    CTocContent* toc = makeToc(300, 500);
    CIndexContent* index = makeIndex(300, 500);
    auto* tocList = qobject_cast<CIdxWidget*>(makePage<CwToc>(toc, 0, 300, 500)->m_OnScreen.data());
    auto* indexList = qobject_cast<CIdxWidget*>(makePage<CwIndex>(index, 0, 300, 500)->m_OnScreen.data());
    QCOMPARE(qobject_cast<CToc*>(tocList->m_ChildList.first())->m_CursorId, -19694);
    QCOMPARE(qobject_cast<CToc*>(indexList->m_ChildList.first())->m_CursorId, -19693);
    // Contents lines can take drops and index lines cannot, since the index's order comes from
    // sorting.
    QVERIFY(tocList->doesAcceptDrops());
    QVERIFY(!indexList->doesAcceptDrops());

    auto* line = qobject_cast<CToc*>(tocList->m_ChildList.at(1));
    // The line borrows the list widget's edit field and does not make one of its own, so
    // EditRename has to bring it to the right parent and place.
    line->m_pLineEdit = tocList->m_pLineEdit;
    line->EditRename();
    QCOMPARE(tocList->m_pLineEdit->parentWidget(), tocList);
    // The second line starts at 46 + 20 = 66, and the field is half as wide as the line's 298.
    QCOMPARE(tocList->m_pLineEdit->geometry(), QRect(0, 66, 149, 20));
    // isVisible() would be false as the view has not been shown; isVisibleTo asks whether the
    // field would appear along with its list.
    QVERIFY(tocList->m_pLineEdit->isVisibleTo(tocList));
}

// ---------------------------------------------------------------------------
// Index layout

void TstTocIndex::indexOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("items");
    // Boat ends before bird although it came after: comparing bird with ant swaps those two, which
    // puts bird last, and boat and bird have equal initials, so they stay as they are.
    QTest::newRow("exchange sort") << QStringList{"bird.jpg", "boat.jpg", "ant.jpg"}
                                   << QStringList{"A", "ant.jpg", "B", "boat.jpg", "bird.jpg"};
    QTest::newRow("case") << QStringList{"apple.jpg", "Banana.jpg", "avocado.jpg"}
                          << QStringList{"A", "apple.jpg", "avocado.jpg", "B", "Banana.jpg"};
    // Initials go by their code after upper-casing, not by a language's rules: digits come before
    // letters, and É comes after Z.
    QTest::newRow("digits and accents") << QStringList{"éclair.jpg", "zoo.jpg", "2005 trip.jpg"}
                                        << QStringList{"2", "2005 trip.jpg", "Z", "zoo.jpg", "É", "éclair.jpg"};
    QTest::newRow("beyond latin") << QStringList{"Юрмала.jpg", "ωmega.jpg"}
                                  << QStringList{"Ω", "ωmega.jpg", "Ю", "Юрмала.jpg"};
}

void TstTocIndex::indexOrder()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, items);

    addPages(names);
    CIndexContent* index = makeIndex(400, 600);
    // Flattens the items for comparison: those with m_Letter of 0 or more are headings and give
    // their letter, the negative ones are lines and give their name.
    QStringList laidOut;
    for (const CPageItem* item : std::as_const(index->m_Items))
        laidOut << (item->m_Letter >= 0 ? QString(QChar(char16_t(item->m_Letter))) : item->m_Name);
    QCOMPARE(laidOut, items);
    for (const CPageItem* item : std::as_const(index->m_Items)) {
        // m_Child counts in the sorted MirrorList, not in m_Main, whose order is still the one in
        // which pages were added.
        if (item->m_Letter < 0)
            QCOMPARE(index->MirrorList().at(item->m_Child)->Name(), item->m_Name);
    }

    // The lines read in that order on the page.
    auto* list = qobject_cast<CIdxWidget*>(makePage<CwIndex>(index, 0, 400, 600)->m_OnScreen.data());
    QStringList lines;
    for (CIdxObject* line : std::as_const(list->m_ChildList))
        lines << line->m_pContent->Name();
    QStringList entries = items;
    // Headings are the strings of one character, and the file names here are longer, so what
    // remains is the lines, which are the only items with a widget.
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const QString& s) { return s.size() == 1; }),
                  entries.end());
    QCOMPARE(lines, entries);
}

void TstTocIndex::indexOrderIsTheExchangeSorts()
{
    // Pages whose initials repeat often, in a scrambled order: the exchange
    // sort moves equal initials past each other, and the layout must end in
    // exactly its order.
    const QString initials = QStringLiteral("bAa9Z\u00e9cB\u00c9z");
    QStringList names;
    // A constant start value makes the scrambled order the same in every run. The product wraps
    // around in 32 bits, and the upper half is used because the low bits of such a generator
    // repeat quickly.
    quint32 seed = 7;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 1103515245u + 12345u;
        names << initials.at(int((seed >> 16) % quint32(initials.size()))) + QStringLiteral("%1.jpg").arg(i);
    }
    QStringList expected = names;
    // Spells out the expected order: each place is compared with all later ones and swapped at
    // once when the later initial is smaller. A stable sort would keep equal initials in album
    // order and fail the comparison.
    for (int i = 0; i < expected.size(); ++i) {
        for (int j = i + 1; j < expected.size(); ++j) {
            if (expected.at(j).at(0).toUpper() < expected.at(i).at(0).toUpper())
                expected.swapItemsAt(i, j);
        }
    }
    // Makes sure that the sort has something to do with these names.
    QVERIFY(expected != names);

    addPages(names);
    CIndexContent* index = makeIndex(400, 600);
    QStringList sorted;
    for (IContent* page : index->MirrorList())
        sorted << page->Name();
    QCOMPARE(sorted, expected);
}

void TstTocIndex::indexColumns()
{
    addPages(numberedNames(12, QStringLiteral("a")));
    CIndexContent* index = makeIndex(400, 200);
    QCOMPARE(index->GetNumPages(400, 200), 2);

    // page, left, y of the heading and the twelve lines.
    const QList<QList<int>> expected{{0, 1, 32},  {0, 1, 52},  {0, 1, 78},  {0, 1, 104}, {0, 1, 130},
                                     {0, 1, 156}, {0, 0, 32},  {0, 0, 58},  {0, 0, 84},  {0, 0, 110},
                                     {0, 0, 136}, {0, 0, 162}, {1, 1, 24}};
    // Below the heading at 32, lines follow from 52 in steps of 26. The fifth ends at 182, and
    // another would end at 208, past 200, so the right column starts at 32. Its sixth line ends at
    // 188, and the twelfth line goes to the second page, which starts at 24 as it has no title.
    QCOMPARE(index->m_Items.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const CPageItem* item = index->m_Items.at(i);
        QCOMPARE(QList<int>({item->m_Page, item->m_Left, item->m_y}), expected.at(i));
    }

    // Each page's lines stand in their columns.
    auto* second = qobject_cast<CIdxWidget*>(makePage<CwIndex>(index, 1, 400, 200)->m_OnScreen.data());
    QCOMPARE(second->m_ChildList.size(), 1);
    QCOMPARE(second->m_ChildList.first()->rect(), QRect(0, 24, 199, 26));
    auto* first = qobject_cast<CIdxWidget*>(makePage<CwIndex>(index, 0, 400, 200)->m_OnScreen.data());
    // Five lines on the left and six on the right; the heading has no widget. Child 5 is therefore
    // the first of the right column, at half the width.
    QCOMPARE(first->m_ChildList.size(), 11);
    QCOMPARE(first->m_ChildList.at(5)->rect(), QRect(200, 32, 199, 26));
}

void TstTocIndex::headingStaysLastInItsColumn()
{
    addPages(numberedNames(4, QStringLiteral("a")) << QStringLiteral("b.jpg"));
    CIndexContent* index = makeIndex(400, 200);
    // Items 0 to 4 are the heading A and its four lines, the last of them at 130. B fits at 156,
    // but its line at 176 would end at 202, past 200, so the line moves to the right column and
    // the heading stays behind.
    const CPageItem* heading = index->m_Items.at(5);
    const CPageItem* line = index->m_Items.at(6);
    QCOMPARE(heading->m_Letter, int('B'));
    QCOMPARE(QList<int>({heading->m_Page, heading->m_Left, heading->m_y}), QList<int>({0, 1, 156}));
    QCOMPARE(QList<int>({line->m_Page, line->m_Left, line->m_y}), QList<int>({0, 0, 32}));
}

void TstTocIndex::indexOwnContentKeepsItsPlace()
{
    addPages({QStringLiteral("ant.jpg")});
    CIndexContent* index = makeIndex(400, 600);
    m_Main->AddContent(index, true);
    addPages({QStringLiteral("apple.jpg")});
    index->GetNumPages(400, 600);

    // The index itself is filed under A where the album holds it.
    QStringList names;
    for (const CPageItem* item : std::as_const(index->m_Items))
        names << item->m_Name;
    // The heading comes first and has no name. All three names start with A, so they keep the
    // album's order.
    QCOMPARE(names, QStringList({QString(), "ant.jpg", "album.idx", "apple.jpg"}));
    auto* list = qobject_cast<CIdxWidget*>(makePage<CwIndex>(index, 0, 400, 600)->m_OnScreen.data());
    // The index has an item for itself but no line: the place is left empty, and ant and apple
    // stand two line steps apart, 52 pixels.
    QCOMPARE(list->m_ChildList.size(), 2);
    QCOMPARE(list->m_ChildList.at(0)->y(), index->m_Items.at(1)->m_y);
    QCOMPARE(list->m_ChildList.at(1)->y(), index->m_Items.at(3)->m_y);
    QCOMPARE(index->m_Items.at(3)->m_y - index->m_Items.at(1)->m_y, 2 * (14 + 12));
    // Taken out before cleanup, which gives back the test's reference to the index, so that m_Main
    // does not still hold it then.
    m_Main->RemoveContent(index, false);
}

void TstTocIndex::emptyIndexShowsTheTitle()
{
    CIndexContent* index = makeIndex(300, 400);
    QCOMPARE(index->GetNumPages(300, 400), 1);
    QVERIFY(index->m_Items.isEmpty());
    CwIndex* page = makePage<CwIndex>(index, 0, 300, 400);
    QVERIFY(qobject_cast<CIdxWidget*>(page->m_OnScreen.data())->m_ChildList.isEmpty());
    CFlipImage raster(300, 400);
    page->DrawOnTo(&raster, QPoint(0, 0), nullptr);
    const QRect ink = tocInk(*raster.GetImage());
    QVERIFY(!ink.isNull());
    // Ink that ends this high comes from the title alone; a first heading would start lower, at
    // 32.
    QVERIFY(ink.bottom() < index->m_Hh);
}

void TstTocIndex::indexTitleAndHeadingsOnScreen()
{
    addPages({QStringLiteral("ant.jpg")});
    CIndexContent* index = makeIndex(400, 300, 40, 14);
    CwIndex* page = makePage<CwIndex>(index, 0, 400, 300);
    // The title and the heading only: no lines on this copy.
    CFlipImage raster(400, 300);
    raster.GetImage()->fill(Qt::white);
    // Pastes the heading picture by itself, with white as the transparent colour. DrawOnTo would
    // add the lines, whose ink would disturb the measurements.
    raster.PasteTransparent(&page->m_Heading, 0, 0, 0xFFFFFF);
    const QImage& image = *raster.GetImage();

    // "INDEX" is centred, its baseline at Hh.
    const QRect title = tocInk(image, QRect(0, 0, 400, 41));
    QVERIFY(!title.isNull());
    QVERIFY(qAbs(title.center().x() - 200) <= 2);
    // The letters of INDEX have no parts below the baseline, so their ink ends at it; two rows are
    // allowed for rounding by the font.
    QVERIFY(title.bottom() >= 38 && title.bottom() <= 40);
    // "A" centred over the left column, its baseline at its top + Hh.
    const CPageItem* heading = index->m_Items.first();
    QCOMPARE(heading->m_y, 52);
    const QRect letter = tocInk(image, QRect(0, 52, 400, 41));
    QVERIFY(!letter.isNull());
    QVERIFY(letter.right() < 200);
    QVERIFY(letter.bottom() >= 52 + 38 && letter.bottom() <= 52 + 40);
    // The heading picture ends with the last row drawn on.
    QCOMPARE(page->m_Heading.width(), 400);
    // The picture is cut off below its lowest ink and does not take up the page's full 300 rows.
    QCOMPARE(tocInk(page->m_Heading).bottom(), page->m_Heading.height() - 1);
    QVERIFY(page->m_Heading.height() < 300);

    // A later index page has no title.
    addPages(numberedNames(30, QStringLiteral("b")));
    QCOMPARE(index->GetNumPages(400, 300), 2);
    CwIndex* later = makePage<CwIndex>(index, 1, 400, 300);
    // Items of later pages start at 24, so ink above that could only be a title.
    QVERIFY(tocInk(later->m_Heading, QRect(0, 0, 400, 24)).isNull());
}

// ---------------------------------------------------------------------------
// Printing

void TstTocIndex::printContentsAtScaleTwo()
{
    addPages(numberedNames(2));
    CTocContent* toc = makeToc(300, 500);
    CwToc* page = makePage<CwToc>(toc, 0, 300, 500);
    TocRecordingDevice printer;
    {
        QPainter painter(&printer);
        QFont font = painter.font();
        font.setPixelSize(10);
        painter.setFont(font);
        // The width gives a scale of 600 / 300 = 2, the height 1500 / 500 = 3. The sizes and
        // places below hold for 2, so the larger ratio must not win. The origin of 10, 20 shows
        // whether offsets are added after scaling.
        const QRect client(10, 20, 600, 1500);
        QVERIFY(page->PrintOnTo(&painter, client, client) != 0);
        // Printing sets fonts of its own and has to leave the painter with the caller's.
        QCOMPARE(painter.font().pixelSize(), 10);
    }
    const QList<TocDrawn>& drawn = printer.drawn();
    QCOMPARE(drawn.size(), 3);
    QCOMPARE(drawn.at(0).text, QStringLiteral("CONTENTS"));
    QCOMPARE(drawn.at(0).pixelSize, 30);
    QCOMPARE(drawn.at(0).weight, int(QFont::DemiBold));
    QVERIFY(drawn.at(0).at.y() > 20 + 16 && drawn.at(0).at.y() < 20 + 16 + 40);
    for (int j = 0; j < 2; ++j) {
        const TocDrawn& line = drawn.at(1 + j);
        QVERIFY(line.text.startsWith(QStringLiteral("p00%1 ").arg(j)));
        QVERIFY(line.text.endsWith(QStringLiteral(".%1").arg(5 + j)));
        QCOMPARE(line.pixelSize, 20);
        // Row 0 starts at 20 + 46 x 2 = 112 and row 1 at 152. The baseline must fall within the
        // row, which is 20 x 2 = 40 high.
        const int top = 20 + (46 + 20 * j) * 2;
        QVERIFY(line.at.y() > top && line.at.y() < top + 40);
        QCOMPARE(int(line.at.x()), 10);
    }
}

void TstTocIndex::printIndexAtScaleTwo()
{
    addPages({QStringLiteral("ant.jpg"), QStringLiteral("bee.jpg")});
    CIndexContent* index = makeIndex(300, 500);
    CwIndex* page = makePage<CwIndex>(index, 0, 300, 500);
    TocRecordingDevice printer;
    {
        QPainter painter(&printer);
        QFont font = painter.font();
        font.setPixelSize(10);
        painter.setFont(font);
        const QRect client(10, 20, 600, 1000);
        page->PrintOnTo(&painter, client, client);
    }
    const QList<TocDrawn>& drawn = printer.drawn();
    // The title and headings are printed before the lines, so drawn goes by kind and not by place
    // on the page, unlike m_Items.
    QCOMPARE(printer.texts(), QStringList({"INDEX", "A", "B", "ant , 5", "bee , 6"}));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(drawn.at(i).pixelSize, 30);
        QCOMPARE(drawn.at(i).weight, int(QFont::DemiBold));
    }
    QCOMPARE(drawn.at(3).pixelSize, 20);
    // Headings centred in the left half, from top + (y + 12) x 2 down.
    for (int i = 1; i < 3; ++i) {
        // The items are A, ant, B, bee, so the headings drawn second and third are items 0 and 2.
        const CPageItem* heading = index->m_Items.at(i == 1 ? 0 : 2);
        const int top = 20 + (heading->m_y + 12) * 2;
        QVERIFY(drawn.at(i).at.y() > top && drawn.at(i).at.y() < top + 60);
        // The left half runs from 10 to 310. The recorded point is where the letter starts, a
        // little left of the middle at 160, so 110 to 210 tells it from a letter set at the left
        // edge.
        QVERIFY(drawn.at(i).at.x() > 10 + 100 && drawn.at(i).at.x() < 10 + 200);
    }
    // ant lies at 52, so its line starts at 20 + 104 = 124 and is 26 x 2 = 52 high. Index lines
    // start one pixel inside the left edge, at 11.
    const int lineTop = 20 + index->m_Items.at(1)->m_y * 2;
    QVERIFY(drawn.at(3).at.y() > lineTop && drawn.at(3).at.y() < lineTop + 52);
    QCOMPARE(int(drawn.at(3).at.x()), 11);
}

void TstTocIndex::emptyPagePrintsNothing_data()
{
    QTest::addColumn<bool>("contents");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("contents, no width") << true << 0 << 500;
    QTest::newRow("contents, no height") << true << 300 << 0;
    QTest::newRow("index, no width") << false << 0 << 500;
    QTest::newRow("index, no height") << false << 300 << 0;
}

void TstTocIndex::emptyPagePrintsNothing()
{
    QFETCH(bool, contents);
    QFETCH(int, width);
    QFETCH(int, height);

    addPages(numberedNames(2));
    // The two lists are of different types, and a conditional needs one common type, so one side
    // is cast to the interface. Both are laid out at a normal size first.
    IContent* list = contents ? static_cast<IContent*>(makeToc(300, 500)) : makeIndex(300, 500);
    CPluginPageWidget* page = contents ? static_cast<CPluginPageWidget*>(makePage<CwToc>(list, 0, 300, 500))
                                       : makePage<CwIndex>(list, 0, 300, 500);
    // The page loses a side only after it was built with its lines, so there would be something to
    // print. With a side of 0 no scale can be worked out from the print area, and even the heading
    // must be left out.
    page->setGeometry(0, 0, width, height);
    TocRecordingDevice printer;
    {
        QPainter painter(&printer);
        page->PrintOnTo(&painter, QRect(0, 0, 600, 1000), QRect(0, 0, 600, 1000));
    }
    QVERIFY(printer.drawn().isEmpty());
}

BREVADO_TEST_CLASS(TstTocIndex)
#include "tst_tocindex.moc"
