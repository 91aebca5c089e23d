// The preferences dialog's form: its pages and controls, their wiring, the
// choice of category and the refresh of a page when it is raised.
#include "settings/CMoreOptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>

#include "model/CAttributeItem.h"
#include "settings/CPicPreview.h"

namespace {

// The category texts; getPage compares with them, so they are not translated.
const QStringList& prefsCategoryTexts()
{
    // The order here fixes the category numbers: it gives the rows of the list and must match the
    // page array in getPage. Being local, the list is built on first use, whatever the order of
    // static initialization.
    static const QStringList texts{QStringLiteral("Book Cover"),    QStringLiteral("Page Background"),
                                   QStringLiteral("Book Background"), QStringLiteral("Page Margins"),
                                   QStringLiteral("Display"),       QStringLiteral("Audio"),
                                   QStringLiteral("Miscellaneous"), QStringLiteral("Advanced")};
    return texts;
}

CMoreOptions::Runner& prefsOptionsRunner()
{
    // One runner shared by all dialogs of this class, empty until SetRunner fills it. A reference
    // is returned so that SetRunner can assign through it.
    static CMoreOptions::Runner runner;
    return runner;
}

// Returns the pointer in its own type, so a control can be created, named, placed and assigned to
// its typed field in one expression. The rectangle is relative to the parent widget, and no layout
// moves it later.
template <typename Widget>
Widget* prefsFormPlace(Widget* widget, const char* name, const QRect& rect)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(rect);
    return widget;
}

// As in the other helpers here, the parent given to the new widget owns it and deletes it, so the
// dialog's fields are plain borrowed pointers.
QLabel* prefsFormLabel(QWidget* parent, const char* name, const QString& text, const QRect& rect)
{
    return prefsFormPlace(new QLabel(text, parent), name, rect);
}

QPushButton* prefsFormButton(QWidget* parent, const char* name, const QString& text, const QRect& rect)
{
    return prefsFormPlace(new QPushButton(text, parent), name, rect);
}

QRadioButton* prefsFormRadio(QWidget* parent, const char* name, const QString& text, const QRect& rect)
{
    return prefsFormPlace(new QRadioButton(text, parent), name, rect);
}

QCheckBox* prefsFormCheck(QWidget* parent, const char* name, const QString& text, const QRect& rect)
{
    return prefsFormPlace(new QCheckBox(text, parent), name, rect);
}

QGroupBox* prefsFormGroup(QWidget* parent, const char* name, const QString& title, const QRect& rect)
{
    return prefsFormPlace(new QGroupBox(title, parent), name, rect);
}

QListWidget* prefsFormList(QWidget* parent, const char* name, const QStringList& entries, const QRect& rect)
{
    // The entries become rows in the given order, and slots elsewhere test row numbers, so
    // reordering a list also changes what those rows select.
    auto* list = prefsFormPlace(new QListWidget(parent), name, rect);
    list->addItems(entries);
    return list;
}

QSpinBox* prefsFormSpin(QWidget* parent, const char* name, int minimum, int maximum, const QRect& rect)
{
    auto* spin = prefsFormPlace(new QSpinBox(parent), name, rect);
    // A new spin box holds 0, so a range of 6 to 10 lifts it to 6 and sends valueChanged. No slot
    // is connected yet at this point, so no setting is overwritten.
    spin->setRange(minimum, maximum);
    spin->setSingleStep(1);
    return spin;
}

QLineEdit* prefsFormFileField(QWidget* parent, const char* name, const QRect& rect)
{
    auto* field = prefsFormPlace(new QLineEdit(parent), name, rect);
    // The user can select and copy the path but not type one; the text changes through code alone.
    field->setReadOnly(true);
    return field;
}

CPicPreview* prefsFormPreview(QWidget* parent, const char* name, const QRect& rect)
{
    // The empty path and the 2 are the same pair that the constructor gives each CBackground, so a
    // fresh preview and a fresh background start alike.
    return prefsFormPlace(new CPicPreview(QString(), 2, parent), name, rect);
}

QFrame* prefsFormFrame(QWidget* parent, const char* name, int shape, const QRect& rect)
{
    // The shape comes as an int because a frame style is a shape and a shadow combined with a
    // bitwise or; the shadow is the same for these frames.
    auto* frame = prefsFormPlace(new QFrame(parent), name, rect);
    frame->setFrameStyle(shape | QFrame::Plain);
    return frame;
}

QWidget* prefsFormPage(QStackedWidget* stack, const char* name)
{
    auto* page = new QWidget(stack);
    page->setObjectName(QString::fromLatin1(name));
    // The stack takes the page over and shows the first one added. Pages are later raised by
    // pointer, so their order in the stack does not have to follow the category list.
    stack->addWidget(page);
    return page;
}

// Makes a pair of radio buttons exclusive.
void prefsFormPair(QObject* owner, QRadioButton* first, QRadioButton* second)
{
    // A button group is exclusive by default: checking one button unchecks the other, and both
    // send toggled. The group belongs to the owner object and does not own the buttons.
    auto* group = new QButtonGroup(owner);
    group->addButton(first);
    group->addButton(second);
}

} // namespace

// Works in a fixed order: the edited objects, the controls, the wiring, the settings and last the
// first page. Connecting needs the controls to exist, and both InitSetting and the page refresh
// need the controls and the objects behind them.
CMoreOptions::CMoreOptions(CFlipdoc* doc, int category, QWidget* parent, const char* name, bool modal,
                           Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_Flipdoc(doc)
    , m_FrontCover(std::make_unique<CBackground>(eNo, 2, QString(), true))
    , m_BackCover(std::make_unique<CBackground>(eNo, 2, QString(), true))
    , m_LeftPageBg(std::make_unique<CBackground>(eNo, 2, QString(), true))
    , m_RightPageBg(std::make_unique<CBackground>(eNo, 2, QString(), true))
    , m_CenterfoldPageBg(std::make_unique<CBackground>(eNo, 2, QString(), true))
    , m_BookBg(std::make_unique<CBackground>(eNo, 2, QString(), true))
    , m_PageInset(std::make_unique<CPageInset>(eNo, 0.05, 0.08, 0.03, 0.03, false))
    , m_FileNameStyle(std::make_unique<CTextType>(eNo))
    , m_PageNumberStyle(std::make_unique<CTextType>(eNo))
    , m_Miscellaneous(std::make_unique<CMiscellaneous>(eNo, false, false, true, false, true, QString()))
    , m_Caption(QStringLiteral("Preferences"))
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("Preferences"));
    setModal(modal);
    resize(769, 393);

    m_CategoryList = prefsFormPlace(new QListWidget(this), "", QRect(10, 10, 180, 300));
    m_CategoryList->setObjectName(QString());
    // Rows are added in text order, so the category argument can be used directly as a row number.
    for (const QString& text : prefsCategoryTexts())
        addCategory(text);
    auto* line = prefsFormPlace(new QFrame(this), "line2", QRect(0, 315, 769, 20));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    m_PageStack = prefsFormPlace(new QStackedWidget(this), "Widget Stack", QRect(200, 10, 555, 300));
    m_PageStack->setFrameStyle(QFrame::Box | QFrame::Plain);

    BuildButtons();
    BuildBookCoverPage();
    BuildBackgroundPage();
    BuildBookBackgroundPage();
    BuildMarginPage();
    BuildDisplayPage();
    BuildAudioPage();
    BuildMiscellaneousPage();
    BuildAdvancedPage();
    // Wiring waits until the pages are built, because setting a range can change a value. Slider1,
    // for example, goes from 0 to 1 when its range is set, and a connected slot would store 1 as
    // the flipping speed.
    ConnectBookCoverPage();
    ConnectBackgroundPages();
    ConnectOtherPages();
    // A double click may send both signals and show the page twice. That only repeats the refresh
    // from the same settings.
    connect(m_CategoryList, &QListWidget::itemClicked, this, &CMoreOptions::clickedCategory);
    connect(m_CategoryList, &QListWidget::itemActivated, this, &CMoreOptions::clickedCategory);
    // The filter sees the list's key presses before the list does, which lets Enter open a
    // category instead of pressing the dialog's default button.
    m_CategoryList->installEventFilter(this);

    // The slots are live by now, so a control changed from here on also runs its slot.
    InitSetting();
    m_RepaintingPageBg = 0;
    // Comes last because it refreshes the raised page from the settings. A number outside the list
    // leaves the first page of the stack on view without a refresh.
    setCurrentCategory(category);
}

// Defined here, where the types held by the unique_ptr members are complete, as their deletion
// requires. The controls are deleted by Qt as children of the dialog.
CMoreOptions::~CMoreOptions() = default;

// Replaces how every later exec of this class runs, not that of a single dialog. Passing an empty
// runner brings back the normal modal loop.
void CMoreOptions::SetRunner(Runner runner)
{
    prefsOptionsRunner() = std::move(runner);
}

int CMoreOptions::exec()
{
    // With a runner set, the dialog is handed to it and its result is returned in place of the
    // dialog code; QDialog::exec is not called then.
    if (prefsOptionsRunner())
        return prefsOptionsRunner()(*this);
    return QDialog::exec();
}

void CMoreOptions::BuildButtons()
{
    btnOk = prefsFormButton(this, "btnOk", tr("OK"), QRect(540, 340, 105, 35));
    // Enter pressed in a control that does not use the key itself clicks this button. The category
    // list is kept apart from this by eventFilter.
    btnOk->setDefault(true);
    btnCancel = prefsFormButton(this, "btnCancel", tr("Cancel"), QRect(650, 340, 105, 35));
    btnSetAll = prefsFormButton(this, "btnSetAll", tr("Set All As Default"), QRect(370, 340, 160, 35));
    btnReset = prefsFormButton(this, "btnReset", tr("Reset All Setting"), QRect(200, 340, 160, 35));
    // Kept for the slots they carry; the user never sees them.
    btnSetAll->hide();
    btnReset->hide();
    connect(btnOk, &QPushButton::clicked, this, &CMoreOptions::btnOk_clicked);
    connect(btnCancel, &QPushButton::clicked, this, &CMoreOptions::btnCancel_clicked);
    // Hiding a button does not disconnect it: calling click() from code still reaches the slot.
    connect(btnSetAll, &QPushButton::clicked, this, &CMoreOptions::btnSetAllAsDefault_clicked);
    connect(btnReset, &QPushButton::clicked, this, &CMoreOptions::btnResetAll_clicked);
}

void CMoreOptions::BuildBookCoverPage()
{
    pgBookCover = prefsFormPage(m_PageStack, "pgBookCover");
    GroupBox1 = prefsFormGroup(pgBookCover, "GroupBox1", tr("Cover Pages"), QRect(10, 5, 255, 285));
    // Row 0 is the front cover, which TabWidgetChanged selects whenever the page is raised.
    lstCovePage = prefsFormList(GroupBox1, "lstCovePage", {tr("Front Cover"), tr("Back Cover")}, QRect(10, 24, 235, 44));
    TextLabel1 = prefsFormLabel(GroupBox1, "TextLabel1", tr("Set both front and back cover to the following theme :"),
                           QRect(10, 72, 235, 34));
    TextLabel1->setWordWrap(true);
    lstFrontBack = prefsFormList(GroupBox1, "lstFrontBack",
                            {tr("Default"), tr("Beige"), tr("Flowery"), tr("Fur"), tr("Metallic"), tr("Purple"),
                             tr("Techno"), tr("Wrigger")},
                            QRect(10, 108, 235, 136));
    TextLabel2 = prefsFormLabel(GroupBox1, "TextLabel2", tr("Cover Overhang :"), QRect(10, 252, 120, 24));
    TextLabel2->setEnabled(false);
    // The box cannot be edited by the user, yet TabWidgetChanged still loads the overhang into it.
    // The range caps what it shows, so an overhang of 12 would appear as 10.
    sclbarCover = prefsFormSpin(GroupBox1, "sclbarCover", 0, 10, QRect(135, 252, 60, 24));
    sclbarCover->setEnabled(false);

    GroupBox2 = prefsFormGroup(pgBookCover, "GroupBox2", tr("Cover Property"), QRect(272, 5, 273, 285));
    frmPreview = prefsFormPreview(GroupBox2, "frmPreview", QRect(10, 26, 120, 110));
    TextLabel3 = prefsFormLabel(GroupBox2, "TextLabel3", tr("Preview"), QRect(10, 138, 120, 20));
    TextLabel3->setAlignment(Qt::AlignCenter);
    RadioButton11 = prefsFormRadio(GroupBox2, "RadioButton11", tr("Color"), QRect(143, 26, 120, 22));
    PushButton21 = prefsFormButton(GroupBox2, "PushButton21", tr("Choose Color"), QRect(143, 50, 120, 28));
    RadioButton12 = prefsFormRadio(GroupBox2, "RadioButton12", tr("Texture"), QRect(143, 88, 120, 22));
    PushButton22 = prefsFormButton(GroupBox2, "PushButton22", tr("Browse"), QRect(143, 112, 120, 28));
    // Colour and texture exclude each other. A switch therefore runs the slots of both radios, one
    // with false and one with true.
    prefsFormPair(this, RadioButton11, RadioButton12);
    txtFile = prefsFormFileField(GroupBox2, "txtFile", QRect(10, 172, 253, 24));
    PushButton23 = prefsFormButton(GroupBox2, "PushButton23", tr("Browse To Theme"), QRect(10, 206, 160, 28));
}

void CMoreOptions::BuildBackgroundPage()
{
    pgBackground = prefsFormPage(m_PageStack, "pgBackground");
    TextLabel4 = prefsFormLabel(pgBackground, "TextLabel4",
                           tr("You can reset all of your pages' background to use the book design"),
                           QRect(10, 5, 255, 40));
    TextLabel4->setWordWrap(true);
    GroupBox3 = prefsFormGroup(pgBackground, "GroupBox3", tr("Pages"), QRect(10, 50, 255, 110));
    // The page refresh selects row 0, the left page, before it repaints.
    lstPages = prefsFormList(GroupBox3, "lstPages", {tr("Left Page"), tr("Right Page"), tr("Centerfold Page")},
                        QRect(10, 24, 235, 70));
    btnResetAllPages = prefsFormButton(pgBackground, "btnResetAllPages", tr("Reset All Pages"), QRect(10, 170, 160, 28));

    GroupBox4 = prefsFormGroup(pgBackground, "GroupBox4", tr("Page Property"), QRect(272, 5, 273, 285));
    frameCenter = prefsFormPreview(GroupBox4, "frameCenter", QRect(10, 24, 180, 101));
    TextLabel5 = prefsFormLabel(GroupBox4, "TextLabel5", tr("Current Background Image"), QRect(10, 127, 253, 20));
    CheckBox9 = prefsFormCheck(GroupBox4, "CheckBox9", tr("Same As Left Page"), QRect(10, 149, 253, 22));
    rbClrBackground = prefsFormRadio(GroupBox4, "rbClrBackground", tr("Color"), QRect(10, 176, 120, 22));
    btnChooseClr = prefsFormButton(GroupBox4, "btnChooseClr", tr("Choose Color"), QRect(135, 174, 128, 26));
    rbTxtBackground = prefsFormRadio(GroupBox4, "rbTxtBackground", tr("Texture"), QRect(10, 204, 120, 22));
    btnClrBrowse = prefsFormButton(GroupBox4, "btnClrBrowse", tr("Browse"), QRect(135, 202, 128, 26));
    // Has its own group, apart from the similar pair on the book background page, so a choice on
    // one page does not touch the other.
    prefsFormPair(this, rbClrBackground, rbTxtBackground);
    txtBackgroundFile = prefsFormFileField(GroupBox4, "txtBackgroundFile", QRect(10, 230, 253, 22));
    btnBrowseToTheme = prefsFormButton(GroupBox4, "btnBrowseToTheme", tr("Browse to Theme"), QRect(10, 255, 150, 26));
}

void CMoreOptions::BuildBookBackgroundPage()
{
    pgBookBackground = prefsFormPage(m_PageStack, "pgBookBackground");
    TextLabel5_2 = prefsFormLabel(pgBookBackground, "TextLabel5_2", tr("Current Background Image"), QRect(20, 15, 250, 20));
    // Same size as frameCenter on the page background page, 180 by 101, so both previews show a
    // picture in the same proportions.
    frameCenter2 = prefsFormPreview(pgBookBackground, "frameCenter2", QRect(20, 40, 180, 101));
    rbClrBackground2 = prefsFormRadio(pgBookBackground, "rbClrBackground2", tr("Color"), QRect(240, 42, 120, 22));
    btnChooseClr2 = prefsFormButton(pgBookBackground, "btnChooseClr2", tr("Choose Color"), QRect(370, 40, 150, 28));
    rbTxtBackground2 = prefsFormRadio(pgBookBackground, "rbTxtBackground2", tr("Texture"), QRect(240, 80, 120, 22));
    btnClrBrowse2 = prefsFormButton(pgBookBackground, "btnClrBrowse2", tr("Browse"), QRect(370, 78, 150, 28));
    prefsFormPair(this, rbClrBackground2, rbTxtBackground2);
    txtBackgroundFile2 = prefsFormFileField(pgBookBackground, "txtBackgroundFile2", QRect(20, 160, 500, 24));
    btnBrowseToTheme2 = prefsFormButton(pgBookBackground, "btnBrowseToTheme2", tr("Browse to Theme"),
                                   QRect(370, 196, 150, 28));
}

void CMoreOptions::BuildMarginPage()
{
    pgMargin = prefsFormPage(m_PageStack, "pgMargin");
    // The insets are stored as fractions while the spin boxes work in whole percent: a limit of
    // 0.05 would become 5. ShowMargins converts with the same factor.
    const int low = static_cast<int>(CPageInset::MIN() * 100);
    const int high = static_cast<int>(CPageInset::MAX() * 100);
    // One line of the margin table. The last pointers are addresses of the dialog's fields, so the
    // loop below can store the new widgets there; wiring and refresh rely on these fields being
    // set.
    struct Row
    {
        const char* label;
        QString text;
        const char* spin;
        QSpinBox** box;
        const char* percent;
        QLabel** labelOut;
        QLabel** percentOut;
    };
    const Row rows[] = {
        {"TextLabel6", tr("Top:"), "ScrollBar3", &ScrollBar3, "TextLabel10", &TextLabel6, &TextLabel10},
        {"TextLabel7", tr("Bottom:"), "ScrollBar4", &ScrollBar4, "TextLabel11", &TextLabel7, &TextLabel11},
        {"TextLabel8", tr("Inner:"), "ScrollBar5", &ScrollBar5, "TextLabel12", &TextLabel8, &TextLabel12},
        {"TextLabel9", tr("Outer:"), "ScrollBar6", &ScrollBar6, "TextLabel13", &TextLabel9, &TextLabel13},
    };
    // The rows lie 40 apart, at 50, 90, 130 and 170, and the label, box and percent sign of a row
    // share its height.
    int y = 50;
    for (const Row& row : rows) {
        *row.labelOut = prefsFormLabel(pgMargin, row.label, row.text, QRect(10, y, 60, 24));
        *row.box = prefsFormSpin(pgMargin, row.spin, low, high, QRect(70, y, 60, 24));
        *row.percentOut = prefsFormLabel(pgMargin, row.percent, QStringLiteral("%"), QRect(134, y, 20, 24));
        y += 40;
    }
    // The two outer frames touch like facing pages: this one ends at 169 + 175 = 344 and the next
    // starts at 342, an overlap of 2. The inner frames start 10 inside their parent on every side,
    // as 10 + 155 + 10 = 175.
    Frame14 = prefsFormFrame(pgMargin, "Frame14", QFrame::WinPanel, QRect(169, 30, 175, 210));
    frameLeftMargin = prefsFormFrame(Frame14, "frameLeftMargin", QFrame::StyledPanel, QRect(10, 10, 155, 190));
    Frame15 = prefsFormFrame(pgMargin, "Frame15", QFrame::WinPanel, QRect(342, 30, 175, 210));
    frameRightMargin = prefsFormFrame(Frame15, "frameRightMargin", QFrame::StyledPanel, QRect(10, 10, 155, 190));
}

void CMoreOptions::BuildDisplayPage()
{
    pgDisplay = prefsFormPage(m_PageStack, "pgDisplay");
    TextLabel14 = prefsFormLabel(pgDisplay, "TextLabel14", tr("Type :"), QRect(10, 10, 160, 20));
    // PageNumberShown tests for row 1, so "Page Number" must stay the second entry.
    lstType = prefsFormList(pgDisplay, "lstType", {tr("File Name"), tr("Page Number")}, QRect(10, 32, 160, 46));
    // This caption is a starting value; the slot of the check box replaces it to suit the label
    // type being edited.
    chkDisplayFilename = prefsFormCheck(pgDisplay, "chkDisplayFilename", tr("Display Filename"), QRect(190, 10, 340, 22));
    GroupBox5 = prefsFormGroup(pgDisplay, "GroupBox5", QString(), QRect(190, 36, 350, 42));
    rbWithExtension = prefsFormRadio(GroupBox5, "rbWithExtension", tr("With extension"), QRect(10, 10, 160, 22));
    rbWithoutExt = prefsFormRadio(GroupBox5, "rbWithoutExt", tr("Without extension"), QRect(175, 10, 165, 22));
    prefsFormPair(this, rbWithExtension, rbWithoutExt);

    GroupBox6 = prefsFormGroup(pgDisplay, "GroupBox6", QString(), QRect(10, 92, 530, 190));
    chkTransparent = prefsFormCheck(GroupBox6, "chkTransparent", tr("Transparent"), QRect(10, 14, 160, 22));
    chkBorder = prefsFormCheck(GroupBox6, "chkBorder", tr("Border"), QRect(10, 44, 160, 22));
    btnBackgroundClor = prefsFormButton(GroupBox6, "btnBackgroundClor", tr("Background Color"), QRect(190, 10, 160, 28));
    btnFont = prefsFormButton(GroupBox6, "btnFont", tr("Font"), QRect(190, 44, 160, 28));
    TextLabel15 = prefsFormLabel(GroupBox6, "TextLabel15", tr("Position:"), QRect(10, 96, 90, 24));
    cmbPosition = prefsFormPlace(new QComboBox(GroupBox6), "cmbPosition", QRect(100, 94, 240, 28));
    // Header first, footer second, as in prefsPositionTexts. The texts may be translated freely,
    // since the stored value is found by row.
    cmbPosition->addItems({tr("Top of page (Header)"), tr("Bottom of page (footer)")});
    TextLabel16 = prefsFormLabel(GroupBox6, "TextLabel16", tr("Alignment:"), QRect(10, 134, 90, 24));
    cmbAlignment = prefsFormPlace(new QComboBox(GroupBox6), "cmbAlignment", QRect(100, 132, 240, 28));
    // The order follows prefsAlignmentTexts for the same reason: row 1 is stored as "inside" in
    // any language.
    cmbAlignment->addItems({tr("Center"), tr("Inside"), tr("Outside")});
}

void CMoreOptions::BuildAudioPage()
{
    pgAudio = prefsFormPage(m_PageStack, "pgAudio");
    chkFlippingSound = prefsFormCheck(pgAudio, "chkFlippingSound", tr("Enable Flipping Sound"), QRect(10, 10, 300, 22));
    chkAudio = prefsFormCheck(pgAudio, "chkAudio", tr("Enable Audio"), QRect(10, 36, 300, 22));
    TextLabel17 = prefsFormLabel(pgAudio, "TextLabel17", tr("Background Music List :"), QRect(10, 66, 300, 20));
    // Starts empty, because ShowAudio fills it from the settings each time the page is raised.
    lstMusicList = prefsFormList(pgAudio, "lstMusicList", {}, QRect(10, 88, 420, 200));
    btnAddMusic = prefsFormButton(pgAudio, "btnAddMusic", tr("Add"), QRect(440, 88, 100, 28));
    btnRemoveMusic = prefsFormButton(pgAudio, "btnRemoveMusic", tr("Remove"), QRect(440, 122, 100, 28));
}

void CMoreOptions::BuildMiscellaneousPage()
{
    pgMiscellaneous = prefsFormPage(m_PageStack, "pgMiscellaneous");
    GroupBox7 = prefsFormGroup(pgMiscellaneous, "GroupBox7", tr("Flipping Speed"), QRect(10, 10, 530, 90));
    TextLabel2_2 = prefsFormLabel(GroupBox7, "TextLabel2_2", tr("Slow"), QRect(10, 36, 50, 22));
    Slider1 = prefsFormPlace(new QSlider(Qt::Horizontal, GroupBox7), "Slider1", QRect(62, 30, 400, 36));
    // The lower end is 1, so no position gives 0, which ShowMiscellaneous treats as an unset
    // speed.
    Slider1->setRange(1, 100);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setTickInterval(20);
    TextLabel3_2 = prefsFormLabel(GroupBox7, "TextLabel3_2", tr("Fast"), QRect(470, 36, 50, 22));
    GroupBox9 = prefsFormGroup(pgMiscellaneous, "GroupBox9", tr("When opening book"), QRect(10, 110, 530, 90));
    chkAutoFlip = prefsFormCheck(GroupBox9, "chkAutoFlip", tr("Start with auto flip"), QRect(10, 26, 400, 22));
    chkOpenBook = prefsFormCheck(GroupBox9, "chkOpenBook", tr("Start with open book"), QRect(10, 54, 400, 22));
    chkWindowFrame = prefsFormCheck(GroupBox9, "chkWindowFrame", tr("Start with window frame"), QRect(220, 26, 300, 22));
    // Hidden, but still wired and loaded like its neighbours, so the window frame setting keeps
    // its value through the dialog.
    chkWindowFrame->hide();
}

void CMoreOptions::BuildAdvancedPage()
{
    pgAdvanced = prefsFormPage(m_PageStack, "pgAdvanced");
    GroupBox11 = prefsFormGroup(pgAdvanced, "GroupBox11", tr("Active Page Buffering"), QRect(10, 10, 530, 125));
    rbPageAuto = prefsFormRadio(GroupBox11, "rbPageAuto", tr("Automatic (Recommended)"), QRect(10, 26, 320, 22));
    rbPageCustom = prefsFormRadio(GroupBox11, "rbPageCustom", tr("Custom Setting"), QRect(10, 52, 320, 22));
    prefsFormPair(this, rbPageAuto, rbPageCustom);
    TextLabel6_2 = prefsFormLabel(GroupBox11, "TextLabel6_2", tr("Maximum number of active pages:"),
                             QRect(30, 86, 280, 24));
    // The lower end equals the automatic count of 6, so choosing automatic is never clamped.
    txtMaxNumber = prefsFormSpin(GroupBox11, "txtMaxNumber", 6, 10, QRect(320, 84, 70, 26));
    GroupBox12 = prefsFormGroup(pgAdvanced, "GroupBox12", tr("Image Buffering"), QRect(10, 150, 530, 125));
    lblMemory = prefsFormLabel(GroupBox12, "lblMemory", QString(), QRect(340, 26, 180, 22));
    rbImageAuto = prefsFormRadio(GroupBox12, "rbImageAuto", tr("Automatic (Recommended)"), QRect(10, 26, 320, 22));
    rbImageCustom = prefsFormRadio(GroupBox12, "rbImageCustom", tr("Custom Setting"), QRect(10, 52, 320, 22));
    prefsFormPair(this, rbImageAuto, rbImageCustom);
    TextLabel7_2 = prefsFormLabel(GroupBox12, "TextLabel7_2", tr("Maximum number of images:"), QRect(30, 86, 280, 24));
    // Holds a number of images despite its name. The automatic 20 lies inside the range of 10 to
    // 50.
    txtPercentage = prefsFormSpin(GroupBox12, "txtPercentage", 10, 50, QRect(320, 84, 70, 26));
}

void CMoreOptions::ConnectBookCoverPage()
{
    connect(lstCovePage, &QListWidget::itemSelectionChanged, this, &CMoreOptions::lstCovePage_selected);
    connect(lstFrontBack, &QListWidget::itemSelectionChanged, this, &CMoreOptions::lstFrontBack_selected);
    connect(sclbarCover, &QSpinBox::valueChanged, this, &CMoreOptions::CoverOverhangScrollbar_valueChanged);
    // The radios report toggled, which is also sent when code checks them, so a page refresh can
    // run these slots as well as a click.
    connect(RadioButton11, &QRadioButton::toggled, this, &CMoreOptions::BookCoverColorCombo_stateChanged);
    connect(RadioButton12, &QRadioButton::toggled, this, &CMoreOptions::BookCoverTextureCombo_stateChanged);
    connect(PushButton21, &QPushButton::clicked, this, &CMoreOptions::BookCoverChooseColor_clicked);
    connect(PushButton22, &QPushButton::clicked, this, &CMoreOptions::BookCoverBrowse_clicked);
    connect(PushButton23, &QPushButton::clicked, this, &CMoreOptions::BookCoverBrowseToTheme_clicked);
}

void CMoreOptions::ConnectBackgroundPages()
{
    connect(lstPages, &QListWidget::itemSelectionChanged, this, &CMoreOptions::lstPageBackgroundPages_selected);
    connect(btnResetAllPages, &QPushButton::clicked, this, &CMoreOptions::btnPageBgResetAllPages_clicked);
    connect(CheckBox9, &QCheckBox::toggled, this, &CMoreOptions::SameAsLeftPage_stateChanged);
    connect(rbClrBackground, &QRadioButton::toggled, this, &CMoreOptions::PageBgrbClrBackground_stateChanged);
    connect(rbTxtBackground, &QRadioButton::toggled, this, &CMoreOptions::PageBgrbTxtBackground_stateChanged);
    connect(btnChooseClr, &QPushButton::clicked, this, &CMoreOptions::PageBgbtnChooseClr_clicked);
    connect(btnClrBrowse, &QPushButton::clicked, this, &CMoreOptions::PageBgbtnClrBrowse_clicked);
    connect(btnBrowseToTheme, &QPushButton::clicked, this, &CMoreOptions::PageBgbtnBrowseToTheme_clicked);
    connect(rbClrBackground2, &QRadioButton::toggled, this, &CMoreOptions::BookBgrbClrBackground2_stateChanged);
    connect(rbTxtBackground2, &QRadioButton::toggled, this, &CMoreOptions::BookBgrbTxtBackground2_stateChanged);
    connect(btnChooseClr2, &QPushButton::clicked, this, &CMoreOptions::BookBgbtnChooseClr2_clicked);
    connect(btnClrBrowse2, &QPushButton::clicked, this, &CMoreOptions::BookBgbtnClrBrowse2_clicked);
    connect(btnBrowseToTheme2, &QPushButton::clicked, this, &CMoreOptions::BookBgbtnBrowseToTheme2_clicked);
    // valueChanged is sent for setValue too, so loading the margins in ShowMargins runs a slot for
    // each box whose number changes.
    connect(ScrollBar3, &QSpinBox::valueChanged, this, &CMoreOptions::PageMarginTop_valueChanged);
    connect(ScrollBar4, &QSpinBox::valueChanged, this, &CMoreOptions::PageMarginBottom_valueChanged);
    connect(ScrollBar5, &QSpinBox::valueChanged, this, &CMoreOptions::PageMarginInner_valueChanged);
    connect(ScrollBar6, &QSpinBox::valueChanged, this, &CMoreOptions::PageMarginOutter_valueChanged);
}

void CMoreOptions::ConnectOtherPages()
{
    connect(lstType, &QListWidget::itemSelectionChanged, this, &CMoreOptions::DisplaylstType_selected);
    // toggled is needed here instead of clicked: DisplaylstType_selected checks the box from code
    // and relies on this slot to load the other controls.
    connect(chkDisplayFilename, &QCheckBox::toggled, this, &CMoreOptions::DisplaychkDisplayFilename_stateChanged);
    connect(rbWithExtension, &QRadioButton::toggled, this, &CMoreOptions::DisplayrbWithExtension_stateChanged);
    connect(rbWithoutExt, &QRadioButton::toggled, this, &CMoreOptions::DisplayrbWithoutExt_stateChanged);
    connect(chkTransparent, &QCheckBox::toggled, this, &CMoreOptions::DisplaychkTransparent_stateChanged);
    connect(chkBorder, &QCheckBox::toggled, this, &CMoreOptions::DisplaychkBorder_stateChanged);
    connect(btnBackgroundClor, &QPushButton::clicked, this, &CMoreOptions::DisplaybtnBackgroundClor_clicked);
    connect(btnFont, &QPushButton::clicked, this, &CMoreOptions::DisplaybtnFont_clicked);
    // textActivated is sent for a choice by the user alone, so setting the row while a style is
    // loaded does not write to the style.
    connect(cmbPosition, &QComboBox::textActivated, this, &CMoreOptions::DisplaycmbPosition_textChanged);
    connect(cmbAlignment, &QComboBox::textActivated, this, &CMoreOptions::DisplaycmbAlignment_textChanged);
    connect(chkFlippingSound, &QCheckBox::toggled, this, &CMoreOptions::AudiochkFlippingSound_stateChanged);
    connect(chkAudio, &QCheckBox::toggled, this, &CMoreOptions::AudiochkAudio_stateChanged);
    connect(lstMusicList, &QListWidget::itemSelectionChanged, this, &CMoreOptions::AudioBackgroundMusicListChanged);
    connect(btnAddMusic, &QPushButton::clicked, this, &CMoreOptions::AudiobtnAddMusic_clicked);
    connect(btnRemoveMusic, &QPushButton::clicked, this, &CMoreOptions::AudiobtnRemoveMusic_clicked);
    connect(Slider1, &QSlider::valueChanged, this, &CMoreOptions::MiscellaneousSlider1_valueChanged);
    connect(chkAutoFlip, &QCheckBox::toggled, this, &CMoreOptions::MiscellaneouschkAutoFlip_stateChanged);
    connect(chkWindowFrame, &QCheckBox::toggled, this, &CMoreOptions::MiscellaneouschkWindowFrame_stateChanged);
    connect(chkOpenBook, &QCheckBox::toggled, this, &CMoreOptions::MiscellaneouschkOpenBook_stateChanged);
    connect(rbPageAuto, &QRadioButton::toggled, this, &CMoreOptions::AdvancedrbPageAuto_stateChanged);
    connect(rbPageCustom, &QRadioButton::toggled, this, &CMoreOptions::AdvancedrbPageCustom_stateChanged);
    connect(txtMaxNumber, &QSpinBox::valueChanged, this, &CMoreOptions::AdvancedsclbarMaxNumber_valueChanged);
    connect(rbImageAuto, &QRadioButton::toggled, this, &CMoreOptions::AdvancedrbImageAuto_stateChanged);
    connect(rbImageCustom, &QRadioButton::toggled, this, &CMoreOptions::AdvancedrbImageCustom_stateChanged);
    connect(txtPercentage, &QSpinBox::valueChanged, this, &CMoreOptions::AdvancedsclbarPercentage_valueChanged);
}

// ---------------------------------------------------------------- Categories

void CMoreOptions::addCategory(const QString& text)
{
    m_CategoryList->addItem(text);
}

QWidget* CMoreOptions::getPage(const QString& text) const
{
    QWidget* const pages[] = {pgBookCover, pgBackground, pgBookBackground, pgMargin,
                              pgDisplay,   pgAudio,      pgMiscellaneous,  pgAdvanced};
    // The text must match exactly, including case. "Audio" has index 5 and gives pgAudio; an
    // unknown text has index -1 and gives null, so the array is not read out of bounds.
    const int index = prefsCategoryTexts().indexOf(text);
    return index >= 0 ? pages[index] : nullptr;
}

void CMoreOptions::setCurrentCategory(int category)
{
    // item() gives null for a negative or too large row, and the current page then stays.
    QListWidgetItem* item = m_CategoryList->item(category);
    if (item == nullptr)
        return;
    m_CategoryList->setCurrentItem(item);
    // Selecting the row from code sends neither itemClicked nor, by itself, itemActivated, so the
    // page has to be raised by hand.
    ShowCategory(item);
}

bool CMoreOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_CategoryList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // May pass null when the list has no current row; clickedCategory ignores that.
            clickedCategory(m_CategoryList->currentItem());
            // Marks the key as used. Otherwise the press could travel on to the dialog and close
            // it through the default OK button.
            return true;
        }
    }
    // Other keys keep their usual effect: the arrows move the selection, but the page changes only
    // on Enter or a click.
    return QDialog::eventFilter(watched, event);
}

void CMoreOptions::clickedCategory(QListWidgetItem* item)
{
    if (item != nullptr)
        ShowCategory(item);
}

void CMoreOptions::ShowCategory(QListWidgetItem* item)
{
    // Gives titles such as "Preferences - Audio". The title is set before the page is looked up,
    // so it changes even for a category without a page.
    setWindowTitle(m_Caption + QStringLiteral(" - ") + item->text());
    QWidget* page = getPage(item->text());
    if (page == nullptr)
        return;
    m_PageStack->setCurrentWidget(page);
    // The refresh follows every raise, including that of the page already on view, so the controls
    // are loaded from the settings again.
    TabWidgetChanged(page);
}

// ---------------------------------------------------------------- Page refresh

void CMoreOptions::TabWidgetChanged(QWidget* page)
{
    if (page == nullptr)
        return;
    if (page == pgBookCover) {
        // A row that is already selected sends no selection signal. That is why the repaint is
        // called outright below, and why the other list pages do the same.
        lstCovePage->setCurrentRow(0);
        sclbarCover->setValue(m_CoverOverhang);
        RepaintBookCover();
    } else if (page == pgBackground) {
        lstPages->setCurrentRow(0);
        RepaintPageBg();
    } else if (page == pgBookBackground) {
        ShowBookBackground();
    } else if (page == pgMargin) {
        ShowMargins();
    } else if (page == pgDisplay) {
        lstType->setCurrentRow(0);
        // The list was just put on the file name, so that style's flag is passed. Storing it again
        // changes nothing, and the call loads the remaining controls.
        DisplaychkDisplayFilename_stateChanged(m_FileNameStyle->m_Shown);
    } else if (page == pgAudio) {
        ShowAudio();
    } else if (page == pgMiscellaneous) {
        ShowMiscellaneous();
    } else if (page == pgAdvanced) {
        ShowAdvanced();
    }
}

void CMoreOptions::ShowBookBackground()
{
    // A colour of 2 stands for the texture choice; any other value is shown as a colour.
    if (m_BookBg->m_Color == 2)
        rbTxtBackground2->setChecked(true);
    else
        rbClrBackground2->setChecked(true);
    // Called outright, as a radio that was already checked sends no signal and the picture or
    // colour may still have changed.
    ShowBookBgPreview();
}

void CMoreOptions::ShowMargins()
{
    // The four boxes follow the rows built for the page: top, bottom, inner, outer. A top inset of
    // 0.05 shows as 5.
    ScrollBar3->setValue(static_cast<int>(m_PageInset->m_Top * 100));
    ScrollBar4->setValue(static_cast<int>(m_PageInset->m_Bot * 100));
    ScrollBar5->setValue(static_cast<int>(m_PageInset->m_Inner * 100));
    ScrollBar6->setValue(static_cast<int>(m_PageInset->m_Outer * 100));
    // Redraws once more at the end, which also covers the case where no box changed its number and
    // no slot ran.
    RepaintPageMargin();
}

void CMoreOptions::ShowAudio()
{
    // addItems appends, so without clearing, the music would be listed again on each visit. This
    // empties the box and not the stored list.
    lstMusicList->clear();
    chkFlippingSound->setChecked(m_FlipSound != 0);
    chkAudio->setChecked(m_Miscellaneous->m_BackgroundMusic);
    lstMusicList->addItems(m_Miscellaneous->m_MusicFiles);
    // The refilled box has no current row, so this disables the Remove button until the user picks
    // an entry.
    AudioBackgroundMusicListChanged();
}

void CMoreOptions::ShowMiscellaneous()
{
    // An unset speed becomes 100, the fast end. Left at 0, it would be clamped by the slider to 1,
    // the slowest. The member is corrected as well, so the stored defaults get the same speed.
    if (m_FlipSpeed <= 0)
        m_FlipSpeed = 100;
    Slider1->setValue(m_FlipSpeed);
    chkAutoFlip->setChecked(m_Miscellaneous->m_AutoFlip);
    chkWindowFrame->setChecked(m_Miscellaneous->m_WindowFrame);
    chkOpenBook->setChecked(m_Miscellaneous->m_OpenBook);
}

void CMoreOptions::ShowAdvanced()
{
    // The choice is derived from the number: 6 checks automatic, 8 checks custom. Checking a radio
    // that was off runs its slot, which sets the spin box and whether it is enabled.
    if (m_MaxActivePages == 6)
        rbPageAuto->setChecked(true);
    else
        rbPageCustom->setChecked(true);
    // A custom count shown before holds the old number: show this one.
    if (rbPageCustom->isChecked())
        txtMaxNumber->setValue(m_MaxActivePages);
    // Same rule with 20 images: 20 checks automatic, 35 checks custom and shows 35. The box clamps
    // to its range, so 60 would show as 50.
    if (m_ImageNumber == 20)
        rbImageAuto->setChecked(true);
    else
        rbImageCustom->setChecked(true);
    if (rbImageCustom->isChecked())
        txtPercentage->setValue(m_ImageNumber);
}
