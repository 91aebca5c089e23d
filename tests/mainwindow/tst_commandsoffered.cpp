#include "MainWindowFixture.h"
#include "testsupport/TestSupport.h"

#include <memory>
#include <utility>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "Kernel/CApplication.h"
#include "document/CIndexOpf.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CP.h"
#include "flipview/CPageWidget.h"
#include "flipview/CRepMenu.h"
#include "mainwindow/CMainFrame.h"
#include "model/CBatch.h"
#include "model/IContent.h"
#include "pagekinds/CIdxWidget.h"
#include "mainwindow/CMacToolButton.h"
#include "settings/CProcMenu.h"

namespace {

// The program's receiver, noting every command that reaches it instead of
// running it.
class OfferedProbe : public CProcMenu
{
public:
    void PreviewPlay() override { note("PreviewPlay"); }
    void Information() override { note("Information"); }
    void FlipToFrontCover() override { note("FlipToFrontCover"); }
    void FlipToBackCover() override { note("FlipToBackCover"); }
    void FlipToOverview() override { note("FlipToOverview"); }
    void FlipToContent() override { note("FlipToContent"); }
    void FlipToFirstPage() override { note("FlipToFirstPage"); }
    void FlipToIndex() override { note("FlipToIndex"); }
    void CopyPage() override { note("CopyPage"); }
    void CopyPaste() override { note("CopyPaste"); }
    void CutPage() override { note("CutPage"); }
    void CutPaste() override { note("CutPaste"); }
    void DeletePage() override { note("DeletePage"); }
    void MovePage() override { note("MovePage"); }
    void EditRename() override { note("EditRename"); }
    void Left90() override { note("Left90"); }
    void Right90() override { note("Right90"); }
    void By180() override { note("By180"); }
    void OtherAngle() override { note("OtherAngle"); }
    void SizeChange() override { note("SizeChange"); }
    void PrintPage() override { note("PrintPage"); }
    void PrintAllPages() override { note("PrintAllPages"); }
    void BatchSelect() override { note("BatchSelect"); }
    void BatchDeselect() override { note("BatchDeselect"); }
    void SelectAll() override { note("SelectAll"); }
    void DeselectAll() override { note("DeselectAll"); }
    void CutSelection() override { note("CutSelection"); }
    void InsertPage() override { note("InsertPage"); }
    void Paste() override { note("Paste"); }
    void Annotate() override { note("Annotate"); }
    void MultiMediaObject() override { note("MultiMediaObject"); }
    void PageProperties() override { note("PageProperties"); }
    void Centerfold() override { note("Centerfold"); }
    void AutoFlipping() override { note("AutoFlipping"); }
    void WindowFrame() override { note("WindowFrame"); }
    void Exit() override { note("Exit"); }

    QStringList m_Calls;

private:
    void note(const char* command) { m_Calls << QString::fromLatin1(command); }
};

// Whether the program's receiver carries out the command itself, rather than
// leaving it to its base, whose commands do nothing.
bool offeredByProgram(const QString& command)
{
    const int own = CProcMenu::staticMetaObject.indexOfSlot(QString(command + QStringLiteral("()")).toLatin1());
    return own >= CRepMenu::staticMetaObject.methodCount();
}

// Whether a command that an item runs is carried out: the receiver's when the
// program's receiver does it itself, the window's when the window has a slot
// of that name.
bool carriedOut(const QString& command)
{
    const QByteArray signature = QString(command + QStringLiteral("()")).toLatin1();
    if (CRepMenu::staticMetaObject.indexOfSlot(signature.constData()) >= 0)
        return offeredByProgram(command);
    // A window slot may take the item's place, as a recent album's entry does.
    const QMetaObject& window = CMainFrame::staticMetaObject;
    const QByteArray name = command.toLatin1();
    for (int i = 0; i < window.methodCount(); ++i) {
        const QMetaMethod method = window.method(i);
        if (method.methodType() == QMetaMethod::Slot && method.name() == name)
            return true;
    }
    return false;
}

// Every item of a menu and of its submenus, each with the titles above it.
void offeredItems(QMenu* menu, const QString& path, QList<QPair<QString, QAction*>>& into)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QString place = path + QStringLiteral(" > ") + action->text();
        if (action->menu() != nullptr)
            offeredItems(action->menu(), place, into);
        else
            into.append({place, action});
    }
}

} // namespace

// No menu offers a command that does nothing: every item that can be chosen
// in the book's context menus reaches a command that the program's
// page-command receiver carries out, and every enabled item of the menu bar
// and toolbar button runs a command of the receiver or of the window.
class TestCommandsOffered : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // The context menus of the spread that rests open now: the book's own
    // (beside the pages), each face page's, and a list page's entry menu.
    QList<QPair<QString, QMenu*>> contextMenus(QObject* owner)
    {
        QList<QPair<QString, QMenu*>> menus;
        CCustomFlipview* view = m_Frame->m_pFlipView;
        auto* book = new QMenu;
        book->setParent(qobject_cast<QWidget*>(owner));
        view->CreatePopupMenu(book);
        menus.append({QStringLiteral("book"), book});
        const QString spread = QStringLiteral("spread %1").arg(view->m_TargetRightPage);
        for (CPageWidget* face : {view->LeftFacePageWidget(), view->RightFacePageWidget()}) {
            auto* page = face != nullptr ? qobject_cast<CP*>(face->m_Page) : nullptr;
            if (page == nullptr)
                continue;
            auto* pageMenu = new QMenu(qobject_cast<QWidget*>(owner));
            page->CreatePopupMenu(pageMenu);
            menus.append({spread + QStringLiteral(", page"), pageMenu});
            if (auto* list = qobject_cast<CIdxWidget*>(face->m_OnScreen.data())) {
                // As if its entry of the first page had been pressed.
                CBatch::m_CurSelectedContent = m_Frame->m_pOpf->GetMainContent()->GetContent(0);
                auto* entryMenu = new QMenu(qobject_cast<QWidget*>(owner));
                list->CreatePopupMenu(entryMenu);
                menus.append({spread + QStringLiteral(", list entry"), entryMenu});
            }
        }
        return menus;
    }

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }
    void init() { SetUp(); }

    void cleanup()
    {
        CBatch::Clear();
        TearDown();
    }

    // Through every spread, from the front cover to the back cover.
    void contextMenusOfferOnlyCommandsCarriedOut()
    {
        CRepMenu* own = CApplication::m_RepMenu;
        OfferedProbe probe;
        probe.m_pFlipview = m_Frame->m_pFlipView;
        CApplication::m_RepMenu = &probe;
        QVERIFY(m_Frame->OpenAlbum(PictureFolder()));
        CCustomFlipview* view = m_Frame->m_pFlipView;
        const int pages = view->m_PageCount;
        QVERIFY(pages > 4);

        QStringList offeredButNotCarriedOut;
        int tried = 0;
        QSet<QString> walked;
        for (int page = 0; page < pages + 1; page += 2) {
            view->ResetToPage(qMin(page, pages - 1));
            QWidget owner;
            for (const auto& [where, menu] : contextMenus(&owner)) {
                walked.insert(where.section(QStringLiteral(", "), -1));
                QList<QPair<QString, QAction*>> items;
                offeredItems(menu, where, items);
                for (const auto& [place, action] : items) {
                    if (!action->isEnabled())
                        continue;
                    probe.m_Calls.clear();
                    action->trigger();
                    ++tried;
                    for (const QString& command : probe.m_Calls) {
                        if (!offeredByProgram(command))
                            offeredButNotCarriedOut << place + QStringLiteral(": ") + command;
                    }
                }
            }
        }
        CApplication::m_RepMenu = own;
        QCOMPARE(walked, (QSet<QString>{QStringLiteral("book"), QStringLiteral("page"), QStringLiteral("list entry")}));
        QVERIFY(tried > 0);
        offeredButNotCarriedOut.removeDuplicates();
        QVERIFY2(offeredButNotCarriedOut.isEmpty(), qPrintable(offeredButNotCarriedOut.join(QStringLiteral("; "))));
    }

    // Through every spread, with nothing cut or copied: a submenu's title,
    // in the menu bar and in the context menus, is enabled only while one of
    // its items is, so that none opens onto nothing to choose. Each menu of
    // the bar is looked at as its opening leaves it.
    void aSubmenuOpensOnlyOntoAnItemToChoose()
    {
        CRepMenu* own = CApplication::m_RepMenu;
        OfferedProbe probe;
        probe.m_pFlipview = m_Frame->m_pFlipView;
        CApplication::m_RepMenu = &probe;
        QStringList emptyButEnabled;
        QSet<QString> titlesOff;
        const auto look = [&](QMenu* menu, const QString& where, auto&& self) -> void {
            for (QAction* action : menu->actions()) {
                QMenu* submenu = action->menu();
                if (submenu == nullptr)
                    continue;
                const int id = m_Frame->m_MenuActions.key(action, -1);
                const bool enabled = action->isEnabled();
                if (id > 0 && enabled)
                    m_Frame->SetMenuState(id);
                const QString place = where + QStringLiteral(" > ") + submenu->title();
                if (enabled && !CRepMenu::AnyItemEnabled(submenu))
                    emptyButEnabled << place;
                if (!enabled)
                    titlesOff.insert(place.section(QRegularExpression(QStringLiteral("(: |, )")), -1));
                self(submenu, where + QStringLiteral(" > ") + submenu->title(), self);
            }
        };

        // Without an album, nothing of the Flip To and Options menus can be
        // chosen.
        m_Frame->InitializeMenuState();
        for (QAction* top : m_Frame->menuBar()->actions()) {
            if (top->menu() != nullptr && top->isEnabled() && !CRepMenu::AnyItemEnabled(top->menu()))
                emptyButEnabled << QStringLiteral("no album: ") + top->text();
        }

        QVERIFY(m_Frame->OpenAlbum(PictureFolder()));
        CCustomFlipview* view = m_Frame->m_pFlipView;
        const int pages = view->m_PageCount;
        for (int page = 0; page < pages + 1; page += 2) {
            view->ResetToPage(qMin(page, pages - 1));
            const QString spread = QStringLiteral("spread %1: ").arg(view->m_TargetRightPage);
            m_Frame->InitializeMenuState();
            for (QAction* top : m_Frame->menuBar()->actions()) {
                if (top->menu() == nullptr || !top->isEnabled())
                    continue;
                const int id = m_Frame->m_MenuActions.key(top, -1);
                if (id > 0)
                    m_Frame->SetMenuState(id);
                look(top->menu(), spread + top->text().remove(QLatin1Char('&')), look);
            }
            QWidget owner;
            for (const auto& [where, menu] : contextMenus(&owner))
                look(menu, where, look);
        }
        CApplication::m_RepMenu = own;
        emptyButEnabled.removeDuplicates();
        QVERIFY2(emptyButEnabled.isEmpty(), qPrintable(emptyButEnabled.join(QStringLiteral("; "))));
        // The walk met titles that had to go off.
        for (const char* title : {"page > Edit", "page > Batch", "View > Information"})
            QVERIFY2(titlesOff.contains(QString::fromLatin1(title)), title);
    }

    // Through every spread, with each menu and submenu brought up to date
    // as it is when opened.
    void menuBarAndToolbarOfferOnlyCommandsCarriedOut()
    {
        QVERIFY(m_Frame->OpenAlbum(PictureFolder()));
        CCustomFlipview* view = m_Frame->m_pFlipView;
        const int pages = view->m_PageCount;
        QStringList offeredButNotCarriedOut;
        int items = 0;
        for (int page = 0; page < pages + 1; page += 2) {
            view->ResetToPage(qMin(page, pages - 1));
            for (int id : std::as_const(m_Frame->m_MenuIdList))
                m_Frame->SetMenuState(id);
            m_Frame->setToolBarState();
            QList<QPair<QString, QAction*>> entries;
            for (QAction* top : m_Frame->menuBar()->actions()) {
                if (top->menu() != nullptr)
                    offeredItems(top->menu(), top->text(), entries);
            }
            QList<QPair<QString, QObject*>> offered;
            for (const auto& [place, action] : std::as_const(entries))
                offered.append({place, action});
            for (CMacToolButton* button : std::as_const(m_Frame->m_ToolButtonList))
                offered.append({QStringLiteral("toolbar > ") + button->objectName(), button});
            for (const auto& [place, entry] : std::as_const(offered)) {
                const QStringList commands = CRepMenu::EntryCommands(entry);
                items += commands.isEmpty() ? 0 : 1;
                const bool enabled = entry->property("enabled").toBool();
                for (const QString& command : commands) {
                    if (enabled && !carriedOut(command))
                        offeredButNotCarriedOut << place + QStringLiteral(": ") + command;
                }
            }
        }
        // The menu bar's items and the sixteen buttons name their commands.
        QVERIFY(items > 16);
        offeredButNotCarriedOut.removeDuplicates();
        QVERIFY2(offeredButNotCarriedOut.isEmpty(), qPrintable(offeredButNotCarriedOut.join(QStringLiteral("; "))));
    }
};

BREVADO_TEST_CLASS(TestCommandsOffered)

#include "tst_commandsoffered.moc"
