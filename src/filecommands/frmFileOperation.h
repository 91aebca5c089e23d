#ifndef BREVADO_FILECOMMANDS_FRMFILEOPERATION_H
#define BREVADO_FILECOMMANDS_FRMFILEOPERATION_H

#include <QDialog>
#include <QString>
#include <Qt>

#include "document/IFileOperationProgress.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

// The kind of a run of file operations; any value other than copy and move
// is shown as a delete. Fixed to int, so that every such value is valid.
enum OperationType : int { OperationCopy = 0, OperationMove = 1, OperationDelete = 2 };

// The small modeless window that stands on the screen while the program
// copies, moves or deletes a run of files. The code doing the work makes one
// (hidden), calls setOperation after each file, writes the file's name into
// lblItem and reads m_Stop; it destroys the dialog when the run ends.
class frmFileOperation : public QDialog, public IFileOperationProgress
{
    Q_OBJECT

public:
    // Byte counts are 64-bit: an album's files easily pass 2 GB.
    frmFileOperation(OperationType type, int steps, qint64 totalBytes, const QString& destination,
                     QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                     Qt::WindowFlags flags = {});
    ~frmFileOperation() override;

    frmFileOperation(const frmFileOperation&) = delete;
    frmFileOperation& operator=(const frmFileOperation&) = delete;

    // Shows the dialog (again, if the user hid it), fills in the items line,
    // the size line and the bar, and lets pending events run so that a press
    // on Stop is seen before the caller goes on.
    void setOperation(int done, qint64 bytesDone) override;
    void setItemName(const QString& name) override;
    bool stopRequested() const override { return m_Stop; }

    // The megabytes of a byte count as the dialog shows them: at least four
    // characters with six decimals, cut to 5 characters below 1 MB and to 4
    // otherwise, truncated, never rounded; the integer part is never cut.
    static QString MegabyteText(qint64 bytes);

    QLabel* lblNumberItems = nullptr;
    QProgressBar* progressBar2 = nullptr;
    QPushButton* btnStop = nullptr;
    QLabel* textLabel10 = nullptr;
    QLabel* textLabel12 = nullptr;
    QLabel* lblSize = nullptr;
    QLabel* lblItem = nullptr;
    OperationType m_OperationType = OperationCopy;
    QString m_Destination;
    QString m_TotalSizeText;
    // Set by Stop and never cleared; the caller reads it after each file.
    bool m_Stop = false;

public slots:
    virtual void CancelPressed();

protected slots:
    virtual void languageChange();
};

#endif
