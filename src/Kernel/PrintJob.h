#ifndef BREVADO_KERNEL_PRINTJOB_H
#define BREVADO_KERNEL_PRINTJOB_H

#include <functional>
#include <memory>

#include <QElapsedTimer>
#include <QString>

class QPainter;
class QPrinter;

// The progress window of a print: how many of its pages are printed. The
// print job makes one through the factory the program's start-up sets
// (CPrintJob::SetProgressFactory); tests set their own.
class IPrintProgress
{
public:
    virtual ~IPrintProgress() = default;

    // Shows the window unless it is visible, with done pages printed out of
    // total, and lets it repaint.
    virtual void ShowPages(int done, int total) = 0;

protected:
    IPrintProgress() = default;
    IPrintProgress(const IPrintProgress&) = default;
    IPrintProgress& operator=(const IPrintProgress&) = default;
};

// Where a printer prints, as the user knows it: the PDF file it writes (in
// the system's separators), else the name of its printer queue; empty when
// it has neither yet.
QString PrintTargetName(const QPrinter& printer);

// Makes a new, hidden progress window; null for none.
using PrintProgressFactory = std::function<std::unique_ptr<IPrintProgress>()>;

// One print job on a printer the user chose, from the painter's begin to its
// end. Qt's PDF writer drops its write errors (a full disk leaves a cut-short
// file and a painter that ends as if all went well), so a printer that
// writes a file prints into a temporary file beside it; only a file that
// ends whole is moved into place, in one step, over whatever file was there.
// A failure removes the temporary file, leaves the destination as it was
// and answers the system's reason. A printer queue prints as it is.
// While the job runs the pointer is busy; a job that runs longer than a
// moment shows the progress window, page by page. GUI thread only.
class CPrintJob
{
public:
    // pages: how many printer pages the job will print, for the progress.
    CPrintJob(QPrinter& printer, int pages);
    // A job that was not finished removes its temporary file.
    ~CPrintJob();

    CPrintJob(const CPrintJob&) = delete;
    CPrintJob& operator=(const CPrintJob&) = delete;

    // Begins painter on the printer (into the temporary file, for a file).
    // False when it cannot: ErrorString then tells why, when the system
    // gave a reason (a folder that cannot be written to), and is empty when
    // the printer itself refused (no printer set up, no file chosen).
    bool Begin(QPainter& painter);
    // Counts one printer page as printed and shows the progress.
    void PageDone();
    // Ends the painter and, for a file, checks that the file is whole and
    // moves it into place. False, with ErrorString, when that fails; an
    // aborted printer answers true and leaves nothing behind.
    bool Finish(QPainter& painter);
    // Why the job failed, in the system's words; empty when no reason is known.
    QString ErrorString() const { return m_Error; }

    // The progress window's maker; null for none.
    static void SetProgressFactory(PrintProgressFactory factory);
    // How long a job runs before its progress shows, in milliseconds.
    static void SetProgressDelay(int milliseconds);

    // Whether path holds a whole PDF file, as Qt's writer ends one: the
    // cross-reference table at its end points at every object it lists.
    static bool IsWholePdf(const QString& path);

private:
    void Discard();
    void Fail(const QString& reason);
    bool MoveIntoPlace();

    QPrinter& m_Printer;
    int m_Pages = 0;
    int m_Done = 0;
    // The file the user chose, the file it names (what a link leads to) and
    // the temporary file printed into.
    QString m_Chosen;
    QString m_Target;
    QString m_Temporary;
    QString m_Error;
    bool m_Busy = false;
    QElapsedTimer m_Clock;
    std::unique_ptr<IPrintProgress> m_Progress;
};

#endif
