#ifndef BREVADO_FLIPVIEW_CFLIPFORM_H
#define BREVADO_FLIPVIEW_CFLIPFORM_H

#include <QWidget>

class QImage;
class QMouseEvent;
class QPaintEvent;

// The canvas window: a frameless, shadowless tool window that the renderer
// lays over the band of desktop above the book view while pages turn, so a
// rising page can be drawn over whatever lies there. It shows a picture it
// does not own and hands mouse presses and moves to the book view. The
// renderer (CFlipGL::Create) makes the one it needs.
class CFlipForm : public QWidget
{
    Q_OBJECT

public:
    using MouseHandler = void (QObject::*)(QMouseEvent*);

    // The window flags of the canvas window.
    static Qt::WindowFlags CanvasFlags();

    // No handlers yet; the picture may be null.
    CFlipForm(QImage* picture, QWidget* parent, const char* name, Qt::WindowFlags flags);
    ~CFlipForm() override;

    CFlipForm(const CFlipForm&) = delete;
    CFlipForm& operator=(const CFlipForm&) = delete;

    // Stores the receiver and each handler that is not null, and keeps the
    // window without a shadow.
    void Create2(QObject* receiver, MouseHandler pressHandler, MouseHandler moveHandler);

    QObject* m_Receiver = nullptr;
    MouseHandler m_PressHandler = nullptr;
    MouseHandler m_MoveHandler = nullptr;
    // Not owned; may be null.
    QImage* m_Picture = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

#endif
