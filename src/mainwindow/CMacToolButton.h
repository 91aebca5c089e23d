#ifndef BREVADO_MAINWINDOW_CMACTOOLBUTTON_H
#define BREVADO_MAINWINDOW_CMACTOOLBUTTON_H

#include <QHash>
#include <QMetaObject>
#include <QPixmap>
#include <QString>
#include <QToolButton>

class CMainFrame;
class QMouseEvent;
class QPaintEvent;
class QPainter;
class QToolBar;

// The toolbar's pictures: "<button name>_Inactive", "_Active" and "_Clicked"
// for each of the sixteen buttons. Filled from the working folder's
// "System/Toolbar/" by the main window's constructor, emptied by its
// destructor.
extern QHash<QString, QPixmap> g_intImageList;

// Reads the 48 toolbar pictures into g_intImageList, replacing what it held.
// A picture that cannot be read is reported and stands in as a plain tile of
// its button's size, so the toolbar keeps its layout.
void InitToolbarImageData();
void ClearToolbarImageData();

// One picture button of the main toolbar: it shows the picture of its state
// (0 unavailable, 1 normal, 2 held or pressed) from g_intImageList and runs
// its receiver's slot when clicked. setupToolBar makes the sixteen of them;
// the window addresses them by number through m_ToolButtonList.
class CMacToolButton : public QToolButton
{
    Q_OBJECT

public:
    // Sizes itself to the picture and puts itself on the parent toolbar. The
    // text is the tool tip, the group text the status-bar message; a
    // momentary button shows "_Clicked" only while the mouse is down on it.
    CMacToolButton(QWidget* owner, const QString& name, const QPixmap& picture, const QString& textLabel,
                   const QString& groupText, QObject* receiver, const char* slot, QToolBar* parent,
                   const char* objectName, bool momentary);
    ~CMacToolButton() override;

    CMacToolButton(const CMacToolButton&) = delete;
    CMacToolButton& operator=(const CMacToolButton&) = delete;

    // Shows the picture of state 0, 1 or 2; any other value is ignored.
    void setToolButton(int state);

    // The main window; null when the button has no owner.
    CMainFrame* m_pOwner = nullptr;
    QPixmap m_CurrentPicture;
    bool m_Momentary = false;
    // The state to return to when a momentary press ends.
    int m_SavedState = 1;
    int m_State = 1;
    // The picture key prefix, e.g. "CopyL".
    QString m_Name;
    // The click's connection to the receiver's slot; invalid when the
    // receiver has no such slot.
    QMetaObject::Connection m_Command;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void drawButtonLabel(QPainter* painter);

    // A momentary press is showing "_Clicked" until its release.
    bool m_PressShown = false;
};

#endif
