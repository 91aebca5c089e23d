#include "mainwindow/CMainFrame.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include "Kernel/CApplication.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CRepMenu.h"
#include "mainwindow/CMacToolButton.h"
#include "mainwindow/CToolBar.h"
#include "model/IContent.h"
#include "model/IPluginPageFactory.h"
#include "model/PageMediaTypes.h"
#include "pagekinds/CPluginPageWidget.h"

QHash<QString, QPixmap> g_intImageList;

namespace {

// The command a button runs: its slot's name, without the mark the slot's
// signature text begins with and the parentheses it ends with.
QString toolbarCommandOf(const char* slot)
{
    QString name = QString::fromLatin1(slot + 1);
    name.chop(2);
    return name;
}

// The names of the sixteen buttons in toolbar order, with their pictures'
// sizes: the one-page buttons are half tiles.
struct ToolbarPicture
{
    const char* m_Name;
    int m_Width;
};

const ToolbarPicture toolbarPictures[] = {
    {"New", 40},       {"Open", 40},      {"Folder", 40},     {"CopyFrom", 40},
    {"CopyL", 20},     {"CopyR", 20},     {"Paste", 40},      {"InsertL", 20},
    {"InsertR", 20},   {"AnnotateL", 20}, {"AnnotateR", 20},  {"Overview", 40},
    {"Audio", 40},     {"Autoflip", 40},  {"Select", 40},     {"Burn", 40},
};

constexpr int toolbarPictureHeight = 40;
const char* const toolbarStateSuffixes[] = {"_Inactive", "_Active", "_Clicked"};

constexpr int toolbarFirstAlbumButton = 4;
constexpr int toolbarLastAlbumButton = 15;
constexpr int toolbarCopyFromButton = 4;
constexpr int toolbarPasteButton = 7;
constexpr int toolbarOverviewButton = 12;
constexpr int toolbarAudioButton = 13;
constexpr int toolbarAutoFlipButton = 14;
constexpr int toolbarSelectButton = 15;
// The buttons that work on one face page: copy it, put a picture on it,
// put an annotation on it.
constexpr int toolbarLeftPageButtons[] = {5, 8, 10};
constexpr int toolbarRightPageButtons[] = {6, 9, 11};

// Whether the page buttons work on a face page: one of the album's own pages
// (not a cover or special page) resting on the spread, of the free-form or
// picture kind.
bool toolbarServesPage(const CMainFrame& frame, CPageWidget* face)
{
    const auto* page = qobject_cast<CPluginPageWidget*>(face);
    if (page == nullptr || page->m_OnScreen.isNull() || frame.m_pOpf == nullptr)
        return false;
    IPluginPageFactory* kind = page->PageFactory();
    IContent* content = page->Content();
    if (kind == nullptr || content == nullptr)
        return false;
    IContent* parent = nullptr;
    content->ContentIndex(parent);
    return parent == frame.m_pOpf->GetMainContent() && kind->GetSupportedMime() == kPtkMediaType;
}

} // namespace

void InitToolbarImageData()
{
    g_intImageList.clear();
    for (const ToolbarPicture& entry : toolbarPictures) {
        for (const char* suffix : toolbarStateSuffixes) {
            const QString key = QLatin1String(entry.m_Name) + QLatin1String(suffix);
            const QString file = QStringLiteral("System/Toolbar/%1.png").arg(key);
            QPixmap picture(file);
            if (picture.isNull()) {
                qWarning("InitToolbarImageData: cannot read %s", qPrintable(file));
                picture = QPixmap(entry.m_Width, toolbarPictureHeight);
                picture.fill(QColor(200, 200, 200));
            }
            g_intImageList.insert(key, picture);
        }
    }
}

void ClearToolbarImageData()
{
    g_intImageList.clear();
}

void CMainFrame::setupToolBar()
{
    struct Row
    {
        const char* m_Name;
        const char* m_Text;
        QObject* m_Receiver;
        const char* m_Slot;
        bool m_Momentary;
    };
    QObject* const window = this;
    QObject* const pages = CApplication::m_RepMenu;
    const Row rows[] = {
        {"New", "Create a new book", window, SLOT(slotFileNew()), true},
        {"Open", "Open a book", window, SLOT(slotFileOpen()), true},
        {"Folder", "Open a folder", window, SLOT(slotFolderOpen()), true},
        {"CopyFrom", "Copy file from...", window, SLOT(slotFolderCopyFrom()), true},
        {"CopyL", "Copy left page", window, SLOT(slotEditLeftPageCopy()), true},
        {"CopyR", "Copy right page", window, SLOT(slotEditRightPageCopy()), true},
        {"Paste", "Paste page", window, SLOT(slotEditPaste()), true},
        {"InsertL", "Insert image object on left page", window, SLOT(slotLeftPageMultiMediaObject()), true},
        {"InsertR", "Insert image object on right page", window, SLOT(slotRightPageMultiMediaObject()), true},
        {"AnnotateL", "Insert annotation on left page", window, SLOT(slotEditLeftPageAnnotation()), true},
        {"AnnotateR", "Insert annotation on right page", window, SLOT(slotEditRightPageAnnotation()), true},
        {"Overview", "Flip to overview", pages, SLOT(FlipToOverview()), true},
        {"Audio", "Enable or disable background music", window, SLOT(slotAudio()), false},
        {"Autoflip", "Auto flipping", window, SLOT(slotToolsAutoFlipping()), false},
        {"Select", "Select objects", window, SLOT(slotEditSelectObjects()), false},
        {"Burn", "Burn CD", window, SLOT(slotCreateAlbumCD()), true},
    };

    int number = 0;
    for (const Row& row : rows) {
        ++number;
        const QString name = QLatin1String(row.m_Name);
        const QString text = QLatin1String(row.m_Text);
        auto* button = new CMacToolButton(this, name, g_intImageList.value(name + QLatin1String("_Active")), text,
                                          text, row.m_Receiver, row.m_Slot, m_pToolBar, nullptr, row.m_Momentary);
        CRepMenu::SetEntryCommands(button, QStringList{toolbarCommandOf(row.m_Slot)});
        // Nothing to copy or paste before a page has been shown.
        if (number >= 5 && number <= 7)
            button->setEnabled(false);
        // A button is offered only while the command behind it is.
        if (!EntryOffered(button)) {
            button->setEnabled(false);
            button->setToolButton(0);
        }
        m_ToolButtonList.insert(number, button);
    }
}

void CMainFrame::setToolBarState()
{
    if (m_pFlipView == nullptr)
        return;
    // A state of -1 keeps the picture the button shows. A button whose
    // command is not offered (EntryOffered) is disabled and inactive
    // whatever its rule says, rather than offering a command that does
    // nothing.
    auto show = [this](int number, int state, bool enabled) {
        CMacToolButton* button = m_ToolButtonList.value(number);
        if (button == nullptr)
            return;
        if (!EntryOffered(button)) {
            state = 0;
            enabled = false;
        }
        if (state >= 0)
            button->setToolButton(state);
        button->setEnabled(enabled);
    };

    // New, Open, Folder and Burn are never changed here.
    if (!AlbumOpen()) {
        for (int number = toolbarFirstAlbumButton; number <= toolbarLastAlbumButton; ++number)
            show(number, 0, false);
        return;
    }

    show(toolbarCopyFromButton, 1, true);
    show(toolbarOverviewButton, 1, true);
    // An enabled switch button keeps its picture: the switch's own command
    // shows it held while the switch is on.
    for (int number : {toolbarAutoFlipButton, toolbarSelectButton}) {
        const CMacToolButton* button = m_ToolButtonList.value(number);
        show(number, button != nullptr && button->isEnabled() ? -1 : 1, true);
    }
    show(toolbarAudioButton, AlbumMusicShown() ? 2 : 1, true);

    const bool left = toolbarServesPage(*this, m_pFlipView->LeftFacePageWidget());
    for (int number : toolbarLeftPageButtons)
        show(number, left ? 1 : 0, left);
    const bool right = toolbarServesPage(*this, m_pFlipView->RightFacePageWidget());
    for (int number : toolbarRightPageButtons)
        show(number, right ? 1 : 0, right);

    const bool paste = PasteOffered();
    show(toolbarPasteButton, paste ? 1 : 0, paste);
}

void CMainFrame::setMenuToolBarState()
{
    setToolBarState();
    InitializeMenuState();
    if (m_pImp != nullptr)
        m_pImp->DrawBatchSelectImage();
}

void CMainFrame::FileRunChanged()
{
    RunsChanged();
}

void CMainFrame::RunsChanged()
{
    if ((m_pImp != nullptr && m_pImp->FileRunActive()) || PictureBatchRuns()) {
        for (QAction* entry : findChildren<QAction*>()) {
            if (entry->isEnabled() && !EntryOffered(entry)) {
                entry->setEnabled(false);
                m_WaitingForRun << entry;
            }
        }
        for (CMacToolButton* button : std::as_const(m_ToolButtonList)) {
            if (button->isEnabled() && !EntryOffered(button)) {
                m_ButtonsWaitingForRun << qMakePair(QPointer<CMacToolButton>(button), button->m_State);
                button->setToolButton(0);
                button->setEnabled(false);
            }
        }
    } else {
        for (const QPointer<QAction>& entry : std::as_const(m_WaitingForRun)) {
            if (!entry.isNull())
                entry->setEnabled(EntryOffered(entry));
        }
        m_WaitingForRun.clear();
        for (const auto& [button, state] : std::as_const(m_ButtonsWaitingForRun)) {
            if (!button.isNull() && EntryOffered(button)) {
                button->setToolButton(state);
                button->setEnabled(true);
            }
        }
        m_ButtonsWaitingForRun.clear();
    }
    // The rules then say what they say of the entries they govern, submenus
    // included; the album's buttons follow their own.
    for (const int id : std::as_const(m_MenuIdList))
        SetMenuState(id);
    setMenuToolBarState();
}

void CMainFrame::ToggleAutoFlipButton()
{
    CMacToolButton* button = m_ToolButtonList.value(toolbarAutoFlipButton);
    if (button == nullptr)
        return;
    m_AutoFlip ^= 1;
    button->setToolButton(m_AutoFlip == 0 ? 1 : 2);
}
