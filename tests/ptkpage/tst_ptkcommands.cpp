/*
 * Drives the page editor's commands from the outside and checks what they leave in the page items,
 * in the picture files on disk, in the context menu and in the messages shown. A test builds a
 * small page file or picture in a temporary folder, opens it with openPage inside a simple main
 * window, then calls an editor slot or sends the editor an event. The window, the prompter and the
 * dialog runners answer in the user's place, so the commands run to their end without input. Much
 * of this state is process-wide: init prepares it, cleanup clears it in a fixed order, and a test
 * that replaces something more puts it back through a scope guard.
 */
#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"

#include <memory>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWidget>

#include "Kernel/CApplication.h"
#include "Kernel/CustomEvents.h"
#include "annotation/CAnnoTool.h"
#include "annotation/RtfEditField.h"
#include "document/IAlbumWindow.h"
#include "filecommands/CMainFrameImp.h"
#include "flipview/CPageWidget.h"
#include "flipview/bookfixtures.h"
#include "model/CBatch.h"
#include "model/CContentUrl.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CPtkClipBoard.h"
#include "ptkpage/CPtkPgWidget.h"
#include "ptkpage/CpfPtk.h"
#include "ptkpage/CpwPtk.h"
#include "settings/CProcMenu.h"
#include "tools/CDigitalLineEdit.h"
#include "tools/CImageResize.h"
#include "tools/CImageRotate.h"
#include "testsupport/CScriptedPrompter.h"

namespace {

// A plain widget that also offers the book view's interface; Q_INTERFACES lets qobject_cast find
// that interface on it. Both page pointers stay null in these tests, because openPage makes the
// editors children of this widget without setting them. As the class has Q_OBJECT and is declared
// in a source file, the moc output has to be included at the end.
class CommandsBookView : public QWidget, public IFacePageWidgets
{
    Q_OBJECT
    Q_INTERFACES(IFacePageWidgets)

public:
    using QWidget::QWidget;
    CPageWidget* LeftFacePageWidget() const override { return m_Left; }
    CPageWidget* RightFacePageWidget() const override { return m_Right; }
    CPageWidget* m_Left = nullptr;
    CPageWidget* m_Right = nullptr;
};

// The main window as the editor commands ask it: a widget holding the book
// view, recording the annotation editor's opening and answering the file
// services from what the test sets.
class CommandsWindow : public QWidget, public IAlbumWindow
{
public:
    QString AlbumPath() const override { return {}; }
    bool HasBookView() const override { return true; }
    // Not owned here: the document belongs to the TestBook of the running test, so cleanup deletes
    // the window before it lets the book go.
    CFlipdoc* BookDocument() const override { return m_Document; }
    void setModified(bool) override {}
    bool SelectObjects() const override { return true; }

    // Copies the arguments and opens nothing. The editor therefore stays in its editing state
    // after the call, until a test ends the edit itself with saveModifiedText or removes the
    // annotation.
    void EditAnnotation(QWidget* pageEditor, QString& richText, QRect& pageRect, QRect& annotationRect,
                        QString colourText) override
    {
        ++m_Edits;
        m_EditedBy = pageEditor;
        m_RichText = richText;
        m_PageRect = pageRect;
        m_AnnotationRect = annotationRect;
        m_Colour = colourText;
    }
    // Renames the file on disk for real, since the item is to be linked to a file that exists.
    // With m_RenameTo empty, or when the rename fails, newPath is left as it came, which is how a
    // cancelled rename looks to the editor.
    void SelectedFileRename(QString path, QString& newPath, bool) override
    {
        if (!m_RenameTo.isEmpty() && QFile::rename(path, m_RenameTo))
            newPath = m_RenameTo;
    }
    // Gives the answers without touching the file. As the moving test shows, a choice of 1 keeps
    // the item and links it to the new path, while 0 takes the item off the page.
    void SelectedFileMoveTo(QString, QString& newPath, int& choice) override
    {
        newPath = m_MoveTo;
        choice = m_MoveChoice;
    }
    // Runs the main window's real trash code, so the test of deleting files steers it through
    // XDG_DATA_HOME and looks at the folders it leaves.
    bool MoveFileToTrash(const QString& path) override { return CMainFrameImp::MoveToTrash(path); }
    bool AskRotation(const QImage& picture, double& angle, bool& grow, int& colour) override
    {
        return CImageRotate::Ask(this, picture, angle, grow, colour);
    }
    // With m_PercentAnswer at its default of 0 the real resize dialog is asked, which the tests
    // answer through its runner. A positive value goes round the dialog and leaves newWidth,
    // newHeight and backup as the caller passed them.
    bool AskNewSize(int width, int height, int& newWidth, int& newHeight, bool& percentMode, double& percentage,
                    bool& backup) override
    {
        // A percentage the dialog would refuse for this picture, answered
        // all the same.
        if (m_PercentAnswer > 0) {
            percentMode = true;
            percentage = m_PercentAnswer;
            return true;
        }
        return CImageResize::Ask(this, width, height, newWidth, newHeight, percentMode, percentage, backup);
    }

    CFlipdoc* m_Document = nullptr;
    int m_Edits = 0;
    QWidget* m_EditedBy = nullptr;
    QString m_RichText;
    QRect m_PageRect;
    QRect m_AnnotationRect;
    QString m_Colour;
    // The question is noted even when no answer is set. With m_LinkAnswer empty the link is left
    // as it was passed in, and the item is then expected to end up without one.
    void SelectedFileSetLink(QString file, QString& link) override
    {
        m_LinkAsked << file;
        if (!m_LinkAnswer.isEmpty())
            link = m_LinkAnswer;
    }

    QString m_RenameTo;
    QString m_MoveTo;
    // Starts at -1, which is neither of the two choices the moving test gives, so that test sets
    // it before each kind of move.
    int m_MoveChoice = -1;
    int m_PercentAnswer = 0;
    QStringList m_LinkAsked;
    QString m_LinkAnswer;
};

// Records the colour the colour dialog opens on.
class CommandsColourPrompter : public CScriptedPrompter
{
public:
    // The initial colour is noted before the scripted answer is taken, so it can be checked for a
    // cancelled dialog as well.
    QColor color(QWidget* parent, const QColor& initial, const QString& title, bool withAlpha) override
    {
        m_Initial = initial;
        return CScriptedPrompter::color(parent, initial, title, withAlpha);
    }
    QColor m_Initial;
};

// Counts the save requests that reach the target. The filter sees an event when it is delivered,
// not when it is posted, so a test has to let the event loop run before the count can rise. It
// returns false so that the target still receives the event and acts on it.
class CommandsSaves : public QObject
{
public:
    explicit CommandsSaves(QObject* target) { target->installEventFilter(this); }
    int m_Posted = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == CustomEvent::SavePageFile)
            ++m_Posted;
        return false;
    }
};

// Builds the text of a page file with CRLF line ends. The size goes into the head, so 400 x 300
// gives "{width:400;height:300}", and the body is put in as it is: it has to bring its own line
// end, or the closing tag would follow it on the same line.
QByteArray commandsPage(QSize size, const QByteArray& body)
{
    return "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n{width:" + QByteArray::number(size.width()) + ";height:"
           + QByteArray::number(size.height()) + "}\r\n</HEAD>\r\n<BODY>\r\n" + body + "</BODY>\r\n</PTK>\r\n";
}

// The style lists top before left, the other way round from QRect's arguments: QRect(30, 20, 201,
// 101) becomes "top:20;left:30;width:201;height:101". The source is filled in last, so a percent
// sign followed by a digit in it would not be taken for a place marker.
QByteArray commandsPicture(const QRect& r, const QString& source)
{
    return QStringLiteral("<IMG STYLE=\"top:%1;left:%2;width:%3;height:%4\" SRC=\"%5\">\r\n")
        .arg(r.top())
        .arg(r.left())
        .arg(r.width())
        .arg(r.height())
        .arg(source)
        .toUtf8();
}

// The menu as text: entries by text, "-" for separators, submenus as
// "title>"; a trailing "(off)" marks a disabled entry, "(on)" a checked one.
QStringList commandsMenuText(const QMenu* menu)
{
    QStringList out;
    for (const QAction* action : menu->actions()) {
        QString text = action->isSeparator() ? QStringLiteral("-") : action->text();
        // The marks are added in a fixed order, first ">", then "(off)", then "(on)"; the expected
        // lists have to follow it.
        if (action->menu() != nullptr)
            text += QLatin1Char('>');
        if (!action->isEnabled())
            text += QStringLiteral("(off)");
        if (action->isChecked())
            text += QStringLiteral("(on)");
        out << text;
    }
    return out;
}

// Searches the direct entries of the menu and not those of its submenus. The result is null when
// no submenu has that title, and commandsMenuText must not be given null, so a test asks for
// titles the menu is known to hold.
const QMenu* commandsSubmenu(const QMenu* menu, const QString& title)
{
    for (const QAction* action : menu->actions()) {
        if (action->menu() != nullptr && action->text() == title)
            return action->menu();
    }
    return nullptr;
}

// For an odd width the division rounds down: at 201 pixels the columns 0 to 99 are red and the
// other 101 are blue. The red part therefore covers the left edge at widths of 2 and more.
QImage commandsHalves(QSize size)
{
    // Left half red, right half blue: a turn shows where each went.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            picture.setPixelColor(x, y, Qt::red);
    return picture;
}

// JPEG does not keep colours exactly, so each channel may be off by up to 59. Red and blue differ
// by 255 in two channels, so the allowance cannot take one for the other.
bool commandsNear(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) < 60 && qAbs(a.green() - b.green()) < 60 && qAbs(a.blue() - b.blue()) < 60;
}

} // namespace

// The page editor's context menus, its annotation and link commands and its
// picture file commands, on pages of a book view inside a main window.
class TestPtkCommands : public QObject
{
    Q_OBJECT

private:
    // Opens a file as a page of the book and returns when it is loaded and shown: both loading
    // steps run here one after the other on the calling thread. The page widget goes into
    // m_Widgets at once, which owns it from then on; the returned pointer is good until that list
    // is cleared.
    CpwPtk* openPage(const QString& path, QSize size, int x = 0)
    {
        CContentUrl* node = m_Book->MakeNode(path, 0);
        auto* page = new CpwPtk(node->GetPage(m_Book->Doc(), 0, 0));
        m_Widgets.emplace_back(page);
        page->BeforeLoading();
        CPtkPgWidget* editor = page->Editor();
        editor->setParent(m_View);
        // The cast makes the name lookup start in CPgWidget. The tests use the same call later to
        // show the page at another size, upon which the items' m_CurrentBound is mapped anew from
        // their bounds on the page.
        static_cast<CPgWidget*>(editor)->setGeometry(x, 0, size.width(), size.height());
        page->ThreadedLoad(nullptr);
        page->AfterLoaded();
        // The editors opened by a test share this one menu, so what a context click put into it
        // can be read and triggered from the test.
        editor->m_Popup = &m_Popup;
        editor->show();
        return page;
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_Dir->filePath(name);
        TestSupport::writeFile(path, bytes);
        return path;
    }

    // QImage::save picks the format from the name's ending, so "photo.jpg" becomes a lossy JPEG
    // file and "alone.png" an exact one. The picture is red on its left half and blue on its
    // right.
    QString picture(const QString& name, QSize size)
    {
        const QString path = m_Dir->filePath(name);
        commandsHalves(size).save(path);
        return path;
    }

    // A free-form page of pageSize shown at shown with pictures (own files)
    // at the rectangles.
    CpwPtk* pageWith(const QList<QRect>& pictures, QSize pageSize = QSize(400, 300), QSize shown = QSize(400, 300))
    {
        // The files are named p0.png, p1.png and so on in the order of the rectangles, and the
        // page names them without a folder, as they lie beside page.ptk. The first rectangle is
        // Item(0) and lies at the back. Every picture has just the size of its rectangle, so at
        // the page's own size nothing is scaled.
        QByteArray body;
        int n = 0;
        for (const QRect& r : pictures) {
            const QString name = QStringLiteral("p%1.png").arg(n++);
            picture(name, r.size());
            body += commandsPicture(r, name);
        }
        return openPage(write(QStringLiteral("page.ptk"), commandsPage(pageSize, body)), shown);
    }

    // A page of 400 x 300 with one annotation at box; shown at shown.
    CpwPtk* annotationPage(const QRect& box, const QString& rtf, QSize shown, const QByteArray& extra = {})
    {
        // The colour "80ff" is 0080ff without its leading zeros, that is red 0, green 128, blue
        // 255. What extra holds is joined straight to it, so ";transparent" gives
        // "background-color:#80ff;transparent". The extra part and the RTF are filled in by one
        // call, so that place markers in either text would not be replaced by the other.
        const QByteArray element = QStringLiteral("<DIV STYLE=\"top:%1;left:%2;width:%3;height:%4;"
                                                  "background-color:#80ff%5\">\r\n<RTF>\r\n%6\r\n</RTF>\r\n"
                                                  "</DIV>\r\n")
                                       .arg(box.top())
                                       .arg(box.left())
                                       .arg(box.width())
                                       .arg(box.height())
                                       .arg(QString::fromUtf8(extra), rtf)
                                       .toUtf8();
        return openPage(write(QStringLiteral("anno.ptk"), commandsPage(QSize(400, 300), element)), shown);
    }

    // Sending the event directly runs the handler before the call returns, so the menu is filled
    // when the next line of a test reads it. Hiding the popup keeps its entries, which can still
    // be listed and triggered.
    void contextClick(CPtkPgWidget* editor, QPoint at)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor->mapToGlobal(at));
        QCoreApplication::sendEvent(editor, &event);
        m_Popup.hide();
    }

    CScriptedPrompter& prompter() { return TestSupport::prompter(); }

    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<CpfPtk> m_Kind;
    std::unique_ptr<TestBook> m_Book;
    // Owns the page widgets a test has opened. They show pages of m_Book and their editors sit
    // inside m_View, so they have to go before both.
    std::vector<std::unique_ptr<CpwPtk>> m_Widgets;
    // Deleted by hand in cleanup. The book view is its child and goes with it, which is why m_View
    // is set to null there without a delete of its own.
    CommandsWindow* m_Window = nullptr;
    CommandsBookView* m_View = nullptr;
    // One menu for the whole run. Each context click of the editor replaces its entries, so what
    // an earlier test left in it does not matter.
    QMenu m_Popup;
    std::unique_ptr<CPtkClipBoard> m_ClipBoard;
    // The clipboard object that was installed before the test; the global pointer gets it back in
    // cleanup, before the test's own object is destroyed.
    CPtkClipBoard* m_SavedClipBoard = nullptr;

private slots:
    // The order follows the dependencies: the book is made with the page kind, the window hands
    // out the book's document, and the view is a child of the window. The window is registered
    // before a test opens a page, since the editor's commands turn to it.
    void init()
    {
        m_Dir = std::make_unique<QTemporaryDir>();
        m_Kind = std::make_unique<CpfPtk>();
        m_Book = std::make_unique<TestBook>(m_Kind.get());
        m_Window = new CommandsWindow;
        m_Window->m_Document = m_Book->Doc();
        m_View = new CommandsBookView(m_Window);
        m_View->setGeometry(10, 20, 800, 300);
        m_Window->resize(820, 340);
        m_Window->show();
        SetAlbumWindow(m_Window);
        m_SavedClipBoard = g_pPtkClipBoard;
        m_ClipBoard = std::make_unique<CPtkClipBoard>();
        g_pPtkClipBoard = m_ClipBoard.get();
        prompter().reset();
        // What an earlier test copied would otherwise still be there, and the picture menu's test
        // counts on Paste being disabled at first.
        QGuiApplication::clipboard()->setText(QString());
    }

    // Qt Test runs this after a failed test as well, when a check has left the test function
    // early. The page widgets go first, while the window, the view and the book they use still
    // exist. The page kind goes after the book that was made with it, and the temporary folder
    // after everything that read from it.
    void cleanup()
    {
        m_Widgets.clear();
        // The runners are static and hold code of the test that set them. Left in place, they
        // would answer the dialogs of the next test.
        CImageRotate::SetRunner(nullptr);
        CImageResize::SetRunner(nullptr);
        g_pPtkClipBoard = m_SavedClipBoard;
        m_ClipBoard.reset();
        SetAlbumWindow(nullptr);
        delete m_Window;
        m_Window = nullptr;
        m_View = nullptr;
        m_Book.reset();
        m_Kind.reset();
        m_Dir.reset();
        // Both lists are static. The picture menu's test puts an entry into the first, which would
        // keep Paste enabled in the tests after it.
        CBatch::m_CopyList.clear();
        CBatch::m_CutList.clear();
    }

    // ------------------------------------------------------------ menus

    void thePictureMenuFollowsItsFile()
    {
        // The boxes lie apart, so a click meets one picture at most: (20, 20) is inside the first,
        // (110, 110) inside the second, and (300, 250) beside both.
        CpwPtk* page = pageWith({QRect(10, 10, 40, 30), QRect(100, 100, 40, 30)});
        CPtkPgWidget* editor = page->Editor();
        contextClick(editor, QPoint(20, 20));
        // The click selected nothing: the item under it takes the commands.
        QCOMPARE(editor->Selected(), page->Item(0));
        QCOMPARE(commandsMenuText(&m_Popup),
                 QStringList({"Preview/Play...", "Information...", "-", "Edit>", "Rotate>", "Size Change...", "-",
                              "Bring To Front", "Send To Back(off)", "-", "Print..."}));
        QCOMPARE(commandsMenuText(commandsSubmenu(&m_Popup, QStringLiteral("Edit"))),
                 QStringList({"Cut Selection", "Copy Selection", "Paste(off)", "Delete Selection", "-",
                              "Save Picture As...", "Move Picture File...", "Rename Picture File...",
                              "Delete Picture File..."}));
        QCOMPARE(commandsMenuText(commandsSubmenu(&m_Popup, QStringLiteral("Rotate"))),
                 QStringList({QStringLiteral("Left by 90\u00B0"), QStringLiteral("Right by 90\u00B0"),
                              QStringLiteral("By 180\u00B0"), QStringLiteral("By Other Angles")}));

        // The top one offers only "Send To Back"; a copied page enables Paste.
        CBatch::m_CopyList << nullptr;
        // The list needs an entry, not a real page, to enable Paste. Dropping the selection makes
        // the next click start with nothing selected, as the first one did, so it takes the item
        // under it.
        editor->ReleaseSelection(false);
        contextClick(editor, QPoint(110, 110));
        QVERIFY(commandsMenuText(&m_Popup).contains("Bring To Front(off)"));
        QVERIFY(commandsMenuText(&m_Popup).contains("Send To Back"));
        QVERIFY(commandsMenuText(commandsSubmenu(&m_Popup, QStringLiteral("Edit"))).contains("Paste"));
        // Each showing's submenus go with the next.
        QCOMPARE(m_Popup.findChildren<QMenu*>().size(), 2);

        // The file gone: no file commands.
        QVERIFY(QFile::remove(m_Dir->filePath(QStringLiteral("p0.png"))));
        editor->ReleaseSelection(false);
        contextClick(editor, QPoint(20, 20));
        // Without its file the item keeps the commands that concern the page alone. "Delete
        // Selection" now stands in the menu itself, since the Edit submenu is not built, and so no
        // child menu may be left from the earlier showing.
        QCOMPARE(commandsMenuText(&m_Popup),
                 QStringList({"Preview/Play...(off)", "Information...", "-", "Delete Selection", "Bring To Front",
                              "Send To Back(off)", "-", "Print...(off)"}));
        QCOMPARE(m_Popup.findChildren<QMenu*>().size(), 0);

        // Beside the items no menu of the editor's own.
        contextClick(editor, QPoint(300, 250));
        QVERIFY(m_Popup.actions().isEmpty());
    }

    // The selected item takes the link the window gives for its file; a
    // window that gives none (the main window's way) leaves it without one.
    void theLinkCommandAsksTheWindow()
    {
        // Nothing is selected yet, so the first call of the command must return without asking the
        // window.
        CpwPtk* page = pageWith({QRect(10, 10, 40, 30)});
        CPtkPgWidget* editor = page->Editor();
        editor->slotSetLink();
        QVERIFY(m_Window->m_LinkAsked.isEmpty());

        contextClick(editor, QPoint(20, 20));
        QCOMPARE(editor->Selected(), page->Item(0));
        // An old link is set first, so the check below shows that the answer replaces it.
        page->Item(0)->m_Link = QStringLiteral("old");
        m_Window->m_LinkAnswer = QStringLiteral("http://example.org/");
        editor->slotSetLink();
        QCOMPARE(m_Window->m_LinkAsked.size(), 1);
        QCOMPARE(QFileInfo(m_Window->m_LinkAsked.at(0)).fileName(), QStringLiteral("p0.png"));
        QCOMPARE(page->Item(0)->m_Link, QStringLiteral("http://example.org/"));

        m_Window->m_LinkAnswer.clear();
        editor->slotSetLink();
        QVERIFY(page->Item(0)->m_Link.isEmpty());
        QVERIFY(!page->Modified());
    }

    // The page shown anew from what it holds, without marking it changed.
    void refreshShowsThePageAnew()
    {
        CpwPtk* page = pageWith({QRect(10, 10, 40, 30)});
        CPtkPgWidget* editor = page->Editor();
        QVERIFY(!page->m_PageImage.isNull());
        // The picture of 40 x 30 starts at (10, 10) and the page is shown at its own size. The
        // point therefore lies 10 pixels into the picture, within its red half of 20 columns, and
        // cannot be white.
        const QColor pictured = page->m_PageImage.pixelColor(20, 20);
        QVERIFY(pictured != QColor(Qt::white));
        // Drawn as an unreadable page: the items are left out.
        page->m_InvalidPage = true;
        // Setting the flag draws nothing by itself. This check makes the later difference proof
        // that RefreshPage drew the image again.
        QCOMPARE(page->m_PageImage.pixelColor(20, 20), pictured);
        editor->RefreshPage();
        QVERIFY(page->m_PageImage.pixelColor(20, 20) != pictured);
        QVERIFY(!page->Modified());
    }

    void aLoneAnnotationsMenu()
    {
        CpwPtk* page = annotationPage(QRect(10, 10, 100, 50), QStringLiteral("{\\rtf1 x}"), QSize(400, 300),
                                      ";transparent");
        CPtkPgWidget* editor = page->Editor();
        // A copied item enables Paste here, where the picture menu's test did it with an entry in
        // the list of copied pages.
        g_pPtkClipBoard->setCopiedItem(page->Item(0)->Clone());
        contextClick(editor, QPoint(20, 20));
        // The annotation is transparent, so the two entries about its background are disabled. It
        // is the sole item, at the front and at the back at once, so neither order command has
        // anything to do.
        QCOMPARE(commandsMenuText(&m_Popup),
                 QStringList({"Transparent(on)", "Translucent(off)", "Background Color...(off)", "-", "Edit>",
                              "Edit Annotation", "Align>", "Bring To Front(off)", "Send To Back(off)"}));
        QCOMPARE(commandsMenuText(commandsSubmenu(&m_Popup, QStringLiteral("Edit"))),
                 QStringList({"Cut Selection", "Copy Selection", "Paste", "Delete Selection"}));
        QCOMPARE(commandsMenuText(commandsSubmenu(&m_Popup, QStringLiteral("Align"))),
                 QStringList({"Left", "Center", "Right", "-", "Top", "Middle", "Bottom"}));

        // The entries run the editor's commands.
        m_Popup.actions().at(0)->trigger();
        QVERIFY(!page->Item(0)->m_Transparent);
        QVERIFY(page->Modified());
    }

    // ------------------------------------------------------------ annotations

    void theBackgroundColourDialog_data()
    {
        // The stored text is the colour as a hexadecimal number without leading zeros: blue 16
        // alone is "10", and 0, 128, 255 is "80ff". An invalid colour marks the row in which the
        // dialog is cancelled.
        QTest::addColumn<QColor>("answer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("red") << QColor(255, 0, 0) << "ff0000";
        QTest::newRow("small value") << QColor(0, 0, 16) << "10";
        QTest::newRow("the same colour") << QColor(0, 128, 255) << "80ff";
        QTest::newRow("cancelled") << QColor() << "80ff";
    }

    void theBackgroundColourDialog()
    {
        QFETCH(QColor, answer);
        QFETCH(QString, stored);
        CpwPtk* page = annotationPage(QRect(10, 10, 100, 50), QStringLiteral("{\\rtf1 x}"), QSize(400, 300));
        CPtkPgWidget* editor = page->Editor();
        auto* annotation = static_cast<CAnnoItem*>(page->Item(0));
        editor->m_Selected = annotation;
        CommandsColourPrompter colours;
        IPrompter* saved = SetPrompter(&colours);
        // Puts the shared prompter back even when a check below ends the test early. It is
        // declared after colours, so it runs before that object is destroyed and the global never
        // points to a dead prompter.
        const auto restore = qScopeGuard([saved] { SetPrompter(saved); });
        if (answer.isValid())
            colours.answerColor(answer);
        editor->slotAnnoBgColor();
        QCOMPARE(colours.calls().size(), 1);
        QCOMPARE(colours.m_Initial, QColor(0, 128, 255));
        QCOMPARE(annotation->m_ColourText, stored);
        // Choosing the colour the annotation already has counts as no change, the same as
        // cancelling: neither mark may be set on the page.
        const bool changed = stored != QLatin1String("80ff");
        QCOMPARE(page->Modified(), changed);
        QCOMPARE(page->Content()->GetContentChange(), changed);
    }

    void aDoubleClickOpensTheAnnotationEditor()
    {
        CpwPtk* page = annotationPage(QRect(10, 10, 100, 50), QStringLiteral("{\\rtf1 x}"), QSize(400, 300));
        CPtkPgWidget* editor = page->Editor();
        // The right page of a spread, 400 pixels into the view. The view itself lies at (10, 20)
        // in the window, so an expected corner of (400, 0) tells the view's coordinates from both
        // the editor's and the window's.
        static_cast<CPgWidget*>(editor)->setGeometry(400, 0, 400, 300);
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(20, 20), editor->mapToGlobal(QPointF(20, 20)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &click);
        QCOMPARE(m_Window->m_Edits, 1);
        QCOMPARE(m_Window->m_EditedBy, editor);
        QVERIFY(page->m_AnnotationEditing);
        QCOMPARE(editor->m_EditedAnno.data(), page->Item(0));
        // In the book view's coordinates.
        QCOMPARE(m_Window->m_PageRect, QRect(400, 0, 400, 300));
        QCOMPARE(m_Window->m_AnnotationRect, page->Item(0)->m_CurrentBound.translated(400, 0));
        QCOMPARE(m_Window->m_RichText, static_cast<CAnnoItem*>(page->Item(0))->m_DisplayText);
        QCOMPARE(m_Window->m_Colour, QStringLiteral("80ff"));
    }

    void anEditOnASmallerDisplayKeepsThePageSizes()
    {
        // \fs counts half points, so \fs40 is 20 points. Shown at half size the text has about 10,
        // the 10.1 looked for below. Storing that displayed size would shrink the text with each
        // edit, so the saved RTF has to say \fs40 again.
        CpwPtk* page = annotationPage(QRect(0, 0, 200, 100), QStringLiteral("{\\rtf1 {\\fs40 Hello}}"), QSize(400, 300));
        CPtkPgWidget* editor = page->Editor();
        static_cast<CPgWidget*>(editor)->setGeometry(0, 0, 200, 150);
        auto* annotation = static_cast<CAnnoItem*>(page->Item(0));
        QVERIFY(annotation->m_DisplayText.contains(QLatin1String("font-size:10.1pt")));

        RtfEditField field(nullptr);
        field.setHtml(annotation->m_DisplayText);
        field.moveCursor(QTextCursor::End);
        field.insertPlainText(QStringLiteral(" there"));
        // Set directly, as no annotation editor is opened here. saveModifiedText stores into the
        // annotation this points to and clears it, which ends the edit.
        editor->m_EditedAnno = annotation;
        editor->saveModifiedText(&field);
        QVERIFY2(annotation->m_Rtf.contains(QLatin1String("\\fs40")) && annotation->m_Rtf.contains(QLatin1String(" Hello there}")),
                 qPrintable(annotation->m_Rtf));
        QVERIFY(annotation->m_Rtf.startsWith(QLatin1String("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720\\deflang1033")));
        QVERIFY(!annotation->m_Rtf.contains(QLatin1Char('\n')));
        QVERIFY(annotation->m_RichText.contains(QLatin1String("font-size:20pt")));
        QVERIFY(editor->m_EditedAnno.isNull());
        QVERIFY(page->Content()->GetContentChange());

        // Back at the page's size the text is as large as before.
        static_cast<CPgWidget*>(editor)->setGeometry(0, 0, 400, 300);
        QVERIFY(annotation->m_DisplayText.contains(QLatin1String("font-size:20pt")));

        // Nothing open: nothing stored.
        annotation->m_Rtf = QStringLiteral("kept");
        editor->saveModifiedText(&field);
        QCOMPARE(annotation->m_Rtf, QStringLiteral("kept"));
    }

    void aNewAnnotationComesBackAsItWasFormatted_data()
    {
        QTest::addColumn<bool>("picturePage");
        // A page of 400 x 300 shown smaller, as the book shows its pages.
        QTest::newRow("free-form page") << false;
        // A picture page becomes a page file of the size it is shown at with
        // its first new item, while the new box's text is being typed.
        QTest::newRow("picture page") << true;
    }

    void aNewAnnotationComesBackAsItWasFormatted()
    {
        QFETCH(bool, picturePage);
        // A picture page's first item is its picture.
        const auto firstAnnotation = [](CpwPtk* shownPage) -> CAnnoItem* {
            for (int key = 0; key < shownPage->ItemCount(); ++key) {
                if (auto* found = qobject_cast<CAnnoItem*>(shownPage->Item(key)))
                    return found;
            }
            return nullptr;
        };
        // About seven tenths of 400 x 300, so the free-form page converts font sizes by an uneven
        // factor in both directions. The picture page takes this very size as its own, so its
        // sizes need no scaling.
        const QSize shown(283, 212);
        const QString opened = picturePage
                                   ? picture(QStringLiteral("photo.jpg"), QSize(1600, 1200))
                                   : write(QStringLiteral("new.ptk"), commandsPage(QSize(400, 300), QByteArray()));
        CpwPtk* page = openPage(opened, shown);
        CPtkPgWidget* editor = page->Editor();
        editor->InsertAnnotation(QString(), QString(), QRect(40, 120, 180, 40));
        auto* annotation = firstAnnotation(page);
        QVERIFY(annotation);

        // A line typed and made 28 pt, bold and centred in the annotation
        // editor, as the tool window does it.
        RtfEditField field(nullptr);
        field.setText(annotation->m_DisplayText);
        field.insertPlainText(QStringLiteral("Hello there"));
        field.selectAll();
        field.setFontPointSize(28);
        field.setFontWeight(QFont::Bold);
        field.setAlignment(Qt::AlignHCenter);
        // The default family is not the same on every machine, so it is read here and compared
        // after loading.
        const QString family = field.currentFont().family();
        editor->m_EditedAnno = annotation;
        editor->saveModifiedText(&field);
        QVERIFY(page->SavePtkFile(QString()));
        // Asked for after the save, because a picture page has turned from photo.jpg into a page
        // file by then and the file to open again is the new one.
        const QString path = page->ContentUrl();
        QVERIFY2(path.endsWith(QLatin1String(".ptk")), qPrintable(path));
        // The page keeps its own size; a picture page's is the size it was
        // shown at.
        QVERIFY(TestSupport::readFile(path).contains(picturePage ? "{width:283;height:212}" : "{width:400;height:300}"));

        // Opened again, twice over a save: the editor shows what was set.
        for (int round = 1; round <= 2; ++round) {
            // Destroys the page widget along with what hangs on it, so page and annotation are
            // fetched anew below and the editor is reached through the new page instead of the
            // variable set earlier.
            m_Widgets.clear();
            page = openPage(path, shown);
            annotation = firstAnnotation(page);
            QVERIFY(annotation);
            RtfEditField again(nullptr);
            again.setText(annotation->m_DisplayText);
            again.moveCursor(QTextCursor::Start);
            // One step in, the cursor reports the format of the character before it, which is the
            // first letter of the saved text.
            again.moveCursor(QTextCursor::NextCharacter);
            const QFont font = again.currentFont();
            QCOMPARE(font.pointSize(), 28);
            // RTF keeps font sizes in half points, so 28 points, converted to the page's size and
            // back, may return slightly off. The allowance is half of such a step. The second
            // round shows that the error does not grow with each save.
            QVERIFY2(qAbs(font.pointSizeF() - 28.0) <= 0.25, qPrintable(QString::number(font.pointSizeF())));
            QCOMPARE(font.family(), family);
            QVERIFY(font.bold());
            QCOMPARE(again.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            QCOMPARE(again.toPlainText(), QStringLiteral("Hello there"));
            page->Editor()->m_EditedAnno = annotation;
            page->Editor()->saveModifiedText(&again);
            QVERIFY(page->SavePtkFile(QString()));
        }
    }

    void alignedAndFollowedBoxesKeepTheirPlace()
    {
        CpwPtk* page = annotationPage(QRect(10, 10, 100, 50), QStringLiteral("{\\rtf1 x}"), QSize(400, 300));
        CPtkPgWidget* editor = page->Editor();
        CItem* annotation = page->Item(0);
        // At half size the box of 100 x 50 is about 50 x 25. Aligning it here and enlarging the
        // page afterwards shows that the commands change the bound on the page as well as the one
        // on the screen.
        static_cast<CPgWidget*>(editor)->setGeometry(0, 0, 200, 150);
        editor->m_Selected = annotation;
        editor->slotAlignRight();
        editor->slotAlignBottom();
        // QRect::right() is left plus width minus 1, so a box that touches the right edge of 200
        // pixels ends at 199, and at 400 pixels at 399. The later checks allow 2 pixels for
        // rounding.
        QCOMPARE(annotation->m_CurrentBound.right(), 199);
        QVERIFY(page->Content()->GetContentChange());
        // A later size maps the page bound: still in the corner.
        static_cast<CPgWidget*>(editor)->setGeometry(0, 0, 400, 300);
        QVERIFY(qAbs(annotation->m_CurrentBound.right() - 399) <= 2);
        QVERIFY(qAbs(annotation->m_CurrentBound.bottom() - 299) <= 2);

        // The annotation editor moved and resized at half size.
        static_cast<CPgWidget*>(editor)->setGeometry(0, 0, 200, 150);
        editor->m_EditedAnno = annotation;
        // At half size these values stand for twice as much on the page: corner (40, 60) and a
        // width of 120, as checked once the page is back at full size.
        editor->MoveItemToEditPos(QRect(QPoint(20, 30), QSize(60, 40)));
        QCOMPARE(annotation->m_CurrentBound.topLeft(), QPoint(20, 30));
        static_cast<CPgWidget*>(editor)->setGeometry(0, 0, 400, 300);
        QVERIFY(qAbs(annotation->m_CurrentBound.left() - 40) <= 2);
        QVERIFY(qAbs(annotation->m_CurrentBound.top() - 60) <= 2);
        QVERIFY(qAbs(annotation->m_CurrentBound.width() - 120) <= 3);
        // An inside-out rectangle is ignored.
        const QRect before = annotation->m_CurrentBound;
        // Made from two corners in the wrong order, this rectangle has a width of 10 - 50 + 1 =
        // -39 and is not valid.
        editor->MoveItemToEditPos(QRect(QPoint(50, 50), QPoint(10, 10)));
        QCOMPARE(annotation->m_CurrentBound, before);
    }

    void removingTheAnnotationBeingEditedEndsTheEdit_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::newRow("cut") << true;
        QTest::newRow("delete") << false;
    }

    void removingTheAnnotationBeingEditedEndsTheEdit()
    {
        QFETCH(bool, cut);
        CpwPtk* page = annotationPage(QRect(10, 10, 100, 50), QStringLiteral("{\\rtf1 x}"), QSize(400, 300));
        CPtkPgWidget* editor = page->Editor();
        editor->m_Selected = page->Item(0);
        editor->slotEditAnnotation();
        QVERIFY(editor->m_EditedAnno);
        // Selected once more, so that the command acts on the annotation whatever opening the edit
        // did to the selection.
        editor->m_Selected = page->Item(0);
        if (cut)
            editor->slotCutSelection();
        else
            editor->slotDeleteSelection();
        QCOMPARE(page->ItemCount(), 0);
        // The edited annotation is gone with its item, so the pointer to it has to be null. The
        // two calls below go through it and would otherwise reach a removed object.
        QVERIFY(editor->m_EditedAnno.isNull());

        // The annotation editor, still open, follows and ends on nothing.
        editor->MoveItemToEditPos(QRect(20, 20, 60, 30));
        RtfEditField field(nullptr);
        field.setText(QStringLiteral("late"));
        editor->saveModifiedText(&field);
        QCOMPARE(page->ItemCount(), 0);
    }

    void pastingGoesThroughTheReceiver()
    {
        CpwPtk* page = pageWith({QRect(10, 10, 40, 30)});
        CPtkPgWidget* editor = page->Editor();
        CProcMenu receiver;
        CRepMenu* saved = CApplication::m_RepMenu;
        CApplication::m_RepMenu = &receiver;
        // The receiver is a local object, so the global must let go of it before the test returns.
        // Declared after it, the guard runs first.
        const auto restore = qScopeGuard([saved] { CApplication::m_RepMenu = saved; });
        editor->m_Selected = page->Item(0);
        editor->slotCopySelection();
        // The context click is what tells the receiver which page to paste into;
        // slotPasteSelection then goes by way of the receiver to that page.
        contextClick(editor, QPoint(20, 20));
        QCOMPARE(receiver.m_pTargetPageWidget, editor);
        editor->slotPasteSelection();
        QCOMPARE(page->ItemCount(), 2);
        // Another marker pastes no item.
        QGuiApplication::clipboard()->setText(QStringLiteral("Copy Page"));
        editor->slotPasteSelection();
        QCOMPARE(page->ItemCount(), 2);
    }

    void deletingTheSelectionOfAPicturePageWritesIt()
    {
        const QString path = picture(QStringLiteral("alone.png"), QSize(100, 80));
        CpwPtk* page = openPage(path, QSize(400, 300));
        QVERIFY(page->m_PicturePage);
        CPtkPgWidget* editor = page->Editor();
        CommandsSaves saves(editor);
        editor->m_Selected = page->Item(0);
        editor->slotDeleteSelection();
        QCOMPARE(page->ItemCount(), 0);
        // The save request is posted and arrives later, so this check keeps the event loop running
        // until the count reaches 1 or the time is up.
        QTRY_COMPARE(saves.m_Posted, 1);
    }

    // ------------------------------------------------------------ picture files

    void turningAPictureKeepsEveryBackup()
    {
        CpwPtk* page = pageWith({QRect(10, 10, 200, 100)});
        CPtkPgWidget* editor = page->Editor();
        const QString path = m_Dir->filePath(QStringLiteral("photo.jpg"));
        QVERIFY(commandsHalves(QSize(200, 100)).save(path));
        auto* item = static_cast<CImageItem*>(page->Item(0));
        // The page was built with a PNG picture. The item is pointed to a JPEG file instead, so
        // the test can also see that a turned file keeps its format.
        item->setImgURL(path);
        editor->m_Selected = item;
        const QByteArray original = TestSupport::readFile(path);

        editor->slotRotateRightBy90();
        QCOMPARE(TestSupport::readFile(path + QStringLiteral(".bak")), original);
        const QImage turned(path);
        QCOMPARE(turned.size(), QSize(100, 200));
        QCOMPARE(QImageReader::imageFormat(path), QByteArray("jpeg"));
        // Clockwise: the left half is now on top.
        QVERIFY(commandsNear(turned.pixelColor(50, 20), Qt::red));
        QVERIFY(commandsNear(turned.pixelColor(50, 180), Qt::blue));
        // The box of 200 x 100 becomes one of 100 x 200.
        QCOMPARE(item->m_CurrentBound.size(), QSize(100, 200));
        QVERIFY(page->Modified());
        QVERIFY(page->Content()->GetContentChange());

        // A later backup takes the next free name, the first stays.
        const QByteArray once = TestSupport::readFile(path);
        editor->slotRotate180();
        QCOMPARE(TestSupport::readFile(path + QStringLiteral(".bak")), original);
        QCOMPARE(TestSupport::readFile(m_Dir->filePath(QStringLiteral("photo.jpg_2.bak"))), once);
        QCOMPARE(item->m_CurrentBound.size(), QSize(100, 200));

        // By another angle: a cancelled dialog leaves the picture.
        int asked = 0;
        // A result of 0 is a rejected dialog. The count proves that the dialog was really asked
        // and that the unchanged file is not due to an early return.
        CImageRotate::SetRunner([&asked](CImageRotate&) { return ++asked, 0; });
        const QByteArray twice = TestSupport::readFile(path);
        editor->slotRotate();
        QCOMPARE(asked, 1);
        QCOMPARE(TestSupport::readFile(path), twice);
        // Fills in the dialog and presses its button as a user would, then hands back the dialog's
        // own result. Turning the 100 x 200 picture by 90 degrees gives 200 x 100.
        CImageRotate::SetRunner([](CImageRotate& dialog) {
            dialog.RotateAngle->setText(QStringLiteral("90"));
            dialog.OK->click();
            return dialog.result();
        });
        editor->slotRotate();
        QCOMPARE(QImage(path).size(), QSize(200, 100));
    }

    // A picture item's Rotate or Size Change that cannot or must not change
    // the file leaves its bytes and makes no copy; what it cannot do it
    // tells.
    void anItemCommandThatChangesNothingLeavesTheFile_data()
    {
        QTest::addColumn<int>("angle"); // 0: Size Change
        QTest::addColumn<QByteArray>("file"); // empty: a picture of 40 x 30
        QTest::addColumn<int>("percent"); // the size asked; 0: the dialog is cancelled
        QTest::addColumn<QString>("title"); // empty: nothing told
        QTest::addColumn<QString>("told");
        // The place marker stays in the text here, because a data function runs before init and
        // the temporary folder has no path yet. The test fills it in when it compares the message.
        const QString unread = QStringLiteral("Cannot read the picture file\n '%1'.\nIt is damaged, not a picture, "
                                              "or too large to be read whole.\nThe file is left as it was.");
        // An angle of -1 makes SelectedImageRotate ask for the angle, whereas 90 in a later row is
        // used without a dialog.
        QTest::newRow("the angle dialog cancelled") << -1 << QByteArray() << 0 << QString() << QString();
        QTest::newRow("the size dialog cancelled") << 0 << QByteArray() << 0 << QString() << QString();
        QTest::newRow("an unreadable picture turned") << 90 << QByteArray("not a picture") << 50 << "Rotate" << unread;
        QTest::newRow("an unreadable picture resized")
            << 0 << QByteArray("not a picture") << 50 << "Size Change" << unread;
        // One percent of 40 x 30.
        QTest::newRow("a size below one pixel")
            << 0 << QByteArray() << 1 << "Size Change"
            << QStringLiteral("The picture file\n '%1'\nwould have no pixels at that size. It is left as it was.");
    }

    void anItemCommandThatChangesNothingLeavesTheFile()
    {
        QFETCH(int, angle);
        QFETCH(QByteArray, file);
        QFETCH(int, percent);
        QFETCH(QString, title);
        QFETCH(QString, told);
        CpwPtk* page = pageWith({QRect(10, 10, 40, 30)});
        CPtkPgWidget* editor = page->Editor();
        const QString path = m_Dir->filePath(QStringLiteral("p0.png"));
        // Written over after the page was loaded, so the item is a normal picture item whose file
        // has since become unreadable.
        if (!file.isEmpty())
            QVERIFY(TestSupport::writeFile(path, file));
        const QByteArray before = TestSupport::readFile(path);
        editor->m_Selected = page->Item(0);
        // Both dialogs are rejected if they come up. A row with a percentage does not reach the
        // resize dialog, because the window answers for it.
        CImageRotate::SetRunner([](CImageRotate&) { return 0; });
        CImageResize::SetRunner([](CImageResize&) { return 0; });
        m_Window->m_PercentAnswer = percent;
        page->SetModified(false);
        if (angle == 0)
            editor->slotSizeChange();
        else
            editor->SelectedImageRotate(angle);
        QCOMPARE(TestSupport::readFile(path), before);
        // A backup made before the command found out that it cannot go on would be left lying
        // here, so none may exist in the folder.
        QVERIFY(QDir(m_Dir->path()).entryList({QStringLiteral("*.bak")}, QDir::Files).isEmpty());
        QVERIFY(!page->Modified());
        if (title.isEmpty()) {
            QVERIFY(prompter().calls().isEmpty());
            return;
        }
        QCOMPARE(prompter().calls().size(), 1);
        QCOMPARE(prompter().lastCall().title, title);
        QCOMPARE(prompter().lastCall().text, told.arg(path));
    }

    void aGifPictureIsRewrittenAsAGif()
    {
        CpwPtk* page = pageWith({QRect(10, 10, 60, 40)});
        CPtkPgWidget* editor = page->Editor();
        const QString path = m_Dir->filePath(QStringLiteral("anim.gif"));
        // A picture of one pixel in the GIF format.
        static const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00\x00\x00\x00"
                                  "\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
        // The literal holds zero bytes, so its length has to be given; one is taken off for the
        // zero that ends the literal.
        QVERIFY(TestSupport::writeFile(path, QByteArray(gif, sizeof(gif) - 1)));
        // GIF support is a matter of Qt's image plugins, so a build without it skips the test and
        // does not fail it.
        if (QImageReader::imageFormat(path) != "gif")
            QSKIP("this build reads no GIF");
        auto* item = static_cast<CImageItem*>(page->Item(0));
        item->setImgURL(path);
        editor->m_Selected = item;
        const QByteArray before = TestSupport::readFile(path);
        // With the proportions box off, width and height are taken as typed, which lets a picture
        // of 1 x 1 become 2 x 3. The backup box is left alone, and the .bak file looked for below
        // shows that a backup is made by default.
        CImageResize::SetRunner([](CImageResize& dialog) {
            dialog.CheckBox1->setChecked(false);
            dialog.LineEdit1->setText(QStringLiteral("2"));
            dialog.LineEdit1_2->setText(QStringLiteral("3"));
            dialog.PushButtonOK->click();
            return dialog.result();
        });
        editor->slotSizeChange();
        QCOMPARE(QImageReader::imageFormat(path), QByteArray("gif"));
        QCOMPARE(QImage(path).size(), QSize(2, 3));
        QCOMPARE(TestSupport::readFile(path + QStringLiteral(".bak")), before);
        QCOMPARE(item->m_Path, path);
        QVERIFY(prompter().calls().isEmpty());
    }

    void aSizeChange_data()
    {
        QTest::addColumn<bool>("percent");
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("result");
        // The picture has 201 x 101 pixels: half of that is 100.5 x 50.5, cut down to 100 x 50. In
        // the last row a width of 100 gives a height of 100 * 101 / 201 = 50.2, so 50. An empty
        // QSize is -1 x -1, which fills in neither field, while a height of 0 asks for the
        // proportions to be kept.
        QTest::newRow("50 percent, backup") << true << true << QSize() << QSize(100, 50);
        QTest::newRow("pixels, no backup") << false << false << QSize(80, 30) << QSize(80, 30);
        QTest::newRow("width, proportions kept") << false << true << QSize(100, 0) << QSize(100, 50);
    }

    void aSizeChange()
    {
        QFETCH(bool, percent);
        QFETCH(bool, backup);
        QFETCH(QSize, wanted);
        QFETCH(QSize, result);
        CpwPtk* page = pageWith({QRect(30, 20, 201, 101)});
        CPtkPgWidget* editor = page->Editor();
        const QString path = m_Dir->filePath(QStringLiteral("p0.png"));
        editor->m_Selected = page->Item(0);
        CImageResize::SetRunner([=](CImageResize& dialog) {
            // Only a width given: the height follows the proportions.
            dialog.CheckBox1->setChecked(wanted.height() == 0);
            if (percent) {
                // The percent mode is chosen before the bar is moved, in the order a user would
                // take.
                dialog.RadioButton2->click();
                dialog.ScrollBar1->setValue(50);
            }
            if (wanted.width() > 0)
                dialog.LineEdit1->setText(QString::number(wanted.width()));
            if (wanted.height() > 0)
                dialog.LineEdit1_2->setText(QString::number(wanted.height()));
            dialog.CheckBox2->setChecked(backup);
            dialog.PushButtonOK->click();
            return dialog.result();
        });
        editor->slotSizeChange();
        QCOMPARE(QImage(path).size(), result);
        QCOMPARE(QFileInfo::exists(path + QStringLiteral(".bak")), backup);
        // A free-form page keeps the item's corner.
        QCOMPARE(page->Item(0)->m_PageBound, QRect(QPoint(30, 20), result));
        QVERIFY(page->Modified());
    }

    void aSizeChangeCentresAPicturePage()
    {
        const QString path = picture(QStringLiteral("alone.png"), QSize(400, 300));
        CpwPtk* page = openPage(path, QSize(400, 300));
        CPtkPgWidget* editor = page->Editor();
        editor->m_Selected = page->Item(0);
        CImageResize::SetRunner([](CImageResize& dialog) {
            dialog.CheckBox1->setChecked(false);
            dialog.LineEdit1->setText(QStringLiteral("200"));
            dialog.LineEdit1_2->setText(QStringLiteral("100"));
            dialog.CheckBox2->setChecked(false);
            dialog.PushButtonOK->click();
            return dialog.result();
        });
        editor->slotSizeChange();
        // On a picture page the smaller picture is centred: (400 - 200) / 2 and (300 - 100) / 2
        // are both 100. The page is shown at its own size, so both bounds are the same.
        QCOMPARE(page->Item(0)->m_PageBound, QRect(100, 100, 200, 100));
        QCOMPARE(page->Item(0)->m_CurrentBound, QRect(100, 100, 200, 100));
    }

    void deletingAPictureFileUsesTheTrash()
    {
        CpwPtk* page = pageWith({QRect(10, 10, 40, 30)});
        CPtkPgWidget* editor = page->Editor();
        const QString path = m_Dir->filePath(QStringLiteral("p0.png"));
        editor->m_Selected = page->Item(0);

        // "No" changes nothing.
        editor->slotDeletePictureFile();
        const CScriptedPrompter::Call asked = prompter().lastCall();
        QCOMPARE(asked.title, QStringLiteral("Confirm"));
        QCOMPARE(asked.text, QStringLiteral("Are you sure you want to delete\n '") + path + QStringLiteral("'?"));
        QCOMPARE(asked.buttons, QStringList({"Yes", "No"}));
        QCOMPARE(asked.icon, IPrompter::Icon::Warning);
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(page->ItemCount(), 1);

        // A trash that cannot be made: the file and its picture stay, and
        // the user is told.
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        // The environment belongs to the whole process, so it is put back for the later tests even
        // when a check fails.
        const auto restore = qScopeGuard([savedData] { qputenv("XDG_DATA_HOME", savedData); });
        const QString blocker = write(QStringLiteral("blocker"), "x");
        // The path leads through an ordinary file, and no folder can be made below a file,
        // whatever rights the user has.
        qputenv("XDG_DATA_HOME", QFile::encodeName(blocker + QStringLiteral("/share")));
        prompter().answerButton(QStringLiteral("Yes"));
        editor->slotDeletePictureFile();
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(page->ItemCount(), 1);
        QVERIFY(prompter().lastCall().text.contains(QLatin1String("trash")));

        // A trash that is there but takes nothing (its files folder leads
        // where nothing can be written, whoever runs the test): the file
        // and its picture stay, the page is not marked changed, and the
        // user is told once.
        const QString unwritable = m_Dir->filePath(QStringLiteral("unwritable"));
        QVERIFY(QDir().mkpath(unwritable + QStringLiteral("/Trash/info")));
        QVERIFY(QFile::link(QStringLiteral("/proc"), unwritable + QStringLiteral("/Trash/files")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(unwritable));
        page->Content()->SetContentChange(false);
        const qsizetype before = prompter().calls().size();
        prompter().answerButton(QStringLiteral("Yes"));
        editor->slotDeletePictureFile();
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(page->ItemCount(), 1);
        QVERIFY(!page->Content()->GetContentChange());
        // Two calls more: the question and one message about the failure.
        QCOMPARE(prompter().calls().size(), before + 2);
        QVERIFY(prompter().lastCall().text.contains(QLatin1String("trash")));
        // No record may be left in the info folder for a file that never reached the trash.
        QVERIFY(QDir(unwritable + QStringLiteral("/Trash/info")).isEmpty());

        // Nor when it is the trash's info folder that takes nothing.
        const QString noInfo = m_Dir->filePath(QStringLiteral("noinfo"));
        QVERIFY(QDir().mkpath(noInfo + QStringLiteral("/Trash/files")));
        QVERIFY(QFile::link(QStringLiteral("/proc"), noInfo + QStringLiteral("/Trash/info")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(noInfo));
        const qsizetype second = prompter().calls().size();
        prompter().answerButton(QStringLiteral("Yes"));
        QElapsedTimer timer;
        timer.start();
        editor->slotDeletePictureFile();
        // At once: no other name would be taken either.
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(page->ItemCount(), 1);
        QCOMPARE(prompter().calls().size(), second + 2);
        QVERIFY(QDir(noInfo + QStringLiteral("/Trash/files")).isEmpty());

        // Into the trash, with where it came from.
        const QString data = m_Dir->filePath(QStringLiteral("data"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/Trash/files")));
        // The name is taken in the trash already. The older file must stay as it is, and the new
        // one goes in as p02.png with an info record of the same name.
        TestSupport::writeFile(data + QStringLiteral("/Trash/files/p0.png"), "older");
        prompter().answerButton(QStringLiteral("Yes"));
        editor->slotDeletePictureFile();
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(page->ItemCount(), 0);
        QCOMPARE(TestSupport::readFile(data + QStringLiteral("/Trash/files/p0.png")), QByteArray("older"));
        QVERIFY(QFileInfo::exists(data + QStringLiteral("/Trash/files/p02.png")));
        const QByteArray info = TestSupport::readFile(data + QStringLiteral("/Trash/info/p02.png.trashinfo"));
        // The record holds the original path percent-encoded, with the slashes left as they are.
        QVERIFY(info.startsWith("[Trash Info]\nPath=" + QUrl::toPercentEncoding(path, "/")));
        QVERIFY(info.contains("\nDeletionDate="));
        QVERIFY(page->Content()->GetContentChange());
    }

    void renamingAndMovingRelinkThePicture()
    {
        CpwPtk* page = pageWith({QRect(10, 10, 40, 30)});
        CPtkPgWidget* editor = page->Editor();
        auto* item = static_cast<CImageItem*>(page->Item(0));
        editor->m_Selected = item;

        // A change of case alone is a new name for the item too.
        const QString upper = m_Dir->filePath(QStringLiteral("P0.png"));
        // The names p0.png and P0.png differ in case alone, so the item's path has to be compared
        // with regard to case or the new name would be missed.
        m_Window->m_RenameTo = upper;
        editor->slotRenamePictureFile();
        QCOMPARE(item->m_Path, upper);
        QVERIFY(page->Modified());

        // Cancelled: nothing.
        page->SetModified(false);
        m_Window->m_RenameTo.clear();
        editor->slotRenamePictureFile();
        QCOMPARE(item->m_Path, upper);
        QVERIFY(!page->Modified());

        // Moved and linked, then moved off the book.
        m_Window->m_MoveTo = m_Dir->filePath(QStringLiteral("moved.png"));
        // The window moves nothing on disk, so the item is linked to a name at which no file lies.
        // With choice 1 it stays on the page under that name; with 0 it goes.
        m_Window->m_MoveChoice = 1;
        editor->slotMovePictureFile();
        QCOMPARE(item->m_Path, m_Window->m_MoveTo);
        QCOMPARE(page->ItemCount(), 1);
        m_Window->m_MoveChoice = 0;
        editor->slotMovePictureFile();
        QCOMPARE(page->ItemCount(), 0);
    }
};

BREVADO_TEST_CLASS(TestPtkCommands)

#include "tst_ptkcommands.moc"
