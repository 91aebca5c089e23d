#ifndef BREVADO_FILECOMMANDS_FRMCOPYREPLACE_H
#define BREVADO_FILECOMMANDS_FRMCOPYREPLACE_H

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <Qt>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

// The question asked when a file copied or moved into a folder meets a file
// of its name there. The caller makes it on its stack, fixes its size, calls
// setProperties and exec(): 1 Replace, 0 Don't Replace (also Escape), -1
// Stop; then reads chkApplyAll, which settles the rest of the run.
class frmCopyReplace : public QDialog
{
    Q_OBJECT

public:
    explicit frmCopyReplace(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                            Qt::WindowFlags fl = Qt::WindowFlags());
    ~frmCopyReplace() override;

    // Names the destination folder (its name alone) and the existing item by
    // its name and extension; without showApplyAll "Apply to all" is hidden.
    // placedByThisRun adds that the item is one the same operation put there
    // and is kept; the form grows to show a longer question whole. moving
    // tells a move from a copy in the question. Names too long for the form
    // show shortened in the middle, whole in the label's tooltip.
    void setProperties(const QString& destination, const QString& name, const QString& extension,
                       bool showApplyAll, bool placedByThisRun = false, bool moving = false);

    // Runs the form through the prompter, so that a test's prompter answers
    // it as the message box it describes (ticking "Apply to all" as told).
    int exec() override;

    QCheckBox* chkApplyAll = nullptr;
    QProgressBar* progressBar1 = nullptr;
    QLabel* lblDestination = nullptr;
    QPushButton* btnDontReplace = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* btnReplace = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* pixIcon = nullptr;

protected slots:
    virtual void languageChange();

private slots:
    void slotStop();

private:
    // Makes the question's label as high as its text needs, moving the row
    // of buttons down and growing the form by as much; a question that fits
    // keeps the form's size.
    void FitDescription();

    QPixmap m_Warning;
};

#endif
