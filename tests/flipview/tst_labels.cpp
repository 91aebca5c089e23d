/*
 * Checks how page numbers and file names become label pictures and how the book pastes them. A
 * CTextType style goes through CP::DrawText into one image shared by the document; DrawPageNumber
 * and DrawPageFileName of the page keep the result in its CPageImage together with the style's
 * version. The view then pastes those labels through a prepared page record onto a raster. Tests
 * set styles and versions before they build a LabelledPage, because its constructor renders the
 * labels. Pasted labels are found by looking for pixels that are no longer the paper colour.
 */
#include "testsupport/TestSupport.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QScopeGuard>
#include <QString>

#include "document/CFlipdoc.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFlipImage.h"
#include "flipview/CP.h"
#include "flipview/CPageImage.h"
#include "flipview/CPageParameters.h"
#include "model/CAttributeItem.h"
#include "model/CContentUrl.h"
#include "model/IContent.h"

#include "viewfixtures.h"

using namespace ViewFixtures;

namespace {

// Differs from the white, green, blue and black that the label tests expect, so a pasted label
// stands out from the paper.
constexpr unsigned kPaper = 0x00123456u;

// Reads the pixel as a 32-bit word, so the image must have a 32-bit format. The top byte is masked
// off because it carries no colour and may differ between images that look the same.
unsigned Rgb(const QImage& image, int x, int y)
{
    return reinterpret_cast<const quint32*>(image.constScanLine(y))[x] & 0xFFFFFFu;
}

// A pinned font, so that label sizes do not depend on the machine's default.
void PinStyle(CTextType* style, int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    style->setFont(&font);
    style->m_Shown = true;
}

// Every pixel of the raster that is not the paper colour, as one rectangle.
QRect Inked(const QImage& image)
{
    QRect inked;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Uniting with a null rectangle gives the other one, so the first inked pixel starts
            // the box and a blank raster returns an empty result. The box also takes in any
            // paper-coloured gaps between inked pixels.
            if (Rgb(image, x, y) != (kPaper & 0xFFFFFFu))
                inked |= QRect(x, y, 1, 1);
        }
    }
    return inked;
}

bool SamePixels(const QImage& a, const QImage& b)
{
    // The sizes have to agree first, since the loops run over the bounds of a and read b at the
    // same places.
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (Rgb(a, x, y) != Rgb(b, x, y))
                return false;
        }
    }
    return true;
}

// A raster of the view's page size (with a margin of 10) painted in the paper
// colour.
std::unique_ptr<CFlipImage> Paper(const CCustomFlipview& view)
{
    // The 20 extra pixels are 10 on each side: a page drawn at (10, 10) has paper all round, and a
    // label pasted beyond the page's edge would still be seen.
    auto raster = std::make_unique<CFlipImage>(view.m_PageWidth + 20, view.m_PageHeight + 20);
    // SetBrush hands back the brush it replaces, which is put back after the fill so that the
    // drawing under test starts with the raster's own brush.
    const int previous = raster->SetBrush(int(kPaper));
    raster->FillRect(0, 0, view.m_PageWidth + 20, view.m_PageHeight + 20);
    raster->SetBrush(previous);
    return raster;
}

// Sets the flag between Guard and UnGuard and reports the change before the guard ends. It has to
// come before the page is held, because the labels are rendered at that moment.
void MakeCenterfold(BookRig& rig, int index)
{
    IContent* fold = rig.Main()->getContent(index);
    rig.m_Document->Guard();
    fold->setCenterfold(true);
    rig.Main()->ContentChange();
    rig.m_Document->UnGuard(0);
}

// The page object of n with its picture held (until the end of the scope, so
// that a failing check leaks nothing) and its labels rendered.
struct LabelledPage
{
    LabelledPage(BookRig& rig, int n) : m_Page(rig.Doc()->GetPage(n))
    {
        // A page whose picture could not be held is dropped, so the destructor releases only what
        // was really held. Tests therefore check m_Page before they use it.
        if (m_Page && !m_Page->HoldImage(eUsageResting, 0))
            m_Page = nullptr;
        if (m_Page) {
            m_Page->DrawPageNumber();
            m_Page->DrawPageFileName();
        }
    }
    ~LabelledPage()
    {
        if (m_Page)
            m_Page->ReleaseImage();
    }
    // A copy would release the same hold a second time.
    LabelledPage(const LabelledPage&) = delete;
    LabelledPage& operator=(const LabelledPage&) = delete;

    CP* m_Page = nullptr;
};

// A page record prepared for the resting book, given back at the end of the
// scope.
struct PreparedRecord
{
    PreparedRecord(CCustomFlipview& view, int n) : m_View(view)
    {
        // Preparing a record also brings the labels of an already loaded picture up to the current
        // style, which aPictureShownAgainTakesTheNewStyle relies on.
        m_View.PreparePageParam(&m_Record, n, eUsageResting, false);
    }
    ~PreparedRecord() { m_View.DestroyImage(&m_Record); }
    PreparedRecord(const PreparedRecord&) = delete;
    PreparedRecord& operator=(const PreparedRecord&) = delete;

    // Only a reference, so the view must outlive the record. Tests declare the rig first, and
    // locals are destroyed in reverse order.
    CCustomFlipview& m_View;
    CPageParameters m_Record;
};

} // namespace

class TstLabels : public QObject
{
    Q_OBJECT

private slots:
    void renderedLabelLooksLikeItsStyle_data()
    {
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<bool>("border");
        QTest::addColumn<unsigned>("corner");
        QTest::addColumn<unsigned>("background");
        // The border is black and reaches the corners; without it, the next row expects the
        // background colour there.
        QTest::newRow("framed on its background") << false << true << 0x000000u << 0x00FF00u;
        QTest::newRow("plain on its background") << false << false << 0x00FF00u << 0x00FF00u;
        // Transparency is keyed on white when pasted, whatever the colour.
        QTest::newRow("transparent: white") << true << false << 0xFFFFFFu << 0xFFFFFFu;
    }

    void renderedLabelLooksLikeItsStyle()
    {
        QFETCH(bool, transparent);
        QFETCH(bool, border);
        QFETCH(unsigned, corner);
        QFETCH(unsigned, background);
        BookRig rig(6);
        CTextType style(eNo);
        PinStyle(&style, 14);
        style.m_Transparent = transparent;
        style.m_Border = border;
        style.m_BackColor = 0x00FF00;
        style.m_FontColor = 0x0000FF;
        CP* page = rig.Doc()->GetPage(3);
        QImage* label = page->DrawText(QStringLiteral("27"), &style);
        QVERIFY(label && !label->isNull());
        // DrawText returns the document's one label image, which the next call draws over. Tests
        // that need a result for longer take a copy().
        QCOMPARE(label, &rig.Doc()->m_LabelImage);
        const QRect text = QFontMetrics(*style.m_Font).boundingRect(QStringLiteral("27"));
        // One pixel is added on each side of the text's bounds: a text of 14 by 10 gives a label
        // of 16 by 12.
        QCOMPARE(label->size(), text.size() + QSize(2, 2));
        const int w = label->width();
        const int h = label->height();
        for (const QPoint& p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
            QCOMPARE(Rgb(*label, p.x(), p.y()), corner);
        int back = 0;
        int ink = 0;
        // The outermost ring is left out, since that is where a border lies.
        for (int y = 1; y < h - 1; ++y) {
            for (int x = 1; x < w - 1; ++x) {
                const unsigned rgb = Rgb(*label, x, y);
                back += rgb == background ? 1 : 0;
                ink += rgb == 0x0000FFu ? 1 : 0;
            }
        }
        // The background must fill more than half of the inside. For the text a single pixel of
        // the pure font colour is enough, because smoothed edges are mixtures that match neither
        // colour.
        QVERIFY(back > (w - 2) * (h - 2) / 2);
        QVERIFY(ink > 0);

        // No font of its own: the default one still gives a label.
        CTextType plain(eNo);
        plain.m_Font.reset();
        QVERIFY(page->DrawText(QStringLiteral("3"), &plain) && !rig.Doc()->m_LabelImage.isNull());
    }

    void numberLabelsFollowTheVersion()
    {
        BookRig rig(10);
        CFlipdoc* doc = rig.Doc();
        PinStyle(doc->m_PageNumber, 12);
        // Set before the page is held, so that the labels rendered by the constructor are marked
        // with version 1.
        doc->m_PageNumberVersion = 1;
        LabelledPage held(rig, 3);
        CP* page = held.m_Page;
        QVERIFY(page);
        CPageImage* picture = page->m_Image;
        const QImage three = page->DrawText(QStringLiteral("3"), doc->m_PageNumber)->copy();
        QVERIFY(SamePixels(picture->m_NumberLabel, three));
        QCOMPARE(picture->m_NumberLabelVersion, 1);

        // Once per version: a marker survives the next call.
        const QImage marker(1, 1, QImage::Format_RGB32);
        picture->m_NumberLabel = marker;
        page->DrawPageNumber();
        QCOMPARE(picture->m_NumberLabel.size(), QSize(1, 1));
        // The style itself is unchanged; the higher version alone makes the label count as
        // outdated and be rendered again.
        doc->m_PageNumberVersion = 2;
        page->DrawPageNumber();
        QVERIFY(SamePixels(picture->m_NumberLabel, three));
        QCOMPARE(picture->m_NumberLabelVersion, 2);

        // Hidden: null pictures and version 0; showing it again renders at the
        // next call without a new version.
        doc->m_PageNumber->m_Shown = false;
        doc->m_PageNumberVersion = 3;
        // Page 3 has no second number here, so the marker is planted to show that hiding clears
        // that picture as well.
        picture->m_SecondNumberLabel = marker;
        page->DrawPageNumber();
        QVERIFY(picture->m_NumberLabel.isNull() && picture->m_SecondNumberLabel.isNull());
        // Version 0 differs from the document's 3, and this is why the next call with the style
        // shown renders again although the document's version stays at 3.
        QCOMPARE(picture->m_NumberLabelVersion, 0);
        doc->m_PageNumber->m_Shown = true;
        page->DrawPageNumber();
        QVERIFY(SamePixels(picture->m_NumberLabel, three));
        QCOMPARE(picture->m_NumberLabelVersion, 3);
    }

    void centerfoldCarriesBothNumbers()
    {
        BookRig rig(10);
        CFlipdoc* doc = rig.Doc();
        PinStyle(doc->m_PageNumber, 12);
        PinStyle(doc->m_FileName, 12);
        doc->m_PageNumberVersion = 1;
        doc->m_FileNameVersion = 1;
        MakeCenterfold(rig, 5);
        LabelledPage held(rig, 5);
        CP* page = held.m_Page;
        QVERIFY(page && page->IsCenterfold());
        // Both expected pictures are copied at once, as drawing the "6" overwrites the "5" in the
        // shared image.
        const QImage five = page->DrawText(QStringLiteral("5"), doc->m_PageNumber)->copy();
        const QImage six = page->DrawText(QStringLiteral("6"), doc->m_PageNumber)->copy();
        QVERIFY(SamePixels(page->m_Image->m_NumberLabel, five));
        QVERIFY(SamePixels(page->m_Image->m_SecondNumberLabel, six));

        // On the book: page 6 shows the second number and no file name.
        doc->m_PageNumber->m_Transparent = false;
        doc->m_PageNumber->m_Alignment = QStringLiteral("center");
        doc->m_FileName->m_Position = QStringLiteral("bottom");
        for (int n : {5, 6}) {
            PreparedRecord prepared(rig.m_View, n);
            CPageParameters& record = prepared.m_Record;
            // Both halves of the centerfold lead to the same page object, so the number to paste
            // has to follow from the record.
            QCOMPARE(record.m_Page, page);
            auto raster = Paper(rig.m_View);
            rig.m_View.DrawPageNumber(&record, raster.get(), 10, 10);
            const QImage& expected = n == 5 ? five : six;
            const QRect inked = Inked(*raster->GetImage());
            QCOMPARE(inked.size(), expected.size());
            QVERIFY(SamePixels(raster->GetImage()->copy(inked), expected));

            auto names = Paper(rig.m_View);
            rig.m_View.DrawPageFileName(&record, names.get(), 10, 10);
            // The file name appears once for the spread, on page 5; for page 6 the raster stays
            // blank.
            QCOMPARE(Inked(*names->GetImage()).isEmpty(), n == 6);
            }
    }

    // A picture loaded before the label styles changed is shown again
    // without a load: the spread prepared with it shows the new style from
    // the first time, before any paint of the page.
    void aPictureShownAgainTakesTheNewStyle()
    {
        BookRig rig(10);
        CFlipdoc* doc = rig.Doc();
        PinStyle(doc->m_FileName, 12);
        PinStyle(doc->m_PageNumber, 12);
        doc->m_FileNameVersion = 1;
        doc->m_PageNumberVersion = 1;
        auto* content = dynamic_cast<CContentUrl*>(rig.Main()->getContent(3));
        QVERIFY(content);
        content->setUrl(QStringLiteral("/album/beach.jpg"));
        LabelledPage held(rig, 3);
        CP* page = held.m_Page;
        QVERIFY(page);
        // Loaded, as a picture the book keeps in its cache.
        page->m_Image->m_CopiedStatus = eLoaded;
        // These keep the old look, so that the new labels can be shown to differ from it.
        const QImage plainName = page->m_Image->m_NameLabel;
        const QImage plainNumber = page->m_Image->m_NumberLabel;
        QVERIFY(!plainName.isNull() && !plainNumber.isNull());

        // Preferences: the name with its extension, both with a border.
        doc->m_FileName->m_ExtensionShown = true;
        doc->m_FileName->m_Border = true;
        doc->m_PageNumber->m_Border = true;
        // Changing a style does not mark the rendered labels as outdated; raising the version
        // does.
        ++doc->m_FileNameVersion;
        ++doc->m_PageNumberVersion;
        const QImage name = page->DrawText(QStringLiteral("beach.jpg"), doc->m_FileName)->copy();
        const QImage number = page->DrawText(QString::number(page->m_PageNo), doc->m_PageNumber)->copy();
        // Without this check the test could pass with labels that were never rendered again.
        QVERIFY(!SamePixels(name, plainName) && !SamePixels(number, plainNumber));

        PreparedRecord prepared(rig.m_View, 3);
        // The record holds the loaded picture, as the book view's drawing
        // cache would until it lets go.
        QVERIFY(prepared.m_Record.m_Image == page->m_Image);
        // Declared last, so it runs first at the end of the scope: this hold is released while the
        // record and the hold taken by LabelledPage still exist.
        const auto release = qScopeGuard([page] { page->ReleaseImage(); });
        QVERIFY(SamePixels(page->m_Image->m_NameLabel, name));
        QVERIFY(SamePixels(page->m_Image->m_NumberLabel, number));
    }

    void fileNameLabel_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("extension");
        QTest::addColumn<QString>("expected"); // null: no label
        // Only the part after the last dot counts as the extension, so "holiday.beach" keeps its
        // inner dot.
        QTest::newRow("two dots") << "/album/holiday.beach.jpg" << false << "holiday.beach";
        QTest::newRow("two dots, extension") << "/album/holiday.beach.jpg" << true << "holiday.beach.jpg";
        QTest::newRow("no dot") << "/album/noext" << false << "noext";
        // With extensions shown, the name, a dot and the extension are joined even when the
        // extension is empty, which leaves the trailing dot.
        QTest::newRow("no dot, extension") << "/album/noext" << true << "noext.";
        QTest::newRow("no file") << "" << true << QString();
    }

    void fileNameLabel()
    {
        QFETCH(QString, url);
        QFETCH(bool, extension);
        QFETCH(QString, expected);
        BookRig rig(10);
        CFlipdoc* doc = rig.Doc();
        PinStyle(doc->m_FileName, 12);
        doc->m_FileName->m_ExtensionShown = extension;
        doc->m_FileNameVersion = 4;
        auto* content = dynamic_cast<CContentUrl*>(rig.Main()->getContent(3));
        QVERIFY(content);
        // The address has to be set before the page is held, since the label is made from it in
        // the constructor.
        content->setUrl(url);
        LabelledPage held(rig, 3);
        CP* page = held.m_Page;
        QVERIFY(page);
        CPageImage* picture = page->m_Image;
        // The "no file" row expects a null string. It gets no label, and its version is 0 rather
        // than the document's 4, as for a hidden style.
        if (expected.isNull()) {
            QVERIFY(picture->m_NameLabel.isNull());
            QCOMPARE(picture->m_NameLabelVersion, 0);
        } else {
            const QImage wanted = page->DrawText(expected, doc->m_FileName)->copy();
            QVERIFY(SamePixels(picture->m_NameLabel, wanted));
            QCOMPARE(picture->m_NameLabelVersion, 4);
        }
        // Hidden: cleared.
        doc->m_FileName->m_Shown = false;
        doc->m_FileNameVersion = 5;
        page->DrawPageFileName();
        QVERIFY(picture->m_NameLabel.isNull());
        QCOMPARE(picture->m_NameLabelVersion, 0);
    }

    void labelPlacement_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("alignment");
        QTest::addColumn<QString>("position");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("column"); // 0 none, 1 near the left, 2 near the right, 3 centred
        // Odd pages lie on the left of a spread, so their inner edge is the right one; for even
        // pages it is the left one. "Outside" swaps the two. The mixed spelling in these rows
        // checks that upper and lower case do not matter.
        QTest::newRow("inside, odd page") << 3 << "Inside" << "bottom" << 10 << 2;
        QTest::newRow("inside, even page") << 4 << "INSIDE" << "Top" << 10 << 1;
        QTest::newRow("outside, odd page") << 3 << "outside" << "top" << 10 << 1;
        // An empty position counts as the bottom.
        QTest::newRow("outside, even page") << 4 << "Outside" << "" << 10 << 2;
        QTest::newRow("centred") << 3 << "center" << "bottom" << 10 << 3;
        QTest::newRow("unknown alignment") << 4 << "left" << "bottom" << 10 << 3;
        // The covers do get a label picture, but the book does not paste it.
        QTest::newRow("front cover") << 0 << "center" << "bottom" << 10 << 0;
        QTest::newRow("back cover") << 9 << "center" << "bottom" << 10 << 0;
        // Too tall to stay clear of the pages' content, above or below.
        QTest::newRow("tall at the top") << 3 << "center" << "top" << 40 << 0;
        QTest::newRow("tall at the bottom") << 3 << "center" << "bottom" << 40 << 0;
    }

    void labelPlacement()
    {
        QFETCH(int, page);
        QFETCH(QString, alignment);
        QFETCH(QString, position);
        QFETCH(int, pixels);
        QFETCH(int, column);
        BookRig rig(10);
        CFlipdoc* doc = rig.Doc();
        // Number and name get the same look and place, so one expected column serves both passes
        // of the loop below.
        for (CTextType* style : {doc->m_PageNumber, doc->m_FileName}) {
            PinStyle(style, pixels);
            style->m_Alignment = alignment;
            style->m_Position = position;
            style->m_Transparent = false;
            style->m_Border = true;
            style->m_BackColor = 0x00FF00;
        }
        doc->m_PageNumberVersion = 1;
        doc->m_FileNameVersion = 1;
        LabelledPage held(rig, page);
        CP* pageObject = held.m_Page;
        QVERIFY(pageObject);
        const CCustomFlipview& view = rig.m_View;
        const int W = view.m_PageWidth;
        const int H = view.m_PageHeight;

        PreparedRecord prepared(rig.m_View, page);
        CPageParameters& record = prepared.m_Record;
        for (bool number : {true, false}) {
            const QImage label = number ? pageObject->m_Image->m_NumberLabel : pageObject->m_Image->m_NameLabel;
            // Checked before the rows that expect nothing on the book, so a blank raster there
            // comes from the pasting and not from a missing label.
            QVERIFY(!label.isNull());
            auto raster = Paper(view);
            if (number)
                rig.m_View.DrawPageNumber(&record, raster.get(), 10, 10);
            else
                rig.m_View.DrawPageFileName(&record, raster.get(), 10, 10);
            const QRect inked = Inked(*raster->GetImage());
            if (column == 0) {
                QVERIFY(inked.isEmpty());
                continue;
            }
            const int w = label.width();
            const int h = label.height();
            // Labels keep 8 pixels from the side they are near. With a page 200 wide and a label
            // 20 wide, x is 8 at the left, 200 - 20 - 8 = 172 at the right and 90 when centred.
            const int x = column == 1 ? 8 : column == 2 ? W - w - 8 : (W - w) / 2;
            // The gap to the upper or lower edge is 4 pixels, and any position other than "top"
            // means the bottom.
            const int y = position.toLower() == QLatin1String("top") ? 4 : H - h - 4;
            // The added 10 is the raster's margin, at which the page was drawn.
            QCOMPARE(inked, QRect(10 + x, 10 + y, w, h));
            QVERIFY(SamePixels(raster->GetImage()->copy(inked), label));
        }
    }

    void transparentLabelKeepsThePage()
    {
        BookRig rig(10);
        CFlipdoc* doc = rig.Doc();
        PinStyle(doc->m_PageNumber, 12);
        doc->m_PageNumber->m_Transparent = true;
        doc->m_PageNumber->m_BackColor = 0x00FF00;
        doc->m_PageNumberVersion = 1;
        LabelledPage held(rig, 4);
        CP* page = held.m_Page;
        QVERIFY(page);
        const QImage label = page->m_Image->m_NumberLabel;
        PreparedRecord prepared(rig.m_View, 4);
        CPageParameters& record = prepared.m_Record;
        auto raster = Paper(rig.m_View);
        rig.m_View.DrawPageNumber(&record, raster.get(), 0, 0);
        const QImage& result = *raster->GetImage();
        // The test sets neither alignment nor position, so this is the default place: centred, 4
        // pixels above the lower edge. Drawing at (0, 0) means no margin has to be added.
        const int x = (rig.m_View.m_PageWidth - label.width()) / 2;
        const int y = rig.m_View.m_PageHeight - label.height() - 4;
        int kept = 0;
        int drawn = 0;
        for (int ly = 0; ly < label.height(); ++ly) {
            for (int lx = 0; lx < label.width(); ++lx) {
                const unsigned source = Rgb(label, lx, ly);
                const unsigned target = Rgb(result, x + lx, y + ly);
                // White is the key colour: paper shows through there, while each other pixel,
                // smoothed edges included, must arrive unchanged.
                if (source == 0xFFFFFFu) {
                    QCOMPARE(target, kPaper);
                    ++kept;
                } else {
                    QCOMPARE(target, source);
                    ++drawn;
                }
            }
        }
        // Both kinds of pixel must occur, or the loop would have checked only half of the rule.
        QVERIFY(kept > 0 && drawn > 0);
        // Cutting the inked box down to the label's rectangle changes nothing only if no pixel
        // outside it was touched.
        QCOMPARE(Inked(result), Inked(result) & QRect(x, y, label.width(), label.height()));

        // A hidden style pastes nothing, whatever the picture still holds.
        doc->m_PageNumber->m_Shown = false;
        auto blank = Paper(rig.m_View);
        rig.m_View.DrawPageNumber(&record, blank.get(), 0, 0);
        QVERIFY(Inked(*blank->GetImage()).isEmpty());
    }
};

BREVADO_TEST_CLASS(TstLabels)

#include "tst_labels.moc"
