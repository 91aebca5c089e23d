#include "Generators.h"
#include "ResContext.h"

namespace resgen {

namespace {

// The help contents page that Help > "Contents" (F1) opens in the browser. Its
// name is the one the main window asks for.
const char kHelpContents[] = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Brevado Help</title>
<style>
body { font-family: sans-serif; max-width: 42em; margin: 2em auto; line-height: 1.45; color: #222; }
h1 { font-size: 1.6em; }
h2 { font-size: 1.2em; margin-top: 1.6em; }
dt { font-weight: bold; margin-top: 0.6em; }
</style>
</head>
<body>
<h1>Brevado Help</h1>
<p>Brevado shows a folder of pictures, or an album you made from one, as a book.
Its pages turn under the mouse or with the arrow keys.</p>

<h2>Albums</h2>
<dl>
<dt>File &gt; New Book (Ctrl+N)</dt>
<dd>Makes a new, empty album file. Add pages to it from the Edit menu or by dropping picture files on it.</dd>
<dt>File &gt; Open Book (Ctrl+O)</dt>
<dd>Opens an album file (".opf").</dd>
<dt>Folder &gt; Open Folder...</dt>
<dd>Opens a folder of pictures as an album: each picture becomes a page.</dd>
<dt>File &gt; Save (Ctrl+S) and Save As... (Ctrl+Shift+S)</dt>
<dd>Write the album. Save As can gather every file of the album into a folder beside it.</dd>
<dt>File &gt; Print (Ctrl+P)</dt>
<dd>Prints pages of the album.</dd>
</dl>

<h2>Turning pages</h2>
<p>Drag a page by its corner to turn it, or press the left and right arrow keys.
The Flip To menu turns straight to the covers, the overview, the contents, the index or a page number,
and back to the pages you saw before (Undo and Redo).</p>

<h2>Pages and pictures</h2>
<dl>
<dt>Edit menu</dt>
<dd>Cuts, copies and pastes pages, inserts new pages, overview, contents and index pages,
rotates and resizes pictures and adds notes to free-form pages.</dd>
<dt>Edit &gt; Select Objects</dt>
<dd>Lets you select, move and resize the pictures and notes on a free-form page.</dd>
<dt>View menu</dt>
<dd>Shows a page full size, tells about its file, and shows two pages side by side or one across both.</dd>
</dl>

<h2>Music and automatic flipping</h2>
<dl>
<dt>Options &gt; Enable Background Music</dt>
<dd>Plays the album's music list over and over while the switch is on. The music button of the toolbar shows it.</dd>
<dt>Tools &gt; Auto Flipping</dt>
<dd>Turns the pages by themselves until you click or press a key. Options &gt; Set Auto Flipping... sets the pace and the direction.</dd>
</dl>

<h2>More help</h2>
<p>Help &gt; More Information opens the program's page on the web.
Help &gt; About shows which version of Brevado you have.</p>
</body>
</html>
)";

} // namespace

bool GenerateHelp(const ResContext& ctx)
{
    return ctx.SaveBytes(QByteArray(kHelpContents), QStringLiteral("System/Help/Contents.htm"));
}

} // namespace resgen
