#ifndef BREVADO_FLIPVIEW_QWIDGET2_H
#define BREVADO_FLIPVIEW_QWIDGET2_H

#include <QObject>
#include <QPointer>
#include <QWidget>

// The window-less base of page widgets: a plain object that keeps a rectangle
// in page coordinates and, while its page lies open, the one real widget that
// shows it on screen. It is never shown itself, so page widgets can be made and
// measured without a window system; they are still GUI-thread objects because
// of the on-screen widget they own. Derive from it (CPageWidget does).
class QWidget2 : public QObject
{
    Q_OBJECT

public:
    QWidget2();
    // Takes the on-screen widget off its parent (hidden, at (0, 0)) and
    // deletes it.
    ~QWidget2() override;

    QWidget2(const QWidget2&) = delete;
    QWidget2& operator=(const QWidget2&) = delete;

    int x() const { return m_X; }
    int y() const { return m_Y; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    // Stores the rectangle only; the on-screen widget keeps its own geometry.
    void setGeometry(int x, int y, int w, int h);

    // Owned. Set by the on-screen widget's constructor. Kept through a guard
    // because it is a child of the book view while shown, and a view that is
    // destroyed first deletes it with itself.
    QPointer<QWidget> m_OnScreen;

private:
    int m_X = 0;
    int m_Y = 0;
    int m_Width = 0;
    int m_Height = 0;
};

#endif
