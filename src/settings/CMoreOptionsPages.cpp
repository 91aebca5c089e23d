// The preferences dialog's loading of the working copies and its cover, page
// background, book background and margin pages.
#include "settings/CMoreOptions.h"

#include <iterator>
#include <utility>

#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "Kernel/FileImageServices.h"
#include "Kernel/platform/IPrompter.h"
#include "document/CBookCoverOpf.h"
#include "document/CFlipdoc.h"
#include "model/CAttributeItem.h"
#include "model/CContent.h"
#include "settings/CPicPreview.h"

namespace {

const QString prefsPictureFilter = QStringLiteral("Images (*.png *.PNG *.xpm *.XPM *.jpg *.JPG *.bmp *.BMP)");
const QString prefsThemeFolder = QStringLiteral("Template/Theme/");
const char* const prefsCoverThemes[] = {"Default", "Beige", "Flowery", "Fur", "Metallic", "Purple", "Techno", "Wrigger"};

// The cover's look, or no colour and no picture without a cover.
void prefsLoadCover(CBackground& cover, IContent* content)
{
    const CContent* node = CContent::FromInterface(content);
    cover.m_PicturePath = node != nullptr ? node->m_ResourceFile : QString();
    cover.setBg(node != nullptr ? node->m_BgColor : 2);
}

// The path is compared even when both items show a plain colour. ChooseBackgroundColour leaves the
// old path in place, so two pages of the same colour count as different while one of them still
// carries a picture path.
bool prefsSameLook(const CBackground& first, const CBackground& second)
{
    return first.m_PicturePath == second.m_PicturePath && first.m_Color == second.m_Color;
}

QString prefsCurrentFolder()
{
    return QDir::currentPath();
}

QString prefsThemeFolderPath()
{
    return MakeFullPath(prefsThemeFolder, prefsCurrentFolder());
}

} // namespace

// ---------------------------------------------------------------- Loading

void CMoreOptions::InitSetting()
{
    // The overhang, the image number and the number of active pages get fixed values in this
    // method, not values from the document. The overhang and the covers are set before the null
    // test, so they are filled without a document too, while the other members stay as they were.
    m_CoverOverhang = 3;
    CFlipdoc* doc = m_Flipdoc;
    // An m_Opf of another type makes the cast give null, and both covers then load as they do
    // without a document: colour 2 and an empty path.
    auto* album = doc != nullptr ? dynamic_cast<CBookCoverOpf*>(doc->m_Opf) : nullptr;
    prefsLoadCover(*m_FrontCover, album != nullptr ? album->GetFrontCover() : nullptr);
    prefsLoadCover(*m_BackCover, album != nullptr ? album->GetBackCover() : nullptr);
    if (doc == nullptr)
        return;
    // A setting the album lacks leaves its working copy as constructed.
    m_LeftPageBg->setAttribute(doc->m_PageBackgnd);
    m_RightPageBg->setAttribute(doc->m_RightPageBackgnd);
    m_CenterfoldPageBg->setAttribute(doc->m_CenterfoldPageBackgnd);
    m_BookBg->setAttribute(doc->m_BookBackgnd);
    m_PageInset->setAttribute(doc->m_PageInset);
    m_FileNameStyle->setAttribute(doc->m_FileName);
    m_PageNumberStyle->setAttribute(doc->m_PageNumber);
    m_FlipSound = doc->m_FlipSound;
    m_Miscellaneous->setAttribute(doc->m_Miscellaneous);
    m_ImageNumber = 20;
    m_FlipSpeed = doc->m_FlipSpeed;
    m_MaxActivePages = 6;
}

// ---------------------------------------------------------------- Book Cover

CBackground* CMoreOptions::CurrentCover() const
{
    // Row 1 is the back cover. Any other row, also the -1 of a list without a selection, gives the
    // front cover.
    return lstCovePage->currentRow() == 1 ? m_BackCover.get() : m_FrontCover.get();
}

// Colour 2 marks a picture, and other values are ARGB colours. An opaque colour has 255 in its top
// byte, so 0xFF000002 is held as -16777214 and is not taken for the marker. The radio buttons are
// set from the stored cover, whatever the user pressed last.
void CMoreOptions::RepaintBookCover()
{
    CBackground* cover = CurrentCover();
    frmPreview->setPreview(cover->m_PicturePath, cover->m_Color, 1);
    const bool picture = cover->m_Color == 2;
    PushButton21->setEnabled(!picture);
    PushButton22->setEnabled(picture);
    if (picture) {
        RadioButton12->setChecked(true);
        txtFile->setText(cover->m_PicturePath);
    } else {
        RadioButton11->setChecked(true);
    }
    frmPreview->repaint();
}

void CMoreOptions::lstCovePage_selected()
{
    RepaintBookCover();
}

void CMoreOptions::lstFrontBack_selected()
{
    const int row = lstFrontBack->currentRow();
    // The row is an index into prefsCoverThemes, so the list must keep the order of that table.
    // Row 1 gives Template/cfBeige.jpg for the front and Template/cbBeige.jpg for the back. A row
    // outside the table keeps both paths, but both covers still become pictures below.
    if (row >= 0 && row < int(std::size(prefsCoverThemes))) {
        const QString theme = QString::fromLatin1(prefsCoverThemes[row]);
        m_FrontCover->m_PicturePath = MakeFullPath(QStringLiteral("Template/cf%1.jpg").arg(theme), prefsCurrentFolder());
        m_BackCover->m_PicturePath = MakeFullPath(QStringLiteral("Template/cb%1.jpg").arg(theme), prefsCurrentFolder());
    }
    m_FrontCover->setBg(2);
    m_BackCover->setBg(2);
    RepaintBookCover();
}

// Only the controls change here. The cover keeps its stored colour or picture until a chooser is
// accepted.
void CMoreOptions::BookCoverColorCombo_stateChanged(bool on)
{
    if (!on)
        return;
    PushButton21->setEnabled(true);
    PushButton22->setEnabled(false);
    txtFile->setEnabled(false);
}

void CMoreOptions::BookCoverTextureCombo_stateChanged(bool on)
{
    if (!on)
        return;
    PushButton21->setEnabled(false);
    PushButton22->setEnabled(true);
    txtFile->setEnabled(true);
    txtFile->setText(CurrentCover()->m_PicturePath);
}

void CMoreOptions::BookCoverChooseColor_clicked()
{
    // The repaint follows a cancelled chooser too. If the user turned a picture cover to colour
    // and then cancels, the stored colour is still 2 and RadioButton12 is checked again.
    ChooseBackgroundColour(CurrentCover());
    RepaintBookCover();
}

void CMoreOptions::BookCoverBrowse_clicked()
{
    if (ChooseBackgroundPicture(CurrentCover(), QDir::homePath(), prefsCurrentFolder()))
        RepaintBookCover();
}

void CMoreOptions::BookCoverBrowseToTheme_clicked()
{
    // The theme folder is both the place where the chooser opens and the base for a relative
    // answer. BookCoverBrowse_clicked opens in the home folder and resolves against the working
    // folder instead.
    if (ChooseBackgroundPicture(CurrentCover(), prefsThemeFolderPath(), prefsThemeFolderPath()))
        RepaintBookCover();
}

void CMoreOptions::CoverOverhangScrollbar_valueChanged(int value)
{
    m_CoverOverhang = value;
}

// The picture path is left alone, so a texture handler can show it again later. For an item that
// holds a picture the chooser starts from the marker 2 read as ARGB, a colour with alpha 0. A
// cancel returns false and leaves the item unchanged.
bool CMoreOptions::ChooseBackgroundColour(CBackground* item)
{
    const QColor chosen = Prompter().color(nullptr, QColor::fromRgba(static_cast<QRgb>(item->m_Color)), QString(), true);
    if (!chosen.isValid())
        return false;
    item->setBg(static_cast<int>(chosen.rgba()));
    return true;
}

// Colour and path must change together, because the colour decides whether the path is used: a new
// path under a plain colour would not count as a picture. A cancel changes neither.
bool CMoreOptions::ChooseBackgroundPicture(CBackground* item, const QString& folder, const QString& base)
{
    const QString chosen = Prompter().openFileName(this, QString(), folder, prefsPictureFilter, nullptr);
    if (chosen.isEmpty())
        return false;
    item->setBg(2);
    item->m_PicturePath = MakeFullPath(chosen, base);
    return true;
}

// ---------------------------------------------------------------- Page Background

CBackground* CMoreOptions::CurrentPageBg() const
{
    switch (lstPages->currentRow()) {
    case 1:
        return m_RightPageBg.get();
    case 2:
        return m_CenterfoldPageBg.get();
    default:
        return m_LeftPageBg.get();
    }
}

void CMoreOptions::EnablePageBgControls(bool enabled)
{
    for (QWidget* control : {static_cast<QWidget*>(rbClrBackground), static_cast<QWidget*>(btnChooseClr),
                             static_cast<QWidget*>(rbTxtBackground), static_cast<QWidget*>(btnClrBrowse),
                             static_cast<QWidget*>(btnBrowseToTheme), static_cast<QWidget*>(txtBackgroundFile)})
        control->setEnabled(enabled);
}

// While a page follows the left one its radio buttons are disabled and keep their state, but the
// preview is still drawn from the item. The path field is filled just for pictures and otherwise
// keeps its last text.
void CMoreOptions::ShowPageBgItem(CBackground* item, int layout)
{
    if (item->m_Color == 2) {
        if (rbTxtBackground->isEnabled())
            rbTxtBackground->setChecked(true);
        txtBackgroundFile->setText(item->m_PicturePath);
    } else if (rbClrBackground->isEnabled()) {
        rbClrBackground->setChecked(true);
    }
    frameCenter->setPreview(item->m_PicturePath, item->m_Color, layout);
    frameCenter->repaint();
}

void CMoreOptions::RepaintPageBg()
{
    // Setting CheckBox9 below can raise its change signal. SameAsLeftPage_stateChanged returns
    // while this flag is set, so a repaint is not taken for the user's own tick and copies
    // nothing.
    m_RepaintingPageBg = 1;
    const int row = qMax(0, lstPages->currentRow());
    CBackground* item = CurrentPageBg();
    // The 2 here is a layout number and not the picture marker: left page 2, right page 3,
    // centerfold 1. SameAsLeftPage_stateChanged repeats the choice for rows 1 and 2, so the two
    // places must agree.
    const int layout = row == 0 ? 2 : row == 1 ? 3 : 1;
    // The tick is worked out from the values and stored nowhere. On row 0 the box is ticked but
    // disabled, so the background controls stay enabled. On row 1 with the look of the left page
    // it is ticked and enabled, so they are disabled; with another look it is clear and they are
    // enabled.
    CheckBox9->setEnabled(row != 0);
    CheckBox9->setChecked(row == 0 || prefsSameLook(*item, *m_LeftPageBg));
    EnablePageBgControls(!(CheckBox9->isEnabled() && CheckBox9->isChecked()));
    ShowPageBgItem(item, layout);
    m_RepaintingPageBg = 0;
}

void CMoreOptions::lstPageBackgroundPages_selected()
{
    RepaintPageBg();
}

void CMoreOptions::SameAsLeftPage_stateChanged(bool on)
{
    const int row = lstPages->currentRow();
    if (m_RepaintingPageBg != 0 || row <= 0)
        return;
    CBackground* item = CurrentPageBg();
    EnablePageBgControls(!on);
    // Ticking copies the left page once and makes no lasting link. Clearing the box keeps the
    // copied values, so RepaintPageBg ticks it again as long as the two looks are still equal.
    if (on)
        item->setAttribute(m_LeftPageBg.get());
    ShowPageBgItem(item, row == 1 ? 3 : 1);
}

void CMoreOptions::PageBgrbClrBackground_stateChanged(bool on)
{
    if (!on)
        return;
    btnChooseClr->setEnabled(true);
    btnClrBrowse->setEnabled(false);
    txtBackgroundFile->setEnabled(false);
}

void CMoreOptions::PageBgrbTxtBackground_stateChanged(bool on)
{
    if (!on)
        return;
    btnChooseClr->setEnabled(false);
    btnClrBrowse->setEnabled(true);
    txtBackgroundFile->setEnabled(true);
    txtBackgroundFile->setText(CurrentPageBg()->m_PicturePath);
}

void CMoreOptions::PageBgbtnChooseClr_clicked()
{
    if (ChooseBackgroundColour(CurrentPageBg()))
        RepaintPageBg();
}

void CMoreOptions::PageBgbtnClrBrowse_clicked()
{
    if (ChooseBackgroundPicture(CurrentPageBg(), QDir::homePath(), prefsCurrentFolder()))
        RepaintPageBg();
}

void CMoreOptions::PageBgbtnBrowseToTheme_clicked()
{
    if (ChooseBackgroundPicture(CurrentPageBg(), prefsThemeFolderPath(), prefsThemeFolderPath()))
        RepaintPageBg();
}

void CMoreOptions::btnPageBgResetAllPages_clicked()
{
    const QString base = WithTrailingSeparator(prefsCurrentFolder());
    const std::pair<CBackground*, const char*> builtIn[] = {
        {m_LeftPageBg.get(), "System/LeftPage.jpg"},
        {m_RightPageBg.get(), "System/RightPage.jpg"},
        {m_CenterfoldPageBg.get(), "System/CenterfoldPage.jpg"},
    };
    for (const auto& [item, picture] : builtIn) {
        item->m_PicturePath = base + QString::fromLatin1(picture);
        item->setBg(2);
    }
    // If row 0 is already current, setting it changes nothing and raises no row change, so the
    // repaint is called directly.
    lstPages->setCurrentRow(0);
    RepaintPageBg();
}

// ---------------------------------------------------------------- Book Background

void CMoreOptions::ShowBookBgPreview()
{
    frameCenter2->setPreview(m_BookBg->m_PicturePath, m_BookBg->m_Color, 1);
    frameCenter2->repaint();
}

void CMoreOptions::BookBgrbClrBackground2_stateChanged(bool on)
{
    if (!on)
        return;
    btnChooseClr2->setEnabled(true);
    btnClrBrowse2->setEnabled(false);
    txtBackgroundFile2->setEnabled(false);
}

void CMoreOptions::BookBgrbTxtBackground2_stateChanged(bool on)
{
    if (!on)
        return;
    btnChooseClr2->setEnabled(false);
    btnClrBrowse2->setEnabled(true);
    txtBackgroundFile2->setEnabled(true);
    txtBackgroundFile2->setText(m_BookBg->m_PicturePath);
}

void CMoreOptions::BookBgbtnChooseClr2_clicked()
{
    if (ChooseBackgroundColour(m_BookBg.get()))
        ShowBookBgPreview();
}

void CMoreOptions::BookBgbtnClrBrowse2_clicked()
{
    if (ChooseBackgroundPicture(m_BookBg.get(), QDir::homePath(), prefsCurrentFolder()))
        ShowBookBgPreview();
}

void CMoreOptions::BookBgbtnBrowseToTheme2_clicked()
{
    if (!ChooseBackgroundPicture(m_BookBg.get(), prefsThemeFolderPath(), prefsThemeFolderPath()))
        return;
    // ShowBookBgPreview leaves the radio buttons alone, and this button is not disabled by the
    // colour handler as btnClrBrowse2 is. A theme picture can therefore be chosen while colour is
    // checked, and the button has to be moved here.
    rbTxtBackground2->setChecked(true);
    ShowBookBgPreview();
}

// ---------------------------------------------------------------- Page Margins

void CMoreOptions::SetMargin(void (CPageInset::*setter)(double), int percent)
{
    (m_PageInset.get()->*setter)(percent / 100.0);
    // This must follow the setter, because the redraw reads the margins back from m_PageInset.
    RepaintPageMargin();
}

// The margin handlers receive whole percents, and SetMargin stores fractions: 5 becomes 0.05. Its
// divisor is 100.0 because an integer division would turn 5 into 0.
void CMoreOptions::PageMarginTop_valueChanged(int value)
{
    SetMargin(&CPageInset::setTop, value);
}

void CMoreOptions::PageMarginBottom_valueChanged(int value)
{
    SetMargin(&CPageInset::setBot, value);
}

void CMoreOptions::PageMarginInner_valueChanged(int value)
{
    SetMargin(&CPageInset::setInner, value);
}

void CMoreOptions::PageMarginOutter_valueChanged(int value)
{
    SetMargin(&CPageInset::setOuter, value);
}

void CMoreOptions::RepaintPageMargin()
{
    const double w = Frame14->width();
    const double h = Frame14->height();
    const CPageInset& inset = *m_PageInset;
    const int y = static_cast<int>(h * inset.m_Top);
    const int width = static_cast<int>(w * (1 - (inset.m_Inner + inset.m_Outer)));
    const int height = static_cast<int>(h * (1 - (inset.m_Top + inset.m_Bot)));
    // The two pages mirror each other: the left one starts after its outer margin, the right one
    // after its inner margin. In a frame 200 wide with inner 0.25 and outer 0.125, both are 125
    // wide, the left at 25 and the right at 50. Opposite margins must add up to less than 1 to
    // leave a size above zero.
    frameLeftMargin->setGeometry(static_cast<int>(w * inset.m_Outer), y, width, height);
    frameRightMargin->setGeometry(static_cast<int>(w * inset.m_Inner), y, width, height);
}
