#ifndef BREVADO_KERNEL_PICTUREFILES_H
#define BREVADO_KERNEL_PICTUREFILES_H

#include <QString>

class QIODevice;
class QImage;

// Writing pictures under a new format and depth: the depth conversions, a
// reduction to a colour table of at most 256 entries, and the files
// themselves, replaced whole through QSaveFile. GIF is written with giflib,
// since the toolkit has none. No state; any thread (QImage only).

// The picture at depth bits per pixel: 1 Mono, 8 Indexed8 (ReduceToPalette),
// 16 RGB16, 32 RGB32, or ARGB32 when it has an alpha channel. A null picture
// for any other depth, or when the conversion fails.
QImage ConvertToDepth(const QImage& picture, int depth);

// The picture with a colour table of at most 256 entries: its own colours
// when it has no more, else a median cut of its colours, each pixel taking
// the nearest entry. Pixels less than half opaque share one fully
// transparent entry.
QImage ReduceToPalette(const QImage& picture);

// Whether pictures can be written in the format, named in any letter case
// ("JPEG", "jpeg").
bool CanWritePictureFormat(const QString& format);

// Writes the picture as a file of the format (any letter case), quality
// going to writers that take one (-1 their default). The file is replaced
// only once it is whole: on failure it stays as it was (or absent), and
// errorString says why.
bool SavePictureFile(const QImage& picture, const QString& path, const QString& format, int quality,
                     QString* errorString);

// Writes the picture as a GIF (89a, one image; a transparent entry when its
// colour table has one) to device, reduced to 256 colours where it has more.
bool WriteGif(const QImage& picture, QIODevice& device, QString* errorString);

#endif
