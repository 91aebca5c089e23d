#ifndef BREVADO_PTKPAGE_PICTUREDECODES_H
#define BREVADO_PTKPAGE_PICTUREDECODES_H

#include <QImage>
#include <QSize>
#include <QString>

class ILoadThread;

// A page's pictures read on a load thread are decoded on a worker beside it,
// while the load thread watches whether the window waits for it: a photo of
// many megapixels takes tens of milliseconds to decode, and a key press would
// otherwise wait for all of it before its turn starts. When the window waits,
// the decode is left running and the read it belonged to is incomplete; the
// page is read again by the next pass, which picks the finished picture up.
class CPictureDecodesAside
{
public:
    // Decodes a picture at the size it is drawn; answers the picture (null
    // when unreadable) and the file's own size.
    using Decoder = QImage (*)(const QString& path, const QSize& size, QSize* own);

    // For the life of the object, pictures decoded on this thread go aside,
    // watched through thread (nothing goes aside without one).
    explicit CPictureDecodesAside(ILoadThread* thread);
    ~CPictureDecodesAside();
    CPictureDecodesAside(const CPictureDecodesAside&) = delete;
    CPictureDecodesAside& operator=(const CPictureDecodesAside&) = delete;

    // True once a decode was left running under this object.
    bool LeftRunning() const { return m_LeftRunning; }

    // The picture of path at size through decoder: aside when an object of
    // this class is alive on the calling thread, else right here. False only
    // when the decode was left running (picture and own untouched).
    static bool Decode(const QString& path, const QSize& size, Decoder decoder, QImage* picture, QSize* own);

    // Decodes left running that no pass picked up are dropped beyond this
    // many, oldest first: the pass that left one is normally the next to
    // run, and a page turned away from meanwhile may never be read again.
    static constexpr int kKeptUnclaimed = 1;

private:
    ILoadThread* m_Thread;
    CPictureDecodesAside* m_Outer;
    bool m_LeftRunning = false;
};

#endif
