#ifndef BREVADO_PAGEKINDS_CWOVERVIEW_H
#define BREVADO_PAGEKINDS_CWOVERVIEW_H

#include <QImage>
#include <QList>
#include <QMutex>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "pagekinds/CPluginPageWidget.h"

class CFlipImage;
class COverViewWidget;
class CPageImage;
class CThumbnail;
class ILoadThread;
class QPainter;

// The page widget of one overview page: it loads the page's thumbnails one per
// pass on the load thread, so they appear one after another, draws them into
// the page picture and prints them. The overview's factory makes it for a
// page object.
class CwOverview : public CPluginPageWidget
{
    Q_OBJECT

public:
    CwOverview(QObject* page, int relativePage);
    ~CwOverview() override;

    CwOverview(const CwOverview&) = delete;
    CwOverview& operator=(const CwOverview&) = delete;

    void BeforeLoading() override;
    void AfterLoaded() override;
    int DrawOnTo(CFlipImage* raster, QPoint point, QPainter* painter) override;
    // Prints nothing for a page widget without area.
    int PrintOnTo(QPainter* printer, QRect pageRect, QRect contentRect) override;
    _ELoadStatus FastLoad() override;
    // Loads at most one entry: 3 when it did, 1 when none was left, 0 without
    // entries to look at.
    _ELoadStatus ThreadedLoad(ILoadThread* thread) override;
    int QueueItAgain() override;
    virtual void FullDraw(CFlipImage* raster, QPoint point, QPainter* painter);
    void DrawOne(CThumbnail* entry, CFlipImage* raster, QPoint point, QPainter* painter);

    COverViewWidget* OverviewWidget() const;

    // The on-screen widget hands its entries over once laid out, and takes
    // them back before deleting them; both wait for a running load pass.
    // False when the wait for the pass ran out: the entries must then stay.
    void AttachEntries(QObject* owner, const QList<CThumbnail*>& entries);
    bool DetachEntries(QObject* owner);

    // background scaled to size, kept while the same background is asked
    // for, so a page of thumbnails scales it once. GUI thread.
    QImage ScaledBackground(CPageImage* background, QSize size);

    int m_RelativePage = 0;
    int m_LastLoadedIndex = 0;

private:
    // Held by a load pass while it reads the entries.
    QMutex m_PassMutex;
    // The entries the load pass visits; a copy of the on-screen widget's
    // list, since that widget lives on the GUI thread.
    QList<CThumbnail*> m_PassEntries;
    bool m_HasEntries = false;
    // The on-screen widget whose entries m_PassEntries holds.
    QObject* m_PassOwner = nullptr;
    qint64 m_BackgroundKey = 0;
    QImage m_ScaledBackground;
};

#endif
