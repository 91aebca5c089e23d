#ifndef BREVADO_FILECOMMANDS_FRMFOLDERSAVING_H
#define BREVADO_FILECOMMANDS_FRMFOLDERSAVING_H

#include <QDialog>
#include <Qt>

class QLabel;
class QWidget;

// The small busy window a save command shows, not modal, while it writes.
// The command makes it on its stack, may replace lblFolderSaving's text,
// calls show() and lets it go when the writing is done. It has no buttons
// and cannot be cancelled.
class frmFolderSaving : public QDialog
{
    Q_OBJECT

public:
    explicit frmFolderSaving(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                             Qt::WindowFlags fl = Qt::WindowFlags());
    ~frmFolderSaving() override;

    QLabel* lblFolderSaving = nullptr;
};

#endif
