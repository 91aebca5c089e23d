// Writes a folder of photos for the whole-program measurements
// (program_memory.sh): count 12-megapixel JPEGs IMG_00000.jpg, ... as
// BenchSupport::WritePhoto makes them, each a variant of its own, baseline or
// progressive.
//
//   write_photos <folder> <count> [progressive]

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QDir>
#include <QCoreApplication>
#include <QLatin1Char>
#include <QString>

#include "BenchSupport.h"

int main(int argc, char** argv)
{
    if (argc < 3 || (argc == 4 && std::strcmp(argv[3], "progressive") != 0) || argc > 4) {
        std::fprintf(stderr, "usage: write_photos <folder> <count> [progressive]\n");
        return 2;
    }
    QCoreApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int count = std::atoi(argv[2]);
    const bool progressive = argc == 4;
    if (count < 1 || !QDir().mkpath(folder)) {
        std::fprintf(stderr, "write_photos: cannot make %s\n", argv[1]);
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("%1/IMG_%2.jpg").arg(folder).arg(i, 5, 10, QLatin1Char('0'));
        if (!BenchSupport::WritePhoto(path, i, progressive)) {
            std::fprintf(stderr, "write_photos: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
