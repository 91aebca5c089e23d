/*
 * Turns the parent's state and the filter text into options for the save dialog, runs it through
 * the prompter and passes back the path and the chosen format. A visible parent in an ordinary
 * window makes the dialog modal to that window, with no corner set here. A desktop-type window, or
 * no visible parent, gets a corner computed from a fixed panel size, and only the desktop case is
 * moved back from the screen's edges.
 */
#include "Kernel/cusdef.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "Kernel/CApplication.h"
#include "Kernel/platform/IPrompter.h"

namespace {

constexpr int kPanelWidth = 450;
constexpr int kPanelHeight = 350;
// How far a dialog that would reach past the screen's edge stays from it.
constexpr int kEdgeMargin = 10;

QRect ScreenGeometry(const QWidget* widget)
{
    const QScreen* screen = widget->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Without a screen this is a null rectangle, for which the centred corner comes out as (-225,
    // -175).
    return screen ? screen->geometry() : QRect();
}

QWidget* MainWidget()
{
    const auto* application = qobject_cast<CApplication*>(QCoreApplication::instance());
    // Null under an application object that is not a CApplication; the options then keep their
    // default corner.
    return application ? application->mainWidget() : nullptr;
}

} // namespace

QString extractFilter(const QString& rawFilter)
{
    return rawFilter;
}

QStringList makeFiltersList(const QString& filter)
{
    const QString text = filter.isEmpty() ? QStringLiteral("All Files (*)") : filter;
    // A text holding ";;" is split there alone, so line feeds stay inside its pieces: "a\nb;;c"
    // gives two formats.
    const QString separator = text.contains(QLatin1String(";;")) ? QStringLiteral(";;") : QStringLiteral("\n");
    QStringList filters;
    const QStringList pieces = text.split(separator, Qt::SkipEmptyParts);
    for (const QString& piece : pieces)
        filters << extractFilter(piece);
    return filters;
}

QPoint CentredSavePanelCorner(const QRect& area)
{
    // On a 1920 x 1080 area at the origin this gives x = 960 - 225 = 735 and y = 540 - 175 = 365.
    return QPoint(area.x() + area.width() / 2 - kPanelWidth / 2, area.y() + area.height() / 2 - kPanelHeight / 2);
}

QPoint ClampedSavePanelCorner(const QRect& area, const QRect& screen)
{
    QPoint corner = CentredSavePanelCorner(area);
    // QRect::right() is x + width - 1, so 1919 for that screen: a corner at 1600 would reach 2050
    // and moves back to 1919 - 450 - 10 = 1459.
    if (corner.x() + kPanelWidth > screen.right())
        corner.setX(screen.right() - kPanelWidth - kEdgeMargin);
    if (corner.y() + kPanelHeight > screen.bottom())
        corner.setY(screen.bottom() - kPanelHeight - kEdgeMargin);
    return corner;
}

QString macGetSaveFileName(const QString& start, const QString& filter, QString* selectedFilter, QWidget* parent,
                           const char* name, const QString& caption, int& index)
{
    Q_UNUSED(selectedFilter)
    Q_UNUSED(name)

    IPrompter::SavePanelOptions options;
    options.startName = start;
    options.confirmOverwrite = false;

    QWidget* dialogParent = nullptr;
    if (parent && parent->isVisible()) {
        QWidget* window = parent->window();
        if (window->windowType() == Qt::Desktop)
            options.corner = ClampedSavePanelCorner(window->geometry(), ScreenGeometry(window));
        else {
            options.windowModal = true;
            dialogParent = window;
        }
    } else if (const QWidget* mainWidget = MainWidget()) {
        options.corner = CentredSavePanelCorner(ScreenGeometry(mainWidget));
    }

    const QStringList filters = makeFiltersList(filter);
    if (filters.size() >= 2)
        options.filters = filters;

    int chosen = -1;
    const QString path = Prompter().savePanel(dialogParent, caption, options, &chosen);
    if (path.isEmpty())
        return QString();
    index = chosen;
    return path;
}
