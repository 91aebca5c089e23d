/*
 * Runs the automatic page flipping of the open album and shows its flipping control. A start
 * silences the album's flip sound, replaces the previous flipper with a new one and sets the
 * auto-flip bit in the view's mouse-down tracking; a stop clears that bit and gives the sound
 * back. A tracked mouse down ends the run through CheckAutoFlip, which also toggles the main
 * window's button.
 */
#include "filecommands/CMainFrameImp.h"

#include <QWidget>

#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "filecommands/COptions.h"
#include "filecommands/TAutoFlipProc.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CPageWidget.h"

namespace {

constexpr int autoFlipDefaultInterval = 3000;

} // namespace

void CMainFrameImp::impExecAutoFlip(int middleX, int firstPage, int pageLimit, int currentPage)
{
    if (m_pView == nullptr)
        return;
    CFlipdoc* document = m_pView->GetFlipdoc();
    // These values stand when the view has no document to read options from.
    int interval = autoFlipDefaultInterval;
    int direction = 1;
    int endAction = 2;
    if (document != nullptr) {
        // A start after a start without a stop keeps the album's own sound.
        if (!m_SavedFlipSound.has_value())
            m_SavedFlipSound = document->m_FlipSound;
        document->m_FlipSound = 0;
        COptions::GetAutoFlipOpts(document, direction, endAction, interval);
    }

    const TAutoFlipRecord record = TAutoFlipProc::StartRecord(firstPage, pageLimit, currentPage, direction, endAction);
    // A flipper stopped by CheckAutoFlip is still allocated here; deleting null on a first start
    // does nothing.
    delete m_AutoFlip;
    m_AutoFlip = new TAutoFlipProc(m_MainFrame, m_pView, middleX, interval, record);
    m_pView->m_TrackMouseDown |= CCustomFlipview::TrackAutoFlip;
    m_AutoFlip->Play();
}

void CMainFrameImp::StopAutoFlip(bool deleteFlipper)
{
    if (m_AutoFlip != nullptr)
        m_AutoFlip->Stop();
    if (m_pView != nullptr) {
        m_pView->m_TrackMouseDown &= ~CCustomFlipview::TrackAutoFlip;
        m_pView->m_MouseDownTracked &= ~CCustomFlipview::TrackAutoFlip;
    }
    if (deleteFlipper) {
        delete m_AutoFlip;
        m_AutoFlip = nullptr;
    }
    // Without a saved sound, as on a second stop in a row, the album's current sound is left
    // alone.
    if (!m_SavedFlipSound.has_value())
        return;
    if (CFlipdoc* document = m_pView != nullptr ? m_pView->GetFlipdoc() : nullptr)
        document->m_FlipSound = *m_SavedFlipSound;
    // Emptied even when no document took the sound back, so the next start saves afresh.
    m_SavedFlipSound.reset();
}

int CMainFrameImp::CheckAutoFlip()
{
    if (m_MainFrame == nullptr || m_pDocument == nullptr || m_pView == nullptr)
        return 0;
    if ((m_pView->m_MouseDownTracked & CCustomFlipview::TrackAutoFlip) == 0)
        return 0;
    // This also clears the tracked bit, so one mouse down is not answered twice.
    StopAutoFlip(false);
    m_MainFrame->ToggleAutoFlipButton();
    return 1;
}

void CMainFrameImp::impOptionsAutoFlipping()
{
    if (m_MainFrame == nullptr || m_pDocument == nullptr)
        return;
    COptions::EditAutoFlipOption(m_pDocument->GetFlipdoc(), m_MainFrame);
}

void CMainFrameImp::impFlippingControl()
{
    if (m_MainFrame == nullptr || m_pDocument == nullptr || m_pView == nullptr)
        return;
    const CPageWidget* face = m_pView->FirstFacePageWidget();
    IContent* content = face != nullptr ? face->Content() : nullptr;
    CFlipdoc* document = m_pView->GetFlipdoc();
    if (content == nullptr || document == nullptr)
        return;
    const int current = document->GetPageNoOfContent(content);

    // Made on first use, then reused with its page count and current page updated.
    if (m_FlippingControl.isNull())
        m_FlippingControl = m_MainFrame->MakeFlippingControl();
    QWidget* control = m_FlippingControl;
    if (control == nullptr)
        return;
    control->setFixedSize(control->size());
    m_MainFrame->SetFlippingControlPage(control, m_pView->m_PageCount, current);
    // At the top of the window's client area, centred over it.
    const QWidget* window = m_MainFrame->Window();
    if (window != nullptr) {
        const QRect client = window->geometry();
        // With client left 100 and width 800, a control 300 wide lands at 100 + 500 / 2 = 350.
        control->move(client.left() + (client.width() - control->width()) / 2, client.top());
    }
    control->show();
}
