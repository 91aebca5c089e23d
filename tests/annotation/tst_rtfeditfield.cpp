/*
 * Tests the rich text editor that lies over a page of the book view, first on its own and then
 * inside the main window. The export tests build a document, run it into a sink that logs each
 * call as a string and compare the whole ordered log, or save it as RTF and read that back through
 * the annotation item's converter. The mouse tests lay out a small scene and send hand-made events
 * to the widget that took the press, in book-view coordinates, so a drag stays steady while the
 * editor moves under it. Pointer state is global, so it is created before each of these tests and
 * taken down after it. The last class drives the same gestures in the main window and checks that
 * the annotation box follows.
 */
#include "testsupport/TestSupport.h"
#include "mainwindow/MainWindowFixture.h"

#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QWidget>

#include "Kernel/CApplication.h"
#include "Kernel/CMacCursor.h"
#include "annotation/CAnnoTool.h"
#include "annotation/RtfEditField.h"
#include "annotation/RtfState.h"
#include "annotation/RtfTarget.h"
#include "annotation/RtfWriter.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CPageWidget.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CPtkClipBoard.h"
#include "ptkpage/CPtkPgWidget.h"
#include "ptkpage/CpwPtk.h"

// The program's own application class runs the tests. The hover and menu tests also cast the
// instance to QApplication to build a tool window, so it has to be a widget application.
BREVADO_TEST_APPLICATION(new CApplication(argc, argv))

namespace {

// Stops just before the font table and leaves the outer brace open. Whole-document comparisons
// append the font table, the colour table, the body and the closing brace to it, so a change of
// these words shows in each of them.
const QString rtfHeader = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720\\deflang1033");

// Records every call of an export, in order; a state as the fields the
// editor sets.
class RecordingSink : public RtfTarget
{
public:
    RecordingSink() = default;
    virtual ~RecordingSink() = default;

    RecordingSink(const RecordingSink&) = delete;
    RecordingSink& operator=(const RecordingSink&) = delete;

    // The sink interface also has the exporting side. This class only receives, so exporting from
    // it does nothing.
    void Export(RtfTarget*) override {}
    int PostProcess() override
    {
        m_Calls << QStringLiteral("post");
        return 1;
    }
    int PreProcess() override
    {
        m_Calls << QStringLiteral("pre");
        // The editor asks this before it writes: 0 refuses the export, and then nothing else may
        // arrive, not even the closing call.
        return m_PreAnswer;
    }
    void setState(RtfState* state, bool paragraph) override
    {
        // Deleted at once: the editor must not rely on it afterwards.
        std::unique_ptr<RtfState> owned(state);
        // Gives one line such as "state Helvetica 14 #008000 a2 bold". Masking drops the alpha
        // byte, and the zero-filled width of six keeps black as 000000 instead of 0. The flags
        // follow in a fixed order, so an expected string has to list them in that order too.
        QString shown = QStringLiteral("state %1 %2 #%3 a%4")
                            .arg(state->m_FontName)
                            .arg(state->m_FontSize)
                            .arg(state->m_Color.rgb() & 0xffffff, 6, 16, QLatin1Char('0'))
                            .arg(state->m_Alignment);
        if (state->m_Bold)
            shown += QStringLiteral(" bold");
        if (state->m_Italic)
            shown += QStringLiteral(" italic");
        if (state->m_Underline)
            shown += QStringLiteral(" underline");
        // -1 means no bullet. The expected states of list items carry no " bullet" at all: the
        // export announces an item through setBullet, and this suffix would show a state that did
        // it the other way.
        if (state->m_Bullet != -1)
            shown += QStringLiteral(" bullet");
        // Marks a state sent for characters only, without paragraph settings. Among the expected
        // logs it occurs for an empty paragraph that follows a list item.
        if (!paragraph)
            shown += QStringLiteral(" chars");
        m_Calls << shown;
        ++m_States;
    }
    // The log keeps each write apart, so a test can see how the text was cut up, while m_Text
    // joins them for tests that only care about the result. Paragraph breaks come through here as
    // well, so m_Text holds them too.
    void write(const QString& text) override
    {
        m_Calls << QStringLiteral("write ") + text;
        m_Text += text;
    }
    void setBullet() override { m_Calls << QStringLiteral("bullet"); }
    QString getText() override { return m_Text; }

    // A test sets this to 0 before the export to play a sink that refuses.
    int m_PreAnswer = 1;
    QStringList m_Calls;
    QString m_Text;
    int m_States = 0;
};

// The state of plain black text in a left-aligned paragraph. The number after "a" is Qt's own
// alignment value: 1 left, 2 right, 4 centred, 8 justified.
const QString helvetica12 = QStringLiteral("state Helvetica 12 #000000 a1");

// An editor in 12-pt Helvetica, as the tests' text is written.
std::unique_ptr<RtfEditField> makeEditor()
{
    // Without a parent the editor belongs to the returned pointer alone and goes at the end of the
    // test.
    auto field = std::make_unique<RtfEditField>(nullptr);
    field->setFont(QFont(QStringLiteral("Helvetica"), 12));
    field->resize(300, 200);
    return field;
}

QStringList exportCalls(RtfEditField& field)
{
    // A new sink for each call keeps the logs of two exports of the same editor apart, which the
    // tests that export twice need.
    RecordingSink sink;
    field.Export(&sink);
    return sink.m_Calls;
}

// Appends a paragraph: the first call fills the document's first one.
void addParagraph(RtfEditField& field, const QString& text, const QTextBlockFormat& format = QTextBlockFormat(),
                  const QTextCharFormat& chars = QTextCharFormat())
{
    // The cursor is made on the document, so text can be added without touching the selection or
    // the cursor position the widget was given.
    QTextCursor cursor(field.document());
    cursor.movePosition(QTextCursor::End);
    // A new document already holds one empty block. Inserting another there would leave a blank
    // paragraph in front, so the first text only sets that block's format. An empty text added
    // first therefore leaves the document as it was, and the next call fills the same block. A
    // block inserted later takes the given format whole, list membership included, so a paragraph
    // after a bullet item lies outside the list.
    if (!field.document()->isEmpty() || cursor.block().previous().isValid())
        cursor.insertBlock(format, chars);
    else
        cursor.setBlockFormat(format);
    cursor.insertText(text, chars);
}

// Appends a bullet item, joining the list of the paragraph before when it
// is one.
void addBullet(RtfEditField& field, const QString& text, const QTextCharFormat& chars = QTextCharFormat(),
               Qt::Alignment alignment = Qt::AlignLeft)
{
    QTextCursor cursor(field.document());
    cursor.movePosition(QTextCursor::End);
    // Has to be read before a block is inserted: afterwards the cursor stands in the new block,
    // which belongs to no list yet.
    QTextList* list = cursor.block().textList();
    const bool first = field.document()->isEmpty() && !cursor.block().previous().isValid();
    QTextBlockFormat format;
    format.setAlignment(alignment);
    if (!first)
        cursor.insertBlock(format, chars);
    else
        cursor.setBlockFormat(format);
    if (list != nullptr) {
        // The block joins the list only once it exists, because the format passed to insertBlock
        // names no list and would take it out again. Two calls in a row thus give two items of one
        // list, while a plain paragraph between them makes the next call start a new list.
        list->add(cursor.block());
    } else {
        QTextListFormat listFormat;
        listFormat.setStyle(QTextListFormat::ListDisc);
        cursor.createList(listFormat);
    }
    cursor.insertText(text, chars);
}

QTextBlockFormat aligned(Qt::Alignment alignment)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    return format;
}

QTextCharFormat boldFormat()
{
    // Only the weight is set. Family, size and colour stay open and come from the document's
    // default font and the editor's palette, so the same format looks different in another editor.
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    return format;
}

// An editor in an installed family: the reader draws only those, so only
// they read back as themselves.
std::unique_ptr<RtfEditField> makeInstalledEditor(QString* second = nullptr)
{
    // Names the rich text's style sheet takes unquoted.
    const QStringList installed =
        QFontDatabase::families().filter(QRegularExpression(QStringLiteral("^[A-Za-z][A-Za-z ]*$")));
    // Only family names made of letters and spaces pass the filter, and one with a digit, dot or
    // hyphen is skipped, since a style sheet would need quotes around it or could read it wrongly.
    auto field = std::make_unique<RtfEditField>(nullptr);
    field->setFont(QFont(installed.value(0, QStringLiteral("System")), 12));
    // The second family lets a test mix two fonts in one text. When fewer than two names pass the
    // filter, value() falls back to "System" instead of reading past the end of the list.
    if (second != nullptr)
        *second = installed.value(1, QStringLiteral("System"));
    return field;
}

// The RTF of the editor's text read back into an editor the way an
// annotation is opened: the reader and the converter (CAnnoItem), then the
// rich text set into the editor (CMainFrame::EditAnnotation).
QString roundTrip(const QString& rtf)
{
    // No font is set here on purpose to match the source editor, so what comes out again depends
    // on what the RTF itself says. A test that finds the result equal to its input has shown that
    // neither reading nor writing dropped or added anything.
    RtfEditField other(nullptr);
    other.setText(CAnnoItem::RtfToRichText(rtf));
    QString again;
    other.saveText(again);
    return again;
}

// Where each paragraph of document starts, from the top of its text.
QList<qreal> paragraphTops(QTextDocument& document)
{
    QList<qreal> tops;
    // Taking the first top off removes the document margin, so a document in an editor and one
    // drawn without a margin can be compared. The list starts with 0, and lines of 15 pixels
    // without spacing would give 0, 15, 30 and so on.
    const qreal first = document.documentLayout()->blockBoundingRect(document.begin()).top();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        tops << document.documentLayout()->blockBoundingRect(block).top() - first;
    return tops;
}

// The text of document drawn as an annotation box of size draws its text:
// black on white from the box's corner.
QImage drawnAsABox(const QTextDocument& document, QSize size)
{
    // Margin and width are changed below, so the work is done on a copy and the editor's own
    // document keeps its layout.
    const std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setDocumentMargin(0);
    copy->setTextWidth(size.width());
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // A fresh paint context has no cursor position and no selections, so only the text is drawn.
    // Text without a colour of its own takes the palette's text colour, which is set to black to
    // match what the annotation item draws.
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    copy->documentLayout()->draw(&painter, context);
    return picture;
}

} // namespace

// The annotation editor on its own: its export into any sink and into the
// RTF writer, its zones, moves, resizes, hovers, focus and context menu.
class TestRtfEditField : public QObject
{
    Q_OBJECT

private:
    // The book view the editor lies on, a page widget on it and the editor
    // over part of the page.
    std::unique_ptr<QWidget> m_View;
    // The view owns the page and the editor as its children. Guarded pointers are used because one
    // test deletes the page on its own, and because both go when the view is reset.
    QPointer<QWidget> m_Page;
    QPointer<RtfEditField> m_Field;

    // The numbers matter to the move and resize tests. In view coordinates the page covers x 50 to
    // 249 and y 40 to 189, and the editor covers x 80 to 179 and y 60 to 109. That leaves 30
    // pixels free to the left of the editor, 20 above it, 70 to its right and 80 below.
    void makeScene()
    {
        m_View = std::make_unique<QWidget>();
        m_View->resize(400, 300);
        m_Page = new QWidget(m_View.get());
        m_Page->setGeometry(50, 40, 200, 150);
        // Made after the page, so it lies on top of it, as siblings stack in the order of their
        // creation.
        m_Field = new RtfEditField(m_View.get());
        m_Field->setGeometry(80, 60, 100, 50);
        // The editor takes its bounds from this pointer. Without it a drag still begins but
        // changes nothing, as withoutAPageNothingMoves shows.
        m_Field->m_EditedPage = m_Page;
        m_Field->setPlainText(QStringLiteral("Hello world"));
        m_View->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_View.get()));
    }

    // The widget that receives a press at pos of the editor: the text area
    // or, on the frame around it, the editor itself.
    QWidget* receiverAt(QPoint pos) const
    {
        // The viewport's geometry is given in the editor's coordinates, so pos can be tested
        // against it directly. The point (97, 20) falls into the text area and (0, 0) onto the
        // frame.
        QWidget* area = m_Field->viewport();
        return area->geometry().contains(pos) ? area : static_cast<QWidget*>(m_Field.data());
    }

    // A mouse event at viewPos (book-view coordinates) sent to receiver, in
    // its coordinates, as the system delivers a grabbed drag.
    static void send(QWidget* receiver, QEvent::Type type, QPoint viewPos, Qt::MouseButton button,
                     Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The top-level window of the receiver is the book view, so the points passed in are
        // relative to it. The receiver has to be inside that view for mapFrom to work.
        const QWidget* view = receiver->window();
        // Mapped anew for each event because the editor moves during a drag. A fixed local point
        // would drift along with it, whereas a fixed point in the view stands for a pointer that
        // really stays where it is.
        const QPointF local = receiver->mapFrom(view, QPointF(viewPos));
        QMouseEvent event(type, local, receiver->mapToGlobal(local), button, buttons, modifiers);
        // Sent straight to the widget, without Qt's search for the widget under the pointer and
        // without a mouse grab. Callers must therefore keep the receiver of the press and use it
        // for the rest of the drag.
        QCoreApplication::sendEvent(receiver, &event);
    }

    // Presses at pos of the editor; answers the receiver, which gets the
    // drag that follows.
    QWidget* press(QPoint pos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Chosen once, at the press. A later point of the drag may lie outside this widget, and
        // the system would still deliver it here.
        QWidget* receiver = receiverAt(pos);
        send(receiver, QEvent::MouseButtonPress, m_Field->mapToParent(pos), button, button, modifiers);
        return receiver;
    }

    // A move reports no button as its cause and the held one in the button state. Called with
    // NoButton, it becomes a plain hover or a drag whose release was lost.
    static void drag(QWidget* receiver, QPoint viewPos, Qt::MouseButton button = Qt::LeftButton)
    {
        send(receiver, QEvent::MouseMove, viewPos, Qt::NoButton, button);
    }

    // The released button is the cause and no longer part of the button state, as Qt reports a
    // release of the last button.
    static void release(QWidget* receiver, QPoint viewPos, Qt::MouseButton button = Qt::LeftButton)
    {
        send(receiver, QEvent::MouseButtonRelease, viewPos, button, Qt::NoButton);
    }

    // Unlike a drag, a hover goes to whichever widget lies under the point at that moment.
    void hover(QPoint pos)
    {
        send(receiverAt(pos), QEvent::MouseMove, m_Field->mapToParent(pos), Qt::NoButton, Qt::NoButton);
    }

    // Answers CustomCursor when no override cursor is set. None of the shapes the tests expect is
    // that one, so "none" cannot be mistaken for the arrow.
    static Qt::CursorShape shownShape()
    {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor != nullptr ? cursor->shape() : Qt::CustomCursor;
    }

private slots:
    void init() { CMacCursor::CreateState(); }

    void cleanup()
    {
        // The view goes first, so no editor is left by the time the cursor state is taken down.
        m_View.reset();
        CMacCursor::DestroyState();
        // Override cursors form a stack of the application and outlive the editor. Each one left
        // over, for instance by a test that stopped halfway, has to be popped or the next test
        // would start with the wrong pointer.
        while (QGuiApplication::overrideCursor() != nullptr)
            QGuiApplication::restoreOverrideCursor();
    }

    // ------------------------------------------------------------ construction

    void theEditorIsMadeAsTheOldOne()
    {
        RtfEditField field(nullptr, "annotation");
        QCOMPARE(field.objectName(), QStringLiteral("annotation"));
        QCOMPARE(field.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(field.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(field.palette().color(QPalette::Base), QColor(0, 128, 255));
        QCOMPARE(field.palette().color(QPalette::Text), QColor(0, 0, 0));
        QCOMPARE(field.textColor(), QColor(0, 0, 0));
        QVERIFY(field.acceptRichText());
        // Moves without a held button reach a widget only when it tracks the mouse. The frame and
        // the text area are two widgets, and hovers have to work over both, so both need it.
        QVERIFY(field.hasMouseTracking());
        QVERIFY(field.viewport()->hasMouseTracking());
        QVERIFY(field.m_EditedPage.isNull());
        QVERIFY(field.m_AnnoTool.isNull());
        QCOMPARE(field.m_ContextClick, 0);
        QCOMPARE(field.m_Resizing, 0);
        QCOMPARE(field.m_Moving, 0);

        // As a sink it does nothing.
        QCOMPARE(field.PreProcess(), 1);
        QCOMPARE(field.PostProcess(), 1);
        field.setState(new RtfState, true);
        field.write(QStringLiteral("x"));
        field.setBullet();
        QVERIFY(field.getText().isEmpty());
        QVERIFY(field.toPlainText().isEmpty());
    }

    // ------------------------------------------------------------ export

    void oneParagraphIsOneStateAndItsCharacters()
    {
        auto field = makeEditor();
        field->setPlainText(QStringLiteral("Hi"));
        // The text is not written in runs: each character is a write of its own, after the one
        // state that covers them both.
        const QStringList expected = {QStringLiteral("pre"), helvetica12, QStringLiteral("write H"),
                                      QStringLiteral("write i"), QStringLiteral("post")};
        QCOMPARE(exportCalls(*field), expected);

        // Into the writer: the document of the writer's own example.
        QString rtf;
        field->saveText(rtf);
        // In the body, \ql is left alignment, \fs24 is 12 points counted in half points, and \cf0
        // is the first entry of the colour table. The space after \expnd0 only ends that control
        // word and is not part of the text.
        QCOMPARE(rtf, rtfHeader + QStringLiteral("{\\fonttbl{\\f1\\fcharset77\\fswiss Helvetica;}}"
                                                 "{\\colortbl\\red0\\green0\\blue0;}"
                                                 "\\ql\\f1\\fs24\\cf0\\b0\\i0\\ulnone\\expnd0 Hi}"));
    }

    void noSinkOrARefusingSinkGetsNothingMore()
    {
        auto field = makeEditor();
        field->setPlainText(QStringLiteral("Hi"));
        // A null sink has to be accepted without a crash; there is no result to compare.
        field->Export(nullptr);
        RecordingSink refusing;
        refusing.m_PreAnswer = 0;
        field->Export(&refusing);
        QCOMPARE(refusing.m_Calls, QStringList{QStringLiteral("pre")});
    }

    void anEmptyTextIsOnlyTheFrame()
    {
        auto field = makeEditor();
        // A document without text still has one empty block, but it brings neither a state nor a
        // break. With no state there is no font or colour to collect, so both tables in the RTF
        // stay empty.
        QCOMPARE(exportCalls(*field), (QStringList{QStringLiteral("pre"), QStringLiteral("post")}));
        QString rtf;
        field->saveText(rtf);
        QCOMPARE(rtf, rtfHeader + QStringLiteral("{\\fonttbl}{\\colortbl}}"));
    }

    void emptyAndBlankParagraphsAreBreaksOnly()
    {
        auto field = makeEditor();
        field->setPlainText(QStringLiteral("A\n\nB"));
        // Three paragraphs have two breaks between them, and the empty one in the middle adds
        // nothing else. Its format equals that of its neighbours, so no state is sent again before
        // the B.
        QStringList expected = {QStringLiteral("pre"),          helvetica12,          QStringLiteral("write A"),
                                QStringLiteral("write \\par "), QStringLiteral("write \\par "), QStringLiteral("write B"),
                                QStringLiteral("post")};
        QCOMPARE(exportCalls(*field), expected);

        // Spaces alone (and a single space) write no characters either.
        field->setPlainText(QStringLiteral("A\n   \n \nB"));
        // Four paragraphs now, so a third break joins the two at positions 3 and 4. The blanks in
        // the two middle paragraphs leave no write behind.
        expected.insert(4, QStringLiteral("write \\par "));
        QCOMPARE(exportCalls(*field), expected);
    }

    // Return in an empty paragraph adds a paragraph whatever the format
    // (here an annotation's centred paragraph), and the RTF holds both
    // paragraph marks; in an empty list item it ends the list instead.
    void returnInAnEmptyParagraphAddsOne()
    {
        auto field = makeInstalledEditor();
        field->setText(CAnnoItem::RtfToRichText(QStringLiteral("{\\rtf1\\qc x}")));
        // Typing over the selected "x" replaces it but keeps its paragraph, so the text that
        // follows is typed into a centred paragraph that came from RTF.
        field->selectAll();
        QTest::keyClicks(field.get(), QStringLiteral("Hello"));
        QTest::keyClick(field.get(), Qt::Key_Return);
        QTest::keyClick(field.get(), Qt::Key_Return);
        QTest::keyClicks(field.get(), QStringLiteral("Zebra"));
        QCOMPARE(field->toPlainText(), QStringLiteral("Hello\n\nZebra"));
        // The mask drops the vertical flags, which are no part of what is tested. Block 1 is the
        // empty paragraph: it has to be centred like the one it was split from.
        QCOMPARE(field->document()->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        QString rtf;
        field->saveText(rtf);
        QVERIFY2(rtf.contains(QLatin1String("Hello\\par \\par Zebra")), qPrintable(rtf));

        // The second half checks the exception. The first Return adds an empty item, and the
        // second turns that item into a plain paragraph, so the count stays at two blocks and the
        // last one has no list.
        field->clear();
        addBullet(*field, QStringLiteral("item"));
        field->moveCursor(QTextCursor::End);
        QTest::keyClick(field.get(), Qt::Key_Return);
        QTest::keyClick(field.get(), Qt::Key_Return);
        QCOMPARE(field->document()->blockCount(), 2);
        QVERIFY(field->document()->lastBlock().textList() == nullptr);
    }

    // Typed paragraphs with empty ones between them read back as they were
    // typed, into the page and into the editor: the same paragraph tops and
    // the same pixels, after one and after several rounds of saving and
    // opening again; the RTF keeps one paragraph mark a Return.
    void typedParagraphsReadBackWithTheirSpacing()
    {
        auto field = makeInstalledEditor();
        const QSize box(300, 200);
        field->resize(box);
        QTest::keyClicks(field.get(), QStringLiteral("Feuille verte"));
        // The first Return ends the line and the other two leave an empty paragraph each. With the
        // Return before "fin" that makes four Returns and five blocks.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(field.get(), Qt::Key_Return);
        QTest::keyClicks(field.get(), QStringLiteral("deux lignes vides au-dessus"));
        QTest::keyClick(field.get(), Qt::Key_Return);
        QTest::keyClicks(field.get(), QStringLiteral("fin"));
        QCOMPARE(field->document()->blockCount(), 5);
        const QList<qreal> typed = paragraphTops(*field->document());
        // Lines one under the other, none spaced more than its line.
        QVERIFY2(typed.constLast() < 5 * QFontMetricsF(field->font()).lineSpacing() + 1,
                 qPrintable(QString::number(typed.constLast())));
        const QImage typedPage = drawnAsABox(*field->document(), box);

        QString rtf;
        field->saveText(rtf);
        // The search would count \pard as well, so four hits mean one mark for each Return and no
        // resets in between.
        QCOMPARE(rtf.count(QLatin1String("\\par")), 4);
        QWidget page;
        // The item draws with the page as its widget, so the page needs the editor's font for the
        // pictures to match pixel by pixel.
        page.setFont(field->font());
        // Each round starts from the RTF the last one saved. A gap that grows a little with each
        // opening would thus show up in the second or third round even if the first looked right.
        for (int round = 1; round <= 3; ++round) {
            // On the page, as the annotation item draws it.
            CAnnoItem item(QStringLiteral("ffffff"), true, rtf, QRect(QPoint(0, 0), box), false, false, QString(),
                           &page);
            // The conversion comes before the drawing and before m_DisplayText is handed to the
            // reopened editor further down.
            item.convertRTFFile();
            QImage shown(box, QImage::Format_RGB32);
            shown.fill(Qt::white);
            {
                // The painter lives in a block of its own so that it has finished with the image
                // before the image is compared.
                QPainter painter(&shown);
                item.Draw(painter, box.width(), box.height());
            }
            QVERIFY2(shown == typedPage, qPrintable(QStringLiteral("the page differs in round %1").arg(round)));
            // In the editor, as the main window opens it there.
            RtfEditField reopened(nullptr);
            reopened.setFont(field->font());
            reopened.resize(box);
            reopened.setText(item.m_DisplayText);
            // Compared with the tops taken before the first save, not with those of the round
            // before, so small shifts cannot add up unnoticed.
            QCOMPARE(paragraphTops(*reopened.document()), typed);
            QString again;
            reopened.saveText(again);
            QCOMPARE(again, rtf);
            rtf = again;
        }
    }

    // An empty last paragraph gets a paragraph mark of its own: the one
    // before it only ends the paragraph before.
    void anEmptyLastParagraphReadsBackAsOne()
    {
        auto field = makeInstalledEditor();
        field->setPlainText(QStringLiteral("A\n"));
        QString rtf;
        field->saveText(rtf);
        // The first mark ends the line with the A and the second stands for the empty paragraph.
        // With a single mark, reading the text back would give one paragraph instead of two.
        QVERIFY2(rtf.endsWith(QLatin1String("A\\par \\par }")), qPrintable(rtf));
        RtfEditField other(nullptr);
        other.setText(CAnnoItem::RtfToRichText(rtf));
        QCOMPARE(other.document()->blockCount(), 2);
        QCOMPARE(roundTrip(rtf), rtf);
        // A text of one empty paragraph is no text.
        field->clear();
        field->saveText(rtf);
        QCOMPARE(rtf, rtfHeader + QStringLiteral("{\\fonttbl}{\\colortbl}}"));
    }

    void aFormatChangeIsANewState()
    {
        auto field = makeEditor();
        addParagraph(*field, QStringLiteral("a "));
        QTextCursor cursor(field->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("bc"), boldFormat());
        QTextCharFormat normal;
        // Says normal weight outright, which is a different format from one that leaves the weight
        // open. Both look the same, so the state after the bold part has to equal the first one.
        normal.setFontWeight(QFont::Normal);
        cursor.insertText(QStringLiteral(" d"), normal);
        // States change where the look changes and not at words. The space before "bc" is still
        // written in the regular state, and the one after it comes behind the new regular state.
        const QStringList expected = {QStringLiteral("pre"),       helvetica12,
                                      QStringLiteral("write a"),   QStringLiteral("write  "),
                                      helvetica12 + QStringLiteral(" bold"), QStringLiteral("write b"),
                                      QStringLiteral("write c"),   helvetica12,
                                      QStringLiteral("write  "),   QStringLiteral("write d"),
                                      QStringLiteral("post")};
        QCOMPARE(exportCalls(*field), expected);
    }

    void aFormatMetAgainLooksAsTheEditorShowsItNow()
    {
        // One format in two places with another between them: each place
        // is a change of state. After the editor's font changes, the same
        // formats take the new family.
        auto field = makeEditor();
        addParagraph(*field, QStringLiteral("a"), QTextBlockFormat(), boldFormat());
        QTextCursor cursor(field->document());
        cursor.movePosition(QTextCursor::End);
        QTextCharFormat normal;
        normal.setFontWeight(QFont::Normal);
        cursor.insertText(QStringLiteral("b"), normal);
        cursor.insertText(QStringLiteral("c"), boldFormat());
        QStringList expected = {QStringLiteral("pre"),
                                helvetica12 + QStringLiteral(" bold"),
                                QStringLiteral("write a"),
                                helvetica12,
                                QStringLiteral("write b"),
                                helvetica12 + QStringLiteral(" bold"),
                                QStringLiteral("write c"),
                                QStringLiteral("post")};
        QCOMPARE(exportCalls(*field), expected);

        // None of the formats names a family, so it is taken from the document's default font at
        // each export. A look remembered for a format from the first export would still say
        // Helvetica here.
        field->document()->setDefaultFont(QFont(QStringLiteral("Times"), 12));
        expected.replaceInStrings(QStringLiteral("Helvetica"), QStringLiteral("Times"));
        QCOMPARE(exportCalls(*field), expected);
    }

    void everyComparedFieldMakesANewState_data()
    {
        // Each row gives one change to the second letter and the state expected for it. The first
        // letter is plain, so the change alone must be enough to bring a second state.
        QTest::addColumn<QTextCharFormat>("change");
        QTest::addColumn<QString>("state");
        QTextCharFormat format;
        format.setFontFamilies({QStringLiteral("Times")});
        QTest::newRow("family") << format << QStringLiteral("state Times 12 #000000 a1");
        format = QTextCharFormat();
        // Half points have to survive: a size cut to a whole number would equal the first letter's
        // 12, and no new state would come.
        format.setFontPointSize(12.5);
        QTest::newRow("size") << format << QStringLiteral("state Helvetica 12.5 #000000 a1");
        format = QTextCharFormat();
        format.setForeground(QColor(255, 0, 0));
        QTest::newRow("colour") << format << QStringLiteral("state Helvetica 12 #ff0000 a1");
        format = QTextCharFormat();
        format.setFontItalic(true);
        QTest::newRow("italic") << format << helvetica12 + QStringLiteral(" italic");
        format = QTextCharFormat();
        format.setFontUnderline(true);
        QTest::newRow("underline") << format << helvetica12 + QStringLiteral(" underline");
        // Qt 6's medium weight was above 50 on the old scale too.
        format = QTextCharFormat();
        format.setFontWeight(QFont::Medium);
        QTest::newRow("medium") << format << helvetica12 + QStringLiteral(" bold");
    }

    void everyComparedFieldMakesANewState()
    {
        QFETCH(QTextCharFormat, change);
        QFETCH(QString, state);
        auto field = makeEditor();
        addParagraph(*field, QStringLiteral("a"));
        QTextCursor cursor(field->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("b"), change);
        const QStringList expected = {QStringLiteral("pre"), helvetica12, QStringLiteral("write a"), state,
                                      QStringLiteral("write b"), QStringLiteral("post")};
        QCOMPARE(exportCalls(*field), expected);
    }

    void aWeightOfNormalOrLightIsNotBold()
    {
        auto field = makeEditor();
        QTextCharFormat light;
        light.setFontWeight(QFont::Light);
        addParagraph(*field, QStringLiteral("a"), QTextBlockFormat(), light);
        // The state is the second call, after "pre". value() answers an empty string if the log is
        // shorter, so a missing state fails the comparison instead of stopping the program.
        QCOMPARE(exportCalls(*field).value(1), helvetica12);
    }

    void aNewAlignmentIsANewState()
    {
        auto field = makeEditor();
        addParagraph(*field, QStringLiteral("L"));
        addParagraph(*field, QStringLiteral("C"), aligned(Qt::AlignHCenter));
        addParagraph(*field, QStringLiteral("R"), aligned(Qt::AlignRight));
        addParagraph(*field, QStringLiteral("J"), aligned(Qt::AlignJustify));
        addParagraph(*field, QStringLiteral("J"), aligned(Qt::AlignJustify));
        // The break is written first and the new alignment after it, so the state belongs to the
        // paragraph it opens. The second justified paragraph differs in nothing from the first and
        // gets no state.
        const QStringList expected = {
            QStringLiteral("pre"),        helvetica12,
            QStringLiteral("write L"),    QStringLiteral("write \\par "),
            QStringLiteral("state Helvetica 12 #000000 a4"), QStringLiteral("write C"),
            QStringLiteral("write \\par "), QStringLiteral("state Helvetica 12 #000000 a2"),
            QStringLiteral("write R"),    QStringLiteral("write \\par "),
            QStringLiteral("state Helvetica 12 #000000 a8"), QStringLiteral("write J"),
            QStringLiteral("write \\par "), QStringLiteral("write J"),
            QStringLiteral("post")};
        QCOMPARE(exportCalls(*field), expected);
    }

    void bulletItemsThenAParagraph()
    {
        auto field = makeEditor();
        addBullet(*field, QStringLiteral("X"));
        addBullet(*field, QStringLiteral("Y"));
        addParagraph(*field, QStringLiteral("Z"));
        // Checks the helpers before the export: X and Y have to share one list and Z must be in
        // none, or the expected log would be about another document.
        QVERIFY(field->document()->firstBlock().textList() != nullptr);
        QCOMPARE(field->document()->firstBlock().textList(), field->document()->firstBlock().next().textList());
        QVERIFY(field->document()->lastBlock().textList() == nullptr);
        // Each item is announced and sends its state again, even though nothing changed between X
        // and Y. The break that leaves the list is \par\pard instead of \par, and Z looks like the
        // items, so it needs no state.
        const QStringList expected = {QStringLiteral("pre"),
                                      QStringLiteral("bullet"),
                                      helvetica12,
                                      QStringLiteral("write X"),
                                      QStringLiteral("write \\par "),
                                      QStringLiteral("bullet"),
                                      helvetica12,
                                      QStringLiteral("write Y"),
                                      QStringLiteral("write \\par\\pard "),
                                      QStringLiteral("write Z"),
                                      QStringLiteral("post")};
        QCOMPARE(exportCalls(*field), expected);
    }

    void aListAtTheEndIsClosed()
    {
        auto field = makeEditor();
        addParagraph(*field, QStringLiteral("T"));
        addBullet(*field, QStringLiteral("X"));
        // No paragraph follows the item, yet a break is written after it. Without a list at the
        // end, the last paragraph of a text has no such break.
        const QStringList expected = {QStringLiteral("pre"),   helvetica12,
                                      QStringLiteral("write T"), QStringLiteral("write \\par "),
                                      QStringLiteral("bullet"), helvetica12,
                                      QStringLiteral("write X"), QStringLiteral("write \\par "),
                                      QStringLiteral("post")};
        QCOMPARE(exportCalls(*field), expected);
    }

    void theSecondParagraphAfterAListEndsTheReset()
    {
        auto field = makeEditor();
        addBullet(*field, QStringLiteral("B"));
        addParagraph(*field, QStringLiteral("T"));
        addParagraph(*field, QStringLiteral("U"));
        // Two different breaks follow the list: \par\pard between the item and T, then \pard\par
        // between T and U. Neither brings a new state, as all three look the same and are left
        // aligned.
        const QStringList expected = {QStringLiteral("pre"),
                                      QStringLiteral("bullet"),
                                      helvetica12,
                                      QStringLiteral("write B"),
                                      QStringLiteral("write \\par\\pard "),
                                      QStringLiteral("write T"),
                                      QStringLiteral("write \\pard\\par "),
                                      QStringLiteral("write U"),
                                      QStringLiteral("post")};
        QCOMPARE(exportCalls(*field), expected);
    }

    void anEmptyParagraphAfterAListItem()
    {
        auto field = makeEditor();
        addBullet(*field, QStringLiteral("B"));
        addParagraph(*field, QString());
        addParagraph(*field, QStringLiteral("T"));
        // The empty paragraph sends a state for characters only and no text. That state stands
        // between the break that closes the list and the break that ends the empty paragraph
        // itself.
        const QStringList expected = {QStringLiteral("pre"),
                                      QStringLiteral("bullet"),
                                      helvetica12,
                                      QStringLiteral("write B"),
                                      QStringLiteral("write \\par\\pard "),
                                      helvetica12 + QStringLiteral(" chars"),
                                      QStringLiteral("write \\pard\\par "),
                                      QStringLiteral("write T"),
                                      QStringLiteral("post")};
        QCOMPARE(exportCalls(*field), expected);
    }

    void backslashesAndBracesAreEscaped()
    {
        auto field = makeInstalledEditor();
        field->setPlainText(QStringLiteral("a{b}c\\d"));
        RecordingSink sink;
        field->Export(&sink);
        // The editor does this escaping, not the RTF writer: the sink already receives the
        // characters with their backslashes.
        QCOMPARE(sink.m_Text, QStringLiteral("a\\{b\\}c\\\\d"));
        // Still one write for each character.
        QCOMPARE(sink.m_Calls.size(), 3 + 7);

        QString rtf;
        field->saveText(rtf);
        QVERIFY2(rtf.endsWith(QStringLiteral(" a\\{b\\}c\\\\d}")), qPrintable(rtf));
        QCOMPARE(roundTrip(rtf), rtf);
    }

    void aBraceBeforeASpaceKeepsTheSpace()
    {
        // A reader ends a control symbol at the space after it: before a
        // space the character goes as a Unicode escape.
        auto field = makeEditor();
        // All three special characters are followed by a space here, which is the case where a
        // plain \{ would swallow it.
        field->setPlainText(QStringLiteral("{ x } \\ y"));
        RecordingSink sink;
        field->Export(&sink);
        QCOMPARE(sink.m_Text, QStringLiteral("\\u123\\'7b x \\u125\\'7d \\u92\\'5c y"));
        QString rtf;
        field->saveText(rtf);
        RtfEditField other(nullptr);
        other.setText(CAnnoItem::RtfToRichText(rtf));
        QCOMPARE(other.toPlainText(), QStringLiteral("{ x } \\ y"));
    }

    // The non-breaking hyphen goes one character at a time like any other;
    // the writer makes it "\_" and keeps a space after it as text.
    void aNonBreakingHyphenReadsBackAsItWas()
    {
        auto field = makeInstalledEditor();
        // The hyphen stands between letters, between spaces and at the very end, because what
        // follows it decides how it is written.
        const QString text = QStringLiteral("well\u2011known \u2011 x\u2011");
        field->setPlainText(text);
        QString rtf;
        field->saveText(rtf);
        QVERIFY2(rtf.endsWith(QStringLiteral(" well\\_known \\_\\u32\\'20x\\_}")), qPrintable(rtf));
        QCOMPARE(roundTrip(rtf), rtf);
        RtfEditField other(nullptr);
        other.setText(CAnnoItem::RtfToRichText(rtf));
        QCOMPARE(other.toPlainText(), text);
    }

    void charactersAboveAsciiGoToTheWriterAsThemselves()
    {
        auto field = makeEditor();
        field->setPlainText(QStringLiteral("<\u00e9\u20ac"));
        RecordingSink sink;
        field->Export(&sink);
        QCOMPARE(sink.m_Text, QStringLiteral("<\u00e9\u20ac"));
        QString rtf;
        field->saveText(rtf);
        // Here the writer does the work: the sink above got the same characters unchanged. 233 is
        // e9 in both codes, while the euro sign is 8364 in Unicode but 80 in the Windows-1252 code
        // page the header names.
        QVERIFY2(rtf.endsWith(QStringLiteral(" \\u60\\'3c\\u233\\'e9\\u8364\\'80}")), qPrintable(rtf));
        // The less-than sign is plain ASCII but is still escaped, so the RTF text never contains
        // one.
        QVERIFY(!rtf.contains(QLatin1Char('<')));
    }

    void theExportLeavesTheCursorAlone()
    {
        auto field = makeEditor();
        field->setPlainText(QStringLiteral("one\ntwo"));
        QTextCursor cursor = field->textCursor();
        // A selection is used instead of a bare position, so a lost anchor would show as well as a
        // moved cursor.
        cursor.setPosition(1);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        field->setTextCursor(cursor);
        exportCalls(*field);
        QCOMPARE(field->textCursor().anchor(), 1);
        QCOMPARE(field->textCursor().position(), 2);
        QCOMPARE(field->acceptRichText(), true);
    }

    // ------------------------------------------------------------ states

    void statesFromTheCursorAndFromAFont()
    {
        auto field = makeEditor();
        addParagraph(*field, QStringLiteral("plain "), aligned(Qt::AlignRight));
        QTextCharFormat format;
        format.setFontWeight(QFont::Bold);
        format.setFontItalic(true);
        format.setFontPointSize(14);
        format.setForeground(QColor(0, 128, 0));
        QTextCursor cursor(field->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("word"), format);
        // The state is read at the editor's own cursor. Standing at the end of the text, it takes
        // the look of the character before it, which is the last of "word".
        field->setTextCursor(cursor);

        std::unique_ptr<RtfState> state(field->getState(0, 0));
        QCOMPARE(state->m_FontName, QStringLiteral("Helvetica"));
        QCOMPARE(state->m_FontSize, 14.0);
        QCOMPARE(state->m_Color, QColor(0, 128, 0));
        QCOMPARE(state->m_Bold, 1);
        QCOMPARE(state->m_Italic, 1);
        QCOMPARE(state->m_Underline, 0);
        // The alignment belongs to the paragraph, not to the word's format: it is the right
        // alignment given to the paragraph when it was made.
        QCOMPARE(state->m_Alignment, 2);
        QCOMPARE(state->m_Bullet, -1);
        QCOMPARE(state->m_Spacing, 0.0);

        // The last argument is the alignment to compare with: 2 is the cursor's own, so nothing
        // changed, while 1 differs and counts as a change. No earlier state always counts as a
        // change, which is what makes an export begin with one.
        QCOMPARE(field->StyleChanged(0, 0, state.get(), 2), 0);
        QCOMPARE(field->StyleChanged(0, 0, state.get(), 1), 1);
        QCOMPARE(field->StyleChanged(0, 0, nullptr, 2), 1);
        // Family names are compared letter by letter, so another case alone is a change.
        state->m_FontName = QStringLiteral("helvetica");
        QCOMPARE(field->StyleChanged(0, 0, state.get(), 2), 1);

        // Back in the plain word.
        cursor.setPosition(2);
        // Position 2 lies inside "plain ", so the state has to fall back to the default size,
        // weight and colour.
        field->setTextCursor(cursor);
        std::unique_ptr<RtfState> plain(field->getState(0, 0));
        QCOMPARE(plain->m_FontSize, 12.0);
        QCOMPARE(plain->m_Bold, 0);
        QCOMPARE(plain->m_Color, QColor(0, 0, 0));

        QFont font(QStringLiteral("Times"), 9);
        font.setUnderline(true);
        font.setWeight(QFont::DemiBold);
        QColor colour(1, 2, 3);
        // Font and colour come from the arguments and say nothing of a paragraph, so the alignment
        // is still that of the editor's cursor. Demi-bold counts as bold, as medium does in an
        // export.
        std::unique_ptr<RtfState> given(field->getState(font, colour));
        QCOMPARE(given->m_FontName, QStringLiteral("Times"));
        QCOMPARE(given->m_FontSize, 9.0);
        QCOMPARE(given->m_Bold, 1);
        QCOMPARE(given->m_Underline, 1);
        QCOMPARE(given->m_Color, colour);
        QCOMPARE(given->m_Alignment, 2);
    }

    // ------------------------------------------------------------ saving

    void theSizesFollowTheFactor()
    {
        auto field = makeEditor();
        QTextCharFormat ten;
        ten.setFontPointSize(10);
        addParagraph(*field, QStringLiteral("x"), QTextBlockFormat(), ten);
        QString rtf;
        // 10 points times 2 are 20 points, written as 40 half points. The backslash at the end of
        // the searched text makes sure the number stops there and is not the start of a longer
        // one.
        field->saveText(rtf, 2.0);
        QVERIFY2(rtf.contains(QLatin1String("\\fs40\\")), qPrintable(rtf));
        // A scale a hair short of 2 still gives 20 points, not 19.5.
        field->saveText(rtf, 1.0 / 0.5001);
        // 1 / 0.5001 is about 1.9996, so the size comes to 19.996 points. Cutting it to half
        // points would give 39, while rounding gives 40.
        QVERIFY2(rtf.contains(QLatin1String("\\fs40\\")), qPrintable(rtf));
        // Nonsense factors leave the sizes alone.
        field->saveText(rtf, 0.0);
        // 20 half points are the unchanged 10. Multiplying by the factor of 0 would have written
        // text of no size.
        QVERIFY2(rtf.contains(QLatin1String("\\fs20\\")), qPrintable(rtf));
        // The factor holds for one save only.
        QCOMPARE(exportCalls(*field).value(1), QStringLiteral("state Helvetica 10 #000000 a1"));
    }

    void formattedTextReadsBackToTheSameRtf()
    {
        // Receives a second installed family, so the text mixes two fonts and the font table has
        // to keep them apart.
        QString family;
        auto field = makeInstalledEditor(&family);
        QTextCharFormat bold = boldFormat();
        QTextCharFormat italic;
        italic.setFontItalic(true);
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        QTextCharFormat red;
        red.setForeground(QColor(255, 0, 0));
        QTextCharFormat big;
        big.setFontPointSize(18);
        QTextCharFormat times;
        // Changes family and size together, in a run that ends the paragraph. The next paragraph
        // has to return to the editor's font.
        times.setFontFamilies({family});
        times.setFontPointSize(9);

        addParagraph(*field, QStringLiteral("Plain "));
        QTextCursor cursor(field->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("bold"), bold);
        cursor.insertText(QStringLiteral(" italic"), italic);
        cursor.insertText(QStringLiteral(" under"), underline);
        cursor.insertText(QStringLiteral(" red"), red);
        cursor.insertText(QStringLiteral(" big"), big);
        cursor.insertText(QStringLiteral(" times"), times);
        addParagraph(*field, QStringLiteral("centred"), aligned(Qt::AlignHCenter));
        addParagraph(*field, QStringLiteral("right"), aligned(Qt::AlignRight));
        addParagraph(*field, QStringLiteral("justified text"), aligned(Qt::AlignJustify));
        // An empty paragraph, escaped characters and a paragraph of spaces stand between the
        // aligned paragraphs and the list, so blank lines and alignment changes meet in one text.
        addParagraph(*field, QString());
        addParagraph(*field, QStringLiteral("a < b \u00e9 \u20ac c"));
        addParagraph(*field, QStringLiteral("  "));
        addBullet(*field, QStringLiteral("first item"));
        // The bold item ends in a space, and a plain right-aligned paragraph follows it. The end
        // of the list, the end of bold and a new alignment thus fall on the same break.
        addBullet(*field, QStringLiteral("second "), bold);
        addParagraph(*field, QStringLiteral("after"), aligned(Qt::AlignRight));

        QString rtf;
        field->saveText(rtf);
        QVERIFY(rtf.startsWith(rtfHeader));
        QVERIFY(!rtf.contains(QLatin1Char('\n')));
        QCOMPARE(roundTrip(rtf), rtf);

        // The text itself came back; an empty paragraph reads back as one
        // space, which keeps its line.
        RtfEditField other(nullptr);
        other.setText(CAnnoItem::RtfToRichText(rtf));
        QStringList lines = field->toPlainText().split(QLatin1Char('\n'));
        for (QString& line : lines) {
            // Trimming catches both blank lines of the text, the empty one and the one of two
            // spaces. Each of them reads back as a single space.
            if (line.trimmed().isEmpty())
                line = QStringLiteral(" ");
        }
        QCOMPARE(other.toPlainText(), lines.join(QLatin1Char('\n')));
    }

    // An empty paragraph after a list item: its break closes the list, and
    // the break before the next paragraph is its only paragraph mark.
    void anEmptyParagraphAfterAListReadsBackAsOne()
    {
        auto field = makeInstalledEditor();
        addBullet(*field, QStringLiteral("item"));
        addParagraph(*field, QString());
        addParagraph(*field, QStringLiteral("text"));
        QString rtf;
        field->saveText(rtf);
        QVERIFY2(rtf.contains(QLatin1String(" item\\par\\pard \\pard\\par text}")), qPrintable(rtf));
        RtfEditField other(nullptr);
        other.setText(CAnnoItem::RtfToRichText(rtf));
        // One block each for the item, the empty paragraph and the text. The two pairs of control
        // words must not read back as two empty paragraphs.
        QCOMPARE(other.document()->blockCount(), 3);
        QCOMPARE(roundTrip(rtf), rtf);
    }

    // A paragraph that ends in an escaped character (the reader changes state
    // after it) or that follows a list reads back without a space added.
    void aParagraphEndingInAControlWordReadsBackAsItWas_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("afterList");
        QTest::newRow("e acute at the end") << QStringLiteral("caf\u00e9") << false;
        QTest::newRow("brace at the end") << QStringLiteral("{x}") << false;
        QTest::newRow("second paragraph after a list") << QStringLiteral("plain") << true;
    }

    void aParagraphEndingInAControlWordReadsBackAsItWas()
    {
        QFETCH(QString, second);
        QFETCH(bool, afterList);
        auto field = makeInstalledEditor();
        if (afterList)
            addBullet(*field, QStringLiteral("item"));
        addParagraph(*field, QStringLiteral("first"));
        addParagraph(*field, second);
        addParagraph(*field, QStringLiteral("last"));
        QString rtf;
        field->saveText(rtf);
        QCOMPARE(roundTrip(rtf), rtf);
        RtfEditField other(nullptr);
        other.setText(CAnnoItem::RtfToRichText(rtf));
        // The list item, when there is one, is block 0 and moves the others down by one. The text
        // is compared exactly, so a space added at the end would fail.
        QCOMPARE(other.document()->findBlockByNumber(afterList ? 2 : 1).text(), second);
    }

    // "\pard" (of a list item or of a paragraph break) puts a reader back
    // at left alignment, so the next paragraph names its alignment again.
    void aCentredItemAfterACentredParagraphStaysCentred()
    {
        auto field = makeInstalledEditor();
        addParagraph(*field, QStringLiteral("title"), aligned(Qt::AlignHCenter));
        // The helper aligns items left unless told otherwise, so the centring is passed here.
        // Title, item and closing paragraph are all centred, and no change of alignment would by
        // itself make the export name it again.
        addBullet(*field, QStringLiteral("item"), QTextCharFormat(), Qt::AlignHCenter);
        addParagraph(*field, QStringLiteral("after"), aligned(Qt::AlignHCenter));
        QString rtf;
        field->saveText(rtf);
        QCOMPARE(roundTrip(rtf), rtf);
        RtfEditField other(nullptr);
        other.setText(CAnnoItem::RtfToRichText(rtf));
        for (int block = 0; block < 3; ++block)
            QCOMPARE(other.document()->findBlockByNumber(block).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                     Qt::AlignHCenter);
    }

    void aListToTheEndReadsBackToTheSameRtf()
    {
        auto field = makeInstalledEditor();
        addParagraph(*field, QStringLiteral("Title"), aligned(Qt::AlignHCenter));
        addBullet(*field, QStringLiteral("one"));
        addBullet(*field, QStringLiteral("two"));
        QString rtf;
        field->saveText(rtf);
        // The break written after a last item must not read back as an empty paragraph. If it did,
        // the second RTF would hold one more mark than the first.
        QCOMPARE(roundTrip(rtf), rtf);
    }

    // ------------------------------------------------------------ zones

    void zonesByDistanceFromTheCorner_data()
    {
        // Distances run from the point just past the bottom right, so "1,1" is the last pixel. The
        // rows describe an L-shaped corner: within 3 of one edge and within 5 of the other. That
        // is why 3,5 and 5,3 resize but 4,4, though nearer to the corner on both counts, is text.
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<int>("zone");
        QTest::newRow("1,1") << 1 << 1 << int(RtfEditField::eZoneCorner);
        QTest::newRow("3,5") << 3 << 5 << int(RtfEditField::eZoneCorner);
        QTest::newRow("5,3") << 5 << 3 << int(RtfEditField::eZoneCorner);
        QTest::newRow("0,0") << 0 << 0 << int(RtfEditField::eZoneCorner);
        QTest::newRow("4,4") << 4 << 4 << int(RtfEditField::eZoneText);
        QTest::newRow("3,6") << 3 << 6 << int(RtfEditField::eZoneBorder);
        QTest::newRow("6,3") << 6 << 3 << int(RtfEditField::eZoneBorder);
        QTest::newRow("4,6") << 4 << 6 << int(RtfEditField::eZoneText);
        QTest::newRow("5,4") << 5 << 4 << int(RtfEditField::eZoneText);
        QTest::newRow("60,3") << 60 << 3 << int(RtfEditField::eZoneBorder);
        QTest::newRow("3,30") << 3 << 30 << int(RtfEditField::eZoneBorder);
        // At 98 from the right of a 100-pixel editor x is 2, the innermost column of the left
        // band, and at 97 x is 3 and already text. The top band ends after y = 2 in the same way.
        QTest::newRow("left") << 98 << 25 << int(RtfEditField::eZoneBorder);
        QTest::newRow("top") << 50 << 48 << int(RtfEditField::eZoneBorder);
        QTest::newRow("inside left") << 97 << 25 << int(RtfEditField::eZoneText);
        QTest::newRow("inside top") << 50 << 47 << int(RtfEditField::eZoneText);
    }

    void zonesByDistanceFromTheCorner()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(int, zone);
        RtfEditField field(nullptr);
        field.resize(100, 50);
        // Turns the distances into a point of the 100 x 50 editor: 3,5 becomes (97, 45), the point
        // the press table uses for the same case.
        QCOMPARE(int(field.zoneAt(QPoint(100 - dx, 50 - dy))), zone);
    }

    // A press on the frame or the text area: the corner resizes, the bands
    // move, the rest is the text's.
    void pressesByZone_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("resizing");
        QTest::addColumn<int>("moving");
        // What the press makes of the context click itself. When it also begins a move or a
        // resize, the flag is cleared again by the loss of focus, so the test expects 0 in those
        // rows.
        QTest::addColumn<int>("context");
        const int left = int(Qt::LeftButton);
        const int right = int(Qt::RightButton);
        const int none = int(Qt::NoModifier);
        const int control = int(Qt::ControlModifier);
        QTest::newRow("corner 1,1") << QPoint(99, 49) << left << none << 1 << 0 << 0;
        QTest::newRow("corner 3,5") << QPoint(97, 45) << left << none << 1 << 0 << 0;
        QTest::newRow("corner 5,3") << QPoint(95, 47) << left << none << 1 << 0 << 0;
        // The button makes no difference at the corner: a context click there resizes like a left
        // click.
        QTest::newRow("corner by context click") << QPoint(99, 49) << right << none << 1 << 0 << 1;
        QTest::newRow("border 3,6") << QPoint(97, 44) << left << none << 0 << 1 << 0;
        QTest::newRow("border 6,3") << QPoint(94, 47) << left << none << 0 << 1 << 0;
        QTest::newRow("left band") << QPoint(1, 20) << left << none << 0 << 1 << 0;
        QTest::newRow("left band x 2") << QPoint(2, 20) << left << none << 0 << 1 << 0;
        // The left band is the exception among the four: a context click on it does not begin a
        // move, while on the top, right and bottom bands it does.
        QTest::newRow("left band, right button") << QPoint(1, 20) << right << none << 0 << 0 << 1;
        // A left click with Control held counts as a context click, so it follows the same rule as
        // the right button.
        QTest::newRow("left band, control click") << QPoint(2, 20) << left << control << 0 << 0 << 1;
        QTest::newRow("top band, right button") << QPoint(50, 1) << right << none << 0 << 1 << 1;
        QTest::newRow("right band, control click") << QPoint(97, 20) << left << control << 0 << 1 << 1;
        QTest::newRow("bottom band, right button") << QPoint(50, 47) << right << none << 0 << 1 << 1;
        QTest::newRow("4,4") << QPoint(96, 46) << left << none << 0 << 0 << 0;
        QTest::newRow("5,4") << QPoint(95, 46) << left << none << 0 << 0 << 0;
        QTest::newRow("middle") << QPoint(50, 25) << left << none << 0 << 0 << 0;
        // Control together with Shift is no context click. The press counts as a plain left click,
        // and the left band moves.
        QTest::newRow("control and shift") << QPoint(2, 20) << left << (control | int(Qt::ShiftModifier)) << 0 << 1 << 0;
    }

    void pressesByZone()
    {
        QFETCH(QPoint, pos);
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(int, resizing);
        QFETCH(int, moving);
        QFETCH(int, context);
        makeScene();
        // A widget has the keyboard focus only in the active window, so the checks on the focus
        // below need the window to be active first.
        m_View->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_View.get()));
        m_Field->setFocus();
        QTRY_VERIFY(m_Field->hasFocus());
        const QRect before = m_Field->geometry();
        QTextCursor start = m_Field->textCursor();
        start.setPosition(0);
        // Starts the text cursor at 0, so that any press that reaches the text shows as a position
        // above 0 and one that does not leaves it there.
        m_Field->setTextCursor(start);

        QWidget* receiver = press(pos, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_Field->m_Resizing, resizing);
        QCOMPARE(m_Field->m_Moving, moving);
        // A press that begins a move or a resize takes the focus from the
        // editor, and losing it forgets the context click.
        QCOMPARE(m_Field->m_ContextClick, resizing != 0 || moving != 0 ? 0 : context);
        QCOMPARE(m_Field->hasFocus(), resizing == 0 && moving == 0);
        if (moving != 0) {
            // A move remembers the press in the coordinates of the book view and the geometry it
            // began with. Both stay fixed while the editor follows the pointer.
            QCOMPARE(m_Field->m_StartPos, m_Field->mapToParent(pos));
            QCOMPARE(m_Field->m_StartGeometry, before);
        }
        // A press that is the text's places the text cursor (the text lies in
        // the top line: a press to its right or below it goes to its end).
        if (resizing == 0 && moving == 0 && button == int(Qt::LeftButton) && modifiers == int(Qt::NoModifier))
            QVERIFY(m_Field->textCursor().position() > 0);
        else if (resizing != 0 || moving != 0)
            QCOMPARE(m_Field->textCursor().position(), 0);
        // A press and a release without a drag between them must end the gesture and leave the
        // editor exactly where it was.
        release(receiver, m_Field->mapToParent(pos), Qt::MouseButton(button));
        QCOMPARE(m_Field->m_Resizing, 0);
        QCOMPARE(m_Field->m_Moving, 0);
        QCOMPARE(m_Field->geometry(), before);
    }

    // ------------------------------------------------------------ moving

    void aMoveKeepsTheEditorOnThePage()
    {
        makeScene();
        // Page (50, 40) to (249, 189); editor (80, 60), 100 x 50.
        const QPoint grip(50, 1);
        QWidget* receiver = press(grip);
        QVERIFY(m_Field->m_Moving != 0);
        // Taken before the first drag, as the same grip maps to another point once the editor has
        // moved. All steps below are distances from (130, 61).
        const QPoint start = m_Field->mapToParent(grip);

        drag(receiver, start + QPoint(10, 5));
        QCOMPARE(m_Field->geometry(), QRect(90, 65, 100, 50));
        // A step that would put the top-left off the page is not applied.
        drag(receiver, start + QPoint(-31, 0));
        // The step asks for x = 49, one pixel left of the page. It is dropped whole and not cut to
        // the edge, so the editor stays where the step before left it.
        QCOMPARE(m_Field->geometry(), QRect(90, 65, 100, 50));
        // Exactly onto the page's top-left corner: 80 - 30 = 50 and 60 - 20 = 40. One pixel higher
        // is refused in the next step.
        drag(receiver, start + QPoint(-30, -20));
        QCOMPARE(m_Field->geometry(), QRect(50, 40, 100, 50));
        drag(receiver, start + QPoint(-30, -21));
        QCOMPARE(m_Field->geometry(), QRect(50, 40, 100, 50));
        // At least one pixel short of the page's right and bottom edges.
        drag(receiver, start + QPoint(69, 79));
        QCOMPARE(m_Field->geometry(), QRect(149, 139, 100, 50));
        // 80 + 69 puts the left edge at 149 and the last column at 248, while the page ends at
        // 249. The next pixel in either direction is refused.
        QCOMPARE(m_Field->geometry().right(), 248);
        QCOMPARE(m_Field->geometry().bottom(), 188);
        drag(receiver, start + QPoint(70, 79));
        QCOMPARE(m_Field->geometry(), QRect(149, 139, 100, 50));
        drag(receiver, start + QPoint(69, 80));
        QCOMPARE(m_Field->geometry(), QRect(149, 139, 100, 50));
        // Back on the page it follows again.
        drag(receiver, start + QPoint(1, 2));
        // Refused steps leave no trace. The place is worked out from the start of the drag, (80 +
        // 1, 60 + 2), and not from the last accepted step.
        QCOMPARE(m_Field->geometry(), QRect(81, 62, 100, 50));
        release(receiver, start + QPoint(1, 2));
        QCOMPARE(m_Field->m_Moving, 0);

        // After the release a move is a hover.
        drag(receiver, start + QPoint(20, 20), Qt::NoButton);
        QCOMPARE(m_Field->geometry(), QRect(81, 62, 100, 50));
    }

    void aMoveThroughTheTextAreaMovesToo()
    {
        makeScene();
        // The right band lies over the text area, so here the text area gets the press and the
        // moves. The editor has to take them before the text does, or the drag would select text.
        const QPoint grip(97, 20);
        QWidget* receiver = press(grip);
        QCOMPARE(receiver, m_Field->viewport());
        QVERIFY(m_Field->m_Moving != 0);
        drag(receiver, m_Field->mapToParent(grip) + QPoint(-5, 3));
        // The step of (-5, 3) is added to the starting place (80, 60).
        QCOMPARE(m_Field->geometry(), QRect(75, 63, 100, 50));
        // Nothing of the drag was the text's.
        QVERIFY(!m_Field->textCursor().hasSelection());
        release(receiver, m_Field->mapToParent(grip));
    }

    void withoutAPageNothingMoves()
    {
        makeScene();
        // Deleting the page clears the editor's guarded pointer, so the editor is left without
        // bounds and not with a dangling one.
        delete m_Page.data();
        QVERIFY(m_Field->m_EditedPage.isNull());
        QWidget* receiver = press(QPoint(50, 1));
        drag(receiver, QPoint(100, 70));
        QCOMPARE(m_Field->geometry(), QRect(80, 60, 100, 50));
        release(receiver, QPoint(100, 70));
        receiver = press(QPoint(99, 49));
        // The corner is still recognised and the resize begins. It is the size that cannot change,
        // because there is no page to check it against.
        QVERIFY(m_Field->m_Resizing != 0);
        drag(receiver, QPoint(170, 100));
        QCOMPARE(m_Field->geometry(), QRect(80, 60, 100, 50));
        release(receiver, QPoint(170, 100));
    }

    void aPageInsideAnotherWidgetBoundsToo()
    {
        // The page widget of the program lies inside the page object, not
        // directly on the book view.
        makeScene();
        auto* holder = new QWidget(m_View.get());
        holder->setGeometry(40, 30, 300, 200);
        auto* inner = new QWidget(holder);
        // 40 + 10 and 30 + 10 put this page at (50, 40) of the view, the same place as in the
        // other tests. Its own geometry says (10, 10), so the editor has to map it to the view
        // before it compares.
        inner->setGeometry(10, 10, 200, 150);
        holder->show();
        // The holder was made after the editor and would otherwise lie on top of it.
        m_Field->raise();
        m_Field->m_EditedPage = inner;
        QWidget* receiver = press(QPoint(50, 1));
        const QPoint start = m_Field->mapToParent(QPoint(50, 1));
        // One pixel past the page on both axes, to (49, 39). Against the unmapped (10, 10) this
        // step would wrongly be accepted.
        drag(receiver, start + QPoint(-31, -21));
        QCOMPARE(m_Field->geometry(), QRect(80, 60, 100, 50));
        drag(receiver, start + QPoint(-30, -20));
        QCOMPARE(m_Field->geometry(), QRect(50, 40, 100, 50));
        release(receiver, start);
    }

    // ------------------------------------------------------------ resizing

    void aResizeFollowsTheCornerInsideThePage()
    {
        makeScene();
        // Two pixels inside the last one, at (178, 108) of the view, and still in the corner zone.
        QWidget* receiver = press(QPoint(98, 48));
        QVERIFY(m_Field->m_Resizing != 0);
        QCOMPARE(m_Field->m_Moving, 0);

        drag(receiver, QPoint(200, 120));
        // The size is the pointer's distance from the top-left corner: 200 - 80 = 120 and 120 - 60
        // = 60. The offset between the press and the edge is not kept, so the edge jumps to the
        // pointer.
        QCOMPARE(m_Field->geometry(), QRect(80, 60, 120, 60));
        // Above or left of the top-left corner: nothing.
        drag(receiver, QPoint(80, 120));
        QCOMPARE(m_Field->geometry(), QRect(80, 60, 120, 60));
        drag(receiver, QPoint(150, 60));
        QCOMPARE(m_Field->geometry(), QRect(80, 60, 120, 60));
        // Just beyond: one pixel.
        drag(receiver, QPoint(81, 61));
        QCOMPARE(m_Field->geometry(), QRect(80, 60, 1, 1));
        // Off the page: nothing; on its last pixel: one pixel inside.
        drag(receiver, QPoint(250, 120));
        QCOMPARE(m_Field->geometry(), QRect(80, 60, 1, 1));
        drag(receiver, QPoint(249, 189));
        // 249 is the page's last column and is allowed: 249 - 80 = 169, which puts the editor's
        // last column at 248. For the height, 189 - 60 = 129.
        QCOMPARE(m_Field->geometry(), QRect(80, 60, 169, 129));
        QCOMPARE(m_Field->geometry().right(), 248);
        drag(receiver, QPoint(249, 190));
        QCOMPARE(m_Field->geometry(), QRect(80, 60, 169, 129));
        release(receiver, QPoint(249, 190));
        QCOMPARE(m_Field->m_Resizing, 0);
    }

    // ------------------------------------------------------------ hover

    void hoversChooseThePointerAndTheFocus()
    {
        makeScene();
        // The tool window goes at the end of this test, before the view does in cleanup. The
        // editor's pointer to it is a guarded one and is cleared by then.
        CAnnoTool tool(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr, Qt::Window);
        m_Field->m_AnnoTool = &tool;
        m_View->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_View.get()));

        // The arrow while the program takes the arrow to be shown already:
        // the text area's own pointer is the arrow over its band.
        hover(QPoint(97, 20));
        // In the program's cursor state 0 is the arrow, 4 the text pointer and 17 the one for
        // resizing.
        QCOMPARE(CMacCursor::m_Cursor->m_Id, 0);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QCOMPARE(m_Field->viewport()->cursor().shape(), Qt::ArrowCursor);

        hover(QPoint(50, 25));
        QCOMPARE(m_Field->viewport()->cursor().shape(), Qt::IBeamCursor);
        QCOMPARE(CMacCursor::m_Cursor->m_Id, 4);
        QCOMPARE(shownShape(), Qt::IBeamCursor);
        // Hovering over the text gives the editor the focus without a click. The window system may
        // take a moment over it, so the check waits.
        QTRY_VERIFY(m_Field->hasFocus());

        hover(QPoint(1, 25));
        QCOMPARE(CMacCursor::m_Cursor->m_Id, 0);
        // The text pointer was shown before, so this time the arrow has to be set as an override
        // and is not taken to be there already.
        QCOMPARE(shownShape(), Qt::ArrowCursor);
        QVERIFY(!m_Field->hasFocus());

        hover(QPoint(50, 25));
        QTRY_VERIFY(m_Field->hasFocus());

        hover(QPoint(99, 49));
        QCOMPARE(CMacCursor::m_Cursor->m_Id, 17);
        QCOMPARE(m_Field->cursor().shape(), Qt::SizeHorCursor);
        QCOMPARE(shownShape(), Qt::SizeHorCursor);
        // Leaving the text area for the corner gives the focus up at once, so no waiting is
        // needed.
        QVERIFY(!m_Field->hasFocus());

        // Over the text area's bands too.
        hover(QPoint(97, 20));
        QCOMPARE(CMacCursor::m_Cursor->m_Id, 0);
        // 5,4 from the corner: two pixels nearer to the edge would be a band, but this is text, so
        // pointer and focus come back.
        hover(QPoint(95, 46));
        QCOMPARE(CMacCursor::m_Cursor->m_Id, 4);
        QTRY_VERIFY(m_Field->hasFocus());

        // Leaving the editor brings the program's cursors back.
        QEvent leave(QEvent::Leave);
        // No override may stay behind, since it would cover the pointers of all other windows of
        // the program.
        QCoreApplication::sendEvent(m_Field.data(), &leave);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void aDragInTheTextSelectsAndKeepsTheFocus()
    {
        makeScene();
        m_View->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_View.get()));
        m_Field->setFocus();
        QTRY_VERIFY(m_Field->hasFocus());
        QWidget* receiver = press(QPoint(5, 8));
        QCOMPARE(receiver, m_Field->viewport());
        QCOMPARE(m_Field->m_Moving, 0);
        // The drag passes through the left band. While a text selection is running that must
        // neither begin a move nor take the focus away, as a hover at the same place would.
        drag(receiver, m_Field->mapToParent(QPoint(1, 8)));
        drag(receiver, m_Field->mapToParent(QPoint(60, 8)));
        QVERIFY(m_Field->textCursor().hasSelection());
        QVERIFY(m_Field->hasFocus());
        QCOMPARE(m_Field->geometry(), QRect(80, 60, 100, 50));
        release(receiver, m_Field->mapToParent(QPoint(60, 8)));
    }

    // ------------------------------------------------------------ focus

    void losingTheFocusForgetsTheContextClick()
    {
        makeScene();
        m_View->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_View.get()));
        m_Field->selectAll();
        m_Field->setFocus();
        QTRY_VERIFY(m_Field->hasFocus());
        // Set by hand, as a press would leave it, so the test sees only what the loss of focus
        // does.
        m_Field->m_ContextClick = 1;
        m_Field->clearFocus();
        QCOMPARE(m_Field->m_ContextClick, 0);
        // The selection stays for the tool window to format.
        QVERIFY(m_Field->textCursor().hasSelection());

        m_Field->hide();
        m_Field->m_ContextClick = 1;
        // A hidden editor has no focus to lose, so the event is made here and sent directly. The
        // editor ignores it and the flag stays.
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(m_Field.data(), &out);
        QCOMPARE(m_Field->m_ContextClick, 1);
    }

    // ------------------------------------------------------------ context menu

    void theContextMenu()
    {
        makeScene();
        CAnnoTool tool(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr, Qt::Window);
        // Shown first, because the wording of the last menu item depends on whether the tool
        // window is visible.
        tool.show();
        m_Field->m_AnnoTool = &tool;
        QGuiApplication::clipboard()->clear();

        // The menu is only built here, not popped up. The caller owns it, and the test triggers
        // its actions directly.
        std::unique_ptr<QMenu> menu(m_Field->createPopupMenu(QPoint(10, 10)));
        const QList<QAction*> actions = menu->actions();
        QStringList texts;
        for (const QAction* action : actions)
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        // Later checks go by position: 0 undo, 1 redo, 3 cut, 4 copy, 5 paste, 6 select all and 8
        // the toolbar, with separators at 2 and 7.
        QCOMPARE(texts, (QStringList{QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("-"),
                                     QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste"),
                                     QStringLiteral("Select All"), QStringLiteral("-"),
                                     QStringLiteral("Hide Annotation Toolbar")}));
        // A shortcut on a menu action could clash with the one the text area already handles for
        // the same command.
        for (const QAction* action : actions)
            QVERIFY(action->shortcut().isEmpty());
        // Nothing typed, nothing selected, no plain text to paste.
        QVERIFY(!actions.at(0)->isEnabled());
        QVERIFY(!actions.at(1)->isEnabled());
        QVERIFY(!actions.at(3)->isEnabled());
        QVERIFY(!actions.at(4)->isEnabled());
        QVERIFY(!actions.at(5)->isEnabled());
        QVERIFY(actions.at(6)->isEnabled());
        QVERIFY(actions.at(8)->isEnabled());

        // Select All selects; the toolbar item hides the tool window.
        actions.at(6)->trigger();
        QCOMPARE(m_Field->textCursor().selectedText(), QStringLiteral("Hello world"));
        // The item works as a switch: the window is visible, so this hides it, and the menu built
        // next has to offer to show it.
        actions.at(8)->trigger();
        QVERIFY(!tool.isVisible());

        // A selection, something to undo and plain text to paste.
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        // Everything is still selected from Select All, so this replaces "Hello world" by "new"
        // and gives undo something to take back.
        m_Field->insertPlainText(QStringLiteral("new"));
        m_Field->selectAll();
        // Enabled states and wording are settled when the menu is built, so a change of the text
        // or the clipboard needs a new one.
        menu.reset(m_Field->createPopupMenu(QPoint(10, 10)));
        const QList<QAction*> now = menu->actions();
        QVERIFY(now.at(0)->isEnabled());
        QVERIFY(!now.at(1)->isEnabled());
        QVERIFY(now.at(3)->isEnabled());
        QVERIFY(now.at(4)->isEnabled());
        QVERIFY(now.at(5)->isEnabled());
        QCOMPARE(now.at(8)->text(), QStringLiteral("Show Annotation Toolbar"));
        // Pasting replaces the selected "new", and one undo brings it back. The step before it,
        // the replacing of "Hello world", is not undone along with it.
        now.at(5)->trigger();
        QCOMPARE(m_Field->toPlainText(), QStringLiteral("pasted"));
        now.at(0)->trigger();
        QCOMPARE(m_Field->toPlainText(), QStringLiteral("new"));
        now.at(8)->trigger();
        QVERIFY(tool.isVisible());

        // Without a tool window: no paste and no toolbar item.
        m_Field->m_AnnoTool = nullptr;
        menu.reset(m_Field->createPopupMenu(QPoint(10, 10)));
        // The last separator and the toolbar item are gone together, leaving the first seven.
        QCOMPARE(menu->actions().size(), 7);
        // The clipboard still holds plain text, so it is the missing tool window alone that turns
        // pasting off.
        QVERIFY(!menu->actions().at(5)->isEnabled());
        // The clipboard belongs to the whole system and would pass the text on to the next test.
        QGuiApplication::clipboard()->clear();
    }

    void aContextClickThatDragsOpensNoMenu()
    {
        makeScene();
        QWidget* receiver = press(QPoint(50, 1), Qt::RightButton);
        QVERIFY(m_Field->m_Moving != 0);
        // The press went to the frame or to the text area, so the point is mapped to whichever it
        // was. The menu request then arrives where the system would send it after a right press.
        const QPoint local = receiver->mapFrom(m_Field, QPoint(50, 1));
        QContextMenuEvent request(QContextMenuEvent::Mouse, local, receiver->mapToGlobal(local));
        QCoreApplication::sendEvent(receiver, &request);
        // The request comes while a move is running and is dropped. A menu would take the mouse
        // and the drag would never see its end.
        QVERIFY(m_Field->findChildren<QMenu*>().isEmpty());
        drag(receiver, m_Field->mapToParent(QPoint(52, 3)), Qt::RightButton);
        // The pointer went from (50, 1) to (52, 3) of the editor, so it moved by 2 in both
        // directions.
        QCOMPARE(m_Field->geometry(), QRect(82, 62, 100, 50));
        release(receiver, m_Field->mapToParent(QPoint(50, 1)), Qt::RightButton);

        // The next context click in the text has its menu.
        receiver = press(QPoint(50, 25), Qt::RightButton);
        const QPoint inside = receiver->mapFrom(m_Field, QPoint(50, 25));
        QContextMenuEvent again(QContextMenuEvent::Mouse, inside, receiver->mapToGlobal(inside));
        QCoreApplication::sendEvent(receiver, &again);
        // The finished drag leaves nothing behind that would hold this menu back. It is a child of
        // the editor, which is how the test finds it.
        QCOMPARE(m_Field->findChildren<QMenu*>().size(), 1);
        release(receiver, m_Field->mapToParent(QPoint(50, 25)), Qt::RightButton);
        m_Field->findChildren<QMenu*>().first()->close();
    }

    void aDragWhoseReleaseWentElsewhereEnds()
    {
        makeScene();
        QWidget* receiver = press(QPoint(50, 1));
        QVERIFY(m_Field->m_Moving != 0);
        // A move without a held button means the release went to another widget. The editor ends
        // the move and does not follow this step, though the pointer is (10, 19) away from the
        // press.
        drag(receiver, m_Field->mapToParent(QPoint(60, 20)), Qt::NoButton);
        QCOMPARE(m_Field->m_Moving, 0);
        QCOMPARE(m_Field->geometry(), QRect(80, 60, 100, 50));
    }

    void theFramesMenuRequestIsTheEditors()
    {
        makeScene();
        // Makes sure the point really lies on the frame; otherwise the event below would test the
        // text area's case again.
        QVERIFY(!m_Field->viewport()->geometry().contains(QPoint(0, 0)));
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(0, 0), m_Field->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QCoreApplication::sendEvent(m_Field.data(), &request));
        // An accepted request stops here. Qt would pass an ignored one on to the parent, the book
        // view.
        QVERIFY(request.isAccepted());
        QCOMPARE(m_Field->findChildren<QMenu*>().size(), 1);
        m_Field->findChildren<QMenu*>().first()->close();
    }

    void aContextMenuEventPopsTheMenuUp()
    {
        makeScene();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), m_Field->viewport()->mapToGlobal(QPoint(10, 10)));
        // The menu is popped up without blocking, so this returns while it is open and the test
        // can look at it and close it.
        QCoreApplication::sendEvent(m_Field->viewport(), &event);
        QList<QMenu*> menus = m_Field->findChildren<QMenu*>();
        QCOMPARE(menus.size(), 1);
        QTRY_VERIFY(menus.first()->isVisible());
        // The scene has no tool window, so the menu has its short form of seven entries.
        QCOMPARE(menus.first()->actions().size(), 7);
        QPointer<QMenu> shown = menus.first();
        shown->close();
        // The menu deletes itself once it is closed. That may wait for the event loop, so the
        // guarded pointer is polled until it is null.
        QTRY_VERIFY(shown.isNull());
    }
};

// The editor in the program's main window, over a new annotation box of a
// page: moving and resizing it moves and resizes the box.
class TestRtfEditFieldInWindow : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    std::unique_ptr<CPtkClipBoard> m_ClipBoard;
    CPtkClipBoard* m_SavedClipBoard = nullptr;

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }
    void init()
    {
        SetUp();
        // The program reaches its clipboard through a global pointer. The old value is kept and a
        // fresh clipboard put in its place, so one test cannot leave items for the next.
        m_SavedClipBoard = g_pPtkClipBoard;
        m_ClipBoard = std::make_unique<CPtkClipBoard>();
        g_pPtkClipBoard = m_ClipBoard.get();
    }
    void cleanup()
    {
        // The order matters: the window goes while the global still points to a living clipboard,
        // then the old pointer comes back, and only then is the test's clipboard deleted.
        TearDown();
        g_pPtkClipBoard = m_SavedClipBoard;
        m_ClipBoard.reset();
    }

    void movingAndResizingTheEditorMovesTheBox()
    {
        QVERIFY(m_Frame->OpenAlbum(PictureFolder(QStringLiteral("Album"))));
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        m_Frame->m_pFlipView->ResetToPage(3);
        CPageWidget* face = m_Frame->m_pFlipView->RightFacePageWidget();
        QVERIFY(face != nullptr);
        // The face is itself the page that holds the items, while the widget on screen is a
        // separate object inside it. Both are needed: one to count the items and one to compare
        // with the editor's bounds.
        auto* editor = qobject_cast<CPtkPgWidget*>(face->m_OnScreen.data());
        auto* page = qobject_cast<CpwPtk*>(face);
        QVERIFY(editor != nullptr && page != nullptr);

        // A new item goes to the end, so the old count is also its index.
        const int before = page->ItemCount();
        m_Frame->slotEditRightPageAnnotation();
        QCOMPARE(page->ItemCount(), before + 1);
        CItem* note = page->Item(before);
        RtfEditField* field = m_Frame->m_pAnnoEdit;
        QVERIFY(!field->isHidden());
        QCOMPARE(field->m_EditedPage.data(), static_cast<QWidget*>(editor));
        // A copy, so it keeps the bounds from before the gestures while the item's own change.
        const QRect box = note->m_CurrentBound;
        QCOMPARE(field->geometry().size(), box.size());

        // Move by the top band, through the frame or the text area.
        const QPoint grip(field->width() / 2, 1);
        // The same choice as in the tests above: the top band may belong to the frame or to the
        // text area, depending on the frame's width.
        QWidget* receiver = field->viewport()->geometry().contains(grip) ? field->viewport() : static_cast<QWidget*>(field);
        const QPoint start = field->mapToParent(grip);
        QWidget* view = field->parentWidget();
        // Maps at the time of the call, as the editor has moved between two events and the same
        // view point is then another local one.
        const auto at = [view](QWidget* to, QPoint p) { return to->mapFrom(view, p); };
        {
            const QPoint local = at(receiver, start);
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(receiver->mapToGlobal(local)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(receiver, &press);
        }
        QVERIFY(field->m_Moving != 0);
        {
            const QPoint local = at(receiver, start + QPoint(12, 7));
            QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(receiver->mapToGlobal(local)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(receiver, &move);
        }
        // The box follows during the drag, before the button is released, and by the same distance
        // as the pointer.
        QCOMPARE(note->m_CurrentBound, box.translated(12, 7));
        {
            const QPoint local = at(receiver, start + QPoint(12, 7));
            QMouseEvent up(QEvent::MouseButtonRelease, QPointF(local), QPointF(receiver->mapToGlobal(local)),
                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(receiver, &up);
        }

        // Resize by the corner.
        const QPoint corner(field->width() - 1, field->height() - 1);
        receiver = field->viewport()->geometry().contains(corner) ? field->viewport() : static_cast<QWidget*>(field);
        const QPoint cornerInView = field->mapToParent(corner);
        {
            const QPoint local = at(receiver, cornerInView);
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(receiver->mapToGlobal(local)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(receiver, &press);
        }
        QVERIFY(field->m_Resizing != 0);
        {
            const QPoint local = at(receiver, cornerInView - QPoint(20, 10));
            QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(receiver->mapToGlobal(local)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(receiver, &move);
        }
        // The pointer starts on the last pixel, one less than the full size from the top-left
        // corner, and goes back by (20, 10). A width of 200 would give 199 - 20 = 179, which is 21
        // less.
        QCOMPARE(field->geometry().size(), box.size() - QSize(21, 11));
        // Resizing keeps the top-left corner where the move had put it, in the box as well as in
        // the editor.
        QCOMPARE(note->m_CurrentBound.topLeft(), box.translated(12, 7).topLeft());
        QCOMPARE(note->m_CurrentBound.size(), field->geometry().size());
        {
            const QPoint local = at(receiver, cornerInView);
            QMouseEvent up(QEvent::MouseButtonRelease, QPointF(local), QPointF(receiver->mapToGlobal(local)),
                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(receiver, &up);
        }
        QCOMPARE(field->m_Resizing, 0);
    }
};

// The moc output is included after this because classes with Q_OBJECT are declared in this source
// file, and it has to come after their definitions.
BREVADO_TEST_CLASS(TestRtfEditField)
BREVADO_TEST_CLASS(TestRtfEditFieldInWindow)

#include "tst_rtfeditfield.moc"
