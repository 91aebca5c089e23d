#ifndef BREVADO_DOCUMENT_CVIEWDOC_H
#define BREVADO_DOCUMENT_CVIEWDOC_H

#include <QList>
#include <QObject>

class CCustomOpf;
class QWidget;

// The base of a view document: what stands between one album document and
// the book views that show it, with the list of those views. Only the album
// document makes one (through CFlipdoc), passing itself; the view document
// has no QObject parent.
class CViewdoc : public QObject
{
    Q_OBJECT

public:
    explicit CViewdoc(CCustomOpf* document);
    // Leaves its document's list of view documents.
    ~CViewdoc() override;

    CViewdoc(const CViewdoc&) = delete;
    CViewdoc& operator=(const CViewdoc&) = delete;

    // Answers 1 when the widget was appended, 0 when it was already listed.
    // Every widget listed is a book view that also implements
    // ICustomOpfListener; the list does not own them.
    virtual int AddView(QWidget* view);
    virtual void RemoveView(QWidget* view);
    // Tells the views of a closed edit bracket of the document; nothing here.
    virtual void BroadcastToViews(CCustomOpf* document, unsigned char message, int bits);

    // Moves this view document over to another album document's list.
    void SetOpf(CCustomOpf* document);

    // The album document this view document serves; not owned.
    CCustomOpf* m_Opf = nullptr;
    QList<QWidget*> m_Views;
};

#endif
