#ifndef BREVADO_PAGEKINDS_CWOVERVIEW_H
#define BREVADO_PAGEKINDS_CWOVERVIEW_H

#include <memory>

#include <QImage>
#include <QList>
#include <QMutex>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "pagekinds/CPluginPageWidget.h"

class CFlipImage;
class COverViewWidget;
class CPageBackground;
class CThumbnail;
class IContent;
class ILoadThread;
class QPainter;

// The page widget of one overview page: it loads the page's thumbnails on the
// load thread, as many a pass as the thread allows before it shows them,
// draws them into the page picture and prints them. The overview's factory
// makes it for a page object.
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
    // Loads entries until the thread has a request waiting (one without a
    // thread): 3 when it stopped for that request (or for a page file the
    // GUI thread renders), 1 when none was left, 0 without entries to look at.
    // With a thread, the pictures of every entry left are read kReadsAtOnce
    // at a time and taken in order, and the thread is asked after each
    // kReadsAtOnce taken; a hurried pass ends without waiting for the reads
    // under way. The reads go on after the pass, while no pass runs (during
    // a page turn), and the next pass takes what they read: no picture is
    // read twice for the same entries.
    _ELoadStatus ThreadedLoad(ILoadThread* thread) override;
    int QueueItAgain() override;
    virtual void FullDraw(CFlipImage* raster, QPoint point, QPainter* painter);
    void DrawOne(CThumbnail* entry, CFlipImage* raster, QPoint point, QPainter* painter);

    COverViewWidget* OverviewWidget() const;

    // The on-screen widget hands its entries over once laid out, and takes
    // them back before deleting them. Neither waits for a picture being read:
    // a pass whose entries went drops what it read.
    void AttachEntries(QObject* owner, const QList<CThumbnail*>& entries);
    void DetachEntries(QObject* owner);

    // The background the page of content shows, scaled to size: looked up in
    // the view document's pool of backgrounds without making a page object.
    // Null without one. Each background met stays held, scaled, while this
    // widget lives, so a page of thumbnails prepares and scales it once. GUI
    // thread.
    QImage PageBackground(IContent* content, QSize size);

    // How many thumbnails a pass with a load thread reads at once, on the
    // program's thumbnail workers (WorkerPool) while the load thread watches
    // for a hurry, so that a pass keeps a few cores busy rather than one.
    static constexpr int kReadsAtOnce = 4;

    int m_RelativePage = 0;
    int m_LastLoadedIndex = 0;

    // The reads of the page's thumbnails, shared with the workers that read
    // them; made by a pass, stopped when the entries go. One read each.
    struct SPageReads;
    struct SThumbnailRead;

private:
    // The reads for the entries now handed over, made when there are none;
    // under m_PassMutex.
    std::shared_ptr<SPageReads> PageReads(int atOnce);
    // Lets the reads go: those under way end, no more start; under
    // m_PassMutex.
    void StopReads();
    // Records an entry the pass loaded; under m_PassMutex.
    void NoteLoaded(int index);

    // A background of the pool, one reference held, with its picture scaled.
    struct SBackground
    {
        CPageBackground* m_Background = nullptr;
        qint64 m_PictureKey = 0;
        QImage m_Scaled;
    };

    // Held while a load pass looks at the entries or hands them a picture,
    // never while it reads one.
    QMutex m_PassMutex;
    // The entries the load pass visits; a copy of the on-screen widget's
    // list, since that widget lives on the GUI thread.
    QList<CThumbnail*> m_PassEntries;
    bool m_HasEntries = false;
    // The on-screen widget whose entries m_PassEntries holds.
    QObject* m_PassOwner = nullptr;
    // Moves on whenever the entries are handed over or taken back, so that a
    // pass learns that the entries it read for went.
    quint64 m_PassGeneration = 0;
    // The entries loaded since the last closing step, which shows them.
    QList<int> m_PassLoaded;
    QList<SBackground> m_Backgrounds;
    // Under m_PassMutex.
    std::shared_ptr<SPageReads> m_PageReads;
};

#endif
