/*
 * Builds the rename form, fills it from a path and checks the typed name before the dialog may
 * close with success. ShowFile puts the base name both in txtNewFile and in m_OldName, and
 * slotRename later compares the field with that copy. The Rename button leads to slotRename, which
 * calls accept() once its checks pass, while Cancel goes straight to reject(). No file is renamed
 * here: the accepted name stays in txtNewFile for the caller to read.
 */
#include "filecommands/frmRename.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "Kernel/CApplication.h"
#include "Kernel/FileImageServices.h"
#include "Kernel/platform/IPrompter.h"
#include "filecommands/CMainFrameImp.h"
#include "filecommands/CPreviewPicture.h"
#include "filecommands/FormWidgets.h"
#include "ptkpage/CUtil.h"

frmRename::frmRename(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("frmRename"));
    setModal(modal);
    // The captions take the width "New file name:" needs in the desktop's
    // usual fonts; the fields and buttons stand to their right.
    resize(490, 159);

    btnRename = FormButton(this, "btnRename", QRect(270, 117, 100, 35));
    // Enter in the name field clicks this button, so it passes through the checks in slotRename
    // too.
    btnRename->setDefault(true);
    btnCancel = FormButton(this, "btnCancel", QRect(380, 117, 100, 35));

    GroupBox2 = FormWidget<QGroupBox>(this, "GroupBox2", QRect(10, 10, 170, 140));
    // A child of GroupBox2, so its position counts from the box's corner: 2 pixels are left free
    // on each side (170 - 4 = 166, 140 - 4 = 136).
    picReview = FormLabel(GroupBox2, "picReview", QRect(2, 2, 166, 136), 0, false);
    picReview->setAlignment(Qt::AlignCenter);

    TextLabel8 = FormLabel(this, "TextLabel8", QRect(190, 80, 108, 20), 0, false);
    TextLabel6 = FormLabel(this, "TextLabel6", QRect(190, 20, 108, 20), 0, false);
    TextLabel7 = FormLabel(this, "TextLabel7", QRect(190, 50, 108, 20), 0, false);
    // Starts at x = 440, where txtNewFile ends (300 + 140), so the fixed extension reads as the
    // tail of the typed name.
    lblExt = FormLabel(this, "lblExt", QRect(440, 80, 40, 20), 0, false);
    txtNewFile = FormWidget<QLineEdit>(this, "txtNewFile", QRect(300, 80, 140, 20));
    lblFolder = FormLabel(this, "lblFolder", QRect(300, 20, 180, 20), 0, false);
    lblOldFile = FormLabel(this, "lblOldFile", QRect(300, 50, 180, 20), 0, false);

    // Sets texts on the widgets through their pointers, so it must come after all of them are
    // made.
    languageChange();

    connect(btnRename, &QPushButton::clicked, this, &frmRename::slotRename);
    connect(btnCancel, &QPushButton::clicked, this, &frmRename::reject);
}

frmRename::~frmRename() = default;

QRect frmRename::HandleObjResize(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight)
{
    return CUtil::HandleObjResize(areaWidth, areaHeight, pictureWidth, pictureHeight);
}

namespace {

// The picture kinds the rename dialog previews, by extension as written:
// "JPG" in capitals is not among them.
bool renameHasPreview(const QString& extension)
{
    return extension == extension.toLower() && !CMainFrameImp::GetImageFormatString(extension).isEmpty();
}

} // namespace

void frmRename::ShowFile(const QString& path)
{
    const QFileInfo file(path);
    const FileNameParts parts = SplitFileName(file.fileName());
    SetFittedText(lblFolder, file.absolutePath());
    SetFittedText(lblOldFile, file.fileName());
    txtNewFile->setText(parts.baseName);
    // The extension comes without its dot, which is put back here: "jpg" shows as ".jpg". A name
    // without a dot leaves the label empty.
    SetFittedText(lblExt, parts.dotted ? QLatin1Char('.') + parts.extension : QString());
    m_OldName = parts.baseName;
    if (parts.dotted && renameHasPreview(parts.extension))
        DrawPixmap(picReview, CPreviewPicture(path));
    else
        picReview->setText(QStringLiteral("(none)"));
}

void frmRename::DrawPixmap(QLabel* label, const CPreviewPicture& picture)
{
    // Only the label's size is decoded: a large photograph is never read
    // whole for a preview.
    label->setPixmap(QPixmap::fromImage(picture.fittedTo(label->size())));
}

void frmRename::slotRename()
{
    const QString name = txtNewFile->text();
    if (name.isEmpty()) {
        Prompter().information(nullptr, g_sCaption, QStringLiteral("Please enter a file name."));
        return;
    }
    // The comparison is exact: with "photo" as the old name, "photo" is refused but "Photo" goes
    // on to the next check.
    if (name == m_OldName) {
        Prompter().information(nullptr, g_sCaption, QStringLiteral("Please enter a different file name."));
        return;
    }
    if (!CUtil::CheckLegalFilename(this, name)) {
        txtNewFile->setFocus();
        return;
    }
    accept();
}

// Sets the fixed captions only, so the texts ShowFile filled in survive another call.
void frmRename::languageChange()
{
    setWindowTitle(tr("Select a new name"));
    btnRename->setText(tr("&Rename"));
    btnCancel->setText(tr("&Cancel"));
    GroupBox2->setTitle(QString());
    TextLabel8->setText(tr("New file name:"));
    TextLabel6->setText(tr("Folder:"));
    TextLabel7->setText(tr("Old file name:"));
}
