/*
 * Checks the book view's context menus: which items they offer, which are disabled, and whether a
 * chosen item reaches the receiver. Tests send the view a context menu event, read the items of
 * its one popup menu, and trigger actions directly. The receiver is found through
 * CApplication::m_RepMenu, while the page clicked on and the copied pages are kept in CBatch. Both
 * are static, so init sets them up afresh for each test or data row. Opening a menu also records
 * its target in the receiver and in the view.
 */
#include "testsupport/TestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QStringList>

#include "Kernel/CApplication.h"
#include "document/CFlipdoc.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/COverlay.h"
#include "flipview/CRepMenu.h"
#include "model/CBatch.h"
#include "model/IContent.h"

#include "viewfixtures.h"

using namespace ViewFixtures;

namespace {

// A receiver that carries out every command, noting those it gets.
class RecordingReceiver : public CRepMenu
{
public:
    // With every command served, an item that is disabled in these tests is so because of the page
    // or the clipboard, not because of the receiver.
    bool Serves(const QString& /*command*/) const override { return true; }
    void PrintPage() override { m_Calls << QStringLiteral("PrintPage"); }
    void FlipToIndex() override { m_Calls << QStringLiteral("FlipToIndex"); }

    QStringList m_Calls;
};

// The texts of a menu's items, "-" for a separator, "[x]" marking a
// disabled item.
QStringList Items(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            texts << QStringLiteral("-");
        else
            texts << (action->isEnabled() ? action->text() : QStringLiteral("[%1]").arg(action->text()));
    }
    return texts;
}

// Gives null both when no item has this text and when the item found opens no submenu.
QMenu* Submenu(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action->menu();
    }
    return nullptr;
}

QAction* Item(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

void OpenMenuAt(BookRig& rig, QPoint p)
{
    // The same menu object is used for each opening, so one still showing from an earlier call is
    // closed first.
    rig.m_View.m_pPopupMenu->hide();
    QContextMenuEvent event(QContextMenuEvent::Mouse, p, rig.m_View.mapToGlobal(p));
    // sendEvent returns only after the view has handled the event, so the menu is already filled
    // when this function ends.
    QCoreApplication::sendEvent(&rig.m_View, &event);
}

} // namespace

class TstMenus : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_Receiver = new RecordingReceiver;
        CApplication::m_RepMenu = m_Receiver;
        // Pages left in the static copy list would enable "Paste" in the next test.
        CBatch::Clear();
    }

    void cleanup()
    {
        // Cleared before the delete, so the global does not point at a deleted receiver.
        CApplication::m_RepMenu = nullptr;
        delete m_Receiver;
    }

    void bookMenuOutsideThePages()
    {
        BookRig rig(8);
        rig.m_View.ResetToPage(3);
        // Both targets are filled beforehand, so that the null checks below prove that opening the
        // menu outside the pages clears them.
        m_Receiver->m_pTargetPageWidget = &rig.m_View;
        CBatch::m_CurSelectedContent = rig.Main()->getContent(1);
        OpenMenuAt(rig, QPoint(2, 2));
        QCOMPARE(Items(rig.m_View.m_pPopupMenu),
                 (QStringList{"Front Cover", "Back Cover", "-", "Overview", "Content", "First Page", "Index", "-",
                              "Auto Flipping", "-", "Exit"}));
        QVERIFY(m_Receiver->m_pTargetPageWidget == nullptr);
        QVERIFY(CBatch::m_CurSelectedContent == nullptr);
        // Each item calls the receiver's slot of its name.
        Item(rig.m_View.m_pPopupMenu, QStringLiteral("Index"))->trigger();
        QCOMPARE(m_Receiver->m_Calls, QStringList{QStringLiteral("FlipToIndex")});
        // The stack edges are off while a menu shows.
        rig.m_View.AboutToShow();
        QVERIFY(!rig.m_View.m_pOverlay->IsActive());
        rig.m_View.AboutToHide();
        QVERIFY(rig.m_View.m_pOverlay->IsActive());
        rig.m_View.m_pPopupMenu->hide();
    }

    void pageMenuWithItsMasks()
    {
        BookRig rig(8);
        rig.m_View.ResetToPage(3);
        OpenMenuAt(rig, rig.m_View.m_LeftPageRect.center());
        QMenu* menu = rig.m_View.m_pPopupMenu;
        QCOMPARE(Items(menu), (QStringList{"Preview/Play", "Information", "Flip To", "-", "Edit", "Print Page",
                                           "Insert", "Centerfold", "Page Properties...", "-", "Batch",
                                           "Auto Flipping", "Exit"}));
        QCOMPARE(Items(Submenu(menu, QStringLiteral("Flip To"))),
                 (QStringList{"Front Cover", "Back Cover", "-", "Overview", "Content", "First Page", "Index"}));
        // Nothing was copied or cut: nothing to paste.
        QCOMPARE(Items(Submenu(menu, QStringLiteral("Edit"))),
                 (QStringList{"Cut Page", "Copy Page", "[Paste]", "Insert Page", "Delete Page"}));
        QCOMPARE(Items(Submenu(menu, QStringLiteral("Insert"))),
                 (QStringList{"Annotation...", "Multi-Media Object..."}));
        QCOMPARE(Items(Submenu(menu, QStringLiteral("Batch"))), (QStringList{"Batch Select", "Batch Deselect"}));
        // With the book open at page 3, the left page is content 3 and the right one content 4.
        // The click selects the content, points the receiver at the page's on-screen widget and
        // makes the left widget the view's command target.
        QCOMPARE(CBatch::m_CurSelectedContent, rig.Main()->getContent(3));
        QCOMPARE(m_Receiver->m_pTargetPageWidget, rig.m_View.LeftFacePageWidget()->m_OnScreen.data());
        QCOMPARE(m_Receiver->m_pFlipview, &rig.m_View);
        QCOMPARE(rig.m_View.m_pCommandPageWidget, rig.m_View.LeftFacePageWidget());
        Item(menu, QStringLiteral("Print Page"))->trigger();
        QCOMPARE(m_Receiver->m_Calls, QStringList{QStringLiteral("PrintPage")});

        // Opened again, the menu is rebuilt without piling up submenus; with
        // a copied page there is something to paste.
        CBatch::m_CopyList << rig.Main()->getContent(1);
        OpenMenuAt(rig, rig.m_View.m_RightPageRect.center());
        // The four are "Flip To", "Edit", "Insert" and "Batch"; submenus left over from the first
        // opening would raise the count.
        QCOMPARE(menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly).size(), 4);
        QCOMPARE(Items(Submenu(menu, QStringLiteral("Edit"))).at(2), QStringLiteral("Paste"));
        QCOMPARE(CBatch::m_CurSelectedContent, rig.Main()->getContent(4));
        menu->hide();
    }

    void withoutReceiverEveryItemIsDisabled()
    {
        BookRig rig(8);
        rig.m_View.ResetToPage(3);
        // Taken away before the menu opens, because the items are enabled or disabled while it is
        // built. The test's own pointer still lets cleanup delete the receiver.
        CApplication::m_RepMenu = nullptr;
        OpenMenuAt(rig, QPoint(2, 2));
        for (const QString& text : Items(rig.m_View.m_pPopupMenu))
            QVERIFY2(text == QStringLiteral("-") || text.startsWith(QLatin1Char('[')), qPrintable(text));
        OpenMenuAt(rig, rig.m_View.m_LeftPageRect.center());
        QCOMPARE(Items(rig.m_View.m_pPopupMenu).first(), QStringLiteral("[Preview/Play]"));
        rig.m_View.m_pPopupMenu->hide();
    }

    // A page placed directly under the album's root is a cover: everything
    // that edits or selects it is disabled, and so are the titles of the
    // submenus left with nothing to choose; "copy image" on the clipboard is
    // something to paste.
    void coverMenuDisablesEditing()
    {
        BookRig rig(4);
        rig.m_Document->Guard();
        rig.m_Document->AddContent(nullptr, 0, PageName(90), QString(), QString(), QString());
        rig.m_Document->GetMainContent()->ContentChange();
        rig.m_Document->UnGuard(0);
        // The text differs in case from the wording in the comment above. It stands for a copied
        // image and enables "Paste" on page 1, but on the cover "Paste" stays disabled in spite of
        // it.
        QGuiApplication::clipboard()->setText(QStringLiteral("Copy Image"));
        rig.m_View.ResetToPage(0);
        OpenMenuAt(rig, rig.m_View.m_RightPageRect.center());
        QMenu* menu = rig.m_View.m_pPopupMenu;
        QCOMPARE(Items(menu), (QStringList{"[Preview/Play]", "[Information]", "Flip To", "-", "[Edit]", "Print Page",
                                           "Insert", "[Centerfold]", "Page Properties...", "-", "[Batch]",
                                           "Auto Flipping", "Exit"}));
        QCOMPARE(Items(Submenu(menu, QStringLiteral("Edit"))),
                 (QStringList{"[Cut Page]", "[Copy Page]", "[Paste]", "[Insert Page]", "[Delete Page]"}));
        QCOMPARE(Items(Submenu(menu, QStringLiteral("Insert"))),
                 (QStringList{"Annotation...", "Multi-Media Object..."}));
        // An ordinary page may take what the clipboard holds.
        rig.m_View.ResetToPage(1);
        OpenMenuAt(rig, rig.m_View.m_LeftPageRect.center());
        QCOMPARE(Items(Submenu(menu, QStringLiteral("Edit"))).at(2), QStringLiteral("Paste"));
        // The clipboard belongs to the application, so its text would otherwise remain for later
        // tests.
        QGuiApplication::clipboard()->clear();
        menu->hide();
    }

    void centerfoldMenuCoversTheSpread()
    {
        BookRig rig(8);
        IContent* fold = rig.Main()->getContent(3);
        rig.m_Document->Guard();
        fold->setCenterfold(true);
        rig.Main()->ContentChange();
        rig.m_Document->UnGuard(0);
        rig.m_View.ResetToPage(3);
        // The click is on the right half, yet the selected content is the fold at index 3 and the
        // command goes to the left page's widget, which stands for the whole spread.
        OpenMenuAt(rig, rig.m_View.m_RightPageRect.center());
        QCOMPARE(CBatch::m_CurSelectedContent, fold);
        QCOMPARE(rig.m_View.m_pCommandPageWidget, rig.m_View.LeftFacePageWidget());
        rig.m_View.m_pPopupMenu->hide();
    }

    // The menu stays open while events run: once its page has gone from
    // the album (or the album from the view), its items do nothing. Another
    // page going changes nothing.
    void aPageGoneWhileItsMenuIsOpen_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("runs");
        QTest::newRow("its page deleted") << "own" << false;
        QTest::newRow("the album closed") << "album" << false;
        QTest::newRow("another page deleted") << "other" << true;
    }

    void aPageGoneWhileItsMenuIsOpen()
    {
        QFETCH(QString, change);
        QFETCH(bool, runs);
        BookRig rig(8);
        rig.m_View.ResetToPage(3);
        OpenMenuAt(rig, rig.m_View.m_LeftPageRect.center());
        QMenu* menu = rig.m_View.m_pPopupMenu;
        QVERIFY(CBatch::m_CurSelectedContent == rig.Main()->getContent(3));
        // A QPointer turns null when its action is deleted, so the check further down can tell a
        // deleted item from one that is still there but does nothing.
        QPointer<QAction> print = Item(menu, QStringLiteral("Print Page"));
        QPointer<QAction> index = Item(Submenu(menu, QStringLiteral("Flip To")), QStringLiteral("Index"));
        if (change == QLatin1String("album")) {
            rig.m_View.SetOpf(nullptr);
        } else {
            rig.m_Document->Guard();
            // Index 3 is the page the menu was opened on; index 6 lies outside the open spread.
            rig.Main()->getContent(change == QLatin1String("own") ? 3 : 6)->Discard(true);
            rig.Main()->ContentChange();
            rig.m_Document->UnGuard(0);
        }
        // Work queued by the change gets its turn before the items are triggered, as it would
        // while a real menu stays open.
        QCoreApplication::processEvents();
        QVERIFY(print != nullptr && index != nullptr);
        print->trigger();
        index->trigger();
        // Either both commands arrive or neither does: "Index" also falls silent, although
        // flipping there does not concern the deleted page.
        QCOMPARE(m_Receiver->m_Calls,
                 runs ? (QStringList{QStringLiteral("PrintPage"), QStringLiteral("FlipToIndex")}) : QStringList());
        menu->hide();
    }

private:
    // Created by init and deleted by cleanup, so each test and each data row starts with an empty
    // list of calls.
    RecordingReceiver* m_Receiver = nullptr;
};

BREVADO_TEST_CLASS(TstMenus)

#include "tst_menus.moc"
