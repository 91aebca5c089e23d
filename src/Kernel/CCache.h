#ifndef BREVADO_KERNEL_CCACHE_H
#define BREVADO_KERNEL_CCACHE_H

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

class QListWidget;

// Keeps the most recently used page objects alive after their last user let
// go: a cache takes over the caller's hold on a page's picture or widget, keeps
// at most its capacity of pages in least-recently-used order and gives back the
// hold of the page it drops. The book view, its flip observer and its
// prefetcher make the variants below with a capacity and a name, enable them
// and empty them when the album's contents go.
//
// Dispose also runs on the animation thread, so every operation takes the
// cache's lock. Holds are given back after the lock is let go, so a page may
// take its own locks while it frees a picture or widget.
class CCache : public QObject
{
    Q_OBJECT

public:
    // Enters itself into owners (may be null).
    CCache(QList<QObject*>* owners, int capacity, const QString& name);
    // Leaves its owner list for another (null: none). Call it before the old
    // list is freed.
    void SetOwners(QList<QObject*>* owners);
    // Takes itself out of its owner list. A variant's destructor gives back
    // the holds still kept.
    ~CCache() override;

    // Hands the caller's hold on the page of object (a page object, picture or
    // widget, as the variant takes) over to the cache. Objects the variant
    // does not take are ignored and the caller keeps its hold.
    void Dispose(QObject* object);
    // Gives back the hold on a kept page and forgets it; does nothing while
    // disabled. A picture or widget stands for its page.
    void Prune(QObject* object);
    bool Exists(QObject* object) const;
    // Gives back every hold, newest first.
    void ReleaseItems();
    // Drops the oldest pages until the count fits; 0 or less keeps nothing.
    void setCapacity(int capacity);
    // Disabling empties the cache; a disabled cache keeps nothing it is handed.
    void SetEnabled(bool enabled);

    // The page at index (0 = oldest), or null.
    QObject* GetPage(int index) const;
    int Count() const;
    int Capacity() const;
    bool IsEnabled() const;
    QString Name() const { return m_Name; }

    // "name(count)", and one Peek(1) line per page, oldest first: for the
    // diagnostics window.
    QString Desc() const;
    QStringList PeekLines() const;
    // Empties the list, then shows PeekLines in it.
    void Show(QListWidget* list) const;

    // The page object to keep for an object handed to Dispose, or null.
    virtual QObject* ValidItem(QObject* object) const;
    // Gives back the cache's hold on a kept page.
    virtual void ReleaseOneItem(QObject* page);
    // A short tag of the variant.
    virtual QString Info() const = 0;

private:
    // The kept page equal to object, or else to the page object stands for;
    // null when neither is kept. Called under the lock.
    QObject* FindEntry(QObject* object, QObject* mapped) const;
    void ReleaseAll(const QList<QObject*>& pages);

    QList<QObject*> m_Entries;
    QString m_Name;
    int m_Capacity = 0;
    bool m_Enabled = false;
    QList<QObject*>* m_Owners = nullptr;
    mutable QMutex m_Mutex;
};

// Keeps picture holds: takes page pictures and keeps their pages.
class CCacheImage : public CCache
{
    Q_OBJECT

public:
    CCacheImage(QList<QObject*>* owners, int capacity, const QString& name);
    ~CCacheImage() override;

    QObject* ValidItem(QObject* object) const override;
    void ReleaseOneItem(QObject* page) override;
    QString Info() const override;
};

// Keeps widget holds: takes page widgets and keeps their pages.
class CCacheWidget : public CCache
{
    Q_OBJECT

public:
    CCacheWidget(QList<QObject*>* owners, int capacity, const QString& name);
    ~CCacheWidget() override;

    QObject* ValidItem(QObject* object) const override;
    void ReleaseOneItem(QObject* page) override;
    QString Info() const override;
};

// Keeps a picture hold and a widget hold at once: takes page objects.
class CCacheBoth : public CCache
{
    Q_OBJECT

public:
    CCacheBoth(QList<QObject*>* owners, int capacity, const QString& name);
    ~CCacheBoth() override;

    QObject* ValidItem(QObject* object) const override;
    void ReleaseOneItem(QObject* page) override;
    QString Info() const override;
};

#endif
