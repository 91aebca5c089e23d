#include "MainWindowFixture.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/Files.h"
#include "testsupport/Pixels.h"
#include "testsupport/TestSupport.h"

#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "Kernel/CustomEvents.h"
#include "Kernel/CApplication.h"
#include "flipview/CP.h"
#include "annotation/CAnnoTool.h"
#include "annotation/RtfEditField.h"
#include "document/CFlipdoc.h"
#include "document/CPageBackgroundMgr.h"
#include "filecommands/CMainFrameImp.h"
#include "filecommands/CoverPage.h"
#include "document/IFileOperationProgress.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFullScreen.h"
#include "flipview/CPageWidget.h"
#include "mainwindow/CMacToolButton.h"
#include "mainwindow/CMainFrame.h"
#include "mainwindow/CStatusWidget.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CPtkClipBoard.h"
#include "ptkpage/CPtkPgWidget.h"
#include "ptkpage/CUtil.h"
#include "ptkpage/CpwPtk.h"
#include "ptkpage/TitleColour.h"

namespace {

const QString itemsFilter = QStringLiteral("Images (*.png *.PNG *.xpm *.XPM *.jpg *.JPG *.jpeg *.JPEG *.bmp *.BMP)");

// Asks nothing at the save step: runs the test's probe and cancels.
class AskingImp : public CMainFrameImp
{
public:
    using CMainFrameImp::CMainFrameImp;
    int CheckSavingBook() override
    {
        if (m_OnAsk)
            m_OnAsk();
        return 0;
    }
    std::function<void()> m_OnAsk;
};

} // namespace

// The main window's commands that put new items on a face page: a new
// annotation box opened in the annotation editor, and picture files copied
// into the album and added; their toolbar buttons.
class TestMainItems : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // A folder album of two pictures shown as the spread a.jpg | b.jpg.
    void openSpread() { openSpreadOf(PictureFolder(QStringLiteral("Album"))); }

    // The folder album at folder, shown at the spread of its first two pages.
    void openSpreadOf(const QString& folder)
    {
        QVERIFY(m_Frame->OpenAlbum(folder));
        // The book stays where the test puts it once the open has shown the
        // cover: no turn to page 1 after opening.
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        m_Frame->m_pFlipView->ResetToPage(3);
        QVERIFY(editorOf(m_Frame->m_pFlipView->LeftFacePageWidget()) != nullptr);
        QVERIFY(editorOf(m_Frame->m_pFlipView->RightFacePageWidget()) != nullptr);
        SettleFacePages();
        // The copies go without a progress window.
        m_Frame->m_pImp->SetCopyProgressFactory(
            [](int, qint64, const QString&) { return std::unique_ptr<IFileOperationProgress>(); });
    }

    static CPtkPgWidget* editorOf(CPageWidget* face)
    {
        return face != nullptr ? qobject_cast<CPtkPgWidget*>(face->m_OnScreen.data()) : nullptr;
    }

    static CpwPtk* pageOf(CPageWidget* face) { return qobject_cast<CpwPtk*>(face); }

    // A picture item copied (Edit > Copy > Selection) on the free-form page
    // of the folder album name; the picture lies in the album's folder at
    // pictures/photo.jpg, in colour. Its path.
    QString copyPictureItemIn(const QString& name, Qt::GlobalColor colour)
    {
        openFreeFormSpread(name);
        const QString source = m_Dir->filePath(name + QStringLiteral("/pictures/photo.jpg"));
        WritePicture(source, colour);
        CpwPtk* page = pageOf(m_Frame->m_pFlipView->LeftFacePageWidget());
        CPtkPgWidget* editor = editorOf(m_Frame->m_pFlipView->LeftFacePageWidget());
        const int before = page->ItemCount();
        if (!editor->InsertMultiMediaObject(source) || page->ItemCount() != before + 1)
            return QString();
        editor->m_Selected = page->Item(before);
        m_Frame->slotEditSelectionCopy();
        if (g_pPtkClipBoard->getCopiedItem() == nullptr)
            return QString();
        return source;
    }

    // The folder album name: a free-form page 0.ptk and two pictures, at
    // the spread 0.ptk | a.jpg.
    void openFreeFormSpread(const QString& name)
    {
        const QString folder = PictureFolder(name);
        WriteEmptyFreeFormPage(folder + QStringLiteral("/0.ptk"));
        openSpreadOf(folder);
        QVERIFY(pageOf(m_Frame->m_pFlipView->LeftFacePageWidget())->ContentUrl().endsWith(QLatin1String("/0.ptk")));
    }

    CMacToolButton* button(int number) { return m_Frame->m_ToolButtonList.value(number); }

    std::unique_ptr<CPtkClipBoard> m_ClipBoard;
    CPtkClipBoard* m_SavedClipBoard = nullptr;

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }
    void init()
    {
        SetUp();
        // The program makes it before the window.
        m_SavedClipBoard = g_pPtkClipBoard;
        m_ClipBoard = std::make_unique<CPtkClipBoard>();
        g_pPtkClipBoard = m_ClipBoard.get();
    }

    void cleanup()
    {
        TearDown();
        g_pPtkClipBoard = m_SavedClipBoard;
        m_ClipBoard.reset();
    }

    // ------------------------------------------------------------ annotations

    void aNewAnnotationOpensInTheEditor()
    {
        openSpread();
        CPageWidget* face = m_Frame->m_pFlipView->RightFacePageWidget();
        CpwPtk* page = pageOf(face);
        CPtkPgWidget* editor = editorOf(face);
        const int before = page->ItemCount();
        const int w = page->width();
        const int h = page->height();

        m_Frame->slotEditRightPageAnnotation();

        QCOMPARE(page->ItemCount(), before + 1);
        const QRect box(w / 6, (h / 5) * 3, (w / 3) * 2, h / 5);
        CItem* note = page->Item(before);
        QCOMPARE(note->m_Type, int(CItem::eAnnotation));
        QCOMPARE(note->m_CurrentBound, box);
        QCOMPARE(editor->m_EditedAnno.data(), note);

        // The editor lies over the box in the book view, empty, on the new
        // box's blue, with the tool window and its watch.
        RtfEditField* field = m_Frame->m_pAnnoEdit;
        const QRect place(editor->mapTo(m_Frame->m_pFlipView, box.topLeft()),
                          editor->mapTo(m_Frame->m_pFlipView, box.bottomRight()));
        QVERIFY(!field->isHidden());
        QCOMPARE(field->geometry(), place);
        QVERIFY(field->toPlainText().isEmpty());
        QVERIFY(!field->document()->isModified());
        QCOMPARE(field->palette().color(QPalette::Base), QColor(0, 128, 255));
        QCOMPARE(field->m_EditedPage, editor);
        QCOMPARE(field->m_PageFrame, QRect(0, 0, w, h));
        QCOMPARE(field->textCursor().position(), 0);
        QVERIFY(!m_Frame->m_pAnnoTool->isHidden());
        QCOMPARE(m_Frame->m_pAnnoTool->m_EditedPage.data(), editor);
        QVERIFY(m_Frame->m_pAnnoTool->isCheckingEditField());

        // A press in the text goes on editing.
        QTest::mousePress(field->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(field->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(TestSupport::staysTrueFor([field] { return !field->isHidden(); }, 300));
    }

    // Chosen in the menu bar as a user does, Edit > Insert Annotation > Right
    // Page opens the editor and keeps it open with the keyboard: the bar
    // reports the choice only after the command has run.
    void aMenuBarChoiceOpensTheEditor()
    {
        openSpread();
        m_Frame->show();
        m_Frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_Frame));
        auto entry = [this](const char* key) { return m_Frame->MenuAction(m_Frame->MenuId(QString::fromLatin1(key))); };
        QAction* edit = entry("Edit");
        QAction* insert = entry("Edit-Insert Annotation");
        QAction* right = entry("Edit-Insert Annotation-Right");
        m_Frame->menuBar()->setActiveAction(edit);
        QTRY_VERIFY(edit->menu()->isVisible());
        edit->menu()->setActiveAction(insert);
        QTRY_VERIFY(insert->menu()->isVisible());
        QVERIFY(right->isEnabled());
        insert->menu()->setActiveAction(right);
        QTest::keyClick(insert->menu(), Qt::Key_Return);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);

        RtfEditField* field = m_Frame->m_pAnnoEdit;
        QVERIFY(TestSupport::staysTrueFor([&] { return !field->isHidden() && m_Frame->m_pAnnoTool->isVisible(); },
                                          500));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
    }

    // However an edit ends, the typed text goes into the box once, both
    // windows close, the book view turns pages again and the page no longer
    // marks the box as open.
    void everyEndOfAnEditStoresTheText_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("a press on the book view's margin") << "margin";
        QTest::newRow("a press on the page") << "page";
        QTest::newRow("event 1208") << "1208";
        QTest::newRow("event 1207 without the tool window's focus") << "1207";
    }

    void everyEndOfAnEditStoresTheText()
    {
        QFETCH(QString, end);
        openSpread();
        CPageWidget* face = m_Frame->m_pFlipView->RightFacePageWidget();
        CpwPtk* page = pageOf(face);
        CPtkPgWidget* editor = editorOf(face);
        const int spread = m_Frame->m_pFlipView->m_TargetRightPage;
        m_Frame->slotEditRightPageAnnotation();
        const QPointer<CItem> opened = page->Item(page->ItemCount() - 1);
        RtfEditField* field = m_Frame->m_pAnnoEdit;
        CAnnoTool* tool = m_Frame->m_pAnnoTool;
        QTest::keyClicks(field, QStringLiteral("Hello"));

        if (end == QLatin1String("margin")) {
            QTest::mouseClick(m_Frame->m_pFlipView, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
            QTRY_VERIFY_WITH_TIMEOUT(field->isHidden(), 1000);
        } else if (end == QLatin1String("page")) {
            QTest::mousePress(editor, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            QVERIFY(field->isHidden());
        } else if (end == QLatin1String("1208")) {
            m_Frame->HideAnnotationByEvent();
            QVERIFY(!field->isHidden());
            QTRY_VERIFY(field->isHidden());
        } else {
            tool->m_HasFocus = 0;
            QCoreApplication::postEvent(tool, new QEvent(CustomEvent::CloseAnnotationEditorUnfocused));
            QTRY_VERIFY(field->isHidden());
        }

        QVERIFY(tool->isHidden());
        QVERIFY(!m_Frame->isAnnoEditable());
        QCOMPARE(m_Frame->m_pFlipView->m_TrackMouseDown, 0);
        QCOMPARE(m_Frame->m_pFlipView->m_MouseDownTracked, 0);
        QVERIFY(!page->m_AnnotationEditing);
        QCOMPARE(m_Frame->m_pFlipView->m_TargetRightPage, spread);
        QVERIFY(opened);
        auto* note = static_cast<CAnnoItem*>(opened.data());
        QVERIFY(note->m_Rtf.indexOf(QLatin1String("Hello")) >= 0);
        QVERIFY(note->m_DisplayText.indexOf(QLatin1String("Hello")) >= 0);

        // A late close finds nothing more to store.
        note->m_Rtf = QStringLiteral("{\\rtf1 kept}");
        m_Frame->HideAnnotationByEvent();
        QCoreApplication::postEvent(tool, new QEvent(CustomEvent::CloseAnnotationEditor));
        QCoreApplication::processEvents();
        QCOMPARE(note->m_Rtf, QStringLiteral("{\\rtf1 kept}"));
    }

    // Closing the window ends the edit before the album is asked about, so
    // the text typed is part of what is saved.
    void closingTheWindowEndsTheEditFirst()
    {
        auto* imp = new AskingImp(m_Frame);
        imp->Bind(m_Frame->m_pFlipView, m_Frame->m_pOpf, m_Frame->m_pContentProvider);
        delete m_Frame->m_pImp;
        m_Frame->m_pImp = imp;
        openSpread();
        CpwPtk* page = pageOf(m_Frame->m_pFlipView->RightFacePageWidget());
        m_Frame->slotEditRightPageAnnotation();
        auto* note = static_cast<CAnnoItem*>(page->Item(page->ItemCount() - 1));
        QTest::keyClicks(m_Frame->m_pAnnoEdit, QStringLiteral("Hello"));
        m_Frame->setModified(true);
        bool editing = true;
        QString stored;
        imp->m_OnAsk = [&] {
            editing = m_Frame->isAnnoEditable();
            stored = note->m_Rtf;
        };

        // The answer is Cancel: the window stays.
        QVERIFY(!m_Frame->close());
        QVERIFY(!editing);
        QVERIFY(stored.indexOf(QLatin1String("Hello")) >= 0);
    }

    // The edit keys belong to the text while the annotation editor has the
    // keyboard: they never cut, copy or paste pages.
    void theEditorKeepsTheEditKeys()
    {
        openSpread();
        m_Frame->show();
        m_Frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_Frame));
        QList<QAction*> pageCommands;
        // As they are with a page selected and one cut.
        for (const char* key :
             {"Edit", "Edit-Cut", "Edit-Copy", "Edit-Cut-Selection", "Edit-Copy-Selection", "Edit-Paste"}) {
            QAction* command = m_Frame->MenuAction(m_Frame->MenuId(QString::fromLatin1(key)));
            QVERIFY(command != nullptr);
            command->setEnabled(true);
            if (!command->shortcut().isEmpty())
                pageCommands.append(command);
        }
        QCOMPARE(pageCommands.size(), 3);
        QSignalSpy cut(pageCommands.at(0), &QAction::triggered);
        QSignalSpy copied(pageCommands.at(1), &QAction::triggered);
        QSignalSpy pasted(pageCommands.at(2), &QAction::triggered);

        m_Frame->slotEditRightPageAnnotation();
        RtfEditField* field = m_Frame->m_pAnnoEdit;
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("abc"));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(field->toPlainText(), QString());
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->toPlainText(), QStringLiteral("abcabc"));
        QCOMPARE(cut.count(), 0);
        QCOMPARE(copied.count(), 0);
        QCOMPARE(pasted.count(), 0);

        // Without the editor the same keys reach the page commands.
        m_Frame->HideAnnotation();
        m_Frame->setFocus();
        QTest::keyClick(m_Frame, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(copied.count(), 1);
    }

    void theEditorOpensOnTheBoxColour_data()
    {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("none") << QString() << QColor(0, 128, 255);
        QTest::newRow("red") << QStringLiteral("ff0000") << QColor(255, 0, 0);
        QTest::newRow("short") << QStringLiteral("80ff") << QColor(0, 128, 255);
    }

    void theEditorOpensOnTheBoxColour()
    {
        QFETCH(QString, colour);
        QFETCH(QColor, shown);
        QString text = QStringLiteral("<b>bold</b> words");
        QRect frame(0, 0, 300, 400);
        QRect place(10, 20, 100, 50);
        m_Frame->EditAnnotation(m_Frame->m_pFlipView, text, frame, place, colour);
        QCOMPARE(m_Frame->m_pAnnoEdit->palette().color(QPalette::Base), shown);
        QCOMPARE(m_Frame->m_pAnnoEdit->toPlainText(), QStringLiteral("bold words"));
        QCOMPARE(m_Frame->m_pAnnoEdit->geometry(), place);
        // Without a page nothing opens.
        m_Frame->m_pAnnoTool->HideAnnotation();
        m_Frame->EditAnnotation(nullptr, text, frame, place, colour);
        QVERIFY(m_Frame->m_pAnnoEdit->isHidden());
        QVERIFY(m_Frame->m_pAnnoTool->isHidden());
    }

    // The album's title edited in place shows in the colour the page draws
    // it in, on what it is drawn on, so that it reads: the template's gold
    // on the built-in dark cover, black where the page under it is light.
    // What is saved is still the gold, which goes on following the cover.
    void theTitleIsEditedInTheColourItIsDrawnIn_data()
    {
        QTest::addColumn<bool>("onCover");
        QTest::addColumn<QColor>("drawn");
        QTest::newRow("on the cover") << true << QColor::fromRgb(CoverTitleGold);
        QTest::newRow("on a light page") << false << QColor(Qt::black);
    }

    void theTitleIsEditedInTheColourItIsDrawnIn()
    {
        QFETCH(bool, onCover);
        QFETCH(QColor, drawn);
        CPageWidget* face = nullptr;
        if (onCover) {
            QVERIFY(m_Frame->OpenAlbum(PictureFolder(QStringLiteral("Album"))));
            QCoreApplication::processEvents();
            m_Frame->m_JustOpened = 0;
            SettleFacePages();
            face = m_Frame->m_pFlipView->RightFacePageWidget();
        } else {
            // The program's own cover page, as a page of the album.
            const QString folder = PictureFolder(QStringLiteral("Light"));
            QStringList lines;
            CUtil::LoadFromFile(TestSupport::runtimeFolder() + QStringLiteral("/System/_fdname.ptk"), lines);
            QVERIFY(!lines.isEmpty());
            QVERIFY(CUtil::SaveToFile(CoverPageLines(lines, QStringLiteral("Light")), folder + QStringLiteral("/0.ptk")));
            openSpreadOf(folder);
            face = m_Frame->m_pFlipView->LeftFacePageWidget();
        }
        CpwPtk* page = pageOf(face);
        CPtkPgWidget* editor = editorOf(face);
        QVERIFY(page != nullptr && editor != nullptr);
        QVERIFY(page->ContentUrl().endsWith(QLatin1String(".ptk")));
        // The page as it shows on screen.
        editor->grab();
        auto* title = qobject_cast<CAnnoItem*>(page->Item(0));
        QVERIFY(title != nullptr);
        QVERIFY(title->m_Transparent);

        editor->m_Selected = title;
        editor->slotEditAnnotation();
        RtfEditField* field = m_Frame->m_pAnnoEdit;
        QVERIFY(!field->isHidden());
        const QColor ground = field->palette().color(QPalette::Base);
        QStringList colours;
        for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next()) {
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment run = it.fragment();
                if (run.text().trimmed().isEmpty())
                    continue;
                const QColor colour = run.charFormat().foreground().color();
                if (colour != drawn || ContrastRatio(colour, ground) < ReadableContrast)
                    colours << QStringLiteral("\"%1\" in %2 on %3").arg(run.text(), colour.name(), ground.name());
            }
        }
        QVERIFY2(colours.isEmpty(), qPrintable(colours.join(QStringLiteral(", "))));
        QVERIFY(!field->document()->isModified());

        // Typed into and saved, the title keeps the gold in its page file.
        field->moveCursor(QTextCursor::End);
        QTest::keyClicks(field, QStringLiteral("!"));
        m_Frame->m_pAnnoTool->HideAnnotation();
        QVERIFY(page->SavePtkFile(QString()));
        QStringList saved;
        CUtil::LoadFromFile(page->ContentUrl(), saved);
        const QString file = saved.join(QLatin1Char('\n'));
        QVERIFY2(file.contains(QStringLiteral("!")), qPrintable(file));
        QVERIFY2(file.contains(QStringLiteral("\\red240\\green216\\blue152")), qPrintable(file));
        QTextDocument read;
        read.setHtml(CAnnoItem::RtfToRichText(title->m_Rtf));
        for (QTextBlock block = read.begin(); block.isValid(); block = block.next()) {
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment run = it.fragment();
                if (!run.text().trimmed().isEmpty())
                    QCOMPARE(run.charFormat().foreground().color().rgb(), CoverTitleGold);
            }
        }
    }

    // View > Preview/Play of the front cover shows the cover as the book
    // does, as large as the screen holds it with its proportions, not
    // stretched to the screen's.
    void thePreviewOfTheCoverKeepsItsProportions()
    {
        QVERIFY(m_Frame->OpenAlbum(PictureFolder(QStringLiteral("Album"))));
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        SettleFacePages();
        QVERIFY(m_Frame->m_pFlipView->LeftFacePageWidget() == nullptr);
        const CPageBackgroundMgr* pool = m_Frame->BookDocument()->m_PageBackgroundMgr;
        const QSize page(pool->m_PageWidth, pool->m_PageHeight);
        QVERIFY(!page.isEmpty());

        m_Frame->slotViewRightPagePreview();
        CFullScreen* viewer = CPageWidget::m_FullScreen;
        QVERIFY(viewer != nullptr && viewer->isVisible());
        const QImage shown = viewer->m_Pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        const QSize screen = CFullScreen::ScreenRect().size();
        const QSize fitted = page.scaled(screen, Qt::KeepAspectRatio);
        QVERIFY2(qAbs(shown.width() - fitted.width()) <= 1 && qAbs(shown.height() - fitted.height()) <= 1,
                 qPrintable(QStringLiteral("%1 x %2 shown for a page of %3 x %4 on a screen of %5 x %6")
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(page.width())
                                .arg(page.height())
                                .arg(screen.width())
                                .arg(screen.height())));
        // Above its title the cover shows its picture, stretched to the page
        // as the book stretches it: the ornament keeps its shape.
        QImage cover(TestSupport::runtimeFolder() + QStringLiteral("/System/FrontCover.jpg"));
        QVERIFY(!cover.isNull());
        cover = cover.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
        const QRect above(0, 0, shown.width(), shown.height() * 38 / 100);
        const int difference =
            TestSupport::largestChannelDifference(shown.copy(above).scaled(above.size() / 4, Qt::IgnoreAspectRatio,
                                                                           Qt::SmoothTransformation),
                                                  cover.copy(above).scaled(above.size() / 4, Qt::IgnoreAspectRatio,
                                                                           Qt::SmoothTransformation));
        QVERIFY2(difference < 40, qPrintable(QString::number(difference)));
        QTest::mouseClick(viewer, Qt::LeftButton);
        QVERIFY(!viewer->isVisible());
    }

    void theCommandsNeedAFacePage()
    {
        QVERIFY(m_Frame->OpenAlbum(PictureFolder(QStringLiteral("Album"))));
        // Closed on the front cover: no left page.
        QVERIFY(m_Frame->m_pFlipView->LeftFacePageWidget() == nullptr);
        m_Frame->slotEditLeftPageAnnotation();
        m_Frame->slotLeftPageMultiMediaObject();
        QVERIFY(m_Frame->m_pAnnoEdit->isHidden());
        QVERIFY(TestSupport::prompter().calls().isEmpty());
    }

    // ------------------------------------------------------------ pictures

    void chosenPicturesAreCopiedIntoTheAlbumAndAdded()
    {
        openSpread();
        const QString album = m_Frame->AlbumPath();
        const QString picture = m_Dir->filePath(QStringLiteral("elsewhere/c.png"));
        WritePicture(picture);
        const QString gif = m_Dir->filePath(QStringLiteral("elsewhere/d.gif"));
        QVERIFY(TestSupport::writeFile(gif, "GIF89a"));
        const QString broken = m_Dir->filePath(QStringLiteral("elsewhere/e.jpg"));
        QVERIFY(TestSupport::writeFile(broken, "not a picture"));
        TestSupport::prompter().answerFiles({picture, gif, broken});
        CpwPtk* page = pageOf(m_Frame->m_pFlipView->LeftFacePageWidget());
        const int before = page->ItemCount();

        m_Frame->slotLeftPageMultiMediaObject();

        const CScriptedPrompter::Call asked = TestSupport::prompter().calls().first();
        QCOMPARE(asked.kind, CScriptedPrompter::Kind::OpenFiles);
        QCOMPARE(asked.title, QStringLiteral("Insert Image Object"));
        QCOMPARE(asked.filter, itemsFilter);
        // The picture is copied and added, from the corner; the GIF, which
        // a page cannot hold, and a file that is no picture are neither
        // copied nor added, and the user is told why once.
        const QString copy = QDir(album).filePath(QStringLiteral("c.png"));
        QVERIFY(QFileInfo::exists(copy));
        QVERIFY(!QFileInfo::exists(QDir(album).filePath(QStringLiteral("d.gif"))));
        QCOMPARE(TestSupport::prompter().calls().size(), 2);
        const CScriptedPrompter::Call told = TestSupport::prompter().lastCall();
        QCOMPARE(told.icon, IPrompter::Icon::Warning);
        QVERIFY(!QFileInfo::exists(QDir(album).filePath(QStringLiteral("e.jpg"))));
        QVERIFY2(told.text.contains(gif + QStringLiteral(": A GIF picture cannot be placed on a page."))
                     && told.text.contains(broken + QStringLiteral(": It is not a picture that can be read."))
                     && !told.text.contains(picture),
                 qPrintable(told.text));
        QCOMPARE(page->ItemCount(), before + 1);
        auto* added = static_cast<CImageItem*>(page->Item(before));
        QCOMPARE(added->m_Path, copy);
        QCOMPARE(added->m_CurrentBound.topLeft(), QPoint(1, 1));
    }

    void cancellingTheChooserAddsNothing()
    {
        openSpread();
        CpwPtk* page = pageOf(m_Frame->m_pFlipView->RightFacePageWidget());
        const int before = page->ItemCount();
        m_Frame->slotRightPageMultiMediaObject();
        QCOMPARE(TestSupport::prompter().calls().size(), 1);
        QCOMPARE(page->ItemCount(), before);
    }

    void aMissingAlbumFolderIsReported()
    {
        openSpread();
        // A book whose companion folder is not there.
        m_Frame->m_CurrentFile = m_Dir->filePath(QStringLiteral("Trip.opf"));
        QVERIFY(TestSupport::writeFile(m_Frame->m_CurrentFile, "<package/>"));
        const QString picture = m_Dir->filePath(QStringLiteral("elsewhere/c.png"));
        WritePicture(picture);
        TestSupport::prompter().answerFiles({picture});
        CpwPtk* page = pageOf(m_Frame->m_pFlipView->RightFacePageWidget());
        const int before = page->ItemCount();

        m_Frame->slotRightPageMultiMediaObject();

        const QString folder = m_Dir->filePath(QStringLiteral("Trip_opf_files"));
        const CScriptedPrompter::Call told = TestSupport::prompter().lastCall();
        QCOMPARE(told.kind, CScriptedPrompter::Kind::Message);
        QCOMPARE(told.text, QStringLiteral("The destination directory '") + folder
                                + QStringLiteral("'\n does not exist. Can not copy files to this directory."));
        QCOMPARE(page->ItemCount(), before);
        QVERIFY(!QFileInfo::exists(folder));
    }

    // A book's pictures go into its companion folder, named after the
    // package file without its last extension; the chooser starts beside
    // the package.
    void aBookKeepsItsPicturesInItsOwnFolder_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("folder");
        QTest::newRow("one dot") << "Trip.opf" << "Trip_opf_files";
        QTest::newRow("dots in the name") << "My.Trip.opf" << "My.Trip_opf_files";
    }

    void aBookKeepsItsPicturesInItsOwnFolder()
    {
        QFETCH(QString, package);
        QFETCH(QString, folder);
        openSpread();
        const QString book = m_Dir->filePath(QStringLiteral("books/") + package);
        QVERIFY(TestSupport::writeFile(book, "<package/>"));
        QVERIFY(QDir().mkpath(m_Dir->filePath(QStringLiteral("books/") + folder)));
        m_Frame->m_CurrentFile = book;
        const QString picture = m_Dir->filePath(QStringLiteral("elsewhere/c.png"));
        WritePicture(picture);
        TestSupport::prompter().answerFiles({picture});
        CpwPtk* page = pageOf(m_Frame->m_pFlipView->RightFacePageWidget());
        const int before = page->ItemCount();

        m_Frame->slotRightPageMultiMediaObject();

        QCOMPARE(TestSupport::prompter().calls().first().dir, m_Dir->filePath(QStringLiteral("books")));
        const QString copy = m_Dir->filePath(QStringLiteral("books/") + folder + QStringLiteral("/c.png"));
        QVERIFY(QFileInfo::exists(copy));
        QCOMPARE(page->ItemCount(), before + 1);
        QCOMPARE(static_cast<CImageItem*>(page->Item(before))->m_Path, copy);
    }

    // A picture kept back at the replace question is not added, though its
    // namesake is already in the album.
    void onlyThePicturesCopiedAreAdded()
    {
        openSpread();
        const QString album = m_Frame->AlbumPath();
        const QString clash = m_Dir->filePath(QStringLiteral("elsewhere/a.jpg"));
        const QString fresh = m_Dir->filePath(QStringLiteral("elsewhere/c.png"));
        WritePicture(clash);
        WritePicture(fresh);
        TestSupport::prompter().answerFiles({clash, fresh});
        TestSupport::prompter().answerButton(QStringLiteral("Don't Replace"));
        CpwPtk* page = pageOf(m_Frame->m_pFlipView->LeftFacePageWidget());
        const int before = page->ItemCount();

        m_Frame->slotLeftPageMultiMediaObject();

        QCOMPARE(TestSupport::prompter().calls().at(1).kind, CScriptedPrompter::Kind::Message);
        // Why the picture kept back placed nothing is told once.
        QCOMPARE(TestSupport::prompter().calls().size(), 3);
        const CScriptedPrompter::Call told = TestSupport::prompter().lastCall();
        QCOMPARE(told.icon, IPrompter::Icon::Warning);
        QVERIFY2(told.text.contains(clash + QStringLiteral(": A file of that name in")) && !told.text.contains(fresh),
                 qPrintable(told.text));
        QCOMPARE(page->ItemCount(), before + 1);
        QCOMPARE(static_cast<CImageItem*>(page->Item(before))->m_Path, QDir(album).filePath(QStringLiteral("c.png")));
    }

    // ------------------------------------------------------------ pasted pictures

    // A picture item copied in one album and pasted into another names a
    // copy in the other's folder, as Insert Image Object copies a picture:
    // the other album can go without taking the picture along. A name
    // already taken there is asked about as there.
    void aPictureFromAnotherAlbumIsCopiedIn_data()
    {
        QTest::addColumn<QString>("there");  // what photo.jpg in B is before the paste
        QTest::addColumn<QString>("answer"); // the replace prompt's answer; empty when none is asked
        QTest::addColumn<bool>("pasted");
        QTest::newRow("a free name") << "" << "" << true;
        QTest::newRow("a name taken, replaced") << "other" << "Replace" << true;
        QTest::newRow("a name taken, kept") << "other" << "Don't Replace" << false;
        QTest::newRow("a name taken, stopped") << "other" << "Stop" << false;
        QTest::newRow("the same picture there already") << "same" << "" << true;
    }

    void aPictureFromAnotherAlbumIsCopiedIn()
    {
        QFETCH(QString, there);
        QFETCH(QString, answer);
        QFETCH(bool, pasted);
        const QString source = copyPictureItemIn(QStringLiteral("A"), Qt::red);
        QVERIFY(!source.isEmpty());
        const QByteArray bytes = TestSupport::readFile(source);

        const QString target = m_Dir->filePath(QStringLiteral("B/photo.jpg"));
        if (there == QLatin1String("other"))
            WritePicture(target, Qt::blue);
        else if (there == QLatin1String("same"))
            QVERIFY(QDir().mkpath(QFileInfo(target).path()) && QFile::copy(source, target));
        openFreeFormSpread(QStringLiteral("B"));
        const QByteArray before = TestSupport::readFile(target);
        CpwPtk* page = pageOf(m_Frame->m_pFlipView->LeftFacePageWidget());
        const int items = page->ItemCount();
        TestSupport::prompter().reset();
        if (!answer.isEmpty())
            TestSupport::prompter().answerButton(answer);

        m_Frame->slotEditLeftPaste();

        const QList<CScriptedPrompter::Call> calls = TestSupport::prompter().calls();
        if (answer.isEmpty()) {
            QVERIFY(calls.isEmpty());
        } else {
            // The replace prompt of Insert Image Object, for the name in B.
            QVERIFY(!calls.isEmpty());
            QCOMPARE(calls.first().buttons,
                     (QStringList{QStringLiteral("Don't Replace"), QStringLiteral("Stop"), QStringLiteral("Replace")}));
            QVERIFY2(calls.first().text.contains(QStringLiteral("photo")), qPrintable(calls.first().text));
        }
        if (!pasted) {
            // Nothing placed, B's file kept, and the user told why.
            QCOMPARE(page->ItemCount(), items);
            QCOMPARE(TestSupport::readFile(target), before);
            QCOMPARE(calls.size(), 2);
            QCOMPARE(calls.last().icon, IPrompter::Icon::Warning);
            QVERIFY2(calls.last().text.contains(source), qPrintable(calls.last().text));
            QVERIFY(g_pPtkClipBoard->getCopiedItem() != nullptr);
            return;
        }
        QCOMPARE(page->ItemCount(), items + 1);
        QCOMPARE(static_cast<CImageItem*>(page->Item(items))->m_Path, target);
        QCOMPARE(TestSupport::readFile(target), bytes);

        // The page file names the copy; with album A gone, B still shows it.
        QVERIFY(page->SavePtkFile(QString()));
        const QByteArray written = TestSupport::readFile(page->ContentUrl());
        QVERIFY2(written.contains("photo.jpg") && !written.contains("pictures"), written.constData());
        QVERIFY(QDir(m_Dir->filePath(QStringLiteral("A"))).removeRecursively());
        page->ReloadPtkFile();
        QCOMPARE(page->ItemCount(), items + 1);
        auto* read = static_cast<CImageItem*>(page->Item(items));
        QCOMPARE(read->m_Path, target);
        QVERIFY(!read->m_Picture.isNull());
        QCOMPARE(TestSupport::readFile(target), bytes);
        QVERIFY(!QImage(target).isNull());
    }

    // Within one album the picture is shared as before: nothing is copied,
    // nothing asked.
    void aPictureOfTheSameAlbumIsShared()
    {
        const QString source = copyPictureItemIn(QStringLiteral("A"), Qt::red);
        QVERIFY(!source.isEmpty());
        const QString folder = m_Dir->filePath(QStringLiteral("A"));
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
        CpwPtk* page = pageOf(m_Frame->m_pFlipView->LeftFacePageWidget());
        const int items = page->ItemCount();
        TestSupport::prompter().reset();

        m_Frame->slotEditLeftPaste();
        m_Frame->slotEditLeftPaste();

        QVERIFY(TestSupport::prompter().calls().isEmpty());
        QCOMPARE(page->ItemCount(), items + 2);
        QCOMPARE(static_cast<CImageItem*>(page->Item(items))->m_Path, source);
        QCOMPARE(static_cast<CImageItem*>(page->Item(items + 1))->m_Path, source);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot), files);
        QCOMPARE(QDir(folder + QStringLiteral("/pictures")).entryList(QDir::Files), QStringList{QStringLiteral("photo.jpg")});
    }

    // ------------------------------------------------------------ the toolbar

    void insertButtonsFollowTheFacePages()
    {
        QVERIFY(m_Frame->OpenAlbum(PictureFolder(QStringLiteral("Album"))));
        m_Frame->setToolBarState();
        // The front cover is not one of the album's own pages.
        for (int number = 8; number <= 11; ++number) {
            QVERIFY(!button(number)->isEnabled());
            QCOMPARE(button(number)->m_State, 0);
        }
        m_Frame->m_pFlipView->ResetToPage(3);
        m_Frame->setToolBarState();
        for (int number = 8; number <= 11; ++number) {
            QVERIFY(button(number)->isEnabled());
            QCOMPARE(button(number)->m_State, 1);
        }

        // The left annotation button puts a box on the left page.
        CpwPtk* left = pageOf(m_Frame->m_pFlipView->LeftFacePageWidget());
        const int before = left->ItemCount();
        QTest::mouseClick(button(10), Qt::LeftButton);
        QCOMPARE(left->ItemCount(), before + 1);
        QCOMPARE(left->Item(before)->m_Type, int(CItem::eAnnotation));
    }
};

BREVADO_TEST_CLASS(TestMainItems)

#include "tst_mainitems.moc"
