/*
 * Sets up a plain picture window and closes it on a double click.
 */
#include "filecommands/frmPreview.h"

#include <QLabel>
#include <QMouseEvent>

frmPreview::frmPreview(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("frmPreview"));
    setModal(modal);
    setWindowTitle(QStringLiteral("Preview"));
    resize(270, 221);

    lblPreview = new QLabel(this);
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    lblPreview->setGeometry(1, 1, 267, 219);
    lblPreview->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
}

void frmPreview::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A label showing a picture leaves mouse events unhandled, so a double click on it climbs to
    // the dialog. Other buttons do nothing.
    if (event->button() == Qt::LeftButton)
        reject();
}
