#ifndef BREVADO_FLIPVIEW_CP_H
#define BREVADO_FLIPVIEW_CP_H

#include <QObject>
#include <QRecursiveMutex>

class IContent;

// One page of the open album: the object a content node hands out from its
// GetPage for each of its pages. Only content nodes make one; the node keeps
// it through one container hold, and the page object deletes itself when the
// last hold on it is given back. The page widget, the page picture and the
// load protocol join it with the page-flip engine; so far it carries the page
// identity and the hold counts the content tree relies on.
class CP : public QObject
{
    Q_OBJECT

public:
    // Bits of m_Flags.
    enum {
        CPF_QUEUED = 1,
        CPF_UNLOADABLE = 4,
        CPF_RELEASING = 8
    };

    // No holds yet: the node that makes it takes the first with HoldThruContent.
    CP(IContent* content, QObject* viewdoc, int pageNo, int relPage);
    ~CP() override;

    CP(const CP&) = delete;
    CP& operator=(const CP&) = delete;

    // The content node's hold on the page object.
    void HoldThruContent();
    // Gives the node's hold back and marks the page as let go; the page object
    // deletes itself when no hold is left, so the caller must forget it.
    void ReleaseThruContent();

    // Holds on the page widget and the page picture; neither exists yet, so
    // both answer 0.
    int WidgetRefcount() const;
    int ImageRefcount() const;

    // Holds on the page object itself: the node's plus one per widget or
    // picture hold. Changed under InterLock::mutex.
    int m_ContainerCount = 0;
    int m_Flags = 0;
    int m_ImageListeners = 0;
    // The page's number in the book; the node sets it each time it hands the
    // page object out.
    int m_PageNo = 0;
    // The page's index inside its node; a multi-page node finds its page
    // objects by it.
    int m_RelPage = 0;
    // Not owned; the node outlives the hold it keeps.
    IContent* m_Content = nullptr;
    // The view document that asked for the page; not owned.
    QObject* m_Viewdoc = nullptr;
    // Guards the page's state against the load thread.
    QRecursiveMutex m_Mutex;
};

#endif
