/*
 * Builds a small window with one line of text and the application's caption as its title. All the
 * work is in the constructor, and the label belongs to the dialog, which deletes it.
 */
#include "filecommands/frmFolderSaving.h"

#include <QFont>
#include <QLabel>

#include "Kernel/CApplication.h"

frmFolderSaving::frmFolderSaving(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("frmFolderSaving"));
    setModal(modal);

    lblFolderSaving = new QLabel(this);
    lblFolderSaving->setObjectName(QStringLiteral("lblFolderSaving"));
    lblFolderSaving->setGeometry(0, 0, 221, 31);
    // Where Arial is missing, Qt's font matching picks the nearest family.
    QFont font = lblFolderSaving->font();
    font.setFamilies({QStringLiteral("Arial")});
    font.setPointSize(11);
    lblFolderSaving->setFont(font);
    // Centring keeps a text of another length in the middle of the 221-pixel label.
    lblFolderSaving->setAlignment(Qt::AlignCenter);

    setWindowTitle(g_sCaption);
    lblFolderSaving->setText(tr("Saving folder options ..."));
    resize(224, 40);
}

frmFolderSaving::~frmFolderSaving() = default;
