#include "Kernel/CMacCursor.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QString>

CCursorState* CMacCursor::m_Cursor = nullptr;

namespace {

// How each cursor id looks: our own picture under System/Cursors/ when it has
// one, else (and when the picture cannot be read) a standard shape.
struct CursorEntry
{
    int m_Id;
    const char* m_Picture;
    Qt::CursorShape m_Shape;
};

const CursorEntry kCursors[] = {
    {CMacCursor::kPageCursor, nullptr, Qt::OpenHandCursor}, // a page can be turned from here
    {-19689, "CornerCurl.png", Qt::OpenHandCursor}, // turnable zone near a bottom corner
    {-19692, nullptr, Qt::PointingHandCursor},      // overview page entries
    {-19693, nullptr, Qt::PointingHandCursor},      // index page entries
    {-19694, nullptr, Qt::PointingHandCursor},      // contents page entries
    {-19695, "StackLeft.png", Qt::PointingHandCursor},  // page-stack edge, side 0
    {-19696, "StackRight.png", Qt::PointingHandCursor}, // page-stack edge, other side
    {-19697, nullptr, Qt::DragMoveCursor},          // list entries being dragged
    {-19698, nullptr, Qt::BusyCursor},              // waiting for the page loader
    {CMacCursor::kThemeArrowCursor, nullptr, Qt::ArrowCursor},               // the annotation editor's border
    {CMacCursor::kThemeIBeamCursor, nullptr, Qt::IBeamCursor},               // the annotation editor's text
    {CMacCursor::kThemePointingHandCursor, nullptr, Qt::PointingHandCursor}, // over a page item
    {CMacCursor::kThemeResizeLeftRightCursor, nullptr, Qt::SizeHorCursor},   // an item's resize handle
};

// The pictures record their hot spot themselves as the PNG text "HotSpot"
// ("x,y"), so the drawing and its hot spot cannot drift apart.
QCursor PictureCursor(const QString& file, Qt::CursorShape fallback)
{
    const QImage image(QDir::current().filePath(QStringLiteral("System/Cursors/") + file));
    if (image.isNull())
        return QCursor(fallback);
    const QStringList hotSpot = image.text(QStringLiteral("HotSpot")).split(QLatin1Char(','));
    bool xOk = false;
    bool yOk = false;
    int x = hotSpot.size() == 2 ? hotSpot.at(0).trimmed().toInt(&xOk) : 0;
    int y = hotSpot.size() == 2 ? hotSpot.at(1).trimmed().toInt(&yOk) : 0;
    if (!xOk || !yOk || !image.rect().contains(x, y)) {
        x = image.width() / 2;
        y = image.height() / 2;
    }
    return QCursor(QPixmap::fromImage(image), x, y);
}

// Stands in for fetching the cursor resource: an id no cursor is known by
// shows the arrow rather than nothing.
QCursor FetchCursor(int id)
{
    for (const CursorEntry& entry : kCursors) {
        if (entry.m_Id == id)
            return entry.m_Picture ? PictureCursor(QLatin1String(entry.m_Picture), entry.m_Shape)
                                   : QCursor(entry.m_Shape);
    }
    return QCursor(Qt::ArrowCursor);
}

// The platform cursor exists only while the application object does; main
// puts the arrow back after that object is gone.
bool HaveGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

void CMacCursor::SetCursor(int id)
{
    if (!m_Cursor || m_Cursor->m_Hold != 0 || id == m_Cursor->m_Id)
        return;
    m_Cursor->m_Id = id;
    m_Cursor->m_Shown = FetchCursor(id);
    if (!HaveGuiApplication())
        return;
    // The program keeps at most one override of its own, so that one restore
    // brings back the normal cursors.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(m_Cursor->m_Shown);
    else
        QGuiApplication::setOverrideCursor(m_Cursor->m_Shown);
}

void CMacCursor::UnsetCursor()
{
    if (!m_Cursor || m_Cursor->m_Hold != 0)
        return;
    if (HaveGuiApplication()) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    m_Cursor->m_Id = 0;
    m_Cursor->m_Shown = QCursor();
}

void CMacCursor::CreateState()
{
    if (!m_Cursor)
        m_Cursor = new CCursorState;
    m_Cursor->m_Hold = 0;
}

void CMacCursor::DestroyState()
{
    delete m_Cursor;
    m_Cursor = nullptr;
}
