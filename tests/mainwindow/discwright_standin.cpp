// A stand-in for the CD-making program, for the album CD tests: it writes
// the bytes of its one argument, as it got them, to the file named by
// BREVADO_STANDIN_ARGUMENT_FILE, then hands control back the way the real
// program does, with the answer "showmaximized" over the user's socket of
// the running album program.
#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>

#include "Kernel/platform/CSystemEventChannel.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const QByteArray argument(argv[1]);
    QCoreApplication application(argc, argv);

    QFile record(QFile::decodeName(qgetenv("BREVADO_STANDIN_ARGUMENT_FILE")));
    if (!record.open(QIODevice::WriteOnly) || record.write(argument) != argument.size())
        return 1;
    record.close();

    QLocalSocket socket;
    socket.connectToServer(CSystemEventChannel::DefaultServerName());
    if (!socket.waitForConnected(5000))
        return 1;
    socket.write(CSystemEventChannel::Encode(
        {CSystemEventChannel::EventId::Answer, {QStringLiteral("showmaximized")}}));
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(5000)) {
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(5000);
    return 0;
}
