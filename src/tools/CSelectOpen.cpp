/*
 * Builds the start dialog at fixed coordinates and turns the chosen option into one text,
 * m_Answer. The constructor creates the widgets, gives them their texts, notes where the movable
 * ones stand, fills the album list and only then connects the signals. From there the buttons
 * drive it: OK reads the radio buttons and accepts, while Close asks before rejecting. btnOK(),
 * btnClose() and event() share m_Finishing, which decides whether a close request still leads to
 * the question.
 */
#include "tools/CSelectOpen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include "Kernel/CApplication.h"
#include "Kernel/Launching.h"
#include "Kernel/platform/IPrompter.h"
#include "filecommands/CMainFrameImp.h"
#include "filecommands/FormWidgets.h"

namespace {

constexpr int selectWidth = 628;
constexpr int selectHeight = 441;
// Without the tips the dialog is this wide, the options column this much
// further left, and the dialog's left edge moves by half the difference.
constexpr int narrowWidth = 388;
constexpr int wideWidth = 624;
constexpr int tipsColumnWidth = 240;
constexpr int centringShift = (wideWidth - narrowWidth) / 2;

QLabel* optionPicture(QWidget* box, const char* name, int y, const QPixmap& picture)
{
    auto* label = FormWidget<QLabel>(box, name, QRect(12, y, 40, 40));
    label->setPixmap(picture);
    label->setScaledContents(true);
    return label;
}

} // namespace

CSelectOpen::CSelectOpen(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_NewPicture(QStringLiteral("System/Toolbar/New_Active.png"))
    , m_FolderPicture(QStringLiteral("System/Toolbar/Folder_Active.png"))
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("Brevado"));
    setModal(modal);
    buildNewBox();
    buildOpenBox();
    buildTipsAndButtons();
    // Needs the widgets built above. Although virtual, the call made here reaches this class's
    // version, since no derived part has been constructed yet.
    languageChange();
    resize(QSize(selectWidth, selectHeight).expandedTo(minimumSizeHint()));
    textEdit1->setFocusPolicy(Qt::NoFocus);

    // One option is always selected.
    m_Options = new QButtonGroup(this);
    // The options sit in two group boxes, and a radio button by itself excludes only siblings with
    // the same parent; the shared button group makes the four exclude one another.
    for (QRadioButton* option : {radioButton1, radioButton2, radioButton3, radioButton4})
        m_Options->addButton(option);
    // chkShowTips() computes its moves from these places, not from the current ones, so repeated
    // toggling cannot make the controls drift.
    m_NewBoxAt = buttonGroup1->pos();
    m_OpenBoxAt = groupBox1->pos();
    m_ShowTipsAt = checkBox1->pos();
    m_OkAt = okButton->pos();
    m_CloseAt = closeButton->pos();
    offerRecentAlbums();

    // Connected last, so that checking checkBox1 while building does not run chkShowTips() before
    // the places are recorded.
    connect(okButton, &QPushButton::clicked, this, &CSelectOpen::btnOK);
    connect(closeButton, &QPushButton::clicked, this, &CSelectOpen::btnClose);
    connect(moreTips, &QPushButton::clicked, this, &CSelectOpen::btnMoreTips);
    connect(browseButton, &QPushButton::clicked, this, &CSelectOpen::btnBrowse);
    connect(checkBox1, &QCheckBox::toggled, this, &CSelectOpen::chkShowTips);
}

CSelectOpen::~CSelectOpen() = default;

void CSelectOpen::buildNewBox()
{
    buttonGroup1 = FormWidget<QGroupBox>(this, "buttonGroup1", QRect(260, 10, 360, 170));
    pixmapLabel1 = optionPicture(buttonGroup1, "pixmapLabel1", 24, m_NewPicture);
    radioButton1 = FormWidget<QRadioButton>(buttonGroup1, "radioButton1", QRect(62, 24, 280, 22));
    textLabel1 = FormWidget<QLabel>(buttonGroup1, "textLabel1", QRect(82, 46, 270, 36));
    pixmapLabel2 = optionPicture(buttonGroup1, "pixmapLabel2", 96, m_FolderPicture);
    radioButton2 = FormWidget<QRadioButton>(buttonGroup1, "radioButton2", QRect(62, 96, 280, 22));
    textLabel2_2 = FormWidget<QLabel>(buttonGroup1, "textLabel2_2", QRect(82, 118, 270, 36));
}

void CSelectOpen::buildOpenBox()
{
    groupBox1 = FormWidget<QGroupBox>(this, "groupBox1", QRect(260, 190, 360, 200));
    pixmapLabel2_2 = optionPicture(groupBox1, "pixmapLabel2_2", 14, m_FolderPicture);
    radioButton3 = FormWidget<QRadioButton>(groupBox1, "radioButton3", QRect(62, 22, 280, 22));
    comboBox2 = FormWidget<QComboBox>(groupBox1, "comboBox2", QRect(62, 56, 286, 28));
    // btnOK() takes the text and not the index, so a typed path counts as much as a listed one.
    comboBox2->setEditable(true);
    browseButton = FormWidget<QPushButton>(groupBox1, "browseButton", QRect(248, 90, 100, 32));
    pixmapLabel2_2_2 = optionPicture(groupBox1, "pixmapLabel2_2_2", 142, m_FolderPicture);
    radioButton4 = FormWidget<QRadioButton>(groupBox1, "radioButton4", QRect(62, 150, 280, 22));
}

void CSelectOpen::buildTipsAndButtons()
{
    textEdit1 = FormWidget<QTextEdit>(this, "textEdit1", QRect(10, 10, 220, 380));
    textEdit1->setReadOnly(true);
    line1 = FormWidget<QFrame>(this, "line1", QRect(230, 0, 20, 440));
    line1->setFrameShape(QFrame::VLine);
    line1->setFrameShadow(QFrame::Sunken);
    checkBox1 = FormWidget<QCheckBox>(this, "checkBox1", QRect(260, 400, 77, 20));
    checkBox1->setChecked(true);
    moreTips = FormWidget<QPushButton>(this, "moreTips", QRect(110, 400, 100, 35));
    okButton = FormWidget<QPushButton>(this, "okButton", QRect(370, 400, 100, 35));
    closeButton = FormWidget<QPushButton>(this, "closeButton", QRect(490, 400, 100, 35));
}

// Prefers an existing album and falls back to the sample. The list comes from the main window when
// that implements Host; another application class, no main window or one of another type ends in a
// null host, and the list stays empty.
void CSelectOpen::offerRecentAlbums()
{
    radioButton3->setChecked(true);
    const auto* application = qobject_cast<CApplication*>(QCoreApplication::instance());
    QWidget* window = application != nullptr ? application->mainWidget() : nullptr;
    const auto* host = dynamic_cast<const CMainFrameImp::Host*>(window);
    if (host != nullptr)
        comboBox2->addItems(host->RecentAlbums());
    comboBox2->setCurrentIndex(comboBox2->count() > 0 ? 0 : -1);
    if (comboBox2->count() > 0) {
        okButton->setDefault(true);
        return;
    }
    // No album to offer yet: the sample album is the choice, and Return
    // browses for an album.
    browseButton->setDefault(true);
    radioButton4->setChecked(true);
}

void CSelectOpen::languageChange()
{
    setWindowTitle(g_sCaption);
    buttonGroup1->setTitle(QStringLiteral("Create a new Turnella"));
    radioButton1->setText(QStringLiteral("From a Folder"));
    textLabel1->setText(QStringLiteral("(This will import image files from\n the folder into the Turnella)"));
    radioButton2->setText(QStringLiteral("Blank Turnella"));
    textLabel2_2->setText(QStringLiteral("(This will create a blank Turnella. \nYou can insert image files later)"));
    groupBox1->setTitle(QString());
    radioButton3->setText(QStringLiteral("Open an existing Turnella"));
    browseButton->setText(QStringLiteral("Browse"));
    radioButton4->setText(QStringLiteral("Open a sample Turnella"));
    checkBox1->setText(QStringLiteral("Show tips"));
    moreTips->setText(QStringLiteral("More Tips"));
    okButton->setText(QStringLiteral("OK"));
    closeButton->setText(QStringLiteral("Close"));

    // Missing tips leave the box empty.
    QFile tips(QDir::currentPath() + QStringLiteral("/System/tips.txt"));
    if (tips.open(QIODevice::ReadOnly))
        textEdit1->setText(QString::fromUtf8(tips.readAll()));
}

// Each completed branch leaves its answer in m_Answer before accept() ends exec(). The last branch
// needs no test, because the exclusive group leaves only radioButton4.
void CSelectOpen::btnOK()
{
    m_Finishing = 1;
    if (radioButton1->isChecked()) {
        const QString folder =
            Prompter().existingDirectory(this, QStringLiteral("Open Folder"), QDir::homePath());
        // A cancelled folder choice comes back empty: the dialog stays open and m_Answer keeps its
        // value.
        if (folder.isEmpty())
            return;
        m_Answer = folder;
    } else if (radioButton2->isChecked()) {
        m_Answer = QStringLiteral("New Book");
    } else if (radioButton3->isChecked()) {
        m_Answer = comboBox2->currentText();
    } else {
        m_Answer = QStringLiteral("Sample Book");
    }
    accept();
}

void CSelectOpen::btnClose()
{
    const int answer = Prompter().message(this, IPrompter::Icon::Warning, QStringLiteral("Information"),
                                          QStringLiteral("Do you want to exit Brevado?"),
                                          {QStringLiteral("Yes"), QStringLiteral("No")}, 0, 1);
    // 0 stands for Yes, the first button in the list; any other answer keeps the dialog open.
    if (answer != 0)
        return;
    // Set before leaving, so that a close event from here on passes event() without a second
    // question.
    m_Finishing = 1;
    reject();
}

void CSelectOpen::btnMoreTips()
{
    // A missing page or browser shows nothing.
    LaunchIE(QDir::currentPath() + QStringLiteral("/System/Help/Creating_A_Turnella.htm"));
}

void CSelectOpen::btnBrowse()
{
    const QString file = Prompter().openFileName(this, QStringLiteral("Choose a file"), QDir::homePath(),
                                                 QStringLiteral("Opf(*.opf *.OPF *.Opf)"), nullptr);
    if (file.isEmpty())
        return;
    // addItem() appends without looking for duplicates and does not select in a filled list, so
    // the new last entry is made current: with three albums listed, the file gets index 3.
    // Checking radioButton3 makes OK use it.
    comboBox2->addItem(file);
    comboBox2->setCurrentIndex(comboBox2->count() - 1);
    radioButton3->setChecked(true);
}

// With the dialog at x = 500 and 624 wide, hiding the tips gives x = 618 and width 388, so the
// middle stays at 812.
void CSelectOpen::chkShowTips(bool on)
{
    const QRect place = geometry();
    const int width = on ? wideWidth : narrowWidth;
    // The fixed size must change first: setGeometry() is held to the minimum and maximum size, and
    // the limits left by an earlier toggle would refuse the new width.
    setFixedSize(width, selectHeight);
    setGeometry(place.x() + (on ? -centringShift : centringShift), place.y(), width, selectHeight);
    textEdit1->setVisible(on);
    line1->setVisible(on);
    moreTips->setVisible(on);
    // Hiding moves the group boxes from x = 260 to 20; showing uses a zero shift, which puts the
    // controls back where they were built.
    const QPoint shift(on ? 0 : -tipsColumnWidth, 0);
    buttonGroup1->move(m_NewBoxAt + shift);
    groupBox1->move(m_OpenBoxAt + shift);
    checkBox1->move(m_ShowTipsAt + shift);
    okButton->move(m_OkAt + shift);
    closeButton->move(m_CloseAt + shift);
}

bool CSelectOpen::event(QEvent* e)
{
    // The close box asks first, as Close does, until the user is finishing.
    if (e->type() == QEvent::Close && m_Finishing == 0) {
        // Ignoring the event keeps the window open; if the answer is Yes, btnClose() itself ends
        // the dialog through reject().
        e->ignore();
        btnClose();
        return true;
    }
    return QDialog::event(e);
}
