#include "mainwindow/CMainFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "Kernel/CustomEvents.h"
#include "Kernel/platform/IPrompter.h"
#include "document/CFlipdoc.h"
#include "filecommands/CMainFrameImp.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CPageWidget.h"
#include "tools/frmAutoFlippingOption.h"
#include "tools/frmFlippingControl.h"

void CMainFrame::slotToolsAutoFlipping()
{
    ToggleAutoFlipButton();
    QCoreApplication::postEvent(this, new QEvent(CustomEvent::SwitchAutoFlip));
}

void CMainFrame::ProcessAutoFlipping()
{
    if (m_pImp == nullptr || m_pFlipView == nullptr)
        return;
    if (m_AutoFlip == 0) {
        m_pImp->StopAutoFlip(true);
        return;
    }
    // The pointer's side is told against the middle of the book view.
    const int middleX = m_pFlipView->mapTo(this, QPoint(0, 0)).x() + m_pFlipView->width() / 2;
    CPageWidget* face = m_pFlipView->FirstFacePageWidget();
    int current = 0;
    if (face != nullptr) {
        IContent* content = face->Content();
        CFlipdoc* document = m_pFlipView->GetFlipdoc();
        // A page without content starts nothing; the switch stays on.
        if (content == nullptr || document == nullptr)
            return;
        current = document->GetPageNoOfContent(content);
    }
    m_pImp->impExecAutoFlip(middleX, 0, m_pFlipView->m_PageCount, current);
}

int CMainFrame::CheckAutoFlip()
{
    if (m_AutoFlip == 0 || m_pImp == nullptr)
        return 0;
    const int stopped = m_pImp->CheckAutoFlip();
    // ToggleAutoFlipButton has turned the switch off already, unless the
    // toolbar has no button 14 to show it.
    if (stopped == 1)
        m_AutoFlip = 0;
    return stopped;
}

void CMainFrame::AutoFlipSwitchOff()
{
    if (m_AutoFlip != 0)
        ToggleAutoFlipButton();
    // Off also without button 14 to show it.
    m_AutoFlip = 0;
}

bool CMainFrame::AskAutoFlipOptions(int& direction, int& endAction, int& interval)
{
    frmAutoFlippingOption dialog(nullptr, nullptr, true);
    dialog.setDirection(direction);
    dialog.setActionMode(endAction);
    dialog.setInterval(interval);
    dialog.setFixedSize(dialog.size());
    if (Prompter().askForm(dialog, IPrompter::Icon::NoIcon, dialog.windowTitle(),
                           {dialog.btnOK->text(), dialog.btnCancel->text()}, {1, 0})
        != 1)
        return false;
    direction = dialog.getDirection();
    endAction = dialog.getActionMode();
    interval = dialog.getInterval();
    return true;
}

QWidget* CMainFrame::MakeFlippingControl()
{
    // It floats over the window without holding it: the book still turns
    // by hand and by key, and the control follows those turns.
    return new frmFlippingControl(this, nullptr, false);
}

void CMainFrame::FollowFlippingControl()
{
    auto* flipping = m_pImp != nullptr ? qobject_cast<frmFlippingControl*>(m_pImp->m_FlippingControl.data()) : nullptr;
    if (flipping == nullptr || !flipping->isVisible() || m_pFlipView == nullptr)
        return;
    // The page the control shows when the command opens it: the first face
    // page's.
    const CPageWidget* face = m_pFlipView->FirstFacePageWidget();
    IContent* content = face != nullptr ? face->Content() : nullptr;
    CFlipdoc* document = m_pFlipView->GetFlipdoc();
    if (content == nullptr || document == nullptr)
        return;
    flipping->FollowPage(document->GetPageNoOfContent(content), m_pFlipView->m_PageCount);
}

void CMainFrame::SetFlippingControlPage(QWidget* control, int count, int current)
{
    auto* flipping = qobject_cast<frmFlippingControl*>(control);
    if (flipping == nullptr)
        return;
    flipping->sclbarControl->setMaximum(count - 1);
    flipping->setMainWindow(this, m_pFlipView);
    flipping->sclbarControl->setValue(current);
    flipping->m_CurrentPage = current;
    flipping->lblPageNum->setText(QString::asprintf("%d", current));
    flipping->SetToolButtons();
}
