#ifndef BREVADO_KERNEL_SOUNDFILES_H
#define BREVADO_KERNEL_SOUNDFILES_H

#include <QString>

class QIODevice;

// What a music file is by its contents, whatever its name says. The media
// player plays whatever its framework recognises, pictures included: a JPEG
// named ".mp3" that claims 65000 x 65000 pixels would be decoded in full. So
// a file reaches the player only when its first bytes show one of the sound
// formats below, with a valid header (and for MPEG and ADTS frames, a run of
// frames that follow one another). No state; any thread.
enum class SoundFileKind {
    None, // no sound file of a kind the player plays, or not readable
    Wave, // RIFF or RF64 "WAVE"
    Aiff, // "FORM" "AIFF" or "AIFC"
    Midi, // "MThd", or RIFF "RMID"
    Mpeg, // MPEG audio frames (MP3, MP2), after any ID3v2 tags
    Adts, // AAC in ADTS frames, after any ID3v2 tags
    Mp4,  // an ISO media file with sound tracks and no video (".m4a", ".m4b")
    Ogg,  // an Ogg stream whose first packet is Vorbis, Opus, FLAC or Speex
    Flac, // native FLAC, after any ID3v2 tags
};

// The kind of the named file, read as a music entry (a regular file within
// the music cap, opened without waiting); None when it may not be read.
// Reads a few kilobytes from its start and after its ID3v2 tags, and of an
// ISO media file its movie box (the list of its tracks).
SoundFileKind SoundFileKindOf(const QString& path);

// The kind of the sound on device, read from its start. The device must be
// open and allow seeking.
SoundFileKind SoundFileKindOf(QIODevice* device);

#endif
