#ifndef BREVADO_RESGEN_RESCONTEXT_H
#define BREVADO_RESGEN_RESCONTEXT_H

#include <QByteArray>
#include <QDir>
#include <QString>

class QImage;

namespace resgen {

// The output folder of one generator run and the ways a generator writes into it.
// main() makes one from "--out" and hands it to every generator. Files are written
// through QSaveFile so a half-written resource never replaces a good one.
class ResContext
{
public:
    explicit ResContext(const QString& outDir);

    QString FilePath(const QString& relative) const;
    bool MakeFolder(const QString& relative) const;

    // The format follows the file's suffix; quality as QImageWriter takes it.
    bool SaveImage(const QImage& image, const QString& relative, int quality = -1) const;
    bool SaveBytes(const QByteArray& bytes, const QString& relative) const;

    // Prints the message and answers false, so a generator can `return ctx.Fail(...)`.
    bool Fail(const QString& message) const;

private:
    QDir m_OutDir;
};

} // namespace resgen

#endif // BREVADO_RESGEN_RESCONTEXT_H
