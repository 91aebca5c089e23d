#include "ptkpage/PictureDecodes.h"

#include <memory>

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QThreadPool>

#include "Kernel/ILoadThread.h"
#include "Kernel/WorkerPools.h"

namespace {

// One decode under way or done, shared with its worker so that it outlives
// a pass that stopped waiting for it.
struct SDecode
{
    QString m_Path;
    QSize m_Size;
    // The file as it was when the decode began: a file rewritten meanwhile
    // is decoded again.
    QDateTime m_Modified;
    qint64 m_Bytes = 0;
    QImage m_Picture;
    QSize m_Own;
    QSemaphore m_Done;
};

QMutex& decodesMutex()
{
    static QMutex mutex;
    return mutex;
}

// Decodes left running, oldest first. Under decodesMutex.
QList<std::shared_ptr<SDecode>>& decodesLeft()
{
    static QList<std::shared_ptr<SDecode>> left;
    return left;
}

thread_local CPictureDecodesAside* t_Aside = nullptr;

// The decode of path at size left running by an earlier pass, taken out of
// the list; else a new one started.
std::shared_ptr<SDecode> claimOrStart(const QString& path, const QSize& size, CPictureDecodesAside::Decoder decoder)
{
    const QFileInfo file(path);
    const QDateTime modified = file.lastModified();
    const qint64 bytes = file.size();
    QMutexLocker lock(&decodesMutex());
    auto& left = decodesLeft();
    for (qsizetype i = 0; i < left.size(); ++i) {
        const std::shared_ptr<SDecode>& each = left.at(i);
        if (each->m_Path == path && each->m_Size == size && each->m_Modified == modified && each->m_Bytes == bytes)
            return left.takeAt(i);
    }
    auto decode = std::make_shared<SDecode>();
    decode->m_Path = path;
    decode->m_Size = size;
    decode->m_Modified = modified;
    decode->m_Bytes = bytes;
    WorkerPool(EWorkerPool::PictureDecodes).start([decode, decoder] {
        decode->m_Picture = decoder(decode->m_Path, decode->m_Size, &decode->m_Own);
        decode->m_Done.release();
    });
    return decode;
}

void leave(std::shared_ptr<SDecode> decode)
{
    QMutexLocker lock(&decodesMutex());
    auto& left = decodesLeft();
    left.append(std::move(decode));
    while (left.size() > CPictureDecodesAside::kKeptUnclaimed)
        left.removeFirst();
}

} // namespace

CPictureDecodesAside::CPictureDecodesAside(ILoadThread* thread)
    : m_Thread(thread)
    , m_Outer(t_Aside)
{
    t_Aside = this;
}

CPictureDecodesAside::~CPictureDecodesAside()
{
    t_Aside = m_Outer;
}

bool CPictureDecodesAside::Decode(const QString& path, const QSize& size, Decoder decoder, QImage* picture,
                                  QSize* own)
{
    CPictureDecodesAside* aside = t_Aside;
    if (aside == nullptr || aside->m_Thread == nullptr) {
        *picture = decoder(path, size, own);
        return true;
    }
    // The read is incomplete already: nothing more is started for it.
    if (aside->m_LeftRunning)
        return false;
    std::shared_ptr<SDecode> decode = claimOrStart(path, size, decoder);
    if (!AcquireUnlessHurried(decode->m_Done, 1, aside->m_Thread)) {
        aside->m_LeftRunning = true;
        leave(std::move(decode));
        return false;
    }
    *picture = std::move(decode->m_Picture);
    *own = decode->m_Own;
    return true;
}
