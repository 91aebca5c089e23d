// The album's background-music switch with its toolbar button and music
// thread, and the three commands of the Help menu.

#include "mainwindow/CMainFrame.h"

#include <QDir>
#include <QPointer>
#include <QString>

#include "Kernel/CAudioPlay.h"
#include "Kernel/CIniFile.h"
#include "Kernel/ConfigFile.h"
#include "Kernel/Launching.h"
#include "Kernel/platform/IPrompter.h"
#include "document/CFlipdoc.h"
#include "mainwindow/CMacToolButton.h"
#include "model/CAttributeItem.h"
#include "tools/frmAbout.h"

namespace {

constexpr int musicAudioButton = 13;

// Button 13 shows the music: held while it is on and has something to play.
// A disabled button is enabled first; a missing one is skipped.
void musicShowSwitch(CMacToolButton* button, bool on)
{
    if (button == nullptr)
        return;
    button->setToolButton(on ? 2 : 1);
    if (!button->isEnabled())
        button->setEnabled(true);
}

CMiscellaneous* musicSettings(const CMainFrame& frame)
{
    CFlipdoc* document = frame.BookDocument();
    return document != nullptr ? document->m_Miscellaneous : nullptr;
}

} // namespace

const char* const CMainFrame::kMoreInformationAddress = "https://example.org/brevado/";
const char* const CMainFrame::kHelpContentsPage = "Contents.htm";

// ---------------------------------------------------------------- music

void CMainFrame::StopAudioPlay()
{
    CAudioPlay::End(m_pAudioPlay);
}

void CMainFrame::StartAudioPlay()
{
    StopAudioPlay();
    CMiscellaneous* settings = musicSettings(*this);
    if (settings == nullptr || !settings->m_BackgroundMusic || settings->m_MusicFiles.isEmpty())
        return;
    QStringList list = settings->m_MusicFiles;
    m_pAudioPlay = new CAudioPlay(&list);
    m_pAudioPlay->start();
}

void CMainFrame::setAudioEnabled()
{
    CMacToolButton* button = m_ToolButtonList.value(musicAudioButton);
    if (AlbumMusicOn()) {
        musicShowSwitch(button, AlbumMusicShown());
        StartAudioPlay();
    } else {
        musicShowSwitch(button, false);
        StopAudioPlay();
    }
    InitializeMenuState();
}

void CMainFrame::slotAudio()
{
    CMacToolButton* button = m_ToolButtonList.value(musicAudioButton);
    // The switch is the album's setting, but turning it over does not mark
    // the album modified.
    if (CMiscellaneous* settings = musicSettings(*this)) {
        if (settings->m_BackgroundMusic) {
            settings->m_BackgroundMusic = false;
            musicShowSwitch(button, false);
            StopAudioPlay();
        } else {
            settings->m_BackgroundMusic = true;
            musicShowSwitch(button, AlbumMusicShown());
            StartAudioPlay();
        }
    }
    InitializeMenuState();
}

// ---------------------------------------------------------------- Help

QString CMainFrame::MoreInformationAddress()
{
    QString address;
    CIniFile().GetPrivateProfileString(QStringLiteral("Help"), QStringLiteral("more_information"),
                                       QString::fromLatin1(kMoreInformationAddress), address, GetConfigFile());
    address = address.trimmed();
    return address.isEmpty() ? QString::fromLatin1(kMoreInformationAddress) : address;
}

void CMainFrame::slotHelpContents()
{
    // The browser shows what it shows for a missing page; nothing is said here.
    LaunchIE(QDir::currentPath() + QStringLiteral("/System/Help/") + QString::fromLatin1(kHelpContentsPage));
}

void CMainFrame::slotHelpMoreInformation()
{
    OpenUrl(MoreInformationAddress(), false);
}

void CMainFrame::slotHelpAbout()
{
    // Held by a guard: should the window go while the box runs, the box goes
    // with it.
    QPointer<frmAbout> about = new frmAbout(this, nullptr, true);
    about->setFixedSize(about->size());
    // A press anywhere closes it; it has no buttons of its own.
    Prompter().askForm(*about, IPrompter::Icon::Information, frmAbout::ShownBuildText(), {QStringLiteral("OK")},
                       {1});
    delete about;
}
