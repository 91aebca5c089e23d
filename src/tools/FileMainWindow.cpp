/*
 * Joins a folder tree, an icon pane and a path bar into one dialog that yields a path. A folder
 * chosen in the tree, an existing path entered in the bar or the up button ends in the pane's
 * setDirectory(). The way back is the pane's directoryChanged signal, which puts the path in the
 * window title and from there in the bar. The title thus holds the last folder reported, and
 * openDlg() returns whatever text the bar has.
 */
#include "tools/FileMainWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include "tools/Directory.h"
#include "tools/DirectoryView.h"
#include "tools/FolderPictures.h"
#include "tools/QtFileIconView.h"

namespace {

constexpr int browserWidth = 517;
constexpr int browserHeight = 500;

// The label serves as tool tip and as text. A picture that cannot be loaded leaves a null icon,
// and the button then shows the text instead.
QToolButton* MakeToolButton(QWidget* parent, const char* name, const QString& picture, const QString& label,
                            const QRect& geometry)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(LoadFolderPicture(picture)));
    button->setToolTip(label);
    button->setText(label);
    button->setGeometry(geometry);
    return button;
}

} // namespace

FileMainWindow::FileMainWindow(QWidget* parent, const char* name, bool modal, Qt::WindowFlags f,
                               const QString& root)
    : QDialog(parent, f)
{
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    // Equal minimum and maximum sizes fix the window, which the absolute positions in setup() rely
    // on.
    setMinimumSize(browserWidth, browserHeight);
    setMaximumSize(browserWidth, browserHeight);
    setup(root);
}

void FileMainWindow::setup(const QString& root)
{
    // The top item's name ends in "/": every folder below adds its own name
    // and "/" to it.
    const QString top = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    // Folders-only, because the tree emits folderSelected in that mode alone. The view must also
    // exist before the first Directory, as its constructor loads the pictures the items use.
    m_dirList = new DirectoryView(this, "dirlist", true);
    m_dirList->setHeaderLabels({QStringLiteral("Name")});
    m_dirList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Names are shown whole, with a scroll bar when they are wider than the list.
    m_dirList->header()->setStretchLastSection(false);
    // The tree owns the item. Opening it at once lists the first level, so the tree starts with
    // the root's sub-folders in view.
    auto* rootItem = new Directory(m_dirList, top);
    rootItem->setOpen(true);
    m_dirList->setGeometry(10, 27, 210, 431);

    m_fileView = new QtFileIconView(root, this);
    m_fileView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_fileView->setGeometry(223, 27, 290, 430);

    auto* label = new QLabel(tr("Path: "), this);
    label->setGeometry(10, 1, 40, 20);

    m_pathCombo = new QComboBox(this);
    m_pathCombo->setEditable(true);
    // A typed path is shown, not kept as an entry: only shown folders are.
    m_pathCombo->setInsertPolicy(QComboBox::NoInsert);
    m_pathCombo->setGeometry(44, 2, 420, 20);
    // textActivated comes from the user's choice only, so setPathCombo() can change the index
    // without starting another changePath().
    connect(m_pathCombo, &QComboBox::textActivated, this, &FileMainWindow::changePath);
    connect(m_pathCombo->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // A listed text already came through textActivated.
        if (m_pathCombo->findText(m_pathCombo->currentText()) < 0)
            changePath(m_pathCombo->currentText());
    });

    m_upButton = MakeToolButton(this, "cd up", QStringLiteral("cdtoparent"), QStringLiteral("One directory up"),
                                QRect(469, 2, 21, 21));
    m_mkdirButton = MakeToolButton(this, "new folder", QStringLiteral("newfolder"), QStringLiteral("New Folder"),
                                   QRect(492, 2, 21, 21));

    auto* open = new QPushButton(QStringLiteral("Open"), this);
    open->setObjectName(QStringLiteral("Open"));
    open->setGeometry(308, 467, 80, 25);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    cancel->setGeometry(411, 467, 80, 25);

    connect(open, &QPushButton::clicked, this, &FileMainWindow::openDlg);
    connect(cancel, &QPushButton::clicked, this, &FileMainWindow::cancelDlg);
    // setDirectory() is overloaded for a text and a QDir; the signal carries a text, so that
    // version is named.
    connect(m_dirList, &DirectoryView::folderSelected, m_fileView,
            qOverload<const QString&>(&QtFileIconView::setDirectory));
    // Comes last because it connects the two tool buttons and the slots it names change the path
    // bar; these must all exist by then.
    connectFileView();
}

void FileMainWindow::connectFileView()
{
    connect(m_fileView, &QtFileIconView::directoryChanged, this, &FileMainWindow::directoryChanged);
    connect(m_fileView, &QtFileIconView::startReadDir, this, &FileMainWindow::slotStartReadDir);
    connect(m_fileView, &QtFileIconView::readNextDir, this, &FileMainWindow::slotReadNextDir);
    connect(m_fileView, &QtFileIconView::readDirDone, this, &FileMainWindow::slotReadDirDone);
    connect(m_upButton, &QToolButton::clicked, this, &FileMainWindow::cdUp);
    connect(m_mkdirButton, &QToolButton::clicked, this, &FileMainWindow::newFolder);
    connect(m_fileView, &QtFileIconView::enableUp, this, &FileMainWindow::enableUp);
    connect(m_fileView, &QtFileIconView::disableUp, this, &FileMainWindow::disableUp);
    connect(m_fileView, &QtFileIconView::enableMkdir, this, &FileMainWindow::enableMkdir);
    connect(m_fileView, &QtFileIconView::disableMkdir, this, &FileMainWindow::disableMkdir);
}

void FileMainWindow::directoryChanged(const QString& path)
{
    setWindowTitle(path);
    setPathCombo();
}

void FileMainWindow::setPathCombo()
{
    // The title is the record of the shown folder, so this also undoes a rejected entry: the bar
    // goes back from a mistyped "/dta" to "/data". A folder shown before is selected again rather
    // than listed twice.
    const QString path = windowTitle();
    int index = m_pathCombo->findText(path);
    if (index < 0) {
        m_pathCombo->addItem(path);
        index = m_pathCombo->count() - 1;
    }
    m_pathCombo->setCurrentIndex(index);
    // An edited text is replaced even when the entry was current already.
    m_pathCombo->setEditText(path);
}

void FileMainWindow::slotStartReadDir(int count)
{
    Q_UNUSED(count);
}

void FileMainWindow::slotReadNextDir()
{
}

void FileMainWindow::slotReadDirDone()
{
}

void FileMainWindow::cdUp()
{
    // Works on a copy, so the pane moves only through setDirectory(). At the file system's root
    // cdUp() fails and leaves the copy as it was, and the same folder is set again.
    QDir dir = m_fileView->currentDir();
    dir.cdUp();
    m_fileView->setDirectory(dir);
}

void FileMainWindow::newFolder()
{
    m_fileView->newDirectory();
}

void FileMainWindow::changePath(const QString& path)
{
    // A path that does not exist is not handed to the pane; the bar returns to the shown folder.
    if (QFileInfo::exists(path))
        m_fileView->setDirectory(path);
    else
        setPathCombo();
}

void FileMainWindow::enableUp()
{
    m_upButton->setEnabled(true);
}

void FileMainWindow::disableUp()
{
    m_upButton->setEnabled(false);
}

void FileMainWindow::enableMkdir()
{
    m_mkdirButton->setEnabled(true);
}

void FileMainWindow::disableMkdir()
{
    m_mkdirButton->setEnabled(false);
}

void FileMainWindow::openDlg()
{
    // Takes the bar's text as it stands, including a path typed but not yet entered, without
    // checking that it exists.
    m_selectedPath = m_pathCombo->currentText();
    accept();
}

void FileMainWindow::cancelDlg()
{
    // Escape and the window's close box go to reject() without passing here, so they leave
    // m_selectedPath untouched.
    m_selectedPath = QLatin1String("");
    reject();
}
