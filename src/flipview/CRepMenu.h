#ifndef BREVADO_FLIPVIEW_CREPMENU_H
#define BREVADO_FLIPVIEW_CREPMENU_H

#include <functional>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

class CCustomFlipview;
class IContent;
class QAction;
class QImage;
class QMenu;
class QPrinter;
class QWidget;

// The one receiver of every page and book command of the menus: the book's
// context menu, the page menus and the index entries' menus connect their
// items to its slots, by name. It keeps the book view and the page widget the
// last menu was opened on, and the helpers the commands share. The slots are
// empty here; the program's command object overrides them all.
class CRepMenu : public QObject
{
    Q_OBJECT

public:
    CRepMenu();
    ~CRepMenu() override;

    CRepMenu(const CRepMenu&) = delete;
    CRepMenu& operator=(const CRepMenu&) = delete;

    // The file a content refers to; "" for a content without one.
    QString getUrl(IContent* content);
    // The target page widget when it is an index page's widget; else null.
    QObject* getIdxWidget();
    // Prints the album pages first .. last, one printer page each, into a
    // rectangle of width x height at origin. A page that cannot be printed
    // alone (outside the album, the second half of a centerfold) takes no
    // printer page; an aborted printer stops before the next page. False
    // when the printer could not begin or finish the job, with the system's
    // reason in errorString when there is one; a file printed into is then
    // left as it was (CPrintJob).
    bool PriPrintPage(int first, int last, QPrinter& printer, int width, int height, QPoint& origin,
                      QString* errorString = nullptr);
    // Tells the user that the printer chosen could not print (a queue that
    // refuses the job, a file that cannot be written), with the system's
    // reason when there is one.
    static void ReportPrintFailure(QWidget* parent, const QPrinter& printer, const QString& reason = QString());

    // Lets the user print one picture file with the photo-print dialog; a
    // file that cannot be read is handed over as an empty picture.
    void PrintImage(const QString& file);
    // How the photo-print dialog is run: the program's start-up sets it, tests
    // replace it. Nothing runs without one.
    using PhotoPrintRunner = std::function<void(QPrinter& printer, QImage& picture)>;
    static void SetPhotoPrintRunner(PhotoPrintRunner runner);

    // Whether this receiver carries out the command of that slot name
    // (without the parentheses): the commands here are empty, so only those
    // whose slot a derived receiver declares itself.
    virtual bool Serves(const QString& command) const;

    // Adds a menu item that calls the program's receiver's slot of that name
    // (without the parentheses), enabled when asked and a receiver exists
    // that carries the command out.
    static QAction* AddCommandItem(QMenu* menu, const QString& text, const char* slot, bool enabled);
    // The commands a menu item or button runs, by slot name (the receiver's,
    // and the main window's for its own items), kept on the item so that
    // whether it is offered can be checked against the receiver that would
    // run it.
    static void SetEntryCommands(QObject* entry, const QStringList& commands);
    static QStringList EntryCommands(const QObject* entry);
    // Empties a menu of its items and of the submenus it made before.
    static void ClearMenu(QMenu* menu);
    // Whether one item of menu, other than a separator, is enabled.
    static bool AnyItemEnabled(const QMenu* menu);
    // Disables each submenu title of a filled menu whose items are all
    // disabled, deepest first, so that no title opens onto nothing to
    // choose; a title whose items are all off counts as off for its parent.
    static void SettleSubmenuTitles(QMenu* menu);

    // What a context menu was opened on, kept by its items: the aimed
    // content (CBatch::m_CurSelectedContent) of the moment it was built,
    // watched. A menu stays open while events run, so the album can lose
    // that page (or close) before an item is chosen.
    struct MenuAim
    {
        IContent* m_Content = nullptr;
        QPointer<QObject> m_ContentObject;
    };
    // The aim of the menu being built now.
    static MenuAim CurrentAim();
    // Whether the page a menu was opened on is still there: its content lives
    // and still lies in the album the book view shows (any living content,
    // without a book view). A menu aimed at no page always holds.
    bool AimHolds(const MenuAim& aim) const;

    // Gives the album's ordinary pages first .. last (-1: the last one) the
    // centerfold flag, resets the book view from them and marks the album
    // modified, through CenterfoldPages.
    void Centerfold(bool centerfold, int first, int last) { CenterfoldPages(centerfold, first, last); }

    // Not owned.
    CCustomFlipview* m_pFlipview = nullptr;
    // The on-screen page widget (or index page widget) the last menu was
    // opened on; null for the book's own menu, and once that widget is gone.
    QPointer<QObject> m_pTargetPageWidget;

protected:
    // What Centerfold(bool, int, int) does; empty here, like the slots. A
    // name of its own, so that a receiver overriding the slot Centerfold()
    // does not hide it.
    virtual void CenterfoldPages(bool centerfold, int first, int last);

public slots:
    virtual void PreviewPlay();
    virtual void Information();
    virtual void FlipToFrontCover();
    virtual void FlipToBackCover();
    virtual void FlipToOverview();
    virtual void FlipToContent();
    virtual void FlipToFirstPage();
    virtual void FlipToIndex();
    virtual void CopyPage();
    virtual void CopyPaste();
    virtual void CutPage();
    virtual void CutPaste();
    virtual void DeletePage();
    virtual void MovePage();
    virtual void EditRename();
    virtual void Left90();
    virtual void Right90();
    virtual void By180();
    virtual void OtherAngle();
    virtual void SizeChange();
    virtual void PrintPage();
    virtual void PrintAllPages();
    virtual void BatchSelect();
    virtual void BatchDeselect();
    virtual void SelectAll();
    virtual void DeselectAll();
    virtual void CutSelection();
    virtual void InsertPage();
    virtual void Paste();
    virtual void Annotate();
    virtual void MultiMediaObject();
    virtual void PageProperties();
    virtual void Centerfold();
    virtual void AutoFlipping();
    virtual void WindowFrame();
    virtual void Exit();
};

#endif
