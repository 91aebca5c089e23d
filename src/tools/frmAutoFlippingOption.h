#ifndef BREVADO_TOOLS_FRMAUTOFLIPPINGOPTION_H
#define BREVADO_TOOLS_FRMAUTOFLIPPINGOPTION_H

#include <QDialog>
#include <Qt>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

// The automatic-flipping options of the open album: what happens at the end
// of the book, which way the pages turn and the pause after each turn (a
// scroll bar in tenths of a second). The owner sets the three values, runs
// exec() (1 for OK) and reads them back.
class frmAutoFlippingOption : public QDialog
{
    Q_OBJECT

public:
    explicit frmAutoFlippingOption(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                                   Qt::WindowFlags f = Qt::WindowFlags());

    // 0 by the mouse pointer's side, 1 front to back, 2 back to front; any
    // other value checks none, and none checked reads -1.
    void setDirection(int direction);
    int getDirection() const;
    // 0 stop, 1 repeat, 2 reverse; as above.
    void setActionMode(int mode);
    int getActionMode() const;
    // Milliseconds, kept in tenths of a second.
    void setInterval(int ms);
    int getInterval() const;

    QRadioButton* rdoStop = nullptr;
    QRadioButton* rdoRepeat = nullptr;
    QRadioButton* rdoReverse = nullptr;
    QRadioButton* rdoByMouse = nullptr;
    QRadioButton* rdoFrontToBack = nullptr;
    QRadioButton* rdoBackToFront = nullptr;
    QScrollBar* sbInterval = nullptr;
    QLabel* lblInterval = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void showInterval(int tenths);

    QButtonGroup* m_ActionGroup = nullptr;
    QButtonGroup* m_DirectionGroup = nullptr;
};

#endif
