#ifndef BREVADO_SETTINGS_CPROCMENU_H
#define BREVADO_SETTINGS_CPROCMENU_H

#include "flipview/CRepMenu.h"

class QWidget;

// The one page-command receiver of the program (CApplication::m_RepMenu),
// made by the main window. So far it pastes the item clipboard and prints one
// page: the other page commands (turning to the special pages, the page
// clipboard, deletion, insertion, rotating and resizing page pictures, page
// properties) arrive with the page-command step, each leaving the list of
// commands not built yet as it does.
class CProcMenu : public CRepMenu
{
    Q_OBJECT

public:
    CProcMenu();
    ~CProcMenu() override;

    CProcMenu(const CProcMenu&) = delete;
    CProcMenu& operator=(const CProcMenu&) = delete;

    // The main window; not owned.
    QWidget* m_pMainFrame = nullptr;

    // A command it declares itself, once off the list of commands not built
    // yet.
    bool Serves(const QString& command) const override;

public slots:
    // Pastes by what the system clipboard says was copied last: "Copy
    // Image" pastes the item clipboard into the page the last menu was
    // opened on. The page lists' pastes are not here yet.
    void Paste() override;
    // Prints the page the command is aimed at (the book view's command page,
    // else the first page of the aimed content) on one printer page, after
    // the print dialog; a printer that cannot print is reported. Without a
    // page nothing is asked.
    void PrintPage() override;

private:
    // The page number PrintPage prints; -1 for none.
    int PageToPrint() const;
};

#endif
