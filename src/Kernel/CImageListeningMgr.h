#ifndef BREVADO_KERNEL_CIMAGELISTENINGMGR_H
#define BREVADO_KERNEL_CIMAGELISTENINGMGR_H

#include <memory>
#include <vector>

#include <QObject>
#include <QPointer>

class IImageListener;

// One slot of the manager; its index is the handle of the view in it. A slot
// is free (dead) when it was unregistered or its view has been destroyed.
struct CIL
{
    QPointer<QObject> listener;
    int dead = 0;
};

// Connects page pictures with the views that show them. A view registers once
// and gets a small handle; each page object keeps an int mask with bit n set
// while the view with handle n listens to it, so a broadcast is one pass over
// 32 bits. The application core owns the one manager. GUI thread only, except
// AddListener/RemoveListener, which touch nothing but the mask they are given.
class CImageListeningMgr : public QObject
{
    Q_OBJECT

public:
    // A page mask has 32 bits, so handles from this number up can listen to no page.
    static constexpr int MaskBits = 32;

    explicit CImageListeningMgr(QObject* parent = nullptr);
    ~CImageListeningMgr() override;

    // Answers the listener's handle. Free slots are reused so handles stay small,
    // but never the one the same listener has just left.
    int RegisterListener(QObject* listener);
    void UnRegisterListener(unsigned long handle);

    // Both answer whether the mask changed: the page takes or gives back one
    // picture hold exactly when it did.
    bool AddListener(int& mask, IImageListener* listener) const;
    bool RemoveListener(int& mask, IImageListener* listener) const;

    // Tells the live listeners whose bits are set in mask that page's picture
    // changed; host is accepted for the callers' convenience and not used.
    void Broadcast(int mask, IImageListener* host, QObject* page) const;

    // Asks the live listeners in handle order; the first non-zero answer ends the round.
    int DoHighPriorityIdleProcessing() const;

private:
    // The listener of a live slot, or null when the slot is free, its view is
    // gone or the view does not offer the listener face.
    IImageListener* LiveListener(std::size_t handle) const;

    std::vector<std::unique_ptr<CIL>> m_Slots;
};

#endif
