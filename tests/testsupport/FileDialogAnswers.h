#ifndef BREVADO_TESTS_FILEDIALOGANSWERS_H
#define BREVADO_TESTS_FILEDIALOGANSWERS_H

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QString>

#include "filecommands/CFileSaveAsDlg.h"
#include "testsupport/CScriptedPrompter.h"

// Answers for the save-as and move file dialog (CFileSaveAsDlg), queued on
// the scripted prompter: each works the real dialog as a user would (picks a
// format in the file dialog's list, clicks a depth or after-move button,
// moves the quality bar, names the file or folder) and then presses the file
// dialog's accepting button, whose own checks decide the dialog's result.
namespace FileDialogAnswers {

// What the user does in the save-as dialog. A null filter, a depth or
// quality of 0 leave what the dialog shows; path is absolute or relative to
// the folder the dialog shows.
struct SaveAs
{
    QString path;
    QString filter;
    int depth = 0;
    int quality = 0;
};

inline void pickFilter(QFileDialog& files, const QString& filter)
{
    auto* list = files.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    const int index = list ? list->findText(filter) : -1;
    if (index < 0)
        return;
    // What the list does when the user picks an entry.
    list->setCurrentIndex(index);
    emit list->activated(index);
    emit list->textActivated(list->itemText(index));
}

// Clicks the named button when the user could.
inline void clickButton(QDialog& dialog, const QString& name)
{
    auto* button = dialog.findChild<QAbstractButton*>(name);
    if (button && button->isEnabled())
        button->click();
}

// Presses the file dialog's Save (or Choose) button and answers the result.
inline int pressAccept(CFileSaveAsDlg& dialog)
{
    auto* box = dialog.fileDialog()->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    for (QAbstractButton* button : box ? box->buttons() : QList<QAbstractButton*>()) {
        if (box->buttonRole(button) == QDialogButtonBox::AcceptRole && button->isEnabled())
            button->click();
    }
    return dialog.result();
}

inline void answerSaveAs(CScriptedPrompter& prompter, const SaveAs& answer)
{
    prompter.answerForm("CFileSaveAsDlg", [answer](QDialog& form) {
        auto& dialog = static_cast<CFileSaveAsDlg&>(form);
        dialog.setResult(QDialog::Rejected);
        QFileDialog& files = *dialog.fileDialog();
        // The format first: picking one changes a typed name's extension.
        if (!answer.filter.isNull())
            pickFilter(files, answer.filter);
        if (answer.depth > 0)
            clickButton(dialog, QStringLiteral("rbBits%1").arg(answer.depth));
        auto* quality = dialog.findChild<QScrollBar*>(QStringLiteral("sclbarQuality"));
        if (answer.quality > 0 && quality)
            quality->setValue(answer.quality);
        files.selectFile(answer.path);
        return pressAccept(dialog);
    });
}

// The move dialog: folder chosen, and whether the pages stay linked to the
// moved files ("Keep the pictures and link to new location of files").
inline void answerMove(CScriptedPrompter& prompter, const QString& folder, bool keepPictures)
{
    prompter.answerForm("CFileSaveAsDlg", [folder, keepPictures](QDialog& form) {
        auto& dialog = static_cast<CFileSaveAsDlg&>(form);
        dialog.setResult(QDialog::Rejected);
        clickButton(dialog, keepPictures ? QStringLiteral("rbKeepPicture") : QStringLiteral("rbMoveFrom"));
        // The file dialog warns in a box of its own about a missing folder.
        if (!QFileInfo(folder).isDir())
            return dialog.result();
        dialog.fileDialog()->selectFile(folder);
        return pressAccept(dialog);
    });
}

// Either dialog closed with Cancel.
inline void cancel(CScriptedPrompter& prompter)
{
    prompter.answerForm("CFileSaveAsDlg", [](QDialog& form) {
        form.reject();
        return form.result();
    });
}

} // namespace FileDialogAnswers

#endif
