// The preferences command of the page-command receiver: running the
// preferences dialog and applying what it edited to the open album.
#include "settings/CProcMenu.h"

#include <QtGlobal>

#include "Kernel/CCache.h"
#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "document/CPageBackgroundMgr.h"
#include "document/IAlbumWindow.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFlipObserver.h"
#include "flipview/CP.h"
#include "flipview/CPageWidget.h"
#include "model/CAttributeItem.h"
#include "model/CBookSettings.h"
#include "model/CContent.h"
#include "model/IContent.h"
#include "settings/CMacAttributeSet.h"
#include "settings/CMacImageNumber.h"
#include "settings/CMacMaxActivePages.h"
#include "settings/CMoreOptions.h"
#include "settings/SettingKeys.h"

namespace {

// Copies value into the album's setting, made by make when the album has
// none; a setting the copy refuses is dropped.
template <typename Item, typename Make>
void prefsStore(Item*& setting, Item* value, Make make)
{
    // The pointer is taken by reference, so a new item, and the null after a refused copy, both
    // land in the document's own field.
    if (setting == nullptr)
        setting = make();
    if (!CBookSettings::SetAttribute(setting, value))
        setting = nullptr;
}

CBackground* prefsNewBackground()
{
    // 2 is the "no colour" value, so the item starts with neither colour nor picture until the
    // copy fills it.
    return new CBackground(eNo, 2, QString(), true);
}

// Whether a background differs in what shows: colour or picture (the tiled
// flag alone does not count). An album without the setting differs.
bool prefsLookChanged(const CBackground& edited, const CBackground* album)
{
    // The null test comes first because the comparisons after it dereference album.
    return album == nullptr || edited.m_Color != album->m_Color || edited.m_PicturePath != album->m_PicturePath;
}

// A cover's look into its node; true when it changed. The cover's page widget
// draws its background again.
bool prefsApplyCover(CFlipdoc* doc, IContent* content, const CBackground& edited, int page)
{
    CContent* cover = CContent::FromInterface(content);
    // An unchanged cover is neither written nor redrawn, and a missing one counts as unchanged.
    if (cover == nullptr || (cover->m_BgColor == edited.m_Color && cover->m_ResourceFile == edited.m_PicturePath))
        return false;
    cover->m_ResourceFile = edited.m_PicturePath;
    cover->m_BgColor = edited.m_Color;
    // The page or its widget may be absent. The node has changed all the same, so the result is
    // still true.
    CP* pageObject = doc->GetPage(page);
    if (pageObject != nullptr && pageObject->m_Widget != nullptr)
        pageObject->m_Widget->RefreshBackground();
    return true;
}

// The count a default item holds, else the cache's capacity, within the
// range the dialog's box can show (a stored count may lie outside it).
template <typename Item>
int prefsSeed(const char* key, CCache* cache, int fallback, int low, int high)
{
    // The capacity is only a starting value: an item found in the default set replaces it. An
    // absent item or one of another type fails the cast and leaves it standing.
    int count = cache != nullptr ? cache->Capacity() : fallback;
    if (CMacAttributeSet* set = s_DefaultAttributeSet) {
        if (auto* item = dynamic_cast<Item*>(set->getValue(QString::fromLatin1(key))))
            count = item->m_Number;
    }
    // With the range 6 to 10 for active pages, a stored 14 seeds the box with 10 and a stored 3
    // with 6.
    return qBound(low, count, high);
}

} // namespace

bool CProcMenu::isAllBackgroundMusicChanged(QStringList* current, QStringList* edited)
{
    if (current == nullptr || edited == nullptr)
        return false;
    // Only the positions of current are compared. QStringList::value gives an empty string past
    // the end, so a shorter edited list is no range error. Entries added at the end go unseen: {a}
    // against {a, b} returns false, which is why MoreOptions compares the sizes first.
    for (int i = 0; i < current->size(); ++i) {
        if (current->at(i) != edited->value(i))
            return true;
    }
    return false;
}

void CProcMenu::SeedBuffering(CMoreOptions& dialog) const
{
    // Without a view or observer both cache pointers are null, and the seeds start from 6 active
    // pages and 20 images.
    CFlipObserver* observer = m_pFlipview != nullptr ? m_pFlipview->m_pObserver : nullptr;
    dialog.m_MaxActivePages = prefsSeed<CMacMaxActivePages>(
        attr_MaxActivePages, observer != nullptr ? observer->m_pWidgetCache : nullptr, 6, 6, 10);
    dialog.m_ImageNumber = prefsSeed<CMacImageNumber>(
        attr_ImagesNumber, observer != nullptr ? observer->m_pFlipCache : nullptr, 20, 10, 50);
}

void CProcMenu::MoreOptions(int category)
{
    if (m_ConversionRuns)
        return;
    IAlbumWindow* window = AlbumWindow();
    CFlipdoc* doc = window != nullptr ? window->BookDocument() : nullptr;
    if (doc == nullptr)
        return;
    CMoreOptions dialog(doc, category, m_pMainFrame, nullptr, true);
    dialog.setFixedSize(dialog.width(), dialog.height());
    // Must run before exec, since ApplyRest later hands these two fields to the caches as their
    // capacities.
    SeedBuffering(dialog);
    // 1 is QDialog::Accepted. Any other result leaves before the first Apply step, with the album
    // as it was.
    if (dialog.exec() != 1)
        return;

    bool changed = ApplyCovers(dialog);
    // The call stands left of || so that it runs every time; the other way round, one changed
    // cover would skip all the steps below.
    changed = ApplyPageBackgrounds(dialog) || changed;
    changed = ApplyBookBackground(dialog) || changed;
    changed = ApplyMargins(dialog) || changed;

    // Decided before the switches are copied. An album without switches
    // counts as music off.
    const bool musicBefore = doc->m_Miscellaneous != nullptr && doc->m_Miscellaneous->m_BackgroundMusic;
    const bool musicAfter = dialog.m_Miscellaneous->m_BackgroundMusic;
    const bool switchChanged = musicBefore != musicAfter;
    bool restart = !musicBefore && !musicAfter;
    if (musicBefore && musicAfter) {
        // musicBefore is true only when the album has its switches, so the pointer is valid here.
        // The list is a reference into the album, so the comparison has to be finished before
        // ApplyRest overwrites it.
        QStringList& current = doc->m_Miscellaneous->m_MusicFiles;
        QStringList& edited = dialog.m_Miscellaneous->m_MusicFiles;
        restart = current.size() != edited.size() || isAllBackgroundMusicChanged(&current, &edited);
    }

    // Not part of changed, which covers only the looks and margins applied above.
    ApplyRest(dialog);
    if (m_pFlipview != nullptr) {
        m_pFlipview->FlipToPage(0, -1, false, false);
        if (changed)
            m_pFlipview->update();
    }
    // Every accepted dialog marks the album, edited or not, because ApplyRest stores its values
    // without comparing them.
    MarkModified();
    // Both audio calls follow ApplyRest so that the album already holds the new switches and music
    // list. At most one of them runs: restart needs the music switch equal before and after,
    // switchChanged needs it different.
    if (restart)
        window->StartAudioPlay();
    if (switchChanged)
        window->setAudioEnabled();
}

bool CProcMenu::ApplyCovers(const CMoreOptions& dialog)
{
    IAlbumWindow* window = AlbumWindow();
    CIndexOpf* album = window != nullptr ? window->AlbumDocument() : nullptr;
    if (album == nullptr)
        return false;
    CFlipdoc* doc = dialog.m_Flipdoc;
    // Two separate results, so that a changed front cover does not short-circuit the call for the
    // back cover.
    const bool front = prefsApplyCover(doc, album->GetFrontCover(), *dialog.m_FrontCover, 0);
    const bool back = prefsApplyCover(doc, album->GetBackCover(), *dialog.m_BackCover, CFlipdoc::LastPage);
    return front || back;
}

bool CProcMenu::ApplyPageBackgrounds(const CMoreOptions& dialog)
{
    CFlipdoc* doc = dialog.m_Flipdoc;
    CPageBackgroundMgr* manager = doc->m_PageBackgroundMgr;
    bool changed = false;
    // Each background is compared and applied on its own, so editing one leaves the others alone.
    // The comparison has to precede the setter, which replaces the album's value it reads.
    const CBackground& left = *dialog.m_LeftPageBg;
    if (prefsLookChanged(left, doc->m_PageBackgnd)) {
        if (manager != nullptr)
            manager->SetDefaultLeftBackground(left.m_PicturePath, false, left.m_Tiled, left.m_Color);
        // The document's setter also raises the default's generation.
        doc->setPageBackgnd(dialog.m_LeftPageBg.get());
        changed = true;
    }
    const CBackground& right = *dialog.m_RightPageBg;
    if (prefsLookChanged(right, doc->m_RightPageBackgnd)) {
        if (manager != nullptr)
            manager->SetDefaultRightBackground(right.m_PicturePath, false, right.m_Tiled, right.m_Color);
        doc->setRightPageBackgnd(dialog.m_RightPageBg.get());
        changed = true;
    }
    const CBackground& centerfold = *dialog.m_CenterfoldPageBg;
    if (prefsLookChanged(centerfold, doc->m_CenterfoldPageBackgnd)) {
        if (manager != nullptr)
            manager->SetDefaultCenterBackground(centerfold.m_PicturePath, true, centerfold.m_Tiled,
                                                centerfold.m_Color);
        doc->setCenterfoldPageBackgnd(dialog.m_CenterfoldPageBg.get());
        changed = true;
    }
    return changed;
}

bool CProcMenu::ApplyBookBackground(const CMoreOptions& dialog)
{
    CFlipdoc* doc = dialog.m_Flipdoc;
    const CBackground& book = *dialog.m_BookBg;
    // Compared before prefsStore, which would make both sides equal.
    if (!prefsLookChanged(book, doc->m_BookBackgnd))
        return false;
    if (m_pFlipview != nullptr)
        m_pFlipview->SetBookBackground(book.m_PicturePath, book.m_Color, book.m_Tiled);
    prefsStore(doc->m_BookBackgnd, dialog.m_BookBg.get(), prefsNewBackground);
    return true;
}

bool CProcMenu::ApplyMargins(const CMoreOptions& dialog)
{
    CFlipdoc* doc = dialog.m_Flipdoc;
    const CPageInset& edited = *dialog.m_PageInset;
    const CPageInset* album = doc->m_PageInset;
    // An album without margins counts as changed. The four values are compared exactly, so the
    // smallest edit triggers the resize below.
    if (album != nullptr && album->m_Bot == edited.m_Bot && album->m_Top == edited.m_Top
        && album->m_Inner == edited.m_Inner && album->m_Outer == edited.m_Outer)
        return false;
    // The numbers given to the new item are only a base; the dialog's margins are copied over them
    // at once.
    prefsStore(doc->m_PageInset, dialog.m_PageInset.get(),
               [] { return new CPageInset(eNo, 0.05, 0.08, 0.03, 0.03, false); });
    // The margins are stored first so that both resizes work with the new values, the document's
    // before the view's.
    doc->ResizeToBiggestViewer();
    if (m_pFlipview != nullptr)
        m_pFlipview->DoResize();
    return true;
}

void CProcMenu::ApplyRest(const CMoreOptions& dialog)
{
    CFlipdoc* doc = dialog.m_Flipdoc;
    const auto newStyle = [] { return new CTextType(eNo); };
    prefsStore(doc->m_FileName, dialog.m_FileNameStyle.get(), newStyle);
    prefsStore(doc->m_PageNumber, dialog.m_PageNumberStyle.get(), newStyle);
    // Called once, after both label styles are in the album.
    AdvanceLabels();
    doc->m_FlipSpeed = dialog.m_FlipSpeed;
    doc->m_FlipSound = dialog.m_FlipSound;
    prefsStore(doc->m_Miscellaneous, dialog.m_Miscellaneous.get(),
               [] { return new CMiscellaneous(eNo, false, false, true, false, true, QString()); });
    if (CFlipObserver* observer = m_pFlipview != nullptr ? m_pFlipview->m_pObserver : nullptr) {
        // Each cache is checked by itself, so one may be missing while the other still gets its
        // capacity.
        if (observer->m_pWidgetCache != nullptr)
            observer->m_pWidgetCache->setCapacity(dialog.m_MaxActivePages);
        if (observer->m_pFlipCache != nullptr)
            observer->m_pFlipCache->setCapacity(dialog.m_ImageNumber);
    }
    IAlbumWindow* window = AlbumWindow();
    CIndexOpf* album = window != nullptr ? window->AlbumDocument() : nullptr;
    if (IContent* main = album != nullptr ? album->GetMainContent() : nullptr) {
        // Marks the direct children of the main content as changed, whichever setting was edited;
        // empty places are skipped.
        for (int i = 0; i < main->getContentCount(); ++i) {
            if (IContent* page = main->getContent(i))
                page->SetContentChange(true);
        }
    }
}
