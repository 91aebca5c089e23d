#ifndef BREVADO_KERNEL_ITRACEDVIEW_H
#define BREVADO_KERNEL_ITRACEDVIEW_H

class CCache;
class CCustomOpf;
class QListWidget;

// What the diagnostics window reads of the book view it watches. The book
// view lives in a layer above the window's, so it answers through this
// interface; going away, it tells the window to stop reading it.
class ITracedView
{
public:
    ITracedView() = default;
    ITracedView(const ITracedView&) = delete;
    ITracedView& operator=(const ITracedView&) = delete;
    virtual ~ITracedView();

    // 0 the view's drawing cache, 1 the flip observer's picture cache, 2 its
    // widget cache; null for any other number or a cache the view lacks.
    virtual CCache* TracedCache(int index) const = 0;
    // The album document shown, or null.
    virtual CCustomOpf* TracedAlbum() const = 0;
    // Adds a line for each page object of the album: every one with showAll,
    // else those holding their picture or their widget.
    virtual void PeekPages(QListWidget* list, bool showAll) const = 0;
    // Adds what the flip observer holds.
    virtual void PeekObserver(QListWidget* list) const = 0;
};

#endif
