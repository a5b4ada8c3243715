// SPDX-License-Identifier: MIT
#include "core/displaytext.h"
#include "testdir.h"
#include "window/droprules.h"

#include <QDir>
#include <QLocale>
#include <QMimeData>
#include <QTest>

#include <climits>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

// What a drop adds, without a window: which drags are taken, and the folder
// that each dropped url stands for or why it stands for none.
class tst_DropRules : public QObject
{
    Q_OBJECT

private slots:
    void acceptsDrop_data();
    void acceptsDrop();
    void examine_data();
    void examine();
    void oneWarningNamesWhatWasRefused_data();
    void oneWarningNamesWhatWasRefused();
};

void tst_DropRules::acceptsDrop_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<Qt::DropActions>("actions");
    QTest::addColumn<bool>("accepted");
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/data/folder"));
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/data/a.txt"));
    const QUrl web(QStringLiteral("https://example.org/a.txt"));
    const Qt::DropActions copyOrMove = Qt::CopyAction | Qt::MoveAction;
    QTest::newRow("a folder") << QList<QUrl> { folder } << copyOrMove << true;
    QTest::newRow("a file and a folder") << QList<QUrl> { file, folder } << copyOrMove << true;
    QTest::newRow("copy only") << QList<QUrl> { file } << Qt::DropActions(Qt::CopyAction) << true;
    // The file manager would delete what it dragged.
    QTest::newRow("move only") << QList<QUrl> { file } << Qt::DropActions(Qt::MoveAction) << false;
    QTest::newRow("link only") << QList<QUrl> { file } << Qt::DropActions(Qt::LinkAction) << false;
    QTest::newRow("nothing") << QList<QUrl>() << copyOrMove << false;
    // Taken, so that the warning can say why nothing was added for them.
    QTest::newRow("not a local file") << QList<QUrl> { web } << copyOrMove << true;
    QTest::newRow("a file on another computer")
        << QList<QUrl> { QUrl(QStringLiteral("file://otherhost/share/x")) } << copyOrMove << true;
    QTest::newRow("local beside remote") << QList<QUrl> { folder, web } << copyOrMove << true;
}

void tst_DropRules::acceptsDrop()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(Qt::DropActions, actions);
    QFETCH(bool, accepted);
    QCOMPARE(DropRules::acceptsDrop(urls, actions), accepted);
    QMimeData data;
    data.setUrls(urls);
    QCOMPARE(DropRules::acceptsDrop(&data, actions), accepted);
}

namespace {

// A temporary folder holding one of everything a file manager may drop.
struct DropDir : TestDir
{
    DropDir()
    {
        const QByteArray notText = QByteArray("bad\xff") + "dir";
        for (const QByteArray &folder :
            { QByteArray("sub"), QByteArray("dir.txt"), notText, QByteArray("a:b"),
                QByteArray("smb:"), QByteArray("smb:/x"), QByteArray("with space#1") })
            QVERIFY(::mkdir((encodedPath() + '/' + folder).constData(), 0755) == 0);
        // A device of its own, which only root may make.
        deviceMade = ::mknod(encodedPath() + "/device", S_IFCHR | 0600, makedev(1, 3)) == 0;
        QCOMPARE(createFiles({ "sub/a.txt", "sub/" + Latin1Cafe, notText + "/f" }), QString());
        QVERIFY(::mkfifo((encodedPath() + "/fifo").constData(), 0644) == 0);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = encodedPath() + "/socket";
        QVERIFY(size_t(socketPath.size()) < sizeof address.sun_path);
        std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        QVERIFY(bound);
    }
    // "@" in encoded stands for this folder's path.
    QByteArray encoded(QByteArray url) const
    {
        return url.replace("@", QUrl::toPercentEncoding(path(), "/"));
    }
    QUrl url(const QByteArray &encoded) const { return QUrl::fromEncoded(this->encoded(encoded)); }
    bool deviceMade = false;
};

} // namespace

void tst_DropRules::examine_data()
{
    // Urls as a file manager encodes them, "@" standing for a temporary folder;
    // the folder each adds, or a part of the reason why it adds nothing.
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("reason");
    const QString none;
    QTest::newRow("a folder") << QByteArray("file://@/sub") << "@/sub" << none;
    QTest::newRow("a folder with a trailing slash")
        << QByteArray("file://@/sub/") << "@/sub" << none;
    QTest::newRow("a folder with trailing slashes")
        << QByteArray("file://@/sub//") << "@/sub" << none;
    QTest::newRow("the root") << QByteArray("file:///") << "/" << none;
    // One folder, however spelt; ".." is left alone, as a link before it would change it.
    QTest::newRow("empty and dot parts") << QByteArray("file://@//./sub/.//") << "@/sub" << none;
    QTest::newRow("a file after a dot part")
        << QByteArray("file://@/./sub//a.txt") << "@/sub" << none;
    QTest::newRow("dot-dot kept") << QByteArray("file://@/sub/../dir.txt") << "@/sub/../dir.txt"
                                  << none;
    QTest::newRow("a folder named like a file")
        << QByteArray("file://@/dir.txt") << "@/dir.txt" << none;
    QTest::newRow("a file") << QByteArray("file://@/sub/a.txt") << "@/sub" << none;
    // Its folder's name is text; its own is not needed.
    QTest::newRow("a file named not UTF-8")
        << QByteArray("file://@/sub/caf%E9.txt") << "@/sub" << none;
    QTest::newRow("this computer by name")
        << QByteArray("file://localhost@/sub") << "@/sub" << none;
    QTest::newRow("one slash after file:") << QByteArray("file:@/sub") << "@/sub" << none;
    QTest::newRow("escapes of a space and a #")
        << QByteArray("file://@/with%20space%231/") << "@/with space#1" << none;
    // A ":" in a folder's name, even after what could be a scheme, is no address.
    QTest::newRow("a colon in a name") << QByteArray("file://@/a:b") << "@/a:b" << none;
    QTest::newRow("a scheme-like name, one slash")
        << QByteArray("file://@/smb:/x") << "@/smb:/x" << none;

    // None of these may stand for its parent.
    const QString missing = qt_error_string(ENOENT);
    QTest::newRow("a missing folder") << QByteArray("file://@/gone") << none << missing;
    QTest::newRow("a missing file in a folder")
        << QByteArray("file://@/sub/gone.txt") << none << missing;
    QTest::newRow("a missing file in a missing folder")
        << QByteArray("file://@/gone/a.txt") << none << missing;
    // toLocalFile() reads %FF as U+FFFD: it names another path.
    const QString notText = QStringLiteral("quillmere-list");
    QTest::newRow("a folder named not UTF-8")
        << QByteArray("file://@/bad%FFdir") << none << notText;
    QTest::newRow("a file in a folder named not UTF-8")
        << QByteArray("file://@/bad%FFdir/f") << none << notText;
    QTest::newRow("a path over PATH_MAX") << QByteArray("file://@/" + QByteArray(PATH_MAX, 'x'))
                                          << none << qt_error_string(ENAMETOOLONG);
    QTest::newRow("a NUL byte") << QByteArray("file://@/sub%00/a.txt") << none << "NUL";
    QTest::newRow("another computer")
        << QByteArray("file://otherhost/share/x") << none << "another computer";
    QTest::newRow("a share url") << QByteArray("smb://server/share") << none << "not a file";
    QTest::newRow("a web url") << QByteArray("http://ann:pw@example.org/a b?q#f") << none
                               << "not a file";
    QTest::newRow("an sftp url") << QByteArray("sftp://host/home") << none << "not a file";
    QTest::newRow("a file as a folder")
        << QByteArray("file://@/sub/a.txt/") << none << qt_error_string(ENOTDIR);
    QTest::newRow("a FIFO") << QByteArray("file://@/fifo") << none << "neither a folder nor a file";
    QTest::newRow("a socket") << QByteArray("file://@/socket") << none
                              << "neither a folder nor a file";
    // Only looked at, never opened.
    QTest::newRow("a device") << QByteArray("file://@/device") << none
                              << "neither a folder nor a file";
}

void tst_DropRules::examine()
{
    QFETCH(QByteArray, url);
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    DropDir dir;
    if (url.endsWith("/device") && !dir.deviceMade)
        QSKIP("no device can be made here (root makes one)");
    folder.replace(u'@', dir.path());
    const QUrl dropped = dir.url(url);
    QVERIFY2(DropRules::acceptsDrop({ dropped }, Qt::CopyAction), qPrintable(dropped.toString()));

    const DropRules::Dropped result = DropRules::examine(dropped);
    QCOMPARE(result.folder, folder);
    QCOMPARE(result.isRefused(), folder.isEmpty());
    if (folder.isEmpty())
        QVERIFY2(result.reason.contains(reason), qPrintable(result.reason));
    else
        QVERIFY(result.reason.isNull());

    // The url given on the command line, as encoded or with its escapes
    // turned into the bytes they stand for, adds the same or is refused for
    // the same reason; a file url as its path.
    const QByteArray typed = dir.encoded(url);
    QList<QByteArray> arguments { typed };
    if (url.startsWith("file:"))
        arguments << QByteArray::fromPercentEncoding(typed);
    for (const DropRules::Dropped &argument : DropRules::examinePaths(arguments)) {
        QCOMPARE(argument.folder, folder);
        QVERIFY2(
            argument.reason.contains(reason), argument.dropped + ": " + argument.reason.toUtf8());
    }

    // A path given on the command line, as its bytes, full or from the
    // working folder, adds the same or is refused for the same reason.
    if (!url.startsWith("file://@/"))
        return;
    const QByteArray path
        = QByteArray::fromPercentEncoding(url.mid(7)).replace("@", dir.encodedPath());
    QByteArray relative = QByteArray::fromPercentEncoding(url.mid(9));
    while (relative.startsWith('/'))
        relative.remove(0, 1);
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const QList<DropRules::Dropped> given
        = DropRules::examinePaths({ path, url.startsWith("file://@") ? relative : path });
    QVERIFY(QDir::setCurrent(working));
    for (const DropRules::Dropped &argument : given) {
        QCOMPARE(argument.folder, folder);
        QVERIFY2(
            argument.reason.contains(reason), argument.dropped + ": " + argument.reason.toUtf8());
    }
}

void tst_DropRules::oneWarningNamesWhatWasRefused_data()
{
    // Dropped urls, or paths given on the command line, "@" standing for a
    // temporary folder; what the warning's text names (each refused one as
    // the lists would show it, its reason on the next line), and what it
    // names nowhere. The text names the first five refused and counts the
    // rest; its details name them all.
    QTest::addColumn<bool>("given");
    QTest::addColumn<QList<QByteArray>>("entries");
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<QStringList>("unnamed");
    QTest::newRow("each refused one with its reason")
        << false
        << QList<QByteArray> { "file://@/sub/a.txt", "file://@/gone", "file://@/bad%FFdir",
               "file://otherhost/share/x", "http://ann:secret@example.org/x", "file://@/dir.txt" }
        << QStringList { "@/gone\n" + qt_error_string(ENOENT),
               QStringLiteral("@/bad\uFFFDdir\nThe folder's name is not valid UTF-8"),
               "file://otherhost/share/x\nIt is on another computer",
               "http://example.org/x\nIt is not a file" }
        << QStringList { "@/sub", "dir.txt", "secret" };
    QTest::newRow("nothing refused: no warning")
        << false << QList<QByteArray> { "file://@/sub/a.txt", "file://@/dir.txt" } << QStringList()
        << QStringList();
    // Not the working folder.
    // Named as dropped, not as a path in the working folder.
    QTest::newRow("addresses given")
        << true
        << QList<QByteArray> { "smb://server/share", "http://ann:secret@example.org/x",
               "http://example.org:8o/", "@/a:c" }
        << QStringList { "Nothing was added for these paths given to Quillmere:\n\n"
                         "smb://server/share\nIt is not a file",
               "http://example.org/x\nIt is not a file", "http://example.org:8o/\nIt is not a file",
               "@/a:c\n" + qt_error_string(ENOENT) }
        << QStringList { "secret", "/smb:" };
    QTest::newRow("an empty path given")
        << true << QList<QByteArray> { "" }
        << QStringList { "Nothing was added for these paths given to Quillmere:\n\n\"\"\n"
               + qt_error_string(ENOENT) }
        << QStringList { "@" };
    for (const int count : { 5, 6, 30, 2500 }) {
        QList<QByteArray> shares, paths;
        for (int i = 0; i < count; ++i) {
            shares << "smb://server/share/" + QByteArray::number(i);
            paths << "@/gone-" + QByteArray::number(i);
        }
        QTest::addRow("%d dropped shares", count)
            << false << shares
            << QStringList { "Nothing was added for these dropped "
                             "items:\n\nsmb://server/share/0\n" }
            << QStringList();
        QTest::addRow("%d missing paths given", count)
            << true << paths << QStringList { "@/gone-0\n" + qt_error_string(ENOENT) }
            << QStringList();
    }
}

void tst_DropRules::oneWarningNamesWhatWasRefused()
{
    QFETCH(bool, given);
    QFETCH(QList<QByteArray>, entries);
    QFETCH(QStringList, named);
    QFETCH(QStringList, unnamed);
    DropDir dir;
    QList<DropRules::Dropped> examined;
    if (given) {
        for (QByteArray &path : entries) {
            if (path.startsWith('@'))
                path.replace(0, 1, dir.encodedPath());
        }
        examined = DropRules::examinePaths(entries);
    } else {
        QList<QUrl> urls;
        // Only a file url's "@" is the folder, not the one before a host.
        for (const QByteArray &url : std::as_const(entries))
            urls << (url.startsWith("file:") ? dir.url(url) : QUrl::fromEncoded(url));
        examined = DropRules::examine(urls);
    }
    QCOMPARE(examined.size(), entries.size());
    const Messages::Warning warning
        = DropRules::refusalWarning(examined, given ? DropRules::CommandLine : DropRules::Drop);
    QStringList refused;
    for (const DropRules::Dropped &entry : std::as_const(examined)) {
        if (entry.isRefused())
            refused << displayPath(entry.dropped) + u'\n' + entry.reason;
    }
    QCOMPARE(warning.isNull(), refused.isEmpty());

    const QString all = warning.text + warning.details.join(u'\n');
    for (QString part : std::as_const(named))
        QVERIFY2(warning.text.contains(part.replace(u'@', dir.path())), qPrintable(warning.text));
    for (QString part : std::as_const(unnamed))
        QVERIFY2(!all.contains(part.replace(u'@', dir.path())), qPrintable(warning.text));
    // The first five in the text, in order, a blank line apart, the rest
    // counted; all of them in the details, or none when the text names all.
    const qsizetype shown = std::min<qsizetype>(refused.size(), Messages::NamedInText);
    const QString first = QStringList(refused.mid(0, shown)).join(QStringLiteral("\n\n"));
    QVERIFY2(warning.text.contains(first), qPrintable(warning.text));
    const QString more
        = QStringLiteral("\n\nand %1 more").arg(QLocale().toString(refused.size() - shown));
    QCOMPARE(warning.text.endsWith(more), refused.size() > shown);
    if (refused.size() > shown)
        QVERIFY2(!warning.text.contains(refused.at(shown)), qPrintable(warning.text));
    QCOMPARE(warning.details, refused.size() > shown ? refused : QStringList());
}

QTEST_MAIN(tst_DropRules)
#include "tst_droprules.moc"
