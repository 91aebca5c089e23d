#ifndef BREVADO_TOOLS_CPRINTPROGRESS_H
#define BREVADO_TOOLS_CPRINTPROGRESS_H

#include <QDialog>

#include "Kernel/PrintJob.h"

class QLabel;
class QProgressBar;

// The small window that stands on the screen while a print runs longer than
// a moment: the pages printed out of all, as a line and a bar. Made hidden,
// without parent, by the print job through the factory the program's
// start-up sets; it shows itself with the first page it is told of.
class CPrintProgress : public QDialog, public IPrintProgress
{
    Q_OBJECT

public:
    CPrintProgress();
    ~CPrintProgress() override;

    CPrintProgress(const CPrintProgress&) = delete;
    CPrintProgress& operator=(const CPrintProgress&) = delete;

    // Fills in the line and the bar, shows the window and lets repaints and
    // other waiting events, but no user input, run: nothing can be chosen
    // while the print runs, and the windows stay drawn.
    void ShowPages(int done, int total) override;

    QLabel* lblPages = nullptr;
    QProgressBar* progressBar = nullptr;
};

#endif
