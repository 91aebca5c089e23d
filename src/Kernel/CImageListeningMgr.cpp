#include "Kernel/CImageListeningMgr.h"

#include "Kernel/IImageListener.h"

namespace {

// The bit of a listener in a page mask, or 0 when its handle has none.
quint32 MaskBit(const IImageListener* listener)
{
    if (!listener)
        return 0;
    const int handle = listener->ImageListenerHandle();
    if (handle < 0 || handle >= CImageListeningMgr::MaskBits)
        return 0;
    return quint32(1) << handle;
}

} // namespace

CImageListeningMgr::CImageListeningMgr(QObject* parent) : QObject(parent)
{
}

CImageListeningMgr::~CImageListeningMgr() = default;

int CImageListeningMgr::RegisterListener(QObject* listener)
{
    auto record = std::make_unique<CIL>();
    record->listener = listener;
    record->dead = listener ? 0 : 1;

    // A slot just left by this same listener is passed over, so a view that
    // registers again never inherits bits that pages may still hold for its
    // old handle. A slot whose view was destroyed names nobody any more.
    for (std::size_t i = 0; i < m_Slots.size(); ++i) {
        CIL& slot = *m_Slots[i];
        const bool isFree = slot.dead || slot.listener.isNull();
        if (isFree && slot.listener.data() != listener) {
            m_Slots[i] = std::move(record);
            return static_cast<int>(i);
        }
    }
    m_Slots.push_back(std::move(record));
    return static_cast<int>(m_Slots.size() - 1);
}

void CImageListeningMgr::UnRegisterListener(unsigned long handle)
{
    if (handle < m_Slots.size())
        m_Slots[handle]->dead = 1;
}

bool CImageListeningMgr::AddListener(int& mask, IImageListener* listener) const
{
    const quint32 bit = MaskBit(listener);
    const quint32 bits = static_cast<quint32>(mask);
    if (bit == 0 || (bits & bit) != 0)
        return false;
    mask = static_cast<int>(bits | bit);
    return true;
}

bool CImageListeningMgr::RemoveListener(int& mask, IImageListener* listener) const
{
    const quint32 bit = MaskBit(listener);
    const quint32 bits = static_cast<quint32>(mask);
    if ((bits & bit) == 0)
        return false;
    mask = static_cast<int>(bits & ~bit);
    return true;
}

void CImageListeningMgr::Broadcast(int mask, IImageListener* host, QObject* page) const
{
    Q_UNUSED(host);
    const quint32 bits = static_cast<quint32>(mask);
    // The slot list is read afresh for every bit: a listener may register or
    // unregister views, or destroy one, while it is being told.
    for (int n = 0; n < MaskBits; ++n) {
        if ((bits & (quint32(1) << n)) == 0)
            continue;
        if (IImageListener* listener = LiveListener(static_cast<std::size_t>(n)))
            listener->OnImageChange(page);
    }
}

int CImageListeningMgr::DoHighPriorityIdleProcessing() const
{
    for (std::size_t i = 0; i < m_Slots.size(); ++i) {
        if (IImageListener* listener = LiveListener(i)) {
            if (const int answer = listener->DoHighPriorityIdleProcessing())
                return answer;
        }
    }
    return 0;
}

IImageListener* CImageListeningMgr::LiveListener(std::size_t handle) const
{
    if (handle >= m_Slots.size() || m_Slots[handle]->dead)
        return nullptr;
    return qobject_cast<IImageListener*>(m_Slots[handle]->listener.data());
}
