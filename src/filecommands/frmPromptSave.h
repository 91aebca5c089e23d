#ifndef BREVADO_FILECOMMANDS_FRMPROMPTSAVE_H
#define BREVADO_FILECOMMANDS_FRMPROMPTSAVE_H

#include <QDialog>
#include <QPixmap>
#include <Qt>

class QLabel;
class QPaintEvent;
class QPushButton;
class QWidget;

// The modal question asked before an album book with changes is closed or
// replaced. The caller makes it on its stack with TitleOnlyFlags() and runs
// it through the prompter: 1 for Save, 0 for Cancel or Escape, -1 for Don't Save. The dialog
// itself saves nothing.
class frmPromptSave : public QDialog
{
    Q_OBJECT

public:
    explicit frmPromptSave(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                           Qt::WindowFlags fl = Qt::WindowFlags());
    ~frmPromptSave() override;

    // A title bar and a normal border, without close, minimise or maximise
    // buttons: the user must answer through one of the three buttons.
    static Qt::WindowFlags TitleOnlyFlags()
    {
        return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    }

    QPushButton* btnDontSave = nullptr;
    QLabel* textLabel3 = nullptr;
    QLabel* textLabel2 = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    // 80 x 80, transparent around the drawing; painted at (10, 10).
    QPixmap m_Icon;

protected:
    void paintEvent(QPaintEvent* event) override;

protected slots:
    virtual void languageChange();
    virtual void slotDontSave();

private:
    // Gives the texts the room they need in the desktop's font.
    void FitTexts();
};

#endif
