/*
 * Runs CIniFile's readers and writers against real files in a temporary folder and compares what
 * they answer, what they put in their out-arguments and what bytes are on disk afterwards. Most
 * tests come in pairs: a _data function fills a table, and the function of the same name runs once
 * per row. A typical row writes its bytes to settings.ini, makes one call and checks the result.
 * The small helper classes change state outside the test object, such as the current folder, the
 * process's file size limit or a folder's write protection, and undo it in their destructors.
 * Their scope therefore decides which calls run under the changed conditions and which checks run
 * after them.
 */
#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"

#include <csignal>
#include <memory>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "Kernel/CIniFile.h"

// Checks the INI store against the lines it must find, the lines a write must
// leave behind, and the files it must never damage when it cannot read or
// replace them.
class TstIniFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before a test function, and again for each row of its table, with cleanup
    // after it. Rows therefore share no files and can all use the name settings.ini.
    void init();
    void cleanup();

    void readString_data();
    void readString();
    void readInt_data();
    void readInt();
    void readSection_data();
    void readSection();
    void sectionNames();
    void sectionExists_data();
    void sectionExists();
    void readingMissingFileCreatesItWithItsFolders_data();
    void readingMissingFileCreatesItWithItsFolders();
    void emptyPathTouchesNothing();
    void readProfileToBufferAppendsNonEmptyLines();

    void writeString_data();
    void writeString();
    void writeSection_data();
    void writeSection();
    void writeMakesMissingFolderPath();
    void recentListRoundTrip();
    void valuesWithLineBreaksReadBackWhole_data();
    void valuesWithLineBreaksReadBackWhole();
    void exactKeys_data();
    void exactKeys();
    void unreadableFileIsNotRewritten_data();
    void unreadableFileIsNotRewritten();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();

private:
    // Only joins the names and creates nothing, so tests can also use it for files that must be
    // missing. It needs m_sandbox, so it works between init and cleanup.
    QString path(const QString& name) const { return m_sandbox->filePath(name); }

    // Owns the folder on disk: destroying the object removes the folder with its contents.
    // Anything that locks a folder inside it must be undone before cleanup runs.
    std::unique_ptr<QTemporaryDir> m_sandbox;
};

namespace {

using TestSupport::readFile;
using TestSupport::writeFile;

const QString Options = QStringLiteral("Options");

// The settings file where the program keeps it, relative to a home folder
// (each test's sandbox stands for one): two folders deep, neither of which
// is there before the first read or write.
const QString settingsBelowHome = QStringLiteral(".config/RedurarUzove/Config.ini");

// Hidden is asked for so that a leftover working file with a leading dot shows up, and System so
// that a Unix socket is listed. A folder that does not exist gives an empty list, the same as an
// empty one.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Runs a test inside another current folder and goes back afterwards.
class CurrentFolder
{
public:
    explicit CurrentFolder(const QString& folder) { QDir::setCurrent(folder); }
    // The object is local to a test function, so this runs before cleanup removes the sandbox, and
    // the process is not left standing in a deleted folder.
    ~CurrentFolder() { QDir::setCurrent(m_previous); }
    // A copy would switch the folder back a second time, at a moment nobody chose.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    // Filled by its initializer before the constructor body runs, so it holds the folder from
    // before the switch. Assigning it after setCurrent would record the new folder instead.
    QString m_previous = QDir::currentPath();
};

// Lets no file of the process grow past zero bytes, as on a full disk: a
// write fails part-way while reading still works. Permissions would not do,
// since the tests may run as root.
class NoRoomToWrite
{
public:
    // Passing the size limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write call fails with an error instead, and that is the failure the INI writer
    // has to handle. The signal is therefore dealt with before the limit drops.
    NoRoomToWrite()
    {
        // The word struct is needed because a function of the same name hides the type.
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &m_oldAction);
        getrlimit(RLIMIT_FSIZE, &m_oldLimit);
        // Starts from the present limits and lowers just the soft one. A process without
        // privileges may raise its soft limit again up to the hard limit, but could not raise a
        // lowered hard limit, and the destructor would then fail to restore it.
        rlimit none = m_oldLimit;
        none.rlim_cur = 0;
        // Tests must look at this through active(): if the limit could not be set, writes would
        // succeed and the test would check nothing.
        m_active = setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    // Undone in reverse order. If the signal's default action came back while the limit was still
    // zero, a write in between would end the process.
    ~NoRoomToWrite()
    {
        setrlimit(RLIMIT_FSIZE, &m_oldLimit);
        sigaction(SIGXFSZ, &m_oldAction, nullptr);
    }
    NoRoomToWrite(const NoRoomToWrite&) = delete;
    NoRoomToWrite& operator=(const NoRoomToWrite&) = delete;

    bool active() const { return m_active; }

private:
    struct sigaction m_oldAction = {};
    rlimit m_oldLimit = {};
    bool m_active = false;
};

// Keeps anything from being created in a folder. Root ignores the folder's
// permissions, so then the folder is made immutable instead.
class LockedFolder
{
public:
    // Without write permission on a folder, entries cannot be created, renamed or removed in it,
    // although files already there can still be read. Either way of locking may fail, for instance
    // when the file system knows no immutable flag, so the caller has to ask active() before
    // relying on it.
    explicit LockedFolder(const QString& folder)
        : m_folder(QFile::encodeName(folder))
    {
        if (geteuid() != 0) {
            m_chmodded = chmod(m_folder.constData(), 0555) == 0;
            return;
        }
        // The flag calls work on an open descriptor, and opening a folder for reading is enough
        // for them. O_DIRECTORY makes the open fail if the path is something else.
        const int fd = open(m_folder.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return;
        int flags = 0;
        // The present flags are read first because the set call replaces the whole set. Writing
        // the immutable flag alone would clear the others.
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_immutable = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
    }
    // Undoes just the step the constructor managed. Left locked, the folder would keep its
    // contents from being deleted, and the sandbox could not be removed. The permissions end at
    // 0755 whatever they were before, which suits a folder made for the test.
    ~LockedFolder()
    {
        if (m_chmodded)
            chmod(m_folder.constData(), 0755);
        if (m_immutable) {
            // The constructor closed its descriptor, so the folder is opened again. The flags are
            // also read afresh, so just the immutable bit changes.
            const int fd = open(m_folder.constData(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                close(fd);
        }
    }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    // False means that neither way worked and the folder can still be written.
    bool active() const { return m_chmodded || m_immutable; }

private:
    QByteArray m_folder;
    bool m_chmodded = false;
    bool m_immutable = false;
};

// Leaves a Unix socket at file: it exists, but opening it fails even for root.
bool makeSocket(const QString& file)
{
    const QByteArray name = QFile::encodeName(file);
    sockaddr_un address = {};
    // The path must fit into the fixed array together with its ending null byte. On Linux the
    // array has 108 bytes, so a name of 107 bytes passes and one of 108 is refused. This keeps the
    // qstrcpy below within the array.
    if (name.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    qstrcpy(address.sun_path, name.constData());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // Binding is what creates the entry in the folder. It stays there after the descriptor is
    // closed, which is why nothing needs to listen on it. Binding fails if the path already
    // exists.
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return bound;
}

// Looks at the entry itself without opening it, since opening a socket by path fails. A file that
// had replaced the socket would give false.
bool isSocket(const QString& file)
{
    struct stat info = {};
    return lstat(QFile::encodeName(file).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// The tables hold these as int, because QFETCH can read an int without the enum being registered
// as a Qt type.
enum Unreadable { Directory, Socket };
enum WriteFailure { NoRoom, FolderLocked };

} // namespace

void TstIniFile::init()
{
    // Replaces the pointer with a new folder under a fresh name. If it cannot be made, the failed
    // check keeps the test function from running.
    m_sandbox = std::make_unique<QTemporaryDir>();
    QVERIFY(m_sandbox->isValid());
}

void TstIniFile::cleanup()
{
    // Runs after a failed row as well, so leftovers do not pile up.
    m_sandbox.reset();
}

// The rows fix how a reader finds an entry: the header line must equal the bracketed name exactly,
// the text before the first = is trimmed and compared with the key, and the value is the rest of
// the line untouched. Rows that must find nothing expect the default.
void TstIniFile::readString_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString def = QStringLiteral("dflt");
    const QString k = QStringLiteral("k");
    QTest::newRow("plain entry, CR LF") << QByteArray("[Options]\r\nk=v\r\n") << Options << k << "v";
    QTest::newRow("LF only, empty lines skipped") << QByteArray("\n[Options]\n\n\nk=v\n") << Options << k << "v";
    // A plain text search for url1= would hit inside myurl1=a, so this row fails for a reader that
    // does not compare the whole name.
    QTest::newRow("a key ending in the key is another key")
        << QByteArray("[Typed URLs]\r\nmyurl1=a\r\n") << QStringLiteral("Typed URLs") << QStringLiteral("url1")
        << def;
    QTest::newRow("value after the first =") << QByteArray("[Options]\nk=a=b\n") << Options << k << "a=b";
    // The line is k, then three equals signs: the first one separates, the other two are the
    // value.
    QTest::newRow("value ==") << QByteArray("[Options]\r\nk===\r\n") << Options << k << "==";
    QTest::newRow("value starting with =") << QByteArray("[Options]\r\nk==b\r\n") << Options << k << "=b";
    // The first line contains k=/b in the middle, but its name ends at its first = and is j. The
    // reader must go on to the next line.
    QTest::newRow("another key's entry inside a value")
        << QByteArray("[Options]\r\nj=/a/k=/b\r\nk=/c\r\n") << Options << k << "/c";
    const QByteArray paths("[Options]\r\noldpath=/o\r\npath2=/2\r\npath=/p=q\r\n");
    QTest::newRow("path, not oldpath or path2") << paths << Options << QStringLiteral("path") << "/p=q";
    QTest::newRow("path2, not path") << paths << Options << QStringLiteral("path2") << "/2";
    QTest::newRow("oldpath, not path") << paths << Options << QStringLiteral("oldpath") << "/o";
    QTest::newRow("a key starting with the key is another key")
        << QByteArray("[Options]\r\npath2=/2\r\n") << Options << QStringLiteral("path") << def;
    // The name part is trimmed to k, while the value keeps its leading blank and so has length 2.
    QTest::newRow("blanks around =") << QByteArray("[Options]\r\n k \t= v\r\n") << Options << k << " v";
    // Trimmed, both the key asked for and the name on the line are empty. They would match if
    // empty keys were not refused.
    QTest::newRow("blank key finds nothing") << QByteArray("[Options]\r\n=v\r\n") << Options << " " << def;
    QTest::newRow("first matching line wins") << QByteArray("[Options]\nk=1\nk=2\n") << Options << k << "1";
    QTest::newRow("empty value") << QByteArray("[Options]\nk=\n") << Options << k << "";
    QTest::newRow("missing key") << QByteArray("[Options]\nj=1\n") << Options << k << def;
    QTest::newRow("key compared with case") << QByteArray("[Options]\nK=1\n") << Options << k << def;
    QTest::newRow("key in the next section") << QByteArray("[Options]\n[Other]\nk=1\n") << Options << k << def;
    QTest::newRow("entry above every header") << QByteArray("k=1\n[Options]\n") << Options << k << def;
    // The readers compare headers with case. WritePrivateProfileString does not, as its own table
    // shows, so a value it writes below such a header is not found by this reader.
    QTest::newRow("capital header") << QByteArray("[OPTIONS]\nk=1\n") << Options << k << def;
    QTest::newRow("blank after the header") << QByteArray("[Options] \nk=1\n") << Options << k << def;
    QTest::newRow("section argument trimmed") << QByteArray("[Options]\nk=v\n") << QStringLiteral(" Options\t") << k
                                              << "v";
    QTest::newRow("section name not trimmed in the file")
        << QByteArray("[ Options ]\nk=v\n") << Options << k << def;
    // The search covers the first matching section and ends at the next header, even when that
    // header carries the same name.
    QTest::newRow("later section of the same name ignored")
        << QByteArray("[Options]\nj=1\n[Options]\nk=v\n") << Options << k << def;
    // The literal is split before the e because a hex escape takes in as many hex digits as
    // follow, and e is one of them.
    QTest::newRow("UTF-8 value") << QByteArray("[Options]\nname=Gr\xc3\xbc\xc3\x9f" "e\n") << Options
                                 << QStringLiteral("name") << QStringLiteral(u"Grüße");
    // The bytes FC and DF do not form valid UTF-8 here, so the content is taken as Latin-1, where
    // they are ü and ß. The result equals that of the UTF-8 row above.
    QTest::newRow("older encoding read as Latin-1") << QByteArray("[Options]\nname=Gr\xfc\xdf" "e\n") << Options
                                                    << QStringLiteral("name") << QStringLiteral(u"Grüße");
    // The line ends in CR CR LF. One CR belongs to the line ending, and the other stays as the
    // second character of the value.
    QTest::newRow("lone CR kept in the value") << QByteArray("[Options]\nk=v\r\r\n") << Options << k << "v\r";
    QTest::newRow("backslashes read as they stand")
        << QByteArray("[Options]\r\nk=C:\\new\\rabbit.opf \\\\server\\share\\\r\n") << Options << k
        << QStringLiteral("C:\\new\\rabbit.opf \\\\server\\share\\");
}

void TstIniFile::readString()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const QString file = path(QStringLiteral("settings.ini"));
    QVERIFY(writeFile(file, content));
    // Holds other text beforehand, so the rows with an empty value or a default prove that the
    // call overwrites it.
    QString result = QStringLiteral("old");
    // The answer is the length in QString characters, not in bytes: Grüße counts 5, although it
    // takes 7 bytes in UTF-8.
    QCOMPARE(CIniFile().GetPrivateProfileString(section, key, QStringLiteral("dflt"), result, file),
             int(expected.size()));
    QCOMPARE(result, expected);
    // Reading must leave an existing file byte for byte as it was, including bare LF endings,
    // empty lines and the older encoding, which a writer would change.
    QCOMPARE(readFile(file), content);
}

void TstIniFile::readInt_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("expected");

    QTest::newRow("number") << QByteArray("[Options]\nk=42\n") << 42;
    QTest::newRow("negative") << QByteArray("[Options]\nk=-7\n") << -7;
    // An empty value counts as no value and gives the default, whereas text that is not a number
    // gives 0. The test's default is 5 so that the two outcomes can be told apart.
    QTest::newRow("empty value gives the default") << QByteArray("[Options]\nk=\n") << 5;
    QTest::newRow("missing key gives the default") << QByteArray("[Options]\nj=1\n") << 5;
    QTest::newRow("not a number reads as 0") << QByteArray("[Options]\nk=abc\n") << 0;
    // The value is 1=2. It is judged as a whole, so the leading 1 is not picked out.
    QTest::newRow("value after the first = is no number") << QByteArray("[Options]\nk=1=2\n") << 0;
    QTest::newRow("a longer key is another key") << QByteArray("[Options]\nkk=3\nk2=4\n") << 5;
}

void TstIniFile::readInt()
{
    QFETCH(QByteArray, content);
    QFETCH(int, expected);

    const QString file = path(QStringLiteral("settings.ini"));
    QVERIFY(writeFile(file, content));
    QCOMPARE(CIniFile().GetPrivateProfileInt(Options, QStringLiteral("k"), 5, file), expected);
}

// The answer is the length of the joined names: url1;url2 is 4 + 1 + 4 = 9. It is 0 both for a
// missing section and for one whose lines hold no key, and just the out-argument tells these
// apart.
void TstIniFile::readSection_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("answer");

    // "untouched" is what the out-argument holds before the call.
    QTest::newRow("key names joined")
        << QByteArray("[Typed URLs]\r\nurl1=/a\r\nurl2=/b\r\n[Options]\r\nk=1\r\n") << "url1;url2" << 9;
    QTest::newRow("section runs to the end, empty lines skipped")
        << QByteArray("[Options]\n[Typed URLs]\n\nurl1=/a\n\nurl2=/b") << "url1;url2" << 9;
    // In the first entry the name ends at the first =, giving k from k=a=b. With url2 the joined
    // text is 1 + 1 + 4 = 6 characters long.
    QTest::newRow("name before the first =, trimmed")
        << QByteArray("[Typed URLs]\n  k=a=b  \n url2 =/c==\n") << "k;url2" << 6;
    QTest::newRow("lines without a key give nothing")
        << QByteArray("[Typed URLs]\n=x\nplain\nurl1=/a\n") << "url1" << 4;
    // The section does have lines, and a line of blanks counts as one, so the out-argument is set,
    // to nothing. A section with no lines but empty ones leaves it as it was, as the rows below
    // show.
    QTest::newRow("only lines without a key: emptied")
        << QByteArray("[Typed URLs]\n=x\n   \n[Options]\n") << "" << 0;
    QTest::newRow("missing section: untouched") << QByteArray("[Options]\nurl1=/a\n") << "untouched" << 0;
    QTest::newRow("empty section: untouched")
        << QByteArray("[Typed URLs]\n\n[Options]\nurl1=/a\n") << "untouched" << 0;
    QTest::newRow("capital header: untouched") << QByteArray("[TYPED URLS]\nurl1=/a\n") << "untouched" << 0;
}

void TstIniFile::readSection()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QFETCH(int, answer);

    const QString file = path(QStringLiteral("settings.ini"));
    QVERIFY(writeFile(file, content));
    QString keys = QStringLiteral("untouched");
    QCOMPARE(CIniFile().GetPrivateProfileSection(QStringLiteral("Typed URLs"), keys, file), answer);
    QCOMPARE(keys, expected);
}

void TstIniFile::sectionNames()
{
    const QString file = path(QStringLiteral("settings.ini"));
    // A header must start with [ and end with ] at the very ends of its line, so both Bad lines
    // are passed over because of their blanks. Blanks inside the brackets belong to the name, and
    // [] counts as a section with an empty name.
    QVERIFY(writeFile(file, "k=1\r\n[Options]\r\na=1\r\n [Bad]\r\n[Bad] \r\n[ Typed URLs ]\r\n[]\r\n"));
    QString names = QStringLiteral("untouched");
    // The empty name of [] shows up as the closing separator. The length is 7 + 1 + 12 + 1 = 21,
    // the 12 including the blanks around Typed URLs.
    const QString expected = QStringLiteral("Options; Typed URLs ;");
    QCOMPARE(CIniFile().GetPrivateProfileSectionNames(names, file), int(expected.size()));
    QCOMPARE(names, expected);

    // With no valid header left, the out-argument is not touched, so callers must set it
    // themselves beforehand.
    QVERIFY(writeFile(file, "k=1\r\n [Options]\r\n"));
    names = QStringLiteral("untouched");
    QCOMPARE(CIniFile().GetPrivateProfileSectionNames(names, file), 0);
    QCOMPARE(names, QStringLiteral("untouched"));
}

void TstIniFile::sectionExists_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("expected");

    QTest::newRow("whole name") << Options << 1;
    QTest::newRow("part of a name") << QStringLiteral("Opt") << 1;
    // The name is looked up as a piece of the joined text Options;Typed URLs, so even a piece
    // spanning the separator answers 1. An answer of 1 therefore does not prove that a section of
    // exactly that name exists.
    QTest::newRow("across the joined names") << QStringLiteral("s;Typed") << 1;
    QTest::newRow("compared with case") << QStringLiteral("options") << 0;
    QTest::newRow("no such section") << QStringLiteral("Music") << 0;
    // An empty text is contained in any other text, so a bare search would answer 1 here.
    QTest::newRow("empty section") << QString() << 0;
}

void TstIniFile::sectionExists()
{
    QFETCH(QString, section);
    QFETCH(int, expected);

    const QString file = path(QStringLiteral("settings.ini"));
    QVERIFY(writeFile(file, "[Options]\r\nk=1\r\n[Typed URLs]\r\n"));
    QCOMPARE(CIniFile().SectionExists(section, file), expected);

    // With no sections there is nothing to find, so the rows that answered 1 above must answer 0
    // too.
    const QString empty = path(QStringLiteral("empty.ini"));
    QVERIFY(writeFile(empty, ""));
    QCOMPARE(CIniFile().SectionExists(section, empty), 0);
}

void TstIniFile::readingMissingFileCreatesItWithItsFolders_data()
{
    QTest::addColumn<bool>("relative");

    QTest::newRow("absolute path") << false;
    QTest::newRow("relative to the current folder") << true;
}

void TstIniFile::readingMissingFileCreatesItWithItsFolders()
{
    QFETCH(bool, relative);

    // Relative paths are resolved against the current folder. With the sandbox as that folder,
    // both rows create the same file, and the checks can look for it by its absolute path.
    CurrentFolder inSandbox(m_sandbox->path());
    const QString file = relative ? settingsBelowHome : path(settingsBelowHome);
    QString result;
    // The answer is 3, the length of the default abc: a missing file is treated like a missing
    // key, not as an error.
    QCOMPARE(CIniFile().GetPrivateProfileString(Options, QStringLiteral("k"), QStringLiteral("abc"), result, file), 3);
    QCOMPARE(result, QStringLiteral("abc"));
    QVERIFY(QFileInfo(path(settingsBelowHome)).isFile());
    QCOMPARE(QFileInfo(path(settingsBelowHome)).size(), 0);

    // The other readers give their not-found answers on the new, empty file.
    const QString other = relative ? QStringLiteral("x/y.ini") : path(QStringLiteral("x/y.ini"));
    // This call creates the file together with its folder x. The two calls further down then find
    // it there, empty.
    QCOMPARE(CIniFile().GetPrivateProfileInt(Options, QStringLiteral("k"), 7, other), 7);
    QVERIFY(QFileInfo(path(QStringLiteral("x/y.ini"))).isFile());
    QString keys = QStringLiteral("untouched");
    QCOMPARE(CIniFile().GetPrivateProfileSection(Options, keys, other), 0);
    QCOMPARE(CIniFile().GetPrivateProfileSectionNames(keys, other), 0);
    QCOMPARE(keys, QStringLiteral("untouched"));

    // Making the file by itself does the same, and leaves a file that is
    // there as it was.
    const QString made = relative ? QStringLiteral("m/n/made.ini") : path(QStringLiteral("m/n/made.ini"));
    CIniFile().CreateIniFile(made);
    QVERIFY(QFileInfo(path(QStringLiteral("m/n/made.ini"))).isFile());
    QCOMPARE(QFileInfo(path(QStringLiteral("m/n/made.ini"))).size(), 0);
    // Puts content into the file just made, so that the second CreateIniFile would be caught if it
    // emptied an existing file.
    QVERIFY(writeFile(path(QStringLiteral("m/n/made.ini")), "[Options]\r\nk=1\r\n"));
    CIniFile().CreateIniFile(made);
    QCOMPARE(readFile(path(QStringLiteral("m/n/made.ini"))), QByteArray("[Options]\r\nk=1\r\n"));
}

void TstIniFile::emptyPathTouchesNothing()
{
    // If a call made a file out of the empty path after all, it would most likely land in the
    // current folder. That is the sandbox here, and the last check finds it empty.
    CurrentFolder inSandbox(m_sandbox->path());
    // Being const, the object also pins down that the calls made on it here are const members.
    const CIniFile ini;
    QString result;
    QCOMPARE(ini.GetPrivateProfileString(Options, QStringLiteral("k"), QStringLiteral("abc"), result, QString()), 3);
    QCOMPARE(result, QStringLiteral("abc"));
    QCOMPARE(ini.GetPrivateProfileInt(Options, QStringLiteral("k"), 7, QString()), 7);
    QString keys = QStringLiteral("untouched");
    QCOMPARE(ini.GetPrivateProfileSection(Options, keys, QString()), 0);
    QCOMPARE(ini.GetPrivateProfileSectionNames(keys, QString()), 0);
    QCOMPARE(keys, QStringLiteral("untouched"));
    QCOMPARE(ini.SectionExists(Options, QString()), 0);
    QCOMPARE(ini.WritePrivateProfileString(Options, QStringLiteral("k"), QStringLiteral("v"), QString()), 0);
    QCOMPARE(ini.WritePrivateProfileSection(Options, QStringLiteral("k=v"), QString()), 0);
    // Starts with an entry, so the check shows that the list is neither cleared nor extended.
    QStringList lines{QStringLiteral("keep")};
    ini.ReadProfileToBuffer(QString(), lines);
    QCOMPARE(lines, QStringList{QStringLiteral("keep")});
    ini.CreateIniFile(QString());
    QVERIFY(entriesOf(m_sandbox->path()).isEmpty());
}

void TstIniFile::readProfileToBufferAppendsNonEmptyLines()
{
    const QString file = path(QStringLiteral("settings.ini"));
    // Just the truly empty lines are dropped. The line of two blanks stays, lines are not trimmed,
    // and the last one counts although no line break follows it.
    QVERIFY(writeFile(file, "[Options]\r\n\r\n  \r\n k = v \n\nlast"));
    QStringList lines{QStringLiteral("keep")};
    CIniFile().ReadProfileToBuffer(file, lines);
    QCOMPARE(lines, (QStringList{QStringLiteral("keep"), QStringLiteral("[Options]"), QStringLiteral("  "),
                                 QStringLiteral(" k = v "), QStringLiteral("last")}));

    // Unlike the readers, it creates no missing file.
    const QString missing = path(QStringLiteral("missing.ini"));
    CIniFile().ReadProfileToBuffer(missing, lines);
    // Still the five lines from the first call: the one held before and the four from the file.
    QCOMPARE(lines.size(), 5);
    QVERIFY(!QFileInfo::exists(missing));
}

// A write rebuilds the whole file, so the expected bytes also show what happens to the other
// lines. This writer is looser about headers than the readers: it ignores case and accepts a blank
// after the bracket. Keys are compared with case, as in the readers.
void TstIniFile::writeString_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expected");

    const QString k = QStringLiteral("k");
    const QString v = QStringLiteral("new");
    QTest::newRow("entry replaced") << QByteArray("[Options]\r\nk=old\r\n") << Options << k << v
                                    << QByteArray("[Options]\r\nk=new\r\n");
    // A new key goes to the end of its own section. Appended at the end of the file it would
    // belong to Other, and the reader would not find it.
    QTest::newRow("new key above the next header")
        << QByteArray("[Options]\r\na=1\r\n[Other]\r\nb=2\r\n") << Options << k << v
        << QByteArray("[Options]\r\na=1\r\nk=new\r\n[Other]\r\nb=2\r\n");
    QTest::newRow("new key at the end of the last section")
        << QByteArray("[Other]\r\nb=2\r\n[Options]\r\na=1\r\n") << Options << k << v
        << QByteArray("[Other]\r\nb=2\r\n[Options]\r\na=1\r\nk=new\r\n");
    QTest::newRow("missing section appended") << QByteArray("[Other]\r\nk=2\r\n") << Options << k << v
                                              << QByteArray("[Other]\r\nk=2\r\n[Options]\r\nk=new\r\n");
    QTest::newRow("empty file") << QByteArray() << Options << k << v << QByteArray("[Options]\r\nk=new\r\n");
    QTest::newRow("key in the next section left alone")
        << QByteArray("[Options]\r\n[Other]\r\nk=2\r\n") << Options << k << v
        << QByteArray("[Options]\r\nk=new\r\n[Other]\r\nk=2\r\n");
    QTest::newRow("key above every header left alone") << QByteArray("k=top\r\n[Options]\r\n") << Options << k
                                                       << v << QByteArray("k=top\r\n[Options]\r\nk=new\r\n");
    QTest::newRow("a key ending in the key left alone")
        << QByteArray("[Typed URLs]\r\nmyurl1=a\r\n") << QStringLiteral("Typed URLs") << QStringLiteral("url1")
        << "b" << QByteArray("[Typed URLs]\r\nmyurl1=a\r\nurl1=b\r\n");
    // Each of the first two lines resembles the key at one end, and just the third is replaced.
    // The new value holds an = itself, which is safe because the first = on the line separates.
    QTest::newRow("oldpath and path2 left alone")
        << QByteArray("[Options]\r\noldpath=/o\r\npath2=/2\r\npath=/p\r\n") << Options
        << QStringLiteral("path") << "/n=1"
        << QByteArray("[Options]\r\noldpath=/o\r\npath2=/2\r\npath=/n=1\r\n");
    QTest::newRow("another key's entry inside a value left alone")
        << QByteArray("[Options]\r\nj=/a/k=/b\r\n") << Options << k << v
        << QByteArray("[Options]\r\nj=/a/k=/b\r\nk=new\r\n");
    QTest::newRow("value holding = and ==") << QByteArray("[Options]\r\nk=old\r\n") << Options << k
                                            << "first=second==" << QByteArray("[Options]\r\nk=first=second==\r\n");
    // The line is written anew as key=value, so the old blanks around the name and the separator
    // go.
    QTest::newRow("blanks around = replaced") << QByteArray("[Options]\r\n k = old\r\n") << Options << k << v
                                              << QByteArray("[Options]\r\nk=new\r\n");
    QTest::newRow("key compared with case") << QByteArray("[Options]\r\nK=1\r\n") << Options << k << v
                                            << QByteArray("[Options]\r\nK=1\r\nk=new\r\n");
    // The value goes below the header as it stands in the file, without adding a second section or
    // changing the header's case.
    QTest::newRow("capital header updated") << QByteArray("[OPTIONS]\r\nk=old\r\n") << Options << k << v
                                            << QByteArray("[OPTIONS]\r\nk=new\r\n");
    QTest::newRow("capital header extended") << QByteArray("[OPTIONS]\r\na=1\r\n") << Options << k << v
                                             << QByteArray("[OPTIONS]\r\na=1\r\nk=new\r\n");
    QTest::newRow("header followed by a blank opens the section")
        << QByteArray("[Options] \r\nk=old\r\n") << Options << k << v << QByteArray("[Options] \r\nk=new\r\n");
    // The bare line ends, the empty lines and the missing final line break are evened out. The
    // line of two blanks has content and is kept.
    QTest::newRow("empty lines dropped, every line ends in CR LF")
        << QByteArray("\n[Options]\n\n  \n\r\nk=old\n\nz=1") << Options << k << v
        << QByteArray("[Options]\r\n  \r\nk=new\r\nz=1\r\n");
    QTest::newRow("UTF-8 written") << QByteArray("[Options]\r\nk=old\r\n") << Options << k
                                   << QStringLiteral(u"Grüße")
                                   << QByteArray("[Options]\r\nk=Gr\xc3\xbc\xc3\x9f" "e\r\n");
    QTest::newRow("empty value") << QByteArray("[Options]\r\nk=old\r\n") << Options << k << ""
                                 << QByteArray("[Options]\r\nk=\r\n");
    // The file is read as Latin-1 but written as UTF-8, so the name line changes its bytes though
    // not its text: FC DF becomes C3 BC C3 9F. Copying the old bytes would leave a mix of two
    // encodings once a UTF-8 value joined them.
    QTest::newRow("a file in an older encoding keeps its characters")
        << QByteArray("[Options]\r\nname=Gr\xfc\xdf" "e\r\nk=old\r\n") << Options << k << v
        << QByteArray("[Options]\r\nname=Gr\xc3\xbc\xc3\x9f" "e\r\nk=new\r\n");
    QTest::newRow("byte order mark not written back") << QByteArray("\xef\xbb\xbf[Options]\r\nk=old\r\n") << Options
                                                      << k << v << QByteArray("[Options]\r\nk=new\r\n");
    // The first three bytes are the byte order mark, the next three are the character U+FEFF as
    // text. Written back without a mark, that character would itself be taken for the mark on the
    // next read and be lost, so here a mark is put in front.
    QTest::newRow("U+FEFF starting the first line kept behind a mark")
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbfnote\r\n") << Options << k << v
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbfnote\r\n[Options]\r\nk=new\r\n");
}

void TstIniFile::writeString()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, expected);

    const QString file = path(QStringLiteral("settings.ini"));
    QVERIFY(writeFile(file, content));
    // The writers answer 1 when the file has been written and 0 when it has not, unlike the string
    // readers, which give a length.
    QCOMPARE(CIniFile().WritePrivateProfileString(section, key, value, file), 1);
    QCOMPARE(readFile(file), expected);
    // Where the readers find the section the writer wrote into, the value
    // reads back whole.
    if (!("\r\n" + expected).contains("\r\n[" + section.toUtf8() + "]\r\n"))
        return;
    // Rows whose file keeps [OPTIONS] or a header with a trailing blank have already returned,
    // since the readers do not accept those headers. The CR LF put in front of the text lets the
    // search also find a header on the first line.
    QString result;
    CIniFile().GetPrivateProfileString(section, key, QStringLiteral("dflt"), result, file);
    QCOMPARE(result, value);
}

// The writer into the readers' own section: a line is the key's when its
// text before the first "=", trimmed, is the key; its value is everything
// after that "=".
void TstIniFile::exactKeys_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QByteArray>("written");

    // The longer key comes first and ends in the wanted one, so a search for the key's text would
    // read and overwrite the wrong line.
    QTest::newRow("a longer key holding the key")
        << QByteArray("[Options]\r\nright_page_background=color: 1\r\npage_background=color: 2\r\n")
        << "page_background" << "color: 2"
        << QByteArray("[Options]\r\nright_page_background=color: 1\r\npage_background=new\r\n");
    QTest::newRow("value holding =") << QByteArray("[Options]\r\nk=/a=b/c.jpg\r\n") << "k" << "/a=b/c.jpg"
                                     << QByteArray("[Options]\r\nk=new\r\n");
    QTest::newRow("blanks around the key") << QByteArray("[Options]\r\n k \t=v\r\n") << "k" << "v"
                                           << QByteArray("[Options]\r\nk=new\r\n");
    QTest::newRow("key only in another section")
        << QByteArray("[Options]\r\nj=1\r\n[Other]\r\nk=2\r\n") << "k" << "dflt"
        << QByteArray("[Options]\r\nj=1\r\nk=new\r\n[Other]\r\nk=2\r\n");
    QTest::newRow("no section") << QByteArray("[Other]\r\nk=2\r\n") << "k" << "dflt"
                                << QByteArray("[Other]\r\nk=2\r\n[Options]\r\nk=new\r\n");
    // WriteProfileValue matches headers as strictly as the readers do, so it adds a section of its
    // own. Writing below [OPTIONS], as WritePrivateProfileString does, would leave a value the
    // reader cannot find.
    QTest::newRow("section named in capitals") << QByteArray("[OPTIONS]\r\nk=2\r\n") << "k" << "dflt"
                                               << QByteArray("[OPTIONS]\r\nk=2\r\n[Options]\r\nk=new\r\n");
    QTest::newRow("key in capitals") << QByteArray("[Options]\r\nK=2\r\n") << "k" << "dflt"
                                     << QByteArray("[Options]\r\nK=2\r\nk=new\r\n");
}

void TstIniFile::exactKeys()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QFETCH(QString, read);
    QFETCH(QByteArray, written);

    const QString file = path(QStringLiteral("settings.ini"));
    QVERIFY(writeFile(file, content));
    QString result;
    // Reads before anything is written, so the row also shows that reader and writer agree on
    // which line is the key's.
    QCOMPARE(CIniFile().GetPrivateProfileString(Options, key, QStringLiteral("dflt"), result, file),
             int(read.size()));
    QCOMPARE(result, read);
    QCOMPARE(CIniFile().WriteProfileValue(Options, key, QStringLiteral("new"), file), 1);
    QCOMPARE(readFile(file), written);
    // A blank key is written by no writer: no reader would find it.
    QCOMPARE(CIniFile().WriteProfileValue(Options, QStringLiteral(" "), QStringLiteral("x"), file), 0);
    QCOMPARE(CIniFile().WritePrivateProfileString(Options, QString(), QStringLiteral("x"), file), 0);
    // Both refused calls must leave the file as the successful write made it.
    QCOMPARE(readFile(file), written);
}

// Entries arrive as one text separated by semicolons. An entry takes the place of a line with the
// same key in the section, and one that finds no such line is added at the section's end. Lines
// that no entry names are kept.
void TstIniFile::writeSection_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("named entries replaced, others stay")
        << QByteArray("[Typed URLs]\r\nurl1=/a\r\nurl2=/b\r\nurl3=/c\r\n") << "url1=/x;url2=/y"
        << QByteArray("[Typed URLs]\r\nurl1=/x\r\nurl2=/y\r\nurl3=/c\r\n");
    QTest::newRow("new entries above the next header")
        << QByteArray("[Typed URLs]\r\nurl1=/a\r\n[Options]\r\nurl2=/o\r\n") << "url1=/x;url2=/y"
        << QByteArray("[Typed URLs]\r\nurl1=/x\r\nurl2=/y\r\n[Options]\r\nurl2=/o\r\n");
    QTest::newRow("missing section appended with all entries")
        << QByteArray("[Options]\r\nk=1\r\n") << "url1=/x;url2=/y"
        << QByteArray("[Options]\r\nk=1\r\n[Typed URLs]\r\nurl1=/x\r\nurl2=/y\r\n");
    QTest::newRow("header matched ignoring case") << QByteArray("[typed urls]\r\nurl1=/a\r\n") << "url1=/x"
                                                  << QByteArray("[typed urls]\r\nurl1=/x\r\n");
    // The entry url1=/x takes the first line. That line is then used up, so url1=/y goes to the
    // second one instead of overwriting the new value.
    QTest::newRow("a line is replaced once, an entry placed once")
        << QByteArray("[Typed URLs]\r\nurl1=/a\r\nurl1=/b\r\n") << "url1=/x;url1=/y"
        << QByteArray("[Typed URLs]\r\nurl1=/x\r\nurl1=/y\r\n");
    // The entry x=2 replaces x=1 in place. The other two have no key to match, so they follow
    // behind it in the order they were given.
    QTest::newRow("entry without a key part added as a line") << QByteArray("[Typed URLs]\r\nx=1\r\n")
                                                              << "=z;x=2;plain"
                                                              << QByteArray("[Typed URLs]\r\nx=2\r\n=z\r\nplain\r\n");
    // Cutting a=1; at the semicolon gives a=1 and an empty entry, and the empty one is written as
    // an empty line. The next write drops it again, as the following row shows.
    QTest::newRow("trailing ; gives an empty line") << QByteArray("[Typed URLs]\r\n") << "a=1;"
                                                    << QByteArray("[Typed URLs]\r\na=1\r\n\r\n");
    QTest::newRow("empty line of an earlier write dropped") << QByteArray("[Typed URLs]\r\na=1\r\n\r\n") << "a=2"
                                                            << QByteArray("[Typed URLs]\r\na=2\r\n");
    // With a semicolon at the very start the text is not split at all: it becomes a single line,
    // including the later semicolon.
    QTest::newRow("leading ; does not cut") << QByteArray("[Typed URLs]\r\n") << ";a=1;b=2"
                                            << QByteArray("[Typed URLs]\r\n;a=1;b=2\r\n");
    // An empty text still creates the header. For a section that exists, the next row shows that
    // it removes nothing, so this call cannot be used to clear a section.
    QTest::newRow("no entries, missing section") << QByteArray("[Options]\r\n") << ""
                                                 << QByteArray("[Options]\r\n[Typed URLs]\r\n");
    QTest::newRow("no entries, section kept") << QByteArray("[Typed URLs]\r\nurl1=/a\r\n") << ""
                                              << QByteArray("[Typed URLs]\r\nurl1=/a\r\n");
    QTest::newRow("a key ending in an entry's key left alone")
        << QByteArray("[Typed URLs]\r\nmyurl1=/m\r\nurl1=/a\r\n") << "url1=/x"
        << QByteArray("[Typed URLs]\r\nmyurl1=/m\r\nurl1=/x\r\n");
    // The first line holds url2=/b inside its value, but its key is url1. Just the real url2 line
    // may change.
    QTest::newRow("an entry's key inside a value left alone")
        << QByteArray("[Typed URLs]\r\nurl1=/a/url2=/b\r\nurl2=/c\r\n") << "url2=/y"
        << QByteArray("[Typed URLs]\r\nurl1=/a/url2=/b\r\nurl2=/y\r\n");
    QTest::newRow("values holding =, blanks around =")
        << QByteArray("[Typed URLs]\r\n url1 = /a\r\nurl2=/b\r\n") << "url1=/x=y;url2=/==/"
        << QByteArray("[Typed URLs]\r\nurl1=/x=y\r\nurl2=/==/\r\n");
}

void TstIniFile::writeSection()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, entries);
    QFETCH(QByteArray, expected);

    const QString file = path(QStringLiteral("settings.ini"));
    QVERIFY(writeFile(file, content));
    QCOMPARE(CIniFile().WritePrivateProfileSection(QStringLiteral("Typed URLs"), entries, file), 1);
    QCOMPARE(readFile(file), expected);
}

void TstIniFile::writeMakesMissingFolderPath()
{
    const QString file = path(settingsBelowHome);
    QCOMPARE(CIniFile().WritePrivateProfileString(Options, QStringLiteral("k"), QStringLiteral("v"), file), 1);
    QCOMPARE(readFile(file), QByteArray("[Options]\r\nk=v\r\n"));

    // Three folders are missing here, so making just the last one would not be enough.
    const QString other = path(QStringLiteral("a/b/c/cd.ini"));
    QCOMPARE(CIniFile().WritePrivateProfileSection(Options, QStringLiteral("k=v"), other), 1);
    QCOMPARE(readFile(other), QByteArray("[Options]\r\nk=v\r\n"));
}

// Stores a list of paths the way the section writer expects it and reads it back key by key. The
// paths hold =, ==, text that looks like a key of the same list and a letter outside ASCII. None
// holds a semicolon, since that would cut an entry in two.
void TstIniFile::recentListRoundTrip()
{
    const QString file = path(QStringLiteral("settings.ini"));
    const QStringList albums{QStringLiteral("/home/me/Summer.opf"), QStringLiteral(u"/home/me/Åre album.opf"),
                             QStringLiteral("/home/me/first=second/url1=x.opf"), QStringLiteral("/a==b/url2=.opf")};
    QVERIFY(writeFile(file, "[Options]\r\npage_number=yes\r\n"));

    QStringList entries;
    // The number is filled in first and the path last, so a percent sign in a path could not be
    // mistaken for a place marker.
    for (int i = 0; i < albums.size(); ++i)
        entries.append(QStringLiteral("url%1=%2").arg(i + 1).arg(albums.at(i)));
    QCOMPARE(CIniFile().WritePrivateProfileSection(QStringLiteral("Typed URLs"), entries.join(QLatin1Char(';')),
                                                   file),
             1);

    QString keys;
    QCOMPARE(readFile(file), "[Options]\r\npage_number=yes\r\n[Typed URLs]\r\n" + entries.join("\r\n").toUtf8()
                                 + "\r\n");
    // Four names of 4 characters and three separators make 19. The url1= and url2= inside the
    // paths must not add names.
    QCOMPARE(CIniFile().GetPrivateProfileSection(QStringLiteral("Typed URLs"), keys, file), 19);
    const QStringList names = keys.split(QLatin1Char(';'));
    QCOMPARE(names, (QStringList{QStringLiteral("url1"), QStringLiteral("url2"), QStringLiteral("url3"),
                                 QStringLiteral("url4")}));
    for (int i = 0; i < names.size(); ++i) {
        QString value;
        CIniFile().GetPrivateProfileString(QStringLiteral("Typed URLs"), names.at(i), QString(), value, file);
        QCOMPARE(value, albums.at(i));
    }
    // The section that was there before the write must still give its value.
    QString value;
    CIniFile().GetPrivateProfileString(Options, QStringLiteral("page_number"), QString(), value, file);
    QCOMPARE(value, QStringLiteral("yes"));
}

// A value holding a line break stays one line of the file and reads back
// whole, through each pair of writer and reader, without its rest reading as
// another key or section.
void TstIniFile::valuesWithLineBreaksReadBackWhole_data()
{
    // The file stores LF as the byte 10 hex followed by n, CR as the same byte followed by r, and
    // the byte itself doubled. The written column holds this form, and the value column what a
    // reader must give back.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("LF") << QStringLiteral("Summer\nWinter") << QByteArray("Summer\x10nWinter");
    QTest::newRow("CR LF") << QStringLiteral("Summer\r\nWinter") << QByteArray("Summer\x10r\x10nWinter");
    QTest::newRow("lone CR") << QStringLiteral("a\rb") << QByteArray("a\x10rb");
    QTest::newRow("trailing line break") << QStringLiteral("/home/me/Summer.opf\n")
                                         << QByteArray("/home/me/Summer.opf\x10n");
    // Stored as it is, the second half would stand on a line of its own and open a section named
    // Other.
    QTest::newRow("a header after the break") << QStringLiteral("a\n[Other]") << QByteArray("a\x10n[Other]");
    QTest::newRow("an entry after the break") << QStringLiteral("a\r\nkey=value")
                                              << QByteArray("a\x10r\x10nkey=value");
    // The mark is not a backslash, so the \n and \r in such a path are ordinary characters and
    // need no change.
    QTest::newRow("Windows-like path") << QStringLiteral("C:\\new\\rabbit\\album.opf")
                                       << QByteArray("C:\\new\\rabbit\\album.opf");
    QTest::newRow("backslash before a break") << QStringLiteral("C:\\\nx") << QByteArray("C:\\\x10nx");
    // Without the doubling, the mark followed by n in this value would read back as a line break.
    QTest::newRow("the escape mark itself") << QStringLiteral("a\x10nb\x10") << QByteArray("a\x10\x10nb\x10\x10");
    QTest::newRow("= and == around a break") << QStringLiteral("a=b\nc==d") << QByteArray("a=b\x10nc==d");
}

void TstIniFile::valuesWithLineBreaksReadBackWhole()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, written);

    const QString file = path(QStringLiteral("settings.ini"));
    // The section Other with its key matches what some rows hide behind a line break. If such a
    // break reached the file, a wrong value or an additional section would show up in the checks.
    const QByteArray before("[Options]\r\nother=1\r\n[Other]\r\nkey=kept\r\n");
    const QByteArray after = "[Options]\r\nother=1\r\ntitle=" + written + "\r\n[Other]\r\nkey=kept\r\n";
    // A failed QCOMPARE in here returns from the lambda alone. The test is marked as failed but
    // carries on after the call.
    const auto checkNothingElseAppears = [&] {
        QString missing;
        CIniFile().GetPrivateProfileString(Options, QStringLiteral("key"), QStringLiteral("none"), missing, file);
        QCOMPARE(missing, QStringLiteral("none"));
        QString names;
        CIniFile().GetPrivateProfileSectionNames(names, file);
        // Exactly the two sections of the starting content: a value holding [Other] must not add
        // another.
        QCOMPARE(names, QStringLiteral("Options;Other"));
        QString other;
        CIniFile().GetPrivateProfileString(QStringLiteral("Other"), QStringLiteral("key"), QString(), other, file);
        QCOMPARE(other, QStringLiteral("kept"));
    };

    // The writer the default album settings use.
    QVERIFY(writeFile(file, before));
    QCOMPARE(CIniFile().WriteProfileValue(Options, QStringLiteral("title"), value, file), 1);
    QCOMPARE(readFile(file), after);
    QString result;
    // The answer counts the value after decoding. For a, CR, b it is 3, although the file stores 4
    // bytes.
    QCOMPARE(CIniFile().GetPrivateProfileString(Options, QStringLiteral("title"), QString(), result, file),
             int(value.size()));
    QCOMPARE(result, value);
    checkNothingElseAppears();

    QString keys;
    // The joined names are 5 + 1 + 5 = 11 characters, so text after a line break has not become a
    // key.
    QCOMPARE(CIniFile().GetPrivateProfileSection(Options, keys, file), 11);
    QCOMPARE(keys, QStringLiteral("other;title"));
    // Back to the content without a title, so this writer too has to add the line and must produce
    // the same bytes as the first one.
    QVERIFY(writeFile(file, before));
    QCOMPARE(CIniFile().WritePrivateProfileString(Options, QStringLiteral("title"), value, file), 1);
    QCOMPARE(readFile(file), after);
    CIniFile().GetPrivateProfileString(Options, QStringLiteral("title"), QString(), result, file);
    QCOMPARE(result, value);
    checkNothingElseAppears();

    QVERIFY(writeFile(file, before));
    // Key and value travel in one entry text here, so the writer has to encode the line break
    // itself. No value in the table holds a semicolon, which would split the entry.
    QCOMPARE(CIniFile().WritePrivateProfileSection(Options, QStringLiteral("title=") + value, file), 1);
    QCOMPARE(readFile(file), after);
    CIniFile().GetPrivateProfileString(Options, QStringLiteral("title"), QString(), result, file);
    QCOMPARE(result, value);
    checkNothingElseAppears();
}

// A writer merges the new entry into the old lines. If it took an unreadable path for an empty
// file, it would replace what is there with just the new entry.
void TstIniFile::unreadableFileIsNotRewritten_data()
{
    QTest::addColumn<int>("kind");

    QTest::newRow("a folder") << int(Directory);
    QTest::newRow("a socket, which root cannot open either") << int(Socket);
}

void TstIniFile::unreadableFileIsNotRewritten()
{
    QFETCH(int, kind);

    const QString file = path(QStringLiteral("settings.ini"));
    switch (kind) {
    case Directory:
        QVERIFY(QDir().mkpath(file));
        // The file inside shows whether the folder was removed or replaced on the way.
        QVERIFY(writeFile(file + QStringLiteral("/inside.txt"), "kept"));
        break;
    case Socket:
        // Fails the row if the sandbox path is too long for a socket address.
        QVERIFY(makeSocket(file));
        break;
    }

    const CIniFile ini;
    QCOMPARE(ini.WritePrivateProfileString(Options, QStringLiteral("k"), QStringLiteral("w"), file), 0);
    QCOMPARE(ini.WritePrivateProfileSection(Options, QStringLiteral("k=w;j=1"), file), 0);
    QString result;
    // A path that exists but cannot be opened gives the default, the same as a missing key.
    ini.GetPrivateProfileString(Options, QStringLiteral("k"), QStringLiteral("dflt"), result, file);
    QCOMPARE(result, QStringLiteral("dflt"));

    switch (kind) {
    case Directory:
        QCOMPARE(entriesOf(file), QStringList{QStringLiteral("inside.txt")});
        QCOMPARE(readFile(file + QStringLiteral("/inside.txt")), QByteArray("kept"));
        break;
    case Socket:
        QVERIFY(isSocket(file));
        break;
    }
    // Nothing else may lie next to it, such as a half-finished new file.
    QCOMPARE(entriesOf(m_sandbox->path()), QStringList{QStringLiteral("settings.ini")});
}

void TstIniFile::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<int>("failure");

    QTest::newRow("no room for the new content") << int(NoRoom);
    QTest::newRow("folder cannot be written") << int(FolderLocked);
}

void TstIniFile::failedWriteKeepsOldFile()
{
    QFETCH(int, failure);

    // A folder of its own, so that locking it leaves the sandbox itself writable, and the later
    // listing shows just what the writers put there.
    const QString folder = path(QStringLiteral("prefs"));
    const QString file = folder + QStringLiteral("/settings.ini");
    const QByteArray old("[Options]\r\nk=old\r\n[Typed URLs]\r\nurl1=/a\r\n");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(file, old));

    // The answers are kept and compared after the block. Starting at -1, they would show if a call
    // had not been made, since 0 is the answer expected.
    int stringAnswer = -1;
    int sectionAnswer = -1;
    if (failure == NoRoom) {
        // The limit holds for the whole process, not just for the INI writer, so the block
        // contains little more than the two calls. It ends before the file is read and written
        // again.
        NoRoomToWrite noRoom;
        QVERIFY(noRoom.active());
        stringAnswer = CIniFile().WritePrivateProfileString(Options, QStringLiteral("k"), QStringLiteral("new"), file);
        sectionAnswer = CIniFile().WritePrivateProfileSection(QStringLiteral("Typed URLs"), QStringLiteral("url1=/x"),
                                                              file);
    } else {
        LockedFolder locked(folder);
        // Skipping returns from the function, and the destructor of locked still runs on the way
        // out.
        if (!locked.active())
            QSKIP("this file system cannot keep root from writing into a folder");
        stringAnswer = CIniFile().WritePrivateProfileString(Options, QStringLiteral("k"), QStringLiteral("new"), file);
        sectionAnswer = CIniFile().WritePrivateProfileSection(QStringLiteral("Typed URLs"), QStringLiteral("url1=/x"),
                                                              file);
    }

    QCOMPARE(stringAnswer, 0);
    QCOMPARE(sectionAnswer, 0);
    // The old content must be complete, which rules out a writer that empties the file before it
    // knows that the new content fits.
    QCOMPARE(readFile(file), old);
    // A working file that could not be finished must be gone as well.
    QCOMPARE(entriesOf(folder), QStringList{QStringLiteral("settings.ini")});

    // Once the cause is gone, the same write goes through.
    QCOMPARE(CIniFile().WritePrivateProfileString(Options, QStringLiteral("k"), QStringLiteral("new"), file), 1);
    // This shows that the earlier zeros came from the blocked write and not from the arguments.
    // The entry url1 still holds /a, so the failed section write left no trace.
    QCOMPARE(readFile(file), QByteArray("[Options]\r\nk=new\r\n[Typed URLs]\r\nurl1=/a\r\n"));
}

BREVADO_TEST_CLASS(TstIniFile)

#include "tst_inifile.moc"
