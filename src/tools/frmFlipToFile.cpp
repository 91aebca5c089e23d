/*
 * Lets the user pick a file name by typing or from a list, with the text field as the single
 * result. m_FileNameList keeps the full set and the list widget shows the part that matches the
 * typed text. Typing rebuilds the list, and a choice in the list writes back into the field; a
 * focus test keeps the second from setting off the first. Both ways of confirming go through
 * slotFlipTo, which closes the dialog only on a full match.
 */
#include "tools/frmFlipToFile.h"

#include <utility>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "Kernel/platform/IPrompter.h"
#include "filecommands/FormWidgets.h"

frmFlipToFile::frmFlipToFile(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("frmFlipToFile"));
    setModal(modal);
    setWindowTitle(tr("Flip To File Name"));

    GroupBox15 = FormWidget<QGroupBox>(this, "GroupBox15", QRect(10, 5, 313, 70));
    TextLabel32 = FormWidget<QLabel>(GroupBox15, "TextLabel32", QRect(10, 10, 293, 21));
    TextLabel32->setText(tr("1. Type the first few letters of the file name"));
    txtFileName = FormWidget<QLineEdit>(GroupBox15, "txtFileName", QRect(10, 38, 293, 24));

    GroupBox16 = FormWidget<QGroupBox>(this, "GroupBox16", QRect(10, 80, 313, 195));
    TextLabel32_2 = FormWidget<QLabel>(GroupBox16, "TextLabel32_2", QRect(10, 10, 293, 21));
    TextLabel32_2->setText(tr("2. Click to select / Double click to flip to"));
    lstFileList = FormWidget<QListWidget>(GroupBox16, "lstFileList", QRect(10, 38, 293, 148));

    btnFlipTo = FormWidget<QPushButton>(this, "btnFlipTo", QRect(138, 287, 85, 30));
    btnFlipTo->setText(tr("Flip To"));
    // As the default button it also answers Enter pressed in the text field.
    btnFlipTo->setDefault(true);
    btnCancel = FormWidget<QPushButton>(this, "btnCancel", QRect(238, 287, 85, 30));
    btnCancel->setText(tr("Cancel"));

    resize(333, 329);

    connect(btnFlipTo, &QPushButton::clicked, this, &frmFlipToFile::slotFlipTo);
    connect(btnCancel, &QPushButton::clicked, this, &frmFlipToFile::slotCancel);
    connect(lstFileList, &QListWidget::itemDoubleClicked, this, &frmFlipToFile::slotDoubleClick);
    // The current item changes with the arrow keys as well as with a click, so both fill the text
    // field.
    connect(lstFileList, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) { slotSelectedFile(current); });
    connect(txtFileName, &QLineEdit::textChanged, this, &frmFlipToFile::slotFileNameChanged);
}

frmFlipToFile::~frmFlipToFile() = default;

void frmFlipToFile::slotFileNameChanged()
{
    // textChanged also fires when slotSelectedFile sets the text. Rebuilding then would delete the
    // items, the chosen one included, while the list is still handling the choice.
    if (focusWidget() != txtFileName)
        return;
    lstFileList->clear();
    const QString typed = txtFileName->text();
    if (typed.isEmpty()) {
        lstFileList->addItems(m_FileNameList);
        return;
    }
    // Put in at once: thousands of single insertions would each update the
    // list's layout.
    QStringList offered;
    // Taken from the full list each time, so deleting a letter brings names back. Typing "im"
    // offers "IMG_1.jpg" but not "my_im.jpg".
    for (const QString& name : std::as_const(m_FileNameList)) {
        if (name.startsWith(typed, Qt::CaseInsensitive))
            offered << name;
    }
    lstFileList->addItems(offered);
}

void frmFlipToFile::SetFileNames(const QStringList& names)
{
    // The full list and the widget are replaced together; the text field is neither cleared nor
    // applied as a filter.
    m_FileNameList = names;
    lstFileList->clear();
    lstFileList->addItems(names);
}

void frmFlipToFile::slotCancel()
{
    reject();
}

void frmFlipToFile::slotDoubleClick()
{
    // With no current item the text already in the field is put to the test instead.
    if (QListWidgetItem* item = lstFileList->currentItem())
        txtFileName->setText(item->text());
    slotFlipTo();
}

void frmFlipToFile::slotFlipTo()
{
    // Only a whole name says which page is meant: the beginning of a name may
    // begin several.
    if (m_FileNameList.contains(txtFileName->text())) {
        accept();
        return;
    }
    Prompter().message(nullptr, IPrompter::Icon::Information, tr("Information"),
                       tr("The filename you have typed is not in the current opened album.\nType another "
                          "filename or select one from list"),
                       {tr("OK")}, 0, 0);
}

void frmFlipToFile::slotSelectedFile(QListWidgetItem* item)
{
    // The item is null when the list loses its current item, as clearing it can do; the typed text
    // must survive that.
    if (item != nullptr)
        txtFileName->setText(item->text());
}
