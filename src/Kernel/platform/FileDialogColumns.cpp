/*
 * Makes a file dialog's detail columns follow their contents, either by a direct call or through
 * an application-wide event filter that catches dialogs as they are shown.
 */
#include "Kernel/platform/FileDialogColumns.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

void FitFileDialogColumns(QFileDialog* dialog)
{
    if (dialog == nullptr)
        return;
    // Found by the object name Qt gives its detail view; a dialog without that child is left as it
    // is.
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr)
        return;
    QHeaderView* header = view->header();
    // The name keeps the room the user gives it; the others follow their
    // entries as the folder's listing comes in.
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

CFileDialogColumnsFitter::CFileDialogColumnsFitter()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->installEventFilter(this);
}

CFileDialogColumnsFitter::~CFileDialogColumnsFitter()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
}

bool CFileDialogColumnsFitter::eventFilter(QObject* watched, QEvent* event)
{
    // The application's filter runs before the dialog gets its Show event, so the columns are set
    // by then.
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QFileDialog*>(watched))
            FitFileDialogColumns(dialog);
    }
    // The base answers false, so the event still reaches its receiver.
    return QObject::eventFilter(watched, event);
}
