/*
 * Writes the program's help texts: two HTML pages and one plain text file of tips. The wording
 * sits in raw string literals compiled into the generator, so a changed sentence reaches the
 * output only after a rebuild and a new run. The two page texts are HTML fragments that start at
 * their h1 heading and become whole documents when HelpPage puts the shared head and the closing
 * tags round them. The tips skip that step and are saved as they stand. GenerateHelp ties this
 * together, handing each finished byte array to the ResContext with its path below the output
 * folder.
 */
#include "Generators.h"
#include "ResContext.h"

namespace resgen {

namespace {

// A help page of the program's own look around its body.
QByteArray HelpPage(const char* title, const char* body)
{
    // The first piece is made a QByteArray so that each + after it appends to a byte array; two
    // bare character pointers can't be added in C++. Title and body go in unescaped, so both must
    // already be valid HTML, with an ampersand written as &amp; and a greater-than sign as &gt;,
    // as in "File &gt; Save". The title fills only the title element: "Brevado Help" appears again
    // as a heading because the body brings its own h1.
    return QByteArray(R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>)") + title + R"(</title>
<style>
body { font-family: sans-serif; max-width: 42em; margin: 2em auto; line-height: 1.45; color: #222; }
h1 { font-size: 1.6em; }
h2 { font-size: 1.2em; margin-top: 1.6em; }
dt { font-weight: bold; margin-top: 0.6em; }
</style>
</head>
<body>
)" + body + "</body>\n</html>\n";
}

// The help contents page that Help > "Contents" (F1) opens in the browser. Its
// name is the one the main window asks for.
const char kHelpContents[] = R"(<h1>Brevado Help</h1>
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
)";

// The tips beside the album CD options, plain text.
const char kCreateCDTips[] = R"(Making an album CD

The CD gets the album as it stands now, changes not saved yet included; the album's own file stays as it is.

A new CD can hold just this album, or several albums you add one after another in the CD program.

"Add current album" puts the album open now on the CD. A CD of a single album always holds it.

Pick "Open an existing album CD" to add this album to a CD of several albums you started before. Browse finds its ".mcd" file.

After OK, choose an empty folder for a new CD. Brevado hands the album to the CD program and steps aside; it comes back when the CD program is done.
)";

// The help page on handing an album to the CD program, opened by the album CD
// options' "More Tips".
const char kBurningHelp[] = R"(<h1>Making an Album CD</h1>
<p>Brevado does not write CDs itself. Discwright &gt; Create Album CD (or the Burn CD button of the toolbar)
hands the open album to the separate CD-making program, Discwright, which puts it on a disc.</p>

<h2>Choosing the kind of CD</h2>
<dl>
<dt>Create a new album CD</dt>
<dd>Starts a new CD. "Single album on CD" makes a CD of the open album alone;
"Multiple albums on CD" starts a CD to which you can add more albums later.</dd>
<dt>Open an existing album CD</dt>
<dd>Adds to a CD of several albums that you started before. The list offers the CD files used lately;
Browse finds another one (a file ending in ".mcd").</dd>
<dt>Add current album</dt>
<dd>Puts the album open now on the CD. Leave it off to start a CD of other albums.</dd>
</dl>

<h2>What happens after OK</h2>
<ol>
<li>For a new CD, choose the folder where the CD program keeps it.</li>
<li>Brevado writes a copy of the album's package for the CD program, switches the background music off
and makes its window small.</li>
<li>The CD program opens with the album. When you are done there, it hands control back and Brevado's
window comes back.</li>
</ol>

<h2>Good to know</h2>
<p>The CD program gets the album as it stands now, also the changes you have not saved yet; the album's own file
stays as it is.
The CD program reads only paths of Western European letters; keep the album and the CD folder in such places.</p>
)";

} // namespace

// Returns true only when all three saves succeed. On false, main prints that the generator 'help'
// failed, still runs the remaining generators and ends with exit code 1.
bool GenerateHelp(const ResContext& ctx)
{
    // The && chain saves from left to right and stops at the first failure: if Contents.htm can't
    // be saved, the other two are not tried, and nothing here removes a file saved before a later
    // failure. The tips bypass HelpPage because they are plain text, where its tags would show up
    // as words. QByteArray takes the text up to its terminating null, so that null is not part of
    // the bytes handed over.
    return ctx.SaveBytes(HelpPage("Brevado Help", kHelpContents), QStringLiteral("System/Help/Contents.htm"))
           && ctx.SaveBytes(HelpPage("Making an Album CD", kBurningHelp), QStringLiteral("System/Help/Burning_(Mac_OS_10.2.x).htm"))
           && ctx.SaveBytes(QByteArray(kCreateCDTips), QStringLiteral("System/CreateCDTips.txt"));
}

} // namespace resgen
