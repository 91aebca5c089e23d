/*
 * Asks for a page number and closes with OK only when the number lies in the book's range. The
 * caller supplies m_PageCount before running the dialog and converts the text again itself, since
 * no parsed number is kept.
 */
#include "tools/frmFlipToPage.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "filecommands/FormWidgets.h"

frmFlipToPage::frmFlipToPage(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("frmFlipToPage"));
    setModal(modal);
    setWindowTitle(tr("Flip To Page No"));

    GroupBox14 = FormWidget<QGroupBox>(this, "GroupBox14", QRect(10, 5, 280, 50));
    lblFlipTo = FormWidget<QLabel>(GroupBox14, "lblFlipTo", QRect(10, 15, 50, 21));
    lblFlipTo->setText(tr("Flip To"));
    txtFlipTo = FormWidget<QLineEdit>(GroupBox14, "txtFlipTo", QRect(65, 15, 70, 21));
    lblPageNum = FormWidget<QLabel>(GroupBox14, "lblPageNum", QRect(145, 15, 130, 21));
    // This text only holds the place: nothing here derives it from m_PageCount, so the label and
    // the count have to be set together.
    lblPageNum->setText(tr("From 0 To 20"));
    lblPageNum->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    btnOk = FormWidget<QPushButton>(this, "btnOk", QRect(110, 64, 85, 30));
    btnOk->setText(tr("OK"));
    btnOk->setDefault(true);
    btnCancel = FormWidget<QPushButton>(this, "btnCancel", QRect(205, 64, 85, 30));
    btnCancel->setText(tr("Cancel"));

    resize(300, 102);

    connect(btnOk, &QPushButton::clicked, this, &frmFlipToPage::slotOk);
    connect(btnCancel, &QPushButton::clicked, this, &frmFlipToPage::slotCancel);
}

frmFlipToPage::~frmFlipToPage() = default;

void frmFlipToPage::slotCancel()
{
    reject();
}

void frmFlipToPage::slotOk()
{
    bool number = false;
    // The flag is needed because toInt returns 0, a valid page, for empty, non-numeric or
    // overflowing text. Base 10 makes "010" ten.
    const int page = txtFlipTo->text().toInt(&number, 10);
    // With m_PageCount 21 the pages 0 to 20 pass; at its initial -1 the upper limit is -2 and no
    // number does.
    if (number && page >= 0 && page <= m_PageCount - 1) {
        accept();
        return;
    }
    QApplication::beep();
}
