#ifndef BREVADO_TESTS_FUZZ_FUZZSUPPORT_H
#define BREVADO_TESTS_FUZZ_FUZZSUPPORT_H

// What the fuzz targets share: a check that ends the run when a property
// fails, so that libFuzzer keeps the input as a crash, and quiet Qt messages,
// since malformed inputs make the readers warn on nearly every run.

#include <cstdio>
#include <cstdlib>

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

namespace FuzzSupport {

// Aborts with the property when it does not hold.
inline void require(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "Property failed: %s\n", property);
    std::abort();
}

// The same, also printing what seen() makes of the case; it is called only
// on a failure, since making the text would cost more than the check.
template <typename Seen>
void require(bool holds, const char* property, Seen&& seen)
{
    if (holds)
        return;
    std::fprintf(stderr, "Property failed: %s\nSeen: %s\n", property, QString(seen()).toUtf8().constData());
    std::abort();
}

// Drops every Qt message except a fatal one, which Qt then aborts on.
inline void silenceQtMessages()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    });
}

// An offscreen GUI application for the whole run, for the targets that lay
// out text: the font database needs one.
inline void startGuiApplication(const char* name)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QByteArray program(name);
    static int argc = 1;
    static char* argv[] = {program.data(), nullptr};
    static QGuiApplication application(argc, argv);
}

// A text as a readable escaped string, for the reports of failed properties.
inline QString shown(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != QLatin1Char('\\'))
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

} // namespace FuzzSupport

#endif
