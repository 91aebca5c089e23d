/*
 * Lays out the file details of a page as captions with value labels beside them. The constructor
 * places the widgets and sets the captions but puts no text into the value labels, so whoever
 * opens the dialog has to fill them through the public pointers first.
 */
#include "filecommands/frmPageInformation.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QSize>

#include "filecommands/FormWidgets.h"

frmPageInformation::frmPageInformation(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("frmPageInformation"));
    setModal(modal);

    TextLabel1 = FormLabel(this, "TextLabel1", QRect(10, 12, 90, 20), 0, false);
    lblTextLocation = FormLabel(this, "lblTextLocation", QRect(105, 12, 385, 20), 0, false);

    // The three lines inside start at 6, 28 and 50, and the last ends at 70 within the height of
    // 76. The box, the location label and the button share the right edge at 490, so widening one
    // means widening the others.
    GroupBox22 = FormWidget<QGroupBox>(this, "GroupBox22", QRect(10, 40, 480, 76));
    TextLabel4 = FormLabel(GroupBox22, "TextLabel4", QRect(10, 6, 80, 20), 0, false);
    TextLabel5 = FormLabel(GroupBox22, "TextLabel5", QRect(10, 28, 80, 20), 0, false);
    TextLabel6 = FormLabel(GroupBox22, "TextLabel6", QRect(10, 50, 80, 20), 0, false);
    lblFileName = FormLabel(GroupBox22, "lblFileName", QRect(95, 6, 375, 20), 0, false);
    lblFileSize = FormLabel(GroupBox22, "lblFileSize", QRect(95, 28, 375, 20), 0, false);
    lblFileDate = FormLabel(GroupBox22, "lblFileDate", QRect(95, 50, 375, 20), 0, false);

    btnOk = FormButton(this, "btnOk", QRect(400, 122, 90, 28));
    btnOk->setDefault(true);

    setWindowTitle(tr("Page Information"));
    TextLabel1->setText(tr("File Location:"));
    TextLabel4->setText(tr("File Name:"));
    TextLabel5->setText(tr("File Size:"));
    TextLabel6->setText(tr("File Date:"));
    btnOk->setText(tr("OK"));
    resize(QSize(500, 156));

    connect(btnOk, &QPushButton::clicked, this, &frmPageInformation::accept);
}

frmPageInformation::~frmPageInformation() = default;
