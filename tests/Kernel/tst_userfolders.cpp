#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include "Kernel/ConfigFile.h"

// The settings file and the working folders live where the desktop keeps such
// things (its base directories, the documents folder it names), made when
// missing, and never in folders of their own in the home folder.
class TstUserFolders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void foldersFollowTheDesktop_data();
    void foldersFollowTheDesktop();
    void documentsLocationIsNotMade();
};

namespace {

enum class Asked { ConfigFile, TemporaryDir, MyDocumentsDir };

QString AskFor(Asked asked)
{
    switch (asked) {
    case Asked::ConfigFile: return GetConfigFile();
    case Asked::TemporaryDir: return GetTemporaryDir();
    case Asked::MyDocumentsDir: return GetMyDocumentsDir();
    }
    return QString();
}

// Sets an environment variable (unsets it for a null value) until the guard
// it answers goes.
auto SetForNow(const char* name, const QString& value)
{
    const bool had = qEnvironmentVariableIsSet(name);
    const QByteArray saved = qgetenv(name);
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, QFile::encodeName(value));
    return qScopeGuard([name, had, saved] {
        if (had)
            qputenv(name, saved);
        else
            qunsetenv(name);
    });
}

} // namespace

Q_DECLARE_METATYPE(Asked)

void TstUserFolders::foldersFollowTheDesktop_data()
{
    QTest::addColumn<Asked>("asked");
    QTest::addColumn<QByteArray>("variable"); // the base directory's variable
    QTest::addColumn<QString>("value");       // null: unset, so the default holds
    QTest::addColumn<QByteArray>("userDirs"); // the desktop's names of the user's folders
    QTest::addColumn<QString>("expected");    // below the home folder

    const QString home = TestSupport::homeFolder();
    QTest::newRow("settings file") << Asked::ConfigFile << QByteArray("XDG_CONFIG_HOME")
                                   << home + QStringLiteral("/my settings/deep") << QByteArray()
                                   << QStringLiteral("my settings/deep/RedurarUzove/Config.ini");
    QTest::newRow("settings file, default folder") << Asked::ConfigFile << QByteArray("XDG_CONFIG_HOME") << QString()
                                                   << QByteArray()
                                                   << QStringLiteral(".config/RedurarUzove/Config.ini");
    QTest::newRow("temporary folder") << Asked::TemporaryDir << QByteArray("XDG_CACHE_HOME")
                                      << home + QStringLiteral("/my cache/deep") << QByteArray()
                                      << QStringLiteral("my cache/deep/RedurarUzove/Tmp");
    QTest::newRow("temporary folder, default folder") << Asked::TemporaryDir << QByteArray("XDG_CACHE_HOME")
                                                      << QString() << QByteArray()
                                                      << QStringLiteral(".cache/RedurarUzove/Tmp");
    // The desktop names the user's folders in user-dirs.dirs of the settings
    // folder.
    QTest::newRow("documents folder, default") << Asked::MyDocumentsDir << QByteArray("XDG_CONFIG_HOME")
                                               << home + QStringLiteral("/my settings") << QByteArray()
                                               << QStringLiteral("Documents");
    QTest::newRow("documents folder the desktop names")
        << Asked::MyDocumentsDir << QByteArray("XDG_CONFIG_HOME") << home + QStringLiteral("/my settings")
        << QByteArray("XDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers/Mine\"\n")
        << QStringLiteral("Papers/Mine");
}

void TstUserFolders::foldersFollowTheDesktop()
{
    QFETCH(Asked, asked);
    QFETCH(QByteArray, variable);
    QFETCH(QString, value);
    QFETCH(QByteArray, userDirs);
    QFETCH(QString, expected);

    const QString home = TestSupport::homeFolder();
    const auto restore = SetForNow(variable.constData(), value);
    const QString userDirsFile = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs");
    if (!userDirs.isEmpty())
        QVERIFY(TestSupport::writeFile(userDirsFile, userDirs));
    const auto removeUserDirs = qScopeGuard([userDirsFile] { QFile::remove(userDirsFile); });

    const QString path = home + QLatin1Char('/') + expected;
    const QString folder = asked == Asked::ConfigFile ? QFileInfo(path).path() : path;
    QDir(home + QLatin1Char('/') + expected.section(QLatin1Char('/'), 0, 0)).removeRecursively();

    QCOMPARE(AskFor(asked), path);
    QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
    QVERIFY(asked != Asked::ConfigFile || !QFileInfo::exists(path));
    // Asked again, the same place, and nothing in it is touched.
    QVERIFY(TestSupport::writeFile(folder + QStringLiteral("/kept"), "kept"));
    QCOMPARE(AskFor(asked), path);
    QCOMPARE(TestSupport::readFile(folder + QStringLiteral("/kept")), QByteArray("kept"));

    // No folders of their own in the home folder.
    for (const char* foreign : {"Library", "Tmp"})
        QVERIFY2(!QFileInfo::exists(home + QLatin1Char('/') + QLatin1String(foreign)), foreign);
}

// A default offered to the user, or a reference to a fallback file, only names
// the documents folder.
void TstUserFolders::documentsLocationIsNotMade()
{
    const QString documents = TestSupport::homeFolder() + QStringLiteral("/Documents");
    QDir(documents).removeRecursively();
    QCOMPARE(MyDocumentsLocation(), documents);
    QVERIFY(!QFileInfo::exists(documents));
    QCOMPARE(GetMyDocumentsDir(), documents);
    QVERIFY(QFileInfo(documents).isDir());
}

BREVADO_TEST_CLASS(TstUserFolders)

#include "tst_userfolders.moc"
