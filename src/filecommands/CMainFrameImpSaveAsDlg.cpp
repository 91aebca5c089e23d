// The command object's save-as and move file dialogs: their base geometry and
// how each is set up around a frame of the save-as panel.
#include "filecommands/CMainFrameImp.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include "filecommands/CFileSaveAsDlg.h"
#include "filecommands/CPreviewPicture.h"
#include "filecommands/frmCopyFrom.h"

// Sets the base rectangle once, from the first dialog passed in, and later calls return early, so
// both dialogs start from one size. The dialog keeps its own size and is centred over the main
// window, or over itself without one: a 600x400 dialog over a 1000x800 window at (100, 50) gets
// (300, 250).
void CMainFrameImp::InitializeBaseSize(void* dialog)
{
    if (m_BaseSize.width() > 0 && m_BaseSize.height() > 0)
        return;
    if (!dialog)
        return;
    const auto* widget = static_cast<QWidget*>(dialog);
    const QWidget* window = m_MainFrame ? m_MainFrame->Window() : nullptr;
    const QRect over = window ? window->geometry() : widget->geometry();
    const int width = widget->width();
    const int height = widget->height();
    m_BaseSize = QRect(over.left() + (over.width() - width) / 2, over.top() + (over.height() - height) / 2,
                       width, height);
}

// The returned dialog and the panel refer to each other, so the panel must outlive the dialog.
// impImageSaveAs declares the panel first for that reason, and calls ClearFrame before both go.
std::unique_ptr<CFileSaveAsDlg> CMainFrameImp::MakeSaveAsDialog(frmCopyFrom& panel, const QString& source)
{
    const QFileInfo file(source);
    const QString extension = file.suffix();
    panel.m_PictureFile = source;
    const QString ownFilter = panel.GetFileFilter(extension);
    QStringList ids;
    QStringList filters;
    panel.InitialSettings(panel.GetFileFormat(extension), extension, ids, filters);

    const QByteArray name = file.fileName().toUtf8();
    auto dialog = std::make_unique<CFileSaveAsDlg>(file.absolutePath(), ownFilter, nullptr, name.constData(), true);
    QFileDialog* files = dialog->fileDialog();
    panel.m_FileDialog = files;
    files->setFileMode(QFileDialog::AnyFile);
    files->setAcceptMode(QFileDialog::AcceptSave);
    // The picture's own filter leads the list and is skipped when it turns up again: own B with A,
    // B, C offers B, A, C.
    QStringList offered{ownFilter};
    for (const QString& filter : filters) {
        if (filter != ownFilter)
            offered << filter;
    }
    files->setNameFilters(offered);
    files->selectNameFilter(ownFilter);
    panel.FilterChanged(ownFilter);
    // The name is proposed without its extension, "photo" for "photo.jpg", so that saveAsTarget
    // can append the one belonging to the filter finally chosen.
    files->selectFile(file.completeBaseName());

    InitializeBaseSize(dialog.get());
    dialog->setGeometry(m_BaseSize);
    dialog->setWindowTitle(QStringLiteral("Save file as"));
    dialog->PlaceFrame(panel.framePageSaveAs, Qt::Vertical,
                       QSize(panel.framePageSaveAs->width() + 40, dialog->height()));

    dialog->m_Panel = &panel;
    dialog->CenterForm(m_MainFrame ? m_MainFrame->Window() : nullptr);
    panel.DisplayPixmap(CPreviewPicture(source), true);
    // Reads the selected filter, so it has to come after selectNameFilter.
    panel.SetDepth(QPixmap::defaultDepth(), dialog->selectedFilter());
    return dialog;
}

std::unique_ptr<CFileSaveAsDlg> CMainFrameImp::MakeMoveDialog(frmCopyFrom& panel, const QString& folder,
                                                              const QString& files, QWidget* parent)
{
    auto dialog = std::make_unique<CFileSaveAsDlg>(folder, QString(), parent, nullptr, true);
    InitializeBaseSize(dialog.get());
    // A frame widened for its texts (a larger desktop font) takes its extra
    // width beside the file dialog's, not from it.
    dialog->setGeometry(m_BaseSize.adjusted(0, 0, 180 + qMax(0, panel.frameMoveTo->width() - 360), 0));
    dialog->fileDialog()->setFileMode(QFileDialog::Directory);
    dialog->fileDialog()->setOption(QFileDialog::ShowDirsOnly, true);
    // One file name per line: "a.jpg\nb.jpg" gives two entries, and an empty text still gives one,
    // empty entry.
    panel.ShowFilesSelected(files.split(QLatin1Char('\n')));
    // As high as the frame, and never lower than the bare file dialog, so
    // that its list of folders shows several rows.
    dialog->PlaceFrame(panel.frameMoveTo, Qt::Horizontal,
                       QSize(dialog->width(), qMax(panel.frameMoveTo->height() + 10, m_BaseSize.height())));
    // The extra width went to the right edge alone, which shifts the dialog's middle away from
    // that of the base rectangle, hence the centring after the final size is set.
    dialog->CenterForm(m_MainFrame ? m_MainFrame->Window() : nullptr);
    dialog->setWindowTitle(QStringLiteral("Select a folder to move files into"));
    return dialog;
}
