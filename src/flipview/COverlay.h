#ifndef BREVADO_FLIPVIEW_COVERLAY_H
#define BREVADO_FLIPVIEW_COVERLAY_H

#include <QObject>
#include <QRect>

#include "flipview/CPageWidget.h"

class CBookInset;
class QWidget;

// The page-stack edges beside the open spread: switched off while the face
// pages are taken down, sized with the book and drawn with every resting
// book. So far it only keeps its state; the edges themselves are not drawn.
class COverlay : public QObject
{
    Q_OBJECT

public:
    explicit COverlay(QWidget* view);

    void Activate(bool active);
    bool IsActive() const { return m_Active; }
    // The book's pages and width, and the album's book inset.
    void ChangeSize(QRect leftPage, QRect rightPage, int width, CBookInset* inset);
    // The stacks for the spread leftPage / rightPage of pageCount pages.
    void Draw(int direction, int leftPage, int rightPage, int pageCount, int unused, _ESide side);

    QWidget* m_pView = nullptr;
    bool m_Active = false;
    QRect m_LeftPage;
    QRect m_RightPage;
    int m_Width = 0;
};

#endif
