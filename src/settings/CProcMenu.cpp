#include "settings/CProcMenu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPoint>
#include <QPrinter>

#include "Kernel/platform/IPrompter.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CP.h"
#include "flipview/CPageWidget.h"
#include "flipview/CPgWidget.h"
#include "model/CBatch.h"
#include "model/IContent.h"
#include "settings/CommandsNotBuilt.h"

CProcMenu::CProcMenu() = default;

CProcMenu::~CProcMenu() = default;

bool CProcMenu::Serves(const QString& command) const
{
    return CommandBuilt(command) && CRepMenu::Serves(command);
}

void CProcMenu::Paste()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    const QString marker = QGuiApplication::clipboard()->text().toLower();
    if (marker != QLatin1String("copy image"))
        return;
    // The target is the on-screen widget itself, or the page widget of a
    // face page whose on-screen widget takes the paste.
    auto* target = qobject_cast<CPgWidget*>(m_pTargetPageWidget);
    if (target == nullptr) {
        if (auto* face = qobject_cast<CPageWidget*>(m_pTargetPageWidget))
            target = qobject_cast<CPgWidget*>(face->m_OnScreen.data());
    }
    if (target != nullptr)
        target->Paste();
}

void CProcMenu::PrintPage()
{
    const int page = PageToPrint();
    if (page < 0)
        return;
    QPrinter printer(QPrinter::PrinterResolution);
    if (!Prompter().printDialog(m_pMainFrame, printer))
        return;
    // The page fills the printable area as far as its proportions allow.
    QPoint origin(0, 0);
    if (!PriPrintPage(page, page, printer, printer.width(), printer.height(), origin))
        ReportPrintFailure(m_pMainFrame, printer);
}

int CProcMenu::PageToPrint() const
{
    CPageWidget* current = m_pFlipview != nullptr ? m_pFlipview->m_pCommandPageWidget : nullptr;
    // The command page of an earlier menu may have gone with its spread: only
    // a face page is sure to be there.
    const bool face = current != nullptr
                      && (current == m_pFlipview->LeftFacePageWidget() || current == m_pFlipview->RightFacePageWidget());
    if (face && current->m_Page != nullptr)
        return current->m_Page->m_PageNo;
    if (CBatch::m_CurSelectedContent != nullptr)
        return CBatch::m_CurSelectedContent->getAuxData();
    return -1;
}
