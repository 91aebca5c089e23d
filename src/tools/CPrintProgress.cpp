/*
 * Shows how far a print has got; ShowPages sets both widgets and lets waiting paint events run at
 * once, as the print job holds the event loop.
 */
#include "tools/CPrintProgress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include "filecommands/FormWidgets.h"

CPrintProgress::CPrintProgress()
{
    setObjectName(QStringLiteral("CPrintProgress"));
    setWindowTitle(tr("Print"));
    setModal(false);
    // Fixed places, no layout, as the file operations' window has.
    lblPages = FormLabel(this, "lblPages", QRect(10, 10, 300, 20), 11, true);
    progressBar = FormWidget<QProgressBar>(this, "progressBar", QRect(10, 35, 300, 20));
    // A range of 0 to 0 would turn the bar into a busy indicator.
    progressBar->setRange(0, 1);
    progressBar->reset();
    setFixedSize(320, 65);
}

CPrintProgress::~CPrintProgress() = default;

void CPrintProgress::ShowPages(int done, int total)
{
    lblPages->setText(tr("Printed %1 of %2 pages").arg(done).arg(total));
    progressBar->setRange(0, qMax(total, 1));
    // QProgressBar ignores a value outside its range, so done is clamped.
    progressBar->setValue(qBound(0, done, qMax(total, 1)));
    if (!isVisible())
        show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
