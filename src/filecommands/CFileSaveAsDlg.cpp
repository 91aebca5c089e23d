#include "filecommands/CFileSaveAsDlg.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>

#include "Kernel/platform/FileDialogColumns.h"
#include "Kernel/platform/IPrompter.h"
#include "filecommands/CPreviewPicture.h"
#include "filecommands/frmCopyFrom.h"
#include "ptkpage/CUtil.h"

CFileSaveAsDlg::CFileSaveAsDlg(const QString& dirName, const QString& filter, QWidget* parent, const char* name,
                               bool modal)
    : QDialog(parent)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    setModal(modal);
    setSizeGripEnabled(false);

    m_FileDialog = new QFileDialog(this, QString(), dirName, filter);
    m_FileDialog->setObjectName(QStringLiteral("fileDialog"));
    m_FileDialog->setWindowFlags(Qt::Widget);
    m_FileDialog->setOption(QFileDialog::DontUseNativeDialog, true);
    m_FileDialog->setSizeGripEnabled(false);
    // The commands ask themselves before a file is replaced.
    m_FileDialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    FitFileDialogColumns(m_FileDialog);
    // The dialog's own size until a frame is taken in: the file dialog's.
    resize(m_FileDialog->sizeHint());
    m_FileDialog->setGeometry(rect());

    connect(m_FileDialog, &QFileDialog::currentChanged, this, &CFileSaveAsDlg::PreviewFile);
    connect(m_FileDialog, &QFileDialog::filterSelected, this, &CFileSaveAsDlg::ReconfigPreview);
    connect(m_FileDialog, &QFileDialog::filesSelected, this, &CFileSaveAsDlg::PreviewFiles);
    // The file dialog's buttons end this dialog with their result.
    connect(m_FileDialog, &QDialog::finished, this, &QDialog::done);
}

QString CFileSaveAsDlg::selectedFile() const
{
    return m_FileDialog->selectedFiles().value(0);
}

QString CFileSaveAsDlg::selectedFilter() const
{
    return m_FileDialog->selectedNameFilter();
}

int CFileSaveAsDlg::exec()
{
    // A prompter without forms can only cancel: a box has no path to give.
    return Prompter().askForm(*this, IPrompter::Icon::NoIcon, m_FileDialog->directory().absolutePath(),
                              {QStringLiteral("Cancel")}, {0});
}

void CFileSaveAsDlg::CenterForm(QWidget* widget)
{
    CUtil::CenterForm(this, widget);
}

void CFileSaveAsDlg::PlaceFrame(QWidget* frame, Qt::Orientation orientation, const QSize& room)
{
    ClearFrame();
    m_Frame = frame;
    frame->setParent(this);
    QSize whole = room;
    if (orientation == Qt::Vertical) {
        m_FileDialog->setGeometry(0, 0, room.width(), room.height());
        frame->move((room.width() - frame->width()) / 2, room.height());
        whole.rheight() += frame->height();
    } else {
        frame->move(0, 0);
        m_FileDialog->setGeometry(frame->width(), 0, room.width() - frame->width(), room.height());
    }
    frame->show();
    setFixedSize(whole);
}

void CFileSaveAsDlg::ClearFrame()
{
    delete m_Frame;
    m_Frame = nullptr;
}

void CFileSaveAsDlg::PreviewFile(const QString& path)
{
    if (!m_Panel)
        return;
    frmCopyFrom& panel = *m_Panel;
    // Only the header is read: enough to tell a picture from anything else.
    const CPreviewPicture picture(path);
    panel.m_PictureFile = path;
    if (!picture.isNull()) {
        if (!panel.picReview->isVisible())
            return;
        if (!panel.ToolButton1->isEnabled() && panel.chkPreview->isChecked())
            panel.ToolButton1->setEnabled(true);
        if (panel.chkPreview->isChecked())
            panel.DisplayPixmap(picture, false);
        return;
    }
    panel.CleanPixmap();
    if (panel.picReview->isEnabled()) {
        panel.lblPicture->setText(QString());
        panel.picReview->setText(QStringLiteral("(none)"));
    }
    if (panel.picReview->isVisible()) {
        if (panel.ToolButton1->isEnabled())
            panel.ToolButton1->setEnabled(false);
    } else if (panel.picReview2->isVisible() && panel.ToolButton2->isEnabled()) {
        panel.ToolButton2->setEnabled(false);
    }
}

void CFileSaveAsDlg::PreviewFiles(const QStringList& paths)
{
    if (!paths.isEmpty())
        PreviewFile(paths.last());
}

void CFileSaveAsDlg::ReconfigPreview(const QString& filter)
{
    if (m_Panel)
        m_Panel->FilterChanged(filter);
}

void CFileSaveAsDlg::showEvent(QShowEvent* event)
{
    // The file dialog hides itself when it ends a run; a second run of this
    // dialog (after a refused name) shows it again.
    m_FileDialog->show();
    QDialog::showEvent(event);
}
