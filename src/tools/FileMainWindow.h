#ifndef BREVADO_TOOLS_FILEMAINWINDOW_H
#define BREVADO_TOOLS_FILEMAINWINDOW_H

#include <QDialog>
#include <QString>

class QComboBox;
class QToolButton;
class DirectoryView;
class QtFileIconView;

// The folder browser: a tree of folders beside the icon pane of the folder
// chosen in it, a path bar above (path, one folder up, new folder) and Open
// and Cancel below, in a fixed 517 x 500 window. Make it with the folder the
// tree starts at, run exec() and read selectedPath(): the path in the bar on
// Open, an empty text on Cancel.
class FileMainWindow : public QDialog
{
    Q_OBJECT

public:
    explicit FileMainWindow(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                            Qt::WindowFlags f = Qt::WindowFlags(), const QString& root = QStringLiteral("/"));

    // Null until Open or Cancel is pressed.
    QString selectedPath() const { return m_selectedPath; }
    QtFileIconView* fileView() const { return m_fileView; }
    DirectoryView* dirList() const { return m_dirList; }
    QComboBox* pathCombo() const { return m_pathCombo; }

protected:
    void setup(const QString& root);
    void setPathCombo();

protected slots:
    void directoryChanged(const QString& path);
    void slotStartReadDir(int count);
    void slotReadNextDir();
    void slotReadDirDone();
    void cdUp();
    void newFolder();
    void changePath(const QString& path);
    void enableUp();
    void disableUp();
    void enableMkdir();
    void disableMkdir();
    void openDlg();
    void cancelDlg();

private:
    void connectFileView();

    QtFileIconView* m_fileView = nullptr;
    DirectoryView* m_dirList = nullptr;
    QComboBox* m_pathCombo = nullptr;
    QToolButton* m_upButton = nullptr;
    QToolButton* m_mkdirButton = nullptr;
    QString m_selectedPath;
};

#endif
