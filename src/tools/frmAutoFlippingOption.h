#ifndef BREVADO_TOOLS_FRMAUTOFLIPPINGOPTION_H
#define BREVADO_TOOLS_FRMAUTOFLIPPINGOPTION_H

#include <QDialog>
#include <QString>
#include <Qt>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

// The automatic-flipping options of the open album: which way the pages turn,
// what happens at the end of the book and the pause between two turns (a
// scroll bar in tenths of a second, 1 s to 1 min). The Set Auto Flipping
// command sets the three values, runs it through the prompter (1 for OK) and reads them back;
// Set As Default also writes them as the default for new albums.
class frmAutoFlippingOption : public QDialog
{
    Q_OBJECT

public:
    explicit frmAutoFlippingOption(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                                   Qt::WindowFlags f = Qt::WindowFlags());

    // The interval's text for t tenths of a second: "1 min", "3 sec", "2.5 sec".
    static QString GetTimeStr(int t);

    // Milliseconds; shown and read back in whole tenths of a second.
    int getInterval() const;
    void setInterval(int ms);
    // 0 by the mouse pointer's side, 1 front to back, 2 back to front; any
    // other value checks none, and none checked reads -1.
    int getDirection() const;
    void setDirection(int d);
    // 0 stop, 1 repeat, 2 reverse; as above.
    int getActionMode() const;
    void setActionMode(int a);
    // Moves the bar to v tenths of a second, kept within 1 s and 1 min.
    void ScrollBarOperation(int v);

    QGroupBox* rgDirection = nullptr;
    QRadioButton* rbControlledByMouse = nullptr;
    QRadioButton* rbFromFront = nullptr;
    QRadioButton* rbFromBack = nullptr;
    QGroupBox* rgAction = nullptr;
    QRadioButton* rbStop = nullptr;
    QRadioButton* rbRepeat = nullptr;
    QRadioButton* rbReverse = nullptr;
    QGroupBox* gbInterval = nullptr;
    QLabel* lblMin = nullptr;
    QLabel* lblMax = nullptr;
    QLabel* lblInterval = nullptr;
    QScrollBar* scbInterval = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnSetDefault = nullptr;
    QPushButton* btnResetAll = nullptr;
    // The interval in milliseconds as last set or moved to.
    int m_Interval = 0;

public slots:
    virtual void slotCancel();
    virtual void slotOk();
    virtual void slotResetAll();
    virtual void slotSetDefault();
    virtual void slotValueChanged();
    virtual void slotSliderMoved(int v);
    virtual void slotPrevLine();
    virtual void slotNextLine();
    virtual void slotPrevPage();
    virtual void slotNextPage();
    // The end action means nothing while the mouse steers: its group is off.
    virtual void slotDirectionClicked();

private:
    void buildChoices();
    void buildInterval();
    void buildButtons();

    QButtonGroup* m_Directions = nullptr;
    QButtonGroup* m_Actions = nullptr;
};

#endif
