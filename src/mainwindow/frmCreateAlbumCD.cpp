/*
 * Asks where an album goes on a CD and hands the answer to the main window as a mode number and a
 * path. The constructor builds the widgets at fixed places, restores the stored options and
 * connects the signals last. DWRLanuch then lists the recent files and runs the dialog until the
 * main window takes the choice or the user closes it. In between, the radio button slots enable
 * just the controls that fit the choice, and slotOK turns the buttons' state into m_Mode and
 * m_Path, which DWRLanuch reads after the run. The options are written only once a choice has been
 * taken.
 */
#include "mainwindow/frmCreateAlbumCD.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QSettings>
#include <QShowEvent>
#include <QTextEdit>

#include "Kernel/CIniFile.h"
#include "Kernel/ConfigFile.h"
#include "Kernel/Launching.h"
#include "Kernel/platform/IPrompter.h"
#include "filecommands/FormWidgets.h"
#include "mainwindow/CMacToolButton.h"
#include "mainwindow/AlbumCD.h"
#include "mainwindow/CMainFrame.h"

namespace {

// The two widths differ by kTipsWidth, 565 - 375 = 190. Change them together, since slotShowTips
// moves the widgets by that same amount.
constexpr QSize kWithTips(565, 351);
constexpr QSize kWithoutTips(375, 351);
// The tips pane is the strip at the left; without it the dialog narrows by
// its width and moves by half of it, keeping its centre.
constexpr int kTipsWidth = 190;
constexpr int kCentreShift = 95;

const char kOptionsSection[] = "Options";

// The options file the program ships in its folder. The user's choices go
// to the user's own copy of it (GetUserCopy): the program's folder is not
// the user's to write in.
QString ProgramOptionsFile()
{
    // The current directory is taken as the program's folder, so a change of directory while the
    // program runs would make this name another file.
    return QDir::currentPath() + QStringLiteral("/System/DiscwrightConfig.ini");
}

// An option is on unless it is stored as "false" in any letter case: a
// missing or unreadable entry leaves it on.
bool ReadOption(const QString& file, const char* key)
{
    QString value;
    CIniFile().GetPrivateProfileString(QString::fromLatin1(kOptionsSection), QString::fromLatin1(key),
                                       QString(), value, file);
    return value.toLower() != QLatin1String("false");
}

// Stores the word that ReadOption compares with, so an option switched off is read back as off. A
// result other than 1 counts as a failure.
bool WriteOption(const QString& file, const char* key, bool on)
{
    return CIniFile().WritePrivateProfileString(QString::fromLatin1(kOptionsSection), QString::fromLatin1(key),
                                                on ? QStringLiteral("true") : QStringLiteral("false"), file)
           == 1;
}

QLabel* PictureLabel(QWidget* box, const char* name, const QRect& place, const QPixmap& picture)
{
    auto* label = FormWidget<QLabel>(box, name, place);
    // The picture is stretched to the label's rectangle, whatever its own size.
    label->setScaledContents(true);
    label->setPixmap(picture);
    return label;
}

} // namespace

// The pictures are loaded in the initialiser list because MakeWidgets already puts them into the
// labels. A parent that is not a CMainFrame leaves m_MainFrame null, and then DWRLanuch can end
// only by the user closing the dialog.
frmCreateAlbumCD::frmCreateAlbumCD(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
    , m_NewAlbumPixmap(g_intImageList.value(QStringLiteral("New_Active")))
    , m_ExistingAlbumPixmap(g_intImageList.value(QStringLiteral("Folder_Active")))
    , m_MainFrame(qobject_cast<CMainFrame*>(parent))
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("frmCreateAlbumCD"));
    setModal(modal);

    MakeWidgets();
    // Taken after the widgets are placed and before slotShowTips first moves them. The order must
    // match the array in slotShowTips.
    m_SavedPos = {groupBox1->pos(), groupBox2->pos(), chkShowTips->pos(), btnOk->pos(), btnClose->pos()};
    // The main choice spans two group boxes, while rbNewAlbum shares its box with the single and
    // multi buttons. Qt's exclusion by parent would therefore pair the wrong buttons; the explicit
    // groups set the right pairs.
    ButtonGroup1->addButton(rbNewAlbum);
    ButtonGroup1->addButton(rbExistingAlbum);
    ButtonGroup2->addButton(rbSingleAlbum);
    ButtonGroup2->addButton(rbMultiAlbum);

    // Restores the options before anything is connected, so that restoring
    // them runs no slot.
    languageChange();
    resize(kWithTips.expandedTo(minimumSizeHint()));
    // Called by hand, as the check box is not connected yet: it fixes the size and places the
    // widgets for the restored option.
    slotShowTips(chkShowTips->isChecked());
    Connect();
}

frmCreateAlbumCD::~frmCreateAlbumCD() = default;

// The places given here are those with the tips shown; slotShowTips works out the others from
// them.
void frmCreateAlbumCD::MakeWidgets()
{
    ButtonGroup1 = new QButtonGroup(this);
    ButtonGroup1->setObjectName(QStringLiteral("ButtonGroup1"));
    ButtonGroup2 = new QButtonGroup(this);
    ButtonGroup2->setObjectName(QStringLiteral("ButtonGroup2"));

    txtTips = FormWidget<QTextEdit>(this, "txtTips", QRect(5, 10, 185, 291));
    // The pane is only for reading, so it takes no part in the Tab order.
    txtTips->setFocusPolicy(Qt::NoFocus);
    txtTips->setReadOnly(true);

    line1 = FormWidget<QFrame>(this, "line1", QRect(190, -2, 20, 350));
    line1->setFrameShape(QFrame::VLine);
    line1->setFrameShadow(QFrame::Sunken);

    btnOk = FormButton(this, "btnOk", QRect(370, 310, 80, 33));
    btnClose = FormButton(this, "btnClose", QRect(460, 310, 80, 33));
    btnMoreTips = FormButton(this, "btnMoreTips", QRect(80, 310, 100, 33));

    MakeNewAlbumBox();
    MakeExistingAlbumBox();

    chkShowTips = FormWidget<QCheckBox>(this, "chkShowTips", QRect(210, 315, 101, 21));
    chkShowTips->setChecked(true);
}

// The buttons' places are relative to the box, so when slotShowTips moves the box its contents go
// along.
void frmCreateAlbumCD::MakeNewAlbumBox()
{
    groupBox1 = FormWidget<QGroupBox>(this, "groupBox1", QRect(210, 10, 340, 120));
    rbNewAlbum = FormWidget<QRadioButton>(groupBox1, "rbNewAlbum", QRect(100, 10, 221, 21));
    rbSingleAlbum = FormWidget<QRadioButton>(groupBox1, "rbSingleAlbum", QRect(130, 35, 191, 21));
    rbMultiAlbum = FormWidget<QRadioButton>(groupBox1, "rbMultiAlbum", QRect(130, 60, 191, 21));
    pixNewAlbum = PictureLabel(groupBox1, "pixNewAlbum", QRect(30, 15, 30, 30), m_NewAlbumPixmap);
    chkCurrentAlbum = FormWidget<QCheckBox>(groupBox1, "chkCurrentAlbum", QRect(130, 85, 191, 21));
}

void frmCreateAlbumCD::MakeExistingAlbumBox()
{
    groupBox2 = FormWidget<QGroupBox>(this, "groupBox2", QRect(210, 141, 341, 160));
    btnBrowse = FormButton(groupBox2, "btnBrowse", QRect(231, 110, 80, 33));
    cmbExistingAlbum = FormWidget<QComboBox>(groupBox2, "cmbExistingAlbum", QRect(30, 80, 281, 21));
    pixExistingAlbum = PictureLabel(groupBox2, "pixExistingAlbum", QRect(30, 20, 30, 30), m_ExistingAlbumPixmap);
    rbExistingAlbum = FormWidget<QRadioButton>(groupBox2, "rbExistingAlbum", QRect(100, 10, 221, 21));
    chkCurrentAlbum_2 = FormWidget<QCheckBox>(groupBox2, "chkCurrentAlbum_2", QRect(130, 40, 191, 21));
}

void frmCreateAlbumCD::Connect()
{
    // The signal is toggled and not clicked, so that a button set by code, as in SetDefault, runs
    // the same slot as one the user clicks.
    connect(rbNewAlbum, &QRadioButton::toggled, this, &frmCreateAlbumCD::slotNewAlbum);
    connect(rbExistingAlbum, &QRadioButton::toggled, this, &frmCreateAlbumCD::slotExistingAlbum);
    connect(rbSingleAlbum, &QRadioButton::toggled, this, &frmCreateAlbumCD::slotSingleAlbum);
    connect(rbMultiAlbum, &QRadioButton::toggled, this, &frmCreateAlbumCD::slotMultiAlbum);
    connect(btnMoreTips, &QPushButton::clicked, this, &frmCreateAlbumCD::slotMoreTips);
    connect(btnOk, &QPushButton::clicked, this, &frmCreateAlbumCD::slotOK);
    connect(btnClose, &QPushButton::clicked, this, &frmCreateAlbumCD::slotClose);
    connect(chkShowTips, &QCheckBox::toggled, this, &frmCreateAlbumCD::slotShowTips);
    connect(btnBrowse, &QPushButton::clicked, this, &frmCreateAlbumCD::slotBrowse);
}

// Besides the texts this loads the tips and restores the options, so a later call would replace
// choices not stored yet. It is virtual, but the call in the constructor runs this version even
// for a derived class.
void frmCreateAlbumCD::languageChange()
{
    setWindowTitle(tr("Create Album CD"));
    btnOk->setText(tr("OK"));
    btnClose->setText(tr("Close"));
    btnMoreTips->setText(tr("More Tips"));
    rbNewAlbum->setText(tr("Create a new album CD"));
    rbSingleAlbum->setText(tr("Single album on CD"));
    rbMultiAlbum->setText(tr("Multiple albums on CD"));
    chkCurrentAlbum->setText(tr("Add current album"));
    btnBrowse->setText(tr("Browse"));
    rbExistingAlbum->setText(tr("Open an existing album CD"));
    chkCurrentAlbum_2->setText(tr("Add current album"));
    chkShowTips->setText(tr("Show Tips"));
    // The picture labels get no text: a label's text would take the place of
    // its picture.

    QFile tips(QDir::currentPath() + QStringLiteral("/System/CreateCDTips.txt"));
    // The whole file serves as the key of the translation, so a text without one shows as it
    // stands. If the file cannot be opened, the pane is left as it is.
    if (tips.open(QIODevice::ReadOnly))
        txtTips->setText(tr(tips.readAll().constData()));
    Initialize();
}

void frmCreateAlbumCD::Initialize()
{
    const QString file = GetUserCopyToRead(ProgramOptionsFile());
    chkShowTips->setChecked(ReadOption(file, "showtips"));
    rbNewAlbum->setChecked(ReadOption(file, "CreateNew"));
    chkCurrentAlbum->setChecked(ReadOption(file, "NewCDExport"));
    rbSingleAlbum->setChecked(ReadOption(file, "NewCDSingle"));
    // Derived from the single choice, as no option is stored for it: "NewCDSingle" read as false
    // checks this button.
    rbMultiAlbum->setChecked(!rbSingleAlbum->isChecked());
    chkCurrentAlbum_2->setChecked(ReadOption(file, "OpenCDExport"));

    // Only the enabling of the main choice: a single album restored without
    // the current album stays so, unchecked and disabled.
    if (rbNewAlbum->isChecked())
        slotNewAlbum(true);
    else if (rbExistingAlbum->isChecked())
        slotExistingAlbum(true);
}

void frmCreateAlbumCD::GetMRUList(QStringList& files)
{
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Discwright"));
    // The stored list ends with the latest file, so it is walked backwards: a, b, c is appended as
    // c, b, a. A missing entry gives an empty list, and nothing is appended.
    const QStringList stored = store.value(QStringLiteral("Discwrightrecentfiles")).toStringList();
    for (auto file = stored.crbegin(); file != stored.crend(); ++file)
        files.append(*file);
}

void frmCreateAlbumCD::SetDefault(QStringList& files)
{
    // The files are added to those already listed, so a second call would show them twice.
    cmbExistingAlbum->addItems(files);
    cmbExistingAlbum->setEnabled(!files.isEmpty());
    if (files.isEmpty()) {
        // This overrides the main choice restored by Initialize. If the button is on already, no
        // signal comes, but Initialize has then called slotNewAlbum itself.
        rbNewAlbum->setChecked(true);
        return;
    }
    // The signal runs slotExistingAlbum, which enables the list and btnBrowse and disables the
    // controls for a new CD.
    rbExistingAlbum->setChecked(true);
    cmbExistingAlbum->setCurrentIndex(0);
}

bool frmCreateAlbumCD::DWRLanuch(QString& answer)
{
    QStringList files;
    GetMRUList(files);
    SetDefault(files);
    // Without the main window nothing can take the target: the dialog only
    // comes back until the user closes it.
    do {
        // Nothing is rebuilt between rounds, so a choice the main window refused still stands in
        // the widgets for the user to change.
        if (RunOnce() != QDialog::Accepted)
            return false;
    } while (m_MainFrame == nullptr || !m_MainFrame->DWRLanuchFunc(m_Mode, m_Path));

    // Mode 2 with the path /cds/trip gives "2 /cds/trip". A new CD has no path, so mode 8 gives "8
    // " with the blank at the end.
    answer = QString::asprintf("%d", m_Mode) + QLatin1Char(' ') + m_Path;
    StoreOptions();
    return true;
}

int frmCreateAlbumCD::RunOnce()
{
    IPrompter::FormQuestion question;
    question.icon = IPrompter::Icon::Question;
    question.title = windowTitle();
    question.text = tr("How is the album to go onto a CD?");
    // Buttons and results stand in the same order, OK with Accepted and Close with Rejected. A
    // button added to one list needs its result at the same place in the other.
    question.buttons = QStringList{btnOk->text(), btnClose->text()};
    question.results = QList<int>{QDialog::Accepted, QDialog::Rejected};
    question.defaultButton = 0;
    question.escapeButton = 1;
    bool unused = false;
    return Prompter().form(*this, question, &unused);
}

void frmCreateAlbumCD::StoreOptions() const
{
    const QString file = GetUserCopy(ProgramOptionsFile());
    // Every option is tried, and a failure told once for all of them.
    bool stored = WriteOption(file, "showtips", chkShowTips->isChecked());
    // The call stands to the left of && because a false value there would otherwise skip this
    // write and those after it.
    stored = WriteOption(file, "CreateNew", rbNewAlbum->isChecked()) && stored;
    stored = WriteOption(file, "NewCDSingle", rbSingleAlbum->isChecked()) && stored;
    stored = WriteOption(file, "NewCDExport", chkCurrentAlbum->isChecked()) && stored;
    stored = WriteOption(file, "OpenCDExport", chkCurrentAlbum_2->isChecked()) && stored;
    // A failure only brings this warning: the main window has taken the choice by now, and
    // DWRLanuch still returns true.
    if (!stored) {
        Prompter().message(parentWidget(), IPrompter::Icon::Warning, windowTitle(),
                           tr("The album CD options could not be written to %1.").arg(file), {tr("OK")}, 0, 0);
    }
}

void frmCreateAlbumCD::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // With files to choose from, the keyboard goes straight to the list. When it is empty or
    // disabled for a new CD, the focus is left alone.
    if (cmbExistingAlbum->count() > 0 && cmbExistingAlbum->isEnabled())
        cmbExistingAlbum->setFocus();
}

void frmCreateAlbumCD::slotNewAlbum(bool checked)
{
    // The signal also comes when the button goes off; the slot of the button that goes on does the
    // work then.
    if (!checked)
        return;
    rbExistingAlbum->setChecked(false);
    rbSingleAlbum->setEnabled(true);
    rbMultiAlbum->setEnabled(true);
    // Open to the user only with several albums, because slotSingleAlbum forces this box on.
    // Switching to several albums later enables it in slotMultiAlbum.
    chkCurrentAlbum->setEnabled(!rbSingleAlbum->isChecked());
    chkCurrentAlbum_2->setEnabled(false);
    cmbExistingAlbum->setEnabled(false);
    btnBrowse->setEnabled(false);
}

// The counterpart of slotNewAlbum. The disabled controls keep their check marks, so going back to
// a new CD finds the earlier choices.
void frmCreateAlbumCD::slotExistingAlbum(bool checked)
{
    if (!checked)
        return;
    rbNewAlbum->setChecked(false);
    rbSingleAlbum->setEnabled(false);
    rbMultiAlbum->setEnabled(false);
    chkCurrentAlbum->setEnabled(false);
    chkCurrentAlbum_2->setEnabled(true);
    cmbExistingAlbum->setEnabled(true);
    btnBrowse->setEnabled(true);
}

void frmCreateAlbumCD::slotSingleAlbum(bool checked)
{
    if (!checked)
        return;
    // A CD of a single album always holds the current one.
    chkCurrentAlbum->setChecked(true);
    // Disabled so that the user cannot take the check mark away. slotMultiAlbum enables the box
    // again but leaves it checked.
    chkCurrentAlbum->setEnabled(false);
    rbMultiAlbum->setChecked(false);
}

void frmCreateAlbumCD::slotMultiAlbum(bool checked)
{
    if (!checked)
        return;
    rbSingleAlbum->setChecked(false);
    chkCurrentAlbum->setEnabled(true);
}

void frmCreateAlbumCD::slotMoreTips()
{
    const QString page = MacOSX102Installed() ? QStringLiteral("/System/Help/Burning_(Mac_OS_10.2.x).htm")
                                              : QStringLiteral("/System/Help/Burning_(Mac_OS_10.1.x).htm");
    LaunchIE(QDir::currentPath() + page);
}

// Each call shifts the window by kCentreShift, so calls must alternate between showing and hiding.
// The toggled signal ensures this, since it comes only on a change.
void frmCreateAlbumCD::slotShowTips(bool show)
{
    const QPoint corner = geometry().topLeft();
    const QSize size = show ? kWithTips : kWithoutTips;
    setFixedSize(size);
    // Hiding with the left edge at 100 gives a window 375 wide at 195, so the centre stays at
    // 382.5, as 100 + 565 / 2 and 195 + 375 / 2 agree. Showing it again goes back to 100.
    setGeometry(QRect(QPoint(corner.x() + (show ? -kCentreShift : kCentreShift), corner.y()), size));
    txtTips->setVisible(show);
    btnMoreTips->setVisible(show);
    line1->setVisible(show);
    // Same order as m_SavedPos. The places are worked out from the saved ones and not the current
    // ones, so shifts do not add up: btnOk stands at x = 370 with the tips and at 370 - 190 = 180
    // without.
    QWidget* const moved[] = {groupBox1, groupBox2, chkShowTips, btnOk, btnClose};
    for (std::size_t i = 0; i < m_SavedPos.size(); ++i)
        moved[i]->move(m_SavedPos[i] - QPoint(show ? 0 : kTipsWidth, 0));
}

void frmCreateAlbumCD::slotBrowse()
{
    const QString chosen = Prompter().openFileName(this, tr("Choose a file"), GetMyDocumentsDir(),
                                                   QString::fromLatin1(kMultiAlbumFilter), nullptr);
    if (chosen.isEmpty())
        return;
    // A file listed already is selected instead of being added twice. Names that differ only in
    // letter case count as different files.
    int index = cmbExistingAlbum->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        cmbExistingAlbum->addItem(chosen);
        index = cmbExistingAlbum->count() - 1;
    }
    cmbExistingAlbum->setCurrentIndex(index);
}

void frmCreateAlbumCD::slotOK()
{
    if (rbExistingAlbum->isChecked()) {
        const QString file = cmbExistingAlbum->currentText();
        // Returning without accept() keeps the dialog open for another choice. An existing album
        // chosen while the list is empty ends here too.
        if (!QFileInfo::exists(file)) {
            Prompter().information(this, QStringLiteral("Mac Brevado Orbis"),
                                   Latin1Text(file + QStringLiteral("\ndoes not exist")));
            return;
        }
        // For an existing CD, 1 adds the current album and 2 does not.
        m_Mode = chkCurrentAlbum_2->isChecked() ? 1 : 2;
        m_Path = file;
    } else if (rbNewAlbum->isChecked()) {
        // With the current album a single-album CD is mode 6 and a multi-album one mode 7; without
        // it they are 8 and 9. Mode 8 comes from restored options, because choosing a single album
        // by hand checks the box.
        const bool current = chkCurrentAlbum->isChecked();
        if (current && rbSingleAlbum->isChecked())
            m_Mode = 6;
        else if (current && rbMultiAlbum->isChecked())
            m_Mode = 7;
        else if (rbSingleAlbum->isChecked())
            m_Mode = 8;
        else if (rbMultiAlbum->isChecked())
            m_Mode = 9;
        // An earlier round may have left the path of an existing CD that was refused; it must not
        // go along with a new one.
        m_Path.clear();
    }
    accept();
}

void frmCreateAlbumCD::slotClose()
{
    reject();
}
