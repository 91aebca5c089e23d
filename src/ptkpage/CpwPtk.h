#ifndef BREVADO_PTKPAGE_CPWPTK_H
#define BREVADO_PTKPAGE_CPWPTK_H

#include <QString>

// The free-form page kind's file services: which files a free-form page can
// show, and copying a page file together with the pictures it names. Static
// operations only for now; the page widget itself comes with the free-form
// page editor.
class CpwPtk
{
public:
    // True for an existing path (a folder counts) whose extension after the
    // last ".", lower-cased, is "ptk", "jpg", "jpeg", "tif", "bmp" or "png".
    static bool isPtkFile(const QString& path);

    // Copies a page file into an existing folder under its own name: a
    // picture file byte for byte; a free-form page file line by line (empty
    // lines dropped, every line ending in CR LF) with the SRC of every picture
    // element reduced to the bare file name and those pictures copied beside
    // it (copyPictures true), or with relative SRC values made absolute against
    // the page's folder so that the copy still finds its pictures where they
    // are (copyPictures false). Only regular picture files go along (a link
    // only when it leads to one); a picture whose name another picture of
    // the page, a different file or any link already in the folder holds
    // gets a numbered name ("a_2.jpg"). A target that is a link is never
    // written through: the copy answers false.
    // A file given as its own destination is left as it is. Answers whether
    // the copy of the page file itself is in place; a missing source or
    // folder, or a kind that isPtkFile does not accept, writes nothing. The
    // replace prompt and the progress of the file commands are not served
    // yet: the copy runs as if showProgress and askReplace were false.
    static bool CopyPtkFile(const QString& source, const QString& destFolder, bool copyPictures,
                            bool showProgress, bool askReplace);
    // The same, giving the copy the file name destName (a bare file name) in
    // destFolder, for a folder that already holds another file of the
    // source's name.
    static bool CopyPtkFileAs(const QString& source, const QString& destFolder, const QString& destName,
                              bool copyPictures);
    // Whether destName in destFolder already holds exactly what copying the
    // free-form page file source there with its pictures would write, and
    // every picture it names is in place, so that it can stand for that copy.
    static bool IsPtkFileCopy(const QString& source, const QString& destFolder, const QString& destName);
};

#endif
