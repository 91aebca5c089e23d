#ifndef BREVADO_PAGEKINDS_COVERVIEWWIDGET_H
#define BREVADO_PAGEKINDS_COVERVIEWWIDGET_H

#include <QPoint>

#include "pagekinds/CIdxWidget.h"

class CFlipImage;
class COvContent;
class QPainter;

// The on-screen widget of an overview page: lays out one thumbnail entry per
// album page the page shows, in rows from its corner, and hands them the mouse
// while the page lies open. The overview's page widget makes it before its
// first load, or the overview's factory for the book view.
class COverViewWidget : public CIdxWidget
{
    Q_OBJECT

public:
    explicit COverViewWidget(QObject* pageWidget);
    // The entries' pictures go to the thumbnail cache.
    ~COverViewWidget() override;

    COverViewWidget(const COverViewWidget&) = delete;
    COverViewWidget& operator=(const COverViewWidget&) = delete;

    void FullDraw(CFlipImage* raster, QPoint point, QPainter* painter) override;

    // Not owned; null when the page's content is no overview.
    COvContent* m_pContent = nullptr;
    int m_PictureCursorId = -19692;
    int m_CaptionCursorId = -19694;
};

#endif
