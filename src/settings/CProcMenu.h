#ifndef BREVADO_SETTINGS_CPROCMENU_H
#define BREVADO_SETTINGS_CPROCMENU_H

#include <functional>
#include <memory>

#include <QStringList>

#include "flipview/CRepMenu.h"
#include "settings/IConversionWindow.h"

class CContent;
class CIdxWidget;
class CIndexOpf;
class CMoreOptions;
class CPageProperties;
class CPageWidget;
class IContent;
class QWidget;
struct PictureCommandSteps;
enum class PictureCommandResult;

// The one page-command receiver of the program (CApplication::m_RepMenu),
// made by the main window, which it reaches through the registered album
// window: preview, information, the flip-to commands, rename, new items,
// printing, the centerfold flag, the page clipboard of whole pages, deleting
// and moving pages, inserting pages, batch selection and the window
// commands, rotating and resizing page pictures, page properties and the
// preferences.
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

    // Whether it carries out the command: one whose slot it declares itself,
    // and none while a rotation or resize runs.
    bool Serves(const QString& command) const override;

    // Runs the preferences dialog on category (0 "Book Cover" .. 7
    // "Advanced") for the album of the book view and, after OK, applies it:
    // covers, default page backgrounds, book background, margins, labels,
    // switches and music, speed and sound, and the book view's cache sizes.
    void MoreOptions(int category);
    // Whether two music lists of equal length differ at some position; the
    // letter case counts, since the two names may be two files. False when
    // either is null.
    static bool isAllBackgroundMusicChanged(QStringList* current, QStringList* edited);

    // How the progress window of a batch of pictures is made: the program's
    // start-up sets it, tests replace it. Without one a batch shows none.
    static void SetConversionWindowFactory(ConversionWindowFactory factory);
    // Whether a rotation or resize runs: its pauses let events through while
    // the batch list holds raw pages, so every page command waits for its
    // end (and is not offered meanwhile).
    bool ConversionRuns() const { return m_ConversionRuns; }

    // Turns the aimed page's picture, or the batch-selected pages' pictures,
    // clockwise by angle (-1: ask the angle once).
    void Rotate(double angle);
    // One page's picture, for Rotate: 1 done or skipped, 0 the dialog was
    // cancelled, -1 the progress window's Cancel was pressed. first: the
    // settings (angle, grow, colour) are still to be asked.
    int RotateOne(IContent* content, double commandAngle, bool first, double& angle, bool& grow, int& colour,
                  bool showProgress);
    // One page's picture, for SizeChange, answering like RotateOne; the
    // settings are those of the size dialog.
    int ResizeOne(IContent* content, bool first, bool& keepAspect, bool& newSizeMode, int& newWidth, int& newHeight,
                  bool& percentMode, double& percentage, bool& saveCopy, bool showProgress);

    // The running command's progress window; null between commands.
    std::unique_ptr<IConversionWindow> m_pImageConverting;

protected:
    void CenterfoldPages(bool centerfold, int first, int last) override;

public slots:
    void PreviewPlay() override;
    void Information() override;
    void FlipToFrontCover() override;
    void FlipToBackCover() override;
    void FlipToOverview() override;
    void FlipToContent() override;
    void FlipToFirstPage() override;
    void FlipToIndex() override;
    void CopyPage() override;
    void CopyPaste() override;
    void CutPage() override;
    void CutPaste() override;
    void DeletePage() override;
    void MovePage() override;
    void EditRename() override;
    void BatchSelect() override;
    void BatchDeselect() override;
    void SelectAll() override;
    void DeselectAll() override;
    void CutSelection() override;
    void Left90() override;
    void Right90() override;
    void By180() override;
    void OtherAngle() override;
    // Scales the aimed page's picture, or the batch-selected pages'
    // pictures, to the size asked once.
    void SizeChange() override;
    // Makes an empty free-form page file in the album's page folder and
    // adds its page before the aimed page (before the first ordinary page
    // when aimed at a cover or a special page); a file that cannot be made
    // is reported and adds nothing.
    void InsertPage() override;
    // Pastes by what the system clipboard says was copied last, in any
    // letter case: "Copy Image" the item clipboard into the target page,
    // "Cut Selection" the cut pages, "Copy Page" the copied page.
    void Paste() override;
    // Prints the page the command is aimed at (the book view's command page,
    // else the first page of the aimed content) on one printer page, after
    // the print dialog; a printer that cannot print is reported. Without a
    // page nothing is asked.
    void PrintPage() override;
    // Prints the range of pages the print dialog gives, one printer page
    // each.
    void PrintAllPages() override;
    void Annotate() override;
    void MultiMediaObject() override;
    // Toggles the centerfold flag of the command page.
    void Centerfold() override;
    void AutoFlipping() override;
    void WindowFrame() override;
    void Exit() override;

    // Page properties: runs the page-properties dialog on the command page
    // and applies its answer to the page.
    void PageProperties() override;

private:
    class PictureRun;

    // The frame Rotate and SizeChange share: the aimed page alone, or the
    // batch worked off from its head; one runs a page. refusal is the
    // message a free-form page of a batch gets; title the command's name,
    // which its messages carry.
    void RunPictureCommand(const std::function<int(IContent*, bool, bool)>& one, const QString& title,
                           const QString& refusal, bool cancelEndsSingle);
    // False when a dialog was cancelled: the command ends at once. Every
    // picture that can be done is done; those that could not, each with its
    // reason, and those a stop in the progress window left, are named once
    // at the end.
    bool WorkOffBatch(const std::function<int(IContent*, bool, bool)>& one, const QString& title,
                      const QString& refusal);
    // How the picture command follows a page's picture: the progress
    // window with showProgress, the batch's pauses, and whether content is
    // still in the album after a dialog.
    PictureCommandSteps PictureSteps(IContent* content, bool showProgress);
    // RotateOne's and ResizeOne's answer for the picture command's result;
    // a page whose picture changed is marked changed.
    int PictureDone(IContent* content, PictureCommandResult result) const;
    // Before and after in the progress window, then a pause for its Cancel.
    void ShowConversion(const QImage& before, const QImage& after);
    // Whether content still lies in the open album (the pauses of a batch
    // let pages go).
    bool InAlbum(const IContent* content) const;

    // The page number PrintPage prints; -1 for none.
    int PageToPrint() const;
    // The book view's command page while it is a face page of the view;
    // null otherwise (the spread it was aimed at has gone).
    CPageWidget* CurrentPage() const;
    IContent* CurrentContent() const;
    // The target as a list page's widget; null for any other target.
    CIdxWidget* IdxTarget();
    // Repaints content's entries on the target list page and the list page
    // facing it.
    void RepaintEntry(IContent* content);
    // Empties the cut list, each entry losing its cut look.
    void ClearCutList();
    // content onto the cut list (emptying the copy list), its entry
    // repainted.
    void AddToCutList(IContent* content);
    // Records the place shown and turns to the open album's page that pageOf
    // picks (the contents page keeps only the place left).
    void FlipToSpecial(IContent* (*pageOf)(CIndexOpf& album), bool recordTarget);
    // Repaints the left and the right face pages' on-screen widgets (only
    // list pages' when listsOnly).
    void RepaintFaces(bool listsOnly);
    // Switches content off when it is the overview, contents or index page;
    // false for any other content.
    bool SwitchSpecialOff(IContent* content);
    // Adds 1 to the view document's page-number and file-name label versions.
    void AdvanceLabels();
    void MarkModified();
    void RefreshMenus();

    // Page properties: the dialog's background and place given to content;
    // whether the place changed (the book is then laid out anew from it).
    void ApplyPageBackground(const CPageProperties& dialog, CContent& content, CPageWidget* page);
    bool ApplyPagePosition(const CPageProperties& dialog, CContent& content);

    // Steps of MoreOptions (CProcMenuPrefs.cpp): the advanced counts the
    // dialog opens on, and applying its looks; each look answers whether it
    // changed anything.
    void SeedBuffering(CMoreOptions& dialog) const;
    bool ApplyCovers(const CMoreOptions& dialog);
    bool ApplyPageBackgrounds(const CMoreOptions& dialog);
    bool ApplyBookBackground(const CMoreOptions& dialog);
    bool ApplyMargins(const CMoreOptions& dialog);
    void ApplyRest(const CMoreOptions& dialog);

    bool m_ConversionRuns = false;
    // A picture of the running command reached its settings: later ones use
    // them without asking.
    bool m_SettingsTaken = false;
    // While a batch is worked off: the pictures it could not do, each with
    // its reason, told once it has ended.
    QStringList* m_PictureFailures = nullptr;
};

#endif
