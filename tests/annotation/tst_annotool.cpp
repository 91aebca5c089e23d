/*
 * Drives the annotation tool window, its text editor and the book view as real widgets, and checks
 * what each does to the others. Around each test, and around each data row, Qt Test calls init and
 * cleanup, so the widgets are made anew while the prompter and the clipboard, shared by the whole
 * process, are emptied. A test usually opens an edit with startEdit, then triggers actions, types,
 * presses the mouse or sends events. The results are read from the editor's formats, from the
 * state of the tool's controls, from the view's two tracking fields and from the calls the
 * recording page noted.
 */
#include "testsupport/TestSupport.h"

#include <memory>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>

#include "testsupport/CScriptedPrompter.h"

#include "Kernel/CustomEvents.h"
#include "annotation/CAnnoTool.h"
#include "annotation/IAnnoEditedPage.h"
#include "annotation/RtfEditField.h"
#include "flipview/CCustomFlipview.h"

namespace {

// A page editor that notes what the tool window asks of it; the text it was
// handed at each store.
class RecordingPage : public QWidget, public IAnnoEditedPage
{
public:
    // The page accepts focus, so a test can park the focus here and then see whether a control
    // hands it back to the editor.
    explicit RecordingPage(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

    void saveModifiedText(QWidget* editor) override
    {
        // The cast is unchecked: the widget handed over must be an RtfEditField. The text is
        // copied at the time of the call, so later changes to the editor do not alter the record.
        m_Stored << static_cast<RtfEditField*>(editor)->toPlainText();
    }
    void MoveItemToEditPos(QRect r) override { m_Moves << r; }
    void ClearAnnotationEditing() override { ++m_Clears; }

    // One entry per store, so an empty list proves that no store was asked for, and two equal
    // entries would show a double store.
    QStringList m_Stored;
    QList<QRect> m_Moves;
    int m_Clears = 0;
};

// The main window's part as it makes and uses the tool window: a window
// holding the book view, the editor on the view, a page widget on it, and the
// tool window set up as the main window does.
struct AnnoToolFixture
{
    // Nothing in the fixture deletes the widgets made with new; it relies on the Qt parent given
    // to each. m_Frame is a member and goes down with the fixture, taking its child widgets along.
    AnnoToolFixture()
    {
        m_Frame.resize(700, 500);
        m_View = new CCustomFlipview(&m_Frame, "book");
        m_View->setGeometry(0, 0, 700, 500);
        m_Page = new RecordingPage(m_View);
        // The page covers x 400 to 649 and y 50 to 449 of the view. A press at (20, 20) therefore
        // lands on the view itself, which the tests for ending an edit depend on.
        m_Page->setGeometry(400, 50, 250, 400);
        // The editor is a sibling of the page, not its child: both sit directly on the view. Their
        // stacking order matters for that reason, and the editor's geometry is in view
        // coordinates.
        m_Editor = new RtfEditField(m_View);
        // An explicit hide keeps the editor hidden when the frame is shown below; without it the
        // child would appear together with its parent.
        m_Editor->hide();
        m_Tool = new CAnnoTool(qApp, &m_Frame, Qt::Window | Qt::WindowStaysOnTopHint);
        // The tool window gets its surroundings through public members, so they are filled in
        // before any test makes it act on an edit.
        m_Tool->m_MainFrame = &m_Frame;
        m_Tool->m_FlipView = m_View;
        m_Tool->resize(800, 70);
        m_Tool->setFixedSize(800, 70);
        m_Tool->doConnections(m_Editor);
        m_Tool->setWindowTitle(QStringLiteral("Annotation"));
        // The link runs both ways: doConnections gave the tool its editor, and this gives the
        // editor its tool.
        m_Editor->m_AnnoTool = m_Tool;
        // A child counts as visible only when its ancestors are shown too, so the isVisible checks
        // on the editor need the frame on screen.
        m_Frame.show();
    }

    // What the main window does to open an edit on the page.
    void startEdit(const QString& text = QStringLiteral("Hello there"))
    {
        // Without this the page, as a sibling, could cover the editor, whose rectangle from (420,
        // 80) lies wholly within the page's.
        m_Editor->raise();
        m_Editor->setGeometry(420, 80, 200, 120);
        m_Editor->setPlainText(text);
        // Filling in the text must not count as an edit. From here on a modified document means
        // that the test itself changed something.
        m_Editor->document()->setModified(false);
        m_Tool->m_EditedPage = m_Page;
        m_Tool->show();
        m_Editor->show();
        m_Editor->setFocus();
        m_Editor->moveCursor(QTextCursor::Start);
        // Comes last, when page, tool and editor are in place. After this call the view's
        // m_TrackMouseDown is 1, so a press on the view is noted for the timer to find.
        m_Tool->StartCheckEditField();
    }

    // Types into the editor: the document is modified.
    void typeText(const QString& text)
    {
        m_Editor->moveCursor(QTextCursor::End);
        m_Editor->textCursor().insertText(text);
    }

    // All parts must hold at once: both widgets hidden, both tracking fields of the view back at 0
    // and the check stopped. isHidden asks about the widget's own state, so a hidden parent would
    // not pass for an ended edit.
    bool ended() const
    {
        return m_Tool->isHidden() && m_Editor->isHidden() && m_View->m_TrackMouseDown == 0
               && m_View->m_MouseDownTracked == 0 && !m_Tool->isCheckingEditField();
    }

    void selectAll()
    {
        // textCursor returns a copy; the selection reaches the editor, and its signals are sent,
        // only when the cursor is set back.
        QTextCursor cursor = m_Editor->textCursor();
        cursor.select(QTextCursor::Document);
        m_Editor->setTextCursor(cursor);
    }

    // Gives null for a name that is not found. The match is case sensitive, which matters for
    // "textjustify" with its small j.
    QAction* action(const char* name) const { return m_Tool->findChild<QAction*>(QLatin1String(name)); }

    QWidget m_Frame;
    CCustomFlipview* m_View = nullptr;
    // Guarded because one test deletes the page itself while the fixture lives on; the pointer
    // then reads as null instead of dangling.
    QPointer<RecordingPage> m_Page;
    RtfEditField* m_Editor = nullptr;
    CAnnoTool* m_Tool = nullptr;
};

// The scripted prompter, also noting where the colour dialog was asked from
// and whether the tool window was out of the way meanwhile; installed for
// its own lifetime.
class ColourWatchingPrompter : public CScriptedPrompter
{
public:
    // Installing happens in the initialiser, and what SetPrompter returns is kept for the
    // destructor to put back. Such objects must therefore end in the reverse order of their
    // making.
    explicit ColourWatchingPrompter(QWidget* tool) : m_Tool(tool), m_Previous(SetPrompter(this)) {}
    ~ColourWatchingPrompter() override { SetPrompter(m_Previous); }

    // A copy would put the previous prompter back when it was destroyed, while the first object
    // was still meant to be in use.
    ColourWatchingPrompter(const ColourWatchingPrompter&) = delete;
    ColourWatchingPrompter& operator=(const ColourWatchingPrompter&) = delete;

    QColor color(QWidget* parent, const QColor& initial, const QString& title, bool withAlpha) override
    {
        m_Parent = parent;
        m_Initial = initial;
        // Has to be read inside the call: the tool window is shown again by the time the caller
        // gets its answer.
        m_ToolShownMeanwhile = m_Tool->isVisible();
        return CScriptedPrompter::color(parent, initial, title, withAlpha);
    }

    QWidget* m_Tool = nullptr;
    IPrompter* m_Previous = nullptr;
    QWidget* m_Parent = nullptr;
    QColor m_Initial;
    // Starts as true, the failing value, so the check that the tool was hidden cannot pass when
    // the dialog was never asked for.
    bool m_ToolShownMeanwhile = true;
};

// Reads a pixel well inside the 26 by 26 picture. The outermost pixels carry the frame colour, so
// a corner would give the same answer for every swatch.
QColor swatchCentre(const QIcon& icon)
{
    return icon.pixmap(QSize(26, 26)).toImage().pixelColor(13, 13);
}

// Whether the keyboard focus of the editor's window is in the editor's text.
bool editorHasWindowFocus(RtfEditField* editor)
{
    // Asks the window which child holds its focus instead of calling hasFocus, which would also
    // need the window to be the active one. A scroll area's viewport may stand in for the editor,
    // so both are accepted.
    QWidget* focus = editor->window()->focusWidget();
    return focus == editor || focus == editor->viewport();
}

} // namespace

class TstAnnoTool : public QObject
{
    Q_OBJECT

    std::unique_ptr<AnnoToolFixture> m_Fixture;

    // Usable only between init and cleanup; outside them the pointer is empty.
    AnnoToolFixture& fx() { return *m_Fixture; }

private slots:
    void init()
    {
        TestSupport::prompter().reset();
        // An earlier test may have left text behind. Emptying the clipboard before the tool window
        // is made lets a test count on paste starting out disabled.
        QGuiApplication::clipboard()->clear();
        m_Fixture = std::make_unique<AnnoToolFixture>();
    }

    void cleanup()
    {
        // The widgets go before the clipboard is cleared, so its change signal no longer finds an
        // editor or tool window to act on.
        m_Fixture.reset();
        QGuiApplication::clipboard()->clear();
    }

    // ---------------------------------------------------------------
    // The tool bars

    void theToolBarsCarryTheirActions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("menuText");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<bool>("toggle");
        const QString edit = QStringLiteral("Edit Actions");
        const QString format = QStringLiteral("Format Actions");
        // The row name doubles as the object name by which the test looks the action up.
        auto row = [&](const char* name, const QString& bar, const char* text, const char* menu, QKeySequence key,
                       bool toggle) {
            QTest::newRow(name) << QString::fromLatin1(name) << bar << QString::fromLatin1(text)
                                << QString::fromLatin1(menu) << key << toggle;
        };
        row("editUndo", edit, "Undo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), false);
        row("editRedo", edit, "Redo", "&Redo", QKeySequence(Qt::CTRL | Qt::Key_Y), false);
        row("editCopy", edit, "Copy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), false);
        row("editCut", edit, "Cut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), false);
        row("editPaste", edit, "Paste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), false);
        row("textBold", format, "Bold", "&Bold", QKeySequence(Qt::CTRL | Qt::Key_B), true);
        row("textItalic", format, "Italic", "&Italic", QKeySequence(Qt::CTRL | Qt::Key_I), true);
        row("textUnderline", format, "Underline", "&Underline", QKeySequence(Qt::CTRL | Qt::Key_U), true);
        row("textLeft", format, "Left", "&Left", QKeySequence(Qt::CTRL | Qt::Key_L), true);
        row("textCenter", format, "Center", "C&enter", QKeySequence(Qt::CTRL | Qt::Key_E), true);
        row("textRight", format, "Right", "&Right", QKeySequence(Qt::CTRL | Qt::Key_R), true);
        row("textjustify", format, "Justify", "&Justify", QKeySequence(Qt::CTRL | Qt::Key_J), true);
        // The bullet has no key; an empty sequence is compared like the others, so a key added
        // later would fail here.
        row("textBullet", format, "Bullet", "B&ullet", QKeySequence(), true);
    }

    void theToolBarsCarryTheirActions()
    {
        QFETCH(QString, name);
        QFETCH(QString, bar);
        QFETCH(QString, text);
        QFETCH(QString, menuText);
        QFETCH(QKeySequence, key);
        QFETCH(bool, toggle);
        QAction* action = fx().action(name.toLatin1().constData());
        QVERIFY(action != nullptr);
        // When no icon text is set, Qt derives it from the menu text by dropping the & mark, so
        // "Cu&t" gives "Cut". Both forms are compared to catch a change in either.
        QCOMPARE(action->iconText(), text);
        QCOMPARE(action->text(), menuText);
        QCOMPARE(action->shortcut(), key);
        QCOMPARE(action->isCheckable(), toggle);
        QVERIFY(!action->icon().isNull());
        QToolBar* holder = nullptr;
        // An action does not tell directly which bar shows it, so the bars are searched. Were it
        // on both, the last one found would count.
        const auto bars = fx().m_Tool->findChildren<QToolBar*>();
        for (QToolBar* candidate : bars) {
            if (candidate->actions().contains(action))
                holder = candidate;
        }
        QVERIFY(holder != nullptr);
        QCOMPARE(holder->windowTitle(), bar);
    }

    void theToolWindowIsFixedAndItsKeysDoNotClash()
    {
        // The bars get their final geometry only when the window is laid out, so it must be shown
        // before they are measured.
        fx().m_Tool->show();
        QCOMPARE(fx().m_Tool->size(), QSize(800, 70));
        QVERIFY(fx().m_Tool->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(fx().m_Tool->windowTitle(), QStringLiteral("Annotation"));
        // Both bars fit in the fixed window, none folds controls away.
        const auto bars = fx().m_Tool->findChildren<QToolBar*>();
        QCOMPARE(bars.size(), 2);
        for (QToolBar* bar : bars) {
            QVERIFY(!bar->isMovable());
            // A bar's geometry is relative to its parent, so it is held against a rectangle
            // starting at (0, 0) and not against the window's place on the screen.
            QVERIFY(QRect(QPoint(0, 0), QSize(800, 70)).contains(bar->geometry()));
            const auto children = bar->findChildren<QWidget*>();
            for (QWidget* child : children) {
                // The overflow button is a private Qt class, so it can be told only by its class
                // name. A visible one means that some controls did not fit into the bar.
                if (QByteArray(child->metaObject()->className()) == "QToolBarExtension")
                    QVERIFY(!child->isVisible());
            }
        }
        // Underline keeps Ctrl+U; no two actions share a key.
        QSet<QString> keys;
        const auto actions = fx().m_Tool->findChildren<QAction*>();
        for (QAction* action : actions) {
            // Actions without a key all give the empty string and would otherwise clash with one
            // another.
            if (action->shortcut().isEmpty())
                continue;
            const QString key = action->shortcut().toString();
            // Qt triggers neither action when two enabled ones share a key in the same window, so
            // a clash would silently disable both.
            QVERIFY2(!keys.contains(key), qPrintable(key));
            keys.insert(key);
        }
        QCOMPARE(fx().action("textUnderline")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
        // The alignments are one exclusive group.
        fx().action("textCenter")->trigger();
        fx().action("textRight")->trigger();
        QVERIFY(!fx().action("textCenter")->isChecked());
        QVERIFY(fx().action("textRight")->isChecked());
    }

    void theEditBarHasFifteenColoursAndTheColourButton()
    {
        // The order counts: each colour is compared with the swatch at the same place in the bar.
        static const QColor colours[15] = {
            QColor(170, 0, 0),     QColor(85, 170, 0),   QColor(170, 170, 0),  QColor(0, 0, 127),
            QColor(170, 0, 127),   QColor(85, 170, 127), QColor(212, 208, 202), QColor(130, 127, 122),
            QColor(255, 0, 0),     QColor(0, 255, 0),    QColor(255, 255, 0),  QColor(0, 0, 255),
            QColor(255, 0, 255),   QColor(85, 255, 255), QColor(255, 255, 255),
        };
        QToolBar* edit = nullptr;
        const auto bars = fx().m_Tool->findChildren<QToolBar*>();
        for (QToolBar* bar : bars) {
            if (bar->windowTitle() == QLatin1String("Edit Actions"))
                edit = bar;
        }
        QVERIFY(edit != nullptr);
        QList<QAction*> swatches;
        const auto actions = edit->actions();
        for (QAction* action : actions) {
            // Swatches have no object name, so they are told by what is left: unnamed, not a
            // separator and with a picture. Giving any other unnamed action an icon would break
            // the count of fifteen.
            if (action->objectName().isEmpty() && !action->isSeparator() && action->icon().isNull() == false)
                swatches << action;
        }
        QCOMPARE(swatches.size(), 15);
        for (int i = 0; i < 15; ++i) {
            // The first swatch differs from the rest in its text, so code that looks for swatches
            // by text must accept both.
            QCOMPARE(swatches[i]->text(), i == 0 ? QStringLiteral("Color") : QStringLiteral("Text Color"));
            const QImage swatch = swatches[i]->icon().pixmap(QSize(26, 26)).toImage();
            QCOMPARE(swatch.size(), QSize(26, 26));
            // The frame is one pixel wide: (0, 0) and (25, 25) carry its colour, while (1, 1) and
            // (24, 24) are already the fill. The seventh fill, (212, 208, 202), differs from the
            // frame by only 2 in blue, so the comparison must be exact.
            QCOMPARE(swatch.pixelColor(0, 0), QColor(212, 208, 200));
            QCOMPARE(swatch.pixelColor(25, 25), QColor(212, 208, 200));
            QCOMPARE(swatch.pixelColor(1, 1), colours[i]);
            QCOMPARE(swatch.pixelColor(24, 24), colours[i]);
        }
        auto* button = edit->findChild<QPushButton*>(QStringLiteral("btnColor"));
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), QStringLiteral("Color"));
        // m_ColorButton shows the current colour and starts out black; it is not the push button
        // found above by its name.
        QCOMPARE(fx().m_Tool->m_ColorButton->toolTip(), QStringLiteral("Current Text Color"));
        QCOMPARE(swatchCentre(fx().m_Tool->m_ColorButton->icon()), QColor(0, 0, 0));
    }

    void thePicturesAreTheGeneratedOnesOrBlank()
    {
        const char* names[] = {"image_EditUndo",   "image_EditRedo",   "image_EditCopy",  "image_EditCut",
                               "image_EditPaste",  "image_TextBold",   "image_TextItalic", "image_TextUnder",
                               "image_TextLeft",   "image_TextCenter", "image_TextRight", "image_TextJustify",
                               "image_Bullet"};
        for (const char* name : names) {
            // The path is relative, so the test must run with the folder that holds System as its
            // current directory.
            const QImage picture(QStringLiteral("System/AnnoTool/%1.png").arg(QLatin1String(name)));
            QVERIFY2(!picture.isNull(), name);
            // The bullet picture is 26 pixels square and the others 22; the blank ones checked
            // further down keep to the same sizes.
            const int side = QByteArray(name) == "image_Bullet" ? 26 : 22;
            QCOMPARE(picture.size(), QSize(side, side));
            // Something is drawn, on a transparent ground.
            QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
            // One pixel that is more than half opaque is enough, and both loops stop at the first
            // one found.
            bool drawn = false;
            for (int y = 0; y < side && !drawn; ++y)
                for (int x = 0; x < side && !drawn; ++x)
                    drawn = picture.pixelColor(x, y).alpha() > 128;
            QVERIFY2(drawn, name);
        }
        // Without the System folder the window is still made, with blank
        // pictures of the same sizes.
        QTemporaryDir elsewhere;
        const QString here = QDir::currentPath();
        // The current directory is changed only while the window is being constructed and put back
        // at once, since other tests load their pictures by relative path. It also must not be the
        // temporary folder when that is removed.
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        auto tool = std::make_unique<CAnnoTool>(qApp, nullptr, Qt::Window);
        QVERIFY(QDir::setCurrent(here));
        auto* bullet = tool->findChild<QAction*>(QStringLiteral("textBullet"));
        // An icon made from a null picture would list no sizes, and value(0) would then give an
        // invalid size. The comparison thus proves that a blank picture of the right size is
        // there.
        QCOMPARE(bullet->icon().availableSizes().value(0), QSize(26, 26));
        auto* undo = tool->findChild<QAction*>(QStringLiteral("editUndo"));
        QCOMPARE(undo->icon().availableSizes().value(0), QSize(22, 22));
    }

    // ---------------------------------------------------------------
    // The controls on the editor

    void theControlsFormatTheSelection()
    {
        fx().startEdit(QStringLiteral("Some words"));
        // The selection comes first so that the actions change the existing characters and not
        // just the format for text typed next.
        fx().selectAll();
        fx().action("textBold")->trigger();
        fx().action("textItalic")->trigger();
        fx().action("textUnderline")->trigger();
        fx().action("textCenter")->trigger();
        QTextCharFormat format = fx().m_Editor->textCursor().charFormat();
        QCOMPARE(format.fontWeight(), int(QFont::Bold));
        QVERIFY(format.fontItalic());
        QVERIFY(format.fontUnderline());
        // The mask drops the vertical bits, so only the horizontal part of the alignment is
        // compared.
        QCOMPARE(fx().m_Editor->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        fx().action("textjustify")->trigger();
        QCOMPARE(fx().m_Editor->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
        fx().action("textRight")->trigger();
        QCOMPARE(fx().m_Editor->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        fx().action("textLeft")->trigger();
        QCOMPARE(fx().m_Editor->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        // A second trigger takes bold off again, back to the normal weight.
        fx().action("textBold")->trigger();
        QCOMPARE(fx().m_Editor->textCursor().charFormat().fontWeight(), int(QFont::Normal));

        // The fourth fixed colour goes onto the text and the current-colour
        // button; moving into other text leaves the button as it is.
        const auto bars = fx().m_Tool->findChildren<QToolBar*>();
        QList<QAction*> colours;
        for (QToolBar* bar : bars) {
            const auto actions = bar->actions();
            for (QAction* action : actions) {
                if (action->text() == QLatin1String("Color") || action->text() == QLatin1String("Text Color"))
                    colours << action;
            }
        }
        QCOMPARE(colours.size(), 15);
        colours[3]->trigger();
        // Index 3 is (0, 0, 127). The text and the button are checked separately, since the button
        // is a record of the last choice and not a view of the text.
        QCOMPARE(fx().m_Editor->textCursor().charFormat().foreground().color(), QColor(0, 0, 127));
        QCOMPARE(swatchCentre(fx().m_Tool->m_ColorButton->icon()), QColor(0, 0, 127));
        fx().typeText(QStringLiteral(" more"));
        QTextCursor other = fx().m_Editor->textCursor();
        // The last two letters of " more" are made red through a cursor that is never set back, so
        // the editor itself is not told to use another colour. The cursor then stands behind red
        // text while the button must stay dark blue.
        other.movePosition(QTextCursor::End);
        other.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 2);
        other.mergeCharFormat([] {
            QTextCharFormat red;
            red.setForeground(QColor(255, 0, 0));
            return red;
        }());
        fx().m_Editor->moveCursor(QTextCursor::End);
        QCOMPARE(swatchCentre(fx().m_Tool->m_ColorButton->icon()), QColor(0, 0, 127));

    }

    void theFontBoxesApplyAndHandTheFocusBack_data()
    {
        QTest::addColumn<QString>("typed");
        // 0 stands for "nothing may change". Of those rows, "0" and "-4" are whole numbers but not
        // positive, while "big" and "10.5" are not whole numbers.
        QTest::addColumn<int>("points");
        QTest::newRow("twelve") << QStringLiteral("12") << 12;
        QTest::newRow("thirty") << QStringLiteral("30") << 30;
        QTest::newRow("zero") << QStringLiteral("0") << 0;
        QTest::newRow("negative") << QStringLiteral("-4") << 0;
        QTest::newRow("word") << QStringLiteral("big") << 0;
        QTest::newRow("fraction") << QStringLiteral("10.5") << 0;
    }

    void theFontBoxesApplyAndHandTheFocusBack()
    {
        QFETCH(QString, typed);
        QFETCH(int, points);
        fx().startEdit(QStringLiteral("Sized text"));
        fx().selectAll();
        // A size that none of the rows types, so an applied size cannot be mistaken for the one
        // already there.
        fx().m_Editor->setFontPointSize(17);
        const qreal before = fx().m_Editor->textCursor().charFormat().fontPointSize();
        // The focus is moved away first; finding it in the editor afterwards then shows that the
        // size box handed it over.
        fx().m_Page->setFocus();

        QLineEdit* edit = fx().m_Tool->m_SizeCombo->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, typed);
        // Typing alone only fills the box; Return is what makes the combo box report the entry.
        QTest::keyClick(edit, Qt::Key_Return);

        const qreal after = fx().m_Editor->textCursor().charFormat().fontPointSize();
        if (points > 0) {
            // The return of the focus is checked only for sizes that are applied.
            QCOMPARE(after, qreal(points));
            QVERIFY(editorHasWindowFocus(fx().m_Editor));
        } else {
            // Not a positive number: nothing is applied, nothing shrinks to 0.
            QCOMPARE(after, before);
        }
    }

    void choosingAFamilyAppliesIt()
    {
        fx().startEdit(QStringLiteral("Family text"));
        fx().selectAll();
        fx().m_Page->setFocus();
        QComboBox* box = fx().m_Tool->m_FontCombo;
        // Guards the index below, which would be -1 for an empty box.
        QVERIFY(box->count() > 0);
        const QString family = box->itemText(box->count() - 1);
        // Sends the signal a user's choice would send, without opening the list; the box's own
        // current index does not move.
        emit box->textActivated(family);
        QCOMPARE(fx().m_Editor->textCursor().charFormat().fontFamilies().toStringList().value(0), family);
        QVERIFY(editorHasWindowFocus(fx().m_Editor));
    }

    void bulletTogglesTheParagraph_data()
    {
        QTest::addColumn<int>("style");
        // Qt's list styles are negative numbers (disc is -1, square is -3), so 0 is free to mean a
        // plain paragraph.
        QTest::newRow("block") << 0;
        QTest::newRow("disc") << int(QTextListFormat::ListDisc);
        QTest::newRow("decimal") << int(QTextListFormat::ListDecimal);
        QTest::newRow("square") << int(QTextListFormat::ListSquare);
    }

    void bulletTogglesTheParagraph()
    {
        QFETCH(int, style);
        fx().startEdit(QStringLiteral("first\nsecond"));
        QTextCursor cursor = fx().m_Editor->textCursor();
        // Only the second paragraph holds the cursor, so createList touches that one and the first
        // can serve as the control.
        cursor.movePosition(QTextCursor::End);
        if (style != 0)
            cursor.createList(QTextListFormat::Style(style));
        // Setting the cursor back tells the tool window about the new place; the bullet action is
        // then expected to show the list state before it is triggered.
        fx().m_Editor->setTextCursor(cursor);
        QCOMPARE(fx().action("textBullet")->isChecked(), style != 0);

        fx().action("textBullet")->trigger();
        const QTextBlock block = fx().m_Editor->textCursor().block();
        // Any kind of list is taken off, not only the disc, and no indent may stay behind. From a
        // plain paragraph the action makes a disc list.
        if (style != 0) {
            QVERIFY(block.textList() == nullptr);
            QCOMPARE(block.blockFormat().indent(), 0);
            QVERIFY(!fx().action("textBullet")->isChecked());
        } else {
            QVERIFY(block.textList() != nullptr);
            QCOMPARE(block.textList()->format().style(), QTextListFormat::ListDisc);
            QVERIFY(fx().action("textBullet")->isChecked());
        }
        // The first paragraph is left alone.
        QVERIFY(fx().m_Editor->document()->firstBlock().textList() == nullptr);
    }

    // The paragraph style by number, on a plain paragraph and on a list item;
    // an unknown number leaves the paragraph as it was.
    void paragraphStyleByNumber_data()
    {
        QTest::addColumn<bool>("inList");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("expected"); // 0: no list
        // The place in this list is the number handed to textStyle: 0 takes the list away, 1 gives
        // a disc, 4 gives decimal numbers and 6 capital letters.
        const QList<int> styles{0,
                                int(QTextListFormat::ListDisc),
                                int(QTextListFormat::ListCircle),
                                int(QTextListFormat::ListSquare),
                                int(QTextListFormat::ListDecimal),
                                int(QTextListFormat::ListLowerAlpha),
                                int(QTextListFormat::ListUpperAlpha)};
        for (bool inList : {false, true}) {
            const char* where = inList ? "list item" : "paragraph";
            for (int style = 0; style < styles.size(); ++style)
                QTest::addRow("%s, %d", where, style) << inList << style << styles.at(style);
            // 7 is one past the last known number and -1 one before the first. The expected value
            // is then the starting state: square for the list item, no list for the paragraph.
            QTest::addRow("%s, 7 unknown", where) << inList << 7 << (inList ? int(QTextListFormat::ListSquare) : 0);
            QTest::addRow("%s, -1 unknown", where) << inList << -1 << (inList ? int(QTextListFormat::ListSquare) : 0);
        }
    }

    void paragraphStyleByNumber()
    {
        QFETCH(bool, inList);
        QFETCH(int, style);
        QFETCH(int, expected);
        fx().startEdit(QStringLiteral("first\nsecond"));
        QTextCursor cursor = fx().m_Editor->textCursor();
        cursor.movePosition(QTextCursor::End);
        if (inList)
            cursor.createList(QTextListFormat::ListSquare);
        fx().m_Editor->setTextCursor(cursor);

        // The call goes by name through the meta-object, which does not mind C++ access rules. It
        // returns false when no slot of that name and argument fits, so the result is checked as
        // well.
        QVERIFY(QMetaObject::invokeMethod(fx().m_Tool, "textStyle", Q_ARG(int, style)));
        const QTextBlock block = fx().m_Editor->textCursor().block();
        QCOMPARE(block.text(), QStringLiteral("second"));
        if (expected == 0)
            QVERIFY(block.textList() == nullptr);
        else
            QCOMPARE(int(block.textList() ? block.textList()->format().style() : 0), expected);
        QVERIFY(fx().m_Editor->document()->firstBlock().textList() == nullptr);
    }

    void textColourReachesTheEditor()
    {
        fx().startEdit();
        // Without a selection the colour becomes the format for text typed next, so the inserted
        // "x" at the end must carry it.
        QColor colour(10, 120, 230);
        fx().m_Tool->SetEditTextColor(colour);
        QCOMPARE(fx().m_Editor->textColor(), colour);
        // A default-made QColor is invalid, the same value a cancelled colour dialog gives; it
        // must not replace the colour set before.
        QColor invalid;
        fx().m_Tool->SetEditTextColor(invalid);
        QCOMPARE(fx().m_Editor->textColor(), colour);
        fx().m_Editor->textCursor().insertText(QStringLiteral("x"));
        QCOMPARE(fx().m_Editor->textCursor().charFormat().foreground().color(), colour);
    }

    void withoutAnEditorNothingChangesButTheColourButton()
    {
        // doConnections is not called for this one, so it has no editor. Page and view are set,
        // which makes the empty records at the end meaningful: the page could have been called but
        // was not.
        CAnnoTool lone(qApp, nullptr, Qt::Window);
        lone.m_MainFrame = &fx().m_Frame;
        lone.m_FlipView = fx().m_View;
        lone.m_EditedPage = fx().m_Page;
        const auto actions = lone.findChildren<QAction*>();
        // Fires every action the window owns, undo, paste and formatting included; none may depend
        // on an editor being there.
        for (QAction* action : actions)
            action->trigger();
        emit lone.m_SizeCombo->textActivated(QStringLiteral("12"));
        emit lone.m_FontCombo->textActivated(QStringLiteral("Serif"));
        // The last colour triggered was white.
        QCOMPARE(swatchCentre(lone.m_ColorButton->icon()), QColor(255, 255, 255));
        QVERIFY(QMetaObject::invokeMethod(&lone, "textStyle", Q_ARG(int, 2)));
        QColor colour(1, 2, 3);
        lone.SetEditTextColor(colour);
        auto* button = lone.findChild<QPushButton*>(QStringLiteral("btnColor"));
        // With no editor to colour, a press must not ask the prompter for anything.
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
        QVERIFY(TestSupport::prompter().calls().isEmpty());
        // Shown first, so that HideAnnotation has something to hide and the check after it can
        // fail.
        lone.show();
        lone.HideAnnotation();
        QVERIFY(lone.isHidden());
        QVERIFY(fx().m_Page->m_Stored.isEmpty());
        QCOMPARE(fx().m_Page->m_Clears, 0);
    }

    // ---------------------------------------------------------------
    // The controls follow the editor

    void theControlsFollowTheCursor()
    {
        fx().startEdit(QStringLiteral("plain BOLD"));
        QTextCursor cursor(fx().m_Editor->document());
        // Position 6 is the "B" of "plain BOLD", so the selection to the end covers just the four
        // styled letters.
        cursor.setPosition(6);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        QTextCharFormat styled;
        styled.setFontWeight(QFont::Bold);
        styled.setFontItalic(true);
        styled.setFontUnderline(true);
        styled.setFontPointSize(21);
        cursor.mergeCharFormat(styled);
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        // Alignment belongs to the whole paragraph, so the plain word is right aligned too; that
        // is why only the character styles are expected to go off later.
        cursor.mergeBlockFormat(right);
        // The set-up changed the document. Clearing the mark here lets the last check speak only
        // for the cursor moves.
        fx().m_Editor->document()->setModified(false);

        fx().m_Editor->moveCursor(QTextCursor::End);
        QVERIFY(fx().action("textBold")->isChecked());
        QVERIFY(fx().action("textItalic")->isChecked());
        QVERIFY(fx().action("textUnderline")->isChecked());
        QVERIFY(fx().action("textRight")->isChecked());
        QCOMPARE(fx().m_Tool->m_SizeCombo->currentText(), QStringLiteral("21"));
        fx().m_Editor->moveCursor(QTextCursor::Start);
        // A cursor reports the format of the character before it: at the end that is the styled
        // "D", and one step right of the start it is the plain "p".
        fx().m_Editor->moveCursor(QTextCursor::Right);
        QVERIFY(!fx().action("textBold")->isChecked());
        QVERIFY(!fx().action("textItalic")->isChecked());
        QVERIFY(!fx().action("textUnderline")->isChecked());
        // No family was set on the text, so the box must fall back to the document's default font.
        QCOMPARE(fx().m_Tool->m_FontCombo->currentText(), fx().m_Editor->document()->defaultFont().family());
        // Following the editor applies nothing to it.
        QVERIFY(!fx().m_Editor->document()->isModified());
    }

    void boldFollowsTheWeight_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("bold");
        QTest::newRow("normal") << int(QFont::Normal) << false;
        // The limit lies between these two rows: 450 is not yet bold, 451 is. Medium, at 500,
        // therefore counts as bold.
        QTest::newRow("just below") << 450 << false;
        QTest::newRow("just above") << 451 << true;
        QTest::newRow("medium") << int(QFont::Medium) << true;
        QTest::newRow("bold") << int(QFont::Bold) << true;
    }

    void boldFollowsTheWeight()
    {
        QFETCH(int, weight);
        QFETCH(bool, bold);
        fx().startEdit(QStringLiteral("weighed"));
        // The action starts out on the wrong value, so a tool window that did not react would fail
        // in both kinds of row.
        fx().action("textBold")->setChecked(!bold);
        fx().selectAll();
        fx().m_Editor->setFontWeight(weight);
        QCOMPARE(fx().action("textBold")->isChecked(), bold);
    }

    void alignmentFollowsItsBits_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("checked");
        // No alignment at all counts as left. This is not the same as the last row, where bits are
        // set but none of them is horizontal.
        QTest::newRow("none") << 0 << QStringLiteral("textLeft");
        QTest::newRow("left") << int(Qt::AlignLeft) << QStringLiteral("textLeft");
        QTest::newRow("centre") << int(Qt::AlignHCenter) << QStringLiteral("textCenter");
        QTest::newRow("right") << int(Qt::AlignRight) << QStringLiteral("textRight");
        QTest::newRow("justify") << int(Qt::AlignJustify) << QStringLiteral("textjustify");
        QTest::newRow("centre and top") << int(Qt::AlignHCenter | Qt::AlignTop) << QStringLiteral("textCenter");
        // None of the four bits: the actions stay as they were (Justify).
        QTest::newRow("vertical only") << int(Qt::AlignTop | Qt::AlignBottom) << QStringLiteral("textjustify");
    }

    void alignmentFollowsItsBits()
    {
        QFETCH(int, alignment);
        QFETCH(QString, checked);
        // Starting from Justify makes "left as it was" visible as a result of its own.
        fx().action("textjustify")->setChecked(true);
        QVERIFY(QMetaObject::invokeMethod(fx().m_Tool, "alignmentChanged", Q_ARG(int, alignment)));
        const char* names[] = {"textLeft", "textCenter", "textRight", "textjustify"};
        // All four are compared, so the right one must be checked and the other three must not.
        for (const char* name : names)
            QCOMPARE(fx().action(name)->isChecked(), checked == QLatin1String(name));
    }

    void bulletFollowsOnlyAShownEditor()
    {
        fx().startEdit(QStringLiteral("one\ntwo"));
        QTextCursor cursor = fx().m_Editor->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.createList(QTextListFormat::ListCircle);
        // createList worked through a separate cursor; moving the editor's own cursor into the
        // list is what makes the tool look again.
        fx().m_Editor->moveCursor(QTextCursor::End);
        QVERIFY(fx().action("textBullet")->isChecked());
        fx().m_Editor->moveCursor(QTextCursor::Start);
        QVERIFY(!fx().action("textBullet")->isChecked());

        // With the editor hidden, the cursor moves back into the list item but the action must
        // keep its unchecked state.
        fx().m_Editor->hide();
        fx().m_Editor->moveCursor(QTextCursor::End);
        QVERIFY(!fx().action("textBullet")->isChecked());
    }

    void availabilityFollowsTheEditorAndTheClipboardAtThatMoment()
    {
        fx().startEdit(QStringLiteral("copy me"));
        QVERIFY(!fx().action("editPaste")->isEnabled());
        fx().selectAll();
        QVERIFY(fx().action("editCopy")->isEnabled());
        QVERIFY(fx().action("editCut")->isEnabled());
        fx().action("editCopy")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("copy me"));
        // Paste follows the clipboard only when one of the three signals comes.
        QVERIFY(!fx().action("editPaste")->isEnabled());
        // Moving the cursor drops the selection, so copy and cut go off. The same move makes the
        // tool look at the clipboard, which now holds the copied text, and paste comes on.
        fx().m_Editor->moveCursor(QTextCursor::End);
        QVERIFY(!fx().action("editCopy")->isEnabled());
        QVERIFY(!fx().action("editCut")->isEnabled());
        QVERIFY(fx().action("editPaste")->isEnabled());
        QGuiApplication::clipboard()->clear();
        // The enabled state is a snapshot from the last signal, so it is out of date here, while
        // pasteAvailable asks the clipboard at the time of the call.
        QVERIFY(fx().action("editPaste")->isEnabled());
        QVERIFY(!fx().m_Tool->pasteAvailable());

        // Typing sends the next signal; the tool finds the clipboard empty and paste goes off.
        fx().typeText(QStringLiteral("!"));
        QVERIFY(fx().action("editUndo")->isEnabled());
        QVERIFY(!fx().action("editPaste")->isEnabled());
        fx().action("editUndo")->trigger();
        QCOMPARE(fx().m_Editor->toPlainText(), QStringLiteral("copy me"));
        QVERIFY(fx().action("editRedo")->isEnabled());
        fx().action("editRedo")->trigger();
        QCOMPARE(fx().m_Editor->toPlainText(), QStringLiteral("copy me!"));

        // A hidden editor's signals change nothing.
        fx().m_Editor->hide();
        fx().selectAll();
        QVERIFY(!fx().action("editCopy")->isEnabled());
    }

    // ---------------------------------------------------------------
    // The colour dialog

    void theColourDialogGoesThroughThePrompter_data()
    {
        QTest::addColumn<QColor>("answer");
        QTest::newRow("chosen") << QColor(10, 200, 30);
        // An invalid colour stands for a dialog closed without a choice.
        QTest::newRow("cancelled") << QColor();
    }

    void theColourDialogGoesThroughThePrompter()
    {
        QFETCH(QColor, answer);
        fx().startEdit(QStringLiteral("tinted"));
        fx().selectAll();
        fx().m_Editor->setTextColor(QColor(1, 2, 3));
        // Local to the test, so it puts the previous prompter back before cleanup destroys the
        // tool window it points to.
        ColourWatchingPrompter prompter(fx().m_Tool);
        // Only a real choice is scripted; in the cancelled row the prompter has no answer lined
        // up.
        if (answer.isValid())
            prompter.answerColor(answer);
        auto* button = fx().m_Tool->findChild<QPushButton*>(QStringLiteral("btnColor"));
        // It opens on the press, not on the release.
        QTest::mousePress(button, Qt::LeftButton);
        // Counted before the release is sent, which is what tells the press from the release.
        QCOMPARE(prompter.calls().size(), 1);
        QTest::mouseRelease(button, Qt::LeftButton);
        QCOMPARE(prompter.lastCall().kind, CScriptedPrompter::Kind::Color);
        // The dialog belongs to the main frame and not to the tool window, which is hidden while
        // the dialog is up.
        QCOMPARE(prompter.m_Parent, &fx().m_Frame);
        QCOMPARE(prompter.m_Initial, QColor(1, 2, 3));
        QVERIFY(!prompter.m_ToolShownMeanwhile);
        QVERIFY(fx().m_Tool->isVisible());
        QCOMPARE(fx().m_Tool->m_HasFocus, 1);
        const QColor expected = answer.isValid() ? answer : QColor(1, 2, 3);
        QCOMPARE(fx().m_Editor->textCursor().charFormat().foreground().color(), expected);
        // On a cancel the button stays black although the text is (1, 2, 3): colouring the editor
        // directly does not reach the button.
        QCOMPARE(swatchCentre(fx().m_Tool->m_ColorButton->icon()),
                 answer.isValid() ? answer : QColor(0, 0, 0));
        // The dialog's focus flag keeps a 1207 from ending the edit.
        QEvent unfocused(CustomEvent::CloseAnnotationEditorUnfocused);
        QCoreApplication::sendEvent(fx().m_Tool, &unfocused);
        QVERIFY(fx().m_Editor->isVisible());
    }

    // ---------------------------------------------------------------
    // Ending an edit

    void aPressOnTheBookViewEndsTheEdit_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("presses");
        QTest::addColumn<bool>("toolShown");
        QTest::newRow("modified") << true << 1 << true;
        QTest::newRow("unmodified") << false << 1 << true;
        // Both presses come before the timer has run, so they must lead to a single end with one
        // store and one clearing.
        QTest::newRow("two presses in a tick") << true << 2 << true;
        QTest::newRow("tool window hidden") << true << 1 << false;
    }

    void aPressOnTheBookViewEndsTheEdit()
    {
        QFETCH(bool, modified);
        QFETCH(int, presses);
        QFETCH(bool, toolShown);
        fx().startEdit(QStringLiteral("Note"));
        QCOMPARE(fx().m_View->m_TrackMouseDown, 1);
        // The edit ends on a tick of this timer and not in the press itself, so the waits below
        // are measured against 100 milliseconds.
        QCOMPARE(fx().m_Tool->m_CheckTimer->interval(), 100);
        if (modified)
            fx().typeText(QStringLiteral(" added"));
        // startEdit has shown the tool window, so showToolBar hides it here; the next check
        // confirms that. The press must end the edit all the same.
        if (!toolShown)
            fx().m_Tool->showToolBar();
        QCOMPARE(fx().m_Tool->isVisible(), toolShown);

        // The margin: outside the page widget and the editor.
        for (int i = 0; i < presses; ++i) {
            QTest::mousePress(fx().m_View, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
            QTest::mouseRelease(fx().m_View, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        }
        // The press only leaves a mark on the view. The end follows on a later tick, hence the
        // wait of up to 2000 milliseconds.
        QCOMPARE(fx().m_View->m_MouseDownTracked, 1);
        QTRY_VERIFY_WITH_TIMEOUT(fx().ended(), 2000);
        // An unmodified text is not stored, yet the page is still told to clear its editing state.
        QCOMPARE(fx().m_Page->m_Stored,
                 modified ? QStringList{QStringLiteral("Note added")} : QStringList());
        QCOMPARE(fx().m_Page->m_Clears, 1);
        QVERIFY(!fx().m_Editor->document()->isModified());
        // The editor is parked with its last pixel at (-6, -6), wholly outside the view, so the
        // next edit has to set its geometry again.
        QCOMPARE(fx().m_Editor->geometry(), QRect(-10, -10, 5, 5));
        QVERIFY(!fx().m_Editor->textCursor().hasSelection());
        QCOMPARE(fx().m_Editor->textCursor().position(), 0);
        // A press after the end is the book view's own again.
        QTest::mousePress(fx().m_View, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        // Tracking is off once the edit has ended, so the press leaves no mark that a later edit
        // could find.
        QCOMPARE(fx().m_View->m_MouseDownTracked, 0);
        // 250 milliseconds would hold two more ticks, enough for a timer still running to end the
        // edit a second time.
        QVERIFY(TestSupport::staysTrueFor([this] { return fx().m_Page->m_Clears == 1; }, 250));
    }

    void pressesInTheEditorOrTheToolWindowGoOnEditing()
    {
        fx().startEdit(QStringLiteral("Keep going"));
        // The editor sits on the book view, and Qt passes a mouse press that a widget ignores up
        // to its parent. Such a press must not end up counted as one on the view.
        QTest::mousePress(fx().m_Editor->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(fx().m_Editor->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseClick(fx().m_Tool->m_ColorButton, Qt::LeftButton);
        QTest::mouseClick(fx().m_Tool->m_SizeCombo, Qt::LeftButton);
        // 300 milliseconds cover about three ticks, so a press wrongly noted would have ended the
        // edit by then.
        QVERIFY(TestSupport::staysTrueFor([this] { return fx().m_Editor->isVisible(); }, 300));
        QVERIFY(fx().m_Tool->isCheckingEditField());
        QCOMPARE(fx().m_View->m_TrackMouseDown, 1);
    }

    void theEndEventsEndTheEdit_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("focus");
        QTest::addColumn<bool>("ends");
        QTest::newRow("1208") << int(CustomEvent::CloseAnnotationEditor) << 0 << true;
        QTest::newRow("1208 with the focus") << int(CustomEvent::CloseAnnotationEditor) << 1 << true;
        QTest::newRow("1207") << int(CustomEvent::CloseAnnotationEditorUnfocused) << 0 << true;
        // The focus flag holds back only this event; the other one ends the edit whatever the flag
        // says.
        QTest::newRow("1207 with the focus") << int(CustomEvent::CloseAnnotationEditorUnfocused) << 1 << false;
        QTest::newRow("another number") << int(CustomEvent::SwitchAutoFlip) << 0 << false;
    }

    void theEndEventsEndTheEdit()
    {
        QFETCH(int, type);
        QFETCH(int, focus);
        QFETCH(bool, ends);
        fx().startEdit(QStringLiteral("Ends"));
        fx().typeText(QStringLiteral("?"));
        // Set by hand, so the rows do not depend on which window the system makes active.
        fx().m_Tool->m_HasFocus = focus;
        // Qt takes ownership of a posted event and deletes it after delivery, so it must come from
        // new.
        QCoreApplication::postEvent(fx().m_Tool, new QEvent(QEvent::Type(type)));
        // Delivers what is queued for the tool window right away, so the result can be checked
        // without waiting.
        QCoreApplication::sendPostedEvents(fx().m_Tool);
        QCOMPARE(fx().ended(), ends);
        QCOMPARE(fx().m_Page->m_Stored, ends ? QStringList{QStringLiteral("Ends?")} : QStringList());
        QCOMPARE(fx().m_Page->m_Clears, ends ? 1 : 0);
        // Ending an edit leaves the flag as it was.
        QCOMPARE(fx().m_Tool->m_HasFocus, focus);
        if (!ends)
            return;
        // A late 1208 hides what is hidden and stores nothing again.
        QCoreApplication::postEvent(fx().m_Tool, new QEvent(CustomEvent::CloseAnnotationEditor));
        QCoreApplication::sendPostedEvents(fx().m_Tool);
        QVERIFY(fx().ended());
        // The first end cleared the document's modified mark, so the second finds nothing to
        // store.
        QCOMPARE(fx().m_Page->m_Stored.size(), 1);
        // The tool window keeps its page after the end; only a new edit or the page's own
        // destruction changes it.
        QCOMPARE(fx().m_Tool->m_EditedPage.data(), fx().m_Page.data());
    }

    void aLateEndAfterThePageIsGoneTouchesNothing()
    {
        fx().startEdit(QStringLiteral("Orphan"));
        fx().typeText(QStringLiteral(" text"));
        QCoreApplication::postEvent(fx().m_Tool, new QEvent(CustomEvent::CloseAnnotationEditor));
        // The page kind drops the page widget before the event is handled.
        delete fx().m_Page.data();
        // The pointer cleared itself when the page was deleted. The event is still waiting, as it
        // was posted to the tool window and not to the page.
        QVERIFY(fx().m_Tool->m_EditedPage.isNull());
        QCoreApplication::sendPostedEvents(fx().m_Tool);
        QVERIFY(fx().ended());
        // Nothing could take the text: it stays marked modified.
        QVERIFY(fx().m_Editor->document()->isModified());
    }

    void theFocusFlagFollowsTheToolWindow()
    {
        fx().startEdit(QStringLiteral("Focus"));
        // Sent directly, these events test the flag alone, without any real change of focus.
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(fx().m_Tool, &in);
        QCOMPARE(fx().m_Tool->m_HasFocus, 1);
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(fx().m_Tool, &out);
        QCOMPARE(fx().m_Tool->m_HasFocus, 0);

        // The focus moving on to one of the window's own controls keeps it.
        fx().m_Tool->activateWindow();
        // From here on real focus changes are used, and Qt delivers those only in an active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(fx().m_Tool));
        fx().m_Tool->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(fx().m_Tool->m_HasFocus, 1);
        // The window itself loses the focus to its child here and gets a focus-out event, yet the
        // flag must stay at 1.
        fx().m_Tool->m_SizeCombo->setFocus(Qt::TabFocusReason);
        QCOMPARE(fx().m_Tool->m_HasFocus, 1);
        QCoreApplication::postEvent(fx().m_Tool, new QEvent(CustomEvent::CloseAnnotationEditorUnfocused));
        QCoreApplication::sendPostedEvents(fx().m_Tool);
        // The kept flag has a use: the unfocused close event must not end an edit while the user
        // works in the size box.
        QVERIFY(fx().m_Editor->isVisible());

        // A hidden window's flag does not move.
        fx().m_Tool->hide();
        // The same focus-out event set the flag to 0 while the window was shown; now that it is
        // hidden, the flag stays at 1.
        QCoreApplication::sendEvent(fx().m_Tool, &out);
        QCOMPARE(fx().m_Tool->m_HasFocus, 1);
    }

    void theEditedBoxFollowsTheEditor()
    {
        fx().startEdit();
        fx().m_Editor->setGeometry(430, 90, 150, 60);
        fx().m_Tool->setAnnoMovingState();
        // The rectangle is the editor's geometry as set, in the coordinates of the view that also
        // holds the page, with no conversion.
        QCOMPARE(fx().m_Page->m_Moves, QList<QRect>{QRect(430, 90, 150, 60)});
        // Without a page the call must do nothing, so the record keeps its single entry.
        fx().m_Tool->m_EditedPage = nullptr;
        fx().m_Tool->setAnnoMovingState();
        QCOMPARE(fx().m_Page->m_Moves.size(), 1);
    }
};

BREVADO_TEST_CLASS(TstAnnoTool)

#include "tst_annotool.moc"
