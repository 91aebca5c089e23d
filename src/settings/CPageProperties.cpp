/*
 * Lets the user choose one page's background and position in a fixed-size dialog, working on
 * private copies and never writing to the page itself. InitPageProperties fills the copies and
 * then checks the matching radio buttons. Their toggled signals also fire when code checks them,
 * so the same handlers serve loading, user clicks and the fallback after a cancelled chooser. For
 * this to work, a value must be stored before its radio button is checked; otherwise the handler
 * would open a chooser of its own.
 */
#include "settings/CPageProperties.h"

#include <utility>

#include <QButtonGroup>
#include <QColor>
#include <QDir>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>

#include "Kernel/FileImageServices.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/platform/IPrompter.h"
#include "document/CBookCoverOpf.h"
#include "document/CFlipdoc.h"
#include "document/CPageBackground.h"
#include "document/CPageBackgroundMgr.h"
#include "flipview/CP.h"
#include "model/CAttributeItem.h"
#include "model/CContent.h"

namespace {

// This value in m_Color means that no plain colour is set. The picture path then decides: empty
// stands for the default background, anything else for a texture. With another colour value the
// path is ignored, though it may still be filled.
constexpr int kNoColour = 2;

// The runner is shared by all dialogs of this class and is empty until SetRunner fills it. It is
// returned by reference so that SetRunner can replace it in place.
CPageProperties::Runner& propertiesRunner()
{
    static CPageProperties::Runner runner;
    return runner;
}

const QString kPictureFilter = QStringLiteral("Images Files(*.png *.PNG *.xpm *.XPM *.jpg *.JPG *.bmp *.BMP)");
const QString kAudioFilter = QStringLiteral("Audio Files(*.mid *.MID *.wav *.WAV *.mp3 *.MP3)");

// The parent owns the new widget and deletes it, so the destructor has no widgets to free. The
// rectangle is relative to that parent, not to the dialog.
template <typename Widget>
Widget* propertiesWidget(QWidget* parent, const char* name, const QRect& place)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    return widget;
}

// A button or radio button with its text.
template <typename Button>
Button* propertiesButton(QWidget* parent, const char* name, const QRect& place, const QString& text)
{
    auto* button = propertiesWidget<Button>(parent, name, place);
    button->setText(text);
    return button;
}

QGroupBox* propertiesGroup(QWidget* parent, const char* name, const QRect& place, const QString& title)
{
    auto* group = propertiesWidget<QGroupBox>(parent, name, place);
    group->setTitle(title);
    return group;
}

// Read-only, so the path shown comes from the loaded settings or a chooser and cannot be typed.
QLineEdit* propertiesFileField(QWidget* parent, const char* name, const QRect& place)
{
    auto* field = propertiesWidget<QLineEdit>(parent, name, place);
    field->setReadOnly(true);
    return field;
}

// An exclusive set of radio buttons, as an unnamed, hidden group of the
// dialog.
void propertiesExclusive(QDialog* dialog, std::initializer_list<QRadioButton*> buttons)
{
    auto* group = new QButtonGroup(dialog);
    group->setExclusive(true);
    for (QRadioButton* button : buttons)
        group->addButton(button);
}

// The background of settings drawn at the preview's size, as the book draws
// it on a page (a texture stretched over it); null for a file that cannot be
// read as a picture.
QImage propertiesRender(const CPageBackground& background)
{
    const QSize size(CPageProperties::PreviewWidth, CPageProperties::PreviewHeight);
    // The file is tested just when no plain colour is set, as a colour needs no file.
    if (background.m_Color == kNoColour
        && !CNamedPictureReader(background.m_ImagePath, NamedFileKind::Texture).reader().canRead())
        return QImage();
    return background.RenderAt(size);
}

bool propertiesIsCover(IContent* content, CFlipdoc* flipdoc)
{
    auto* album = flipdoc != nullptr ? dynamic_cast<CBookCoverOpf*>(flipdoc->m_Opf) : nullptr;
    // The null test on the content matters for the comparison below: a page without content would
    // otherwise equal a cover that the album returns as null.
    if (album == nullptr || content == nullptr)
        return false;
    return content == album->GetFrontCover() || content == album->GetBackCover();
}

} // namespace

CPageProperties::CPageProperties(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("PageProperties"));
    setModal(modal);
    BuildForm();
    Connect();
    // The toggled handlers use both objects, and they are already connected at this point. No
    // radio button may therefore be checked in BuildForm after connecting or in Connect itself.
    m_Background = new CBackground(eNo, kNoColour, QString(), true);
    m_Music = new CMiscellaneous(eNo, false, false, true, false, true, QString());
}

CPageProperties::~CPageProperties()
{
    delete m_Background;
    delete m_Music;
}

void CPageProperties::BuildForm()
{
    setWindowTitle(tr("Set Page Properties"));
    // The three equal sizes fix the dialog, which the absolute rectangles below rely on.
    // GroupBox1, for example, starts at 10 and is 462 wide, leaving 10 of the 482 free on the
    // right.
    resize(482, 390);
    setMinimumSize(482, 390);
    setMaximumSize(482, 390);

    GroupBox1 = propertiesGroup(this, "GroupBox1", QRect(10, 8, 462, 168), tr("Set Page Background"));
    PageBgDefault = propertiesButton<QRadioButton>(GroupBox1, "PageBgDefault", QRect(15, 28, 110, 24), tr("Default"));
    PageBgColor = propertiesButton<QRadioButton>(GroupBox1, "PageBgColor", QRect(15, 60, 110, 24), tr("Color"));
    PageBgTexture = propertiesButton<QRadioButton>(GroupBox1, "PageBgTexture", QRect(15, 92, 110, 24), tr("Texture"));
    PageBgCooseColor =
        propertiesButton<QPushButton>(GroupBox1, "PageBgCooseColor", QRect(135, 57, 130, 30), tr("Choose Color"));
    PageBgBrowse = propertiesButton<QPushButton>(GroupBox1, "PageBgBrowse", QRect(135, 89, 130, 30), tr("Browse"));
    PageBgTextureFileName = propertiesFileField(GroupBox1, "PageBgTextureFileName", QRect(15, 128, 305, 26));
    PixmapLabel1 = propertiesWidget<QLabel>(GroupBox1, "PixmapLabel1", QRect(337, 32, PreviewWidth, PreviewHeight));
    PixmapLabel1->setScaledContents(true);
    QPixmap empty(PreviewWidth, PreviewHeight);
    empty.fill(Qt::transparent);
    PixmapLabel1->setPixmap(empty);

    GroupBox2 = propertiesGroup(this, "GroupBox2", QRect(10, 184, 462, 150), tr("Set Page Position"));
    PagePosCenterfold =
        propertiesButton<QRadioButton>(GroupBox2, "PagePosCenterfold", QRect(15, 28, 220, 24), tr("Centerfold"));
    PagePosLeft =
        propertiesButton<QRadioButton>(GroupBox2, "PagePosLeft", QRect(15, 56, 220, 24), tr("Always on the  Left"));
    PagePosRight =
        propertiesButton<QRadioButton>(GroupBox2, "PagePosRight", QRect(15, 84, 220, 24), tr("Always  on the Right"));
    PagePosNoFixedSide =
        propertiesButton<QRadioButton>(GroupBox2, "PagePosNoFixedSide", QRect(15, 112, 220, 24), tr("No Fixed Side"));

    // This group lies over the right part of GroupBox2: it spans 246 to 472 across, within the
    // other's 10 to 472, at the same height. Showing it would need a narrower GroupBox2.
    GroupBox3 = propertiesGroup(this, "GroupBox3", QRect(246, 184, 226, 150), tr("Set Page Audio"));
    // The page's music is kept and carried along, but not offered.
    GroupBox3->hide();
    PageAudioDefault =
        propertiesButton<QRadioButton>(GroupBox3, "PageAudioDefault", QRect(15, 28, 110, 24), tr("Default"));
    PageAudioFile = propertiesButton<QRadioButton>(GroupBox3, "PageAudioFile", QRect(15, 56, 110, 24), tr("File"));
    PageAudioFileName = propertiesFileField(GroupBox3, "PageAudioFileName", QRect(15, 88, 196, 26));
    PageAudioBrowse =
        propertiesButton<QPushButton>(GroupBox3, "PageAudioBrowse", QRect(111, 116, 100, 28), tr("Browse"));

    PageOK = propertiesButton<QPushButton>(this, "PageOK", QRect(276, 346, 94, 32), tr("OK"));
    PageOK->setDefault(true);
    PageCancel = propertiesButton<QPushButton>(this, "PageCancel", QRect(378, 346, 94, 32), tr("Cancel"));

    propertiesExclusive(this, {PageBgDefault, PageBgColor, PageBgTexture});
    propertiesExclusive(this, {PagePosCenterfold, PagePosLeft, PagePosRight, PagePosNoFixedSide});
    propertiesExclusive(this, {PageAudioDefault, PageAudioFile});
}

void CPageProperties::Connect()
{
    using Self = CPageProperties;
    connect(PageBgCooseColor, &QPushButton::clicked, this, &Self::PageBgCooseColor_clicked);
    connect(PageBgBrowse, &QPushButton::clicked, this, &Self::PageBgBrowse_clicked);
    connect(PageAudioBrowse, &QPushButton::clicked, this, &Self::PageAudioBrowse_clicked);
    connect(PageOK, &QPushButton::clicked, this, &Self::PageOK_clicked);
    connect(PageCancel, &QPushButton::clicked, this, &Self::PageCancel_clicked);
    // The radio buttons use toggled and not clicked, so setChecked in code runs the handlers as
    // well. Each change also reports the button going off, which the handlers ignore.
    connect(PageBgDefault, &QRadioButton::toggled, this, &Self::PageBgDefault_toggled);
    connect(PageBgColor, &QRadioButton::toggled, this, &Self::PageBgColor_toggled);
    connect(PageBgTexture, &QRadioButton::toggled, this, &Self::PageBgTexture_toggled);
    connect(PageAudioDefault, &QRadioButton::toggled, this, &Self::PageAudioDefault_toggled);
    connect(PageAudioFile, &QRadioButton::toggled, this, &Self::PageAudioFile_toggled);
    connect(PagePosCenterfold, &QRadioButton::toggled, this, &Self::PagePosCenterfold_toggled);
    connect(PagePosLeft, &QRadioButton::toggled, this, &Self::PagePosLeft_toggled);
    connect(PagePosRight, &QRadioButton::toggled, this, &Self::PagePosRight_toggled);
    connect(PagePosNoFixedSide, &QRadioButton::toggled, this, &Self::PagePosNoFixedSide_toggled);
}

int CPageProperties::exec()
{
    // A runner takes the place of the modal loop: it receives this dialog, and its return value
    // becomes the result. Passing an empty runner to SetRunner brings the normal loop back.
    if (propertiesRunner())
        return propertiesRunner()(*this);
    return QDialog::exec();
}

void CPageProperties::SetRunner(Runner runner)
{
    propertiesRunner() = std::move(runner);
}

// ---------------------------------------------------------------- Loading

void CPageProperties::InitPageProperties(CP* page, CFlipdoc* flipdoc)
{
    // Page and document are stored first, because SetComboButtons at the end sets off handlers
    // that take the default backgrounds from them.
    m_Page = page;
    m_Flipdoc = flipdoc;
    m_Content = page != nullptr ? CContent::FromInterface(page->m_Content) : nullptr;
    // The album's covers by what they are: with the back cover switched off
    // the last page of the album is an ordinary one, and its place may change.
    m_IsCover = propertiesIsCover(m_Content, flipdoc) ? 1 : 0;
    // Without content the background and music keep their current values, which in a new dialog
    // are the default background and no music.
    if (m_Content != nullptr) {
        m_Centerfold = m_Content->getCenterfold() ? 1 : 0;
        m_Side = m_Content->getPreferredSide();
        // The node holds what the page shows of its own, drawn yet or not;
        // it is also what the command compares the answer with.
        m_Background->setBg(m_Content->m_BgColor);
        m_Background->m_PicturePath = m_Content->m_ResourceFile;
        m_Music->m_Text = m_Content->m_Music;
    }
    SetComboButtons();
}

// Shows the stored values by checking buttons, which runs their handlers. No chooser opens,
// because each handler that could ask finds its colour, path or music already stored and returns
// early.
void CPageProperties::SetComboButtons()
{
    // A cover's position is shown but cannot be changed. Disabled buttons can still be checked by
    // code, so the selection below works for covers too.
    if (m_IsCover) {
        for (QRadioButton* button : {PagePosCenterfold, PagePosLeft, PagePosRight, PagePosNoFixedSide})
            button->setEnabled(false);
    }
    // Colour and path are copied before any button is checked, since the handlers write to
    // m_Background. A plain colour wins over a path that is also filled.
    const int colour = m_Background->m_Color;
    const QString texture = m_Background->m_PicturePath;
    if (colour != kNoColour) {
        PageBgColor->setChecked(true);
    } else if (texture.isEmpty()) {
        PageBgDefault->setChecked(true);
    } else {
        PageBgTexture->setChecked(true);
        PageBgTextureFileName->setText(texture);
    }
    // Checking a button that is already checked raises no signal, so the preview is drawn here in
    // any case.
    SetLabelPixmap(m_Background->m_Color, m_Background->m_PicturePath);

    // Centerfold goes before the side, and its handler sets m_Side to 0 whatever side was loaded.
    // With the default background, these handlers also replace the preview just drawn with the
    // default for the chosen position.
    if (m_Centerfold)
        PagePosCenterfold->setChecked(true);
    else if (m_Side == -1)
        PagePosLeft->setChecked(true);
    else if (m_Side == 1)
        PagePosRight->setChecked(true);
    else if (m_Side == 0)
        PagePosNoFixedSide->setChecked(true);

    const QString music = m_Music->m_Text;
    if (music.isEmpty()) {
        PageAudioDefault->setChecked(true);
    } else {
        PageAudioFile->setChecked(true);
        PageAudioFileName->setText(music);
    }
}

// ---------------------------------------------------------------- Preview

void CPageProperties::ShowPreview(const QImage& picture)
{
    PixmapLabel1->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

void CPageProperties::SetLabelPixmap(int colour, QString texture)
{
    if (colour != kNoColour) {
        // The format has an alpha channel, so a colour that is partly transparent keeps its
        // transparency in the preview. The int holds ARGB bits: -1 is 0xFFFFFFFF, opaque white.
        QImage filled(PreviewWidth, PreviewHeight, QImage::Format_ARGB32);
        filled.fill(QColor::fromRgba(static_cast<QRgb>(colour)));
        ShowPreview(filled);
        return;
    }
    if (!texture.isEmpty()) {
        ShowPreview(propertiesRender(CPageBackground(nullptr, false, texture, false, false, kNoColour)));
        return;
    }
    // The default the page takes on its side: the page's own background
    // would still show a colour or picture the user has just left.
    CPageBackground* pageDefault = m_Page != nullptr ? m_Page->DefaultBackground() : nullptr;
    ShowPreview(pageDefault != nullptr ? propertiesRender(*pageDefault) : QImage());
}

// A position matters to the preview just while the default background is chosen. A page's own
// colour or texture looks the same on either side and stays on show.
void CPageProperties::PreviewDefault(CPageBackground* pageDefault)
{
    if (!PageBgDefault->isChecked())
        return;
    ShowPreview(pageDefault != nullptr ? propertiesRender(*pageDefault) : QImage());
}

// ---------------------------------------------------------------- Choosers

QString CPageProperties::AskFile(const QString& filter)
{
    // An empty result means the user cancelled. Any other answer is made a full path against the
    // working folder.
    const QString file = Prompter().openFileName(this, QString(), QDir::homePath(), filter, nullptr);
    return file.isEmpty() ? QString() : MakeFullPath(file, QDir::currentPath());
}

// The start value is ARGB, so 0xFFFFFFFF is opaque white and 0x00FFFFFF is white with alpha 0. The
// colour argument is written just on acceptance, so the caller's value survives a cancel.
bool CPageProperties::AskColour(unsigned int initial, int& colour)
{
    const QColor chosen = Prompter().color(this, QColor::fromRgba(initial), QString(), true);
    if (!chosen.isValid())
        return false;
    colour = static_cast<int>(chosen.rgba());
    return true;
}

void CPageProperties::TakeTexture(const QString& path)
{
    m_Background->m_PicturePath = path;
    m_Background->setBg(kNoColour);
    SetLabelPixmap(kNoColour, path);
    PageBgTextureFileName->setText(path);
}

// ---------------------------------------------------------------- Background

void CPageProperties::PageBgDefault_toggled(bool on)
{
    if (!on)
        return;
    // Path and colour are both dropped, so choosing Texture or Color after this opens a chooser
    // again.
    m_Background->m_PicturePath.clear();
    m_Background->setBg(kNoColour);
    SetLabelPixmap(kNoColour, QString());
}

void CPageProperties::PageBgColor_toggled(bool on)
{
    if (!on)
        return;
    // A colour is already known when the dialog loads, after Choose Color, or when a cancelled
    // texture chooser falls back to this button. It is then shown without asking.
    if (m_Background->m_Color != kNoColour) {
        SetLabelPixmap(m_Background->m_Color, QString());
        return;
    }
    int colour = kNoColour;
    if (AskColour(0xFFFFFFFFu, colour)) {
        SetLabelPixmap(colour, QString());
        m_Background->setBg(colour);
    } else if (m_Background->m_PicturePath.isEmpty()) {
        PageBgDefault->setChecked(true);
    } else {
        PageBgTexture->setChecked(true);
    }
}

void CPageProperties::PageBgTexture_toggled(bool on)
{
    if (!on)
        return;
    const QString known = m_Background->m_PicturePath;
    if (!known.isEmpty()) {
        // Turning to a known texture drops the colour, so going back to Color asks for one again.
        // The other way round the path is kept: after a colour is accepted, Texture brings the
        // former picture back.
        m_Background->setBg(kNoColour);
        SetLabelPixmap(kNoColour, known);
        return;
    }
    const QString file = AskFile(kPictureFilter);
    if (!file.isEmpty())
        TakeTexture(file);
    else if (m_Background->m_Color == kNoColour)
        PageBgDefault->setChecked(true);
    else
        PageBgColor->setChecked(true);
}

void CPageProperties::PageBgCooseColor_clicked()
{
    int colour = kNoColour;
    if (!AskColour(0x00FFFFFFu, colour))
        return;
    // The colour is stored before the button is checked, so PageBgColor_toggled finds it and does
    // not ask a second time. The preview is drawn here because no signal comes when Color was
    // already checked.
    m_Background->setBg(colour);
    SetLabelPixmap(m_Background->m_Color, QString());
    PageBgColor->setChecked(true);
}

void CPageProperties::PageBgBrowse_clicked()
{
    const QString file = AskFile(kPictureFilter);
    if (file.isEmpty())
        return;
    // TakeTexture must run before the button is checked. With the path still empty,
    // PageBgTexture_toggled would open another file chooser.
    TakeTexture(file);
    PageBgTexture->setChecked(true);
}

// ---------------------------------------------------------------- Position

CPageBackgroundMgr* CPageProperties::BackgroundPool() const
{
    // Null without a document. The position handlers then pass a null default, which gives an
    // empty preview if Default is chosen.
    return m_Flipdoc != nullptr ? m_Flipdoc->m_PageBackgroundMgr : nullptr;
}

// The side is -1 for left, 1 for right and 0 for neither. Centerfold and No Fixed Side both use 0,
// so the centerfold flag alone tells them apart.
void CPageProperties::TakePosition(CPageBackground* pageDefault, bool centerfold, int side)
{
    PreviewDefault(pageDefault);
    m_Centerfold = centerfold ? 1 : 0;
    m_Side = side;
}

void CPageProperties::PagePosCenterfold_toggled(bool on)
{
    if (on)
        TakePosition(BackgroundPool() != nullptr ? BackgroundPool()->m_CenterfoldDefault : nullptr, true, 0);
}

void CPageProperties::PagePosLeft_toggled(bool on)
{
    if (on)
        TakePosition(BackgroundPool() != nullptr ? BackgroundPool()->m_LeftDefault : nullptr, false, -1);
}

void CPageProperties::PagePosRight_toggled(bool on)
{
    if (on)
        TakePosition(BackgroundPool() != nullptr ? BackgroundPool()->m_RightDefault : nullptr, false, 1);
}

// While Default is checked the stored path is empty and no colour is set, so SetLabelPixmap takes
// the default from the page itself and not from the pool as the other positions do.
void CPageProperties::PagePosNoFixedSide_toggled(bool on)
{
    if (!on)
        return;
    // Without a side of its own the page keeps the background it has.
    if (PageBgDefault->isChecked())
        SetLabelPixmap(m_Background->m_Color, m_Background->m_PicturePath);
    m_Centerfold = 0;
    m_Side = 0;
}

// ---------------------------------------------------------------- Audio

void CPageProperties::PageAudioDefault_toggled(bool on)
{
    // Empty text stands for the default music, so choosing File afterwards asks for a file again.
    if (on)
        m_Music->m_Text.clear();
}

void CPageProperties::TakeMusic(const QString& file)
{
    PageAudioFileName->setText(file);
    m_Music->m_Text = file;
}

void CPageProperties::PageAudioFile_toggled(bool on)
{
    // Music is already known while loading and after PageAudioBrowse_clicked, so the chooser opens
    // just when File is chosen without any. A cancel then goes back to Default.
    if (!on || !m_Music->m_Text.isEmpty())
        return;
    const QString file = AskFile(kAudioFilter);
    if (file.isEmpty())
        PageAudioDefault->setChecked(true);
    else
        TakeMusic(file);
}

void CPageProperties::PageAudioBrowse_clicked()
{
    const QString file = AskFile(kAudioFilter);
    if (file.isEmpty())
        return;
    // Stored before the button is checked, for the same reason as a browsed texture:
    // PageAudioFile_toggled asks when the text is empty.
    TakeMusic(file);
    PageAudioFile->setChecked(true);
}

// ---------------------------------------------------------------- Buttons

void CPageProperties::PageOK_clicked()
{
    // Accepting copies nothing to the page. The answer stays in the members for the caller to
    // read.
    accept();
}

void CPageProperties::PageCancel_clicked()
{
    // The handlers change the working copies at once and nothing is undone here, so the result of
    // exec has to be tested before the values are used.
    reject();
}
