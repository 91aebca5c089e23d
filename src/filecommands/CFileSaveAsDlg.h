#ifndef BREVADO_FILECOMMANDS_CFILESAVEASDLG_H
#define BREVADO_FILECOMMANDS_CFILESAVEASDLG_H

#include <QDialog>
#include <QString>
#include <QStringList>

class frmCopyFrom;
class QFileDialog;
class QShowEvent;

// The file dialog of picture save-as and of moving files: a fixed-size
// dialog that holds a file dialog (the toolkit's own, not the desktop's) and
// one frame of the save-as panel frmCopyFrom, below the file dialog for
// save-as and at its left for moving. The file dialog's highlights and
// filter choices reach the panel set in m_Panel. CMainFrameImp makes and
// sets one up for each command (MakeSaveAsDialog, MakeMoveDialog) and runs
// it with exec(), which asks the prompter, so that tests can work it.
class CFileSaveAsDlg : public QDialog
{
    Q_OBJECT

public:
    CFileSaveAsDlg(const QString& dirName, const QString& filter, QWidget* parent, const char* name, bool modal);

    // The file dialog inside.
    QFileDialog* fileDialog() const { return m_FileDialog; }
    // The file or folder chosen, and the filter selected.
    QString selectedFile() const;
    QString selectedFilter() const;

    // Runs the dialog through the prompter: 1 when a file or folder was
    // chosen, 0 when cancelled. It may run again after a refused name.
    int exec() override;

    // Centres the dialog on widget, keeping its size; nothing without one.
    void CenterForm(QWidget* widget);

    // Takes frame in beside the file dialog, which keeps the room size:
    // Qt::Vertical puts the frame below it, centred across, and
    // Qt::Horizontal at its left, taking the frame's width out of the room.
    // The dialog's size is then fixed.
    void PlaceFrame(QWidget* frame, Qt::Orientation orientation, const QSize& room);
    // Deletes the frame taken in, if any.
    void ClearFrame();

    // The panel that follows the file dialog (not owned); null for moving.
    frmCopyFrom* m_Panel = nullptr;

public slots:
    void PreviewFile(const QString& path);
    void PreviewFiles(const QStringList& paths);
    void ReconfigPreview(const QString& filter);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFileDialog* m_FileDialog = nullptr;
    QWidget* m_Frame = nullptr;
};

#endif
