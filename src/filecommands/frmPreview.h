#ifndef BREVADO_FILECOMMANDS_FRMPREVIEW_H
#define BREVADO_FILECOMMANDS_FRMPREVIEW_H

#include <QDialog>

class QLabel;
class QMouseEvent;

// The full-size view of a picture that the save-as panel's preview buttons
// open: the picture unscaled in lblPreview with a 1-pixel margin. A left
// double click closes it. Made by frmCopyFrom::Preview for one click.
class frmPreview : public QDialog
{
    Q_OBJECT

public:
    frmPreview(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl = {});

    QLabel* lblPreview = nullptr;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

#endif
