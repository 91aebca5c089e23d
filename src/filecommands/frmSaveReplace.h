#ifndef BREVADO_FILECOMMANDS_FRMSAVEREPLACE_H
#define BREVADO_FILECOMMANDS_FRMSAVEREPLACE_H

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <Qt>

class QLabel;
class QPaintEvent;
class QPushButton;
class QWidget;

// The question asked before a save or move replaces a file the user chose
// in its chooser. The caller makes it on its stack, fixes its size, calls
// setFileName with the target and exec(): 1 Replace, 0 Cancel (also Escape).
// The prompt itself touches no file.
class frmSaveReplace : public QDialog
{
    Q_OBJECT

public:
    explicit frmSaveReplace(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                            Qt::WindowFlags fl = Qt::WindowFlags());
    ~frmSaveReplace() override;

    // "The file <name> in <absolute folder> already exists. Replace it? ";
    // a name or folder too long for the form shows shortened in the middle
    // (whole in the tooltip), and the form grows for more lines.
    void setFileName(const QString& path);

    // Runs the form through the prompter, so that a test's prompter answers
    // it as the message box it describes.
    int exec() override;

    QLabel* textLabel5 = nullptr;
    QLabel* textLabel6 = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnReplace = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

protected slots:
    virtual void languageChange();

private:
    // 80 x 80, its outside transparent through its mask; painted at (10, 10).
    QPixmap m_Icon;
    QString m_FileName = QStringLiteral("");
};

#endif
