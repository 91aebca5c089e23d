// The reference for the program's start to its painted cover: a bare Qt
// main window with a menu bar and a toolbar, shown maximized. With
// BREVADO_PAINT_STAMP set it prints "painted <microseconds since the
// epoch>" on stderr once its first paint has gone to the screen, the way the
// program prints it for its cover (bench/program_start.sh).
#include <chrono>
#include <cstdio>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

namespace {

class Stamp : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_Done) {
            m_Done = true;
            // Queued: it runs once the paint has been handed to the display.
            QTimer::singleShot(0, [] {
                const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::system_clock::now().time_since_epoch());
                std::fprintf(stderr, "painted %lld\n", static_cast<long long>(now.count()));
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_Done = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Quit"), &application, &QApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("Edit"));
    QToolBar* bar = window.addToolBar(QStringLiteral("Tools"));
    bar->addAction(QStringLiteral("Open"));
    bar->addAction(QStringLiteral("Save"));
    auto* centre = new QLabel;
    window.setCentralWidget(centre);
    Stamp stamp;
    if (qEnvironmentVariableIsSet("BREVADO_PAINT_STAMP"))
        centre->installEventFilter(&stamp);
    window.showMaximized();
    return application.exec();
}
