#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"

#include "EditorFixture.h"

#include <memory>
#include <vector>

#include <QClipboard>
#include <QCoreApplication>
#include <QDrag>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWidget>

#include "Kernel/CustomEvents.h"
#include "document/IAlbumWindow.h"
#include "flipview/CPageWidget.h"
#include "flipview/IFullScreenPages.h"
#include "flipview/bookfixtures.h"
#include "model/CContent.h"
#include "model/CContentUrl.h"
#include "pagekinds/CpfToc.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CPtkClipBoard.h"
#include "ptkpage/CPtkPgWidget.h"
#include "ptkpage/CpfPtk.h"
#include "ptkpage/CpwPtk.h"
#include "ptkpage/PtkInit.h"

using namespace PtkEditorFixture;

namespace {

int editorDrags = 0;
void editorRecordDrag(QDrag*)
{
    ++editorDrags;
}

void send(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    QCoreApplication::sendEvent(target, &event);
}

void press(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    send(target, QEvent::MouseButtonPress, at, button, modifiers);
}

void move(QWidget* target, QPoint at)
{
    send(target, QEvent::MouseMove, at);
}

void release(QWidget* target, QPoint at)
{
    send(target, QEvent::MouseButtonRelease, at);
}

} // namespace

// The page editor over a free-form page of the open book: drawing and
// rescaling, saving, the selection under the mouse, the item clipboard and
// stacking, and an item carried across the spread.
class TestPtkEditor : public QObject
{
    Q_OBJECT

private:
    // A page of the album read from its file at path, its editor laid in the
    // view at x, both of size.
    CpwPtk* openPage(const QString& path, int x, QSize size, IPluginPageFactory* kind = nullptr, bool show = true)
    {
        CContentUrl* node = kind == nullptr ? m_Book->MakeNode(path, 0) : otherNode(path, kind);
        auto* page = new CpwPtk(node->GetPage(m_Book->Doc(), 0, 0));
        m_Widgets.emplace_back(page);
        page->BeforeLoading();
        CPtkPgWidget* editor = page->Editor();
        editor->setParent(&m_View);
        static_cast<CPgWidget*>(editor)->setGeometry(x, 0, size.width(), size.height());
        page->ThreadedLoad(nullptr);
        page->AfterLoaded();
        if (show)
            editor->show();
        return page;
    }

    CContentUrl* otherNode(const QString& path, IPluginPageFactory* kind)
    {
        auto* node = new CContentUrl(path, QString(), path, kind->GetSupportedMime(), QString(), kind);
        node->CContent::_AddRef();
        m_OtherNodes << node;
        return node;
    }

    // A free-form page file of size in the sandbox holding body.
    QString writePage(const QString& name, QSize size, const QByteArray& body = QByteArray())
    {
        const QString path = m_Dir->filePath(name);
        TestSupport::writeFile(path, pageFile(size, body));
        return path;
    }

    // The left page (400 x 300, stored at that size) with pictures at the
    // given rectangles, in stacking order.
    CPtkPgWidget* leftPageWith(const QList<QRect>& pictures)
    {
        QByteArray body;
        for (const QRect& r : pictures)
            body += pictureElement(r);
        m_Left = openPage(writePage(QStringLiteral("left.ptk"), QSize(400, 300), body), 0, QSize(400, 300));
        m_View.m_Left = m_Left;
        return m_Left->Editor();
    }

    // The right page (400 x 300, empty) beside the left one.
    CPtkPgWidget* rightPage(const QString& name = QStringLiteral("right.ptk"))
    {
        m_Right = openPage(writePage(name, QSize(400, 300)), 400, QSize(400, 300));
        m_View.m_Right = m_Right;
        return m_Right->Editor();
    }

    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<CpfPtk> m_Kind;
    std::unique_ptr<TestBook> m_Book;
    std::vector<std::unique_ptr<CpwPtk>> m_Widgets;
    QList<CContentUrl*> m_OtherNodes;
    EditorBookView m_View;
    EditorWindow m_Window;
    std::unique_ptr<CPtkClipBoard> m_ClipBoard;
    CPtkClipBoard* m_SavedClipBoard = nullptr;
    CImageItem::DragStarter m_SavedDrag = nullptr;
    CpwPtk* m_Left = nullptr;
    CpwPtk* m_Right = nullptr;

private slots:
    void init()
    {
        m_Dir = std::make_unique<QTemporaryDir>();
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(m_Dir->filePath(QStringLiteral("a.png"))));
        m_Kind = std::make_unique<CpfPtk>();
        m_Book = std::make_unique<TestBook>(m_Kind.get());
        m_Window = EditorWindow();
        m_Window.m_Document = m_Book->Doc();
        SetAlbumWindow(&m_Window);
        m_SavedClipBoard = g_pPtkClipBoard;
        m_ClipBoard = std::make_unique<CPtkClipBoard>();
        g_pPtkClipBoard = m_ClipBoard.get();
        m_SavedDrag = CImageItem::m_StartDrag;
        CImageItem::m_StartDrag = &editorRecordDrag;
        editorDrags = 0;
        m_View.resize(800, 300);
        m_View.m_Presses = 0;
        m_View.m_Moves = 0;
        m_View.show();
        QGuiApplication::clipboard()->setText(QString());
    }

    void cleanup()
    {
        m_View.hide();
        m_View.m_Left = nullptr;
        m_View.m_Right = nullptr;
        m_Left = nullptr;
        m_Right = nullptr;
        m_Widgets.clear();
        for (CContentUrl* node : std::as_const(m_OtherNodes))
            node->CContent::_Release();
        m_OtherNodes.clear();
        g_pPtkClipBoard = m_SavedClipBoard;
        m_ClipBoard.reset();
        CImageItem::m_StartDrag = m_SavedDrag;
        SetAlbumWindow(nullptr);
        m_Book.reset();
        m_Kind.reset();
        m_Dir.reset();
    }

    // ------------------------------------------------------------ display

    void aLaterResizeRecomputesFromTheStoredBounds()
    {
        const QString path = writePage(QStringLiteral("left.ptk"), QSize(400, 300), pictureElement(QRect(100, 50, 80, 60)));
        m_Left = openPage(path, 0, QSize(400, 300), nullptr, false);
        CPtkPgWidget* editor = m_Left->Editor();
        CItem* item = m_Left->Item(0);
        QCOMPARE(item->m_CurrentBound, QRect(100, 50, 80, 60));

        // The first size is the one the page was read at: nothing moves.
        item->m_CurrentBound = QRect(1, 2, 3, 4);
        editor->show();
        QVERIFY(!editor->m_FirstResize);
        QCOMPARE(item->m_CurrentBound, QRect(1, 2, 3, 4));

        // Later sizes map each item from its stored bound; at the stored size
        // it is the stored bound again.
        static_cast<CPgWidget*>(editor)->setGeometry(0, 0, 200, 150);
        QCOMPARE(item->m_CurrentBound, QRect(50, 25, 40, 30));
        static_cast<CPgWidget*>(editor)->setGeometry(0, 0, 400, 300);
        QCOMPARE(item->m_CurrentBound, QRect(100, 50, 80, 60));
        // What the editor shows is what it drew.
        QCOMPARE(m_Left->m_PageImage.size(), QSize(400, 300));
        QCOMPARE(m_Left->m_PageImage.pixelColor(item->m_CurrentBound.center()), QColor(Qt::blue));
    }

    void theShownPageHoldsItsPictureOnce()
    {
        const QString path = writePage(QStringLiteral("left.ptk"), QSize(400, 300), pictureElement(QRect(100, 50, 80, 60)));
        m_Left = openPage(path, 0, QSize(400, 300), nullptr, false);
        CPtkPgWidget* editor = m_Left->Editor();
        editor->show();
        editor->DrawPage();
        // The page image and the editor's back buffer are one picture until
        // the editor draws again.
        QVERIFY(!m_Left->m_PageImage.isNull());
        QCOMPARE(m_Left->m_PageImage.constBits(), m_Left->m_PagePixmap.constBits());

        // Drawing on the back buffer leaves the page image as it was drawn.
        const QPoint centre = m_Left->Item(0)->m_CurrentBound.center();
        {
            QPainter painter(&m_Left->m_PagePixmap);
            painter.fillRect(m_Left->m_PagePixmap.rect(), Qt::black);
        }
        QCOMPARE(m_Left->m_PagePixmap.pixelColor(centre), QColor(Qt::black));
        QCOMPARE(m_Left->m_PageImage.pixelColor(centre), QColor(Qt::blue));

        // A page not on the face keeps the page image alone.
        editor->hide();
        editor->DrawPage();
        QVERIFY(m_Left->m_PagePixmap.isNull());
        QCOMPARE(m_Left->m_PageImage.pixelColor(centre), QColor(Qt::blue));
    }

    void aSmallPicturePageStandsCentredUnscaled()
    {
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = m_Dir->filePath(QStringLiteral("small.jpg"));
        QVERIFY(picture.save(path));
        CpwPtk* page = openPage(path, 0, QSize(800, 600));
        CPtkPgWidget* editor = page->Editor();
        QVERIFY(page->m_PicturePage);
        QCOMPARE(page->Item(0)->m_CurrentBound, QRect(200, 150, 400, 300));

        // Smaller than the picture one way: scaled by the item.
        static_cast<CPgWidget*>(editor)->setGeometry(0, 0, 300, 600);
        QCOMPARE(page->Item(0)->m_CurrentBound.size(), QSize(300, 225));
        static_cast<CPgWidget*>(editor)->setGeometry(0, 0, 800, 600);
        QCOMPARE(page->Item(0)->m_CurrentBound, QRect(200, 150, 400, 300));
    }

    // ------------------------------------------------------------ saving

    void changesAreWrittenWhenAskedOrHidden()
    {
        CPtkPgWidget* editor = leftPageWith({QRect(10, 10, 40, 30)});
        const QString path = m_Left->ContentUrl();

        // Unchanged: neither a save nor hiding writes anything.
        QVERIFY(QFile::remove(path));
        editor->Save();
        editor->hide();
        QVERIFY(!QFileInfo::exists(path));
        editor->show();

        // Changed: the save writes at once; hiding writes before it returns.
        m_Left->SetModified(true);
        editor->Save();
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(!m_Left->Modified());
        const QByteArray saved = TestSupport::readFile(path);
        QVERIFY(saved.contains("width:40;height:30"));
        QVERIFY(QFile::remove(path));
        m_Left->SetModified(true);
        editor->hide();
        QCOMPARE(TestSupport::readFile(path), saved);
    }

    // ------------------------------------------------------------ mouse

    void aPressSelectsTheTopmostItem()
    {
        CPtkPgWidget* editor = leftPageWith({QRect(10, 10, 100, 80), QRect(50, 40, 100, 80)});
        press(editor, QPoint(60, 50));
        QCOMPARE(editor->Selected(), m_Left->Item(1));
        QVERIFY(m_Left->Item(1)->m_Selected);
        QVERIFY(!m_Left->Item(0)->m_Selected);
        release(editor, QPoint(60, 50));
        press(editor, QPoint(20, 20));
        QCOMPARE(editor->Selected(), m_Left->Item(0));
        QVERIFY(!m_Left->Item(1)->m_Selected);
        QCOMPARE(m_View.m_Presses, 0);

        // A press on no item releases the selection and goes no further.
        press(editor, QPoint(300, 250));
        QVERIFY(!editor->Selected());
        QCOMPARE(m_View.m_Presses, 0);
    }

    void aResizeStartsNearTheRememberedHandle_data()
    {
        QTest::addColumn<QPoint>("pressAt");
        QTest::addColumn<bool>("resizing");
        QTest::newRow("on the handle") << QPoint(109, 89) << true;
        QTest::newRow("2 pixels off") << QPoint(111, 91) << true;
        QTest::newRow("3 pixels off") << QPoint(112, 89) << false;
    }

    void aResizeStartsNearTheRememberedHandle()
    {
        QFETCH(QPoint, pressAt);
        QFETCH(bool, resizing);
        CPtkPgWidget* editor = leftPageWith({QRect(10, 10, 100, 80)});
        m_Window.m_KeepRatio = false;
        move(editor, QPoint(109, 89)); // hovering over the handle remembers it
        QCOMPARE(editor->m_ResizeHandle, QPoint(109, 89));
        press(editor, pressAt);
        QCOMPARE(editor->m_Resizing, resizing);
        if (!resizing)
            return;
        move(editor, QPoint(150, 120));
        QCOMPARE(m_Left->Item(0)->m_CurrentBound, QRect(10, 10, 140, 110));
        release(editor, QPoint(150, 120));
        QVERIFY(!editor->m_Resizing);
        QVERIFY(m_Left->Modified());
    }

    void aResizeKeepsThePictureProportions()
    {
        CPtkPgWidget* editor = leftPageWith({QRect(10, 10, 80, 60)});
        move(editor, QPoint(89, 69));
        press(editor, QPoint(89, 69));
        move(editor, QPoint(200, 100));
        move(editor, QPoint(210, 130));
        CItem* item = m_Left->Item(0);
        // The bound before the last step was 190 x 90: the 4:3 picture fits
        // into it as 120 x 90.
        QCOMPARE(QSize(item->m_PrevWidth, item->m_PrevHeight), QSize(190, 90));
        release(editor, QPoint(210, 130));
        QCOMPARE(item->m_CurrentBound, QRect(10, 10, 120, 90));

        // The new size is the page's own: a change of the window's size
        // maps it from there, and mapping it back and forth changes nothing,
        // whatever the scale.
        QCOMPARE(item->m_PageBound.size(), QSize(120, 90));
        static_cast<CPgWidget*>(editor)->setGeometry(0, 0, 200, 150);
        QCOMPARE(item->m_CurrentBound.size(), QSize(60, 45));
        const QRect stored = item->m_PageBound;
        static_cast<CPgWidget*>(editor)->setGeometry(0, 0, 333, 250);
        const QRect shown = item->m_CurrentBound;
        for (int round = 0; round < 3; ++round) {
            item->MapSizeToPage(333, 250, 400, 300);
            item->HandleObjResize(333, 250, 400, 300);
        }
        QCOMPARE(item->m_PageBound, stored);
        QCOMPARE(item->m_CurrentBound, shown);
    }

    void anItemAtAnEdgeKeepsItsGrabOffset()
    {
        CPtkPgWidget* editor = leftPageWith({QRect(50, 50, 40, 30)});
        press(editor, QPoint(70, 60)); // 20 pixels right of the item's left edge
        move(editor, QPoint(30, 60));
        QCOMPARE(m_Left->Item(0)->m_CurrentBound.left(), 10);
        move(editor, QPoint(5, 60));
        QCOMPARE(m_Left->Item(0)->m_CurrentBound.left(), 0);
        move(editor, QPoint(15, 60));
        QCOMPARE(m_Left->Item(0)->m_CurrentBound.left(), 0);
        move(editor, QPoint(25, 60));
        QCOMPARE(m_Left->Item(0)->m_CurrentBound.left(), 5);
        release(editor, QPoint(25, 60));
        // A move on a page with a file only marks it changed.
        QVERIFY(m_Left->Modified());
    }

    void leavingTheBookViewStartsASystemDrag()
    {
        CPtkPgWidget* editor = leftPageWith({QRect(50, 50, 40, 30)});
        press(editor, QPoint(60, 60));
        move(editor, QPoint(60, -20));
        QCOMPARE(editorDrags, 1);
        QVERIFY(!editor->m_Pressed);
        move(editor, QPoint(60, -30));
        QCOMPARE(editorDrags, 1);
    }

    void withSelectionOffTheMouseTurnsPages()
    {
        CPtkPgWidget* editor = leftPageWith({QRect(50, 50, 40, 30)});
        m_Window.m_Select = false;
        press(editor, QPoint(60, 60));
        move(editor, QPoint(80, 60));
        QCOMPARE(m_View.m_Presses, 1);
        QCOMPARE(m_View.m_Moves, 1);
        QVERIFY(!editor->Selected());
        QCOMPARE(m_Left->Item(0)->m_CurrentBound.left(), 50);

        // A context click still selects, and the view then leaves it alone.
        press(editor, QPoint(60, 60), Qt::RightButton);
        QCOMPARE(editor->Selected(), m_Left->Item(0));
        QCOMPARE(m_View.m_Presses, 1);
        press(editor, QPoint(300, 200), Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(m_View.m_Presses, 2);
        QVERIFY(editor->ProcessDeactive());
        QVERIFY(!editor->ProcessDeactive());
    }

    // ------------------------------------------------------------ clipboard and stacking

    void copyAndCutThroughTheItemClipboard()
    {
        CPtkPgWidget* editor = leftPageWith({QRect(50, 50, 40, 30)});
        auto* note = new CAnnoItem(QStringLiteral("80ff"), true, QString(), QRect(100, 100, 60, 20), false, false,
                                   QString(), editor);
        m_Left->InsertItem(note);

        press(editor, QPoint(110, 110));
        release(editor, QPoint(110, 110));
        editor->Copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Copy Image"));
        QCOMPARE(m_Window.m_MenuRefreshes, 1);
        editor->Paste();
        editor->Paste();
        QCOMPARE(m_Left->ItemCount(), 4);
        QCOMPARE(editor->Selected(), m_Left->Item(3));
        QCOMPARE(m_Left->Item(3)->m_CurrentBound.topLeft(), QPoint(0, 0));
        QVERIFY(g_pPtkClipBoard->getCopiedItem() != nullptr);

        // A cut item is pasted once.
        press(editor, QPoint(60, 60));
        release(editor, QPoint(60, 60));
        editor->Cut();
        QCOMPARE(m_Left->ItemCount(), 3);
        QVERIFY(!editor->Selected());
        editor->Paste();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        editor->Paste();
        QCOMPARE(m_Left->ItemCount(), 4);
        QVERIFY(g_pPtkClipBoard->getCopiedItem() == nullptr);
    }

    void aPastedFramedPictureStartsAtTheCorner()
    {
        CPtkPgWidget* editor = leftPageWith({});
        _EImgFrame frame;
        frame.style = 1;
        frame.width = 10;
        frame.frameColor = QStringLiteral("#ff0000");
        g_pPtkClipBoard->setCopiedItem(new CImageItem(m_Dir->filePath(QStringLiteral("a.png")), QColor(), frame,
                                                      false, false, QRect(200, 100, 40, 30), false, QString(),
                                                      editor));
        editor->Paste();
        QCOMPARE(m_Left->Item(0)->m_CurrentBound.topLeft(), QPoint(10, 10));
    }

    void aPastedItemKeepsTheSizeItWasShownAt()
    {
        // Copied on a page shown at its own size, pasted on one stored at
        // twice the size it is shown at: stored there at twice its size, so
        // that the page file and every later size keep it as it was shown.
        CPtkPgWidget* editor = leftPageWith({QRect(50, 50, 40, 30)});
        press(editor, QPoint(60, 60));
        release(editor, QPoint(60, 60));
        editor->Copy();
        m_Right = openPage(writePage(QStringLiteral("right.ptk"), QSize(800, 600)), 400, QSize(400, 300));
        CPtkPgWidget* other = m_Right->Editor();
        other->Paste();
        CItem* pasted = m_Right->Item(0);
        QCOMPARE(pasted->m_CurrentBound, QRect(0, 0, 40, 30));
        QCOMPARE(pasted->m_PageBound, QRect(0, 0, 80, 60));
        static_cast<CPgWidget*>(other)->setGeometry(400, 0, 200, 150);
        static_cast<CPgWidget*>(other)->setGeometry(400, 0, 400, 300);
        QCOMPARE(pasted->m_CurrentBound, QRect(0, 0, 40, 30));
    }

    void pastingSavesOnlyPagesWithoutAFileOfTheirOwn()
    {
        CPtkPgWidget* editor = leftPageWith({});
        SaveCounter saves(editor);
        g_pPtkClipBoard->setCopiedItem(new CAnnoItem(QString(), true, QString(), QRect(0, 0, 30, 20), false, false,
                                                     QString(), nullptr));
        editor->Paste();
        QCoreApplication::sendPostedEvents(editor);
        QCOMPARE(saves.m_Posted, 0);
        QVERIFY(m_Left->Modified());

        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = m_Dir->filePath(QStringLiteral("alone.jpg"));
        QVERIFY(picture.save(path));
        CpwPtk* picturePage = openPage(path, 400, QSize(400, 300));
        SaveCounter pictureSaves(picturePage->Editor());
        picturePage->Editor()->Paste();
        QCoreApplication::sendPostedEvents(picturePage->Editor());
        QCOMPARE(pictureSaves.m_Posted, 1);

        // A page without a file gets one in the album at once.
        QVERIFY(QDir(m_Dir->path()).mkpath(QStringLiteral("Trip_opf_files")));
        m_Window.m_AlbumPath = m_Dir->filePath(QStringLiteral("Trip.opf"));
        CpwPtk* blank = openPage(QString(), 400, QSize(400, 300));
        SaveCounter blankSaves(blank->Editor());
        blank->Editor()->Paste();
        QCoreApplication::sendPostedEvents(blank->Editor());
        QCOMPARE(blankSaves.m_Posted, 1);
        QCOMPARE(blank->ContentUrl(), m_Dir->filePath(QStringLiteral("Trip_opf_files/Page.ptk")));
        QVERIFY(!blank->Modified());
    }

    void restackingMovesOneItem_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("toFront");
        QTest::addColumn<QList<int>>("order"); // the old keys, bottom first
        QTest::newRow("back on the top") << 2 << false << QList<int>{2, 0, 1};
        QTest::newRow("front on the bottom") << 0 << true << QList<int>{1, 2, 0};
        QTest::newRow("front on the top changes nothing") << 2 << true << QList<int>{0, 1, 2};
        QTest::newRow("back on the bottom changes nothing") << 0 << false << QList<int>{0, 1, 2};
    }

    void restackingMovesOneItem()
    {
        QFETCH(int, selected);
        QFETCH(bool, toFront);
        QFETCH(QList<int>, order);
        CPtkPgWidget* editor = leftPageWith({QRect(0, 0, 10, 10), QRect(20, 0, 10, 10), QRect(40, 0, 10, 10)});
        const QList<CItem*> before = {m_Left->Item(0), m_Left->Item(1), m_Left->Item(2)};
        editor->m_Selected = before.at(selected);
        if (toFront)
            editor->SetToFront();
        else
            editor->SetToBack();
        for (int key = 0; key < 3; ++key)
            QCOMPARE(m_Left->Item(key), before.at(order.at(key)));
        QCOMPARE(m_Left->Modified(), order != QList<int>({0, 1, 2}));
    }

    // ------------------------------------------------------------ across the spread

    void anItemCarriedOverAndBack()
    {
        CPtkPgWidget* left = leftPageWith({QRect(10, 10, 60, 40), QRect(200, 200, 20, 20)});
        CPtkPgWidget* right = rightPage();
        QVERIFY(left->isPtkSibling());
        QCOMPARE(left->GetSiblingPage(), right);
        SaveCounter leftSaves(left);
        SaveCounter rightSaves(right);

        press(left, QPoint(20, 20));
        // Near the facing page's bottom-right corner: it hangs by its
        // bottom-right corner (code 4).
        move(left, QPoint(790, 290));
        QCOMPARE(right->m_DragCorner, int(CPtkPgWidget::BottomRight));
        QCOMPARE(m_Right->ItemCount(), 1);
        QCOMPARE(m_Left->ItemCount(), 1);
        QVERIFY(left->m_MovedToSibling);
        QVERIFY(right->Selected() == m_Right->Item(0));
        // The origin keeps the clipboard's copy as its selection.
        QCOMPARE(left->Selected(), g_pPtkClipBoard->getCrossPageSelection());
        QCOMPARE(m_Right->Item(0)->m_CurrentBound, QRect(330, 250, 60, 40));
        // Further on it keeps hanging by that corner, inside the page.
        move(left, QPoint(799, 299));
        QCOMPARE(m_Right->Item(0)->m_CurrentBound, QRect(339, 259, 60, 40));
        move(left, QPoint(430, 20));
        QCOMPARE(m_Right->Item(0)->m_CurrentBound, QRect(0, 0, 60, 40));

        // Back onto its own page, where it arrives on top.
        move(left, QPoint(100, 100));
        QCOMPARE(m_Right->ItemCount(), 0);
        QCOMPARE(m_Left->ItemCount(), 2);
        QCOMPARE(left->Selected(), m_Left->Item(1));
        QVERIFY(m_Left->Modified());
        QVERIFY(m_Right->Modified());

        // Over again and released there: both pages with files are written.
        move(left, QPoint(600, 100));
        release(left, QPoint(600, 100));
        QCOMPARE(m_Right->ItemCount(), 1);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(leftSaves.m_Posted, 1);
        QCOMPARE(rightSaves.m_Posted, 1);
        QVERIFY(!left->m_MovedToSibling && !right->m_HoldsDragItem && right->m_DragCorner == 0);

        // Carried over and released outside both pages: it stays where it
        // was put, nothing is written and both pages hold the change.
        m_Left->SetModified(false);
        m_Right->SetModified(false);
        press(left, QPoint(205, 205));
        move(left, QPoint(600, 100));
        release(left, QPoint(600, 400));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(m_Left->ItemCount(), 0);
        QCOMPARE(m_Right->ItemCount(), 2);
        QCOMPARE(leftSaves.m_Posted, 1);
        QCOMPARE(rightSaves.m_Posted, 1);
        QVERIFY(m_Left->Modified());
        QVERIFY(m_Right->Modified());
    }

    void anItemCarriedOntoAPageWithoutFileMarksBothModified()
    {
        CPtkPgWidget* left = leftPageWith({QRect(10, 10, 60, 40)});
        m_Right = openPage(QString(), 400, QSize(400, 300));
        m_View.m_Right = m_Right;
        CPtkPgWidget* right = m_Right->Editor();
        SaveCounter leftSaves(left);
        SaveCounter rightSaves(right);
        press(left, QPoint(20, 20));
        move(left, QPoint(600, 100));
        release(left, QPoint(600, 100));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(m_Right->ItemCount(), 1);
        QCOMPARE(m_Left->ItemCount(), 0);
        // Only the page with a file is written; the other keeps its change.
        QCOMPARE(leftSaves.m_Posted, 1);
        QCOMPARE(rightSaves.m_Posted, 0);
        QVERIFY(m_Right->Modified());
        QVERIFY(m_Right->Content()->GetContentChange());
    }

    void anItemCarriedOverTakesTheFacingPagesScale()
    {
        // The facing page is stored at twice the size it is shown at: the
        // item is stored there at twice the size it shows at.
        CPtkPgWidget* left = leftPageWith({QRect(10, 10, 60, 40)});
        m_Right = openPage(writePage(QStringLiteral("right.ptk"), QSize(800, 600)), 400, QSize(400, 300));
        m_View.m_Right = m_Right;
        press(left, QPoint(20, 20));
        move(left, QPoint(600, 100));
        release(left, QPoint(600, 100));
        QCOMPARE(m_Right->ItemCount(), 1);
        QCOMPARE(m_Right->Item(0)->m_CurrentBound.size(), QSize(60, 40));
        QCOMPARE(m_Right->Item(0)->m_PageBound.size(), QSize(120, 80));
    }

    void whichFacingPagesTakeCarriedItems()
    {
        leftPageWith({});
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString jpeg = m_Dir->filePath(QStringLiteral("photo.JPEG"));
        QVERIFY(picture.save(jpeg, "JPG"));
        m_Right = openPage(jpeg, 400, QSize(400, 300));
        m_View.m_Right = m_Right;
        QVERIFY(m_Left->Editor()->isPtkSibling());

        CpfToc contents;
        m_Right = openPage(writePage(QStringLiteral("toc.ptk"), QSize(400, 300)), 400, QSize(400, 300), &contents);
        m_View.m_Right = m_Right;
        QVERIFY(!m_Left->Editor()->isPtkSibling());
        QVERIFY(m_Left->Editor()->GetSiblingPage() == nullptr);
        m_View.m_Right = nullptr;
        m_Widgets.pop_back();
    }

    void aVanishedItemIsNoSelection()
    {
        CPtkPgWidget* editor = leftPageWith({QRect(10, 10, 60, 40)});
        press(editor, QPoint(20, 20));
        release(editor, QPoint(20, 20));
        QVERIFY(editor->Selected() != nullptr);

        // The page read again (as a print does) replaces its items.
        m_Left->ThreadedLoad(nullptr);
        QVERIFY(editor->Selected() == nullptr);
        QVERIFY(!editor->hasSelection());
        editor->Cut();
        editor->SetToFront();
        QCOMPARE(m_Left->ItemCount(), 1);

        // A new cross-page item deletes the one an editor still points at.
        CItem* carried = m_Left->Item(0)->Clone();
        g_pPtkClipBoard->setCrossPageSelection(carried);
        editor->m_Selected = carried;
        g_pPtkClipBoard->setCrossPageSelection(nullptr);
        QVERIFY(editor->Selected() == nullptr);
    }

    // ------------------------------------------------------------ full-screen pages

    void fullScreenPagesRenderThePageFile()
    {
        // The registry takes the page kind's factory; this test gives it back.
        const QList<IPluginPageFactory*> registered = CContent::PageFactories;
        IFullScreenPages* const previous = FullScreenPages();
        PtkInitialization();
        IFullScreenPages* pages = FullScreenPages();
        const QList<IPluginPageFactory*> added = CContent::PageFactories.mid(registered.size());
        CContent::PageFactories = registered;
        qDeleteAll(added);
        const auto restore = qScopeGuard([previous] { SetFullScreenPages(previous); });
        QVERIFY(pages != nullptr);
        delete CpwPtk::m_ptk;
        CpwPtk::m_ptk = nullptr;

        QImage out(10, 10, QImage::Format_RGB32);
        out.fill(Qt::green);
        pages->getFullScreenPtkPage(QString(), &out, nullptr, QSize(0, 0));
        QCOMPARE(out.pixelColor(5, 5), QColor(Qt::green));
        QVERIFY(CpwPtk::m_ptk == nullptr);

        const QString path = writePage(QStringLiteral("full.ptk"), QSize(200, 100), pictureElement(QRect(0, 0, 100, 100)));
        pages->getFullScreenPtkPage(path, &out, nullptr, QSize(0, 0));
        QCOMPARE(out, CpwPtk::GetPtkImage(path, nullptr, QSize(0, 0)));
        delete CpwPtk::m_ptk;
        CpwPtk::m_ptk = nullptr;
    }
};

BREVADO_TEST_CLASS(TestPtkEditor)

#include "tst_ptkeditor.moc"
