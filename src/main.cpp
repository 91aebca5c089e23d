#include <QApplication>
#include <QTextStream>

// The program's window arrives with the main-window step; until then the
// program starts, says so and ends.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brevado"));
    QApplication::setApplicationVersion(QStringLiteral(BREVADO_VERSION));
    QTextStream(stdout) << "Brevado " << BREVADO_VERSION
                        << ": the album window is not part of this build yet.\n";
    return 0;
}
