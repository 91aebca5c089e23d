#ifndef BREVADO_FLIPVIEW_PAGESOFFILE_H
#define BREVADO_FLIPVIEW_PAGESOFFILE_H

#include <functional>

#include <QList>

class CFlipdoc;
class CP;
class IContent;
class QString;

// One file can be shown by several pages of an album: a pasted page copy
// shows the file of the page copied, and a picture can be a page more than
// once. Whatever writes such a file anew (the page editor's save, a rotation
// or a size change of a picture) calls PagesFollowFile once afterwards, so
// that every page showing the file shows what it now holds. GUI thread.

// Visits every page of the view document's album (covers and special pages
// included, list pages not), in album order.
void ForEachPageOfAlbum(CFlipdoc* flipdoc, const std::function<void(IContent*)>& visit);

// The pages of the view document's album (covers and special pages
// included, list pages not) whose file is file, compared as files on disk
// (through links, "." and ".."; a file gone by its folder and name), in
// album order.
QList<IContent*> PagesShowingFile(CFlipdoc* flipdoc, const QString& file);

// Every page showing file follows it: its page object reads the file again
// (FollowFile: at once where a widget or a picture of it is held, on screen
// or kept for turns), its overview thumbnail is made again and the list
// pages' entries of it follow. The page object writer, when given, wrote the
// file from what it holds and reads nothing.
void PagesFollowFile(CFlipdoc* flipdoc, const QString& file, const CP* writer = nullptr);

// After an edit not yet saved of a page file shown by several pages: each
// page showing file draws it again from what its page object holds (the
// pages of one page file share it in memory), on screen and in the pictures
// kept for turns; the page object editor, when given, shows it already. The
// list pages are left alone: they show the file.
void PagesShowEdit(CFlipdoc* flipdoc, const QString& file, const CP* editor);

#endif
